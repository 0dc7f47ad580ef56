#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>
#include <optional>

// Whether a file can change while it is read. The engine's immutable mode reads a database as its
// bytes stand, with no lock and no look for a log, and so sees nothing another program does to the
// file: it is safe only on a file nobody can change. Any other file that changes under a read must
// be found out by what the system says of it.
namespace FileStill {

// Whether nobody at all can change the file, whoever runs the program: a file system read-only as a
// whole, a file marked immutable, or no write permission for its owner, its group or anybody else on
// the file and on its folder. Never on a file system served from elsewhere (a network share), whose
// writers another computer decides. What this user may do does not count: the owner (another user,
// or a copy on another computer) may still write a file this user cannot. Mode bits do not keep out
// the superuser, though: whoever reads a file as it stands on their word still watches for a writer.
bool NobodyCanWrite(const QString& path);

// What the system says of the file that any change of it alters: the file itself (device, inode),
// its size and the times of its last change of content and of any kind.
struct Stamp {
  quint64 device = 0;
  quint64 inode = 0;
  qint64 size = 0;
  qint64 modified = 0;  // nanoseconds since the epoch
  qint64 changed = 0;
  friend bool operator==(const Stamp&, const Stamp&) = default;
};
// Nothing where the file is not there.
std::optional<Stamp> StampOf(const QString& path);

// Runs `read` and tells whether nothing changed the file meanwhile: the same stamp before and after,
// and no change in the second before the read began, whose writes could still be under way unseen.
bool HeldStillWhile(const QString& path, const std::function<void()>& read);

}  // namespace FileStill
