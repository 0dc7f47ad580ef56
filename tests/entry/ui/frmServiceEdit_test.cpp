// The business definition editor as the list opens it: a new definition typed and picked into its
// grid and saved; each refusal leaves the cursor where the user mends it and stores nothing; a
// stored definition opens under its locked number, changes its rows and keeps its business type;
// a store that fails says so and keeps everything typed; rows come and go without failing.

#include "ServiceWindowFixture.h"

namespace {

namespace Col = ServiceChecks::Col;

// Most tests open the editor from a real list window, type into it, and compare the store
// afterwards. The editor is modal, so the steps are nested: OnList runs its body with the list
// open, InEditor only sets up the steps for the next editor, and the key or click that follows
// opens the editor and runs them. Code inside InEditor therefore runs later than its place
// suggests. Cells reads the editor's grid, Shown the messages and Stored the saved definitions.
// The last test builds the editor directly, without a list.
class frmServiceEditTest : public ServiceWindowFixture {};

TEST_F(frmServiceEditTest, ANewDefinitionIsTypedPickedAndSaved) {
  OnList([&](frmServiceInfo* list) {
    InEditor([&](frmServiceEdit* editor) {
      EXPECT_EQ(editor->windowTitle(), QStringLiteral("新增业务"));
      EXPECT_EQ(editor->Mode(), QStringLiteral("AddNew"));
      // A row reads front text|code|name|after text|side|display. A new definition starts with two
      // blank rows, the fewest a save accepts, and with 是 already set as display.
      EXPECT_EQ(Cells(editor), (QStringList{QStringLiteral("|||||是"), QStringLiteral("|||||是")}));
      // The blanks around the number are dropped: the list and the store below both hold S01.
      SetText(editor, "txtSvcID", QStringLiteral(" S01 "));
      SetText(editor, "txtSvcContent", QStringLiteral("提取现金"));
      ChooseKind(editor, QStringLiteral("转"));
      SpreadGrid* grid = editor->Grid();
      TypeInCell(grid, 1, Col::kFrontDes, QStringLiteral("提取"));
      // Enter walks on past the locked name; leaving the code shows the account's name.
      TypeInCell(grid, 1, Col::kAccCode, QStringLiteral("1001"));
      EXPECT_EQ(grid->CurrentColumn(), Col::kAfterDes);
      Choose(grid, 1, Col::kSide, QStringLiteral("借"));
      // The choice is set up before the right click that opens the picker, since the picker has to
      // be answered while that click is still being handled.
      PickInPicker("1002");
      RightClick(grid, 2, Col::kAccCode);
      Reactivate(editor);
      Choose(grid, 2, Col::kSide, QStringLiteral("贷"));
      Choose(grid, 2, Col::kDisplay, QStringLiteral("否"));
      // The blank after 现金 belongs to the text of the name cell, so the expected strings must keep
      // it.
      EXPECT_EQ(Cells(editor), (QStringList{QStringLiteral("提取|1001|现金 ||借|是"),
                                            QStringLiteral("|1002|银行存款 ||贷|否")}));
      Key(Qt::Key_F3);
      EXPECT_FALSE(editor->isVisible());
    });
    // F2 opens the editor, so the steps above run inside this call. When it returns, the list
    // already shows the new definition.
    Key(Qt::Key_F2);
    EXPECT_EQ(Listed(list), QStringList{QStringLiteral("S01|提取现金")});
  });
  EXPECT_EQ(Shown(), QStringList{QStringLiteral("保存成功。|64")});
  // Stored gives number|content|kind and then each row as front text|code|after text|side|display.
  // 转 is kept as 3, 借 and 贷 as 1 and 2, 是 and 否 as 1 and 2, so the second row reads 1002, 贷, 否.
  EXPECT_EQ(Stored(), QStringList{QStringLiteral("S01|提取现金|3: 提取|1001||1|1; |1002||2|2")});
}

// The whole test is one editor session in which each mended fault uncovers the next. The steps
// follow the order of the save's checks: number, content, kind, then the rows. A check added or
// moved there changes which message appears here.
TEST_F(frmServiceEditTest, EachRefusalPutsTheCursorWhereTheUserMendsIt) {
  StoreTwo();
  OnList([&](frmServiceInfo* list) {
    InEditor([&](frmServiceEdit* editor) {
      SpreadGrid* grid = editor->Grid();
      const auto save = [&](const char* message) {
        prompter.Clear();
        Key(Qt::Key_F3);
        EXPECT_EQ(Shown(), QStringList{QString::fromUtf8(message) + QStringLiteral("|48")});
        EXPECT_TRUE(editor->isVisible());
      };
      // ASSERT_NE returns from the function it stands in, so this lambda may not return a value.
      // It leaves only the lambda, in time to keep a null focus from being read.
      const auto focusIs = [](const char* name) {
        QWidget* focus = FocusedWidget();
        ASSERT_NE(focus, nullptr);
        EXPECT_EQ(focus->objectName().toStdString(), name);
      };
      save("请输入业务编号。");
      focusIs("txtSvcID");
      // The trailing blank is dropped before the comparison, so this still counts as the stored
      // 0001.
      SetText(editor, "txtSvcID", QStringLiteral("0001 "));
      save("已存在相同的业务编号，请重新输入业务编号。");
      focusIs("txtSvcID");
      SetText(editor, "txtSvcID", QStringLiteral("S02"));
      save("请输入业务内容。");
      focusIs("txtSvcContent");
      SetText(editor, "txtSvcContent", QStringLiteral("预收定金"));
      save("请选择业务类型。");
      focusIs("ComboBillType");
      ChooseKind(editor, QStringLiteral("收"));

      // A code the chart does not hold leaves the name alone and is refused at 保存.
      TypeInCell(grid, 1, Col::kAccCode, QStringLiteral("9999"));
      EXPECT_EQ(editor->Sheet().Text(1, Col::kAccName), QString());
      save("该科目代码不存在，请重新输入。");
      EXPECT_EQ(FocusedWidget(), grid);
      EXPECT_EQ(grid->CurrentRow(), 1);
      EXPECT_EQ(grid->CurrentColumn(), Col::kAccCode);

      TypeInCell(grid, 1, Col::kAccCode, QStringLiteral("1001"));
      save("请选择借贷方向。");
      EXPECT_EQ(grid->CurrentColumn(), Col::kSide);
      Choose(grid, 1, Col::kSide, QStringLiteral("借"));
      // The cursor is first put elsewhere in row 2, so that finding it at kFrontDes proves the
      // refusal moved it. Row 2 has no code yet and does not count as a record, which leaves only
      // one.
      Cell(grid, 2, Col::kAfterDes);
      save("请至少输入两条记录。");
      EXPECT_EQ(grid->CurrentRow(), 2);
      EXPECT_EQ(grid->CurrentColumn(), Col::kFrontDes);

      TypeInCell(grid, 2, Col::kAccCode, QStringLiteral("1131"));
      Choose(grid, 2, Col::kSide, QStringLiteral("借"));
      save("请至少设置一借一贷的科目。");
      EXPECT_EQ(grid->CurrentColumn(), Col::kSide);
      Choose(grid, 2, Col::kSide, QStringLiteral("贷"));
      Choose(grid, 1, Col::kDisplay, QStringLiteral("否"));
      Choose(grid, 2, Col::kDisplay, QStringLiteral("否"));
      // The input window works out the amount of the 否 row from the others, so a definition can
      // have only one.
      save("只能设置一条记录的显示金额为“否”。");
      EXPECT_EQ(grid->CurrentColumn(), Col::kDisplay);
    });
    Click(list, "cmdAddNew");
  });
  EXPECT_EQ(Stored().size(), 2);
}

TEST_F(frmServiceEditTest, AStoredDefinitionChangesUnderItsNumberAndKeepsItsType) {
  StoreTwo();
  // These two columns are written straight into the table, so that reading them back at the end
  // shows that a save from the editor leaves them as they were.
  Exec(QStringLiteral("UPDATE TBL_Service SET SVC_BusType='0102', SVC_Remark='房租' WHERE SVC_ID='0002'"));
  OnList([&](frmServiceInfo* list) {
    InEditor([&](frmServiceEdit* editor) {
      EXPECT_EQ(editor->windowTitle(), QStringLiteral("修改业务"));
      EXPECT_EQ(editor->Mode(), QStringLiteral("Update"));
      EXPECT_EQ(editor->SvcID(), QStringLiteral("0002"));
      auto* number = Child<QLineEdit>(editor, "txtSvcID");
      EXPECT_EQ(number->text(), QStringLiteral("0002"));
      EXPECT_FALSE(number->isEnabled());
      // The quote marks in the stored content have to come through unharmed, as they would end a
      // string in SQL put together without escaping.
      EXPECT_EQ(Child<QLineEdit>(editor, "txtSvcContent")->text(), QStringLiteral("支付'房租'"));
      EXPECT_EQ(Child<QComboBox>(editor, "ComboBillType")->currentText(), QStringLiteral("付"));
      EXPECT_EQ(Cells(editor), (QStringList{QStringLiteral("|5502|管理费用 ||借|是"),
                                            QStringLiteral("|1002|银行存款 ||贷|否")}));

      SpreadGrid* grid = editor->Grid();
      SetText(editor, "txtSvcContent", QStringLiteral("支付房租及办公费"));
      Cell(grid, 2, Col::kFrontDes);
      Key(Qt::Key_F9);  // a blank row before the active one
      TypeInCell(grid, 2, Col::kAccCode, QStringLiteral("550204"));
      Choose(grid, 2, Col::kSide, QStringLiteral("借"));
      // A row inserted with F9 has no display set, unlike the two a new definition starts with, so
      // it is chosen here.
      Choose(grid, 2, Col::kDisplay, QStringLiteral("是"));
      EXPECT_EQ(Cells(editor), (QStringList{QStringLiteral("|5502|管理费用 ||借|是"),
                                            QStringLiteral("|550204|管理费用 - 办公费 ||借|是"),
                                            QStringLiteral("|1002|银行存款 ||贷|否")}));
      Cell(grid, 1, Col::kFrontDes);
      Key(Qt::Key_F10);
      Key(Qt::Key_F3);
      EXPECT_FALSE(editor->isVisible());
    });
    SelectRow(list, 2);
    Click(list, "cmdUpdate");
    EXPECT_EQ(list->LastNumber(), QStringLiteral("0002"));
    EXPECT_EQ(Listed(list), (QStringList{QStringLiteral("0001|收到货款"), QStringLiteral("0002|支付房租及办公费")}));

    // A double click opens the row's definition as well.
    InEditor([](frmServiceEdit* editor) { EXPECT_EQ(editor->SvcID(), QStringLiteral("0001")); });
    // The model counts rows from 0 while SelectRow counts from 1, so index row 0 is the first
    // definition, 0001.
    const QRect cell = list->Grid()->visualRect(list->Grid()->model()->index(0, 1));
    QTest::mouseDClick(list->Grid()->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QApplication::processEvents();
  });
  // F10 removed the 5502 row, and the two left keep their order: the inserted 550204 on 借, then
  // 1002 on 贷.
  EXPECT_EQ(Stored(), (QStringList{QStringLiteral("0001|收到货款|1: 收到|1001||1|1; |1131|货款|2|1"),
                                   QStringLiteral("0002|支付房租及办公费|2: |550204||1|1; |1002||2|2")}));
  EXPECT_EQ(Value(QStringLiteral("SELECT SVC_BusType || '/' || SVC_Remark FROM TBL_Service WHERE SVC_ID='0002'")),
            QStringLiteral("0102/房租"));
}

TEST_F(frmServiceEditTest, AFailedStoreSaysSoAndKeepsEverythingTyped) {
  // The trigger lets the definition's header in and stops the first account row. ABORT undoes only
  // the failing statement, so the header disappears only if the save rolls back the whole
  // transaction.
  Exec(QStringLiteral("CREATE TRIGGER RefuseRows BEFORE INSERT ON TBL_ServiceAccount BEGIN SELECT RAISE(ABORT, 'full'); END"));
  OnList([&](frmServiceInfo* list) {
    InEditor([&](frmServiceEdit* editor) {
      SetText(editor, "txtSvcID", QStringLiteral("S01"));
      SetText(editor, "txtSvcContent", QStringLiteral("提取现金"));
      ChooseKind(editor, QStringLiteral("转"));
      SpreadGrid* grid = editor->Grid();
      TypeInCell(grid, 1, Col::kAccCode, QStringLiteral("1001"));
      Choose(grid, 1, Col::kSide, QStringLiteral("借"));
      TypeInCell(grid, 2, Col::kAccCode, QStringLiteral("1002"));
      Choose(grid, 2, Col::kSide, QStringLiteral("贷"));
      const QStringList typed = Cells(editor);
      Click(editor, "cmdSave");
      EXPECT_EQ(Shown(), QStringList{QStringLiteral("保存失败。|48")});
      EXPECT_TRUE(editor->isVisible());
      EXPECT_EQ(Cells(editor), typed);
      EXPECT_EQ(Child<QLineEdit>(editor, "txtSvcID")->text(), QStringLiteral("S01"));
    });
    Click(list, "cmdAddNew");
  });
  // The definition's header went back with its rows.
  EXPECT_TRUE(Stored().isEmpty());
}

TEST_F(frmServiceEditTest, RowsComeAndGoWithoutFailing) {
  frmServiceEdit editor(main);
  SpreadGrid* grid = editor.Grid();
  grid->SetCurrentCell(1, Col::kFrontDes);
  // The editor starts with two rows, so two deletes empty the sheet and the third meets no row at
  // all.
  editor.DoDelete();
  editor.DoDelete();
  EXPECT_EQ(editor.Sheet().RowCount(), 0);
  editor.DoDelete();  // nothing left to delete
  EXPECT_EQ(editor.Sheet().RowCount(), 0);
  // With -1 the row goes in before the active one, or becomes the only row of an empty sheet.
  editor.DoInsert(-1);
  EXPECT_EQ(editor.Sheet().RowCount(), 1);
  editor.Sheet().SetText(1, Col::kAccCode, QStringLiteral("1001"));
  grid->SetCurrentCell(1, Col::kAccCode);
  editor.DoInsert(-1);
  // The 1001 row has moved down to row 2. Its name is blank because the code was set on the sheet
  // directly, without the typing that looks the name up.
  EXPECT_EQ(Cells(&editor), (QStringList{QStringLiteral("|||||"), QStringLiteral("|1001||||")}));
  // The new row takes the lists of the columns it lies in.
  EXPECT_EQ(editor.Sheet().CellTypeOf(1, Col::kSide), Grid::CellType::Combo);
  EXPECT_TRUE(editor.Sheet().Style(1, Col::kAccName).locked);
}

}  // namespace
