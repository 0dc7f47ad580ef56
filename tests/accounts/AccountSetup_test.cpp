#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <functional>

#include "accounts/AccountLookups.h"
#include "accounts/AccountSetup.h"
#include "ChartFixture.h"
#include "data/ProgramFolder.h"
#include "support/OtherUser.h"

namespace {

// Opening a set stores the full names of the whole standard chart. When the year file cannot be
// written, that is one failure to report, not one per account.
class OpenedSetOnAnUnwritableFile : public ChartFixture {
 protected:
  void TearDown() override {
    const QFileDevice::Permissions all = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    if (!lockedFolder_.isEmpty()) QFile::setPermissions(lockedFolder_, all);
    if (!lockedFile_.isEmpty()) QFile::setPermissions(lockedFile_, QFile::ReadOwner | QFile::WriteOwner);
    ChartFixture::TearDown();
  }

  static QString SetFile() { return ProgramFolder::WrapFilePath(QStringLiteral("演示"), 2009); }
  static QString Filled() {
    return Scalar(QStringLiteral("SELECT count(*) FROM TBL_Account WHERE ifnull(ACC_Name_Detail, '') <> ''"));
  }

  // The set is prepared as on opening; the names must stay unstored, with one message (none where
  // `text` is empty) and one log line. Then, the file writable again, the next opening stores them all.
  void ExpectOneReport(const QString& text, const std::function<void()>& makeWritable) {
    const QString accounts = Scalar(QStringLiteral("SELECT count(*) FROM TBL_Account"));
    ASSERT_GT(accounts.toInt(), 100);
    ASSERT_EQ(Filled(), QStringLiteral("0"));
    prompter.Clear();
    QFile::remove(PathOf(QStringLiteral("Logs/20090331.log")));

    ModAccountSetup::PrepareOpenedSet();
    EXPECT_EQ(prompter.Texts(), text.isEmpty() ? QStringList{} : QStringList{text});
    const QStringList log = ReadLines(QStringLiteral("Logs/20090331.log"));
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].contains(QStringLiteral("ModAccount.FillAccountFullNames\t"))) << log[0].toStdString();
    EXPECT_EQ(Filled(), QStringLiteral("0"));

    makeWritable();
    prompter.Clear();
    ModAccountSetup::PrepareOpenedSet();
    EXPECT_TRUE(prompter.Texts().isEmpty());
    EXPECT_EQ(Filled(), accounts);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ACC_Name_Detail FROM TBL_Account WHERE ACC_Code = '217101'")),
              Scalar(QStringLiteral("SELECT a.ACC_Name || ' - ' || b.ACC_Name FROM TBL_Account a, TBL_Account b "
                                    "WHERE a.ACC_Code = '2171' AND b.ACC_Code = '217101'")));
  }

  QString ReadOnlyText() const {
    return QStringLiteral("账套数据文件") + SetFile() +
           QStringLiteral("不能写入，科目全称没有保存。请检查这个文件和它所在文件夹的权限。");
  }

  QString lockedFolder_;
  QString lockedFile_;
};

TEST_F(OpenedSetOnAnUnwritableFile, AReadOnlyConnection) {
  ASSERT_GE(Database::Connection().Execute(QStringLiteral("PRAGMA query_only=ON")), 0);
  ExpectOneReport(ReadOnlyText(),
                  [] { ASSERT_GE(Database::Connection().Execute(QStringLiteral("PRAGMA query_only=OFF")), 0); });
}

TEST_F(OpenedSetOnAnUnwritableFile, AFullDisk) {
  // The file may not grow by a single page, as on a disk without room.
  const QString pages = Scalar(QStringLiteral("PRAGMA page_count"));
  ASSERT_GE(Database::Connection().Execute(QStringLiteral("PRAGMA max_page_count=") + pages), 0);
  ExpectOneReport(
      QStringLiteral("磁盘空间不足，科目全称没有保存到账套数据文件") + SetFile() + QStringLiteral("。请清理磁盘后重新打开账套。"),
      [] { ASSERT_GE(Database::Connection().Execute(QStringLiteral("PRAGMA max_page_count=1000000")), 0); });
}

TEST_F(OpenedSetOnAnUnwritableFile, AReadOnlyFileInAReadOnlyFolder) {
  Database::CloseConnection();
  lockedFile_ = SetFile();
  lockedFolder_ = QFileInfo(SetFile()).path();
  ASSERT_TRUE(QFile::setPermissions(lockedFile_, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
  ASSERT_TRUE(QFile::setPermissions(lockedFolder_, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                                       QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
  // Permissions do not bind root: the set is opened and written as another user. Nobody can write the
  // set: it opens read-only, as its opening says, and the names it cannot store go to the log alone.
  OtherUser::RunAsColleague(Root(), [this] {
    ExpectOneReport(QString(), [this] {
      ASSERT_TRUE(QFile::setPermissions(lockedFolder_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
      ASSERT_TRUE(QFile::setPermissions(lockedFile_, QFile::ReadOwner | QFile::WriteOwner));
      Database::CloseConnection();
    });
  });
}

}  // namespace
