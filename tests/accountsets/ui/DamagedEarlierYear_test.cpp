// A set of two years whose earlier year will not open: the chooser offers that year's restore
// with no set open, takes only a backup of that year, and leaves the later year as it was.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "accountsets/AccountWrap.h"
#include "accountsets/SetIdentity.h"
#include "accountsets/WrapOpen.h"
#include "accountsets/ui/frmSelectWrap.h"
#include "admin/Backup.h"
#include "data/Database.h"
#include "data/DbConnection.h"
#include "data/FileHelpers.h"
#include "data/Messages.h"
#include "data/ProgramFolder.h"
#include "data/User.h"
#include "report/DesktopPorts.h"
#include "support/AccountSetFolder.h"
#include "support/DamagedFiles.h"

namespace {

class DamagedEarlierYear : public AccountSetFolder {
 protected:
  void TearDown() override {
    DesktopPorts::SetOpenFileChooser({});
    AccountSetFolder::TearDown();
  }

  // 乙公司 2009 and 2010 of one identity, a backup of each year in the set's folder, then 2009 cut
  // in half; no set open.
  void Arrange() {
    const QString id = ModAccountWrap::NewSetId();
    for (int year : {2009, 2010}) {
      OpenNewSet(QStringLiteral("乙公司"), year);
      ASSERT_GE(Database::ExecuteSql(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_AccountWrapName='乙公司', "
                                                    "AWI_KJND='%1', AWI_SetId='%2'")
                                         .arg(year)
                                         .arg(id)),
                0);
      const QString backup = PathOf(QStringLiteral("Back/乙公司/[2009033%1090000]乙公司.bak").arg(year - 2009));
      ASSERT_TRUE(ModBackup::Backup(backup));
      (year == 2009 ? earlierBackup_ : laterBackup_) = backup;
      ModAccountWrap::CloseWrap();
    }
    earlier_ = ProgramFolder::WrapFilePath(QStringLiteral("乙公司"), 2009);
    later_ = ProgramFolder::WrapFilePath(QStringLiteral("乙公司"), 2010);
    QFile file(earlier_);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.resize(file.size() / 2));
    file.close();
    prompter.Clear();
    prompter.ClearAnswers();
  }

  // The chooser as the logon shows it, 乙公司 clicked, its year `year` clicked, then 确定.
  static void ChooseYear(frmSelectWrap& chooser, const QString& year) {
    chooser.Fill();
    chooser.show();
    auto* sets = chooser.findChild<QListWidget*>(QStringLiteral("LstWrap"));
    auto* years = chooser.findChild<QListWidget*>(QStringLiteral("LstYear"));
    ASSERT_TRUE(sets && years);
    const auto set = sets->findItems(QStringLiteral("乙公司"), Qt::MatchExactly);
    ASSERT_EQ(set.size(), 1);
    QTest::mouseClick(sets->viewport(), Qt::LeftButton, {}, sets->visualItemRect(set.first()).center());
    const auto found = years->findItems(year, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    QTest::mouseClick(years->viewport(), Qt::LeftButton, {}, years->visualItemRect(found.first()).center());
    QTest::mouseClick(chooser.findChild<QPushButton*>(QStringLiteral("CmdOK")), Qt::LeftButton);
  }

  QString DamagedLead() const {
    return QStringLiteral("数据库连接错误。\n年度文件已损坏，无法打开：") + earlier_ +
           QStringLiteral("\n账套【乙公司】的备份文件在文件夹：") + PathOf(QStringLiteral("Back/乙公司"));
  }

  QString earlier_;
  QString later_;
  QString earlierBackup_;
  QString laterBackup_;
};

// Each role that may restore takes the earlier year back from its own backup; the later year's
// backup offered for it is refused as another year's, and the later year stays as it was.
TEST_F(DamagedEarlierYear, IsRestoredFromItsOwnBackupAndTheLaterYearStays) {
  const struct {
    const char* name;
    bool laterYearsBackupFirst;
  } cases[] = {{"its own backup", false}, {"the later year's backup first", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ModCommon::DeleteFolder(PathOf(QStringLiteral("Back/乙公司")));
    ModCommon::DeleteFolder(PathOf(QStringLiteral("DB/乙公司")));
    Arrange();
    const QByteArray damaged = FileDigest(earlier_);
    const QByteArray laterBefore = FileDigest(later_);
    QStringList offered{earlierBackup_};
    if (c.laterYearsBackupFirst) offered.prepend(laterBackup_);
    DesktopPorts::SetOpenFileChooser([&](const QString&, const QString&, const QString&) { return offered.takeFirst(); });
    QStringList expected{DamagedLead() + QStringLiteral("\n是否从备份恢复？")};
    if (c.laterYearsBackupFirst) {
      prompter.Answer(Msg::Yes);
      frmSelectWrap refused;
      ChooseYear(refused, QStringLiteral("2009"));
      expected << QStringLiteral("不能用所选文件恢复。\n所选文件是2010年度的备份，要恢复的是2009年度。\n这个备份可以在账套【乙公司】的2010年度中恢复。\n请选择账套【乙公司】2009年度的其它备份。");
      EXPECT_EQ(prompter.Texts(), expected);
      EXPECT_EQ(FileDigest(earlier_), damaged);
      EXPECT_EQ(ModCommon::CurrentWrap(), nullptr);
      expected << DamagedLead() + QStringLiteral("\n是否从备份恢复？");
    }
    prompter.Answer(Msg::Yes);
    prompter.Answer(Msg::OK);
    frmSelectWrap chooser;
    ChooseYear(chooser, QStringLiteral("2009"));
    const QStringList texts = prompter.Texts();
    ASSERT_EQ(texts.size(), expected.size() + 2) << texts.join(u'|').toStdString();
    EXPECT_EQ(texts.mid(0, expected.size()), expected);
    EXPECT_TRUE(texts.last().startsWith(QStringLiteral("恢复成功，请重新登录。\n恢复前的年度文件已损坏，没有列为备份，另存为：")))
        << texts.last().toStdString();
    EXPECT_EQ(FileDigest(earlier_), FileDigest(earlierBackup_));
    EXPECT_EQ(FileDigest(later_), laterBefore);
    const QStringList kept = QDir(PathOf(QStringLiteral("Back/乙公司"))).entryList({QStringLiteral("*.damaged")}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(FileDigest(PathOf(QStringLiteral("Back/乙公司/")) + kept.front()), damaged);
    EXPECT_EQ(ModCommon::CurrentWrap(), nullptr);
    EXPECT_FALSE(QFileInfo::exists(ModAccountWrap::LockFilePath(ClsWrap(QStringLiteral("乙公司"), 2009))));
  }
}

}  // namespace
