// The reversing voucher: the refusals in their order, the date by the closed periods and the clock,
// the negated lines with their business numbers, and the negated item rows written with it.

#include <QObject>
#include <gtest/gtest.h>

#include "data/User.h"
#include "platform/Clock.h"
#include "vouchers/BillActions.h"
#include "vouchers/BillLoad.h"
#include "vouchers/BillStore.h"
#include "vouchers/VoucherFixture.h"
#include "vouchers/VoucherNotice.h"

namespace {

constexpr qint16 kJournal = 4;  // 记账, the one type of scheme 0

// 记账-5 of 20 April 2009 (id 1), posted; its receivable line settles business number WB001, whose
// item row the editor wrote when the voucher was saved.
class BillReverseTest : public VoucherFixture {
 protected:
  void SetUp() override {
    VoucherFixture::SetUp();
    Exec(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_BillType = 0"));
    chief.UserName = QStringLiteral("李四");
    chief.UserAuth = ClsUser::Supervisor;
    connection_ = QObject::connect(&VoucherNotice::Instance(), &VoucherNotice::vouchersChanged, [this] { ++notices; });
  }
  void TearDown() override {
    QObject::disconnect(connection_);
    VoucherFixture::TearDown();
  }

  // Puts the year back to the source alone, in the state and with the tag, the first `closed`
  // periods closed and today as given.
  void Reset(int status, const QString& checked, int closed, const QDate& today) {
    Exec(QStringLiteral("DELETE FROM TBL_BillMaster"));
    Exec(QStringLiteral("DELETE FROM TBL_Business"));
    ClsBillMaster source = Voucher(1, kJournal, 5, QDate(2009, 4, 20),
                                   {{.explanation = QStringLiteral("收货款"), .account = QStringLiteral("1002"),
                                     .debit = 1000, .currencyDebit = 146.3},
                                    {.explanation = QStringLiteral("收货款"), .account = QStringLiteral("1131"),
                                     .credit = 1000, .customer = QStringLiteral("C01"), .bankBill = QStringLiteral("B7")},
                                    {.explanation = QString(), .account = QStringLiteral("1001"), .debit = -50},
                                    {.explanation = QStringLiteral("调整"), .account = QStringLiteral("5101"),
                                     .credit = -50, .quantityCredit = -2, .department = QStringLiteral("D1")}},
                                   QStringLiteral("张三"));
    source.Status = static_cast<qint16>(status);
    source.Checked = checked;
    source.Remark = QStringLiteral("备注");
    ASSERT_TRUE(ModBill::InsertBill(source));
    Exec(QStringLiteral("UPDATE TBL_BillDetail SET DTL_No = 'WB001' WHERE DTL_AccountCode = '1131'"));
    Exec(QStringLiteral("INSERT INTO TBL_Business (DTL_MasterId, DTL_AccountCode, DTL_CreditAmount, DTL_CustomerID, "
                        "DTL_No, DTL_Date, DTL_BillNoType) VALUES (1, '1131', 1000, 'C01', 'WB001', '2009-04-20', '4:1')"));
    Exec(QStringLiteral("UPDATE TBL_Range SET Flag = (Range <= ?)"), {closed});
    Platform::SetClock([today] { return QDateTime(today, QTime(9, 0)); });
    prompter.Clear();
    notices = 0;
  }

  static QString Header(qint32 id) {
    return Value(QStringLiteral("SELECT VCH_BillType || '-' || VCH_No || '|' || VCH_EnterDate || '|' || VCH_Attachment || "
                                "'|' || VCH_Enter || '|' || ifnull(VCH_Remark, '-') || '|' || VCH_Status || '|' || "
                                "VCH_RedBlue || '|' || VCH_RelatedID || '|' || ifnull(VCH_Checked, '-') || '|' || "
                                "ifnull(VCH_Post, '-') FROM TBL_BillMaster WHERE VCH_MasterId = ?"),
                 {id});
  }
  // The rows of a table for a voucher, in the order written.
  static QStringList Rows(const QString& table, qint32 id, const QString& extra = QString()) {
    const std::optional<Recordset> rs = Database::GetRecordset(
        QStringLiteral("SELECT DTL_Explanation, DTL_AccountCode, DTL_DebitAmount, DTL_CreditAmount, DTL_CurrencyDebit, "
                       "DTL_CurrencyCredit, DTL_QuantityDebit, DTL_QuantityCredit, ifnull(DTL_CustomerID, '-'), "
                       "ifnull(DTL_DepartmentID, '-'), ifnull(DTL_BankBillCode, '-'), ifnull(DTL_No, '-'), DTL_Date") +
            extra + QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE DTL_MasterId = ? ORDER BY DTL_DetailId"),
        {id});
    QStringList rows;
    if (!rs) return rows;
    for (int r = 0; r < rs->RecordCount(); ++r) {
      QStringList fields;
      for (int c = 0; c < rs->FieldCount(); ++c) fields << rs->Value(r, c).ToString();
      rows << fields.join(QLatin1Char('|'));
    }
    return rows;
  }

  // Only the source stands, with its four lines and its one item row, and no list was told.
  void ExpectNothingWritten() const {
    EXPECT_EQ(Count(QStringLiteral("TBL_BillMaster")), 1);
    EXPECT_EQ(Count(QStringLiteral("TBL_BillDetail")), 4);
    EXPECT_EQ(Count(QStringLiteral("TBL_Business")), 1);
    EXPECT_EQ(notices, 0);
  }

  ClsUser chief;
  int notices = 0;

 private:
  QMetaObject::Connection connection_;
};

TEST_F(BillReverseTest, APostedVoucherOfAnOpenMonthIsReversedOnItsDateWithNegatedLinesAndItemRows) {
  Reset(2, QStringLiteral("王五"), 3, QDate(2009, 6, 1));
  const BillActions::ReverseResult result = BillActions::DoModify(1, chief);
  EXPECT_EQ(result.outcome, BillActions::Outcome::Done);
  ASSERT_EQ(result.showId, 2);
  EXPECT_TRUE(prompter.Texts().isEmpty());
  EXPECT_EQ(notices, 1);

  EXPECT_EQ(Header(2), QStringLiteral("4-6|2009-04-20|0|李四|备注|0|1|1|-|-"));
  // The source's lines in the order the store gives them, each amount negated on its own side.
  const QString text = QStringLiteral("冲销 2009年04月20日 记账-5");
  const QStringList lines = {
      text + QStringLiteral("|1002|-1000|0|-146.3|0|0|0|-|-|-|-|2009-04-20"),
      text + QStringLiteral("|1131|0|-1000|0|0|0|0|C01|-|B7|WB001|2009-04-20"),
      text + QStringLiteral("|5101|0|50|0|0|0|2|-|D1|-|-|2009-04-20"),
      QStringLiteral("|1001|50|0|0|0|0|0|-|-|-|-|2009-04-20"),  // an empty explanation stays empty
  };
  EXPECT_EQ(Rows(QStringLiteral("TBL_BillDetail"), 2), lines);

  // One item row per line, unverified, "no item" as '' as the item ledger keeps it.
  const QStringList items = {
      text + QStringLiteral("|1002|-1000|0|-146.3|0|0|0|||-|-|2009-04-20|0|4:2"),
      text + QStringLiteral("|1131|0|-1000|0|0|0|0|C01||B7|WB001|2009-04-20|0|4:2"),
      text + QStringLiteral("|5101|0|50|0|0|0|2||D1|-|-|2009-04-20|0|4:2"),
      QStringLiteral("|1001|50|0|0|0|0|0|||-|-|2009-04-20|0|4:2"),
  };
  EXPECT_EQ(Rows(QStringLiteral("TBL_Business"), 2, QStringLiteral(", DTL_Status, DTL_BillNoType")), items);
  // The reversed item nets to zero in the item ledger.
  EXPECT_EQ(Value(QStringLiteral("SELECT sum(DTL_DebitAmount) || '|' || sum(DTL_CreditAmount) FROM TBL_Business "
                                 "WHERE DTL_No = 'WB001' AND DTL_AccountCode = '1131'")),
            QStringLiteral("0.0|0.0"));

  // The store gives the reversal back as a red voucher related to its source.
  const std::optional<ClsBillMaster> red = ModBill::GetBill(2);
  ASSERT_TRUE(red.has_value());
  EXPECT_EQ(red->RedBlue, 1);
  EXPECT_EQ(red->RelatedID, 1);
  EXPECT_DOUBLE_EQ(red->DebitSum(), -950);
  EXPECT_DOUBLE_EQ(red->CreditSum(), -950);
}

TEST_F(BillReverseTest, DateRuleAndRefusalsInTheirOrder) {
  const struct {
    const char* name;
    int status;
    QString checked;
    int closed;
    QDate today;
    BillActions::Outcome outcome;
    const char* message;
    const char* header;  // of the reversal (id 2) when one is made
    QString start = QStringLiteral("2009-01-01");  // the set's start date
  } cases[] = {
      {"month open", 2, QString(), 0, QDate(2009, 6, 1), BillActions::Outcome::Done, "", "4-6|2009-04-20"},
      {"month closed: first day of the current period", 2, QString(), 4, QDate(2009, 6, 1), BillActions::Outcome::Done,
       "", "4-1|2009-05-01"},
      {"december the current period", 2, QString(), 11, QDate(2010, 1, 5), BillActions::Outcome::Done, "",
       "4-1|2009-12-01"},
      {"year closed", 2, QString(), 12, QDate(2010, 1, 5), BillActions::Outcome::Refused,
       "本年度已结账,请到下年度账套手工输入调整凭证。", ""},
      {"fiscal year after today's year", 2, QString(), 0, QDate(2008, 12, 31), BillActions::Outcome::Refused,
       "系统日期设置不正确,请调整。", ""},
      {"fiscal year before today's year", 2, QString(), 0, QDate(2011, 2, 1), BillActions::Outcome::Done, "",
       "4-6|2009-04-20"},
      {"carry-forward", 2, ModBill::kCarryForwardTag, 0, QDate(2009, 6, 1), BillActions::Outcome::Refused,
       "该凭证是机制凭证，无法冲销。", ""},
      {"exchange adjustment", 2, ModBill::kExchangeAdjustTag, 0, QDate(2009, 6, 1), BillActions::Outcome::Refused,
       "该凭证是机制凭证，无法冲销。", ""},
      // The cards count a depreciation run's month as charged by its dates: reversed, they would
      // stay ahead of the ledger for good. The month is charged again by its run instead.
      {"depreciation", 2, ModBill::kDepreciationTag, 0, QDate(2009, 6, 1), BillActions::Outcome::Refused,
       "该凭证是计提折旧凭证，不能冲销。如需更正，请在该月重新计提折旧（该月已结账的，请先反结账）。", ""},
      {"depreciation, month closed", 2, ModBill::kDepreciationTag, 4, QDate(2009, 6, 1), BillActions::Outcome::Refused,
       "该凭证是计提折旧凭证，不能冲销。如需更正，请在该月重新计提折旧（该月已结账的，请先反结账）。", ""},
      {"entered", 0, QString(), 0, QDate(2009, 6, 1), BillActions::Outcome::Refused, "该凭证还没有记账，无法冲销。",
       ""},
      {"reviewed", 1, QStringLiteral("王五"), 0, QDate(2009, 6, 1), BillActions::Outcome::Refused,
       "该凭证还没有记账，无法冲销。", ""},
      // A machine tag is judged before the state.
      {"machine and reviewed", 1, ModBill::kCarryForwardTag, 0, QDate(2009, 6, 1), BillActions::Outcome::Refused,
       "该凭证是机制凭证，无法冲销。", ""},
      // An opening voucher of a set started mid-month: never before the start date, where it would
      // count in no period.
      {"open month, started after the voucher", 2, QString(), 0, QDate(2009, 6, 1), BillActions::Outcome::Done, "",
       "4-6|2009-04-25", "2009-04-25"},
      {"closed month, started in the current period", 2, QString(), 4, QDate(2009, 6, 1), BillActions::Outcome::Done,
       "", "4-1|2009-05-10", "2009-05-10"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Reset(c.status, c.checked, c.closed, c.today);
    Exec(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_ZTQYRQ = ?"), {c.start});
    const BillActions::ReverseResult result = BillActions::DoModify(1, chief);
    EXPECT_EQ(result.outcome, c.outcome);
    const QString message = QString::fromUtf8(c.message);
    EXPECT_EQ(prompter.Texts(), message.isEmpty() ? QStringList() : QStringList{message});
    if (!message.isEmpty()) {
      EXPECT_EQ(prompter.Messages().front().icon, Msg::Exclamation);
    }
    if (c.outcome == BillActions::Outcome::Done) {
      EXPECT_EQ(result.showId, 2);
      EXPECT_TRUE(Header(2).startsWith(QString::fromUtf8(c.header))) << Header(2).toStdString();
      EXPECT_EQ(Count(QStringLiteral("TBL_Business")), 5);
    } else {
      EXPECT_EQ(result.showId, 0);
      EXPECT_EQ(Count(QStringLiteral("TBL_BillMaster")), 1);
      EXPECT_EQ(Count(QStringLiteral("TBL_Business")), 1);
    }
  }
}

TEST_F(BillReverseTest, ASecondReversalShowsTheFirstAndAReversalIsNeverReversed) {
  Reset(2, QString(), 0, QDate(2009, 6, 1));
  ASSERT_EQ(BillActions::DoModify(1, chief).showId, 2);
  const struct {
    qint32 id;
    BillActions::Outcome outcome;
    qint32 showId;
    const char* message;
  } cases[] = {
      {1, BillActions::Outcome::Refused, 2, "该凭证已有冲销凭证，无法冲销。"},
      {2, BillActions::Outcome::Refused, 0, "该凭证已是冲销凭证，无法冲销。"},
      // Shown as stored and posted, it can only have been deleted by another copy since.
      {99, BillActions::Outcome::Gone, 0, "该凭证已被其它程序删除。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    prompter.Clear();
    const BillActions::ReverseResult result = BillActions::DoModify(c.id, chief);
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.showId, c.showId);
    EXPECT_EQ(prompter.Texts(), QStringList{QString::fromUtf8(c.message)});
  }
  EXPECT_EQ(Count(QStringLiteral("TBL_BillMaster")), 2);
  // The reversal made, and the lists told to drop the voucher another copy deleted.
  EXPECT_EQ(notices, 2);
}

TEST_F(BillReverseTest, AFailedWriteStoresNeitherTheVoucherNorItsItems) {
  Reset(2, QString(), 0, QDate(2009, 6, 1));
  Exec(QStringLiteral("CREATE TRIGGER FailItems BEFORE INSERT ON TBL_Business BEGIN SELECT RAISE(ABORT, 'x'); END"));
  const BillActions::ReverseResult result = BillActions::DoModify(1, chief);
  EXPECT_EQ(result.outcome, BillActions::Outcome::Failed);
  EXPECT_EQ(result.showId, 0);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("插入冲销凭证出错，请重试。")});
  ExpectNothingWritten();
}

// An asset card's acquisition or disposal voucher is not reversed: the card would stay disposed
// with its cost back in the books, or go on being depreciated with no cost left in them.
TEST_F(BillReverseTest, AnAssetCardsVoucherIsNotReversed) {
  const struct {
    const char* name;
    int addId;
    int cutId;
    BillActions::Outcome outcome;
    const char* message;
  } cases[] = {
      {"acquisition voucher", 1, 0, BillActions::Outcome::Refused, "该凭证是固定资产凭证，不能冲销。"},
      {"disposal voucher", 7, 1, BillActions::Outcome::Refused, "该凭证是固定资产凭证，不能冲销。"},
      {"a card naming other vouchers", 7, 8, BillActions::Outcome::Done, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Reset(2, QString(), 3, QDate(2009, 6, 1));
    Exec(QStringLiteral("DELETE FROM TBL_GLInfo"));
    Exec(QStringLiteral("INSERT INTO TBL_GLInfo (GLI_GDZCId, GLI_GDZCInDate, GLI_IsClean, GLI_GDZCAddBillId, "
                        "GLI_GDZCCutBillId) VALUES ('Z1', '2009-04-20', ?, ?, ?)"),
         {c.cutId == 1 ? 1 : 0, c.addId, c.cutId});
    const QString card = Value(QStringLiteral("SELECT GLI_IsClean || ':' || GLI_GDZCAddBillId || ':' || "
                                              "GLI_GDZCCutBillId FROM TBL_GLInfo"));
    const QString source = Header(1);

    const BillActions::ReverseResult result = BillActions::DoModify(1, chief);
    EXPECT_EQ(result.outcome, c.outcome);
    const QString message = QString::fromUtf8(c.message);
    EXPECT_EQ(prompter.Texts(), message.isEmpty() ? QStringList() : QStringList{message});
    EXPECT_EQ(Header(1), source);
    EXPECT_EQ(Value(QStringLiteral("SELECT GLI_IsClean || ':' || GLI_GDZCAddBillId || ':' || GLI_GDZCCutBillId "
                                   "FROM TBL_GLInfo")),
              card);
    if (c.outcome == BillActions::Outcome::Done) {
      EXPECT_EQ(result.showId, 2);
      continue;
    }
    ASSERT_FALSE(prompter.Messages().empty());
    EXPECT_EQ(prompter.Messages().front().icon, Msg::Exclamation);
    EXPECT_EQ(result.showId, 0);
    ExpectNothingWritten();
  }
}

// Whether a card names the voucher, unread, is no "no": nothing is reversed.
TEST_F(BillReverseTest, AnUnreadAssetRegisterReversesNothing) {
  Reset(2, QString(), 3, QDate(2009, 6, 1));
  Exec(QStringLiteral("ALTER TABLE TBL_GLInfo RENAME COLUMN GLI_GDZCCutBillId TO Unread"));
  const BillActions::ReverseResult result = BillActions::DoModify(1, chief);
  Exec(QStringLiteral("ALTER TABLE TBL_GLInfo RENAME COLUMN Unread TO GLI_GDZCCutBillId"));
  EXPECT_EQ(result.outcome, BillActions::Outcome::Failed);
  EXPECT_EQ(result.showId, 0);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("程序发生内部错误！")});
  ExpectNothingWritten();
}

}  // namespace

namespace {

// A read the reversal decides on that fails is no answer, one read failing at a time: taken for
// "not reversed yet", the voucher would be reversed twice; the type's name unread, the reversal
// would be stored naming no type. Nothing is written, and the user hears of an internal error.
TEST_F(BillReverseTest, AReadThatFailsReversesNothing) {
  const struct {
    const char* name;
    bool reversedBefore;
    const char* breaks;
    const char* mends;
  } cases[] = {
      // The lookup of the reversing voucher alone fails: the row that names the voucher cannot be
      // read, every other row can.
      {"the reversing voucher unread", true, "CREATE TEMP VIEW TBL_BillMaster AS SELECT %1 FROM main.TBL_BillMaster",
       "DROP VIEW temp.TBL_BillMaster"},
      {"the type's name unread", false, "ALTER TABLE TBL_BillType RENAME COLUMN BillType TO Unread",
       "ALTER TABLE TBL_BillType RENAME COLUMN Unread TO BillType"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Reset(2, QString(), 3, QDate(2009, 6, 1));
    if (c.reversedBefore) {
      ASSERT_EQ(BillActions::DoModify(1, chief).outcome, BillActions::Outcome::Done);
    }
    const int vouchers = Count(QStringLiteral("TBL_BillMaster"));
    const int lines = Count(QStringLiteral("TBL_BillDetail"));
    QStringList columns;
    const std::optional<Recordset> info = Database::GetRecordset(QStringLiteral("PRAGMA table_info(TBL_BillMaster)"));
    ASSERT_TRUE(info);
    for (int r = 0; r < info->RecordCount(); ++r) {
      const QString column = info->Value(r, 1).ToString();
      // abs() of the smallest integer overflows: an error raised while that row is read.
      columns << (column == QLatin1String("VCH_RelatedID")
                      ? QStringLiteral("CASE WHEN VCH_RelatedID = 1 THEN abs(-9223372036854775807 - VCH_RelatedID) "
                                       "ELSE VCH_RelatedID END AS VCH_RelatedID")
                      : column);
    }
    const QString breaks = QString::fromLatin1(c.breaks);
    Exec(breaks.contains(QLatin1String("%1")) ? breaks.arg(columns.join(QStringLiteral(", "))) : breaks);
    prompter.Clear();
    notices = 0;
    const BillActions::ReverseResult result = BillActions::DoModify(1, chief);
    Exec(QString::fromLatin1(c.mends));
    EXPECT_EQ(result.outcome, BillActions::Outcome::Failed);
    EXPECT_EQ(result.showId, 0);
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("程序发生内部错误！")});
    EXPECT_EQ(Count(QStringLiteral("TBL_BillMaster")), vouchers);
    EXPECT_EQ(Count(QStringLiteral("TBL_BillDetail")), lines);
    EXPECT_EQ(notices, 0);
  }
}

}  // namespace
