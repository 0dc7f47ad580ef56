/*
 * Drives the project list, its editor and the picker as live windows and checks the tree, the
 * prompts and TBL_Project after each action. The tests start from four seeded projects in two
 * branches. A step for a modal dialog is queued with OnModal before the key or call that opens it,
 * because the opening call does not return until the dialog closes. Answers to prompts are queued
 * ahead of the command in the same way.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "accounts/ChartFixture.h"
#include "accounts/ui/AccountWidgets.h"
#include "masterdata/ui/frmProjectEdit.h"
#include "masterdata/ui/frmProjectSelect.h"
#include "masterdata/ui/frmProjectShow.h"
#include "ModalSteps.h"

namespace {

template <typename T>
T* Find(QWidget* window, const char* name) {
  // The child must match both the type and the object name. A miss is recorded as a failure, but
  // EXPECT_NE does not leave the function, so the caller still gets null.
  T* child = window ? window->findChild<T*>(QString::fromLatin1(name)) : nullptr;
  EXPECT_NE(child, nullptr) << name;
  return child;
}

QTreeWidgetItem* Node(QTreeWidget* tree, const char* id) {
  // An item's text is the id, twelve blanks and the name. With the blanks in the prefix, "A1"
  // cannot match "A101"; value(0) gives null when no item matches, which the delete test relies
  // on.
  const QString prefix = QString::fromLatin1(id) + QString(12, QLatin1Char(' '));
  return tree->findItems(prefix, Qt::MatchStartsWith | Qt::MatchRecursive).value(0);
}

int Picture(QTreeWidgetItem* item) { return ModAccountWindows::PictureOf(item); }

class ProjectWindows : public ChartFixture {
 protected:
  void SetUp() override {
    ChartFixture::SetUp();
    // The columns are id, name, level and parent id, with '0' as the parent of a top-level
    // project. Four rows must go in; a fatal failure here keeps the test body from running.
    ASSERT_EQ(Database::ExecuteSql(QStringLiteral(
                  "INSERT INTO TBL_Project VALUES ('A1', '一期工程', 1, '0'), ('A101', '地基', 2, 'A1'), "
                  "('B1', '二期工程', 1, '0'), ('B101', '道路', 2, 'B1')")),
              4);
  }
  // Fills the editor the next modal step shows and saves it with F3.
  static void SaveInEditor(const QString& id, const QString& name, const QString& parent) {
    // The texts are captured by value because the step runs later, when the editor opens and this
    // function has already returned.
    OnModal([id, name, parent](QWidget* editor) {
      ASSERT_NE(qobject_cast<frmProjectEdit*>(editor), nullptr);
      EXPECT_EQ(editor->windowTitle(), QStringLiteral("新增项目"));
      Find<QLineEdit>(editor, "txtPrjId")->setText(id);
      Find<QLineEdit>(editor, "txtPrjName")->setText(name);
      // The parent is chosen by its name, not its id: 地基 ends up stored as parent A101.
      Find<QComboBox>(editor, "cmbPrjParent")->setCurrentText(parent);
      QTest::keyClick(editor, Qt::Key_F3);
    });
  }
};

// The steps share one window and one table, so their order counts: the project renamed in the
// second step is the one added in the first.
TEST_F(ProjectWindows, TheListAddsRenamesAndDeletesInItsTree) {
  frmProjectShow list;
  auto* tree = Find<QTreeWidget>(&list, "tvwProject");
  ASSERT_EQ(tree->topLevelItemCount(), 2);
  EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("A1            一期工程"));
  // Picture 3 marks a project with sub-projects, picture 6 a leaf: A1 holds A101, which holds
  // nothing yet.
  EXPECT_EQ(Picture(Node(tree, "A1")), 3);
  EXPECT_EQ(Picture(Node(tree, "A101")), 6);

  // A new project under a level-2 parent: stored at level 3, selected and in sight.
  SaveInEditor(QStringLiteral("A10101"), QStringLiteral("桩基"), QStringLiteral("地基"));
  QTest::keyClick(tree, Qt::Key_F2);
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(QLatin1Char('\n')).toStdString();
  ASSERT_NE(tree->currentItem(), nullptr);
  EXPECT_EQ(tree->currentItem()->text(0), QStringLiteral("A10101            桩基"));
  EXPECT_TRUE(Node(tree, "A101")->isExpanded());
  EXPECT_EQ(list.SelectedId(), QStringLiteral("A10101"));
  // The two columns are joined in SQL, level 3 and parent A101 giving "3A101", so one value checks
  // both.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT PRJ_Layer || PRJ_ParentId FROM TBL_Project WHERE PRJ_Id = 'A10101'")),
            QStringLiteral("3A101"));

  // Enter renames the selected project; its id and parent stay.
  OnModal([](QWidget* editor) {
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("修改项目"));
    EXPECT_FALSE(Find<QLineEdit>(editor, "txtPrjId")->isEnabled());
    EXPECT_FALSE(Find<QComboBox>(editor, "cmbPrjParent")->isEnabled());
    EXPECT_EQ(Find<QComboBox>(editor, "cmbPrjParent")->currentText(), QStringLiteral("地基"));
    EXPECT_EQ(Find<QLineEdit>(editor, "txtPrjName")->text(), QStringLiteral("桩基"));
    Find<QLineEdit>(editor, "txtPrjName")->setText(QStringLiteral("桩基础"));
    QTest::keyClick(editor, Qt::Key_F3);
  });
  QTest::keyClick(tree, Qt::Key_Return);
  EXPECT_EQ(tree->currentItem()->text(0), QStringLiteral("A10101            桩基础"));

  // A double-click on a project with sub-projects edits nothing.
  bool opened = false;
  // Should an editor open after all, the step closes it, so the test fails at the check below
  // instead of hanging in the dialog.
  OnModal([&opened](QWidget* modal) {
    opened = modal != nullptr;
    if (modal) modal->close();
  });
  Q_EMIT tree->itemDoubleClicked(Node(tree, "B1"), 0);
  // Gives pending events their turn before the flag is read.
  QApplication::processEvents();
  EXPECT_FALSE(opened);

  // Deleting the only sub-project turns its parent into a leaf without a rebuild.
  EXPECT_EQ(Picture(Node(tree, "B1")), 3);
  tree->setCurrentItem(Node(tree, "B1"));
  QTest::keyClick(tree, Qt::Key_F4);
  // B1 still holds B101, so the refusal is the only prompt and no confirmation is asked.
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("该项目存在下级项目，无法删除。")});
  tree->setCurrentItem(Node(tree, "B101"));
  prompter.Answer(Msg::OK);
  Find<QPushButton>(&list, "cmdDelete")->click();
  EXPECT_EQ(Node(tree, "B101"), nullptr);
  EXPECT_EQ(Picture(Node(tree, "B1")), 6);
}

TEST_F(ProjectWindows, ADeleteTheDatabaseRefusesKeepsTheNode) {
  frmProjectShow list;
  auto* tree = Find<QTreeWidget>(&list, "tvwProject");
  // RAISE(ABORT) makes the DELETE itself fail, after the user has already confirmed it.
  ASSERT_GE(Database::ExecuteSql(
                QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON TBL_Project BEGIN SELECT RAISE(ABORT, 'no'); END")),
            0);
  tree->setCurrentItem(Node(tree, "A101"));
  prompter.Answer(Msg::OK);
  list.Delete();
  // The order matters: the question, the database's general error, then the list's own message.
  EXPECT_EQ(prompter.Texts(), (QStringList{QStringLiteral("确定删除这条记录吗？"), QStringLiteral("执行数据库操作时程序发生内部错误！"),
                                           QStringLiteral("记录删除失败！")}));
  EXPECT_NE(Node(tree, "A101"), nullptr);
  EXPECT_EQ(Picture(Node(tree, "A1")), 3);
}

TEST_F(ProjectWindows, ThePickerFindsWhatIsTypedAndReturnsTheChoice) {
  OnModal([](QWidget* picker) {
    ASSERT_NE(qobject_cast<frmProjectSelect*>(picker), nullptr);
    auto* tree = Find<QTreeWidget>(picker, "tvwProject");
    EXPECT_EQ(tree->currentItem(), nullptr);
    tree->setFocus();
    // The typed letters add up to one prefix: B10 fits B101 but not B1, whose id is followed by a
    // blank.
    QTest::keyClicks(tree, QStringLiteral("B10"));
    ASSERT_NE(tree->currentItem(), nullptr);
    EXPECT_EQ(tree->currentItem()->text(0), QStringLiteral("B101            道路"));
    QTest::keyClick(tree, Qt::Key_Return);
  });
  std::optional<ClsProject> chosen = frmProjectSelect::ShowForm();
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(chosen->ProjectID(), QStringLiteral("B101"));
  EXPECT_EQ(chosen->ProjectName(), QStringLiteral("道路"));
  EXPECT_EQ(chosen->ProjectLayer(), 2);
  EXPECT_EQ(chosen->ParentId(), QStringLiteral("B1"));

  // Enter on a project with sub-projects picks nothing; 确定(&N) takes it.
  OnModal([](QWidget* picker) {
    auto* tree = Find<QTreeWidget>(picker, "tvwProject");
    tree->setCurrentItem(Node(tree, "A1"));
    QTest::keyClick(tree, Qt::Key_Return);
    // Enter must leave the picker open here, or the button click below would have nothing left to
    // confirm.
    EXPECT_TRUE(picker->isVisible());
    Find<QPushButton>(picker, "cmdSend")->click();
  });
  chosen = frmProjectSelect::ShowForm();
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(chosen->ProjectID(), QStringLiteral("A1"));
  EXPECT_EQ(chosen->ParentId(), QStringLiteral("0"));
  EXPECT_EQ(chosen->ProjectLayer(), 1);

  // 取消 and Esc give nothing, whatever was selected.
  for (const bool escape : {false, true}) {
    OnModal([escape](QWidget* picker) {
      auto* tree = Find<QTreeWidget>(picker, "tvwProject");
      tree->setCurrentItem(Node(tree, "A101"));
      if (escape) {
        QTest::keyClick(tree, Qt::Key_Escape);
      } else {
        Find<QPushButton>(picker, "cmdCancel")->click();
      }
    });
    // A leftover selection of A101 must not leak out as a choice; the streamed flag tells which
    // way of leaving failed.
    EXPECT_FALSE(frmProjectSelect::ShowForm().has_value()) << escape;
  }
  EXPECT_TRUE(prompter.Texts().isEmpty());
}

TEST_F(ProjectWindows, APickerOverAnEmptyTableAddsTheFirstProject) {
  ASSERT_GE(Database::ExecuteSql(QStringLiteral("DELETE FROM TBL_Project")), 0);
  frmProjectSelect picker;
  auto* tree = Find<QTreeWidget>(&picker, "tvwProject");
  picker.Send();  // nothing to confirm: the picker stays
  EXPECT_FALSE(picker.Chosen().has_value());
  // 0 is QDialog::Rejected, so Send has not accepted the dialog.
  EXPECT_EQ(picker.result(), 0);

  // 无 stands for no parent, so C1 becomes a top-level item.
  SaveInEditor(QStringLiteral("C1"), QStringLiteral("三期工程"), QStringLiteral("无"));
  QTest::keyClick(tree, Qt::Key_F2);
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("C1            三期工程"));
  // Unlike the list window, the picker does not select the project just added.
  EXPECT_EQ(tree->currentItem(), nullptr);
}

}  // namespace
