// Every writer that decides from what the set holds (a period open, a voucher's state, the next id
// and number, the open items of a business, whether anything uses an item or an account), caught
// by another copy of the program at the moment it has checked and not yet written, while this copy
// does what conflicts with it; and the same two the other way round. Whichever comes first, the
// other finds what it did: nothing told done is missing, nothing refused is written, no closed month
// holds a voucher that is not posted, no line names a party or an account that is gone, and the
// file is sound.
#include <gtest/gtest.h>

#include <functional>

#include "accounts/AccountDelete.h"
#include "accounts/AccountEntry.h"
#include "accounts/AccountLookups.h"
#include "assets/AssetList.h"
#include "assets/Depreciation.h"
#include "assets/GLInfo.h"
#include "auxiliary/Verification.h"
#include "entry/Service.h"
#include "entry/ServiceJournal.h"
#include "entry/SimpleEntry.h"
#include "entry/SmartVoucher.h"
#include "entry/TemplateSamples.h"
#include "masterdata/CustomerEntry.h"
#include "data/OtherProgram.h"
#include "data/ProgramFolder.h"
#include "periodend/MonthClose.h"
#include "support/CaseNames.h"
#include "support/PauseAtStep.h"
#include "support/TwoLineVoucher.h"
#include "vouchers/BatchReview.h"
#include "vouchers/BillActions.h"
#include "vouchers/TwoCopiesFixture.h"

namespace {


class WritersTest : public TwoCopiesTest {
 public:
  using EditorSaveFixture::Numbers;
  using TwoCopiesTest::JanuaryClosed;
  using TwoCopiesTest::JanuaryVouchers;
  using VoucherFixture::Count;
  using VoucherFixture::Exec;
  using VoucherFixture::Value;

  // Voucher 转-7 of 20 January entered by 主管: 1993 (a party's receivable) against 5101.
  static void StoreSale() { StoreTwoLineVoucher(7, kTransfer, 7, QDate(2009, 1, 20), "1993", "5101", 100); }
  static void PostAll() { Exec(QStringLiteral("UPDATE TBL_BillMaster SET VCH_Status = 2, VCH_Post = '主管'")); }
  static int Status(qint32 id) {
    return Value(QStringLiteral("SELECT ifnull(max(VCH_Status), -1) FROM TBL_BillMaster WHERE VCH_MasterId = ?"), {id})
        .toInt();
  }
  static BillActions::Outcome Delete(qint32 id) {
    Database::ClearFailure();
    return BillActions::DeleteBill(id);
  }
  static BillResultGrid::ListedVoucher Listed(qint32 id) {
    BillResultGrid::ListedVoucher listed;
    listed.masterId = id;
    listed.typeName = QStringLiteral("转");
    listed.no = id;
    listed.date = QStringLiteral("2009-01-20");
    listed.status = 0;
    return listed;
  }

  // The two items of business B1 of party K1 on 1993: the sale of voucher 7, the receipt of
  // voucher 8, balanced.
  static void StoreBusiness() {
    StoreSale();
    StoreTwoLineVoucher(8, kTransfer, 8, QDate(2009, 1, 21), "1001", "1993", 100);
    for (const auto& [id, date, debit, credit] :
         {std::tuple{7, "2009-01-20", 100.0, 0.0}, std::tuple{8, "2009-01-21", 0.0, 100.0}}) {
      Exec(QStringLiteral("INSERT INTO TBL_Business (DTL_MasterId, DTL_AccountCode, DTL_No, DTL_CustomerID, DTL_Date, "
                          "DTL_DebitAmount, DTL_CreditAmount) VALUES (?, '1993', 'B1', 'K1', ?, ?, ?)"),
           {id, QString::fromLatin1(date), debit, credit});
    }
  }
  static ModItemLedger::VerificationQuery PartyK1() {
    return {QStringLiteral("1993"), 1, QStringLiteral("K1"), false};
  }
  static QString ItemStates() {
    return Value(QStringLiteral("SELECT group_concat(DTL_MasterId || ':' || DTL_Status, ' ') FROM "
                                "(SELECT * FROM TBL_Business ORDER BY DTL_MasterId)"));
  }

  // The simple entry of template 提现 (付: 1001 against 1002), dated 20 January.
  static SimpleEntry::Form CashForm() {
    SimpleEntry::Form form;
    form.templateContent = QStringLiteral("提现");
    form.enterDate = QDate(2009, 1, 20);
    form.explanation = QStringLiteral("提现");
    form.debitAccount = QStringLiteral("1001");
    form.creditAccount = QStringLiteral("1002");
    SimpleEntry::SetAmount(form, QStringLiteral("50"));
    SimpleEntry::RefreshMarkers(form);
    return form;
  }
  static void AddCashTemplate() {
    TemplateSamples::AddSimple(QStringLiteral("提现"), kPayment, QStringLiteral("1001"), QStringLiteral("1002"));
  }
  static bool EnterCash() {
    SimpleEntry::Form form = CashForm();
    return SimpleEntry::Save(form).Saved();
  }
  // The simple template 现销 (收: 1001 against 5101), and its entry dated 20 January without
  // details: neither account asks for them when the form is filled.
  static void AddCashSaleTemplate() {
    TemplateSamples::AddSimple(QStringLiteral("现销"), kReceipt, QStringLiteral("1001"), QStringLiteral("5101"));
  }
  static bool EnterCashSale() {
    SimpleEntry::Form form = CashForm();
    form.templateContent = form.explanation = QStringLiteral("现销");
    form.creditAccount = QStringLiteral("5101");
    SimpleEntry::RefreshMarkers(form);
    return SimpleEntry::Save(form).Saved();
  }

  // The typed voucher becomes a sale on credit to party K2 (business B9).
  void TypeSaleToK2() {
    Put(1, "赊销", "1993", "100", "", {{VoucherSheet::kCustomerId, "K2"}, {VoucherSheet::kBusinessNo, "B9"}});
    Put(2, "赊销", "1001", "", "100");
  }
  // The typed voucher takes 1989, a leaf of the chart no voucher uses yet, instead of 1002.
  void TypeOn1989() { Put(2, "提现", "1989", "", "2815"); }
  static void Add1989() {
    Exec(QStringLiteral("INSERT INTO TBL_Account (ACC_Code, ACC_Name, ACC_JD) VALUES ('1989', '备用金', 1)"));
  }
  bool SaveTyped() { return Save().Saved(); }
  // Lines name parties and accounts that are there, and only accounts without sub-accounts.
  static bool LinesNameOnlyWhatIsThere() {
    return Value(QStringLiteral(
               "SELECT count(*) FROM TBL_BillDetail WHERE (ifnull(DTL_CustomerID, '') <> '' AND DTL_CustomerID NOT IN "
               "(SELECT CTM_Id FROM tbl_Customer)) OR DTL_AccountCode NOT IN (SELECT ACC_Code FROM TBL_Account) "
               "OR EXISTS (SELECT 1 FROM TBL_Account A WHERE A.ACC_Code <> DTL_AccountCode AND "
               "substr(A.ACC_Code, 1, length(DTL_AccountCode)) = DTL_AccountCode)")) == QLatin1String("0");
  }
  // 1989 kept by party, and the typed voucher's second line on it for party K1.
  void TypeOnPartyAccount1989() {
    Exec(QStringLiteral("UPDATE TBL_Account SET ACC_FZHS = '1000' WHERE ACC_Code = '1989'"));
    Put(2, "提现", "1989", "", "2815", {{VoucherSheet::kCustomerId, "K1"}});
  }
  // The account editor's save of 1989 without its party.
  static bool Drop1989sParty() {
    AccountEntry entry;
    entry.mode = QStringLiteral("EDIT");
    entry.code = QStringLiteral("1989");
    entry.name = QStringLiteral("备用金");
    entry.categoryIndex = 0;
    return ModAccountEntry::SaveEntry(entry).result == ModAccountEntry::SaveResult::Saved;
  }
  // The account editor's save of 5101 kept by department, or by quantity, from now on: an item may
  // be added to an account that carries postings.
  static bool Keep5101By(bool quantity) {
    AccountEntry entry;
    entry.mode = QStringLiteral("EDIT");
    entry.code = QStringLiteral("5101");
    entry.name = ModAccount::GetAccountName(QStringLiteral("5101"));
    entry.categoryIndex = 4;
    entry.side = 2;
    entry.department = !quantity;
    entry.quantity = quantity;
    if (quantity) entry.unit = QStringLiteral("件");
    return ModAccountEntry::SaveEntry(entry).result == ModAccountEntry::SaveResult::Saved;
  }
  static bool Keep5101ByDepartment() { return Keep5101By(false); }
  static bool Keep5101ByQuantity() { return Keep5101By(true); }
  // A new account of the first category through the account editor, as the chart window saves it.
  static bool AddAccount(const char* code, const char* name) {
    AccountEntry entry;
    entry.mode = QStringLiteral("NEW");
    entry.code = QString::fromLatin1(code);
    entry.name = QString::fromUtf8(name);
    entry.categoryIndex = 0;
    return ModAccountEntry::SaveEntry(entry).result == ModAccountEntry::SaveResult::Saved;
  }
  // 198901 under 1989; 100101 under 1001.
  static bool Add198901() { return AddAccount("198901", "甲"); }
  static bool Add100101() { return AddAccount("100101", "人民币"); }

  // A cash sale of 100 in the business journal, dated 20 January.
  static bool RecordCashSale() {
    ClsServiceMaster master;
    master.BillType = kReceipt;
    master.EnterDate = QDate(2009, 1, 20);
    master.Exp = QStringLiteral("现销");
    for (const auto& [account, side] : {std::pair{"1001", 1}, std::pair{"5101", 2}}) {
      ClsServiceDetail line;
      line.AccCode = line.SelectAccCode = QString::fromLatin1(account);
      line.AccJD = qint16(side);
      line.IsDisplay = 1;
      (side == 1 ? line.DebitAmount : line.CreditAmount) = 100;
      master.AddServiceDetail(line);
    }
    return ModInputService::InsertServiceMaster(master).outcome == ModInputService::Outcome::Written;
  }
  // The business journal's delete of its newest record.
  static ModInputService::Outcome DeleteNewestRecord() {
    const auto newest = Database::GetValue(QStringLiteral("SELECT max(SVM_MasterId) FROM TBL_ServiceMaster"));
    return ModInputService::DeleteServiceMaster(newest ? newest->ToInt() : 0);
  }
  // The business 现销 of the smart entry: cash takes what balances the sales typed.
  static void AddCashSaleBusiness() {
    ClsService service;
    service.ID = QStringLiteral("0001");
    service.Content = QStringLiteral("现销");
    service.BillType = kReceipt;
    for (const auto& [account, side, display] : {std::tuple{"1001", 1, 2}, std::tuple{"5101", 2, 1}}) {
      ClsServiceAccount row;
      row.ID = service.ID;
      row.AccCode = QString::fromLatin1(account);
      row.AccJD = side;
      row.IsDisplay = display;
      service.AddServiceAccount(row);
    }
    ASSERT_TRUE(ModService::InsertService(service));
  }
  static bool EnterSmartCashSale() {
    SmartVoucher::Entry entry;
    entry.number = QStringLiteral("0001");
    entry.name = QStringLiteral("现销");
    const StoreLookup<SmartVoucher::Header> header = SmartVoucher::LoadHeader(entry.number);
    const auto rows = SmartVoucher::LoadRows(entry.number);
    if (!header.found || !rows || rows->size() != 2) return false;
    entry.billType = header.found->billType;
    entry.rows = *rows;
    entry.rows[1].amount = QStringLiteral("100");
    entry.dateText = QStringLiteral("2009-01-20");
    entry.shown = true;
    return SmartVoucher::Save(entry).outcome == SmartVoucher::SaveResult::Outcome::Saved;
  }

  // Card A1 of 20 January, bought by voucher 7, posted.
  static void StoreCardOn7() {
    StoreSale();
    PostAll();
    StoreCardA1();
    Exec(QStringLiteral("UPDATE TBL_GLInfo SET GLI_GDZCAddBillId = 7"));
  }
  static ClsGLInfo CardA1() {
    ClsGLInfo card;
    card.GDZCId = QStringLiteral("A1");
    card.GDZCName = QStringLiteral("设备");
    card.GDZCType = 2;
    card.GDZCInDate = QStringLiteral("2009-01-20");
    card.GDZCAccCode = QStringLiteral("1501");
    card.LJZJAccCode = QStringLiteral("1502");
    card.RZYZ = 100;
    card.YJJCZL = QStringLiteral("5");
    card.UseMonth = 60;
    return card;
  }
  // Card A1, its acquisition voucher not made yet.
  static void StoreCardA1() { ASSERT_TRUE(CardA1().Save(ClsGLInfo::SaveMode::AddNew)); }
  // Card D0, bought in January without an acquisition voucher, 10.00 a month, January closed:
  // February's run charges it. (A card on file before the set's start is in its openings and is
  // never deleted.)
  static void StoreCardD0() {
    ClsGLInfo card = CardA1();
    card.GDZCId = QStringLiteral("D0");
    card.GDZCInDate = QStringLiteral("2009-01-10");
    card.GDZCEndDate = QStringLiteral("2014-01-10");
    card.ZJFYAccCode = QStringLiteral("550101");
    card.RZYZ = 600;
    card.YJJCZL = QStringLiteral("0");
    card.MonthZJE = 10;
    ASSERT_TRUE(card.Save(ClsGLInfo::SaveMode::AddNew));
    Exec(QStringLiteral("UPDATE TBL_Range SET Flag = TRUE WHERE Range = 1"));
  }
  static bool RunFebruary() {
    return ModDepreciation::Generate().outcome == ModDepreciation::RunResult::Outcome::Stored;
  }
  static bool DeleteCardD0() { return ModAssetList::DeleteCardWithBill(QStringLiteral("D0")).Deleted(); }
  // The card's charges and the 1502 credits of the month's run: "<charges> <credit>".
  static QString ChargesOfD0() {
    return Value(QStringLiteral(
        "SELECT (SELECT total(GLC_Amount) FROM TBL_GLICharge WHERE GLC_GDZCId = 'D0') || ' ' || "
        "(SELECT total(DTL_CreditAmount) FROM TBL_BillDetail WHERE DTL_AccountCode = '1502')"));
  }
  static bool DeleteCardA1() {
    Database::ClearFailure();
    return ModAssetList::DeleteCardWithBill(QStringLiteral("A1")).Deleted();
  }
  static int Cards() { return Count(QStringLiteral("TBL_GLInfo")); }
  // The disposal voucher of card A1 typed in the editor as the disposal window opens it: the
  // card's cost out of 1501 into cash, dated 20 January.
  void TypeDisposalOfA1() {
    Put(1, "清理固定资产： 设备", "1501", "", "100");
    Put(2, "清理固定资产： 设备", "1001", "100", "");
  }
  bool SaveDisposalOfA1() {
    EditorSave::Context context;
    context.mode = QStringLiteral("NEW");
    context.gdzcMode = ModBill::kAssetCutMode;
    context.numberProposed = true;
    context.assetCardId = QStringLiteral("A1");
    context.assetCardValue = 100;
    context.assetDisposal = {QStringLiteral("2009-01-20"), 1};
    header.enterDate = QDate(2009, 1, 20);
    return Save(context).Saved();
  }
  // The acquisition voucher of card A1 as the card window's 生成凭证 opens the editor.
  bool SaveAcquisitionOfA1() {
    Put(1, "购入固定资产： 设备", "1501", "100", "");
    Put(2, "购入固定资产： 设备", "1001", "", "100");
    EditorSave::Context context;
    context.mode = QStringLiteral("NEW");
    context.gdzcMode = ModBill::kAssetAddMode;
    context.numberProposed = true;
    context.assetCardId = QStringLiteral("A1");
    context.assetCardValue = 100;
    header.enterDate = QDate(2009, 1, 20);
    return Save(context).Saved();
  }
  // Every voucher that debits 1501, and whether the card names one of them.
  static QString Acquisitions() {
    return Value(QStringLiteral("SELECT (SELECT count(DISTINCT DTL_MasterId) FROM TBL_BillDetail WHERE "
                                "DTL_AccountCode = '1501' AND DTL_DebitAmount > 0) || ' ' || "
                                "(SELECT count(*) FROM TBL_GLInfo WHERE GLI_GDZCAddBillId IN (SELECT DTL_MasterId "
                                "FROM TBL_BillDetail WHERE DTL_AccountCode = '1501' AND DTL_DebitAmount > 0))"));
  }
  // Every voucher that credits 1501, and the card's disposal voucher.
  static QString Disposals() {
    return Value(QStringLiteral("SELECT (SELECT count(DISTINCT DTL_MasterId) FROM TBL_BillDetail WHERE "
                                "DTL_AccountCode = '1501' AND DTL_CreditAmount > 0) || ' ' || "
                                "ifnull((SELECT GLI_GDZCCutBillId FROM TBL_GLInfo WHERE GLI_GDZCId = 'A1'), 'gone')"));
  }

  void AnswerNext(int answer) { prompter.Answer(answer); }
  QStringList Told() const { return prompter.Texts(); }
};

// Both copies' work returns whether it told the user that it was done.
using Work = std::function<bool(WritersTest&)>;

struct Pairing {
  const char* what;
  std::function<void(WritersTest&)> arrange;  // the set as both copies find it
  const char* step;                           // where the other copy stops, checked and not yet written
  Work paused;                                // the other copy's work
  Work coming;                                // this copy's work, while the other is stopped
  // What must hold afterwards, given what each copy told.
  std::function<void(WritersTest&, bool pausedDone, bool comingDone)> after;
};

void PrintTo(const Pairing& c, std::ostream* os) { *os << c.what; }

class WriterPairs : public WritersTest, public ::testing::WithParamInterface<Pairing> {};

TEST_P(WriterPairs, NeitherCopyLosesWhatTheOtherDidNorWritesWhatItRefused) {
  const Pairing& c = GetParam();
  c.arrange(*this);
  Database::CloseConnection();
  PausedChild other(c.step, kHoldMs, [this, &c] { return c.paused(*this) ? 0 : 1; });
  ASSERT_TRUE(other.Reached()) << "the other copy never reached " << c.step;
  prompter.Clear();
  const bool comingDone = c.coming(*this);
  const int otherEnd = other.Finish();
  ASSERT_GE(otherEnd, 0) << "the other copy died";
  c.after(*this, otherEnd == 0, comingDone);

  EXPECT_EQ(Value(QStringLiteral(
                "SELECT count(*) FROM TBL_BillMaster B JOIN TBL_Range R ON R.Range = "
                "CAST(substr(B.VCH_EnterDate, 6, 2) AS INTEGER) WHERE R.Flag AND B.VCH_Status <> 2")),
            QStringLiteral("0"))
      << "a closed month holds a voucher that is not posted";
  EXPECT_TRUE(LinesNameOnlyWhatIsThere());
  EXPECT_EQ(Value(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM pragma_foreign_key_check")), QStringLiteral("0"));
}

const QString kReviewedNoDelete = QStringLiteral("该凭证已审核或已记账，不能删除。");

INSTANTIATE_TEST_SUITE_P(
    Writers, WriterPairs,
    ::testing::Values(
        // A delete holds the voucher while a review comes: the review finds it gone.
        Pairing{"delete then review", [](WritersTest& t) { t.StoreSale(); t.AnswerNext(Msg::OK); },
                "voucher delete checked", [](WritersTest&) { return WritersTest::Delete(7) == BillActions::Outcome::Done; },
                [](WritersTest&) {
                  return BillActions::DoCheck(7, *ModCommon::CurrentUser()).outcome == BillActions::Outcome::Done;
                },
                [](WritersTest& t, bool deleted, bool reviewed) {
                  EXPECT_TRUE(deleted);
                  EXPECT_FALSE(reviewed);
                  EXPECT_EQ(WritersTest::Status(7), -1);
                  // No retry could review it.
                  EXPECT_EQ(t.Told(), QStringList{QStringLiteral("该凭证已被其它程序删除。")});
                }},
        // A batch review holds the voucher while a delete comes: the delete finds it reviewed.
        Pairing{"review then delete", [](WritersTest& t) { t.StoreSale(); t.AnswerNext(Msg::OK); },
                "batch review voucher",
                [](WritersTest&) {
                  return BatchReview::Review({WritersTest::Listed(7)}, *ModCommon::CurrentUser()).changed == 1;
                },
                [](WritersTest&) { return WritersTest::Delete(7) == BillActions::Outcome::Done; },
                [](WritersTest& t, bool reviewed, bool deleted) {
                  EXPECT_TRUE(reviewed);
                  EXPECT_FALSE(deleted);
                  EXPECT_EQ(WritersTest::Status(7), 1);
                  EXPECT_EQ(t.Told(), (QStringList{QStringLiteral("删除凭证后将无法恢复,确定删除吗?"), kReviewedNoDelete}));
                }},
        // A reversal holds January while its close comes: the close finds the reversal unposted.
        Pairing{"reversal then close",
                [](WritersTest&) {
                  WritersTest::StoreSale();
                  WritersTest::PostAll();
                },
                "voucher reversal checked",
                [](WritersTest&) { return BillActions::DoModify(7, *ModCommon::CurrentUser()).outcome == BillActions::Outcome::Done; },
                [](WritersTest&) { return MonthClose::Close(1).Status == MonthClose::Outcome::Done; },
                [](WritersTest&, bool reversed, bool closed) {
                  EXPECT_TRUE(reversed);
                  EXPECT_FALSE(closed);
                  EXPECT_EQ(WritersTest::Value(QStringLiteral("SELECT VCH_EnterDate FROM TBL_BillMaster WHERE VCH_RelatedID = 7")),
                            QStringLiteral("2009-01-20"));
                }},
        // The close holds January while a reversal comes: the reversal goes to the first day of
        // the month now current, as it would have after any close.
        Pairing{"close then reversal",
                [](WritersTest&) {
                  WritersTest::StoreSale();
                  WritersTest::PostAll();
                },
                "month close checked",
                [](WritersTest&) { return MonthClose::Close(1).Status == MonthClose::Outcome::Done; },
                [](WritersTest&) { return BillActions::DoModify(7, *ModCommon::CurrentUser()).outcome == BillActions::Outcome::Done; },
                [](WritersTest&, bool closed, bool reversed) {
                  EXPECT_TRUE(closed);
                  EXPECT_TRUE(reversed);
                  EXPECT_TRUE(WritersTest::JanuaryClosed());
                  EXPECT_EQ(WritersTest::Value(QStringLiteral("SELECT VCH_EnterDate || ' ' || VCH_No FROM TBL_BillMaster "
                                                              "WHERE VCH_RelatedID = 7")),
                            QStringLiteral("2009-02-01 1"));
                }},
        // A simple entry holds January while its close comes: the close finds the entry unposted.
        Pairing{"simple entry then close", [](WritersTest&) { WritersTest::AddCashTemplate(); }, "simple entry checked",
                [](WritersTest&) { return WritersTest::EnterCash(); },
                [](WritersTest&) { return MonthClose::Close(1).Status == MonthClose::Outcome::Done; },
                [](WritersTest&, bool entered, bool closed) {
                  EXPECT_TRUE(entered);
                  EXPECT_FALSE(closed);
                  EXPECT_EQ(WritersTest::JanuaryVouchers(), 1);
                }},
        // The close holds January while a simple entry comes: the entry finds it closed, and says
        // that another copy closed it.
        Pairing{"close then simple entry", [](WritersTest&) { WritersTest::AddCashTemplate(); }, "month close checked",
                [](WritersTest&) { return MonthClose::Close(1).Status == MonthClose::Outcome::Done; },
                [](WritersTest&) { return WritersTest::EnterCash(); },
                [](WritersTest& t, bool closed, bool entered) {
                  EXPECT_TRUE(closed);
                  EXPECT_FALSE(entered);
                  EXPECT_EQ(WritersTest::JanuaryVouchers(), 0);
                  EXPECT_EQ(t.Told(),
                            QStringList{QStringLiteral("由于账套【演示】的2009年1期已被其它程序结账，所以无法保存凭证。")});
                }},
        // Two simple entries at once: the second waits and takes the next id and number.
        Pairing{"two simple entries", [](WritersTest&) { WritersTest::AddCashTemplate(); }, "simple entry checked",
                [](WritersTest&) { return WritersTest::EnterCash(); }, [](WritersTest&) { return WritersTest::EnterCash(); },
                [](WritersTest&, bool first, bool second) {
                  EXPECT_TRUE(first);
                  EXPECT_TRUE(second);
                  EXPECT_EQ(WritersTest::Numbers(), QStringLiteral("2-1:1=1 2-1:2=2"));
                }},
        // A business record holds January while its close comes: the close finds its voucher
        // unposted.
        Pairing{"business record then close", [](WritersTest&) {}, "business record checked",
                [](WritersTest&) { return WritersTest::RecordCashSale(); },
                [](WritersTest&) { return MonthClose::Close(1).Status == MonthClose::Outcome::Done; },
                [](WritersTest&, bool recorded, bool closed) {
                  EXPECT_TRUE(recorded);
                  EXPECT_FALSE(closed);
                  EXPECT_EQ(WritersTest::JanuaryVouchers(), 1);
                }},
        // A sub-account comes under 1001 while a business record on 1001 is open in the journal:
        // the record finds 1001 no leaf any more and writes nothing, as the editor would.
        Pairing{"child account then business record", [](WritersTest&) {}, "child account checked",
                [](WritersTest&) { return WritersTest::Add100101(); },
                [](WritersTest&) { return WritersTest::RecordCashSale(); },
                [](WritersTest& t, bool added, bool recorded) {
                  EXPECT_TRUE(added);
                  EXPECT_FALSE(recorded);
                  EXPECT_EQ(t.Told(), QStringList{QStringLiteral("1001科目代码不是最子级科目，请重新输入。")});
                  EXPECT_EQ(WritersTest::Count(QStringLiteral("TBL_ServiceMaster")), 0);
                  EXPECT_EQ(WritersTest::JanuaryVouchers(), 0);
                }},
        // Two copies delete one voucher: the second is told another copy deleted it, which no
        // retry could undo.
        Pairing{"delete then delete", [](WritersTest& t) { t.StoreSale(); t.AnswerNext(Msg::OK); },
                "voucher delete checked", [](WritersTest&) { return WritersTest::Delete(7) == BillActions::Outcome::Done; },
                [](WritersTest&) { return WritersTest::Delete(7) == BillActions::Outcome::Gone; },
                [](WritersTest& t, bool deleted, bool gone) {
                  EXPECT_TRUE(deleted);
                  EXPECT_TRUE(gone);
                  EXPECT_EQ(WritersTest::Status(7), -1);
                  EXPECT_EQ(t.Told(), (QStringList{QStringLiteral("删除凭证后将无法恢复,确定删除吗?"),
                                                   QStringLiteral("该凭证已被其它程序删除。")}));
                }},
        // Two copies delete one business record: the second is told another copy deleted it, which
        // no retry could undo.
        Pairing{"record delete then record delete", [](WritersTest&) { EXPECT_TRUE(WritersTest::RecordCashSale()); },
                "business record checked",
                [](WritersTest&) { return WritersTest::DeleteNewestRecord() == ModInputService::Outcome::Written; },
                [](WritersTest&) { return WritersTest::DeleteNewestRecord() == ModInputService::Outcome::Gone; },
                [](WritersTest& t, bool deleted, bool gone) {
                  EXPECT_TRUE(deleted);
                  EXPECT_TRUE(gone);
                  EXPECT_EQ(t.Told(), QStringList{QStringLiteral("该凭证已被其它程序删除。")});
                  EXPECT_EQ(WritersTest::Count(QStringLiteral("TBL_ServiceMaster")), 0);
                  EXPECT_EQ(WritersTest::JanuaryVouchers(), 0);
                }},
        // The close holds January while a business record comes: the record finds it closed, and
        // says that another copy closed it.
        Pairing{"close then business record", [](WritersTest&) {}, "month close checked",
                [](WritersTest&) { return MonthClose::Close(1).Status == MonthClose::Outcome::Done; },
                [](WritersTest&) { return WritersTest::RecordCashSale(); },
                [](WritersTest& t, bool closed, bool recorded) {
                  EXPECT_TRUE(closed);
                  EXPECT_FALSE(recorded);
                  EXPECT_EQ(WritersTest::Count(QStringLiteral("TBL_ServiceMaster")), 0);
                  EXPECT_EQ(t.Told(), QStringList{QStringLiteral("由于账套【演示】的2009年1期已被其它程序结账，"
                                                                 "所以无法输入或修改1月的账目。")});
                }},
        // An account change holds 5101 while a business record on it comes: the record finds it
        // kept by department, which the journal's lines never carry, and writes nothing.
        Pairing{"account kept by item then business record", [](WritersTest&) {}, "account change checked",
                [](WritersTest&) { return WritersTest::Keep5101ByDepartment(); },
                [](WritersTest&) { return WritersTest::RecordCashSale(); },
                [](WritersTest& t, bool changed, bool recorded) {
                  EXPECT_TRUE(changed);
                  EXPECT_FALSE(recorded);
                  EXPECT_EQ(WritersTest::Count(QStringLiteral("TBL_ServiceMaster")), 0);
                  EXPECT_EQ(WritersTest::Count(QStringLiteral("TBL_BillMaster")), 0);
                  EXPECT_EQ(t.Told(), QStringList{QStringLiteral("当前科目有辅助核算，请到一般凭证输入中输入！")});
                }},
        // An account change holds 5101 while a smart entry on it comes: the entry finds it kept by
        // quantity, which its lines never carry, and writes nothing.
        Pairing{"account kept by quantity then smart entry", [](WritersTest&) { WritersTest::AddCashSaleBusiness(); },
                "account change checked", [](WritersTest&) { return WritersTest::Keep5101ByQuantity(); },
                [](WritersTest&) { return WritersTest::EnterSmartCashSale(); },
                [](WritersTest& t, bool changed, bool entered) {
                  EXPECT_TRUE(changed);
                  EXPECT_FALSE(entered);
                  EXPECT_EQ(WritersTest::Count(QStringLiteral("TBL_BillMaster")), 0);
                  EXPECT_EQ(t.Told(), QStringList{QStringLiteral("当前科目有辅助核算，请到一般凭证输入中输入！")});
                }},
        // The same while a simple entry without details comes: it asks for the quantity.
        Pairing{"account kept by quantity then simple entry", [](WritersTest&) { WritersTest::AddCashSaleTemplate(); },
                "account change checked",
                [](WritersTest&) { return WritersTest::Keep5101ByQuantity(); },
                [](WritersTest&) { return WritersTest::EnterCashSale(); },
                [](WritersTest& t, bool changed, bool entered) {
                  EXPECT_TRUE(changed);
                  EXPECT_FALSE(entered);
                  EXPECT_EQ(WritersTest::Count(QStringLiteral("TBL_BillMaster")), 0);
                  EXPECT_EQ(t.Told(), QStringList{QStringLiteral("科目") + ModAccount::GetAccountName(QStringLiteral("5101")) +
                                                  QStringLiteral("按数量核算，请输入辅助核算的数量。")});
                }},
        // A smart entry holds January while its close comes.
        Pairing{"smart entry then close", [](WritersTest&) { WritersTest::AddCashSaleBusiness(); },
                "smart voucher checked", [](WritersTest&) { return WritersTest::EnterSmartCashSale(); },
                [](WritersTest&) { return MonthClose::Close(1).Status == MonthClose::Outcome::Done; },
                [](WritersTest&, bool entered, bool closed) {
                  EXPECT_TRUE(entered);
                  EXPECT_FALSE(closed);
                  EXPECT_EQ(WritersTest::JanuaryVouchers(), 1);
                }},
        // The close holds January while a smart entry comes: the entry finds it closed, and says
        // that another copy closed it.
        Pairing{"close then smart entry", [](WritersTest&) { WritersTest::AddCashSaleBusiness(); },
                "month close checked",
                [](WritersTest&) { return MonthClose::Close(1).Status == MonthClose::Outcome::Done; },
                [](WritersTest&) { return WritersTest::EnterSmartCashSale(); },
                [](WritersTest& t, bool closed, bool entered) {
                  EXPECT_TRUE(closed);
                  EXPECT_FALSE(entered);
                  EXPECT_EQ(WritersTest::JanuaryVouchers(), 0);
                  EXPECT_EQ(t.Told(),
                            QStringList{QStringLiteral("由于账套【演示】的2009年1期已被其它程序结账，所以无法保存凭证。")});
                }},
        // The verification holds the business while the receipt's voucher is deleted: the delete
        // takes the verified receipt with it, and the sale it was verified against is open again.
        Pairing{"verification then delete", [](WritersTest& t) { t.StoreBusiness(); t.AnswerNext(Msg::OK); },
                "automatic verification checked",
                [](WritersTest&) { return ModItemLedger::AutoVerify(WritersTest::PartyK1()) == std::optional<int>(2); },
                [](WritersTest&) { return WritersTest::Delete(8) == BillActions::Outcome::Done; },
                [](WritersTest&, bool verified, bool deleted) {
                  EXPECT_TRUE(verified);
                  EXPECT_TRUE(deleted);
                  EXPECT_EQ(WritersTest::ItemStates(), QStringLiteral("7:0"));
                }},
        // The receipt's voucher is being deleted while a verification comes: the sale is left
        // alone in its business and stays open.
        Pairing{"delete then verification", [](WritersTest& t) { t.StoreBusiness(); t.AnswerNext(Msg::OK); },
                "voucher delete checked", [](WritersTest&) { return WritersTest::Delete(8) == BillActions::Outcome::Done; },
                [](WritersTest&) { return ModItemLedger::AutoVerify(WritersTest::PartyK1()).has_value(); },
                [](WritersTest&, bool deleted, bool verified) {
                  EXPECT_TRUE(deleted);
                  EXPECT_TRUE(verified);
                  EXPECT_EQ(WritersTest::ItemStates(), QStringLiteral("7:0"));
                }},
        // January is being closed while an asset card is deleted with its voucher: the delete
        // finds the month closed and leaves card and voucher to the balances carried forward.
        Pairing{"close then card delete", [](WritersTest&) { WritersTest::StoreCardOn7(); }, "month close checked",
                [](WritersTest&) { return MonthClose::Close(1).Status == MonthClose::Outcome::Done; },
                [](WritersTest&) { return WritersTest::DeleteCardA1(); },
                [](WritersTest&, bool closed, bool deleted) {
                  EXPECT_TRUE(closed);
                  EXPECT_FALSE(deleted);
                  EXPECT_EQ(WritersTest::Status(7), 2);
                  EXPECT_EQ(WritersTest::Cards(), 1);
                }},
        // A card is being deleted with its voucher while January's close comes: the close finds
        // neither.
        Pairing{"card delete then close", [](WritersTest&) { WritersTest::StoreCardOn7(); }, "asset card delete checked",
                [](WritersTest&) { return WritersTest::DeleteCardA1(); },
                [](WritersTest&) { return MonthClose::Close(1).Status == MonthClose::Outcome::Done; },
                [](WritersTest&, bool deleted, bool closed) {
                  EXPECT_TRUE(deleted);
                  EXPECT_TRUE(closed);
                  EXPECT_EQ(WritersTest::Status(7), -1);
                  EXPECT_EQ(WritersTest::Cards(), 0);
                  EXPECT_EQ(WritersTest::Value(QStringLiteral("SELECT count(*) FROM TBL_Rest WHERE RST_Range = 1 AND "
                                                              "RST_AccId = '5101' AND RST_CreditAmountBQ <> 0")),
                            QStringLiteral("0"));
                }},
        // February's run holds the set while a card it charges is deleted: the delete finds it
        // charged and leaves it, with what the run charged it.
        Pairing{"depreciation run then card delete", [](WritersTest&) { WritersTest::StoreCardD0(); },
                "depreciation counters written", [](WritersTest&) { return WritersTest::RunFebruary(); },
                [](WritersTest&) { return WritersTest::DeleteCardD0(); },
                [](WritersTest&, bool run, bool deleted) {
                  EXPECT_TRUE(run);
                  EXPECT_FALSE(deleted);
                  EXPECT_EQ(WritersTest::Count(QStringLiteral("TBL_GLInfo")), 1);
                  EXPECT_EQ(WritersTest::ChargesOfD0(), QStringLiteral("10.0 10.0"));
                }},
        // The card is being deleted while February's run comes: the run finds no card to charge.
        Pairing{"card delete then depreciation run", [](WritersTest&) { WritersTest::StoreCardD0(); },
                "asset card delete checked", [](WritersTest&) { return WritersTest::DeleteCardD0(); },
                [](WritersTest&) { return WritersTest::RunFebruary(); },
                [](WritersTest&, bool deleted, bool) {
                  EXPECT_TRUE(deleted);
                  EXPECT_EQ(WritersTest::Count(QStringLiteral("TBL_GLInfo")), 0);
                  EXPECT_EQ(WritersTest::ChargesOfD0(), QStringLiteral("0.0 0.0"));
                }},
        // A card is being deleted with its voucher while its disposal voucher is saved: the save
        // finds the card gone and stores no disposal of it.
        Pairing{"card delete then disposal",
                [](WritersTest& t) {
                  WritersTest::StoreCardOn7();
                  t.TypeDisposalOfA1();
                },
                "asset card delete checked", [](WritersTest&) { return WritersTest::DeleteCardA1(); },
                [](WritersTest& t) { return t.SaveDisposalOfA1(); },
                [](WritersTest& t, bool deleted, bool disposed) {
                  EXPECT_TRUE(deleted);
                  EXPECT_FALSE(disposed);
                  EXPECT_EQ(WritersTest::Count(QStringLiteral("TBL_BillMaster")), 0);
                  EXPECT_EQ(t.Told(), QStringList{QStringLiteral("该固定资产不存在，可能已被删除。")});
                }},
        // Two windows dispose of one card: the second finds it disposed and stores nothing.
        Pairing{"two disposals of a card",
                [](WritersTest& t) {
                  WritersTest::StoreCardOn7();
                  t.TypeDisposalOfA1();
                },
                "voucher save checked", [](WritersTest& t) { return t.SaveDisposalOfA1(); },
                [](WritersTest& t) { return t.SaveDisposalOfA1(); },
                [](WritersTest& t, bool first, bool second) {
                  EXPECT_TRUE(first);
                  EXPECT_FALSE(second);
                  EXPECT_EQ(WritersTest::Disposals(), QStringLiteral("1 1"));
                  EXPECT_EQ(t.Told(), QStringList{QStringLiteral("该固定资产已清理，不能再减少。")});
                }},
        Pairing{"two acquisitions of a card", [](WritersTest&) { WritersTest::StoreCardA1(); },
                "voucher save checked", [](WritersTest& t) { return t.SaveAcquisitionOfA1(); },
                [](WritersTest& t) { return t.SaveAcquisitionOfA1(); },
                [](WritersTest& t, bool first, bool second) {
                  EXPECT_TRUE(first);
                  EXPECT_FALSE(second);
                  EXPECT_EQ(WritersTest::Acquisitions(), QStringLiteral("1 1"));
                  EXPECT_EQ(t.Told(), QStringList{QStringLiteral("该固定资产已生成凭证，不能重复生成。")});
                }},
        // A party's delete holds the set while a voucher naming the party is saved: the save
        // finds the party gone.
        Pairing{"party delete then save", [](WritersTest& t) { t.TypeSaleToK2(); t.AnswerNext(Msg::OK); },
                "item delete checked",
                [](WritersTest&) { return ModCustomer::DeleteAfterChecks(QStringLiteral("K2")) == ModMasterData::DeleteResult::Deleted; },
                [](WritersTest& t) { return t.SaveTyped(); },
                [](WritersTest&, bool deleted, bool saved) {
                  EXPECT_TRUE(deleted);
                  EXPECT_FALSE(saved);
                  EXPECT_EQ(WritersTest::Count(QStringLiteral("TBL_BillMaster")), 0);
                }},
        // A voucher naming the party is being saved while the party's delete comes: the delete
        // finds the party used.
        Pairing{"save then party delete", [](WritersTest& t) { t.TypeSaleToK2(); t.AnswerNext(Msg::OK); },
                "voucher save checked", [](WritersTest& t) { return t.SaveTyped(); },
                [](WritersTest&) { return ModCustomer::DeleteAfterChecks(QStringLiteral("K2")) == ModMasterData::DeleteResult::Deleted; },
                [](WritersTest&, bool saved, bool deleted) {
                  EXPECT_TRUE(saved);
                  EXPECT_FALSE(deleted);
                  EXPECT_EQ(WritersTest::Value(QStringLiteral("SELECT count(*) FROM tbl_Customer WHERE CTM_Id = 'K2'")),
                            QStringLiteral("1"));
                }},
        // An account's delete holds the chart while a voucher on the account is saved.
        Pairing{"account delete then save",
                [](WritersTest& t) {
                  WritersTest::Add1989();
                  t.TypeOn1989();
                  t.AnswerNext(Msg::OK);
                },
                "account delete checked",
                [](WritersTest&) { return ModAccount::DeleteAccount(QStringLiteral("1989"), false) == ModAccount::DeleteResult::Deleted; },
                [](WritersTest& t) { return t.SaveTyped(); },
                [](WritersTest&, bool deleted, bool saved) {
                  EXPECT_TRUE(deleted);
                  EXPECT_FALSE(saved);
                  EXPECT_EQ(WritersTest::Count(QStringLiteral("TBL_BillMaster")), 0);
                }},
        // A voucher on the account is being saved while the account's delete comes.
        Pairing{"save then account delete",
                [](WritersTest& t) {
                  WritersTest::Add1989();
                  t.TypeOn1989();
                  t.AnswerNext(Msg::OK);
                },
                "voucher save checked", [](WritersTest& t) { return t.SaveTyped(); },
                [](WritersTest&) { return ModAccount::DeleteAccount(QStringLiteral("1989"), false) == ModAccount::DeleteResult::Deleted; },
                [](WritersTest&, bool saved, bool deleted) {
                  EXPECT_TRUE(saved);
                  EXPECT_FALSE(deleted);
                  EXPECT_EQ(WritersTest::Value(QStringLiteral("SELECT count(*) FROM TBL_Account WHERE ACC_Code = '1989'")),
                            QStringLiteral("1"));
                }},
        // A voucher on 1989 for a party is being saved while the account editor drops 1989's
        // party: the editor finds the account carrying postings and keeps the party.
        Pairing{"save then account change",
                [](WritersTest& t) {
                  WritersTest::Add1989();
                  t.TypeOnPartyAccount1989();
                },
                "voucher save checked", [](WritersTest& t) { return t.SaveTyped(); },
                [](WritersTest&) { return WritersTest::Drop1989sParty(); },
                [](WritersTest&, bool saved, bool changed) {
                  EXPECT_TRUE(saved);
                  EXPECT_FALSE(changed);
                  EXPECT_EQ(WritersTest::Value(QStringLiteral("SELECT ACC_FZHS FROM TBL_Account WHERE ACC_Code = '1989'")),
                            QStringLiteral("1000"));
                }},
        // A voucher on 1989 is being saved while a sub-account 198901 comes: the editor finds
        // 1989 carrying postings, asks, and moves them to 198901.
        Pairing{"save then child account",
                [](WritersTest& t) {
                  WritersTest::Add1989();
                  t.TypeOn1989();
                  t.AnswerNext(Msg::Yes);
                },
                "voucher save checked", [](WritersTest& t) { return t.SaveTyped(); },
                [](WritersTest&) { return WritersTest::Add198901(); },
                [](WritersTest& t, bool saved, bool added) {
                  EXPECT_TRUE(saved);
                  EXPECT_TRUE(added);
                  EXPECT_EQ(t.Told().size(), 1);  // the question of the move
                  EXPECT_EQ(WritersTest::Value(QStringLiteral("SELECT count(*) FROM TBL_BillDetail WHERE DTL_AccountCode = '198901'")),
                            QStringLiteral("1"));
                }},
        // A sub-account 198901 is being added while a voucher on 1989 is saved: the save finds
        // 1989 no longer a leaf.
        Pairing{"child account then save",
                [](WritersTest& t) {
                  WritersTest::Add1989();
                  t.TypeOn1989();
                },
                "child account checked", [](WritersTest&) { return WritersTest::Add198901(); },
                [](WritersTest& t) { return t.SaveTyped(); },
                [](WritersTest& t, bool added, bool saved) {
                  EXPECT_TRUE(added);
                  EXPECT_FALSE(saved);
                  EXPECT_EQ(t.Told(), QStringList{QStringLiteral("1989科目代码不是最子级科目，请重新输入。")});
                  EXPECT_EQ(WritersTest::Count(QStringLiteral("TBL_BillMaster")), 0);
                }}),
    [](const auto& info) { return CaseNames::Readable(info.param.what, info.index); });

// Another copy of the program deleted the voucher this copy still shows: what this copy then does
// to it says so, in the words the delete uses, since no retry could ever do it.
struct DeletedMeanwhile {
  const char* what;
  int status;  // the voucher's state as this copy showed it
  std::function<QStringList(WritersTest&)> run;  // what the user reads
  QStringList told;
};

void PrintTo(const DeletedMeanwhile& c, std::ostream* os) { *os << c.what; }

class VoucherDeletedMeanwhile : public WritersTest, public ::testing::WithParamInterface<DeletedMeanwhile> {};

TEST_P(VoucherDeletedMeanwhile, IsToldDeletedByAnotherCopy) {
  const DeletedMeanwhile& c = GetParam();
  StoreSale();
  Exec(QStringLiteral("UPDATE TBL_BillMaster SET VCH_Status = ?"), {c.status});
  {
    DbConnection other;
    OtherProgram::StandIn(other);
    ASSERT_TRUE(other.Open(ProgramFolder::WrapFilePath(QStringLiteral("演示"), 2009)));
    ASSERT_EQ(other.Execute(QStringLiteral("DELETE FROM TBL_BillMaster WHERE VCH_MasterId = 7")), 1);
  }
  prompter.Clear();
  EXPECT_EQ(c.run(*this), c.told);
  EXPECT_EQ(WritersTest::JanuaryVouchers(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Writers, VoucherDeletedMeanwhile,
    ::testing::Values(
        DeletedMeanwhile{"review", 0,
                         [](WritersTest& t) {
                           EXPECT_EQ(BillActions::DoCheck(7, *ModCommon::CurrentUser()).outcome, BillActions::Outcome::Gone);
                           return t.Told();
                         },
                         {QStringLiteral("该凭证已被其它程序删除。")}},
        DeletedMeanwhile{"reversal", 2,
                         [](WritersTest& t) {
                           const BillActions::ReverseResult result = BillActions::DoModify(7, *ModCommon::CurrentUser());
                           EXPECT_EQ(result.outcome, BillActions::Outcome::Gone);
                           EXPECT_EQ(result.showId, 0);
                           return t.Told();
                         },
                         {QStringLiteral("该凭证已被其它程序删除。")}},
        DeletedMeanwhile{"batch review", 0,
                         [](WritersTest&) {
                           return QStringList{BatchReview::Review({WritersTest::Listed(7)}, *ModCommon::CurrentUser()).message};
                         },
                         {QStringLiteral("审核结束，出现以下错误：\r\n该凭证已被其它程序删除。\r\n")}}),
    [](const auto& info) { return CaseNames::Readable(info.param.what, info.index); });

}  // namespace
