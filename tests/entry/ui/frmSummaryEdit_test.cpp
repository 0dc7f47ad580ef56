// The voucher template editor on its main roads: a new template typed and picked and saved through
// exec(), a stored template changed and saved (also from 关闭's question), a save the database
// refuses keeping the window and everything in it, and a row deleted at once while the other
// rows keep their unsaved edits. Also a picture of the editor.

#include <QAbstractButton>
#include <QDialog>

#include "entry/ClsSummary.h"
#include "entry/SummaryStore.h"
#include "entry/TemplateSamples.h"
#include "entry/ui/frmSummaryEdit.h"
#include "entry/ui/SummaryAccountSheet.h"
#include "entry/ui/TemplateWindowFixture.h"

namespace {

namespace Col = SummaryAccountSheet::Col;
using TemplateSamples::StoredVoucherRows;

class SummaryEditTest : public TemplateWindowFixture {
 protected:
  // The editor as the list window opens it, shown without a loop of its own so that the test
  // drives it.
  frmSummaryEdit* Open(const QString& mode, const QString& sendId = QString()) {
    auto* editor = qobject_cast<frmSummaryEdit*>(ModWindows::Create(QStringLiteral("frmSummaryEdit"), main));
    EXPECT_NE(editor, nullptr);
    if (!editor) return nullptr;
    editor->setProperty("Mode", mode);
    editor->setProperty("SendId", sendId);
    editor->setWindowTitle(mode == QLatin1String("EDIT") ? QStringLiteral("修改模板") : QStringLiteral("新增模板"));
    editor->setWindowModality(Qt::ApplicationModal);
    editor->show();
    Reactivate(editor);
    return editor;
  }

  // The template T1 "提现" with 1001 debit 100, 1002 credit 100 and 550204 without amounts.
  static void StoreT1() {
    TemplateSamples::AddVoucher(QStringLiteral("T1"), QStringLiteral("提现"),
                                {{QStringLiteral("1001"), 100.0, {}},
                                 {QStringLiteral("1002"), {}, 100.0},
                                 {QStringLiteral("550204"), {}, {}}});
  }

  // The grid's rows as the user sees them: "code|name|debit|credit".
  static QStringList Shown(frmSummaryEdit* editor) {
    const GridModel& sheet = editor->Grid()->Model();
    QStringList rows;
    for (int r = 1; r <= sheet.RowCount(); ++r) {
      rows << QStringList{sheet.Text(r, Col::kCode), sheet.Text(r, Col::kName), sheet.Text(r, Col::kDebit),
                          sheet.Text(r, Col::kCredit)}
                  .join(QLatin1Char('|'));
    }
    return rows;
  }

  // A double click on a grid cell, as the user picks an account; the editor is active again after.
  static void DoubleClick(SpreadGrid* grid, int row, int col) {
    const QRect cell = grid->visualRect(grid->model()->index(row - 1, col - 1));
    ASSERT_TRUE(cell.isValid());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QApplication::processEvents();
    Reactivate(grid->window());
  }
  static void Reactivate(QWidget* window) {
    // A dialog that has just opened its own loop may be activated before the main window lets go.
    ASSERT_TRUE(AppWindows::Activate(window));
  }
  // Text typed into a cell, then Enter.
  static void TypeInCell(SpreadGrid* grid, int row, int col, const QString& text) {
    grid->setFocus();
    grid->SetCurrentCell(row, col);
    QApplication::processEvents();
    Type(text);
    Key(Qt::Key_Return);
    QApplication::processEvents();
  }
};

TEST_F(SummaryEditTest, ANewTemplateWithTwoRowsIsSavedInOrderAndExecSaysSo) {
  auto* editor = qobject_cast<frmSummaryEdit*>(ModWindows::Create(QStringLiteral("frmSummaryEdit"), main));
  ASSERT_NE(editor, nullptr);
  editor->setProperty("Mode", QStringLiteral("NEW"));
  editor->setWindowTitle(QStringLiteral("新增模板"));
  bool ran = false;
  WhenModal([&](QWidget* modal) {
    ASSERT_EQ(modal, editor);
    Reactivate(editor);
    ran = true;
    EXPECT_FALSE(Child<QAbstractButton>(editor, "cmdDelete")->isEnabled());
    EXPECT_EQ(Shown(editor), QStringList{QStringLiteral("|||")});
    // Only letters and digits go into the id; "%" and "'" stay out of the content.
    Child<QLineEdit>(editor, "txtSmr_Id")->setFocus();
    Type(QStringLiteral("A'0%-1"));
    Key(Qt::Key_Return);
    Type(QStringLiteral("付'办公%费"));
    EXPECT_EQ(Child<QLineEdit>(editor, "txtSmr_Id")->text(), QStringLiteral("A01"));
    EXPECT_EQ(Child<QLineEdit>(editor, "txtSmr_Content")->text(), QStringLiteral("付办公费"));

    WhenPicker("550204");
    DoubleClick(editor->Grid(), 1, Col::kDebit);
    // F7 on the blank row the cursor went to.
    WhenPicker("1001");
    editor->Grid()->setFocus();
    Key(Qt::Key_F7);
    QApplication::processEvents();
    Reactivate(editor);
    // Picking an account that is there already adds nothing.
    WhenPicker("1001");
    DoubleClick(editor->Grid(), 3, Col::kCode);
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("该科目已存在，请重新选择。")});
    EXPECT_FALSE(Child<QAbstractButton>(editor, "cmdDelete")->isEnabled());
    TypeInCell(editor->Grid(), 1, Col::kDebit, QStringLiteral("100"));
    EXPECT_EQ(Shown(editor), (QStringList{QStringLiteral("550204|办公费|100.00|"), QStringLiteral("1001|现金||"),
                                          QStringLiteral("|||")}));
    prompter.Clear();
    Key(Qt::Key_F3);
  });
  EXPECT_EQ(editor->exec(), QDialog::Accepted);
  EXPECT_TRUE(ran);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("保存成功。")});
  EXPECT_EQ(prompter.Messages().front().icon, Msg::Information);
  EXPECT_EQ(editor->property("SavedId").toString(), QStringLiteral("A01"));
  EXPECT_EQ(Value(QStringLiteral("SELECT SMR_Content FROM tbl_Summary WHERE SMR_ID = 'A01'")), QStringLiteral("付办公费"));
  EXPECT_EQ(StoredVoucherRows(QStringLiteral("A01")), (QStringList{QStringLiteral("550204|100|"), QStringLiteral("1001||")}));
}

TEST_F(SummaryEditTest, AStoredTemplateTakesAChangedAmountAndClosingAsksAboutIt) {
  const struct {
    const char* what;
    bool closeFirst;  // 关闭 rather than 保存
    int answer;
    QStringList messages;
    const char* stored;
  } cases[] = {
      {"saved with F3", false, 0, {QStringLiteral("保存成功。")}, "1001|250|"},
      {"关闭, yes", true, Msg::Yes, {QStringLiteral("是否保存修改?"), QStringLiteral("保存成功。")}, "1001|250|"},
      {"关闭, no", true, Msg::No, {QStringLiteral("是否保存修改?")}, "1001|100|"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Exec(QStringLiteral("DELETE FROM tbl_Summary"));
    Exec(QStringLiteral("DELETE FROM tbl_SummaryAccount"));
    StoreT1();
    frmSummaryEdit* editor = Open(QStringLiteral("EDIT"), QStringLiteral("T1"));
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(Child<QLineEdit>(editor, "txtSmr_Id")->isEnabled());
    EXPECT_EQ(Child<QLineEdit>(editor, "txtSmr_Id")->text(), QStringLiteral("T1"));
    EXPECT_EQ(Child<QLineEdit>(editor, "txtSmr_Content")->text(), QStringLiteral("提现"));
    EXPECT_TRUE(Child<QAbstractButton>(editor, "cmdDelete")->isEnabled());
    EXPECT_EQ(Shown(editor), (QStringList{QStringLiteral("1001|现金|100.00|"), QStringLiteral("1002|银行存款||100.00"),
                                          QStringLiteral("550204|办公费||"), QStringLiteral("|||")}));

    TypeInCell(editor->Grid(), 1, Col::kDebit, QStringLiteral("250"));
    // An emptied amount cell takes its old value back.
    editor->Grid()->setFocus();
    editor->Grid()->SetCurrentCell(2, Col::kCredit);
    Key(Qt::Key_F2);
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_Backspace);
    Key(Qt::Key_Return);
    EXPECT_EQ(Shown(editor).mid(0, 2),
              (QStringList{QStringLiteral("1001|现金|250.00|"), QStringLiteral("1002|银行存款||100.00")}));
    EXPECT_TRUE(editor->IsModified());

    prompter.Clear();
    if (c.closeFirst) {
      prompter.Answer(c.answer);
      Click(editor, "cmdCancel");
    } else {
      Key(Qt::Key_F3);
    }
    EXPECT_EQ(prompter.Texts(), c.messages);
    if (c.closeFirst) {
      EXPECT_EQ(prompter.Messages().front().buttons, Msg::YesNo);
      EXPECT_EQ(prompter.Messages().front().icon, 0);
    }
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(editor->result(), c.answer == Msg::No ? QDialog::Rejected : QDialog::Accepted);
    EXPECT_EQ(StoredVoucherRows(QStringLiteral("T1")).value(0), QString::fromLatin1(c.stored));
    EXPECT_EQ(StoredVoucherRows(QStringLiteral("T1")).mid(1),
              (QStringList{QStringLiteral("1002||100"), QStringLiteral("550204||")}));
    delete editor;
  }
}

TEST_F(SummaryEditTest, AStoredTemplateLongerThanItsBoxesOpensWholeAndIsSavedUncut) {
  // The id box takes 25 characters by typing and the content box 30; a stored template can hold more.
  const QString id = QStringLiteral("TPL").repeated(9);
  const QString content = QStringLiteral("提").repeated(35);
  TemplateSamples::AddVoucher(id, content, {{QStringLiteral("1001"), 100.0, {}}, {QStringLiteral("1002"), {}, 100.0}});
  frmSummaryEdit* editor = Open(QStringLiteral("EDIT"), id);
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(Child<QLineEdit>(editor, "txtSmr_Id")->text(), id);
  EXPECT_EQ(Child<QLineEdit>(editor, "txtSmr_Content")->text(), content);
  Key(Qt::Key_F3);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("保存成功。")});
  EXPECT_EQ(Value(QStringLiteral("SELECT group_concat(SMR_ID || '|' || SMR_Content) FROM tbl_Summary")),
            id + QLatin1Char('|') + content);
  EXPECT_EQ(StoredVoucherRows(id), (QStringList{QStringLiteral("1001|100|"), QStringLiteral("1002||100")}));
  delete editor;
}

TEST_F(SummaryEditTest, ASaveTheDatabaseRefusesKeepsTheWindowAndEverythingTyped) {
  StoreT1();
  frmSummaryEdit* editor = Open(QStringLiteral("EDIT"), QStringLiteral("T1"));
  ASSERT_NE(editor, nullptr);
  TypeInCell(editor->Grid(), 3, Col::kCredit, QStringLiteral("75.5"));
  WhenPicker("1009");
  DoubleClick(editor->Grid(), 4, Col::kCode);
  auto* content = Child<QLineEdit>(editor, "txtSmr_Content");
  content->setText(QStringLiteral("提现'改"));
  const QStringList typed = Shown(editor);
  ASSERT_EQ(typed.size(), 5);
  Exec(QStringLiteral("CREATE TRIGGER Refuse BEFORE INSERT ON tbl_SummaryAccount BEGIN SELECT RAISE(ABORT, 'x'); END"));

  prompter.Clear();
  Click(editor, "cmdSave");
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("保存失败，请重试。")});
  // 关闭 asks, the save fails again, and the window still stays.
  prompter.Answer(Msg::Yes);
  Key(Qt::Key_F12);
  EXPECT_EQ(prompter.Texts().mid(1), (QStringList{QStringLiteral("是否保存修改?"), QStringLiteral("保存失败，请重试。")}));
  EXPECT_TRUE(editor->isVisible());
  EXPECT_EQ(Shown(editor), typed);
  EXPECT_EQ(content->text(), QStringLiteral("提现'改"));
  EXPECT_EQ(Value(QStringLiteral("SELECT SMR_Content FROM tbl_Summary WHERE SMR_ID = 'T1'")), QStringLiteral("提现"));
  EXPECT_EQ(StoredVoucherRows(QStringLiteral("T1")),
            (QStringList{QStringLiteral("1001|100|"), QStringLiteral("1002||100"), QStringLiteral("550204||")}));

  Exec(QStringLiteral("DROP TRIGGER Refuse"));
  prompter.Clear();
  Click(editor, "cmdSave");
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("保存成功。")});
  EXPECT_FALSE(editor->isVisible());
  EXPECT_EQ(Value(QStringLiteral("SELECT SMR_Content FROM tbl_Summary WHERE SMR_ID = 'T1'")), QStringLiteral("提现'改"));
  EXPECT_EQ(StoredVoucherRows(QStringLiteral("T1")), (QStringList{QStringLiteral("1001|100|"), QStringLiteral("1002||100"),
                                                       QStringLiteral("550204||75.5"), QStringLiteral("1009||")}));
}

TEST_F(SummaryEditTest, ARowDeletedAtOnceLeavesTheOtherRowsEditsInTheGrid) {
  StoreT1();
  frmSummaryEdit* editor = Open(QStringLiteral("EDIT"), QStringLiteral("T1"));
  ASSERT_NE(editor, nullptr);
  TypeInCell(editor->Grid(), 3, Col::kDebit, QStringLiteral("12"));
  editor->Grid()->setFocus();
  editor->Grid()->SetCurrentCell(2, Col::kDebit);
  prompter.Answer(Msg::OK);
  Key(Qt::Key_F4);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("确定删除 1002 吗？")});
  EXPECT_EQ(StoredVoucherRows(QStringLiteral("T1")), (QStringList{QStringLiteral("1001|100|"), QStringLiteral("550204||")}));
  EXPECT_EQ(Shown(editor), (QStringList{QStringLiteral("1001|现金|100.00|"), QStringLiteral("550204|办公费|12.00|"),
                                        QStringLiteral("|||")}));
  // The edit is still unsaved: closing asks.
  prompter.Clear();
  prompter.Answer(Msg::Yes);
  Click(editor, "cmdCancel");
  EXPECT_EQ(prompter.Texts(), (QStringList{QStringLiteral("是否保存修改?"), QStringLiteral("保存成功。")}));
  EXPECT_EQ(StoredVoucherRows(QStringLiteral("T1")), (QStringList{QStringLiteral("1001|100|"), QStringLiteral("550204|12|")}));
}

// Esc in a cell being edited gives back what it held and leaves the template unchanged; the next
// Esc is the window's 关闭, which has nothing to ask.
TEST_F(SummaryEditTest, EscGivesBackTheCellAndTheNextEscClosesWithoutAsking) {
  StoreT1();
  frmSummaryEdit* editor = Open(QStringLiteral("EDIT"), QStringLiteral("T1"));
  ASSERT_NE(editor, nullptr);
  SpreadGrid* grid = editor->Grid();
  const QStringList before = Shown(editor);
  prompter.Clear();
  for (const int col : {int(Col::kDebit), int(Col::kCredit)}) {
    SCOPED_TRACE(col);
    grid->setFocus();
    grid->SetCurrentCell(1, col);
    QApplication::processEvents();
    Type(QStringLiteral("9"));
    ASSERT_TRUE(grid->IsEditing());
    Key(Qt::Key_Escape);
    EXPECT_FALSE(grid->IsEditing());
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(Shown(editor), before);
  }
  Key(Qt::Key_Escape);
  EXPECT_FALSE(editor->isVisible());
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(u'|').toStdString();
  EXPECT_EQ(StoredVoucherRows(QStringLiteral("T1")),
            (QStringList{QStringLiteral("1001|100|"), QStringLiteral("1002||100"), QStringLiteral("550204||")}));
}

TEST_F(SummaryEditTest, ClosingATemplateWithoutAccountsIsRefusedAndAnUnchangedOneClosesQuietly) {
  StoreT1();
  frmSummaryEdit* editor = Open(QStringLiteral("EDIT"), QStringLiteral("T1"));
  ASSERT_NE(editor, nullptr);
  Exec(QStringLiteral("DELETE FROM tbl_SummaryAccount"));
  editor->dataList(QStringLiteral("T1"));
  prompter.Clear();
  Key(Qt::Key_Escape);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral(" 科目代码不能为空！")});
  EXPECT_TRUE(editor->isVisible());
  // The title bar's close box runs the same checks.
  editor->close();
  EXPECT_TRUE(editor->isVisible());

  StoreT1();
  Exec(QStringLiteral("DELETE FROM tbl_SummaryAccount WHERE SMR_AccountCode <> '1001'"));
  editor->dataList(QStringLiteral("T1"));
  prompter.Clear();
  editor->close();
  EXPECT_TRUE(prompter.Texts().isEmpty());
  EXPECT_FALSE(editor->isVisible());
  EXPECT_EQ(editor->result(), QDialog::Rejected);
}

TEST_F(SummaryEditTest, Screenshot) {
  StoreT1();
  frmSummaryEdit* editor = Open(QStringLiteral("EDIT"), QStringLiteral("T1"));
  ASSERT_NE(editor, nullptr);
  TypeInCell(editor->Grid(), 3, Col::kDebit, QStringLiteral("1234.5"));
  QApplication::processEvents();
  AppWindows::Screenshot(editor, QStringLiteral("frmSummaryEditEdit"));
  prompter.Answer(Msg::No);
  Click(editor, "cmdCancel");
  EXPECT_FALSE(editor->isVisible());
}

}  // namespace
