#pragma once

#include <QString>

class QByteArray;
class QSaveFile;
#include <QtGlobal>
#include <functional>
#include <optional>

// Small file and folder services. Paths are Linux paths with "/" separators; the program folder
// is the root of everything the program keeps.
namespace ModCommon {

// True when a file (not a folder) exists at the path. Both names are in use.
bool FileExists(const QString& path);
bool IsFileExist(const QString& path);

bool FolderExists(const QString& path);

// Creates every missing folder of the path. Returns true when the whole path exists as folders
// afterwards; otherwise logs the reason and returns false, leaving the folders it did create.
bool CreateFolder(const QString& path);

// Removes the folder and everything in it, read-only entries included. False (and no message)
// when the folder is missing or anything in it could not be removed.
bool DeleteFolder(const QString& path);
// Flushes a file, or a folder's entries (after a rename into it), to the disk. False when it could
// not be opened or flushed.
bool SyncToDisk(const QString& path, bool folder);
// Writes all of the bytes to the open descriptor, however the system cuts the writes up. False,
// with errno telling why, when the system refuses some.
bool WriteAll(int fd, const char* data, qint64 size);
// Moves the file over `to` in one step (a file there is replaced whole, read-only or not) and
// makes the move last on disk. False, with the reason in *why, when it could not be moved.
bool RenameOver(const QString& from, const QString& to, QString* why = nullptr);
// Creates a new empty file beside the target, named ".<name>.XXXXXX.tmp", for a writer that cannot
// write through a QSaveFile; rename it over the target with RenameOver once it is whole. Created
// with 0666 less the process's mask, which the program's start narrows to its user (or the group
// the books were opened to): what the program writes is as confidential as the books it comes
// from, inside its folder or in a place the user chose. Its path, or "" when none could be made (a
// missing or read-only folder). Not held while it is written (WritingBeside is): for a place no
// sweep of leftovers looks at, one the user chose.
QString CreateTempBeside(const QString& target);
// Puts a QSaveFile's content in place of the old file, or leaves the old file as it was. Qt's own
// commit() answers true even when the last buffered bytes could not be written (a full disk) and
// then renames the short file over the old one; the flush first tells that failure.
bool CommitWhole(QSaveFile& file);
// Writes the content beside the target under a temporary name (CreateTempBeside), makes it last on
// disk and renames it over the target: the target is the old file or the whole new one, with the
// old one's permissions (whoever the user let read it may read it still). False,
// with the reason in *why and nothing left beside the target, when any step fails.
bool WriteWhole(const QString& target, const QByteArray& content, QString* why = nullptr);
// Copies the file to `to` the same way: under a temporary name beside it (CreateTempBeside), on
// disk before the rename. The owner's permissions are the source's (a read-only file stays one);
// the group's and others' are those of the file replaced, or for a new file the source's less the
// process's mask: a file from a drive or another user's folder, open to everybody there, is not
// open to everybody here. False, with the reason in *why and nothing left beside `to`, when any
// step fails.
bool CopyWhole(const QString& from, const QString& to, QString* why = nullptr);
// CopyWhole, the copy writable by its owner whatever the source's permissions: a file the program
// copies from a read-only source (a CD, a protected folder) and later writes or replaces.
bool CopyWholeWritable(const QString& from, const QString& to, QString* why = nullptr);
// Removes what WriteWhole or CopyWhole leaves beside `target` when the program is killed before its rename;
// a temporary file a running program is writing now stays (WritingBeside). One that cannot be
// removed is logged.
void RemoveUnfinishedSave(const QString& target);

// A file made beside its target under a temporary name (as CreateTempBeside makes them) and held
// while this program writes it (Platform::HoldWhileWriting): a sweep of what killed writers left
// (RemoveUnfinishedSave, a start's) passes it over while the writer lives. Removed when let go
// before it took the target's name.
class WritingBeside {
 public:
  explicit WritingBeside(const QString& target);
  ~WritingBeside();
  WritingBeside(const WritingBeside&) = delete;
  WritingBeside& operator=(const WritingBeside&) = delete;
  // "" when none could be made (a missing or read-only folder).
  const QString& Path() const { return path_; }
  // Open for writing; -1 when none could be made.
  int Handle() const { return fd_; }
  // It has taken the target's name: nothing is removed at the end.
  void Placed() { placed_ = true; }

 private:
  QString path_;
  int fd_ = -1;
  bool placed_ = false;
};

// The attribute bits callers pass. Only the read-only bit has a meaning on Linux.
namespace FileAttr {
inline constexpr int Normal = 0;
inline constexpr int ReadOnly = 1;
inline constexpr int Hidden = 2;
inline constexpr int System = 4;
inline constexpr int Archive = 32;
}  // namespace FileAttr

// With ReadOnly set, takes every write permission away; without it, gives the owner write
// permission. False when there is no such file or the permissions could not be changed.
bool SetFileAttr(const QString& path, int attributes);

// Makes every file below the folder writable, deepest folders first. Files that refuse are
// skipped.
void ClearFolderAttr(const QString& folder);

namespace SpecialFolder {
inline constexpr int Windows = 0;  // callers append "/Temp" for downloads
inline constexpr int System = 1;
inline constexpr int Temporary = 2;
}  // namespace SpecialFolder

// The folder for the given kind, without a trailing slash; "" for an unknown kind. Windows and
// System map to the user's writable cache folder, Temporary to the temporary folder.
QString GetSpecialFolder(int kind);

// Strips the characters a file name must not carry (\ / : * ? " | < > '), stores the result
// back into the argument and returns it.
QString CleanFileName(QString& text);

}  // namespace ModCommon

namespace ModFile {

struct SplitName {
  QString extension;  // without the dot
  QString stem;       // everything before the dot, folders included
};

// Splits at the last dot of the final name component; nothing when that component has no dot.
// A dot in a folder name never counts ("/a.b/file" has no extension).
std::optional<SplitName> SplitFileName(const QString& nameOrPath);

// When the converted twin (stem + ".qzr") exists beside the file, deletes the file, read-only or
// not, and returns true. A deletion that fails is shown to the user and answers false.
bool DeleteIfConverted(const QString& file);

// Below the folder (deepest first), every "*.mdb" becomes "*.qzr"; where the converted file
// already exists the legacy one is deleted instead. Files that fail any step are left as they are.
// A converted file and its folder become the program's own: no more open than FileModes allows.
// The folder is one of the program's DB folder.
void ConvertLegacyFiles(const QString& folder);

// ConvertLegacyFiles over the program's DB folder.
void ConvertDataFolder();

// The folder itself when it exists, otherwise its nearest existing parent; absolute and clean.
QString NearestExistingFolder(const QString& folder);

// Free bytes on the volume holding a folder. Tests replace it; an empty function restores the
// real one.
using FreeSpaceProbe = std::function<qint64(const QString& existingFolder)>;
void SetFreeSpaceProbe(FreeSpaceProbe probe);

// True when the file's size is strictly below the free space of the volume that holds the
// folder, or its nearest existing parent when the folder is not there yet.
bool HasRoomFor(const QString& file, const QString& folder);

// Copies the file into the folder under its own name, creating the folder when missing and
// replacing an existing copy. The copy is written under a temporary name and renamed over the
// target, so a failure never costs the old copy. False without a message when the volume has no
// room; any other failure is shown to the user.
bool CopyToFolder(const QString& file, const QString& folder);

}  // namespace ModFile
