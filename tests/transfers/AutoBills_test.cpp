// The transfer scheme store: what is saved comes back as it was (quotes, percent signs, item ids,
// line order), a save is all or nothing (a failed or killed rewrite keeps the old scheme), keys are
// never reused, and a year file made before the schemes existed gets their tables when opened.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "data/Database.h"
#include "support/KillAtStep.h"
#include "support/TemplateScripts.h"
#include "support/TempProgramFolder.h"
#include "transfers/AutoBillStore.h"
#include "transfers/SchemeMonths.h"

namespace {

using AutoBillsDetail = ClsAutoBillDetail;

// Fills only the members the tests vary. Keys, item ids, the rate and the other two formulas keep
// the line's own defaults until the caller sets them.
AutoBillsDetail AutoBillsLine(const QString& explanation, const QString& code, qint16 side, qint16 kind, double present,
                              const QString& formula = QString()) {
  AutoBillsDetail line;
  line.Explanation = explanation;
  line.AccountCode = code;
  line.Direct = side;
  line.Kind = kind;
  line.Present = present;
  line.BaseStatment = formula;
  return line;
}

// A scheme with texts that would break pasted SQL, a fractional share and all four item ids.
ClsAutoBillMaster Sample() {
  // Each call returns a new, unsaved scheme with the same content. Tests insert it twice in one
  // set, so the store has to accept two schemes of the same name.
  ClsAutoBillMaster scheme;
  scheme.Name = QStringLiteral("结转'费用' 100%");
  scheme.Ranges = QStringLiteral("1,2,12");
  scheme.BillType = 3;
  // The formula ends in a single quote and holds a percent sign, so it comes back intact only if
  // it is passed as a bound value.
  AutoBillsDetail out = AutoBillsLine(QStringLiteral("结转'管理费用'"), QStringLiteral("5502"), AutoBillsDetail::Credit,
                                      AutoBillsDetail::OutByFormula, 0, QStringLiteral("<5502.QM>*50%'"));
  out.QuantityStatment = QStringLiteral("0");
  out.DefaultStatment = QStringLiteral("<5502.JF>");
  out.RateID = 3;
  // A third has no exact binary form, so 33.33... and the 66.66... of the next line come back
  // equal only if the share is stored at full double precision.
  AutoBillsDetail first = AutoBillsLine(QStringLiteral("本年利润"), QStringLiteral("3131"), AutoBillsDetail::Debit,
                                        AutoBillsDetail::TransferIn, 100.0 / 3);
  first.ProjectID = QStringLiteral("P'1");
  first.CustomerID = QStringLiteral("K1");
  first.DepartID = QStringLiteral("D1");
  first.ClerkID = QStringLiteral("C1");
  first.Include = false;
  // Same explanation, account, side and kind as the line before. Only the share, the item ids and
  // the include flag tell the two apart, so swapped lines still show up in the description.
  AutoBillsDetail second = AutoBillsLine(QStringLiteral("本年利润"), QStringLiteral("3131"), AutoBillsDetail::Debit,
                                         AutoBillsDetail::TransferIn, 200.0 / 3);
  scheme.Details = {out, first, second};
  return scheme;
}

// Every stored member of the scheme and its lines, one text each: two schemes describe alike
// when the store gave back what it was given.
QStringList AutoBillsDescribe(const ClsAutoBillMaster& scheme) {
  QStringList text{QStringList{QString::number(scheme.ID), scheme.Name, scheme.Ranges, QString::number(scheme.BillType)}
                       .join(QLatin1Char('|'))};
  for (const AutoBillsDetail& l : scheme.Details) {
    // 17 significant digits are enough to tell any two doubles apart. With the default of 6, 100.0
    // / 3 would print as 33.3333 and a rounded share would pass as equal.
    text << QStringList{QString::number(l.ID), QString::number(l.MasterId), l.Explanation, l.AccountCode,
                        QString::number(l.Direct), QString::number(l.Kind), QString::number(l.Include),
                        QString::number(l.Present, 'g', 17), QString::number(l.RateID), l.BaseStatment,
                        l.DefaultStatment, l.QuantityStatment, l.ProjectID, l.CustomerID, l.ClerkID, l.DepartID}
                .join(QLatin1Char('|'));
  }
  return text;
}

class AutoBillStoreTest : public TempProgramFolder {
 protected:
  void SetUp() override {
    TempProgramFolder::SetUp();
    ASSERT_TRUE(OpenDemoSet());
  }
  // A negative result is a failure, while 0 affected rows is fine. The ASSERT leaves only this
  // helper, so the calling test runs on after a failure.
  static void Exec(const QString& sql, const DbParams& params = {}) {
    ASSERT_GE(Database::ExecuteSql(sql, params), 0) << Database::LastError().toStdString() << " " << sql.toStdString();
  }
  // A failed read gives -1, which no expected count equals, so it can't pass for an empty table.
  static int Count(const QString& sql, const DbParams& params = {}) {
    const auto value = Database::GetValue(sql, params);
    return value ? value->ToInt() : -1;
  }
  // A missing scheme gives a one-entry list that no description can equal, since the header entry
  // of a description always contains separators.
  static QStringList Stored(qint32 id) {
    const auto scheme = ModAutoBill::GetAutoBillMaster(id);
    return scheme ? AutoBillsDescribe(*scheme) : QStringList{QStringLiteral("<none>")};
  }
  // Refuses the insert of a line whose explanation is "坏".
  static void RefuseBadLines() {
    // The trigger guards only the lines table, so a save can get its header and earlier lines
    // written before it is refused. ABORT undoes just the failing statement in SQLite, so the
    // earlier writes have to be rolled back by the save itself.
    Exec(QStringLiteral("CREATE TRIGGER RefuseBad BEFORE INSERT ON TBL_AutoBillDetail WHEN new.ABD_Explanation = '坏' "
                        "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  }
};

TEST_F(AutoBillStoreTest, ASavedSchemeComesBackAsItWasWithItsKeys) {
  ClsAutoBillMaster scheme = Sample();
  // Insert writes the new keys into the object it is given. The comparison with the stored scheme
  // below depends on that, because descriptions include the ids.
  ASSERT_TRUE(ModAutoBill::InsertAutoBill(scheme));
  ASSERT_GT(scheme.ID, 0);
  for (const AutoBillsDetail& line : scheme.Details) {
    EXPECT_GT(line.ID, 0);
    EXPECT_EQ(line.MasterId, scheme.ID);
  }
  EXPECT_LT(scheme.Details[0].ID, scheme.Details[1].ID);
  EXPECT_LT(scheme.Details[1].ID, scheme.Details[2].ID);
  EXPECT_EQ(Stored(scheme.ID), AutoBillsDescribe(scheme));

  const auto list = ModAutoBill::GetAutoBillMasters();
  ASSERT_TRUE(list.has_value());
  // The list carries headers only. The lines have to be fetched by scheme id.
  ASSERT_EQ(list->size(), 1u);
  EXPECT_EQ(list->front().Name, scheme.Name);
  EXPECT_TRUE(list->front().Details.empty());
  EXPECT_FALSE(ModAutoBill::GetAutoBillMaster(scheme.ID + 1).has_value());
}

TEST_F(AutoBillStoreTest, LinesComeInTheOrderTheyWereSavedNotTheOrderTheTableKeeps) {
  ClsAutoBillMaster first = Sample();
  ClsAutoBillMaster second = Sample();
  ASSERT_TRUE(ModAutoBill::InsertAutoBill(first));
  ASSERT_TRUE(ModAutoBill::InsertAutoBill(second));
  // Rewriting the first scheme puts its lines after the second's in the table.
  std::reverse(first.Details.begin(), first.Details.end());
  ASSERT_TRUE(ModAutoBill::UpdateAutoBill(first));
  EXPECT_EQ(Stored(first.ID), AutoBillsDescribe(first));
  EXPECT_EQ(Stored(second.ID), AutoBillsDescribe(second));
  // After the reversal the former last line, a transfer-in, leads. In the original order this
  // would be the out-by-formula line.
  EXPECT_EQ(ModAutoBill::GetAutoBillDetails(first.ID)->front().Kind, AutoBillsDetail::TransferIn);
}

TEST_F(AutoBillStoreTest, ARewriteReplacesHeaderAndLinesWithNewLineKeys) {
  ClsAutoBillMaster scheme = Sample();
  ASSERT_TRUE(ModAutoBill::InsertAutoBill(scheme));
  // Must be read before the update, which replaces the line ids in the object.
  const qint32 oldFirstLine = scheme.Details.front().ID;
  scheme.Name = QStringLiteral("改名");
  scheme.BillType = 1;
  scheme.Details.pop_back();
  scheme.Details.back().Present = 100;
  ASSERT_TRUE(ModAutoBill::UpdateAutoBill(scheme));
  // If the old lines had keys 1, 2 and 3, the first new key has to be above 1 + 2 = 3: a rewrite
  // takes fresh keys even though it removes the old lines.
  EXPECT_GT(scheme.Details.front().ID, oldFirstLine + 2);
  EXPECT_EQ(Stored(scheme.ID), AutoBillsDescribe(scheme));
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM TBL_AutoBillDetail")), 2);
}

TEST_F(AutoBillStoreTest, ASaveThatFailsKeepsTheStoredSchemeAndTheObject) {
  ClsAutoBillMaster scheme = Sample();
  ASSERT_TRUE(ModAutoBill::InsertAutoBill(scheme));
  const QStringList before = AutoBillsDescribe(scheme);
  RefuseBadLines();

  struct Case {
    const char* what;
    std::function<void(ClsAutoBillMaster&)> change;
  };
  // The three cases fail for different reasons: a refused insert partway through the lines, an
  // empty scheme, and an id that has no stored header.
  const Case cases[] = {
      {"a line the database refuses", [](ClsAutoBillMaster& s) { s.Details.back().Explanation = QStringLiteral("坏"); }},
      {"no lines", [](ClsAutoBillMaster& s) { s.Details.clear(); }},
      {"a scheme deleted meanwhile", [](ClsAutoBillMaster& s) { s.ID += 100; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClsAutoBillMaster changed = scheme;
    // The new name is part of every case, so a header written before the failure and not rolled
    // back would show in the stored description.
    changed.Name = QStringLiteral("新名");
    c.change(changed);
    // Taken after the case's change, so the comparison below proves that the failed update left
    // the object alone, its keys included.
    const QStringList given = AutoBillsDescribe(changed);
    EXPECT_FALSE(ModAutoBill::UpdateAutoBill(changed));
    EXPECT_EQ(AutoBillsDescribe(changed), given);
    EXPECT_EQ(Stored(scheme.ID), before);
    // The counts catch what the description of the old scheme can't: with the id moved from 1 to
    // 101, stray rows written under 101 would leave scheme 1 looking untouched.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM TBL_AutoBillMaster")), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM TBL_AutoBillDetail")), 3);
  }

  // A new scheme that fails leaves no header behind, and its object keeps no key.
  for (const bool noLines : {false, true}) {
    ClsAutoBillMaster fresh = Sample();
    if (noLines) {
      fresh.Details.clear();
    } else {
      // The middle line is the bad one, so the header and one good line come before the refusal
      // and both have to disappear.
      fresh.Details[1].Explanation = QStringLiteral("坏");
    }
    EXPECT_FALSE(ModAutoBill::InsertAutoBill(fresh)) << noLines;
    EXPECT_EQ(fresh.ID, 0);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM TBL_AutoBillMaster")), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM TBL_AutoBillDetail")), 3);
  }
}

TEST_F(AutoBillStoreTest, ARewriteKilledAtAnyStepLeavesTheOldOrTheNewScheme) {
  ClsAutoBillMaster scheme = Sample();
  ASSERT_TRUE(ModAutoBill::InsertAutoBill(scheme));
  const QStringList before = AutoBillsDescribe(scheme);
  ClsAutoBillMaster changed = scheme;
  changed.Name = QStringLiteral("新名");
  // Drops the first transfer-in line, leaving two lines where the old scheme has three, so old and
  // new differ in name, line count and share.
  changed.Details.erase(changed.Details.begin() + 1);
  changed.Details.back().Present = 100;

  // The callbacks below open the set themselves, so the connection used for the preparation is
  // closed first.
  Database::CloseConnection();
  const auto open = [] { ASSERT_TRUE(OpenAsCurrentSet(QStringLiteral("演示"), 2009)); };
  const QStringList steps = KillAtEveryStep(
      [] {},
      [&] {
        open();
        // The update writes new keys into its argument. Working on a copy lets every run start
        // from the same changed scheme.
        ClsAutoBillMaster copy = changed;
        ModAutoBill::UpdateAutoBill(copy);
      },
      [&](const QString& step) {
        open();
        // A kill at a reported step has to leave the old scheme whole, even though the new header
        // was already written by then.
        EXPECT_EQ(Stored(scheme.ID), before) << step.toStdString();
        Database::CloseConnection();
      });
  // Also proves that a kill point was reached; with no steps the check above would never have run.
  // A step added to or renamed in the store's rewrite has to be changed here too.
  EXPECT_EQ(steps, QStringList{QStringLiteral("transfer scheme: header written")});
  // The run that was not killed stored the whole new scheme.
  open();
  const auto stored = ModAutoBill::GetAutoBillMaster(scheme.ID);
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(stored->Name, QStringLiteral("新名"));
  ASSERT_EQ(stored->Details.size(), 2u);
  EXPECT_EQ(stored->Details.back().Present, 100);
}

TEST_F(AutoBillStoreTest, DeletingASchemeTakesItsLinesKeepsItsVouchersAndItsKeyIsNeverUsedAgain) {
  ClsAutoBillMaster kept = Sample();
  ClsAutoBillMaster gone = Sample();
  ASSERT_TRUE(ModAutoBill::InsertAutoBill(kept));
  ASSERT_TRUE(ModAutoBill::InsertAutoBill(gone));
  // Gives the scheme a voucher that refers to it by id, which deleting the scheme must leave in
  // place.
  Exec(QStringLiteral("INSERT INTO TBL_BillMaster (VCH_MasterId, VCH_No, VCH_EnterDate, VCH_AutoBillID) "
                      "VALUES (1, 1, '2009-01-31', ?)"),
       {gone.ID});

  ASSERT_TRUE(ModAutoBill::DeleteAutoBill(gone.ID));
  EXPECT_FALSE(ModAutoBill::GetAutoBillMaster(gone.ID).has_value());
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM TBL_AutoBillDetail WHERE ABD_MasterId = ?"), {gone.ID}), 0);
  EXPECT_EQ(Stored(kept.ID), AutoBillsDescribe(kept));
  EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM TBL_BillMaster WHERE VCH_AutoBillID = ?"), {gone.ID}), 1);
  EXPECT_TRUE(ModAutoBill::DeleteAutoBill(gone.ID));  // nothing left to delete

  // A new scheme must not take over the deleted one's vouchers of the month.
  ClsAutoBillMaster next = Sample();
  ASSERT_TRUE(ModAutoBill::InsertAutoBill(next));
  // The deleted scheme had the highest key. With keys 1 and 2 and 2 deleted, numbering from the
  // highest remaining key would hand out 2 again and tie the old voucher to the new scheme.
  EXPECT_GT(next.ID, gone.ID);
}

TEST_F(AutoBillStoreTest, TheAssistantTextNamesTheItemsThatExist) {
  // The doubled quote is SQL escaping: the stored id is P'1, the one the sample line carries.
  Exec(QStringLiteral("INSERT INTO TBL_Project (PRJ_Id, PRJ_Name) VALUES ('P''1', '工程')"));
  Exec(QStringLiteral("INSERT INTO TBL_Department (Dpt_Id, Dpt_Name) VALUES ('D1', '财务部')"));
  Exec(QStringLiteral("INSERT INTO TBL_Clerk (CLK_Id, CLK_Name) VALUES ('C1', '')"));
  ClsAutoBillMaster scheme = Sample();
  ASSERT_TRUE(ModAutoBill::InsertAutoBill(scheme));
  // The party K1 is not in the list and the clerk has no name: neither shows.
  EXPECT_EQ(ModAutoBill::GetLineAssistantText(scheme.Details[1].ID), QStringLiteral(" ---工程 ---财务部"));
  // This line carries no item ids, and id 0 below belongs to no saved line. Both give an empty
  // text, not an error.
  EXPECT_EQ(ModAutoBill::GetLineAssistantText(scheme.Details[0].ID), QString());
  EXPECT_EQ(ModAutoBill::GetLineAssistantText(0), QString());
}

TEST(SchemeMonths, TheMonthsHoldThePeriod) {
  const struct {
    const char* ranges;
    int period;
    bool holds;
  } cases[] = {
      {"1,2", 2, true},       {"1,2", 3, false},    {"", 1, false},    {"1,2,3,4,5,6,7,8,9,10,11,12", 13, false},
      {" 3 , 12", 12, true},  {"x,,4", 4, true},    {"11", 1, false},  {"1,2", 12, false},
  };
  for (const auto& c : cases) {
    // Months are compared as whole numbers: "11" doesn't hold 1 and "1,2" doesn't hold 12, which a
    // plain text search would get wrong. Spaces are ignored, and entries that are empty or not
    // numbers are skipped, so "x,,4" still holds 4.
    EXPECT_EQ(ModAutoBill::RangesContain(QString::fromUtf8(c.ranges), c.period), c.holds)
        << c.ranges << " @" << c.period;
  }
}

// A year file made before the schemes existed gets their tables on the road that opens it.
class OlderYearFileTest : public TempProgramFolder {};

TEST_F(OlderYearFileTest, GetsTheSchemeTablesWhenOpened) {
  // The file is created at an earlier version, so the insert below can succeed only if opening it
  // has added the scheme tables.
  MakeSetFileAtVersion(QStringLiteral("旧账"), 2009, 13);
  ASSERT_TRUE(OpenAsCurrentSet(QStringLiteral("旧账"), 2009));
  ClsAutoBillMaster scheme = Sample();
  ASSERT_TRUE(ModAutoBill::InsertAutoBill(scheme));
  // Reading back all three lines shows that both the header table and the lines table are there
  // and usable.
  EXPECT_EQ(ModAutoBill::GetAutoBillMaster(scheme.ID)->Details.size(), 3u);
}

}  // namespace
