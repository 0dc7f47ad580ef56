// Making the next year again where that year's file will not open: the user is told which file
// stands in the way and why, and nothing of it is lost.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <optional>

#include "accountsets/AccountWrap.h"
#include "accountsets/NewYear.h"
#include "accountsets/WrapOpen.h"
#include "admin/Backup.h"
#include "data/DbConnection.h"
#include "data/FileHelpers.h"
#include "data/Messages.h"
#include "data/ProgramFolder.h"
#include "support/AccountSetFolder.h"
#include "support/DamagedFiles.h"
#include "support/OpenSet.h"

namespace {


class NewYearOverDamagedYear : public AccountSetFolder {
 protected:
  void SetUp() override {
    AccountSetFolder::SetUp();
    oldPath_ = MakeSetFile(QStringLiteral("abc"), 2009);
    SetState state;
    state.startDate = QStringLiteral("2009-01-01");
    state.closedThrough = 12;
    WriteSetState(oldPath_, 2009, state);
    ASSERT_TRUE(ModAccountWrap::OpenWrap(ClsWrap(QStringLiteral("abc"), 2009)));
    nextPath_ = ProgramFolder::WrapFilePath(QStringLiteral("abc"), 2010);
  }

  // Damages the next year's file, or puts a folder in its place where `damage` is none.
  void Damage(std::optional<FileDamage> damage) {
    ASSERT_TRUE(ModNewYear::CreateNew(QStringLiteral("abc"), false));
    if (!damage) {
      ASSERT_TRUE(QFile::remove(nextPath_));
      ASSERT_TRUE(QDir().mkpath(nextPath_ + QStringLiteral("/inner")));
      return;
    }
    DamageFile(nextPath_, *damage);
  }

  QString oldPath_;
  QString nextPath_;
};

// Made again over a next year that will not open, the new year takes its place once the damaged
// file is kept apart as it stood, never listed as a backup; a folder in its place is named, and
// stays.
TEST_F(NewYearOverDamagedYear, TheDamagedYearIsKeptApartAndAFolderIsNamed) {
  const QString damagedDone = QStringLiteral("已生成新年度账套，请重新登录系统。\n被覆盖的年度账套已损坏，没有列为备份，另存为：");
  const struct {
    const char* name;
    std::optional<FileDamage> damage;  // none: a folder in its place
  } cases[] = {{"cut in half", FileDamage::CutInHalf},
               {"its header overwritten", FileDamage::HeaderOverwritten},
               {"emptied", FileDamage::Emptied},
               {"a folder in its place", std::nullopt}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString back = ModBackup::BackFolder(QStringLiteral("abc"));
    ModCommon::DeleteFolder(back);
    if (QFileInfo(nextPath_).isDir()) QDir(nextPath_).removeRecursively();
    QFile::remove(nextPath_);
    Damage(c.damage);
    const QByteArray before = FileDigest(nextPath_);
    if (c.damage) {
      // Carried into, the damaged year is refused as it stands, named.
      prompter.Clear();
      prompter.Answer(Msg::Yes);
      EXPECT_EQ(ModNewYear::Confirm(QStringLiteral("abc")), ModNewYear::Outcome::Refused);
      const QStringList refused = prompter.Texts();
      ASSERT_EQ(refused.size(), 2) << refused.join(u'|').toStdString();
      EXPECT_TRUE(refused[0].startsWith(QStringLiteral("2010年度账套已经存在，无法读出其中的凭证和结账。"))) << refused[0].toStdString();
      EXPECT_TRUE(refused[1].startsWith(QStringLiteral("结转失败，没有改动2010年度账套。\n数据库连接错误。\n年度文件已损坏，无法打开：") +
                                        nextPath_))
          << refused[1].toStdString();
      EXPECT_EQ(FileDigest(nextPath_), before);
    }
    prompter.Clear();
    // Made anew: 否 at the question, and 是 at the warning that its work goes.
    prompter.Answer(Msg::No);
    prompter.Answer(Msg::Yes);
    const ModNewYear::Outcome outcome = ModNewYear::Confirm(QStringLiteral("abc"));
    prompter.ClearAnswers();
    QStringList texts = prompter.Texts();
    if (c.damage) {
      ASSERT_EQ(texts.size(), 3) << texts.join(u'|').toStdString();
      EXPECT_TRUE(texts[1].startsWith(QStringLiteral("覆盖后，现有2010年度账套的凭证和结账都不再保留"))) << texts[1].toStdString();
      texts.removeAt(1);
    }
    ASSERT_EQ(texts.size(), c.damage ? 2 : 1) << texts.join(u'|').toStdString();
    if (!c.damage) {
      EXPECT_EQ(outcome, ModNewYear::Outcome::Failed);
      EXPECT_EQ(texts[0], QStringLiteral("生成新年度账套失败，没有生成新年度账套。\n年度文件的位置上是一个文件夹，不是年度文件：") +
                              nextPath_ + QStringLiteral("\n请把这个文件夹移到别处或改名，再重试。"));
      EXPECT_TRUE(QFileInfo(nextPath_ + QStringLiteral("/inner")).isDir());
      continue;
    }
    EXPECT_EQ(outcome, ModNewYear::Outcome::Created);
    const QStringList kept = QDir(back).entryList({QStringLiteral("*.damaged")}, QDir::Files);
    ASSERT_EQ(kept.size(), 1) << QDir(back).entryList().join(u' ').toStdString();
    EXPECT_EQ(kept.front(), QStringLiteral("[20090331102030]abc_2010覆盖前已损坏.damaged"));
    EXPECT_EQ(texts[1], damagedDone + QDir(back).filePath(kept.front()));
    EXPECT_EQ(FileDigest(QDir(back).filePath(kept.front())), before);
    // The damaged file is no backup: not listed, not among the files a restore offers.
    EXPECT_FALSE(QFileInfo::exists(ModBackup::ListPath(QStringLiteral("abc"))));
    EXPECT_EQ(QDir(back).entryList(QDir::Files | QDir::Hidden), kept);
    EXPECT_EQ(Scalar(nextPath_, QStringLiteral("SELECT AWI_KJND FROM TBL_AccountWrapInfo")), QStringLiteral("2010"));
  }
}

}  // namespace
