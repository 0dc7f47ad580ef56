// The voucher store: whole vouchers written and read back, numbers 1..n per type and month,
// renumbering, deletes, and the all-or-nothing of every write.

#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "vouchers/BillLoad.h"
#include "vouchers/BillStore.h"
#include "vouchers/VoucherFixture.h"

namespace {

// Writes go through the store, while Numbers() reads the table with plain SQL, so an error in the
// store's own readers cannot hide an error in its numbering.
class BillStoreTest : public VoucherFixture {
 protected:
  // "type:month:number" of every stored voucher, in id order.
  static QStringList Numbers() {
    QStringList numbers;
    // VCH_EnterDate is ISO text, so its first seven characters are year and month: a voucher of
    // type 1 numbered 2 on 2009-04-30 reads as "1:2009-04:2".
    const std::optional<Recordset> rs = Database::GetRecordset(QStringLiteral(
        "SELECT VCH_BillType || ':' || substr(VCH_EnterDate, 1, 7) || ':' || VCH_No FROM TBL_BillMaster "
        "ORDER BY VCH_MasterId"));
    EXPECT_TRUE(rs.has_value());
    // EXPECT_TRUE lets the function run on after a failed read, so the loop tests rs again before
    // it dereferences it.
    for (int row = 0; rs && row < rs->RecordCount(); ++row) numbers << rs->Value(row, 0).ToString();
    return numbers;
  }
  // Stores `count` vouchers of the type and date, numbered in turn.
  static void StoreSeveral(qint16 type, const QDate& date, int count) {
    // Id and number are asked for anew in each pass, since the insert before has used up the last
    // answers. A failed ASSERT_TRUE leaves this helper alone: the test is marked failed but
    // carries on with fewer vouchers than it counts on.
    for (int i = 0; i < count; ++i) {
      ASSERT_TRUE(ModBill::InsertBill(
          Voucher(ModBill::GetNewMasterId(), type, ModBill::GetNewBillNo(type, date), date)));
    }
  }
};

struct Saved {
  const char* name;
  qint16 type;
  QDate date;
  bool inBatch;  // stored with the others of the batch by InsertBills, else alone by InsertBill
  std::vector<LineSpec> lines;
  // Changes the header after Voucher() has built it and before it is stored, so the copy kept for
  // comparison has the same changes. Null leaves the header as built.
  void (*decorate)(ClsBillMaster&) = nullptr;
};

// The four names differ from one another, and so do the four dates, so two columns swapped in
// either the write or the read would show in the comparison. RelatedID names voucher 1, which is
// already stored when this one is written.
void FullHeader(ClsBillMaster& bill) {
  bill.Attachment = 12;
  bill.Remark = QStringLiteral("红字冲销");
  bill.Approved = QStringLiteral("王五");
  bill.ApprovedDate = QDate(2009, 4, 30);
  bill.Checked = QStringLiteral("机制 结转损益");
  bill.CheckedDate = QDate(2009, 5, 1);
  bill.Post = QStringLiteral("李四");
  bill.PostDate = QDate(2009, 5, 2);
  bill.Cashier = QStringLiteral("赵六");
  bill.CashDate = QDate(2009, 5, 3);
  bill.Status = 2;
  bill.RedBlue = 1;
  bill.RelatedID = 1;
  bill.AutoBillID = 7;
}

TEST_F(BillStoreTest, VouchersOfSeveralTypesAndMonthsAreNumberedInTurnAndLoadBackAsStored) {
  // The order here fixes the ids: the three stored alone become 1 to 3, the four of the batch 4 to
  // 7. Types and months are mixed so that a count running across either would give a wrong number.
  const std::vector<Saved> cases = {
      {"收 of April, items and a quote in the explanation", kReceipt, QDate(2009, 4, 20), false,
       {{.explanation = QStringLiteral("5' cable"), .account = QStringLiteral("1001"), .debit = 300},
        {.explanation = QStringLiteral("材料"), .account = QStringLiteral("1002"), .debit = 500,
         .department = QStringLiteral("001"), .clerk = QStringLiteral("07"), .project = QStringLiteral("P1")},
        {.explanation = QStringLiteral("货款"), .account = QStringLiteral("1122"), .credit = 800,
         .customer = QStringLiteral("C'01"), .bankBill = QStringLiteral("J-1"), .checkNo = QStringLiteral("X9")}}},
      {"付 of April in foreign currency", kPayment, QDate(2009, 4, 3), false,
       {{.explanation = QStringLiteral("购汇"), .account = QStringLiteral("1002"), .debit = 1000, .currencyDebit = 150},
        {.explanation = QStringLiteral("购汇"), .account = QStringLiteral("1001"), .credit = 1000}}},
      {"收 of April with every header field", kReceipt, QDate(2009, 4, 30), false, {}, FullHeader},
      {"收 of April in the batch, lines equal in amount", kReceipt, QDate(2009, 4, 25), true,
       {{.explanation = QStringLiteral("甲"), .account = QStringLiteral("1001"), .debit = 50},
        {.explanation = QStringLiteral("乙"), .account = QStringLiteral("1001"), .debit = 50},
        {.explanation = QStringLiteral("丙"), .account = QStringLiteral("1002"), .credit = 100}}},
      {"转 of May in the batch, with quantities", kTransfer, QDate(2009, 5, 2), true,
       {{.explanation = QStringLiteral("入库"), .account = QStringLiteral("1403"), .debit = 500, .quantityDebit = 3},
        {.explanation = QStringLiteral("入库"), .account = QStringLiteral("2202"), .credit = 500}}},
      {"收 of May in the batch", kReceipt, QDate(2009, 5, 31), true, {}},
      {"收 of April in the batch, after the ones stored alone", kReceipt, QDate(2009, 4, 1), true, {}},
  };

  // Those stored alone first, each asking for its id and number; then the batch, whose builder
  // adds a running offset to both since nothing is reserved between asking and inserting.
  std::vector<std::pair<const Saved*, ClsBillMaster>> stored;
  std::vector<ClsBillMaster> batch;
  // Numbers already handed out within the batch, by type and month. The year is not part of the
  // key, which is enough as long as all cases lie in 2009.
  std::map<std::pair<qint16, int>, int> pending;
  for (const bool inBatch : {false, true}) {
    for (const Saved& c : cases) {
      if (c.inBatch != inBatch) continue;
      // The batch is empty during the first pass, so the store's answer stands as it is. In the
      // second pass the store keeps answering 4, and the batch size turns that into 4, 5, 6 and 7.
      const qint32 id = ModBill::GetNewMasterId() + static_cast<qint32>(batch.size());
      // The old count is used and then raised. For 收 of April the store answers 3 both times: the
      // voucher of the 25th gets 3 + 0, the one of the 1st 3 + 1 = 4. The number follows the order
      // of the batch, not the date.
      const int offset = inBatch ? pending[{c.type, c.date.month()}]++ : 0;
      const qint32 no = ModBill::GetNewBillNo(c.type, c.date) + offset;
      ClsBillMaster bill = Voucher(id, c.type, no, c.date, c.lines);
      if (c.decorate) c.decorate(bill);
      if (inBatch) {
        batch.push_back(bill);
      } else {
        ASSERT_TRUE(ModBill::InsertBill(bill)) << c.name;
      }
      // The pointer stays valid because cases is const and does not reallocate. The voucher is
      // kept as it was handed to the store, as the expected side of the comparison below.
      stored.emplace_back(&c, bill);
    }
  }
  ASSERT_TRUE(ModBill::InsertBills(batch));

  EXPECT_EQ(Numbers(), QStringList({"1:2009-04:1", "2:2009-04:1", "1:2009-04:2", "1:2009-04:3", "3:2009-05:1",
                                    "1:2009-05:1", "1:2009-04:4"}));
  // The vouchers are compared after all writes are done, so a later insert that disturbed an
  // earlier voucher would show too. InLoadOrder is applied to the expected side alone: the lines
  // are checked against that order, not against the order in which they were written.
  for (const auto& [c, bill] : stored) {
    const std::optional<ClsBillMaster> loaded = ModBill::GetBill(bill.MasterId);
    ASSERT_TRUE(loaded.has_value()) << c->name;
    EXPECT_EQ(Describe(*loaded), Describe(InLoadOrder(bill))) << c->name;
  }
  EXPECT_TRUE(prompter.Messages().empty());
}

// A save asks for the next number of its type and month: the answer costs the engine the same
// whether the month holds a few vouchers or many, so that a save does not slow as the year fills.
TEST_F(BillStoreTest, TheNextNumberCostsTheSameHoweverFullTheMonth) {
  const DbConnection& connection = Database::Connection();
  // The cost is the difference of the connection's step counter around the call, so nothing else
  // may run on the connection in between. The number is checked as well, lest a cheap but wrong
  // answer pass.
  const auto stepsOfNextNumber = [&connection](qint16 type, const QDate& date, qint32 expected) {
    const qint64 before = connection.EngineSteps();
    EXPECT_EQ(ModBill::GetNewBillNo(type, date), expected);
    return connection.EngineSteps() - before;
  };
  StoreSeveral(kReceipt, QDate(2009, 4, 30), 3);
  StoreSeveral(kPayment, QDate(2009, 4, 1), 2);
  const qint64 few = stepsOfNextNumber(kReceipt, QDate(2009, 4, 15), 4);
  std::vector<ClsBillMaster> many;
  // Nothing is inserted until the batch is complete, so GetNewMasterId() gives the same answer in
  // each pass and i makes the ids distinct. Numbers run from 4 to 203, and 1 + i % 30 stays within
  // the 30 days of April.
  for (int i = 0; i < 200; ++i) {
    many.push_back(Voucher(ModBill::GetNewMasterId() + i, kReceipt, 4 + i, QDate(2009, 4, 1 + i % 30)));
  }
  ASSERT_TRUE(ModBill::InsertBills(many));
  // The counts must be equal, not merely close: 203 vouchers in the month may not cost one step
  // more than 3 did.
  EXPECT_EQ(stepsOfNextNumber(kReceipt, QDate(2009, 4, 15), 204), few);
  // A type with two vouchers in the same month costs the same too, although the other type has
  // filled the table around it.
  EXPECT_EQ(stepsOfNextNumber(kPayment, QDate(2009, 4, 15), 3), few);
}

TEST_F(BillStoreTest, EmptyFieldsAreStoredAsNullAndDatesAsIsoText) {
  ClsBillMaster bill = Voucher(1, kReceipt, 1, QDate(2009, 4, 2));
  ASSERT_TRUE(ModBill::InsertBill(bill));
  // Ten fields are wrapped in ifnull, hence ten N. VCH_AutoBillID is not: were it null, the whole
  // concatenation would be null, so the final 0 shows that an unset one is stored as a number.
  EXPECT_EQ(Value(QStringLiteral(
                "SELECT VCH_EnterDate || '|' || ifnull(VCH_Remark, 'N') || ifnull(VCH_Approved, 'N') || "
                "ifnull(VCH_ApprovedDate, 'N') || ifnull(VCH_Checked, 'N') || ifnull(VCH_CheckedDate, 'N') || "
                "ifnull(VCH_Post, 'N') || ifnull(VCH_PostDate, 'N') || ifnull(VCH_Cashier, 'N') || "
                "ifnull(VCH_CashDate, 'N') || ifnull(VCH_RelatedID, 'N') || '|' || VCH_AutoBillID FROM TBL_BillMaster")),
            QStringLiteral("2009-04-02|NNNNNNNNNN|0"));
  // The 2 stands for the two lines Voucher() supplies when it is given none. No voucher id is
  // needed in the condition, as this is still the sole voucher stored.
  EXPECT_EQ(Value(QStringLiteral(
                "SELECT count(*) FROM TBL_BillDetail WHERE DTL_DepartmentID IS NULL AND DTL_ClerkID IS NULL AND "
                "DTL_BankBillCode IS NULL AND DTL_CheckNo IS NULL AND DTL_ProjectID IS NULL AND "
                "DTL_CustomerID IS NULL AND DTL_Rate IS NULL AND DTL_UnitPrice IS NULL")),
            QStringLiteral("2"));

  // Explanation and account are the exception: even a null QString is stored as empty text.
  // quote() gives two apostrophes for empty text and the word NULL for null, so four apostrophes
  // mean that both are empty text.
  ClsBillMaster blank = Voucher(2, kReceipt, 2, QDate(2009, 4, 2), {{.explanation = QString(), .account = QString()}});
  ASSERT_TRUE(ModBill::InsertBill(blank));
  EXPECT_EQ(Value(QStringLiteral("SELECT quote(DTL_Explanation) || quote(DTL_AccountCode) FROM TBL_BillDetail "
                                 "WHERE DTL_MasterId = 2")),
            QStringLiteral("''''"));
}

TEST_F(BillStoreTest, NumbersCountPerTypeAndMonth) {
  EXPECT_EQ(ModBill::GetNewMasterId(), 1);
  EXPECT_EQ(ModBill::GetNewBillNo(kReceipt, QDate(2009, 4, 1)), 1);
  StoreSeveral(kReceipt, QDate(2009, 4, 30), 2);
  StoreSeveral(kReceipt, QDate(2009, 5, 1), 3);
  StoreSeveral(kPayment, QDate(2009, 4, 1), 4);
  StoreSeveral(kReceipt, QDate(2009, 12, 31), 1);
  // Ids run across types and months: 2 + 3 + 4 + 1 = 10 vouchers, so the next is 11. The numbers
  // below count within one type and month, whatever day is asked about.
  EXPECT_EQ(ModBill::GetNewMasterId(), 11);
  EXPECT_EQ(ModBill::GetNewBillNo(kReceipt, QDate(2009, 4, 15)), 3);
  EXPECT_EQ(ModBill::GetNewBillNo(kReceipt, QDate(2009, 5, 15)), 4);
  EXPECT_EQ(ModBill::GetNewBillNo(kPayment, QDate(2009, 4, 15)), 5);
  EXPECT_EQ(ModBill::GetNewBillNo(kTransfer, QDate(2009, 4, 15)), 1);
  // December is asked from its first day with a voucher on its last, so the month must reach up to
  // the end of the year.
  EXPECT_EQ(ModBill::GetNewBillNo(kReceipt, QDate(2009, 12, 1)), 2);
  // The last day of March borders on the two vouchers of April and must not count them.
  EXPECT_EQ(ModBill::GetNewBillNo(kReceipt, QDate(2009, 3, 31)), 1);

  EXPECT_TRUE(ModBill::IsBillNoExist(kReceipt, QDate(2009, 4, 1), 2));
  EXPECT_FALSE(ModBill::IsBillNoExist(kReceipt, QDate(2009, 4, 1), 3));
  EXPECT_FALSE(ModBill::IsBillNoExist(kTransfer, QDate(2009, 4, 1), 1));
  EXPECT_TRUE(ModBill::IsBillExist(10));
  EXPECT_FALSE(ModBill::IsBillExist(11));
}

struct Shift {
  const char* name;
  qint32 no;
  // True adds one to each number from `no` upward, which opens a gap at `no`; false takes one
  // away, which closes the gap just below `no`.
  bool up;
  QStringList receiptsOfApril;  // numbers of 收 in April afterwards, in id order
};

TEST_F(BillStoreTest, AShiftMovesOneTypeAndMonthFromTheNumberUp) {
  // A shift down does not look whether the place below is free: from 4, numbers 4 and 5 become 3
  // and 4 while the old 3 stays, so 3 occurs twice. Whoever closes a gap must have removed the
  // voucher below it first.
  const std::vector<Shift> cases = {
      {"up from 4", 4, true, {"1", "2", "3", "5", "6"}},
      {"down from 4", 4, false, {"1", "2", "3", "3", "4"}},
      {"up from 1", 1, true, {"2", "3", "4", "5", "6"}},
      {"up beyond the last", 6, true, {"1", "2", "3", "4", "5"}},
      // Numbers count from 1: below it there is no place to open or close.
      {"down from 0", 0, false, {"1", "2", "3", "4", "5"}},
      {"up from 0", 0, true, {"1", "2", "3", "4", "5"}},
      {"down from -1", -1, false, {"1", "2", "3", "4", "5"}},
  };
  for (const Shift& c : cases) {
    // Each case starts from an empty table, so that the numbers are 1 to 5 again and not those the
    // previous shift left.
    Exec(QStringLiteral("DELETE FROM TBL_BillMaster"));
    StoreSeveral(kReceipt, QDate(2009, 4, 10), 5);
    StoreSeveral(kPayment, QDate(2009, 4, 10), 5);
    StoreSeveral(kReceipt, QDate(2009, 5, 10), 5);
    // The same month of another year, which a shift that compared the month alone would move as
    // well.
    StoreSeveral(kReceipt, QDate(2008, 4, 10), 1);
    // The vouchers are dated the 10th and the shift is asked for on the 30th: the date names the
    // month and its day does not matter.
    ASSERT_TRUE(ModBill::ShiftBillNo(c.no, kReceipt, QDate(2009, 4, 30), c.up)) << c.name;
    const QStringList numbers = Numbers();
    QStringList receipts;
    // The receipts of April were stored first, so they have the lowest ids and come first. Section
    // 2 is the part after the second colon: "1:2009-04:5" gives "5".
    for (const QString& n : numbers.mid(0, 5)) receipts << n.section(QLatin1Char(':'), 2);
    EXPECT_EQ(receipts, c.receiptsOfApril) << c.name;
    // The other eleven vouchers, of another type, month or year, must keep their numbers in each
    // case.
    EXPECT_EQ(numbers.mid(5), QStringList({"2:2009-04:1", "2:2009-04:2", "2:2009-04:3", "2:2009-04:4",
                                           "2:2009-04:5", "1:2009-05:1", "1:2009-05:2", "1:2009-05:3",
                                           "1:2009-05:4", "1:2009-05:5", "1:2008-04:1"}))
        << c.name;
  }
}

TEST_F(BillStoreTest, TheShiftCommitsWithTheWriteItMakesRoomForOrNotAtAll) {
  StoreSeveral(kReceipt, QDate(2009, 4, 10), 3);
  const QDate date(2009, 4, 20);

  // A voucher that keeps number 2: the gap opens and the voucher goes in, together.
  std::vector<DbStatement> save{ModBill::ShiftBillNoStatement(2, kReceipt, date, true)};
  // The insert must follow the shift. Run the other way round, the shift from 2 would also catch
  // the new voucher and move it to 3, leaving 2 empty.
  for (DbStatement& s : ModBill::InsertBillStatements(Voucher(4, kReceipt, 2, date))) save.push_back(std::move(s));
  ASSERT_TRUE(Database::ExecuteBatch(save));
  EXPECT_EQ(Numbers(), QStringList({"1:2009-04:1", "1:2009-04:3", "1:2009-04:4", "1:2009-04:2"}));

  // A write that fails leaves the numbers as they were.
  Exec(QStringLiteral("CREATE TRIGGER RefuseBad BEFORE INSERT ON TBL_BillDetail WHEN NEW.DTL_AccountCode = 'bad' "
                      "BEGIN SELECT RAISE(ABORT, 'x'); END"));
  std::vector<DbStatement> failing{ModBill::ShiftBillNoStatement(1, kReceipt, date, true)};
  // The trigger sits on the lines, so by the time it refuses, the shift and the header have
  // already run. The unchanged numbers below therefore show that both were taken back.
  for (DbStatement& s : ModBill::InsertBillStatements(
           Voucher(5, kReceipt, 1, date, {{.explanation = QStringLiteral("x"), .account = QStringLiteral("bad")}}))) {
    failing.push_back(std::move(s));
  }
  EXPECT_FALSE(Database::ExecuteBatch(failing));
  EXPECT_EQ(Numbers(), QStringList({"1:2009-04:1", "1:2009-04:3", "1:2009-04:4", "1:2009-04:2"}));

  // Deleting number 3 and closing its gap, together; its lines go with the header.
  ASSERT_TRUE(Database::ExecuteBatch(
      {ModBill::DeleteBillStatement(2), ModBill::ShiftBillNoStatement(3, kReceipt, date, false)}));
  // DeleteBillStatement takes an id: voucher 2, which holds number 3 since the first shift. With
  // it gone, the shift down from 3 brings voucher 3 from number 4 to 3, and voucher 4 keeps number
  // 2.
  EXPECT_EQ(Numbers(), QStringList({"1:2009-04:1", "1:2009-04:3", "1:2009-04:2"}));
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM TBL_BillDetail WHERE DTL_MasterId = 2")), QStringLiteral("0"));
}

TEST_F(BillStoreTest, DeletingAHeaderTakesItsLines) {
  StoreSeveral(kReceipt, QDate(2009, 4, 10), 2);
  ASSERT_EQ(Count(QStringLiteral("TBL_BillDetail")), 4);
  EXPECT_TRUE(ModBill::DeleteBill(1));
  EXPECT_EQ(Count(QStringLiteral("TBL_BillMaster")), 1);
  // Counting the lines would not tell whose are left; the distinct ids show that those of voucher
  // 2 remain and no others.
  EXPECT_EQ(Value(QStringLiteral("SELECT group_concat(DISTINCT DTL_MasterId) FROM TBL_BillDetail")),
            QStringLiteral("2"));
  // The voucher is gone, so no row is deleted and the answer is false without a message. A delete
  // the database refuses is false as well, but the user is told of it.
  EXPECT_FALSE(ModBill::DeleteBill(1));
  EXPECT_TRUE(prompter.Messages().empty());
}

TEST_F(BillStoreTest, AFailureAtTheThirdLineLeavesNothingOfTheVoucherOrItsBatch) {
  // The lines are counted across vouchers, not within one, which is why the batch of two-line
  // vouchers further down fails at its second voucher.
  FailAtThirdLine();
  const QDate date(2009, 4, 10);
  const std::vector<LineSpec> three = {
      {.explanation = QStringLiteral("a"), .account = QStringLiteral("1001"), .debit = 10},
      {.explanation = QStringLiteral("b"), .account = QStringLiteral("1001"), .debit = 20},
      {.explanation = QStringLiteral("c"), .account = QStringLiteral("1002"), .credit = 30}};
  // The header and two lines precede the failing one, so the zero counts show that they were
  // rolled back and not that nothing was tried.
  EXPECT_FALSE(ModBill::InsertBill(Voucher(1, kReceipt, 1, date, three)));
  EXPECT_EQ(Count(QStringLiteral("TBL_BillMaster")), 0);
  EXPECT_EQ(Count(QStringLiteral("TBL_BillDetail")), 0);

  // Two vouchers of two lines: the first line of the second fails, and the first goes too.
  EXPECT_FALSE(ModBill::InsertBills({Voucher(1, kReceipt, 1, date), Voucher(2, kReceipt, 2, date)}));
  EXPECT_EQ(Count(QStringLiteral("TBL_BillMaster")), 0);
  EXPECT_EQ(Count(QStringLiteral("TBL_BillDetail")), 0);
  // A failed insert is reported through the return value alone, unlike a failed shift or delete:
  // telling the user is left to the caller.
  EXPECT_TRUE(prompter.Messages().empty());
}

TEST_F(BillStoreTest, VouchersWithoutLines) {
  ClsBillMaster bare = Voucher(1, kReceipt, 1, QDate(2009, 4, 10));
  // Voucher() fills in two lines of its own when given none, so they have to be taken out here.
  bare.SetBillDetail({});
  // The two writes differ: InsertBills passes over a voucher without lines and still answers true,
  // so its result does not prove that each voucher was stored. InsertBill writes the header alone.
  EXPECT_TRUE(ModBill::InsertBills({bare}));
  EXPECT_EQ(Count(QStringLiteral("TBL_BillMaster")), 0);
  EXPECT_TRUE(ModBill::InsertBill(bare));
  EXPECT_EQ(Count(QStringLiteral("TBL_BillMaster")), 1);
  const std::optional<ClsBillMaster> loaded = ModBill::GetBill(1);
  // A header without lines loads as a voucher with an empty list, not as a voucher that was not
  // found.
  ASSERT_TRUE(loaded.has_value());
  EXPECT_TRUE(loaded->BillDetail().empty());
}

TEST_F(BillStoreTest, TheAssetModesLinkTheCardInTheSameTransaction) {
  const QDate date(2009, 4, 10);
  // Without the card table the link fails, and the voucher is not written either.
  Exec(QStringLiteral("DROP TABLE TBL_GLInfo"));
  // The voucher itself could be written; it is the update of the card that fails, and it must take
  // the voucher with it.
  EXPECT_FALSE(ModBill::InsertBill(Voucher(1, kTransfer, 1, date), ModBill::kAssetAddMode, QStringLiteral("K'01")));
  EXPECT_EQ(Count(QStringLiteral("TBL_BillMaster")), 0);

  Exec(QStringLiteral("CREATE TABLE TBL_GLInfo (GLI_GDZCId TEXT, GLI_GDZCAddBillId INTEGER, GLI_GDZCCutBillId INTEGER)"));
  Exec(QStringLiteral("INSERT INTO TBL_GLInfo (GLI_GDZCId) VALUES ('K''01'), ('K02')"));
  ASSERT_TRUE(ModBill::InsertBill(Voucher(1, kTransfer, 1, date), ModBill::kAssetAddMode, QStringLiteral("K'01")));
  ASSERT_TRUE(ModBill::InsertBill(Voucher(2, kTransfer, 2, date), ModBill::kAssetCutMode, QStringLiteral("K'01")));
  // A mode that is neither of the two stores the voucher but leaves the card alone, even though a
  // card is named: K02 ends with both links empty.
  ASSERT_TRUE(ModBill::InsertBill(Voucher(3, kTransfer, 3, date), QStringLiteral("other"), QStringLiteral("K02")));
  // The acquisition and the disposal go to separate columns, so the second link does not overwrite
  // the first. The apostrophe in the card's id must reach the condition unharmed for the row to be
  // found.
  EXPECT_EQ(Value(QStringLiteral("SELECT group_concat(GLI_GDZCId || ':' || ifnull(GLI_GDZCAddBillId, '-') || ':' || "
                                 "ifnull(GLI_GDZCCutBillId, '-'), ' ') FROM TBL_GLInfo")),
            QStringLiteral("K'01:1:2 K02:-:-"));
}

TEST_F(BillStoreTest, StateTests) {
  ASSERT_TRUE(ModBill::InsertBill(Voucher(1, kReceipt, 1, QDate(2009, 4, 10))));
  ClsBillMaster red = Voucher(2, kReceipt, 2, QDate(2009, 4, 10));
  red.RelatedID = 1;
  red.RedBlue = 1;
  ASSERT_TRUE(ModBill::InsertBill(red));
  // Written by hand because the store turns an unset RelatedID into null, while a 0 in the table
  // has to be read as "no related voucher" too.
  Exec(QStringLiteral("INSERT INTO TBL_BillMaster (VCH_MasterId, VCH_RelatedID, VCH_Checked) VALUES "
                      "(3, 0, '机制 结转损益'), (4, NULL, '机制 期末调汇'), (5, NULL, '机制 计提折旧')"));
  EXPECT_TRUE(ModBill::IsRedBill(2));
  EXPECT_FALSE(ModBill::IsRedBill(1));  // null
  EXPECT_FALSE(ModBill::IsRedBill(3));  // 0
  EXPECT_TRUE(ModBill::IsMachineBill(3));
  EXPECT_TRUE(ModBill::IsMachineBill(4));
  // The tag's first word does not decide: voucher 5 begins like 3 and 4 and is still not counted
  // as a machine voucher. Code that must also catch this tag has to ask for it separately.
  EXPECT_FALSE(ModBill::IsMachineBill(5));
  EXPECT_FALSE(ModBill::IsMachineBill(1));
}

// DeleteMachineBills is given a tag and no period, so the period comes from the state of the set.
// With three periods closed, there is an earlier month whose vouchers it has to spare.
class MachineBillsTest : public BillStoreTest {
 protected:
  SetState State() const override { return SetState{.closedThrough = 3}; }  // the current period is 4
};

TEST_F(MachineBillsTest, OnlyTheCurrentPeriodsVouchersOfTheTagGo) {
  const auto tagged = [](qint32 id, const QDate& date, const QString& tag) {
    // The id serves as the voucher number too; the numbers have gaps within a month, which makes
    // no difference to this delete.
    ClsBillMaster bill = Voucher(id, kTransfer, id, date);
    bill.Checked = tag;
    ASSERT_TRUE(ModBill::InsertBill(bill));
  };
  tagged(1, QDate(2009, 4, 30), ModBill::kCarryForwardTag);
  tagged(2, QDate(2009, 3, 31), ModBill::kCarryForwardTag);
  tagged(3, QDate(2009, 4, 30), ModBill::kExchangeAdjustTag);
  tagged(4, QDate(2009, 4, 1), QString());
  tagged(5, QDate(2009, 4, 1), ModBill::kCarryForwardTag);
  // Vouchers 1 and 5 go, on the last and first day of April. Voucher 2 has the tag but lies in
  // March, 3 has another tag and 4 has none.
  EXPECT_TRUE(ModBill::DeleteMachineBills(ModBill::kCarryForwardTag));
  EXPECT_EQ(Value(QStringLiteral("SELECT group_concat(VCH_MasterId) FROM TBL_BillMaster")), QStringLiteral("2,3,4"));
  EXPECT_EQ(Value(QStringLiteral("SELECT group_concat(DISTINCT DTL_MasterId) FROM TBL_BillDetail")),
            QStringLiteral("2,3,4"));
}

struct BillStoreRefused {
  const char* name;
  const char* trigger;
  // A plain function pointer is enough, as the lambdas below capture nothing.
  bool (*write)();
};

TEST_F(BillStoreTest, AFailedStatementIsReportedNeverTakenForSuccess) {
  const std::vector<BillStoreRefused> cases = {
      {"shift", "BEFORE UPDATE ON TBL_BillMaster",
       [] { return ModBill::ShiftBillNo(1, kReceipt, QDate(2009, 1, 31), true); }},
      {"delete", "BEFORE DELETE ON TBL_BillMaster", [] { return ModBill::DeleteBill(1); }},
      {"machine delete", "BEFORE DELETE ON TBL_BillMaster",
       [] { return ModBill::DeleteMachineBills(ModBill::kCarryForwardTag); }},
  };
  for (const BillStoreRefused& c : cases) {
    Exec(QStringLiteral("DELETE FROM TBL_BillMaster"));
    // The voucher must be within reach of all three writes: number 1 of January for the shift, id
    // 1 for the delete, the tag and the current period for the machine delete. SQLite fires a
    // trigger per affected row, so a write that matched nothing would not be refused.
    ClsBillMaster bill = Voucher(1, kReceipt, 1, QDate(2009, 1, 5));
    bill.Checked = ModBill::kCarryForwardTag;
    ASSERT_TRUE(ModBill::InsertBill(bill));
    Exec(QStringLiteral("CREATE TRIGGER Refuse ") + QString::fromLatin1(c.trigger) +
         QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    prompter.Clear();
    EXPECT_FALSE(c.write()) << c.name;
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("执行数据库操作时程序发生内部错误！")}) << c.name;
    // The shift from 1 would have made this number 2, and either delete would have left the list
    // empty.
    EXPECT_EQ(Numbers(), QStringList{QStringLiteral("1:2009-01:1")}) << c.name;
    // The next case creates a trigger of the same name and first empties the table, which a delete
    // trigger left in place would refuse.
    Exec(QStringLiteral("DROP TRIGGER Refuse"));
  }
}

}  // namespace
