/*
 * Drives currency master data against a test database: the editor's checks and save, deletion, the
 * filtered list, and the date proposed for new currencies. An entry travels as text; CheckRate
 * judges it, SaveRate stores it or returns the refusal, and the tests compare rows, results and
 * recorded messages. Rows are addressed by serial, which edits and deletes carry as text. Triggers
 * and a view that cannot be read stand in for a failing database.
 */
#include <gtest/gtest.h>

#include "accounts/ChartFixture.h"
#include "data/Recordset.h"
#include "masterdata/ModRate.h"
#include "masterdata/RateEntry.h"

namespace {

using ModRateEntry::Field;
using DeleteResult = ModRateEntry::DeleteResult;

// The date of entries that set none; the list cases filter by it too.
const QDate kDay(2009, 3, 31);

// The parameters run in a different order from the struct, which takes the serial second and the
// date before the rate. The serial comes last here because a NEW entry has none.
RateEntry Entry(const char* mode, const QString& code, const QString& name, const QString& rate,
                const QString& serial = QString()) {
  return RateEntry{QString::fromLatin1(mode), serial, code, name, kDay, rate};
}

class Rates : public ChartFixture {
 protected:
  // The base set-up has to run first, since the check below reads its database. Tests write the
  // base currency's serial as a literal 1, so a template that differs stops them here.
  void SetUp() override {
    ChartFixture::SetUp();
    // The template's base currency stays as serial 1.
    ASSERT_EQ(Scalar(QStringLiteral("SELECT RAT_Serial || '|' || Rat_Code FROM TBL_Rate")), QStringLiteral("1|RMB"));
  }
  // Returns an empty string when saved, the refusal's message when refused, and the marker when
  // the write failed with no refusal.
  QString Add(const QString& code, const QString& name, const QString& rate, const QDate& date = kDay) {
    RateEntry entry = Entry("NEW", code, name, rate);
    entry.date = date;
    const ModRateEntry::Save save = ModRateEntry::SaveRate(entry);
    if (save.refusal) return save.refusal->message;
    return save.saved ? QString() : QStringLiteral("<not saved>");
  }
  QString SerialOf(const QString& code) {
    return Scalar(QStringLiteral("SELECT RAT_Serial FROM TBL_Rate WHERE Rat_Code = ?"), {code});
  }
  // Sorted by serial, which follows the order of entry: RMB comes first and the newest currency
  // last.
  QStringList Rows() {
    return Column(QStringLiteral("SELECT Rat_Code, RAT_Type, RAT_Date, RAT_Rate FROM TBL_Rate ORDER BY RAT_Serial"));
  }
  // The code is in column 1, because column 0 holds the serial. A function that returns a value
  // cannot use ASSERT, so the loop tests rs again and a failed search yields an empty list.
  static QStringList Codes(const std::optional<Recordset>& rs) {
    QStringList codes;
    EXPECT_TRUE(rs.has_value());
    for (int row = 0; rs && row < rs->RecordCount(); ++row) codes << rs->Value(row, 1).ToString();
    return codes;
  }
  static void Exec(const QString& sql) { ASSERT_GE(Database::ExecuteSql(sql), 0) << sql.toStdString(); }
};

TEST_F(Rates, CurrenciesAreAddedChangedAndDeletedAsTyped) {
  EXPECT_EQ(Add(QStringLiteral(" USD "), QStringLiteral(" 美元 "), QStringLiteral("6.8265")), QString());
  // Grouping commas are dropped and trailing zeros do not survive: "1,234.5000" is stored as
  // 1234.5.
  EXPECT_EQ(Add(QStringLiteral("JPY"), QStringLiteral("日元"), QStringLiteral("1,234.5000")), QString());
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(Rows(), (QStringList{QStringLiteral("RMB|人民币|2009-01-01|1"), QStringLiteral("USD|美元|2009-03-31|6.8265"),
                                 QStringLiteral("JPY|日元|2009-03-31|1234.5")}));
  EXPECT_EQ(ModRate::GetRateByCode(QStringLiteral("USD")), 6.8265);
  // An unknown code gives 0 and no error, so a stored rate of 0 could not be told from a missing
  // currency.
  EXPECT_EQ(ModRate::GetRateByCode(QStringLiteral("EUR")), 0.0);

  // Name, date and rate change in place; the row keeps its serial.
  const QString usd = SerialOf(QStringLiteral("USD"));
  // The serial picks the row to change; without it the edit would have no target.
  RateEntry change = Entry("EDIT", QStringLiteral("USD"), QStringLiteral("美金"), QStringLiteral("6.83"), usd);
  change.date = QDate(2009, 4, 30);
  EXPECT_TRUE(ModRateEntry::SaveRate(change).saved);
  EXPECT_EQ(Rows().at(1), QStringLiteral("USD|美金|2009-04-30|6.83"));
  const std::optional<ModRate::RateRow> row = ModRate::ReadRate(usd.toLongLong());
  ASSERT_TRUE(row.has_value());
  EXPECT_EQ(row->date, QDate(2009, 4, 30));
  EXPECT_EQ(row->name, QStringLiteral("美金"));

  // An account carrying the code keeps the currency; the base currency goes when none does.
  AddAccount(QStringLiteral("100202"), QStringLiteral("美元户"));
  // The account holds 'usd' and the currency is USD, so the use check must ignore case. The
  // refusal comes before the question, which is why a single text is recorded.
  Exec(QStringLiteral("UPDATE TBL_Account SET ACC_BZ = 'usd' WHERE ACC_Code = '100202'"));
  EXPECT_EQ(ModRateEntry::DeleteCurrency(usd), DeleteResult::Refused);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("该币种已被使用,不可以删除。")});
  EXPECT_EQ(prompter.Messages()[0].icon, Msg::Exclamation);
  prompter.Clear();
  prompter.Answer(Msg::Cancel);
  // Cancelling leaves JPY in place, so the same delete can be repeated below with OK.
  EXPECT_EQ(ModRateEntry::DeleteCurrency(SerialOf(QStringLiteral("JPY"))), DeleteResult::Cancelled);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("确定删除这条记录吗？")});
  EXPECT_EQ(prompter.Messages()[0].style, Msg::OKCancel | Msg::Question);
  prompter.Answer(Msg::OK);
  EXPECT_EQ(ModRateEntry::DeleteCurrency(SerialOf(QStringLiteral("JPY"))), DeleteResult::Deleted);
  // Moves all accounts to USD, so nothing uses RMB any longer and even the base currency can be
  // deleted.
  Exec(QStringLiteral("UPDATE TBL_Account SET ACC_BZ = 'USD'"));
  prompter.Answer(Msg::OK);
  EXPECT_EQ(ModRateEntry::DeleteCurrency(QStringLiteral("1")), DeleteResult::Deleted);
  EXPECT_EQ(Rows(), QStringList{QStringLiteral("USD|美金|2009-04-30|6.83")});
  // A serial that is no number never deletes anything.
  EXPECT_TRUE(ModRate::IsCurrencyUsed(QString()));
  // True means "keep it". The text starts with a 1 but is not a number as a whole, so it must not
  // be taken for serial 1.
  EXPECT_TRUE(ModRate::IsCurrencyUsed(QStringLiteral("1 or 1=1")));
}

TEST_F(Rates, EditorRefusesEntriesWithTheFirstBrokenRule) {
  ASSERT_EQ(Add(QStringLiteral("USD"), QStringLiteral("美元"), QStringLiteral("6.8")), QString());
  const QString usd = SerialOf(QStringLiteral("USD"));
  // The set's creation may store a base-currency name longer than the editor allows.
  Exec(QStringLiteral("UPDATE TBL_Rate SET RAT_Type = '人民币元整' WHERE Rat_Code = 'RMB'"));
  // Several rows break two rules to fix the order of checks: 'usd' with rate 0 reports the
  // duplicate code, so duplicates are looked up before the rate is tested for zero. Limits are met
  // exactly by the last row, with a code of 20 characters, a name of 4 and a rate of 4 decimals.
  // RMB's stored name of 5 characters is refused on EDIT though nobody changed it. "7,2" is no
  // thousands group and gets its own message rather than being read as 72.
  const struct {
    RateEntry entry;
    const char* message;  // "" when the entry passes
    Field field;
  } cases[] = {
      {Entry("NEW", QString(), QString(), QString()), "币种代码不能为空！", Field::Code},
      {Entry("NEW", QStringLiteral("  "), QStringLiteral("欧元"), QStringLiteral("7")), "币种代码不能为空！", Field::Code},
      {Entry("NEW", QStringLiteral("EUR"), QStringLiteral(" "), QStringLiteral("7")), "币种名称不能为空！", Field::Name},
      {Entry("NEW", QStringLiteral("EUR"), QStringLiteral("欧元"), QStringLiteral("  ")), "汇率不能为空！", Field::Rate},
      {Entry("NEW", QString(21, QLatin1Char('E')), QStringLiteral("欧元"), QStringLiteral("7")), "币种代码长度不能超过20！",
       Field::Code},
      {Entry("NEW", QStringLiteral("EUR"), QStringLiteral("欧洲元币"), QStringLiteral("abc")), "汇率必须为半角数字！",
       Field::Rate},
      {Entry("NEW", QStringLiteral("EUR"), QStringLiteral("欧洲元币种"), QStringLiteral("7")), "币种名称长度不能超过4！",
       Field::Name},
      {Entry("NEW", QStringLiteral("EUR"), QStringLiteral("欧元"), QStringLiteral("７.5")), "汇率必须为半角数字！",
       Field::Rate},
      {Entry("NEW", QStringLiteral("EUR"), QStringLiteral("欧元"), QStringLiteral("7,2")),
       "“7,2”中的逗号只能用作千位分隔符（如1,234.50），没有采用。", Field::Rate},
      {Entry("NEW", QStringLiteral("EUR"), QStringLiteral("欧元"), QStringLiteral("6.82651")), "汇率的小数位数不能大于4！",
       Field::Rate},
      {Entry("NEW", QStringLiteral("usd"), QStringLiteral("欧元"), QStringLiteral("0")), "该币种代码已存在，无法添加！",
       Field::Code},
      {Entry("NEW", QStringLiteral("US2"), QStringLiteral(" 美元"), QStringLiteral("7")), "该币种名称已存在，无法添加！",
       Field::Name},
      {Entry("EDIT", QStringLiteral("USD"), QStringLiteral("人民币元整"), QStringLiteral("7"), usd),
       "币种名称长度不能超过4！", Field::Name},
      {Entry("EDIT", QStringLiteral("RMB"), QStringLiteral("人民币元整"), QStringLiteral("1"), QStringLiteral("1")),
       "币种名称长度不能超过4！", Field::Name},
      {Entry("EDIT", QStringLiteral("RMB"), QStringLiteral("美元"), QStringLiteral("1"), QStringLiteral("1")),
       "该币种名称已存在，无法修改！", Field::Name},
      {Entry("NEW", QStringLiteral("EUR"), QStringLiteral("欧元"), QStringLiteral("0.0000")), "汇率不能为0！", Field::Rate},
      {Entry("NEW", QStringLiteral("EUR"), QStringLiteral("欧元"), QStringLiteral("00")), "汇率不能为0！", Field::Rate},
      {Entry("EDIT", QStringLiteral("USD"), QStringLiteral("美元"), QStringLiteral("0"), usd), "汇率不能为0！", Field::Rate},
      {Entry("EDIT", QStringLiteral("USD"), QStringLiteral("美元"), QStringLiteral("7.1"), usd), "", Field::None},
      {Entry("NEW", QString(20, QLatin1Char('E')), QStringLiteral("欧洲元币"), QStringLiteral("1,234.5000")), "",
       Field::None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry.mode.toStdString() + " " + c.entry.code.toStdString() + " " + c.entry.name.toStdString() + " " +
                 c.entry.rate.toStdString());
    const std::optional<ModRateEntry::Refusal> refusal = ModRateEntry::CheckRate(c.entry);
    const QString message = QString::fromUtf8(c.message);
    if (message.isEmpty()) {
      // The message is read only if the expectation fails, and then refusal holds a value.
      EXPECT_FALSE(refusal.has_value()) << refusal->message.toStdString();
      continue;
    }
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->message, message);
    EXPECT_EQ(refusal->field, c.field);
    EXPECT_FALSE(refusal->internalError);
  }
  // CheckRate neither writes nor shows anything: RMB and USD are still the only rows, and no
  // message was recorded.
  EXPECT_EQ(Rows().size(), 2);
  EXPECT_TRUE(prompter.Texts().isEmpty());
}

// The rate table stands behind a view whose reads fail while writes still reach the table: a
// lookup that fails must stop the save, not wave it through.
TEST_F(Rates, ALookupThatFailsSavesNothing) {
  Exec(QStringLiteral("ALTER TABLE TBL_Rate RENAME TO TBL_RateData"));
  // For serial 1 the sum is -9223372036854775807 - 1 + 1 - 1, the smallest 64-bit integer, whose
  // abs() SQLite rejects as an overflow. Using RAT_Serial ties the expression to a row, so
  // creating the view succeeds and reading it fails.
  Exec(QStringLiteral("CREATE VIEW TBL_Rate AS SELECT * FROM TBL_RateData WHERE abs(-9223372036854775807 - 1 + RAT_Serial - RAT_Serial) > 0"));
  // A plain view takes no inserts. Without this trigger a save that ignored the failed lookup
  // would still store nothing, and the test would prove nothing.
  Exec(QStringLiteral("CREATE TRIGGER rate_insert INSTEAD OF INSERT ON TBL_Rate BEGIN "
                      "INSERT INTO TBL_RateData (Rat_Code, RAT_Type, RAT_Date, RAT_Rate) "
                      "VALUES (NEW.Rat_Code, NEW.RAT_Type, NEW.RAT_Date, NEW.RAT_Rate); END"));
  // Makes sure that the lookup really fails before the save is judged by it.
  ASSERT_FALSE(Database::GetValue(QStringLiteral("SELECT count(*) FROM TBL_Rate WHERE RAT_Type = '美元'")).has_value());

  const ModRateEntry::Save save = ModRateEntry::SaveRate(Entry("NEW", QStringLiteral("USD"), QStringLiteral("美元"), QStringLiteral("6.8")));
  EXPECT_FALSE(save.saved);
  ASSERT_TRUE(save.refusal.has_value());
  EXPECT_TRUE(save.refusal->internalError);
  // Counted in the renamed table, since the view cannot be read; the one row is RMB.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT count(*) FROM TBL_RateData")), QStringLiteral("1"));
  ModMasterData::ShowRefusal(*save.refusal);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("程序发生内部错误！")});
}

TEST_F(Rates, AFailedWriteSavesNothingAndIsTold) {
  // EUR has to be stored before the trigger blocks inserts; the delete case below needs it.
  ASSERT_EQ(Add(QStringLiteral("EUR"), QStringLiteral("欧元"), QStringLiteral("7.5")), QString());
  Exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON TBL_Rate BEGIN SELECT RAISE(ABORT, 'no'); END"));
  const ModRateEntry::Save save = ModRateEntry::SaveRate(Entry("NEW", QStringLiteral("USD"), QStringLiteral("美元"), QStringLiteral("6.8")));
  EXPECT_FALSE(save.saved);
  // The database message was already shown during the save, so no refusal is left for a caller to
  // show.
  EXPECT_FALSE(save.refusal.has_value());
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("执行数据库操作时程序发生内部错误！")});

  prompter.Clear();
  // The serial "x" is no number, so there is no row to update; the editor reports this with a
  // message of its own, different from the database one.
  EXPECT_FALSE(ModRateEntry::SaveRate(Entry("EDIT", QStringLiteral("RMB"), QStringLiteral("人民币"), QStringLiteral("1"),
                                            QStringLiteral("x"))).saved);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("汇率编辑程序发生内部错误！")});

  Exec(QStringLiteral("CREATE TRIGGER refuse_delete BEFORE DELETE ON TBL_Rate BEGIN SELECT RAISE(ABORT, 'no'); END"));
  prompter.Clear();
  prompter.Answer(Msg::OK);
  // The trigger stops the delete only after the OK, so the result is Failed, not Refused, and both
  // RMB and EUR remain.
  EXPECT_EQ(ModRateEntry::DeleteCurrency(SerialOf(QStringLiteral("EUR"))), DeleteResult::Failed);
  EXPECT_EQ(prompter.Texts(), (QStringList{QStringLiteral("确定删除这条记录吗？"), QStringLiteral("执行数据库操作时程序发生内部错误！")}));
  EXPECT_EQ(Rows().size(), 2);
}

TEST_F(Rates, TheListMatchesTypedTextLiterallyAndTheDayOfTheDate) {
  // The code is built from the current row count: with RMB alone there it is C1 for "a_b", then
  // C2, up to C6 for "ab".
  for (const char* name : {"a_b", "a%b", "[x]", "o'k", "axb", "ab"})
    ASSERT_EQ(Add(QStringLiteral("C") + QString::number(Rows().size()), QString::fromUtf8(name), QStringLiteral("2")), QString());
  ASSERT_EQ(Add(QStringLiteral("EUR"), QStringLiteral("欧元"), QStringLiteral("9"), QDate(2009, 4, 1)), QString());
  const auto names = [](const std::optional<Recordset>& rs) {
    QStringList list;
    for (int row = 0; rs && row < rs->RecordCount(); ++row) list << rs->Value(row, 2).ToString();
    return list;
  };
  // An empty text or an invalid date leaves that filter out. Text matches anywhere in the name and
  // ignores case, so "A" finds "a_b". As a wildcard "_" would find every name, but only "a_b" may
  // come back. In the last row 欧元 contains the text but has another date, so the result is empty,
  // yet still a valid recordset.
  const struct {
    const char* code;
    const char* name;
    QDate date;
    QStringList expected;
  } cases[] = {
      {"", "_", {}, {QStringLiteral("a_b")}},
      {"", "%", {}, {QStringLiteral("a%b")}},
      {"", "[", {}, {QStringLiteral("[x]")}},
      {"", "'", {}, {QStringLiteral("o'k")}},
      {"", "A", {}, {QStringLiteral("a_b"), QStringLiteral("a%b"), QStringLiteral("axb"), QStringLiteral("ab")}},
      {"c1", "", {}, {QStringLiteral("a_b")}},
      {"", "", QDate(2009, 4, 1), {QStringLiteral("欧元")}},
      {"", "", QDate(2009, 1, 1), {QStringLiteral("人民币")}},
      {"", "b", kDay, {QStringLiteral("a_b"), QStringLiteral("a%b"), QStringLiteral("axb"), QStringLiteral("ab")}},
      {"", "元", kDay, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.code) + "/" + c.name);
    const std::optional<Recordset> rs =
        ModRate::SearchRates(QString::fromUtf8(c.code), QString::fromUtf8(c.name), c.date);
    ASSERT_TRUE(rs.has_value());
    EXPECT_EQ(names(rs), c.expected);
  }
  // Everything, in serial order, with the serial first.
  const std::optional<Recordset> all = ModRate::SearchRates(QString(), QString(), QDate());
  // Eight rows: the base currency, the six names from the loop and EUR.
  EXPECT_EQ(Codes(all).size(), 8);
  EXPECT_EQ(all->Value(0, 0).ToString(), QStringLiteral("1"));
}

// The first day of the year's first month of books: the start month in the start's year, January
// in a later year's file (the start month of an earlier year gave 2009-05-01 there).
TEST_F(Rates, NewCurrenciesStartAtTheFirstDayOfTheYearsFirstMonthOfBooks) {
  EXPECT_EQ(ModRate::DefaultRateDate(), QDate(2009, 1, 1));
  // Only the month of the start date is used; the 18th becomes the first.
  Exec(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_ZTQYRQ = '2009-05-18'"));
  EXPECT_EQ(ModRate::DefaultRateDate(), QDate(2009, 5, 1));
  // The year stays 2009 although the start date now says 2008, so it is not taken from this
  // column.
  Exec(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_ZTQYRQ = '2008-05-18'"));
  EXPECT_EQ(ModRate::DefaultRateDate(), QDate(2009, 1, 1));
}

}  // namespace
