// Renaming a set from the rename dialog's name: the refusals change nothing on disk.

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "accountsets/AccountWrap.h"
#include "accountsets/WrapOpen.h"
#include "accountsets/WrapRename.h"
#include "data/ProgramFolder.h"
#include "support/AccountSetFolder.h"

namespace {

// Two sets, so that one can be renamed onto the other, and a workbook beside abc's year file. The
// refusal tests compare the disk with what SetUp left.
class WrapRenameTest : public AccountSetFolder {
 protected:
  void SetUp() override {
    AccountSetFolder::SetUp();
    MakeSetFile(QStringLiteral("abc"), 2009);
    MakeSetFile(QStringLiteral("other"), 2009);
    // The upper-case extension is deliberate: the last test expects the rename to turn it into
    // lower case.
    QFile::copy(QFileInfo(ProgramFolder::TemplateDbPath()).path() + QStringLiteral("/commission.xlsx"),
                ProgramFolder::WrapFolder(QStringLiteral("abc")) + QStringLiteral("/abc.XLSX"));
    // Taken last, so the snapshot includes the workbook as well as both year files.
    before = Tree();
  }
  // Lists files as "abc/abc_2009.qzr", with sets and files sorted by name so that two snapshots
  // compare equal. It sees names only: changed contents or an empty set folder would not show.
  QStringList Tree() const {
    QStringList entries;
    for (const QString& set : QDir(ProgramFolder::DbFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
      for (const QString& file : QDir(ProgramFolder::WrapFolder(set)).entryList(QDir::Files, QDir::Name)) {
        entries << set + QLatin1Char('/') + file;
      }
    }
    return entries;
  }
  // The statements waiting in the configuration database; a refused rename must leave none there.
  QStringList Queue() const {
    return Column(ProgramFolder::ConfigDbPath(), QStringLiteral("select UPL_SQL from TBL_UpdateList"));
  }
  QStringList before;
};

TEST_F(WrapRenameTest, EachForbiddenCharacterIsRefused) {
  const QString message = QStringLiteral("账套名称不能有特殊字符（\\,/,*,:,?,<,>,|,\")“,”,‘,’,',.）");
  for (const QChar c : QStringLiteral("\\/:*?<>|\"“”‘’'.")) {
    prompter.Clear();
    // The character is placed inside an otherwise usable name, such as "ab*d", so it alone can
    // cause the refusal.
    EXPECT_FALSE(ModAccountWrap::RenameSet(QStringLiteral("ab") + c + QStringLiteral("d"),
                                           ClsWrap(QStringLiteral("abc"), 2009), nullptr))
        << QString(c).toStdString();
    EXPECT_EQ(prompter.Texts(), QStringList{message}) << QString(c).toStdString();
  }
  prompter.Clear();
  // A name of spaces counts as no name and gets its own message.
  EXPECT_FALSE(ModAccountWrap::RenameSet(QStringLiteral("   "), ClsWrap(QStringLiteral("abc"), 2009), nullptr));
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("请输入账套名称。")});
  EXPECT_EQ(Tree(), before);
  EXPECT_TRUE(Queue().isEmpty());
}

TEST_F(WrapRenameTest, AnExistingNameOrASetInUseChangesNothing) {
  // The existing set is "other", so the clash is found without regard to letter case, while the
  // message repeats the name as typed.
  EXPECT_FALSE(ModAccountWrap::RenameSet(QStringLiteral("OTHER"), ClsWrap(QStringLiteral("abc"), 2009), nullptr));
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("[OTHER]已存在，请重新输入。")});

  ASSERT_TRUE(ModAccountWrap::OpenWrap(ClsWrap(QStringLiteral("abc"), 2009)));
  // Taken again after the open, because opening a set can add files beside the year file, such as
  // a write-ahead log, which the earlier snapshot lacks.
  const QStringList open = Tree();
  prompter.Clear();
  EXPECT_FALSE(ModAccountWrap::RenameSet(QStringLiteral("abd"), ClsWrap(QStringLiteral("abc"), 2009), nullptr));
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("[abc_2009.qzr]正在使用中，请重新登录后重试。")});
  EXPECT_EQ(Tree(), open);
  EXPECT_TRUE(Queue().isEmpty());
  EXPECT_TRUE(ReadLines(QStringLiteral("DB/Config/testhost.dat")).isEmpty());
}

TEST_F(WrapRenameTest, TheWorkbookKeepsALowerCaseExtension) {
  QString name;
  ASSERT_TRUE(ModAccountWrap::RenameSet(QStringLiteral("abd"), ClsWrap(QStringLiteral("abc"), 2009), &name));
  // The folder, the year file and the workbook all take the new name: abc_2009.qzr becomes
  // abd_2009.qzr and abc.XLSX becomes abd.xlsx. The exact list also shows that no file under the
  // old name is left in the new folder.
  EXPECT_EQ(QDir(ProgramFolder::WrapFolder(QStringLiteral("abd"))).entryList(QDir::Files, QDir::Name),
            (QStringList{QStringLiteral("abd.xlsx"), QStringLiteral("abd_2009.qzr")}));
}

}  // namespace
