// The chooser's main road: it lists sets and years by the user's role and opens the chosen one.

#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "accountsets/AccountWrap.h"
#include "accountsets/ui/frmSelectWrap.h"
#include "data/ProgramFolder.h"
#include "data/User.h"
#include "support/AccountSetFolder.h"

namespace {

class ChooserTest : public AccountSetFolder {
 protected:
  template <typename T>
  static T* Find(QWidget& w, const char* name) {
    T* child = w.findChild<T*>(QLatin1String(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
  static QStringList Items(QListWidget* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
    return items;
  }
};

TEST_F(ChooserTest, ListsSetsAndYearsAndOpensTheNewestYear) {
  MakeSetFile(QStringLiteral("zeta"), 2009);
  MakeSetFile(QStringLiteral("alpha"), 2008);
  MakeSetFile(QStringLiteral("alpha"), 2009);
  frmSelectWrap chooser;
  chooser.Fill();
  EXPECT_EQ(chooser.windowTitle(), QStringLiteral("账套管理"));
  EXPECT_EQ(Items(Find<QListWidget>(chooser, "LstWrap")), (QStringList{"alpha", "zeta"}));
  auto* years = Find<QListWidget>(chooser, "LstYear");
  EXPECT_EQ(Items(years), (QStringList{"2008", "2009"}));
  EXPECT_EQ(years->currentItem()->text(), QStringLiteral("2009"));
  for (const char* name : {"CmdCreate", "CmdEdit", "CmdDelete", "CmdOK"}) {
    EXPECT_TRUE(Find<QPushButton>(chooser, name)->isEnabled()) << name;  // role 4 may do all
  }
  years->setCurrentRow(0);
  QTest::mouseClick(Find<QPushButton>(chooser, "CmdOK"), Qt::LeftButton);
  EXPECT_EQ(chooser.Result(), 0);
  ASSERT_NE(ModCommon::CurrentWrap(), nullptr);
  EXPECT_EQ(ModCommon::CurrentWrap()->Named, QStringLiteral("alpha"));
  EXPECT_EQ(ModCommon::CurrentWrap()->Yeared, 2008);
  EXPECT_EQ(ModAccountWrap::AccountWrap().GetCurrentRange(false), 1);
  EXPECT_TRUE(prompter.Texts().isEmpty());
}

TEST_F(ChooserTest, RolesDecideWhatCanBeDone) {
  struct Case {
    int role;
    bool create, rename, remove;
  };
  const Case cases[] = {{ClsUser::Admin, false, false, false},
                        {ClsUser::Enterer, true, false, false},
                        {ClsUser::Reviewer, false, false, false},
                        {ClsUser::Supervisor, true, true, true}};
  MakeSetFile(QStringLiteral("abc"), 2009);
  for (const Case& c : cases) {
    LogOn(c.role);
    frmSelectWrap chooser;
    chooser.Fill();
    EXPECT_TRUE(Find<QPushButton>(chooser, "CmdOK")->isEnabled());
    EXPECT_EQ(Find<QPushButton>(chooser, "CmdCreate")->isEnabled(), c.create) << c.role;
    EXPECT_EQ(Find<QPushButton>(chooser, "CmdEdit")->isEnabled(), c.rename) << c.role;
    EXPECT_EQ(Find<QPushButton>(chooser, "CmdDelete")->isEnabled(), c.remove) << c.role;
  }
}

TEST_F(ChooserTest, WithoutSetsOnlyCreatingIsOffered) {
  LogOn(ClsUser::Enterer);
  frmSelectWrap chooser;
  chooser.Fill();
  EXPECT_EQ(Find<QListWidget>(chooser, "LstWrap")->count(), 0);
  EXPECT_FALSE(Find<QPushButton>(chooser, "CmdOK")->isEnabled());
  EXPECT_TRUE(Find<QPushButton>(chooser, "CmdCreate")->isEnabled());
  QTest::keyClick(&chooser, Qt::Key_Escape);
  EXPECT_EQ(chooser.Result(), -1);
  EXPECT_EQ(ModCommon::CurrentWrap(), nullptr);
}

TEST_F(ChooserTest, F4DeletesTheSetAndQueuesItsStatisticsRemoval) {
  MakeSetFile(QStringLiteral("abc"), 2009);
  frmSelectWrap chooser;
  chooser.Fill();
  QTest::keyClick(&chooser, Qt::Key_F4, Qt::ShiftModifier);  // nothing with Shift
  EXPECT_TRUE(prompter.Texts().isEmpty());
  prompter.Answer(Msg::Yes);
  QTest::keyClick(&chooser, Qt::Key_F4);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("是否要删除账套[abc]文件夹。")});
  EXPECT_EQ(Find<QListWidget>(chooser, "LstWrap")->count(), 0);
  EXPECT_EQ(Column(ProgramFolder::ConfigDbPath(), QStringLiteral("select UPL_SQL from TBL_UpdateList")),
            QStringList{QStringLiteral("delete from TBL_Accountant_Stat where ACC_AccountWrapName =''abc''")});
}

TEST_F(ChooserTest, AnOddFileInTheFolderNeverLetsF4TakeTheWholeSet) {
  MakeSetFile(QStringLiteral("abc"), 2009);
  ASSERT_TRUE(QFile::copy(ProgramFolder::WrapFilePath(QStringLiteral("abc"), 2009),
                          ProgramFolder::WrapFolder(QStringLiteral("abc")) + QStringLiteral("/abc_2009 (copy).qzr")));
  frmSelectWrap chooser;
  chooser.Fill();
  QListWidget* years = Find<QListWidget>(chooser, "LstYear");
  ASSERT_EQ(Items(years), (QStringList{QStringLiteral("2009"), QStringLiteral("opy)")}));
  ASSERT_EQ(years->currentItem()->text(), QStringLiteral("opy)")) << "the last year is chosen";
  QTest::keyClick(&chooser, Qt::Key_F4);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("程序发生内部错误！")});
  EXPECT_TRUE(QFile::exists(ProgramFolder::WrapFilePath(QStringLiteral("abc"), 2009)));
  EXPECT_EQ(Items(Find<QListWidget>(chooser, "LstWrap")), QStringList{QStringLiteral("abc")});
}

}  // namespace
