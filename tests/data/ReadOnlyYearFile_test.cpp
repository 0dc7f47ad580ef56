// A year file this user may only read, in a folder where the engine cannot make the index of its
// log: it is read as its bytes stand only where nobody at all can change it, and even then a change
// (its owner's, or root's) is told as a change, with the advice to open the set again, never as
// damage. Where its owner still can change it, it is not opened at all.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <functional>
#include <optional>
#include <utility>

#include "data/BusyText.h"
#include "data/Database.h"
#include "data/DbConnection.h"
#include "data/ProgramFolder.h"
#include "support/TempProgramFolder.h"
#include "support/Unremovable.h"

namespace read_only_year_file_test {
namespace {

bool Chmod(const QString& path, mode_t mode) { return ::chmod(QFile::encodeName(path).constData(), mode) == 0; }

// The folder takes no new file from this user while it lives: no write permission, and for root,
// whom permissions do not bind, the immutable mark (Ready() is false where it cannot be set).
class ShutFolder {
 public:
  explicit ShutFolder(QString folder) : folder_(std::move(folder)) {
    ready_ = Chmod(folder_, 0555);
    if (ready_ && ::geteuid() == 0) {
      mark_.emplace(folder_);
      ready_ = mark_->Held();
    }
  }
  ~ShutFolder() {
    if (mark_) mark_->Release();
    Chmod(folder_, 0755);
  }
  ShutFolder(const ShutFolder&) = delete;
  ShutFolder& operator=(const ShutFolder&) = delete;
  bool Ready() const { return ready_; }

 private:
  QString folder_;
  std::optional<Unremovable> mark_;
  bool ready_ = false;
};

// Writes the file in place, as its owner may: with the write permission it lacks given back for
// the moment (root needs none).
void OwnerWrites(const QString& path, const std::function<void(QFile&)>& write) {
  const bool lacked = !QFileInfo(path).isWritable();
  if (lacked) {
    ASSERT_TRUE(Chmod(path, 0644));
  }
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  write(file);
  file.close();
  if (lacked) {
    ASSERT_TRUE(Chmod(path, 0444));
  }
}

QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ReadOnlyYearFileTest : public TempProgramFolder {
 protected:
  void SetUp() override {
    TempProgramFolder::SetUp();
    path_ = MakeSetFile(QStringLiteral("甲公司"), 2009);
    folder_ = ProgramFolder::WrapFolder(QStringLiteral("甲公司"));
    // Rows enough to fill many pages, read a page at a time.
    DbConnection db;
    ASSERT_TRUE(db.Open(path_));
    // In a table of the program's own: a year holding one the program never made does not open.
    ASSERT_GE(db.Execute(QStringLiteral("DELETE FROM tbl_SummaryAccountant")), 0);
    ASSERT_GE(db.Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                                        "INSERT INTO tbl_SummaryAccountant(SMR_Content) SELECT printf('%200d', i) FROM n")),
              0);
  }
  void TearDown() override {
    Database::CloseConnection();
    Chmod(path_, 0644);
    TempProgramFolder::TearDown();
  }

  QString path_;
  QString folder_;
};

// The file keeps its owner's write permission; its folder takes no index of its log.
TEST_F(ReadOnlyYearFileTest, AFileItsOwnerCanStillChangeIsNotReadWhereItsLogCannotBeFollowed) {
  const ShutFolder shut(folder_);
  if (!shut.Ready()) GTEST_SKIP() << "the folder cannot be shut to root without the immutable mark";
  ASSERT_EQ(QDir(folder_).entryList(QDir::Files), QStringList{QStringLiteral("甲公司_2009.qzr")});

  EXPECT_FALSE(Database::OpenWrap(QStringLiteral("甲公司"), 2009));
  EXPECT_EQ(Database::LastFailureKind(), DbFailure::CannotFollow);
  EXPECT_EQ(prompter.Texts(),
            QStringList{QStringLiteral("数据库连接错误。\n年度文件的所有者仍可以修改它，而本用户不能写入它所在的文件夹，"
                                       "无法在所有者修改它的同时安全地读取它。\n年度文件：") +
                        path_ +
                        QStringLiteral("\n请所有者将年度文件和它所在的文件夹设为所有用户都只读，"
                                       "或者允许本用户写入这个文件夹。")});
  EXPECT_FALSE(Database::Connection().IsOpen());
  EXPECT_EQ(QDir(folder_).entryList(QDir::Files), QStringList{QStringLiteral("甲公司_2009.qzr")});
}

// The file's permissions let nobody write it, and the set is read as the file stands; its owner
// writes it all the same, between two reads or in the middle of one.
TEST_F(ReadOnlyYearFileTest, AFileReadAsItStandsThatIsChangedIsToldChangedNeverDamaged) {
  // The file as the owner's later work leaves it: more rows, every page laid out anew.
  const QString later = PathOf(QStringLiteral("later.qzr"));
  ASSERT_TRUE(QFile::copy(path_, later));
  {
    DbConnection db;
    ASSERT_TRUE(db.Open(later));
    ASSERT_GE(db.Execute(QStringLiteral("INSERT INTO tbl_SummaryAccountant(SMR_Content) SELECT SMR_Content || 'more' FROM tbl_SummaryAccountant")), 0);
    ASSERT_GE(db.Execute(QStringLiteral("VACUUM")), 0);
  }
  const QByteArray laterBytes = FileBytes(later);
  const QByteArray bytes = FileBytes(path_);
  const QString told = QStringLiteral("读取失败。\r\n读取账套数据文件") + QDir::toNativeSeparators(path_) +
                       QStringLiteral("失败：文件在打开后已被其它程序修改，请重新打开账套。");
  const struct Road {
    const char* what;
    std::function<bool()> read;  // true when the read gave an answer
  } roads[] = {
      {"between two reads",
       [&] {
         OwnerWrites(path_, [&](QFile& file) { file.write(laterBytes); });
         return Database::GetValue(QStringLiteral("SELECT count(*) FROM tbl_SummaryAccountant")).has_value();
       }},
      // The pages not yet read are overwritten by the time they are.
      {"in the middle of a read", [&] {
         bool first = true;
         return Database::ForEachRow(QStringLiteral("SELECT SMR_Content FROM tbl_SummaryAccountant"), {}, [&](const DbRow&) {
           if (!std::exchange(first, false)) return;
           OwnerWrites(path_, [&](QFile& file) {
             file.seek(4096);
             file.write(QByteArray(bytes.size() - 4096, '\0'));
           });
         });
       }},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.what);
    OwnerWrites(path_, [&](QFile& file) {
      file.write(bytes);
      file.resize(bytes.size());
    });
    ASSERT_TRUE(Chmod(path_, 0444));
    const ShutFolder shut(folder_);
    if (!shut.Ready()) GTEST_SKIP() << "the folder cannot be shut to root without the immutable mark";
    Database::CloseConnection();
    prompter.Clear();
    ASSERT_TRUE(Database::OpenWrap(QStringLiteral("甲公司"), 2009))
        << prompter.Texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(Database::Connection().IsReadOnly());
    ASSERT_EQ(Database::GetValue(QStringLiteral("SELECT count(*) FROM tbl_SummaryAccountant")).value_or(DbValue()).ToInt(), 3000);

    EXPECT_FALSE(road.read());
    EXPECT_EQ(Database::LastFailureKind(), DbFailure::Changed) << Database::LastError().toStdString();
    EXPECT_EQ(ModCommon::ReadFailureText(QStringLiteral("读取失败。"), QStringLiteral("test")), told);
    // Every later read says the same: the file is no longer the one opened.
    EXPECT_FALSE(Database::GetValue(QStringLiteral("SELECT count(*) FROM tbl_SummaryAccountant")).has_value());
    EXPECT_EQ(Database::LastFailureKind(), DbFailure::Changed);
    Database::CloseConnection();
  }
}

}  // namespace
}  // namespace read_only_year_file_test
