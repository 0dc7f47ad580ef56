// Whether a file can change under a reader: judged for every user of the system, never from what
// this user may do, and found out afterwards from what the system says of the file.

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "data/FileStill.h"
#include "support/Unremovable.h"

namespace file_still_test {
namespace {

bool Chmod(const QString& path, mode_t mode) { return ::chmod(QFile::encodeName(path).constData(), mode) == 0; }

bool WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file system mounted at a folder while it lives; mounting needs root (Ready() says whether it was).
class Mounted {
 public:
  Mounted(const char* source, const QString& at, const char* type, unsigned long flags)
      : at_(QFile::encodeName(at)), ready_(::mount(source, at_.constData(), type, flags, nullptr) == 0) {}
  ~Mounted() {
    if (ready_) ::umount2(at_.constData(), MNT_DETACH);
  }
  Mounted(const Mounted&) = delete;
  Mounted& operator=(const Mounted&) = delete;
  bool Ready() const { return ready_; }
  // The mount made read-only: the file system as a whole, or only this view of it (a bind mount).
  bool MakeReadOnly(unsigned long flags) const {
    return ::mount(nullptr, at_.constData(), nullptr, MS_REMOUNT | MS_RDONLY | flags, nullptr) == 0;
  }

 private:
  QByteArray at_;
  bool ready_;
};

class FileStillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    folder_ = dir_.filePath(QStringLiteral("set"));
    file_ = folder_ + QStringLiteral("/set_2009.qzr");
    ASSERT_TRUE(QDir().mkpath(folder_));
    ASSERT_TRUE(WriteFile(file_, QByteArray(8192, 'x')));
  }
  void TearDown() override {
    // Writable again, so that the folder can go.
    Chmod(folder_, 0755);
    Chmod(file_, 0644);
  }

  QTemporaryDir dir_;
  QString folder_;
  QString file_;
};

TEST_F(FileStillTest, NobodyCanWriteOnlyWhereNoWritePermissionIsLeftToAnyUser) {
  const struct Case {
    const char* what;
    mode_t file;
    mode_t folder;
    bool nobody;
  } cases[] = {
      {"no write permission anywhere", 0444, 0555, true},
      {"its owner may write the file", 0644, 0555, false},
      {"its group may write the file", 0464, 0555, false},
      {"anybody may write the file", 0446, 0555, false},
      {"its owner may write the folder", 0444, 0755, false},
      {"its group may write the folder", 0444, 0575, false},
      {"anybody may write the folder", 0444, 0557, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(Chmod(file_, c.file) && Chmod(folder_, c.folder));
    EXPECT_EQ(FileStill::NobodyCanWrite(file_), c.nobody);
  }
  EXPECT_FALSE(FileStill::NobodyCanWrite(folder_ + QStringLiteral("/missing.qzr")));
}

// The marks and mounts that bind root as well, each on a file whose permissions would let its owner
// write it. They need root (and a file system that keeps the mark); a case that cannot be made here
// is left out, and the test skipped when none could.
TEST_F(FileStillTest, AMarkOrAMountThatBindsEveryUserMakesNobodyAbleToWrite) {
  const QString mountPoint = dir_.filePath(QStringLiteral("mounted"));
  const QString elsewhere = dir_.filePath(QStringLiteral("view"));
  ASSERT_TRUE(QDir().mkpath(mountPoint) && QDir().mkpath(elsewhere));
  const struct Case {
    const char* what;
    bool nobody;
    // Makes the case at a file it returns; "" where this system cannot.
    std::function<QString(std::optional<Unremovable>&, std::optional<Mounted>&)> make;
  } cases[] = {
      {"the file marked immutable", true,
       [&](std::optional<Unremovable>& mark, std::optional<Mounted>&) {
         mark.emplace(file_);
         return mark->Held() ? file_ : QString();
       }},
      {"a file system mounted read-only as a whole", true,
       [&](std::optional<Unremovable>&, std::optional<Mounted>& mount) {
         mount.emplace("quorvane-test", mountPoint, "tmpfs", 0);
         const QString file = mountPoint + QStringLiteral("/set_2009.qzr");
         return mount->Ready() && WriteFile(file, QByteArray(8192, 'x')) && mount->MakeReadOnly(0) ? file : QString();
       }},
      // The same file system stays writable through the folder the view shows.
      {"a read-only view of a file system written elsewhere", false,
       [&](std::optional<Unremovable>&, std::optional<Mounted>& mount) {
         mount.emplace(QFile::encodeName(folder_).constData(), elsewhere, nullptr, MS_BIND);
         const QString file = elsewhere + QStringLiteral("/set_2009.qzr");
         return mount->Ready() && mount->MakeReadOnly(MS_BIND) ? file : QString();
       }},
  };
  int made = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::optional<Unremovable> mark;
    std::optional<Mounted> mount;
    const QString file = c.make(mark, mount);
    if (file.isEmpty()) continue;
    ++made;
    EXPECT_EQ(FileStill::NobodyCanWrite(file), c.nobody);
  }
  if (made == 0) GTEST_SKIP() << "needs root, mounts and a file system that keeps the immutable mark";
}

// A read counts only when the file was left alone from a while before it began to after it ended.
TEST_F(FileStillTest, HeldStillWhileTellsAReadTheFileChangedUnderFromOneLeftAlone) {
  const auto fileOf = [&](const char* name) { return dir_.filePath(QString::fromLatin1(name)); };
  const struct Case {
    const char* file;
    std::function<void()> meanwhile;
    bool still;
  } cases[] = {
      {"nothing done", [] {}, true},
      {"written in place, the size kept",
       [&] {
         QFile file(fileOf("written in place, the size kept"));
         ASSERT_TRUE(file.open(QIODevice::ReadWrite) && file.seek(4096) && file.write("changed") == 7);
       },
       false},
      {"its permissions changed", [&] { ASSERT_TRUE(Chmod(fileOf("its permissions changed"), 0444)); }, false},
      {"another file moved into its place",
       [&] {
         ASSERT_EQ(::rename(QFile::encodeName(fileOf("other")).constData(),
                            QFile::encodeName(fileOf("another file moved into its place")).constData()),
                   0);
       },
       false},
  };
  for (const Case& c : cases) ASSERT_TRUE(WriteFile(fileOf(c.file), QByteArray(8192, 'x')));
  ASSERT_TRUE(WriteFile(fileOf("other"), QByteArray(8192, 'y')));
  // A file written a moment ago may still be being written: its stamp cannot tell.
  EXPECT_FALSE(FileStill::HeldStillWhile(fileOf("nothing done"), [] {}));
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(FileStill::HeldStillWhile(fileOf(c.file), c.meanwhile), c.still);
  }
  EXPECT_FALSE(FileStill::HeldStillWhile(fileOf("missing"), [] {}));
}

}  // namespace
}  // namespace file_still_test
