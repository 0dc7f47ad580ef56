/*
 * Checks how chart accounts are entered: which entries are refused, with which message and focus,
 * and what a successful save leaves in TBL_Account. An entry is built by AccountEntryEntry,
 * adjusted for the case, and handed to ModAccountEntry::CheckData or SaveEntry. The outcome is
 * then read from the returned result, from the messages held by the fixture's prompter, and from
 * the table itself. Messages are compared in full, so the looping tests clear the prompter before
 * each case. The later tests also put postings on an account or make a read or write fail, and
 * undo that before they go on.
 */
#include <gtest/gtest.h>

#include <functional>

#include "accounts/AccountEntry.h"
#include "accounts/AccountLookups.h"
#include "accounts/ClsAccount.h"
#include "accounts/LeafAccountCache.h"
#include "ChartFixture.h"
#include "support/UnreadRows.h"

namespace {

using AccountEntryFocus = ModAccountEntry::Focus;
using ModAccountEntry::SaveResult;

// Takes the category counted from 1, like the first digit of a code, and stores it as an index
// from 0: category 2 becomes index 1, whose default side is 2. Code and name are read as UTF-8, so
// a case can pass full-width digits or Chinese names. Fields not set here, such as the unit and
// the item flags, keep the values AccountEntry starts with.
AccountEntry AccountEntryEntry(const char* mode, const char* code, const char* name, int category) {
  AccountEntry e;
  e.mode = QString::fromLatin1(mode);
  e.code = QString::fromUtf8(code);
  e.name = QString::fromUtf8(name);
  e.categoryIndex = category - 1;
  e.currencyCode = QStringLiteral("RMB");
  e.side = ModAccountEntry::DefaultSide(category - 1);
  return e;
}

using AccountEditorRules = ChartFixture;

// CheckData stops at the first broken rule. An empty code also fails to fit 4-2-2-2, yet its case
// expects the one message about emptiness. The order of the rules is therefore part of what is
// pinned down here.
TEST_F(AccountEditorRules, RefusesInvalidEntriesWithTheirMessages) {
  struct Case {
    AccountEntry entry;
    const char* message;
    AccountEntryFocus focus;
  };
  // A unit made of blanks counts as no unit once quantity accounting is on.
  AccountEntry quantityWithoutUnit = AccountEntryEntry("NEW", "100201", "工行", 1);
  quantityWithoutUnit.quantity = true;
  quantityWithoutUnit.unit = QStringLiteral("  ");
  // 10010 is all digits but five long, while 4-2-2-2 allows lengths of 4, 6, 8 or 10. 109901 has a
  // valid shape, but its parent 1099 is not in the chart. 217113 is a free code whose name already
  // belongs to its sibling 217101. 100201 under category 2 fails because its first digit is 1. The
  // cases in mode select meet the same rules as those in mode NEW.
  const Case cases[] = {
      {AccountEntryEntry("NEW", "", "x", 1), "科目编号不能为空。", AccountEntryFocus::Code},
      {AccountEntryEntry("NEW", "10a1", "x", 1), "科目编号必须是数字且必须是半角。", AccountEntryFocus::NameIfEnabled},
      {AccountEntryEntry("NEW", "１００１", "x", 1), "科目编号必须是数字且必须是半角。",
       AccountEntryFocus::NameIfEnabled},
      {AccountEntryEntry("NEW", "10010", "x", 1), "格式错误，正确格式为 4-2-2-2", AccountEntryFocus::NameIfEnabled},
      {AccountEntryEntry("NEW", "100201", "工'行", 1), "科目名称中不能含有单引号。", AccountEntryFocus::NameIfEnabled},
      {AccountEntryEntry("select", "100201", "工%行", 1), "科目名称中不能含有百分号。",
       AccountEntryFocus::NameIfEnabled},
      {AccountEntryEntry("NEW", "1001", "现金二", 1), "科目编号已存在。", AccountEntryFocus::Code},
      {AccountEntryEntry("select", "109901", "子目", 1), "上级科目不存在。", AccountEntryFocus::Code},
      {AccountEntryEntry("NEW", "217101", "应交增值税二", 2), "科目编号已存在。", AccountEntryFocus::Code},
      {AccountEntryEntry("NEW", "100201", "工行", 2), "负债 科目编号的第一位数字必须是 2",
       AccountEntryFocus::NameIfEnabled},
      {AccountEntryEntry("NEW", "100201", "  ", 1), "科目名称不能为空。", AccountEntryFocus::Name},
      {AccountEntryEntry("NEW", "217113", "应交增值税", 2), "同级科目中不能包含同名科目，请重新输入科目名称。",
       AccountEntryFocus::Name},
      {quantityWithoutUnit, "请输入计量单位。", AccountEntryFocus::Unit},
  };
  for (const Case& c : cases) {
    prompter.Clear();
    const ModAccountEntry::Check check = ModAccountEntry::CheckData(c.entry);
    EXPECT_FALSE(check.ok) << c.message;
    EXPECT_EQ(check.focus, c.focus) << c.message;
    // ASSERT, not EXPECT: the lines below index the first message, which must exist.
    ASSERT_EQ(prompter.Messages().size(), 1u) << c.message;
    EXPECT_EQ(prompter.Messages()[0].text, QString::fromUtf8(c.message));
    EXPECT_EQ(prompter.Messages()[0].caption, QStringLiteral("提示信息"));
    EXPECT_EQ(prompter.Messages()[0].icon, Msg::Exclamation) << c.message;
  }
}

// A chart that cannot be read tells nothing of the codes and names on it: the new account is
// refused with the file that could not be read and why, never as a parent missing, a code taken
// or a namesake.
TEST_F(AccountEditorRules, AChartThatCannotBeReadIsSaidNeverAsAParentMissingOrANamesake) {
  // Each case hides one cell that its check depends on. 100201 needs the row of its parent 1002,
  // 1099 has no parent and needs the codes to see whether it is taken, and 217113 needs the name
  // of its sibling 217101.
  const struct {
    const char* what;
    AccountEntry entry;
    const char* column;
    const char* row;
  } cases[] = {
      {"the parent", AccountEntryEntry("NEW", "100201", "工行", 1), "ACC_Code", "ACC_Code = '1002'"},
      {"the code", AccountEntryEntry("NEW", "1099", "其他货币", 1), "ACC_Code", "ACC_Code = '1002'"},
      {"the siblings' names", AccountEntryEntry("NEW", "217113", "应交增值税二", 2), "ACC_Name", "ACC_Code = '217101'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    prompter.Clear();
    ModAccountEntry::Check check;
    QString said;
    {
      // The expected text and the check are both taken while unread is alive; the expectations
      // wait until the block has ended its life.
      const UnreadRows unread(QStringLiteral("TBL_Account"), QString::fromLatin1(c.column), QString::fromLatin1(c.row));
      said = UnreadRows::Said(QStringLiteral("科目没有保存。"));
      check = ModAccountEntry::CheckData(c.entry);
    }
    EXPECT_FALSE(check.ok);
    EXPECT_EQ(prompter.Texts(), QStringList{said});
  }
}

TEST_F(AccountEditorRules, NamesAreComparedAmongSiblingsOnly) {
  // Another parent's child and a top-level namesake are no siblings; an edit keeps its own name.
  EXPECT_TRUE(ModAccountEntry::CheckSameAccname(QStringLiteral("217699"), QStringLiteral("应交增值税")));
  EXPECT_TRUE(ModAccountEntry::CheckSameAccname(QStringLiteral("100201"), QStringLiteral("应交增值税")));
  // 217199 and 217101 share the parent 2171, so the name is taken.
  EXPECT_FALSE(ModAccountEntry::CheckSameAccname(QStringLiteral("217199"), QStringLiteral("应交增值税")));
  // Here the code is that of the account which bears the name, so it does not collide with itself.
  EXPECT_TRUE(ModAccountEntry::CheckSameAccname(QStringLiteral("217101"), QStringLiteral("应交增值税")));
  EXPECT_TRUE(ModAccountEntry::CheckSameAccname(QStringLiteral("1999"), QStringLiteral("现金")));
  // Names compare without regard to Latin case, as the chart's names do everywhere.
  ModAccountEntry::SaveEntry(AccountEntryEntry("NEW", "100201", "Bank", 1));
  // Bank was just saved under 100201, a sibling of 100202 below 1002.
  EXPECT_FALSE(ModAccountEntry::CheckSameAccname(QStringLiteral("100202"), QStringLiteral("BANK")));
}

// The notice informs and does not block: the result is still Saved and the account exists
// afterwards.
TEST_F(AccountEditorRules, ANewTopLevelAccountIsSavedAfterItsNotice) {
  const ModAccountEntry::Save save = ModAccountEntry::SaveEntry(AccountEntryEntry("NEW", "1999", "自定义资产", 1));
  EXPECT_EQ(save.result, SaveResult::Saved);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("自定义的一级科目在结账之前余额必须为0，否则报表可能会不平。")});
  EXPECT_TRUE(ModAccount::AccountExists(QStringLiteral("1999")));
}

// Code and name are empty too, and either would be refused by CheckData. That the dimension
// message comes alone shows SaveEntry looks at this flag first.
TEST_F(AccountEditorRules, CurrentAccountFlagNeedsADimensionBeforeAnyCheck) {
  AccountEntry e = AccountEntryEntry("NEW", "", "", 1);
  e.currentAccount = true;
  EXPECT_EQ(ModAccountEntry::SaveEntry(e).result, SaveResult::Refused);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("选择了往来业务核算后请至少选择一项辅助核算！")});
}

// The saves must run from the top down, since an account whose parent is missing is refused: 1131
// is in the chart, then come 113101, 11310101 and 1131010101.
TEST_F(AccountEditorRules, AddsAccountsAtLevelsTwoToFourAndReloadsEveryField) {
  AccountEntry level2 = AccountEntryEntry("NEW", "113101", "甲公司", 1);
  level2.currencyCode = QStringLiteral("USD");
  level2.rateType = 2;
  level2.quantity = true;
  // The blanks around the unit are trimmed before it is stored, as the reload below shows.
  level2.unit = QStringLiteral(" 件 ");
  level2.customer = true;
  level2.project = true;
  level2.currentAccount = true;
  ASSERT_EQ(ModAccountEntry::SaveEntry(level2).result, SaveResult::Saved);
  ASSERT_EQ(ModAccountEntry::SaveEntry(AccountEntryEntry("NEW", "11310101", "一分厂", 1)).result, SaveResult::Saved);
  ASSERT_EQ(ModAccountEntry::SaveEntry(AccountEntryEntry("select", "1131010101", "车间", 1)).result, SaveResult::Saved);
  EXPECT_TRUE(prompter.Texts().isEmpty());
  EXPECT_EQ(ModCommon::LastAccountCode(), QStringLiteral("1131010101"));

  const std::optional<ClsAccount> a = ModAccount::GetAccount(QStringLiteral("113101"));
  ASSERT_TRUE(a.has_value());
  EXPECT_EQ(a->AccountName(), QStringLiteral("甲公司"));
  EXPECT_EQ(a->AccountLevel(), 2);
  EXPECT_EQ(a->AccountType(), 1);
  EXPECT_EQ(a->RateType(), 2);
  EXPECT_EQ(a->CurrencyType(), QStringLiteral("USD"));
  EXPECT_EQ(a->DebitCredit(), 1);
  EXPECT_TRUE(a->IsQuantityCheck());
  EXPECT_EQ(a->Unit(), QStringLiteral("件"));
  // One digit per kind of item: customer sets the first and project the fourth, giving 1001. The
  // current-account flag is kept apart from them and comes back through IsWLHS.
  EXPECT_EQ(a->FZHS(), QStringLiteral("1001"));
  EXPECT_TRUE(a->IsWLHS());
  EXPECT_EQ(ModAccount::GetAccount(QStringLiteral("1131010101"))->AccountLevel(), 4);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT ACC_Name_Detail FROM TBL_Account WHERE ACC_Code = '1131010101'")),
            QStringLiteral("应收账款 - 甲公司 - 一分厂 - 车间"));
  // The leaf-account cache follows at once.
  const auto dic = ModAccountCache::GetAccountDic();
  // Keys of the cache are the code followed by the letter a. 113101 is absent because it gained a
  // child and is no longer a leaf.
  EXPECT_TRUE(dic->Contains(QStringLiteral("1131010101a")));
  EXPECT_FALSE(dic->Contains(QStringLiteral("113101a")));
}

TEST_F(AccountEditorRules, EditChangesTheFieldsButNotTheCode) {
  AccountEntry edit = AccountEntryEntry("EDIT", "217102", "未交增值税额", 2);
  edit.quantity = false;
  edit.unit = QStringLiteral("吨");  // the box still shows text, but quantity accounting is off
  // Category 2 defaults to side 2, so storing 1 proves that the chosen side wins over the default.
  edit.side = 1;
  ASSERT_EQ(ModAccountEntry::SaveEntry(edit).result, SaveResult::Saved);
  const std::optional<ClsAccount> a = ModAccount::GetAccount(QStringLiteral("217102"));
  EXPECT_EQ(a->AccountName(), QStringLiteral("未交增值税额"));
  EXPECT_EQ(a->Unit(), QString());
  EXPECT_EQ(a->DebitCredit(), 1);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT ACC_Name_Detail FROM TBL_Account WHERE ACC_Code = '217102'")),
            QStringLiteral("应交税金 - 未交增值税额"));
  EXPECT_TRUE(prompter.Texts().isEmpty());
}

TEST_F(AccountEditorRules, LiveRulesOfTheEditor) {
  // The index is the first digit less one, after leading blanks are dropped: 5501 gives 4. An
  // empty code falls back to 0, and a digit outside the categories gives -1, which callers must
  // not use as an index.
  EXPECT_EQ(ModAccountEntry::CategoryIndexOfCode(QString()), 0);
  EXPECT_EQ(ModAccountEntry::CategoryIndexOfCode(QStringLiteral(" 5501")), 4);
  EXPECT_EQ(ModAccountEntry::CategoryIndexOfCode(QStringLiteral("9")), -1);
  EXPECT_EQ(ModAccountEntry::DefaultSide(0), 1);
  EXPECT_EQ(ModAccountEntry::DefaultSide(1), 2);
  EXPECT_EQ(ModAccountEntry::DefaultSide(2), 2);
  EXPECT_EQ(ModAccountEntry::DefaultSide(3), 1);
  EXPECT_EQ(ModAccountEntry::DefaultSide(4), 1);
}

// Postings made under an account's items and currency need them: without its item flags the next
// close drops the item balances, and dollars no longer revalued monthly stay at their old rate.
TEST_F(AccountEditorRules, AnAccountWithPostingsKeepsItsItemsAndCurrency) {
  // Puts account 1131 into one known state. It runs before each combination because an accepted
  // change, such as the new name, has been saved over the row.
  const QString keep = QStringLiteral(
      "UPDATE TBL_Account SET ACC_Name = '应收账款', ACC_FZHS = '1100', DTL_No = 1, ACC_BZ = 'USD', ACC_WBHS = 2, "
      "ACC_JD = 1, ACC_Quantity = 0, ACC_Unit = NULL WHERE ACC_Code = '1131'");
  // Mirrors the row that keep writes: customer and department are the 1100, the current-account
  // flag is DTL_No 1, and USD goes with rate type 2. A case thus differs from the stored account
  // by its own change alone.
  const auto kept = [] {
    AccountEntry e = AccountEntryEntry("EDIT", "1131", "应收账款", 1);
    e.currencyCode = QStringLiteral("USD");
    e.rateType = 2;
    e.customer = e.department = e.currentAccount = true;
    return e;
  };
  struct Change {
    const char* what;
    std::function<void(AccountEntry&)> change;
    bool refusedWithPostings;
  };
  // Taking away an item, the current-account flag or the currency terms is refused once there are
  // postings; adding items is not. The code usd counts as the same currency as USD, so it is no
  // change.
  const Change changes[] = {
      {"party cleared", [](AccountEntry& e) { e.customer = false; }, true},
      {"department cleared", [](AccountEntry& e) { e.department = false; }, true},
      {"current-account flag cleared", [](AccountEntry& e) { e.currentAccount = false; }, true},
      {"base currency", [](AccountEntry& e) { e.currencyCode = QStringLiteral("RMB"), e.rateType = 3; }, true},
      {"another currency", [](AccountEntry& e) { e.currencyCode = QStringLiteral("HKD"); }, true},
      {"daily rate", [](AccountEntry& e) { e.rateType = 1; }, true},
      {"nothing but the name", [](AccountEntry& e) { e.name = QStringLiteral("应收款"); }, false},
      {"project and clerk added", [](AccountEntry& e) { e.project = e.employee = true; }, false},
      {"currency code in other letters", [](AccountEntry& e) { e.currencyCode = QStringLiteral("usd"); }, false},
      {"side and quantities", [](AccountEntry& e) { e.side = 2, e.quantity = true, e.unit = QStringLiteral("件"); }, false},
  };
  // carries tells whether the rows made should bind the account. Rows without amounts do not,
  // though they exist.
  struct Postings {
    const char* what;
    std::function<void()> make;
    bool carries;
    const char* held;  // what the refusal says the account holds
  };
  // Returns a closure that runs the statement later, when make is called. It keeps just the
  // pointer, so the text must outlive it, as a string literal does.
  const auto exec = [](const char* sql) { return [sql] { ASSERT_GE(Database::ExecuteSql(QString::fromUtf8(sql)), 0); }; };
  const Postings postings[] = {
      {"a voucher line", [] { AddLine(QStringLiteral("1131"), 10); }, true, "发生额"},
      {"an item balance",
       exec("INSERT INTO TBL_FZHSRest (CSR_AccCode, CSR_HSType, CSR_HSId, CSR_Range, CSR_DebitAmountQC) "
            "VALUES ('1131', 1, 'X1', 0, 10)"),
       true, "核算项目余额"},
      // An opening is no movement: the refusal says what the account holds.
      {"an opening balance", [] { AddRest(QStringLiteral("1131"), 0, 0, 10); }, true, "余额"},
      {"a current-account item", exec("INSERT INTO TBL_Business (DTL_AccountCode, DTL_No) VALUES ('1131', 'A1')"), true,
       "往来业务"},
      {"item and account balances holding nothing",
       [&exec] {
         exec("INSERT INTO TBL_FZHSRest (CSR_AccCode, CSR_HSType, CSR_HSId, CSR_Range) VALUES ('1131', 1, 'X1', 1)")();
         AddRest(QStringLiteral("1131"), 1, 0);
       },
       false, ""},
  };
  for (const Postings& p : postings) {
    const QString refusal = QStringLiteral("科目（1131 - 应收账款）有") + QString::fromUtf8(p.held) +
                            QStringLiteral("，不能取消辅助核算或往来业务核算，也不能更改币种或外币核算。");
    for (const Change& c : changes) {
      SCOPED_TRACE(std::string(p.what) + " / " + c.what);
      ASSERT_EQ(Database::ExecuteSql(keep), 1);
      p.make();
      prompter.Clear();
      AccountEntry e = kept();
      c.change(e);
      // A refusal needs both: a change that takes something away and postings that hold something.
      const bool refused = p.carries && c.refusedWithPostings;
      EXPECT_EQ(ModAccountEntry::SaveEntry(e).result, refused ? SaveResult::Refused : SaveResult::Saved);
      if (refused) {
        ASSERT_EQ(prompter.Messages().size(), 1u);
        EXPECT_EQ(prompter.Messages()[0].text, refusal);
        EXPECT_EQ(prompter.Messages()[0].icon, Msg::Exclamation);
        EXPECT_EQ(prompter.Messages()[0].caption, QStringLiteral("提示信息"));
        // Reads back 1100, 1, USD and 2 joined into one text, proving that the refused save wrote
        // none of its change.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT ACC_FZHS || DTL_No || ACC_BZ || ACC_WBHS FROM TBL_Account "
                                        "WHERE ACC_Code = '1131'")),
                  QStringLiteral("11001USD2"));
      } else {
        EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(QLatin1Char('|')).toStdString();
      }
      // Rows left here would bind the account in the next combination and turn an expected save
      // into a refusal.
      for (const char* table : {"TBL_BillDetail", "TBL_FZHSRest", "TBL_Rest", "TBL_Business"})
        ASSERT_GE(Database::ExecuteSql(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table)), 0);
    }
  }
  // What the account holds cannot be read: the change is refused, and the refusal says so rather
  // than naming a movement nobody saw.
  ASSERT_EQ(Database::ExecuteSql(keep), 1);
  // SQLite looks up an unqualified name among temporary objects first, so this view hides the real
  // table. It lacks the columns a query would ask for, which makes the read fail.
  ASSERT_GE(Database::ExecuteSql(QStringLiteral("CREATE TEMP VIEW TBL_BillDetail AS SELECT 1 AS unreadable")), 0);
  prompter.Clear();
  AccountEntry e = kept();
  e.customer = false;
  EXPECT_EQ(ModAccountEntry::SaveEntry(e).result, SaveResult::Refused);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("科目（1131 - 应收账款）的发生额和余额读取失败，"
                                                         "不能取消辅助核算或往来业务核算，也不能更改币种或外币核算。")});
  // The temp prefix names the view, leaving the real table alone.
  ASSERT_GE(Database::ExecuteSql(QStringLiteral("DROP VIEW temp.TBL_BillDetail")), 0);
}

// A renamed account and the full names of every account below it are one write: a failure midway
// changes nothing, rather than leaving stale full names that nothing fills again.
TEST_F(AccountEditorRules, ARenameAndTheFullNamesBelowItAreOneWrite) {
  // ifnull is needed because joining NULL with || would make the whole row NULL.
  const QString fullNames = QStringLiteral(
      "SELECT ACC_Code || '=' || ACC_Name || '=' || ifnull(ACC_Name_Detail, '') FROM TBL_Account "
      "WHERE ACC_Code LIKE '2171%' ORDER BY ACC_Code");
  // Full names must be stored beforehand, otherwise a partial write could not be told from the
  // starting state.
  ModAccount::FillAccountFullNames();
  const QStringList before = Column(fullNames);
  ASSERT_GT(before.size(), 10);
  // RAISE(ABORT) undoes just the statement that fired it; earlier statements of the same
  // transaction would stand. An unchanged chart therefore shows that the save rolled back the
  // whole batch, including the new name of 2171.
  ASSERT_GE(Database::ExecuteSql(QStringLiteral(
                "CREATE TEMP TRIGGER injected BEFORE UPDATE OF ACC_Name_Detail ON main.TBL_Account "
                "WHEN NEW.ACC_Code = '217102' BEGIN SELECT RAISE(ABORT, 'injected'); END")),
            0);
  EXPECT_EQ(ModAccountEntry::SaveEntry(AccountEntryEntry("EDIT", "2171", "税金", 2)).result, SaveResult::Failed);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("执行数据库操作时程序发生内部错误！")});
  EXPECT_EQ(Column(fullNames).join(QLatin1Char('\n')).toStdString(),
            before.join(QLatin1Char('\n')).toStdString());

  ASSERT_GE(Database::ExecuteSql(QStringLiteral("DROP TRIGGER temp.injected")), 0);
  // The same entry now succeeds, so the trigger alone caused the failure above.
  ASSERT_EQ(ModAccountEntry::SaveEntry(AccountEntryEntry("EDIT", "2171", "税金", 2)).result, SaveResult::Saved);
  for (const QString& row : Column(fullNames))
    EXPECT_TRUE(row.section(QLatin1Char('='), 2).startsWith(QStringLiteral("税金"))) << row.toStdString();
  // Two levels below the renamed account, the new name leads the full name and the levels between
  // are kept.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT ACC_Name_Detail FROM TBL_Account WHERE ACC_Code = '21710101'")),
            QStringLiteral("税金 - 应交增值税 - 进项税额"));
}

}  // namespace
