#pragma once

#include <QString>
#include <optional>
#include <sys/stat.h>
#include <thread>

// The year file a restore replaces, between the moment its set lets it go and the rename that
// moves it aside as the kept backup: left whole by itself and given the engine's full check and the
// judgement of its schema (YearSchema), those of the backup it becomes, on a thread of its own
// beside the restore's other work. A file changed after its check (another program wrote into it)
// is judged again.
class ReplacedYear {
 public:
  explicit ReplacedYear(QString path) : path_(std::move(path)) {}
  ~ReplacedYear() = default;
  ReplacedYear(const ReplacedYear&) = delete;
  ReplacedYear& operator=(const ReplacedYear&) = delete;

  // Leaves the closed file whole by itself (DbFiles::Settle) and, with `judge`, begins its check.
  // False where another program still has it open, or where the log beside it cannot be played
  // into it; the reason in *why.
  bool Release(bool judge, QString* why = nullptr);

  enum class Verdict { Sound, Unsound, NotOwn, InUse };
  // Waits for the check begun by Release; a file not judged yet, or changed since, is left whole
  // and judged now. InUse where another program has the file open now. Unsound, the check's
  // finding in *why, where the file does not pass the check as it stands now. NotOwn where it
  // passes and its schema is not the program's own: what differs in *notOwn as the user reads it
  // after the file's name, and for the log in *why.
  Verdict Judged(QString* why, QString* notOwn = nullptr);

 private:
  struct Stamp {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};
    bool operator==(const Stamp& other) const;
  };
  static std::optional<Stamp> StampOf(const QString& path);
  void Begin();

  QString path_;
  std::optional<Stamp> stamp_;  // the file as it was judged
  bool sound_ = false;
  QString finding_;
  QString notOwn_;  // what differs from the program's schema, in a sound file
  // Last, so that it is joined before what the check writes goes.
  std::optional<std::jthread> judging_;
};
