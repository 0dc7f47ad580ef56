// The transfer scheme editor: the checks of 保存 met through a table of bad schemes, a stored
// scheme opened and saved again, the modes, Enter, the period chooser, and the grid's refusal of
// pasted text.

#include <QClipboard>
#include <tuple>

#include "TransferFixture.h"
#include "app/ui/AppWindows.h"
#include "support/CaseNames.h"
#include "transfers/SchemeSheet.h"

namespace {

using SchemeChecks::SchemeLine;
namespace Col = SchemeChecks::Col;

struct LineSpec {
  const char* explanation;
  const char* account;
  int side;
  int mode;
  double ratio;  // below 0: empty
  const char* formula = "";
};

class SchemeEditor : public TransferFixture {
 protected:

  // Lines put into the grid and judged as leaving them would have judged them.
  static void PutLines(frmAutoBillEdit* editor, const std::vector<LineSpec>& specs) {
    GridModel& grid = editor->Sheet();
    const int rows = static_cast<int>(specs.size()) + 1;
    if (grid.RowCount() < rows) SchemeSheet::InsertLines(grid, grid.RowCount() + 1, rows - grid.RowCount());
    int row = 1;
    for (const LineSpec& spec : specs) {
      SchemeLine line;
      line.Explanation = QString::fromUtf8(spec.explanation);
      line.AccountText = QString::fromUtf8(spec.account);
      line.Side = spec.side;
      line.Mode = spec.mode;
      if (spec.ratio >= 0) line.Ratio = spec.ratio;
      line.Formula = QString::fromUtf8(spec.formula);
      SchemeChecks::JudgeLine(line);
      SchemeSheet::WriteLine(grid, row++, line);
    }
  }

  static QString FocusName() {
    QWidget* focus = FocusedWidget();
    // A cell editor stands for its grid.
    while (focus && focus->objectName().isEmpty()) focus = focus->parentWidget();
    return focus ? focus->objectName() : QString();
  }
};

const LineSpec kIn{"结转", "1002", 1, 1, 100};
const LineSpec kOut{"结转", "1001", 2, 4, -1, "<1001.JF>"};

struct BadScheme {
  const char* what;
  const char* name;
  const char* months;
  bool type;
  std::vector<LineSpec> lines;
  int cursorRow;        // the line holding the cursor when 保存 is pressed
  const char* message;
  const char* focus;    // the control that has the focus afterwards
  int row = 0;          // and the grid's cursor, when it is the grid
  int col = 0;
};

class BadSchemes : public SchemeEditor, public ::testing::WithParamInterface<BadScheme> {};

TEST_P(BadSchemes, AreRefusedWithTheirMessageAndFocus) {
  const BadScheme& c = GetParam();
  auto editor = Editor();
  Child<QLineEdit>(editor.get(), "txtName")->setText(QString::fromUtf8(c.name));
  Child<QLineEdit>(editor.get(), "txtRanges")->setText(QString::fromUtf8(c.months));
  Child<QComboBox>(editor.get(), "cmbType")->setCurrentIndex(c.type ? 0 : -1);
  PutLines(editor.get(), c.lines);
  Cell(editor->Grid(), c.cursorRow, Col::kExplanation);
  prompter.Clear();

  EXPECT_FALSE(editor->Save()) << c.what;

  EXPECT_EQ(prompter.Texts(), QStringList{QString::fromUtf8(c.message)}) << c.what;
  EXPECT_EQ(FocusName(), QString::fromLatin1(c.focus)) << c.what;
  if (c.row > 0) {
    EXPECT_EQ(editor->Grid()->CurrentRow(), c.row) << c.what;
    EXPECT_EQ(editor->Grid()->CurrentColumn(), c.col) << c.what;
  }
  EXPECT_TRUE(editor->isVisible()) << c.what;
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM TBL_AutoBillMaster")), QStringLiteral("0")) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Editor, BadSchemes,
    ::testing::Values(
        BadScheme{"a quote in the name", "结转'现金", "1", true, {kIn, kOut}, 3, "含有非法字符，请重新输入！", "txtName"},
        BadScheme{"a percent in an explanation", "结转", "1", true, {kIn, {"100%", "1001", 2, 4, -1, "<1001.JF>"}}, 3,
                  "含有非法字符，请重新输入！", "fpSpread1", 2, Col::kExplanation},
        // The months come from the chooser, which opens with the focus.
        BadScheme{"no months", "结转", "", true, {kIn, kOut}, 3, "请输入凭证期间。", "LstRange"},
        BadScheme{"no voucher type", "结转", "1", false, {kIn, kOut}, 3, "请输入凭证字。", "cmbType"},
        BadScheme{"an account not in the chart", "结转", "1", true, {kIn, {"结转", "9999", 2, 2, 100}}, 3,
                  "9999不是有效的科目。", "fpSpread1", 2, Col::kAccount},
        BadScheme{"a line without account", "结转", "1", true, {kIn, {"结转", "", 2, 2, 100}}, 3, "请输入科目。",
                  "fpSpread1", 2, Col::kAccount},
        BadScheme{"a parent account", "结转", "1", true, {kIn, {"结转", "5502", 2, 2, 100}}, 3,
                  "设置的科目只可以是最子级的科目。", "fpSpread1", 2, Col::kAccount},
        BadScheme{"transfer-in 60 and 50", "结转", "1", true,
                  {{"结转", "1002", 1, 1, 60}, {"结转", "1009", 1, 1, 50}, kOut}, 4, "转入的比例合计必须为100。",
                  "fpSpread1"},
        // The line under the cursor is judged first; its failure keeps the cursor on the cell.
        BadScheme{"the cursor's line has no formula", "结转", "1", true, {kIn, {"结转", "1001", 2, 4, -1}}, 2,
                  "请输入转出公式。", "fpSpread1", 2, Col::kFormulaButton},
        BadScheme{"only one complete line", "结转", "1", true, {kIn}, 2, "请至少设置2条以上的科目。", "fpSpread1"}),
    [](const auto& info) { return CaseNames::Readable(info.param.what, info.index); });

TEST_F(SchemeEditor, SavesWhatTheUserTyped) {
  auto editor = Editor();
  bool saved = false;
  QObject::connect(editor.get(), &frmAutoBillEdit::saved, [&saved] { saved = true; });
  Child<QLineEdit>(editor.get(), "txtName")->setText(QStringLiteral("结转现金"));
  ChooseMonths(editor.get(), {1, 3, 12});
  EXPECT_EQ(Child<QLineEdit>(editor.get(), "txtRanges")->text(), QStringLiteral("1,3,12"));
  EXPECT_FALSE(Child<QGroupBox>(editor.get(), "FraRange")->isVisible());
  Child<QComboBox>(editor.get(), "cmbType")->setCurrentIndex(0);

  SpreadGrid* grid = editor->Grid();
  // An account by its name: the cell shows its code and full name, the side is its normal side.
  TypeInCell(grid, 1, Col::kExplanation, QStringLiteral("结转"));
  Type(QStringLiteral("银行存款"));
  Enter();
  QApplication::processEvents();
  EXPECT_EQ(grid->CurrentColumn(), Col::kSide);
  // The only transfer-in line takes 100.
  Choose(grid, 1, Col::kMode, QStringLiteral("转入"));
  TypeInCell(grid, 2, Col::kExplanation, QStringLiteral("结转"));
  Type(QStringLiteral("1001"));
  Enter();
  QApplication::processEvents();
  Choose(grid, 2, Col::kSide, QStringLiteral("贷"));
  Choose(grid, 2, Col::kMode, QStringLiteral("按比例转出余额"));
  TypeInCell(grid, 2, Col::kRatio, QStringLiteral("50"));
  // Enter on the complete line opened the next one with the same explanation.
  EXPECT_EQ(Lines(editor->Sheet()),
            (QStringList{QStringLiteral("结转|1002 - 银行存款 |借|转入|100.00|||1002|1"),
                         QStringLiteral("结转|1001 - 现金 |贷|按比例转出余额|50.00|||1001|1"),
                         QStringLiteral("结转||||||||")}));
  EXPECT_EQ(grid->CurrentRow(), 3);
  // A line holding only an explanation is no line to save: F11 takes it away.
  Key(Qt::Key_F11);
  EXPECT_EQ(editor->Sheet().RowCount(), 2);
  prompter.Clear();

  ASSERT_TRUE(editor->Save()) << prompter.Texts().join(u'\n').toStdString();
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("保存成功。")});
  EXPECT_TRUE(saved);
  const std::optional<ClsAutoBillMaster> stored = ModAutoBill::GetAutoBillMaster(editor->SchemeId());
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->Name, QStringLiteral("结转现金"));
  EXPECT_EQ(stored->Ranges, QStringLiteral("1,3,12"));
  EXPECT_EQ(stored->BillType, 4);
  ASSERT_EQ(stored->Details.size(), 2u);
  EXPECT_EQ(stored->Details[1].AccountCode, QStringLiteral("1001"));
  EXPECT_EQ(stored->Details[1].Direct, 2);
  EXPECT_EQ(stored->Details[1].Kind, 2);
  EXPECT_EQ(stored->Details[1].Present, 50);
}

// A new scheme proposes the voucher type the period-end vouchers take, the set's last type: 记账
// where the set has that one type, 转 where it has 收, 付 and 转. 重置 proposes it again.
TEST_F(SchemeEditor, ANewSchemeProposesTheSetsTransferType) {
  for (const auto& [scheme, types, proposed] :
       {std::tuple{0, QStringList{QStringLiteral("记账")}, QStringLiteral("记账")},
        std::tuple{1, QStringList{QStringLiteral("收"), QStringLiteral("付"), QStringLiteral("转")}, QStringLiteral("转")}}) {
    SCOPED_TRACE(scheme);
    Exec(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_BillType = ?"), {scheme});
    auto editor = Editor();
    auto* type = Child<QComboBox>(editor.get(), "cmbType");
    QStringList offered;
    for (int i = 0; i < type->count(); ++i) offered << type->itemText(i);
    EXPECT_EQ(offered, types);
    EXPECT_EQ(type->currentText(), proposed);
    type->setCurrentIndex(0);
    Click(editor.get(), "cmdReset");
    EXPECT_EQ(type->currentText(), proposed);
  }
}

TEST_F(SchemeEditor, AStoredSchemeKeepsItsItemsUntilItsAccountChanges) {
  const qint32 id = StoreScheme();
  auto editor = Editor(QStringLiteral("修改自动转账"), id);
  EXPECT_EQ(Child<QLineEdit>(editor.get(), "txtName")->text(), QStringLiteral("结转费用"));
  EXPECT_EQ(Child<QComboBox>(editor.get(), "cmbType")->currentText(), QStringLiteral("记账"));
  EXPECT_EQ(Lines(editor->Sheet()),
            (QStringList{QStringLiteral("结转费用|3131 - 本年利润 |借|转入|100.00|||3131|1"),
                         QStringLiteral("结转费用|550204 - 管理费用 - 办公费  ---财务部|贷|按公式转出||<550204.QM>|0|550204|1"),
                         QStringLiteral("||||||||")}));
  // A formula line takes no ratio, loaded or chosen.
  EXPECT_TRUE(editor->Sheet().Style(2, Col::kRatio).locked);
  EXPECT_FALSE(editor->Sheet().Style(1, Col::kRatio).locked);

  // Saving again keeps the department of the formula line.
  ASSERT_TRUE(editor->Save()) << prompter.Texts().join(u'\n').toStdString();
  std::optional<ClsAutoBillMaster> stored = ModAutoBill::GetAutoBillMaster(id);
  ASSERT_TRUE(stored && stored->Details.size() == 2);
  EXPECT_EQ(stored->Details[1].DepartID, QStringLiteral("01"));

  // Another account on the line: its items go with the old one.
  editor = Editor(QStringLiteral("修改自动转账"), id);
  TypeInCell(editor->Grid(), 2, Col::kAccount, QStringLiteral("550205"));
  Choose(editor->Grid(), 2, Col::kSide, QStringLiteral("贷"));
  EXPECT_EQ(editor->Sheet().Text(2, Col::kDepartment), QString());
  prompter.Clear();
  ASSERT_TRUE(editor->Save()) << prompter.Texts().join(u'\n').toStdString();
  stored = ModAutoBill::GetAutoBillMaster(id);
  ASSERT_TRUE(stored && stored->Details.size() == 2);
  EXPECT_EQ(stored->Details[1].AccountCode, QStringLiteral("550205"));
  EXPECT_EQ(stored->Details[1].DepartID, QString());
}

TEST_F(SchemeEditor, ModesSetTheRatioAndFormulaLinesAskForTheirFormula) {
  auto editor = Editor();
  SpreadGrid* grid = editor->Grid();
  GridModel& sheet = editor->Sheet();
  TypeInCell(grid, 1, Col::kExplanation, QStringLiteral("结转"));
  Type(QStringLiteral("1002"));
  Enter();
  Choose(grid, 1, Col::kMode, QStringLiteral("转入"));
  EXPECT_EQ(sheet.Text(1, Col::kRatio), QStringLiteral("100.00"));
  // A second transfer-in line: the first keeps its 100 and the user shares it out.
  TypeInCell(grid, 2, Col::kExplanation, QStringLiteral("结转"));
  Type(QStringLiteral("1009"));
  Enter();
  Choose(grid, 2, Col::kMode, QStringLiteral("转入"));
  EXPECT_EQ(sheet.Text(2, Col::kRatio), QString());
  EXPECT_FALSE(sheet.Style(2, Col::kRatio).locked);

  Choose(grid, 2, Col::kMode, QStringLiteral("按公式转出"));
  EXPECT_EQ(sheet.Text(2, Col::kRatio), QString());
  EXPECT_TRUE(sheet.Style(2, Col::kRatio).locked);
  EXPECT_EQ(grid->CurrentColumn(), Col::kFormulaButton);
  EXPECT_EQ(sheet.Text(1, Col::kRatio), QStringLiteral("100.00"));

  // Leaving the line without a formula: the cursor comes back to the formula button.
  prompter.Clear();
  Cell(grid, 1, Col::kExplanation);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("请输入转出公式。")});
  EXPECT_EQ(grid->CurrentRow(), 2);
  EXPECT_EQ(grid->CurrentColumn(), Col::kFormulaButton);
  EXPECT_EQ(sheet.Text(2, Col::kRowState), SchemeChecks::kFailed);

  // The button opens the formula editor on the line's account; its result goes into the line.
  WhenModal([](QWidget* modal) {
    ASSERT_EQ(modal->objectName(), QStringLiteral("FrmFormula"));
    Child<QLineEdit>(modal, "TxtFromAccount")->setText(QStringLiteral("1001"));
    Child<QLineEdit>(modal, "TxtToAccount")->setText(QStringLiteral("1001"));
    Child<QPushButton>(modal, "CmdWrite")->click();
    Child<QPushButton>(modal, "CmdOK")->click();
  });
  ClickCell(grid, 2, Col::kFormulaButton);
  EXPECT_EQ(sheet.Text(2, Col::kFormula), QStringLiteral("<1001.QC>"));
  EXPECT_EQ(sheet.Text(2, Col::kQuantityFormula), QStringLiteral("0"));
}

TEST_F(SchemeEditor, EnterOnTheLastCompleteLineOpensTheNextWithItsExplanation) {
  auto editor = Editor();
  SpreadGrid* grid = editor->Grid();
  GridModel& sheet = editor->Sheet();
  // Enter on an empty last line: a line is added and the cursor stays.
  Cell(grid, 2, Col::kRatio);
  Enter();
  QApplication::processEvents();
  EXPECT_EQ(sheet.RowCount(), 3);
  EXPECT_EQ(grid->CurrentRow(), 2);

  TypeInCell(grid, 3, Col::kExplanation, QStringLiteral("提取"));
  Type(QStringLiteral("1001"));
  Enter();
  Choose(grid, 3, Col::kMode, QStringLiteral("按比例转出余额"));
  TypeInCell(grid, 3, Col::kRatio, QStringLiteral("30"));
  EXPECT_EQ(sheet.RowCount(), 4);
  EXPECT_EQ(grid->CurrentRow(), 4);
  EXPECT_EQ(grid->CurrentColumn(), Col::kExplanation);
  EXPECT_EQ(sheet.Text(4, Col::kExplanation), QStringLiteral("提取"));
  EXPECT_EQ(sheet.Text(3, Col::kRowState), SchemeChecks::kComplete);
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(u'\n').toStdString();
}

TEST_F(SchemeEditor, F7AndTheRightButtonPickALeafForTheAccountCell) {
  auto editor = Editor();
  SpreadGrid* grid = editor->Grid();
  const auto pick = [](const char* code) {
    WhenModal([code](QWidget* modal) {
      auto* picker = qobject_cast<frmAccountSelect*>(modal);
      ASSERT_NE(picker, nullptr) << modal->objectName().toStdString();
      auto* tree = Child<QTreeWidget>(picker, "TreeView1");
      QTreeWidgetItem* item =
          tree->findItems(QString::fromLatin1(code), Qt::MatchStartsWith | Qt::MatchRecursive).value(0);
      ASSERT_NE(item, nullptr) << code;
      tree->setCurrentItem(item);
      picker->Submit();
    });
  };
  // F7 elsewhere than in 科目 opens nothing.
  Cell(grid, 1, Col::kExplanation);
  Key(Qt::Key_F7);
  EXPECT_EQ(editor->Sheet().Text(1, Col::kAccountCode), QString());

  Cell(grid, 1, Col::kAccount);
  pick("3131");
  Key(Qt::Key_F7);
  EXPECT_EQ(editor->Sheet().Text(1, Col::kAccount), QStringLiteral("3131 - 本年利润 "));
  EXPECT_EQ(editor->Sheet().Text(1, Col::kSide), QStringLiteral("贷"));

  editor->activateWindow();
  ASSERT_TRUE(AppWindows::WaitActive(editor.get()));
  // The right button on the cell picks another account for the line, and its normal side.
  Cell(grid, 1, Col::kExplanation);
  pick("550204");
  const QRect cell = grid->visualRect(grid->model()->index(0, Col::kAccount - 1));
  QTest::mouseClick(grid->viewport(), Qt::RightButton, Qt::NoModifier, cell.center());
  QApplication::processEvents();
  EXPECT_EQ(editor->Sheet().Text(1, Col::kAccount), QStringLiteral("550204 - 管理费用 - 办公费 "));
  EXPECT_EQ(editor->Sheet().Text(1, Col::kAccountCode), QStringLiteral("550204"));
  EXPECT_EQ(editor->Sheet().Text(1, Col::kSide), QStringLiteral("借"));
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(u'\n').toStdString();
}

TEST_F(SchemeEditor, StoredTextsLongerThanTheNameBoxAndTheCellsTakeAreSavedUncut) {
  // The name box takes 60 characters by typing and an explanation cell 30.
  const QString name = Text("名").repeated(65);
  const QString explanation = Text("摘").repeated(35);
  const qint32 id = StoreScheme(name);
  Exec(QStringLiteral("UPDATE TBL_AutoBillDetail SET ABD_Explanation = ?"), {explanation});
  auto editor = Editor(QStringLiteral("修改自动转账"), id);
  EXPECT_EQ(Child<QLineEdit>(editor.get(), "txtName")->text(), name);

  // The cell's editor opens on the whole explanation, and what the user shortens it to goes back.
  Cell(editor->Grid(), 1, Col::kExplanation);
  editor->Grid()->EditCurrentCell();
  auto* cell = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->text(), explanation);
  cell->end(false);
  Key(Qt::Key_Backspace);
  Enter();
  EXPECT_EQ(editor->Sheet().Text(1, Col::kExplanation), explanation.chopped(1));

  QTest::mouseClick(Child<QPushButton>(editor.get(), "cmdSave"), Qt::LeftButton);
  const std::optional<ClsAutoBillMaster> stored = ModAutoBill::GetAutoBillMaster(id);
  ASSERT_TRUE(stored && stored->Details.size() == 2) << prompter.Texts().join(u'\n').toStdString();
  EXPECT_EQ(stored->Name, name);
  EXPECT_EQ(stored->Details[0].Explanation, explanation.chopped(1));
}

TEST_F(SchemeEditor, ResetShowsTheSchemeAsStored) {
  const qint32 id = StoreScheme();
  auto editor = Editor(QStringLiteral("修改自动转账"), id);
  Child<QLineEdit>(editor.get(), "txtName")->setText(QStringLiteral("另一个名称"));
  Cell(editor->Grid(), 1, Col::kExplanation);
  editor->RemoveLine();
  ASSERT_EQ(editor->Sheet().RowCount(), 2);
  Click(editor.get(), "cmdReset");
  EXPECT_EQ(Child<QLineEdit>(editor.get(), "txtName")->text(), QStringLiteral("结转费用"));
  EXPECT_EQ(editor->Sheet().RowCount(), 3);
  EXPECT_EQ(editor->Sheet().Text(1, Col::kAccountCode), QStringLiteral("3131"));
  EXPECT_EQ(editor->windowTitle(), QStringLiteral("修改自动转账"));
}

// Esc in a cell being edited gives back what the cell held, figure or text; the next Esc is the
// window's (it closes no window), and the scheme saved after is the one stored.
TEST_F(SchemeEditor, EscGivesBackTheCellAndTheSchemeSavesAsStored) {
  const qint32 id = StoreScheme();
  auto editor = Editor(QStringLiteral("修改自动转账"), id);
  SpreadGrid* grid = editor->Grid();
  const QStringList before = Lines(editor->Sheet());
  const struct {
    int col;
    const char* typed;
  } cases[] = {{Col::kRatio, "9"}, {Col::kExplanation, "abc"}, {Col::kAccount, "1001"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.col);
    Cell(grid, 1, c.col);
    Type(QString::fromLatin1(c.typed));
    ASSERT_TRUE(grid->IsEditing());
    Key(Qt::Key_Escape);
    EXPECT_FALSE(grid->IsEditing());
    EXPECT_EQ(Lines(editor->Sheet()), before);
    Key(Qt::Key_Escape);
    EXPECT_TRUE(editor->isVisible());
  }
  prompter.Clear();
  ASSERT_TRUE(editor->Save()) << prompter.Texts().join(u'\n').toStdString();
  const std::optional<ClsAutoBillMaster> stored = ModAutoBill::GetAutoBillMaster(id);
  ASSERT_TRUE(stored.has_value());
  ASSERT_EQ(stored->Details.size(), 2u);
  EXPECT_EQ(stored->Details[0].AccountCode, QStringLiteral("3131"));
  EXPECT_EQ(stored->Details[0].Explanation, QStringLiteral("结转费用"));
  EXPECT_EQ(stored->Details[0].Present, 100);
}

TEST_F(SchemeEditor, TheGridTakesNoPastedText) {
  auto editor = Editor();
  SpreadGrid* grid = editor->Grid();
  QApplication::clipboard()->setText(QStringLiteral("粘贴的文字"));
  Cell(grid, 1, Col::kExplanation);
  Key(Qt::Key_V, Qt::ControlModifier);
  Type(QStringLiteral("a*b c'"));
  Key(Qt::Key_V, Qt::ControlModifier);
  Key(Qt::Key_Insert, Qt::ShiftModifier);
  auto* cellEditor = qobject_cast<QLineEdit*>(FocusedWidget());
  ASSERT_NE(cellEditor, nullptr);
  QTest::mouseClick(cellEditor, Qt::MiddleButton);
  Enter();
  QApplication::processEvents();
  EXPECT_EQ(editor->Sheet().Text(1, Col::kExplanation), QStringLiteral("abc"));
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("粘贴的文字"));
}

TEST_F(SchemeEditor, ThePeriodChooserKeepsOnlyWhatIsConfirmed) {
  auto editor = Editor();
  auto* ranges = Child<QLineEdit>(editor.get(), "txtRanges");
  auto* frame = Child<QGroupBox>(editor.get(), "FraRange");
  auto* list = Child<QListWidget>(editor.get(), "LstRange");
  ranges->setText(QStringLiteral("2,5"));
  ranges->setFocus();
  QApplication::processEvents();
  ASSERT_TRUE(frame->isVisible());
  EXPECT_EQ(list->item(1)->checkState(), Qt::Checked);
  EXPECT_EQ(list->item(4)->checkState(), Qt::Checked);

  Click(editor.get(), "ChkAll");
  Click(editor.get(), "CmdOK");
  EXPECT_EQ(ranges->text(), QStringLiteral("1,2,3,4,5,6,7,8,9,10,11,12"));
  EXPECT_FALSE(frame->isVisible());
  EXPECT_EQ(FocusName(), QStringLiteral("cmbType"));

  // Esc closes the chooser and keeps the months; the window stays.
  ranges->setFocus();
  QApplication::processEvents();
  list->item(0)->setCheckState(Qt::Unchecked);
  Key(Qt::Key_Escape);
  EXPECT_FALSE(frame->isVisible());
  EXPECT_TRUE(editor->isVisible());
  EXPECT_EQ(ranges->text(), QStringLiteral("1,2,3,4,5,6,7,8,9,10,11,12"));

  // Leaving for another control forgets the ticks; nothing ticked empties the months.
  ranges->setText(QStringLiteral("4"));
  ranges->setFocus();
  QApplication::processEvents();
  Child<QLineEdit>(editor.get(), "txtName")->setFocus();
  QApplication::processEvents();
  EXPECT_FALSE(frame->isVisible());
  for (int k = 0; k < list->count(); ++k) EXPECT_EQ(list->item(k)->checkState(), Qt::Unchecked) << k;
  EXPECT_EQ(ranges->text(), QStringLiteral("4"));
  ranges->setFocus();
  QApplication::processEvents();
  list->item(3)->setCheckState(Qt::Unchecked);
  Click(editor.get(), "CmdOK");
  EXPECT_EQ(ranges->text(), QString());
}

}  // namespace
