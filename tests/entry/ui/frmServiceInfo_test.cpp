// The business definition list as the smart entry window opens it: it lists every definition, its
// filters narrow what was typed literally and 取消查询 brings all back; 删除 asks and deletes only on
// OK, and a refused delete is told; 导出, 删除 and 导入 bring the definitions back whole; a broken
// file, an unwritable path and cancelled dialogs are each handled as what they are; a file whose
// account the chart cannot take is told by that account, in one message.

#include <QFile>

#include "ServiceWindowFixture.h"

namespace {

// Adds nothing to the fixture and only gives the suite its name. Answers for message boxes and
// file dialogs are set before the click or key that raises them, because the handler uses them
// while it runs.
class frmServiceInfoTest : public ServiceWindowFixture {};

TEST_F(frmServiceInfoTest, OpensByNameModallyListingEveryDefinition) {
  StoreTwo();
  OnList([&](frmServiceInfo* list) {
    EXPECT_EQ(list->windowTitle(), QStringLiteral("业务定义"));
    EXPECT_TRUE(list->isModal());
    EXPECT_EQ(list->parentWidget(), main);
    EXPECT_EQ(Child<QComboBox>(list, "ComboBillType")->currentText(), QStringLiteral("全部"));
    EXPECT_EQ(Listed(list), (QStringList{QStringLiteral("0001|收到货款"), QStringLiteral("0002|支付'房租'")}));
    // Every second row is shaded; the number is framed left and right.
    const GridModel& grid = list->List();
    // Grid rows and columns count from 1, so row 1 stays plain and row 2 is the first shaded one.
    EXPECT_FALSE(grid.Style(1, 2).hasBackColor);
    EXPECT_TRUE(grid.Style(2, 1).hasBackColor);
    EXPECT_EQ(grid.Style(2, 2).backColor, Grid::MakeRgb(192, 255, 192));
    EXPECT_EQ(grid.Style(1, 1).borders.left.style, Grid::LineStyle::Solid);
    EXPECT_EQ(grid.Style(1, 1).borders.right.style, Grid::LineStyle::Solid);
  });
}

TEST_F(frmServiceInfoTest, FiltersNarrowAndCancelShowsAllKeepingTheTexts) {
  StoreTwo();
  // The percent signs make this row a probe: if a filter passed % on as an SQL wildcard, the "%"
  // queries below would return all three definitions instead of this one.
  Store("A%1", "50%订金", 1, {Row("1001", 1, 1), Row("2131", 2, 2)});
  OnList([&](frmServiceInfo* list) {
    const auto query = [&](const char* number, const char* content, const char* kind) {
      SetText(list, "txtSvcID", QString::fromUtf8(number));
      SetText(list, "txtSvcContent", QString::fromUtf8(content));
      ChooseKind(list, QString::fromUtf8(kind));
      Click(list, "cmdSelect");
      QStringList numbers;
      // Listed gives "number|content", and only the part before the first bar is kept, so the
      // expectations below name definitions by number.
      for (const QString& row : Listed(list)) numbers << row.section(QLatin1Char('|'), 0, 0);
      return numbers;
    };
    // The blanks around '房 must be dropped and the quote matched as a plain character, or 支付'房租'
    // would not be found.
    EXPECT_EQ(query("", " '房 ", "全部"), QStringList{QStringLiteral("0002")});
    EXPECT_EQ(query("%", "", "全部"), QStringList{QStringLiteral("A%1")});
    EXPECT_EQ(query("", "%", "全部"), QStringList{QStringLiteral("A%1")});
    EXPECT_EQ(query("", "", "收"), (QStringList{QStringLiteral("0001"), QStringLiteral("A%1")}));
    // The filters combine: "0" leaves 0001 and 0002, 款 then leaves 0001, and 收 agrees with it.
    // With 转 in the next query the same texts match nothing.
    EXPECT_EQ(query("0", "款", "收"), QStringList{QStringLiteral("0001")});
    EXPECT_EQ(query("0", "款", "转"), QStringList{});
    // The last query left the list empty, so three rows here show that the button ignores the
    // boxes while their texts stay.
    Click(list, "cmdSelectAll");
    EXPECT_EQ(Listed(list).size(), 3);
    EXPECT_EQ(Child<QLineEdit>(list, "txtSvcID")->text(), QStringLiteral("0"));
    EXPECT_EQ(Child<QLineEdit>(list, "txtSvcContent")->text(), QStringLiteral("款"));
  });
  EXPECT_TRUE(prompter.Texts().isEmpty());
}

TEST_F(frmServiceInfoTest, DeleteAsksAndDeletesOnlyOnOK) {
  StoreTwo();
  OnList([&](frmServiceInfo* list) {
    SelectRow(list, 2);
    prompter.Answer(Msg::Cancel);
    Key(Qt::Key_F4);
    EXPECT_EQ(Listed(list).size(), 2);
    prompter.Answer(Msg::OK);
    Key(Qt::Key_F4);
    EXPECT_EQ(Listed(list), QStringList{QStringLiteral("0001|收到货款")});
    // The number stays 0002 although only 0001 is still listed, so it is not worked out again from
    // the remaining rows.
    EXPECT_EQ(list->LastNumber(), QStringLiteral("0002"));
  });
  ASSERT_EQ(prompter.Messages().size(), 2u);
  const auto& question = prompter.Messages()[0];
  EXPECT_EQ(question.text, QStringLiteral("确定要删除这条记录吗？"));
  EXPECT_EQ(question.caption, QStringLiteral("提示信息"));
  EXPECT_EQ(question.buttons, Msg::OKCancel);
  EXPECT_EQ(question.icon, Msg::Question);
  // Stored puts a definition on one line: number, content and kind, then after the colon its
  // account rows, parted by "; ".
  EXPECT_EQ(Stored(), QStringList{QStringLiteral("0001|收到货款|1: 收到|1001||1|1; |1131|货款|2|1")});
  // Account rows live in a table of their own, so the list alone would not reveal rows left behind
  // by the delete.
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM TBL_ServiceAccount WHERE SVA_ID='0002'")), QStringLiteral("0"));
}

TEST_F(frmServiceInfoTest, ARefusedDeleteIsToldAndKeepsTheDefinition) {
  StoreTwo();
  // The trigger blocks only TBL_Service. Account rows can still be deleted, so they survive only
  // if the whole delete is undone together.
  Exec(QStringLiteral("CREATE TRIGGER KeepServices BEFORE DELETE ON TBL_Service BEGIN SELECT RAISE(ABORT, 'kept'); END"));
  OnList([&](frmServiceInfo* list) {
    SelectRow(list, 1);
    prompter.Answer(Msg::OK);
    Click(list, "cmdDelete");
    EXPECT_EQ(Listed(list).size(), 2);
  });
  // Shown adds the icon number to each text: 32 is the question, 48 the warning and, in later
  // tests, 64 the information.
  EXPECT_EQ(Shown(), (QStringList{QStringLiteral("确定要删除这条记录吗？|32"), QStringLiteral("删除失败。|48")}));
  // Its rows went back with it.
  EXPECT_EQ(Stored().size(), 2);
  EXPECT_TRUE(Stored().first().endsWith(QStringLiteral("|1131|货款|2|1")));
}

TEST_F(frmServiceInfoTest, ExportDeleteAndImportBringTheDefinitionsBack) {
  StoreTwo();
  const QStringList before = Stored();
  const QString path = PathOf(QStringLiteral("业务定义.def"));
  OnList([&](frmServiceInfo* list) {
    saveAnswer = path;
    Click(list, "cmdExport");
    ASSERT_TRUE(QFile::exists(path));
    // No row is selected here, so the second pass relies on the list still having a current row
    // after the first delete.
    for (int k = 0; k < 2; ++k) {
      prompter.Answer(Msg::OK);
      Click(list, "cmdDelete");
    }
    EXPECT_TRUE(Listed(list).isEmpty());
    openAnswer = path;
    Click(list, "cmdInport");
    EXPECT_EQ(Listed(list), (QStringList{QStringLiteral("0001|收到货款"), QStringLiteral("0002|支付'房租'")}));
  });
  EXPECT_EQ(fileDialogs, (QStringList{QStringLiteral("选择路径|业务定义文件 (*.def)"),
                                      QStringLiteral("选择路径|业务定义文件 (*.def)")}));
  EXPECT_EQ(Shown(), (QStringList{QStringLiteral("导出完成。|64"), QStringLiteral("确定要删除这条记录吗？|32"),
                                  QStringLiteral("确定要删除这条记录吗？|32"), QStringLiteral("导入完成。|64")}));
  // Compares the account rows too, which the list does not show.
  EXPECT_EQ(Stored(), before);
}

TEST_F(frmServiceInfoTest, ABrokenFileAndAnUnwritablePathAreToldAndCancelledDialogsDoNothing) {
  StoreTwo();
  const QString broken = PathOf(QStringLiteral("broken.def"));
  {
    // The inner block closes the file, and so flushes it, before the window reads it.
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The text stops inside an attribute value, so it is not well-formed XML.
    file.write("<definitions><account Code=\"1001\" Name=\"");
  }
  OnList([&](frmServiceInfo* list) {
    openAnswer = broken;
    Click(list, "cmdInport");
    // The parent folders do not exist, so the file cannot be created there.
    saveAnswer = PathOf(QStringLiteral("no/such/folder/x.def"));
    Click(list, "cmdExport");
    EXPECT_FALSE(QFile::exists(saveAnswer));
    EXPECT_EQ(Shown(), (QStringList{QStringLiteral("导入失败。|48"), QStringLiteral("导出失败。|48")}));
    // Cancelled dialogs do nothing.
    prompter.Clear();
    openAnswer.clear();
    saveAnswer.clear();
    Click(list, "cmdInport");
    Click(list, "cmdExport");
    EXPECT_TRUE(prompter.Texts().isEmpty());
    EXPECT_EQ(Listed(list).size(), 2);
  });
  // Two answered dialogs and two cancelled ones: the cancelled clicks did open their dialogs.
  EXPECT_EQ(fileDialogs.size(), 4);
  EXPECT_EQ(Stored().size(), 2);
}

TEST_F(frmServiceInfoTest, AFileTheChartCannotTakeIsToldByItsAccountOnce) {
  StoreTwo();
  // These two inserts post 80 to 1122, which makes it a detail account with an amount, so the
  // import may not put 112201 beneath it.
  Exec(QStringLiteral("INSERT INTO TBL_BillMaster (VCH_MasterId, VCH_EnterDate) VALUES (901, '2009-02-10')"));
  Exec(QStringLiteral("INSERT INTO TBL_BillDetail (DTL_MasterId, DTL_AccountCode, DTL_DebitAmount) VALUES (901, '1122', 80)"));
  const QString path = PathOf(QStringLiteral("other.def"));
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"(<definitions><account Code="112201" Name="利息甲" JC="2" Type="1" JD="1"/>
      <definition ID="1" Content="计提利息" Kind="3">
      <def ID="1" AccCode="112201" Direct="1" IsDisp="1" PrefixDes="" SuffixDes=""/>
      <def ID="2" AccCode="5503" Direct="2" IsDisp="2" PrefixDes="" SuffixDes=""/></definition></definitions>)");
  }
  OnList([&](frmServiceInfo* list) {
    openAnswer = path;
    Click(list, "cmdInport");
    // The file's own definition is not added either, so the refused account stops the whole
    // import.
    EXPECT_EQ(Listed(list).size(), 2);
  });
  // This one message replaces the general 导入失败。 and names the account, its name and its parent.
  EXPECT_EQ(Shown(), QStringList{QStringLiteral("导入失败：科目112201（利息甲）的上级科目1122是已有发生额或余额的明细科目。"
                                                "请先在会计科目中新增该科目，再导入。|48")});
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM TBL_Account WHERE ACC_Code='112201'")), QStringLiteral("0"));
}

}  // namespace
