// A year found damaged, or holding an object the program never made, when the user opens it: not
// opened by any role, told in the program's words, and left byte for byte as it was with the log a
// killed program left beside it, which may be all that is left of the last work in it.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <functional>
#include <gtest/gtest.h>

#include "accountsets/AccountWrap.h"
#include "accountsets/WrapOpen.h"
#include "data/DamagedYear.h"
#include "data/Database.h"
#include "data/DbConnection.h"
#include "data/DbFiles.h"
#include "data/FileHelpers.h"
#include "data/Messages.h"
#include "data/User.h"
#include "support/DamagedFiles.h"
#include "support/OpenSet.h"
#include "support/TempProgramFolder.h"

namespace year_judged_at_open_test {
namespace {

class YearJudgedAtOpen : public TempProgramFolder {
 protected:
  void SetUp() override {
    TempProgramFolder::SetUp();
    LogOn(ClsUser::Supervisor);
    ASSERT_TRUE(OpenDemoSet());
    yearFile_ = ModCommon::CurrentWrap()->FullPath();
    ModAccountWrap::CloseWrap();
    const auto page = [this](const char* sql) {
      DbConnection db;
      if (!db.Open(yearFile_)) return qint64(0);
      const auto size = db.Query(QStringLiteral("PRAGMA page_size"));
      const auto root = db.Query(QString::fromLatin1(sql));
      return size && root && root->RecordCount() > 0 ? (root->Value(0, 0).ToInt64() - 1) * size->Value(0, 0).ToInt64() : 0;
    };
    linesAt_ = page("SELECT rootpage FROM sqlite_master WHERE name = 'TBL_BillDetail'");
    indexAt_ = page("SELECT rootpage FROM sqlite_master WHERE type = 'index' AND tbl_name = 'TBL_Account' LIMIT 1");
    ASSERT_GT(linesAt_, 0);
    ASSERT_GT(indexAt_, 0);
    sound_ = PathOf(QStringLiteral("sound.qzr"));
    ASSERT_TRUE(QFile::copy(yearFile_, sound_));
  }

  // The year as the sound copy, with a write left in a log beside it as a killed program leaves it:
  // the log copied while the writer still had it open.
  void PutBack(bool withLog) {
    for (const QString& file : QDir(QFileInfo(yearFile_).path()).entryList({QStringLiteral("演示_2009.qzr*")}, QDir::Files)) {
      QFile::remove(QFileInfo(yearFile_).dir().filePath(file));
    }
    ASSERT_TRUE(QFile::copy(sound_, yearFile_));
    if (!withLog) return;
    const QString kept = PathOf(QStringLiteral("kept-wal"));
    QFile::remove(kept);
    {
      DbConnection db;
      ASSERT_TRUE(db.Open(yearFile_));
      ASSERT_TRUE(db.SwitchToWal());
      ASSERT_GE(db.Execute(QStringLiteral("PRAGMA wal_autocheckpoint=0")), 0);
      ASSERT_GE(db.Execute(QStringLiteral("INSERT INTO tbl_SummaryAccountant(SMR_Content) VALUES('最后的工作')")), 0);
      ASSERT_TRUE(QFile::copy(yearFile_ + QStringLiteral("-wal"), kept));
      // The file as it stood under the log, for the close moves the log into it.
      ASSERT_TRUE(QFile::copy(yearFile_, kept + QStringLiteral(".year")));
    }
    QFile::remove(yearFile_);
    ASSERT_TRUE(QFile::rename(kept + QStringLiteral(".year"), yearFile_));
    QFile::remove(yearFile_ + QStringLiteral("-shm"));
    ASSERT_TRUE(QFile::rename(kept, yearFile_ + QStringLiteral("-wal")));
    ASSERT_GT(QFileInfo(yearFile_ + QStringLiteral("-wal")).size(), 0);
  }

  void Overwrite(qint64 at, const QByteArray& bytes) const {
    QFile file(yearFile_);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek(at));
    ASSERT_EQ(file.write(bytes), bytes.size());
  }

  // Every file of the year, by name, with its bytes.
  QMap<QString, QByteArray> YearFiles() const {
    QMap<QString, QByteArray> files;
    const QDir folder = QFileInfo(yearFile_).dir();
    for (const QString& file : folder.entryList({QStringLiteral("演示_2009*")}, QDir::Files | QDir::Hidden)) {
      files.insert(file, FileDigest(folder.filePath(file)));
    }
    return files;
  }

  QString yearFile_;
  QString sound_;
  qint64 linesAt_ = 0;
  qint64 indexAt_ = 0;
};

TEST_F(YearJudgedAtOpen, NoRoleOpensItAndItStaysAsItWasWithItsLog) {
  QRandomGenerator random(118);
  QByteArray noise(200, '\0');
  for (char& byte : noise) byte = static_cast<char>(random.bounded(256));
  const struct Case {
    const char* what;
    bool withLog;
    std::function<void()> damage;
    QString told;  // a line of what the user reads
  } cases[] = {
      {"its header overwritten, a log beside it", true, [&] { Overwrite(0, noise); },
       QStringLiteral("它旁边留有未写入它的日志，其中可能有最后所做的工作，已原样保留：") + yearFile_ + QStringLiteral("-wal")},
      {"its header overwritten", false, [&] { Overwrite(0, noise); }, QStringLiteral("年度文件已损坏，无法打开：") + yearFile_},
      {"the voucher lines' page zeroed, a log beside it", true, [&] { Overwrite(linesAt_, QByteArray(4096, '\0')); },
       QStringLiteral("它旁边留有未写入它的日志，其中可能有最后所做的工作，已原样保留：") + yearFile_ + QStringLiteral("-wal")},
      {"the voucher lines' page zeroed", false, [&] { Overwrite(linesAt_, QByteArray(4096, '\0')); },
       QStringLiteral("年度文件已损坏，无法打开：") + yearFile_},
      {"an index page of the chart zeroed", false, [&] { Overwrite(indexAt_, QByteArray(4096, '\0')); },
       QStringLiteral("年度文件已损坏，无法打开：") + yearFile_},
      {"cut short, a log beside it", true,
       [&] {
         QFile file(yearFile_);
         ASSERT_TRUE(file.resize(file.size() / 2));
       },
       QStringLiteral("它旁边留有未写入它的日志，其中可能有最后所做的工作，已原样保留：") + yearFile_ + QStringLiteral("-wal")},
      {"emptied, a log beside it", true,
       [&] {
         QFile file(yearFile_);
         ASSERT_TRUE(file.resize(0));
       },
       QStringLiteral("它旁边留有未写入它的日志，其中可能有最后所做的工作，已原样保留：") + yearFile_ + QStringLiteral("-wal")},
      {"a trigger of another program's", false,
       [&] {
         DbConnection db;
         ASSERT_TRUE(db.Open(yearFile_));
         ASSERT_GE(db.Execute(QStringLiteral("CREATE TRIGGER TR_X AFTER INSERT ON TBL_BillDetail BEGIN "
                                             "UPDATE TBL_BillDetail SET DTL_Explanation = 'x'; END")),
                   0);
       },
       QStringLiteral("年度文件含有本程序没有建立的触发器 TR_X。")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PutBack(c.withLog);
    if (HasFatalFailure()) return;
    c.damage();
    const QMap<QString, QByteArray> before = YearFiles();
    ASSERT_EQ(before.contains(QStringLiteral("演示_2009.qzr-wal")), c.withLog);
    for (const int role : {ClsUser::Admin, ClsUser::Enterer, ClsUser::Reviewer, ClsUser::Supervisor}) {
      SCOPED_TRACE(role);
      LogOn(role);
      prompter.Clear();
      const ClsWrap wrap(QStringLiteral("演示"), 2009);
      // As the chooser opens a year: an older one would be brought up to date first.
      EXPECT_TRUE(ModAccountWrap::OfferSchemaUpgrade(wrap));
      {
        const Database::DamagedYearCatch caught;
        EXPECT_FALSE(ModAccountWrap::OpenWrap(wrap));
        EXPECT_EQ(caught.Path(), yearFile_);
        EXPECT_TRUE(caught.Text().split(QLatin1Char('\n')).contains(c.told)) << caught.Text().toStdString();
        // The engine's words go to the error log, never to the user.
        EXPECT_FALSE(caught.Text().contains(QStringLiteral("database"))) << caught.Text().toStdString();
      }
      EXPECT_EQ(ModCommon::CurrentWrap(), nullptr);
      EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(u'|').toStdString();
      EXPECT_EQ(YearFiles().keys(), before.keys());
      EXPECT_TRUE(YearFiles() == before);
    }
  }
}

}  // namespace
}  // namespace year_judged_at_open_test
