// The business journal and its vouchers: a record, its lines and its voucher are written, changed
// and deleted together, numbered per type and month with no gaps, never past a review, and a
// failure anywhere leaves every table as it was.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "DetailAccountKinds.h"
#include "entry/ServiceJournal.h"
#include "support/TemplateScripts.h"
#include "support/UnreadRows.h"
#include "vouchers/BillStore.h"
#include "vouchers/VoucherFixture.h"

namespace {

const QString kFailed = QStringLiteral("保存失败，请重试。");

ClsServiceDetail Detail(const char* account, qint16 side, double amount, qint16 isDisplay = 1,
                      const char* front = "", const char* after = "", const char* select = nullptr) {
  ClsServiceDetail line;
  line.AccCode = QString::fromLatin1(account);
  line.SelectAccCode = QString::fromLatin1(select ? select : account);
  line.AccJD = side;
  line.IsDisplay = isDisplay;
  (side == 1 ? line.DebitAmount : line.CreditAmount) = amount;
  line.FrontDes = QString::fromUtf8(front);
  line.AfterDes = QString::fromUtf8(after);
  return line;
}

// 收 business: cash in from a customer, the bank fee taken off, the receivable balancing.
ClsServiceMaster Receipt(const QDate& date, double amount = 1000) {
  ClsServiceMaster master;
  master.BillType = kReceipt;
  master.EnterDate = date;
  master.Exp = QStringLiteral("收'回'货款");
  master.AddServiceDetail(Detail("1002", 1, amount - 5, 1, "收到", "存入"));
  master.AddServiceDetail(Detail("550303", 1, 5, 1, "手续费"));
  master.AddServiceDetail(Detail("1131", 2, amount, 2, "冲减", "", "11"));
  return master;
}

class ServiceJournalTest : public VoucherFixture {
 protected:
  void SetUp() override {
    VoucherFixture::SetUp();
    if (HasFatalFailure()) return;
    prompter.Clear();
  }

  static QStringList Rows(const QString& sql) {
    QStringList rows;
    const auto rs = Database::GetRecordset(sql);
    EXPECT_TRUE(rs.has_value()) << Database::LastError().toStdString();
    for (int r = 0; rs && r < rs->RecordCount(); ++r) rows << rs->Value(r, 0).ToString();
    return rows;
  }
  // Records, record lines, vouchers and voucher lines, one text each.
  static QStringList Everything() {
    QStringList all = Rows(QStringLiteral(
        "SELECT 'R ' || SVM_MasterId || '|' || SVM_BillType || '|' || SVM_EnterDate || '|' || SVM_Exp "
        "FROM TBL_ServiceMaster ORDER BY SVM_MasterId"));
    all << Rows(QStringLiteral(
        "SELECT 'L ' || SVD_MasterId || '|' || SVD_AccCode || '|' || SVD_SelectAccCode || '|' || SVD_AccJD || '|' || "
        "SVD_IsDisplay || '|' || printf('%.2f', SVD_DebitAmount) || '|' || printf('%.2f', SVD_CreditAmount) || '|' "
        "|| SVD_FrontDes || '|' || SVD_AfterDes || '|' || SVD_AllowDelete FROM TBL_ServiceDetail ORDER BY ID"));
    all << Rows(QStringLiteral(
        "SELECT 'V ' || VCH_MasterId || '|' || VCH_BillType || '-' || VCH_No || '|' || VCH_EnterDate || '|' || "
        "VCH_Status || '|' || coalesce(VCH_Enter, '') || '|' || coalesce(VCH_ServiceID, '-') FROM TBL_BillMaster "
        "ORDER BY VCH_MasterId"));
    all << Rows(QStringLiteral(
        "SELECT 'D ' || DTL_MasterId || '|' || DTL_Explanation || '|' || DTL_AccountCode || '|' || "
        "printf('%.2f', DTL_DebitAmount) || '|' || printf('%.2f', DTL_CreditAmount) FROM TBL_BillDetail "
        "ORDER BY DTL_DetailId"));
    return all;
  }
  // The vouchers of one type as "month:no" for every month, in number order.
  static QString NumbersOf(qint16 type) {
    return Value(QStringLiteral("SELECT group_concat(t, ' ') FROM (SELECT CAST(substr(VCH_EnterDate, 6, 2) AS "
                                "INTEGER) || ':' || VCH_No AS t FROM TBL_BillMaster WHERE VCH_BillType = %1 "
                                "ORDER BY substr(VCH_EnterDate, 1, 7), VCH_No)")
                     .arg(type));
  }
  static void StoreRun(qint16 type, const QDate& date, int count) {
    const qint32 first = Value(QStringLiteral("SELECT ifnull(max(VCH_MasterId), 0) + 1 FROM TBL_BillMaster")).toInt();
    for (int i = 0; i < count; ++i) ASSERT_TRUE(ModBill::InsertBill(Voucher(first + i, type, i + 1, date)));
  }
  static ModInputService::InsertResult Insert(const ClsServiceMaster& master) {
    return ModInputService::InsertServiceMaster(master);
  }
};

TEST_F(ServiceJournalTest, TheFirstRecordAndItsVoucherAreNumberedOneAndCarryTheRecord) {
  ClsServiceMaster master = Receipt(QDate(2009, 1, 12));
  // A line of 0 is kept, in the record and in the voucher.
  master.AddServiceDetail(Detail("1001", 1, 0, 1, "现金"));
  master.ServiceDetail[1].AllowDelete = QStringLiteral("Allow");
  const auto result = Insert(master);
  ASSERT_EQ(result.outcome, ModInputService::Outcome::Written) << prompter.Texts().join("|").toStdString();
  EXPECT_EQ(result.recordId, 1);
  EXPECT_EQ(result.voucherId, 1);
  EXPECT_TRUE(prompter.Texts().isEmpty());
  EXPECT_EQ(Everything(),
            (QStringList{
                QStringLiteral("R 1|1|2009-01-12|收'回'货款"),
                QStringLiteral("L 1|1002|1002|1|1|995.00|0.00|收到|存入|"),
                QStringLiteral("L 1|550303|550303|1|1|5.00|0.00|手续费||Allow"),
                QStringLiteral("L 1|1131|11|2|2|0.00|1000.00|冲减||"),
                QStringLiteral("L 1|1001|1001|1|1|0.00|0.00|现金||"),
                // The business's name explains every voucher line; the texts around the accounts stay.
                QStringLiteral("V 1|1-1|2009-01-12|0|业务自动生成|1"),
                QStringLiteral("D 1|收'回'货款|1002|995.00|0.00"),
                QStringLiteral("D 1|收'回'货款|550303|5.00|0.00"),
                QStringLiteral("D 1|收'回'货款|1131|0.00|1000.00"),
                QStringLiteral("D 1|收'回'货款|1001|0.00|0.00"),
            }));

  // Loaded back in the order entered, without kind and AllowDelete.
  const std::optional<ClsServiceMaster> loaded = ModInputService::LoadServiceMaster(1);
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(loaded->BillType, 0);
  EXPECT_EQ(loaded->EnterDate, QDate(2009, 1, 12));
  EXPECT_EQ(loaded->Exp, master.Exp);
  ASSERT_EQ(loaded->ServiceDetail.size(), master.ServiceDetail.size());
  for (size_t i = 0; i < master.ServiceDetail.size(); ++i) {
    const ClsServiceDetail& a = loaded->ServiceDetail[i];
    const ClsServiceDetail& b = master.ServiceDetail[i];
    EXPECT_EQ(QStringList({a.AccCode, a.SelectAccCode, a.FrontDes, a.AfterDes, a.AllowDelete}),
              QStringList({b.AccCode, b.SelectAccCode, b.FrontDes, b.AfterDes, QString()}))
        << i;
    EXPECT_EQ(std::tuple(a.AccJD, a.IsDisplay, a.DebitAmount, a.CreditAmount),
              std::tuple(b.AccJD, b.IsDisplay, b.DebitAmount, b.CreditAmount))
        << i;
  }
  EXPECT_FALSE(ModInputService::LoadServiceMaster(2).has_value());

  // The next record takes the next numbers.
  const auto second = Insert(Receipt(QDate(2009, 1, 13)));
  EXPECT_EQ(std::tuple(second.recordId, second.voucherId), std::tuple(2, 2));
  EXPECT_EQ(NumbersOf(kReceipt), QStringLiteral("1:1 1:2"));
}

TEST_F(ServiceJournalTest, TheVoucherTakesTheSetsTypeAndTheNextNumberOfItsMonth) {
  // Receipts 1..30 in March and 1..5 in April: a receipt in April is the sixth.
  StoreRun(kReceipt, QDate(2009, 3, 10), 30);
  StoreRun(kReceipt, QDate(2009, 4, 10), 5);
  StoreRun(4, QDate(2009, 4, 2), 2);
  const struct {
    int scheme;  // AWI_BillType
    qint16 kind;
    const char* expected;  // type-no of the voucher
  } cases[] = {{1, kReceipt, "1-6"}, {1, kTransfer, "3-1"}, {1, kPayment, "2-1"}, {0, kReceipt, "4-3"},
               {0, kTransfer, "4-4"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.scheme << " " << c.kind);
    Exec(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_BillType = ?"), {c.scheme});
    ClsServiceMaster master = Receipt(QDate(2009, 4, 28));
    master.BillType = c.kind;
    const auto result = Insert(master);
    ASSERT_EQ(result.outcome, ModInputService::Outcome::Written);
    EXPECT_EQ(Value(QStringLiteral("SELECT VCH_BillType || '-' || VCH_No FROM TBL_BillMaster WHERE VCH_ServiceID = ?"),
                    {result.recordId}),
              QString::fromLatin1(c.expected));
    // The record keeps the business's kind whatever type its voucher has.
    EXPECT_EQ(Value(QStringLiteral("SELECT SVM_BillType FROM TBL_ServiceMaster WHERE SVM_MasterId = ?"),
                    {result.recordId}),
              QString::number(c.kind));
  }
}

TEST_F(ServiceJournalTest, AChangeRewritesDateAndLinesAndAMoveLeavesBothMonthsGapless) {
  StoreRun(kReceipt, QDate(2009, 1, 5), 1);   // 1-1
  const qint32 id = Insert(Receipt(QDate(2009, 1, 12))).recordId;  // 1-2
  StoreRun(kReceipt, QDate(2009, 1, 20), 1);  // 1-3 (stored as number 1: renumber below)
  Exec(QStringLiteral("UPDATE TBL_BillMaster SET VCH_No = 3 WHERE VCH_MasterId = 3"));
  StoreRun(kReceipt, QDate(2009, 2, 3), 2);   // 2-1, 2-2
  ASSERT_EQ(NumbersOf(kReceipt), QStringLiteral("1:1 1:2 1:3 2:1 2:2"));

  // Within the month: the number stays, date and lines are the new ones, kind and name the old.
  ClsServiceMaster changed = Receipt(QDate(2009, 1, 25), 300);
  changed.BillType = kTransfer;
  changed.Exp = QStringLiteral("别的名字");
  changed.ServiceDetail.pop_back();
  changed.AddServiceDetail(Detail("1131", 2, 200, 1));
  changed.AddServiceDetail(Detail("1133", 2, 100, 2));
  ASSERT_EQ(ModInputService::UpdateServiceMaster(id, changed), ModInputService::Outcome::Written);
  EXPECT_EQ(NumbersOf(kReceipt), QStringLiteral("1:1 1:2 1:3 2:1 2:2"));
  EXPECT_EQ(Rows(QStringLiteral("SELECT SVM_BillType || '|' || SVM_EnterDate || '|' || SVM_Exp FROM TBL_ServiceMaster")),
            QStringList{QStringLiteral("1|2009-01-25|收'回'货款")});
  EXPECT_EQ(Rows(QStringLiteral("SELECT SVD_AccCode || ':' || (SVD_DebitAmount + SVD_CreditAmount) FROM "
                                "TBL_ServiceDetail ORDER BY ID")),
            (QStringList{QStringLiteral("1002:295.0"), QStringLiteral("550303:5.0"), QStringLiteral("1131:200.0"),
                         QStringLiteral("1133:100.0")}));
  EXPECT_EQ(Rows(QStringLiteral("SELECT DTL_Explanation || '|' || DTL_AccountCode || '|' || VCH_EnterDate || '|' || "
                                "VCH_No || '|' || VCH_Enter FROM TBL_BillDetail JOIN TBL_BillMaster ON VCH_MasterId = "
                                "DTL_MasterId WHERE VCH_ServiceID = 1 ORDER BY DTL_DetailId")),
            (QStringList{QStringLiteral("收'回'货款|1002|2009-01-25|2|业务自动生成"),
                         QStringLiteral("收'回'货款|550303|2009-01-25|2|业务自动生成"),
                         QStringLiteral("收'回'货款|1131|2009-01-25|2|业务自动生成"),
                         QStringLiteral("收'回'货款|1133|2009-01-25|2|业务自动生成")}));

  // Into February: last there, and January closes up behind it. Back again: last in January.
  ASSERT_EQ(ModInputService::UpdateServiceMaster(id, Receipt(QDate(2009, 2, 14))), ModInputService::Outcome::Written);
  EXPECT_EQ(NumbersOf(kReceipt), QStringLiteral("1:1 1:2 2:1 2:2 2:3"));
  EXPECT_EQ(Value(QStringLiteral("SELECT VCH_No FROM TBL_BillMaster WHERE VCH_ServiceID = ?"), {id}), QStringLiteral("3"));
  ASSERT_EQ(ModInputService::UpdateServiceMaster(id, Receipt(QDate(2009, 1, 2))), ModInputService::Outcome::Written);
  EXPECT_EQ(NumbersOf(kReceipt), QStringLiteral("1:1 1:2 1:3 2:1 2:2"));
  EXPECT_EQ(Value(QStringLiteral("SELECT VCH_No || ' ' || VCH_EnterDate FROM TBL_BillMaster WHERE VCH_ServiceID = ?"),
                  {id}),
            QStringLiteral("3 2009-01-02"));
  EXPECT_EQ(Count(QStringLiteral("TBL_BillMaster")), 5);
  EXPECT_TRUE(prompter.Texts().isEmpty());
}

TEST_F(ServiceJournalTest, ARecordWhoseVoucherIsGoneGetsOneAgainOnItsChange) {
  const qint32 id = Insert(Receipt(QDate(2009, 1, 12))).recordId;
  Exec(QStringLiteral("DELETE FROM TBL_BillMaster"));
  StoreRun(kReceipt, QDate(2009, 1, 3), 1);
  ASSERT_EQ(ModInputService::UpdateServiceMaster(id, Receipt(QDate(2009, 1, 15), 50)),
            ModInputService::Outcome::Written);
  EXPECT_EQ(Value(QStringLiteral("SELECT VCH_BillType || '-' || VCH_No || ' ' || VCH_Enter || ' ' || count(*) FROM "
                                 "TBL_BillMaster WHERE VCH_ServiceID = ?"),
                  {id}),
            QStringLiteral("1-2 业务自动生成 1"));
  EXPECT_EQ(Value(QStringLiteral("SELECT sum(DTL_DebitAmount) FROM TBL_BillDetail JOIN TBL_BillMaster ON "
                                 "VCH_MasterId = DTL_MasterId WHERE VCH_ServiceID = ?"),
                  {id}),
            QStringLiteral("50"));
}

TEST_F(ServiceJournalTest, ADeleteRemovesRecordLinesVoucherAndVoucherLinesAndClosesTheGap) {
  StoreRun(kReceipt, QDate(2009, 1, 5), 1);
  const qint32 first = Insert(Receipt(QDate(2009, 1, 12))).recordId;
  const qint32 second = Insert(Receipt(QDate(2009, 1, 13), 70)).recordId;
  ASSERT_EQ(ModInputService::DeleteServiceMaster(first), ModInputService::Outcome::Written);
  EXPECT_EQ(NumbersOf(kReceipt), QStringLiteral("1:1 1:2"));
  // Left: the other record with its lines and voucher, and the voucher stored beside them.
  const struct {
    const char* table;
    int rows;
  } left[] = {{"TBL_ServiceMaster", 1}, {"TBL_ServiceDetail", 3}, {"TBL_BillMaster", 2}, {"TBL_BillDetail", 5}};
  for (const auto& t : left) EXPECT_EQ(Count(QString::fromLatin1(t.table)), t.rows) << t.table;
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM TBL_ServiceDetail WHERE SVD_MasterId <> ?"), {second}),
            QStringLiteral("0"));
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM TBL_BillDetail d JOIN TBL_BillMaster m ON m.VCH_MasterId = "
                                 "d.DTL_MasterId WHERE m.VCH_ServiceID = ?"),
                  {second}),
            QStringLiteral("3"));
  EXPECT_TRUE(prompter.Texts().isEmpty());
}

TEST_F(ServiceJournalTest, AReviewedOrPostedVoucherRefusesChangeAndDelete) {
  const qint32 id = Insert(Receipt(QDate(2009, 1, 12))).recordId;
  for (int status : {1, 2}) {
    SCOPED_TRACE(status);
    Exec(QStringLiteral("UPDATE TBL_BillMaster SET VCH_Status = ?"), {status});
    const QStringList before = Everything();
    prompter.Clear();
    EXPECT_EQ(ModInputService::UpdateServiceMaster(id, Receipt(QDate(2009, 1, 20), 5)),
              ModInputService::Outcome::Refused);
    EXPECT_EQ(ModInputService::DeleteServiceMaster(id), ModInputService::Outcome::Refused);
    EXPECT_EQ(prompter.Texts(), (QStringList{QStringLiteral("该凭证已审核或已记账，不能修改。"),
                                             QStringLiteral("该凭证已审核或已记账，不能删除。")}));
    EXPECT_EQ(prompter.Messages()[0].icon, Msg::Exclamation);
    EXPECT_EQ(Everything(), before);
  }
  Exec(QStringLiteral("UPDATE TBL_BillMaster SET VCH_Status = 0"));
  EXPECT_EQ(ModInputService::DeleteServiceMaster(id), ModInputService::Outcome::Written);
}

// A voucher a reversing voucher negates stays while the reversal does: its month reopened and its
// review taken back, it is at state 0 again, yet changing or deleting the record would rewrite or
// remove it under the reversal. Only the record's own voucher counts.
TEST_F(ServiceJournalTest, ARecordWhoseVoucherIsReversedIsNeitherChangedNorDeleted) {
  StoreRun(kReceipt, QDate(2009, 1, 5), 1);                        // 收-1, id 1
  const qint32 id = Insert(Receipt(QDate(2009, 1, 12))).recordId;  // 收-2, id 2
  const qint32 other = Insert(Receipt(QDate(2009, 1, 13), 70)).recordId;  // 收-3, id 3
  // 收-4 reverses the record's voucher; 收-5 reverses the voucher stored beside the records.
  StoreRun(kReceipt, QDate(2009, 1, 31), 2);
  Exec(QStringLiteral("UPDATE TBL_BillMaster SET VCH_No = VCH_MasterId WHERE VCH_MasterId > 3"));
  Exec(QStringLiteral("UPDATE TBL_BillMaster SET VCH_RelatedID = 2, VCH_RedBlue = 1 WHERE VCH_MasterId = 4"));
  Exec(QStringLiteral("UPDATE TBL_BillMaster SET VCH_RelatedID = 1, VCH_RedBlue = 1 WHERE VCH_MasterId = 5"));
  const QStringList before = Everything();
  const QString refusal = QStringLiteral("凭证[收-002]已被冲销，请先删除冲销凭证。");

  EXPECT_EQ(ModInputService::UpdateServiceMaster(id, Receipt(QDate(2009, 1, 20), 5)),
            ModInputService::Outcome::Refused);
  EXPECT_EQ(ModInputService::UpdateServiceMaster(id, Receipt(QDate(2009, 2, 20), 5)),
            ModInputService::Outcome::Refused);
  EXPECT_EQ(ModInputService::DeleteServiceMaster(id), ModInputService::Outcome::Refused);
  ASSERT_EQ(prompter.Texts(), QStringList(3, refusal));
  EXPECT_EQ(prompter.Messages()[0].icon, Msg::Exclamation);
  EXPECT_EQ(Everything(), before);

  // A record whose voucher nothing reverses changes and goes as ever.
  prompter.Clear();
  EXPECT_EQ(ModInputService::UpdateServiceMaster(other, Receipt(QDate(2009, 1, 14), 80)),
            ModInputService::Outcome::Written);
  EXPECT_EQ(ModInputService::DeleteServiceMaster(other), ModInputService::Outcome::Written);
  EXPECT_TRUE(prompter.Texts().isEmpty());
  EXPECT_EQ(NumbersOf(kReceipt), QStringLiteral("1:1 1:2 1:3 1:4"));

  // Once the reversal is gone, so may the record be.
  Exec(QStringLiteral("DELETE FROM TBL_BillMaster WHERE VCH_MasterId = 4"));
  EXPECT_EQ(ModInputService::UpdateServiceMaster(id, Receipt(QDate(2009, 1, 20), 5)),
            ModInputService::Outcome::Written);
  EXPECT_EQ(ModInputService::DeleteServiceMaster(id), ModInputService::Outcome::Written);
  EXPECT_TRUE(prompter.Texts().isEmpty());
}

// Unread, a reversal could name the voucher: neither command goes ahead on a guess.
TEST_F(ServiceJournalTest, WhetherTheVoucherIsReversedUnreadFailsChangeAndDelete) {
  const qint32 id = Insert(Receipt(QDate(2009, 1, 12))).recordId;
  const QStringList before = Everything();
  Exec(QStringLiteral("ALTER TABLE TBL_BillMaster RENAME COLUMN VCH_RelatedID TO Unread"));
  const ModInputService::Outcome updated = ModInputService::UpdateServiceMaster(id, Receipt(QDate(2009, 1, 20), 5));
  const ModInputService::Outcome deleted = ModInputService::DeleteServiceMaster(id);
  Exec(QStringLiteral("ALTER TABLE TBL_BillMaster RENAME COLUMN Unread TO VCH_RelatedID"));
  EXPECT_EQ(updated, ModInputService::Outcome::Failed);
  EXPECT_EQ(deleted, ModInputService::Outcome::Failed);
  EXPECT_EQ(prompter.Texts(), QStringList(2, kFailed));
  EXPECT_EQ(Everything(), before);
}

TEST_F(ServiceJournalTest, ARecordThatDoesNotBalanceIsRefusedBeforeAnythingIsWritten) {
  const qint32 id = Insert(Receipt(QDate(2009, 1, 12))).recordId;
  const QStringList before = Everything();
  ClsServiceMaster unbalanced = Receipt(QDate(2009, 1, 14));
  unbalanced.ServiceDetail[0].DebitAmount += 0.01;
  // Cents that only binary noise makes differ still balance.
  ClsServiceMaster noisy = Receipt(QDate(2009, 1, 14), 0.3);
  noisy.ServiceDetail[0].DebitAmount = 0.1 + 0.2 - 0.2;
  noisy.ServiceDetail[1].DebitAmount = 0.2;
  ASSERT_EQ(ModInputService::InsertServiceMaster(unbalanced).outcome, ModInputService::Outcome::Refused);
  ASSERT_EQ(ModInputService::UpdateServiceMaster(id, unbalanced), ModInputService::Outcome::Refused);
  EXPECT_EQ(prompter.Texts(), QStringList(2, QStringLiteral("借贷金额不相等，请核对。")));
  EXPECT_EQ(Everything(), before);
  EXPECT_EQ(ModInputService::UpdateServiceMaster(id, noisy), ModInputService::Outcome::Written);
}

TEST_F(ServiceJournalTest, ALineOnAnAccountThatNeedsLineDetailsIsRefusedBeforeAnythingIsWritten) {
  AddDetailAccounts();
  const qint32 id = Insert(Receipt(QDate(2009, 1, 12))).recordId;
  ASSERT_GT(id, 0);
  for (const DetailAccountKind& kind : kDetailAccountKinds) {
    SCOPED_TRACE(kind.what);
    // The bank fee booked on the account instead: the record still balances.
    ClsServiceMaster master = Receipt(QDate(2009, 1, 14));
    master.ServiceDetail[1].AccCode = QString::fromLatin1(kind.code);
    const QStringList before = Everything();
    prompter.Clear();
    const ModInputService::InsertResult inserted = Insert(master);
    if (!kind.needsDetails) {
      EXPECT_EQ(inserted.outcome, ModInputService::Outcome::Written);
      EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM TBL_BillDetail WHERE DTL_MasterId = ? AND "
                                     "DTL_AccountCode = ?"),
                      {inserted.voucherId, QString::fromLatin1(kind.code)}),
                QStringLiteral("1"));
      EXPECT_EQ(ModInputService::UpdateServiceMaster(id, master), ModInputService::Outcome::Written);
      EXPECT_TRUE(prompter.Texts().isEmpty());
      continue;
    }
    EXPECT_EQ(inserted.outcome, ModInputService::Outcome::Refused);
    EXPECT_EQ(ModInputService::UpdateServiceMaster(id, master), ModInputService::Outcome::Refused);
    EXPECT_EQ(prompter.Texts(), QStringList(2, kDetailAccountRefusal));
    EXPECT_EQ(prompter.Messages()[0].icon, Msg::Information);
    EXPECT_EQ(Everything(), before);
  }
}

// A line's account given a sub-account, or deleted, after the sheet offered it (by another copy
// of the program, or while the sheet stood open) cannot take the line: a voucher line takes a leaf.
TEST_F(ServiceJournalTest, ALineOnAnAccountNoLongerALeafOrGoneIsRefusedBeforeAnythingIsWritten) {
  const qint32 id = Insert(Receipt(QDate(2009, 1, 12))).recordId;
  ASSERT_GT(id, 0);
  struct Case {
    const char* what;
    const char* change;
    const char* said;
  };
  const Case cases[] = {
      {"given a sub-account", "INSERT INTO TBL_Account (ACC_Code, ACC_Name, ACC_JC) VALUES ('55030301', '手续费', 3)",
       "550303科目代码不是最子级科目，请重新输入。"},
      {"deleted", "DELETE FROM TBL_Account WHERE ACC_Code = '550303'", "该科目代码不存在，请重新输入。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_GE(Database::ExecuteSql(QString::fromUtf8(c.change)), 0) << Database::LastError().toStdString();
    const QStringList before = Everything();
    prompter.Clear();
    EXPECT_EQ(Insert(Receipt(QDate(2009, 1, 14))).outcome, ModInputService::Outcome::Refused);
    EXPECT_EQ(ModInputService::UpdateServiceMaster(id, Receipt(QDate(2009, 1, 14))), ModInputService::Outcome::Refused);
    EXPECT_EQ(prompter.Texts(), QStringList(2, QString::fromUtf8(c.said)));
    EXPECT_EQ(Everything(), before);
    ASSERT_GE(Database::ExecuteSql(QStringLiteral("DELETE FROM TBL_Account WHERE ACC_Code = '55030301'")), 0);
  }
}

// An account whose record cannot be read inside the write tells nothing of whether it needs line
// details: the write fails and says which file could not be read and why, rather than taking the
// account for one that needs none.
TEST_F(ServiceJournalTest, AnAccountThatCannotBeReadInTheWriteFailsItAndSaysWhy) {
  const qint32 id = Insert(Receipt(QDate(2009, 1, 12))).recordId;
  ASSERT_GT(id, 0);
  const QStringList before = Everything();
  prompter.Clear();
  ModInputService::Outcome inserted = ModInputService::Outcome::Written;
  ModInputService::Outcome updated = ModInputService::Outcome::Written;
  QString said;
  {
    const UnreadRows unread(QStringLiteral("TBL_Account"), QStringLiteral("ACC_Name"),
                            QStringLiteral("ACC_Code = '550303'"));
    said = UnreadRows::Said(kFailed);
    inserted = Insert(Receipt(QDate(2009, 1, 14))).outcome;
    updated = ModInputService::UpdateServiceMaster(id, Receipt(QDate(2009, 1, 14), 9));
  }
  EXPECT_EQ(inserted, ModInputService::Outcome::Failed);
  EXPECT_EQ(updated, ModInputService::Outcome::Failed);
  EXPECT_EQ(prompter.Texts(), QStringList(2, said));
  EXPECT_EQ(Everything(), before);
}

TEST_F(ServiceJournalTest, AFailureAnywhereChangesNothingAndSaysSo) {
  StoreRun(kReceipt, QDate(2009, 1, 5), 1);
  const qint32 id = Insert(Receipt(QDate(2009, 1, 12))).recordId;
  StoreRun(kReceipt, QDate(2009, 1, 25), 1);
  Exec(QStringLiteral("UPDATE TBL_BillMaster SET VCH_No = 3 WHERE VCH_MasterId = 3"));
  const QStringList before = Everything();
  const struct {
    const char* what;
    const char* trigger;  // fails the operation's last statements
    std::function<ModInputService::Outcome()> run;
  } cases[] = {
      {"insert, at its voucher's last line",
       "CREATE TRIGGER Fail BEFORE INSERT ON TBL_BillDetail WHEN NEW.DTL_AccountCode = '1131' "
       "BEGIN SELECT RAISE(ABORT, 'x'); END",
       [] { return ModInputService::InsertServiceMaster(Receipt(QDate(2009, 1, 14))).outcome; }},
      {"insert, at its link to the record",
       "CREATE TRIGGER Fail BEFORE UPDATE OF VCH_ServiceID ON TBL_BillMaster BEGIN SELECT RAISE(ABORT, 'x'); END",
       [] { return ModInputService::InsertServiceMaster(Receipt(QDate(2009, 1, 14))).outcome; }},
      {"change into another month, at the voucher's last line",
       "CREATE TRIGGER Fail BEFORE INSERT ON TBL_BillDetail WHEN NEW.DTL_AccountCode = '1131' "
       "BEGIN SELECT RAISE(ABORT, 'x'); END",
       [id] { return ModInputService::UpdateServiceMaster(id, Receipt(QDate(2009, 2, 14), 9)); }},
      {"change, at the record's lines",
       "CREATE TRIGGER Fail BEFORE INSERT ON TBL_ServiceDetail BEGIN SELECT RAISE(ABORT, 'x'); END",
       [id] { return ModInputService::UpdateServiceMaster(id, Receipt(QDate(2009, 1, 14), 9)); }},
      {"delete, at closing the gap",
       "CREATE TRIGGER Fail BEFORE UPDATE OF VCH_No ON TBL_BillMaster BEGIN SELECT RAISE(ABORT, 'x'); END",
       [id] { return ModInputService::DeleteServiceMaster(id); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Exec(QString::fromLatin1(c.trigger));
    prompter.Clear();
    EXPECT_EQ(c.run(), ModInputService::Outcome::Failed);
    EXPECT_EQ(prompter.Texts(), QStringList{kFailed});
    Exec(QStringLiteral("DROP TRIGGER Fail"));
    EXPECT_EQ(Everything(), before);
  }
  // A record that is not there is neither changed nor deleted: another copy deleted it, and a retry
  // could never do either.
  prompter.Clear();
  EXPECT_EQ(ModInputService::UpdateServiceMaster(99, Receipt(QDate(2009, 1, 14))), ModInputService::Outcome::Gone);
  EXPECT_EQ(ModInputService::DeleteServiceMaster(99), ModInputService::Outcome::Gone);
  EXPECT_EQ(prompter.Texts(), QStringList(2, QStringLiteral("该凭证已被其它程序删除。")));
  EXPECT_EQ(Everything(), before);
}

class OlderYearFileJournalTest : public TempProgramFolder {};

TEST_F(OlderYearFileJournalTest, GetsTheJournalTablesWhenOpened) {
  MakeSetFileAtVersion(QStringLiteral("旧账"), 2009, 15);
  ASSERT_TRUE(OpenAsCurrentSet(QStringLiteral("旧账"), 2009));
  const auto result = ModInputService::InsertServiceMaster(Receipt(QDate(2009, 1, 12)));
  ASSERT_EQ(result.outcome, ModInputService::Outcome::Written);
  ASSERT_TRUE(ModInputService::LoadServiceMaster(result.recordId).has_value());
  EXPECT_EQ(ModInputService::LoadServiceMaster(result.recordId)->ServiceDetail.size(), 3u);
  EXPECT_EQ(ModInputService::DeleteServiceMaster(result.recordId), ModInputService::Outcome::Written);
  EXPECT_EQ(Database::GetValue(QStringLiteral("SELECT count(*) FROM TBL_ServiceDetail"))->ToInt(), 0);
}

}  // namespace
