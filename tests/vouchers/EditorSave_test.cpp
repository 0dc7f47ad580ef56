// The editor's save: what a typed voucher becomes in the store (header, lines, current-account
// items), insert or update by what the window shows, the asset question, and that a failure at
// any statement leaves everything as it was.

#include <gtest/gtest.h>

#include "data/User.h"
#include "periodend/MonthClose.h"
#include "support/UnreadRows.h"
#include "vouchers/BillLoad.h"
#include "vouchers/EditorSaveFixture.h"

namespace {

using Kind = EditorSave::Result::Kind;
using namespace VoucherSheet;

class EditorSaveTest : public EditorSaveFixture {
 protected:
  // A voucher of three lines: cash, and two receivables of parties with business numbers.
  void ThreeLines(const char* cash = "100", const char* first = "60", const char* second = "40") {
    Put(1, "收款", "1001", cash, "");
    Put(2, "收款", "1993", "", first, {{kCustomerId, "K1"}, {kBusinessNo, "XS01"}});
    Put(3, "收款", "1993", "", second, {{kCustomerId, "K2"}, {kBusinessNo, "XS02"}});
  }
  static QString Items() {
    return Value(QStringLiteral("SELECT group_concat(t, ' ') FROM (SELECT DTL_AccountCode || ':' || "
                                "printf('%.2f', DTL_DebitAmount - DTL_CreditAmount) || ':' || ifnull(DTL_No, '-') || ':' || "
                                "DTL_Status AS t FROM TBL_Business ORDER BY DTL_DetailId)"));
  }
};

TEST_F(EditorSaveTest, ANewVoucherIsStoredAsTypedWithItsItemRows) {
  header.enter = QStringLiteral("O'Neil");  // a quote in a name is only a character
  Put(1, "O'Brien 预付", "1001", "0.1", "", {{kDepartmentId, "D'1"}, {kBankBillCode, "B-7"}});
  Put(2, "预付", "1001", "0.2", "");
  Put(3, "预付", "1993", "", "0.3", {{kCustomerId, "K'1"}, {kBusinessNo, "XS'01"}, {kCheckNo, "C9"}});
  const EditorSave::Result result = Save();
  ASSERT_EQ(result.kind, Kind::Inserted) << prompter.Texts().join(u'/').toStdString();
  EXPECT_EQ(result.masterId, 1);
  EXPECT_EQ(result.no, 1);
  EXPECT_TRUE(prompter.Messages().empty());
  EXPECT_EQ(notices, 1);

  const std::optional<ClsBillMaster> bill = ModBill::GetBill(1);
  ASSERT_TRUE(bill);
  EXPECT_EQ(Describe(*bill),
            (QStringList{"1|3|1|2||O'Neil|2009-01-15||-||-||-||-|0|0|0", "1|预付|1001|0.20|0.00|0.00|0.00|0|0|||||||",
                         "1|O'Brien 预付|1001|0.10|0.00|0.00|0.00|0|0|D'1||||B-7||",
                         "1|预付|1993|0.00|0.30|0.00|0.00|0|0||||K'1||C9|XS'01"}));
  // Lines carry the voucher date; the line's empty items are null, the ledger's are ''.
  EXPECT_EQ(Value(QStringLiteral("SELECT group_concat(DTL_Date || '/' || ifnull(DTL_ClerkID, 'null'), ' ') "
                                 "FROM TBL_BillDetail")),
            QStringLiteral("2009-01-15/null 2009-01-15/null 2009-01-15/null"));
  EXPECT_EQ(Value(QStringLiteral("SELECT group_concat(DTL_MasterId || '|' || DTL_BillNoType || '|' || DTL_Date || '|' || "
                                 "DTL_Status || '|' || quote(DTL_ClerkID) || '|' || quote(DTL_CustomerID) || '|' || "
                                 "quote(DTL_No), ' ') FROM TBL_Business")),
            QStringLiteral("1|3:1|2009-01-15|0|''|''|NULL 1|3:1|2009-01-15|0|''|''|NULL "
                           "1|3:1|2009-01-15|0|''|'K''1'|'XS''01'"));
}

TEST_F(EditorSaveTest, AmountsAreStoredToTheCent) {
  Put(1, "四舍五入", "1001", "10.005", "");
  Put(2, "四舍五入", "1002", "", "10.01");
  ASSERT_EQ(Save().kind, Kind::Inserted) << prompter.Texts().join(u'/').toStdString();
  EXPECT_EQ(Value(QStringLiteral("SELECT group_concat(DTL_DebitAmount + DTL_CreditAmount, ' ') FROM TBL_BillDetail")),
            QStringLiteral("10.01 10.01"));
}

TEST_F(EditorSaveTest, AnIdTakenMeanwhileGivesAFreshIdAndNumberNeverAnUpdate) {
  // Another window stored its voucher under the id and number this one proposed.
  ASSERT_TRUE(ModBill::InsertBill(Voucher(1, kTransfer, 1, QDate(2009, 1, 10))));
  TwoLines("250");
  const EditorSave::Result result = Save();
  ASSERT_EQ(result.kind, Kind::Inserted) << prompter.Texts().join(u'/').toStdString();
  EXPECT_EQ(result.masterId, 2);
  EXPECT_EQ(result.no, 2);
  EXPECT_EQ(Numbers(), QStringLiteral("3-1:1=1 3-1:2=2"));
  EXPECT_EQ(Value(QStringLiteral("SELECT sum(DTL_DebitAmount) FROM TBL_BillDetail WHERE DTL_MasterId = 1")),
            QStringLiteral("100"));
  EXPECT_EQ(Value(QStringLiteral("SELECT group_concat(DISTINCT DTL_BillNoType) FROM TBL_Business")),
            QStringLiteral("3:2"));

  // A number typed on purpose keeps its place: the others move up.
  header.masterId = QStringLiteral("3");
  header.no = QStringLiteral("1");
  ASSERT_EQ(Save().kind, Kind::Inserted);
  EXPECT_EQ(Numbers(), QStringLiteral("3-1:1=3 3-1:2=1 3-1:3=2"));
}

TEST_F(EditorSaveTest, AStoredVoucherIsUpdatedWithItsStateAndLinksKept) {
  ASSERT_EQ(Save().kind, Kind::Refused);  // nothing typed yet
  ThreeLines();
  ASSERT_EQ(Save().kind, Kind::Inserted);
  Exec(QStringLiteral("UPDATE TBL_BillMaster SET VCH_Remark = '备注', VCH_Cashier = '出纳', VCH_AutoBillID = 4"));
  notices = 0;
  prompter.Clear();

  Clear(sheet);
  ThreeLines("110", "60", "50");
  sheet.SetText(1, kExplanation, QStringLiteral("收款（改）"));
  header.attachment = QStringLiteral("5");
  const EditorSave::Result result = Save(Stored());
  ASSERT_EQ(result.kind, Kind::Updated) << prompter.Texts().join(u'/').toStdString();
  EXPECT_EQ(result.masterId, 1);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("凭证修改保存成功。")});
  EXPECT_EQ(prompter.Messages()[0].icon, Msg::Exclamation);
  EXPECT_EQ(notices, 1);
  EXPECT_EQ(Count(QStringLiteral("TBL_BillMaster")), 1);
  EXPECT_EQ(Value(QStringLiteral("SELECT VCH_Attachment || '|' || quote(VCH_Remark) || '|' || quote(VCH_Cashier) || '|' || "
                                 "VCH_AutoBillID || '|' || VCH_Status FROM TBL_BillMaster")),
            QStringLiteral("5|NULL|NULL|4|0"));
  EXPECT_EQ(Value(QStringLiteral("SELECT group_concat(t, ' ') FROM (SELECT DTL_Explanation || ':' || "
                                 "(DTL_DebitAmount - DTL_CreditAmount) AS t FROM TBL_BillDetail ORDER BY DTL_DetailId)")),
            QStringLiteral("收款（改）:110.0 收款:-60.0 收款:-50.0"));
  EXPECT_EQ(Count(QStringLiteral("TBL_Business")), 3);
}

TEST_F(EditorSaveTest, ReSavingKeepsTheVerifiedFlagOfUnchangedItems) {
  ThreeLines();
  ASSERT_EQ(Save().kind, Kind::Inserted);
  // Last year's item under the same voucher id is no business of this year's save.
  Exec(QStringLiteral("INSERT INTO TBL_Business (DTL_MasterId, DTL_AccountCode, DTL_DebitAmount, DTL_No, DTL_Date, "
                      "DTL_Status) VALUES (1, '1993', 5, 'OLD', '2008-12-01', 1)"));
  Exec(QStringLiteral("UPDATE TBL_Business SET DTL_Status = 1"));

  // The cash line and the second party change; the first party's item is as it was.
  Clear(sheet);
  ThreeLines("110", "60", "50");
  ASSERT_EQ(Save(Stored()).kind, Kind::Updated);
  EXPECT_EQ(Items(), QStringLiteral("1993:5.00:OLD:1 1001:110.00:-:0 1993:-60.00:XS01:1 1993:-50.00:XS02:0"));

  // An item that moves to another business number is another item.
  Clear(sheet);
  ThreeLines("110", "60", "50");
  sheet.SetText(2, kBusinessNo, QStringLiteral("XS09"));
  ASSERT_EQ(Save(Stored()).kind, Kind::Updated);
  EXPECT_EQ(Items(), QStringLiteral("1993:5.00:OLD:1 1001:110.00:-:0 1993:-60.00:XS09:0 1993:-50.00:XS02:0"));
}

// A changed item leaves the group it was verified in: the items it netted against, in other
// vouchers or in this one, are open again, and no group stays marked that does not net to zero.
TEST_F(EditorSaveTest, ReSavingAChangedVerifiedItemOpensItsGroup) {
  ThreeLines();
  Put(4, "收款", "1993", "", "20", {{kCustomerId, "K1"}, {kBusinessNo, "XS03"}});
  Put(5, "收款", "1993", "20", "", {{kCustomerId, "K1"}, {kBusinessNo, "XS03"}});
  ASSERT_EQ(Save().kind, Kind::Inserted) << prompter.Texts().join(u'/').toStdString();
  // The sales the receipts were verified against, in a voucher of their own.
  Exec(QStringLiteral("INSERT INTO TBL_Business (DTL_MasterId, DTL_AccountCode, DTL_DebitAmount, DTL_CreditAmount, "
                      "DTL_CustomerID, DTL_DepartmentID, DTL_ClerkID, DTL_ProjectID, DTL_No, DTL_Date, DTL_Status) "
                      "VALUES (9, '1993', 60, 0, 'K1', '', '', '', 'XS01', '2009-01-02', 0), "
                      "(9, '1993', 40, 0, 'K2', '', '', '', 'XS02', '2009-01-02', 0)"));
  Exec(QStringLiteral("UPDATE TBL_Business SET DTL_Status = 1 WHERE DTL_AccountCode = '1993'"));
  const auto verified = [] {
    return Value(QStringLiteral("SELECT ifnull(group_concat(t, ' '), '') FROM (SELECT DTL_MasterId || ':' || DTL_No || ':' || "
                                "printf('%.2f', DTL_DebitAmount - DTL_CreditAmount) AS t FROM TBL_Business "
                                "WHERE DTL_Status <> 0 ORDER BY DTL_No, DTL_MasterId, DTL_DetailId)"));
  };

  // XS02's receipt changes; XS01's stays verified with its sale; of XS03's two lines one changes,
  // and the unchanged one is open too, its partner gone.
  Clear(sheet);
  ThreeLines("109.5", "60", "50");
  Put(4, "收款", "1993", "", "20", {{kCustomerId, "K1"}, {kBusinessNo, "XS03"}});
  Put(5, "收款", "1993", "20.5", "", {{kCustomerId, "K1"}, {kBusinessNo, "XS03"}});
  ASSERT_EQ(Save(Stored()).kind, Kind::Updated) << prompter.Texts().join(u'/').toStdString();
  EXPECT_EQ(verified().toStdString(), "1:XS01:-60.00 9:XS01:60.00");

  // Moved to another business number, XS01's receipt leaves its sale open too.
  Clear(sheet);
  ThreeLines("110", "60", "50");
  sheet.SetText(2, kBusinessNo, QStringLiteral("XS09"));
  ASSERT_EQ(Save(Stored()).kind, Kind::Updated) << prompter.Texts().join(u'/').toStdString();
  EXPECT_EQ(verified().toStdString(), "");
}

TEST_F(EditorSaveTest, AVoucherReviewedOrPostedMeanwhileIsNotChanged) {
  TwoLines();
  ASSERT_EQ(Save().kind, Kind::Inserted);
  for (const int state : {1, 2}) {
    Exec(QStringLiteral("UPDATE TBL_BillMaster SET VCH_Status = ?, VCH_Checked = '李四'"), {state});
    Clear(sheet);
    TwoLines("300");
    prompter.Clear();
    notices = 0;
    const EditorSave::Result result = Save(Stored());
    EXPECT_EQ(result.kind, Kind::Refused) << state;
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("该凭证已审核或已记账，不能修改。")});
    EXPECT_EQ(Value(QStringLiteral("SELECT sum(DTL_DebitAmount) || '|' || VCH_Checked FROM TBL_BillDetail, TBL_BillMaster")),
              QStringLiteral("100.0|李四"));
    EXPECT_EQ(notices, 0);
  }
}

// Posted, reversed, its month reopened and its review taken back, a voucher is at state 0 again;
// changed under the reversal, the month would hold the reversal of amounts no longer there.
TEST_F(EditorSaveTest, AVoucherAReversalNegatesIsNotChanged) {
  StoreRun(kTransfer, QDate(2009, 1, 5), 3, 1);
  // 转-3 reverses 转-2.
  Exec(QStringLiteral("UPDATE TBL_BillMaster SET VCH_RelatedID = 2, VCH_RedBlue = 1 WHERE VCH_MasterId = 3"));
  const QString before = Numbers();
  const struct {
    const char* name;
    const char* masterId;
    const char* no;  // as typed
    Kind kind;
    QStringList messages;
    const char* debit;  // the voucher's stored debit after the save
  } cases[] = {
      {"the reversed voucher", "2", "2", Kind::Refused, {"凭证[转-002]已被冲销，请先删除冲销凭证。"}, "100"},
      {"the reversed voucher moved to another number: named by its stored one", "2", "1", Kind::Refused,
       {"凭证[转-002]已被冲销，请先删除冲销凭证。"}, "100"},
      {"the reversal itself", "3", "3", Kind::Updated, {"凭证修改保存成功。"}, "300"},
      {"a voucher nothing reverses", "1", "1", Kind::Updated, {"凭证修改保存成功。"}, "300"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Clear(sheet);
    TwoLines("300");
    header.masterId = QString::fromLatin1(c.masterId);
    header.no = QString::fromLatin1(c.no);
    prompter.Clear();
    notices = 0;
    const EditorSave::Result result = Save(Stored());
    EXPECT_EQ(result.kind, c.kind) << prompter.Texts().join(u'/').toStdString();
    EXPECT_EQ(prompter.Texts(), c.messages);
    if (c.kind == Kind::Refused) {
      ASSERT_TRUE(result.refusal.has_value());
      EXPECT_EQ(result.refusal->message, c.messages.front());
    }
    EXPECT_EQ(Value(QStringLiteral("SELECT sum(DTL_DebitAmount) FROM TBL_BillDetail WHERE DTL_MasterId = ?"),
                    {QString::fromLatin1(c.masterId)}),
              QString::fromLatin1(c.debit));
    EXPECT_EQ(Numbers(), before);
    EXPECT_EQ(notices, c.kind == Kind::Updated ? 1 : 0);
  }

  // Unread, a reversal could name the voucher: the save fails and writes nothing.
  Exec(QStringLiteral("ALTER TABLE TBL_BillMaster RENAME COLUMN VCH_RelatedID TO Unread"));
  Clear(sheet);
  TwoLines("500");
  header.masterId = QStringLiteral("1");
  header.no = QStringLiteral("1");
  prompter.Clear();
  const Kind unread = Save(Stored()).kind;
  Exec(QStringLiteral("ALTER TABLE TBL_BillMaster RENAME COLUMN Unread TO VCH_RelatedID"));
  EXPECT_EQ(unread, Kind::Failed);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("修改保存失败，请重试。")});
  EXPECT_EQ(Value(QStringLiteral("SELECT sum(DTL_DebitAmount) FROM TBL_BillDetail WHERE DTL_MasterId = 1")),
            QStringLiteral("300"));
}

// The period and the year the date is judged by: one that cannot be read stores nothing, and only
// the reader's message is shown, not a refusal of the date.
TEST_F(EditorSaveTest, AnUnreadPeriodOrYearStoresNothingAndSaysItOnce) {
  TwoLines("100");
  for (const auto& [table, column] : {std::pair{"TBL_AccountWrapInfo", "AWI_KJND"}, std::pair{"TBL_Range", "Flag"}}) {
    SCOPED_TRACE(column);
    prompter.Clear();
    Kind kind = Kind::Inserted;
    {
      const UnreadRows unread(QLatin1String(table), QLatin1String(column), QStringLiteral("1"));
      kind = Save().kind;
    }
    EXPECT_EQ(kind, Kind::Failed);
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("程序发生内部错误！")});
    EXPECT_EQ(Count(QStringLiteral("TBL_BillMaster")), 0);
  }
}

TEST_F(EditorSaveTest, AFailureAtTheLastLineLeavesNoTraceOfTheSave) {
  StoreRun(kTransfer, QDate(2009, 1, 5), 5, 1);
  const QString before = Numbers();
  const int lines = Count(QStringLiteral("TBL_BillDetail"));
  Exec(QStringLiteral("CREATE TRIGGER FailLastLine BEFORE INSERT ON TBL_BillDetail WHEN NEW.DTL_Explanation = '末行' "
                      "BEGIN SELECT RAISE(ABORT, 'injected'); END"));

  // A new voucher typed as number 3: the shift that makes room goes with it.
  ThreeLines();
  sheet.SetText(3, kExplanation, QStringLiteral("末行"));
  header.masterId = QStringLiteral("6");
  header.no = QStringLiteral("3");
  EXPECT_EQ(Save().kind, Kind::Failed);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("新建保存失败，请重试。")});
  EXPECT_EQ(Numbers(), before);
  EXPECT_EQ(Count(QStringLiteral("TBL_BillDetail")), lines);
  EXPECT_EQ(Count(QStringLiteral("TBL_Business")), 0);
  EXPECT_EQ(sheet.Text(3, kExplanation), QStringLiteral("末行"));
  EXPECT_EQ(notices, 0);

  // A stored voucher moved from 5 to 2: neither the move nor the lines happen.
  header.masterId = QStringLiteral("5");
  header.no = QStringLiteral("2");
  prompter.Clear();
  EXPECT_EQ(Save(Stored()).kind, Kind::Failed);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("修改保存失败，请重试。")});
  EXPECT_EQ(Numbers(), before);
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM TBL_BillDetail WHERE DTL_MasterId = 5")), QStringLiteral("2"));
}

TEST_F(EditorSaveTest, TheAssetQuestionConcernsAssetVouchersOnly) {
  const QString changed = QStringLiteral(
      "当前凭证中固定资产值已经被修改，是否继续？\r\n点“是”将继续执行保存操作（保存后请调整固定资产列表中对应的原值，以使其"
      "保持相等）。\r\n点“否”将不保存而继续编辑。");
  const QString differs = QStringLiteral(
      "当前凭证中固定资产值与其原值不相等，是否继续？\r\n点“是”将继续执行保存操作。\r\n点“否”将不保存而继续编辑。");
  Exec(QStringLiteral("DROP TABLE TBL_GLInfo"));  // a register of nulls, as older files may hold
  // The disposal asks what the month's run would charge the card, from its dates and figures.
  Exec(QStringLiteral("CREATE TABLE TBL_GLInfo (GLI_GDZCId TEXT, GLI_GDZCAddBillId INTEGER, GLI_GDZCCutBillId INTEGER, "
                      "GLI_IsClean INTEGER, GLI_GDZCCutDate TEXT, GLI_GDZCCutType INTEGER, GLI_GDZCInDate TEXT, "
                      "GLI_GDZCEndDate TEXT, GLI_RZYZ REAL, GLI_YJJCZ REAL, GLI_MonthZJE REAL, GLI_UseMonth INTEGER, "
                      "GLI_LJZJOffset REAL, GLI_LJZJTyped INTEGER)"));
  Exec(QStringLiteral("INSERT INTO TBL_GLInfo (GLI_GDZCId) VALUES ('GD01')"));
  const struct {
    const char* name;
    const char* gdzcMode;
    std::optional<double> oldValue;
    double cardValue;
    const char* question;  // "" none, "c" changed, "d" differs
    int answer;
    Kind kind;
  } cases[] = {
      {"typed afresh", "", std::nullopt, 0, "", 0, Kind::Inserted},
      {"shown with the same amount", "", 800.0, 0, "", 0, Kind::Inserted},
      {"shown with another amount, go on", "", 700.0, 0, "c", Msg::Yes, Kind::Inserted},
      {"shown with another amount, stop", "", 700.0, 0, "c", Msg::No, Kind::Declined},
      {"acquisition equal to the card", "GDZCAdd", std::nullopt, 800, "", 0, Kind::Inserted},
      {"acquisition other than the card", "GDZCAdd", std::nullopt, 900, "d", Msg::No, Kind::Declined},
      {"disposal other than the card", "GDZCCut", 800.0, 900, "d", Msg::Yes, Kind::Inserted},
  };
  qint32 id = 0;
  for (const auto& c : cases) {
    Clear(sheet);
    Put(1, "购入设备", "1501", "800", "");
    Put(2, "购入设备", "1002", "", "800");
    if (QByteArray(c.gdzcMode) == "GDZCCut") {
      Put(1, "清理设备", "1501", "", "800");
      Put(2, "清理设备", "1002", "800", "");
    }
    header.masterId = QString::number(++id);
    header.no = header.masterId;
    EditorSave::Context context;
    context.mode = QStringLiteral("NEW");
    context.gdzcMode = QString::fromLatin1(c.gdzcMode);
    context.assetOldValue = c.oldValue;
    context.assetCardId = QStringLiteral("GD01");
    context.assetCardValue = c.cardValue;
    context.assetDisposal = {QStringLiteral("2009-01-15"), 19};
    prompter.Clear();
    if (c.answer != 0) prompter.Answer(c.answer);
    const EditorSave::Result result = Save(context);
    EXPECT_EQ(result.kind, c.kind) << c.name;
    const QString question = *c.question == 'c' ? changed : *c.question == 'd' ? differs : QString();
    EXPECT_EQ(prompter.Texts(), question.isEmpty() ? QStringList{} : QStringList{question}) << c.name;
    EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM TBL_BillMaster WHERE VCH_MasterId = ?"), {id}),
              c.kind == Kind::Inserted ? QStringLiteral("1") : QStringLiteral("0"))
        << c.name;
    if (c.kind == Kind::Declined) --id;
  }
  // The card names its acquisition and its disposal voucher, and the disposal is stored with the latter.
  EXPECT_EQ(Value(QStringLiteral("SELECT GLI_GDZCAddBillId || '/' || GLI_GDZCCutBillId FROM TBL_GLInfo")),
            QStringLiteral("4/5"));
  EXPECT_EQ(Value(QStringLiteral("SELECT GLI_IsClean || '/' || GLI_GDZCCutDate || '/' || GLI_GDZCCutType FROM TBL_GLInfo")),
            QStringLiteral("1/2009-01-15/19"));
}

// A record the save reads that cannot be read tells nothing of what it holds: a line's account or
// party is not "gone", an asset card is not judged on nothing. The save stores nothing and says
// which file could not be read and why, whether the read is the check before the save (the lines)
// or the one inside the write (the card the voucher is stored for).
TEST_F(EditorSaveTest, ARecordThatCannotBeReadIsSaidAsAReadFailureNeverAsGone) {
  Exec(QStringLiteral("INSERT INTO TBL_GLInfo (GLI_GDZCId) VALUES ('GD01')"));
  const struct {
    const char* what;
    const char* table;
    const char* column;
    const char* row;
    const char* gdzcMode;
    const char* own;
    Kind kind;
  } cases[] = {
      {"a line's account", "TBL_Account", "ACC_Name", "ACC_Code = '1993'", "", "保存失败，请重试。", Kind::Refused},
      {"a line's party", "tbl_Customer", "CTM_Id", "CTM_Id = 'K2'", "", "保存失败，请重试。", Kind::Refused},
      {"the card of an acquisition", "TBL_GLInfo", "GLI_IsClean", "GLI_GDZCId = 'GD01'", "GDZCAdd",
       "新建保存失败，请重试。", Kind::Failed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Clear(sheet);
    ThreeLines();
    EditorSave::Context context;
    context.mode = QStringLiteral("NEW");
    context.gdzcMode = QString::fromLatin1(c.gdzcMode);
    context.assetCardId = QStringLiteral("GD01");
    context.assetCardValue = 100;
    if (!context.gdzcMode.isEmpty()) {
      Clear(sheet);
      Put(1, "购入设备", "1501", "100", "");
      Put(2, "购入设备", "1002", "", "100");
    }
    prompter.Clear();
    EditorSave::Result result;
    QString said;
    {
      const UnreadRows unread(QString::fromLatin1(c.table), QString::fromLatin1(c.column), QString::fromLatin1(c.row));
      said = UnreadRows::Said(QString::fromUtf8(c.own));
      result = Save(context);
    }
    EXPECT_EQ(result.kind, c.kind);
    EXPECT_EQ(prompter.Texts(), QStringList{said});
    EXPECT_EQ(Count(QStringLiteral("TBL_BillMaster")), 0);
    EXPECT_EQ(Value(QStringLiteral("SELECT GLI_GDZCAddBillId FROM TBL_GLInfo")), QStringLiteral("0"));
  }
}

TEST_F(EditorSaveTest, ANumberBelowOneOrNoneIsRefusedBeforeAnythingIsWritten) {
  // 转 of January 1..3 as ids 1..3: the new voucher is id 4, the stored one id 2.
  StoreRun(kTransfer, QDate(2009, 1, 5), 3, 1);
  const QString before = Numbers();
  const QString lines = Value(QStringLiteral("SELECT count(*) || '/' || sum(DTL_DebitAmount) FROM TBL_BillDetail"));
  const struct {
    const char* no;
    const char* message;  // nullptr: accepted
  } cases[] = {
      {"0", "凭证号必须大于0。"}, {"00000000", "凭证号必须大于0。"}, {"x3", "凭证号必须大于0。"},
      {"", "请输入凭证号。"},     {" ", "请输入凭证号。"},           {"1", nullptr},
  };
  for (const bool update : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(update ? "update to \"" : "new as \"") + c.no + "\"");
      Clear(sheet);
      TwoLines("300");
      header.masterId = update ? QStringLiteral("2") : QStringLiteral("4");
      header.no = QString::fromLatin1(c.no);
      prompter.Clear();
      notices = 0;
      const EditorSave::Result result = Save(update ? Stored() : EditorSave::Context{});
      if (!c.message) {
        EXPECT_EQ(result.kind, update ? Kind::Updated : Kind::Inserted);
        EXPECT_EQ(result.no, 1);
        // Back to the three stored vouchers.
        Exec(QStringLiteral("DELETE FROM TBL_BillMaster"));
        StoreRun(kTransfer, QDate(2009, 1, 5), 3, 1);
        ASSERT_EQ(Numbers(), before);
        continue;
      }
      EXPECT_EQ(result.kind, Kind::Refused);
      ASSERT_TRUE(result.refusal.has_value());
      EXPECT_EQ(result.refusal->focus, EditorSave::Refusal::Focus::Number);
      EXPECT_EQ(prompter.Texts(), QStringList{QString::fromUtf8(c.message)});
      EXPECT_EQ(Numbers(), before);
      EXPECT_EQ(Value(QStringLiteral("SELECT count(*) || '/' || sum(DTL_DebitAmount) FROM TBL_BillDetail")), lines);
      EXPECT_EQ(notices, 0);
    }
  }
}

// The accountant writes the number the window shows on the paper documents: a save that stores the
// voucher under another number says which, and one that keeps the shown number says nothing more.
TEST_F(EditorSaveTest, ANumberOtherThanTheOneShownIsSaid) {
  const struct {
    const char* what;
    const char* id;
    const char* type;
    const char* no;
    bool proposed;
    bool update;
    const char* said;  // the texts shown, "/" between boxes; "" for none
    const char* numbers;
  } cases[] = {
      {"proposed 3, taken meanwhile", "4", "转", "3", true, false, "凭证已保存为转第4号。",
       "3-1:1=1 3-1:2=2 3-1:3=3 3-1:4=4"},
      {"proposed 4, still free", "4", "转", "4", true, false, "", "3-1:1=1 3-1:2=2 3-1:3=3 3-1:4=4"},
      {"typed 2 on purpose", "4", "转", "2", false, false, "", "3-1:1=1 3-1:2=4 3-1:3=2 3-1:4=3"},
      {"typed 9 past the end", "4", "转", "9", false, false, "", "3-1:1=1 3-1:2=2 3-1:3=3 3-1:9=4"},
      {"id and number taken meanwhile", "2", "转", "2", false, false, "凭证已保存为转第4号。",
       "3-1:1=1 3-1:2=2 3-1:3=3 3-1:4=4"},
      {"stored one moved to an empty type", "2", "收", "2", false, true,
       "凭证修改保存成功。\r\n凭证已保存为收第1号。", "1-1:1=2 3-1:1=1 3-1:2=3"},
      {"stored one saved in its place", "2", "转", "2", false, true, "凭证修改保存成功。",
       "3-1:1=1 3-1:2=2 3-1:3=3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Exec(QStringLiteral("DELETE FROM TBL_BillMaster"));
    StoreRun(kTransfer, QDate(2009, 1, 5), 3, 1);
    Clear(sheet);
    TwoLines("300");
    header.masterId = QString::fromLatin1(c.id);
    header.typeName = QString::fromUtf8(c.type);
    header.no = QString::fromLatin1(c.no);
    EditorSave::Context context = c.update ? Stored() : EditorSave::Context{};
    context.numberProposed = c.proposed;
    prompter.Clear();
    const EditorSave::Result result = Save(context);
    ASSERT_TRUE(result.Saved()) << prompter.Texts().join(u'/').toStdString();
    EXPECT_EQ(prompter.Texts().join(u'/'), QString::fromUtf8(c.said));
    if (!c.update && !prompter.Messages().empty()) {
      EXPECT_EQ(prompter.Messages()[0].icon, Msg::Information);
    }
    EXPECT_EQ(Numbers(), QString::fromLatin1(c.numbers));
  }
}

TEST_F(EditorSaveTest, AHeaderThatCannotBeReadFailsWithTheFailureTextOfItsKind) {
  StoreRun(kTransfer, QDate(2009, 1, 5), 1, 1);
  TwoLines();
  const struct {
    const char* name;
    const char* masterId;
    const char* attachment;
    bool update;
    const char* message;
  } cases[] = {
      {"a new voucher's id that is no number", "x", "2", false, "新建保存失败，请重试。"},
      {"a new voucher's attachments past their range", "2", "40000", false, "新建保存失败，请重试。"},
      {"a stored voucher's attachments past their range", "1", "40000", true, "修改保存失败，请重试。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    header.masterId = QString::fromLatin1(c.masterId);
    header.attachment = QString::fromLatin1(c.attachment);
    prompter.Clear();
    EXPECT_EQ(Save(c.update ? Stored() : EditorSave::Context{}).kind, Kind::Failed);
    EXPECT_EQ(prompter.Texts(), QStringList{QString::fromUtf8(c.message)});
    EXPECT_EQ(Count(QStringLiteral("TBL_BillMaster")), 1);
  }
}

// An editor left open while its month was closed still holds that month's date and number. Its
// save is refused as any voucher of a closed month is: a month before the current one fails the
// period check, the year's last month (the year closed) the date check, and nothing is written.
TEST_F(EditorSaveTest, AVoucherOfAMonthClosedSinceItWasTypedIsRefused) {
  const struct {
    int month;
    const char* message;
  } cases[] = {
      {1, "日期输入不正确，请输入当前期间内的日期"},
      {12, "期间12已经结账，不能输入此期间的数据。"},
  };
  int closed = 0;
  LogOn(ClsUser::Supervisor);  // who closes the months
  for (const auto& c : cases) {
    SCOPED_TRACE(c.month);
    // The months before are closed first, so that the voucher is typed in the current month.
    while (closed < c.month - 1) ASSERT_EQ(MonthClose::Close(++closed).Status, MonthClose::Outcome::Done);
    Clear(sheet);
    TwoLines();
    header.enterDate = QDate(2009, c.month, 15);
    ASSERT_EQ(MonthClose::Close(++closed).Status, MonthClose::Outcome::Done);
    prompter.Clear();
    const EditorSave::Result result = Save();
    EXPECT_EQ(result.kind, Kind::Refused);
    ASSERT_TRUE(result.refusal.has_value());
    EXPECT_EQ(result.refusal->focus, EditorSave::Refusal::Focus::EnterDate);
    EXPECT_EQ(prompter.Texts(), QStringList{QString::fromUtf8(c.message)});
    EXPECT_EQ(Count(QStringLiteral("TBL_BillMaster")) + Count(QStringLiteral("TBL_BillDetail")) +
                  Count(QStringLiteral("TBL_Business")),
              0);
    EXPECT_EQ(notices, 0);
  }
}

}  // namespace
