#include <gtest/gtest.h>

#include "accounts/AccountEntry.h"
#include "accounts/AccountLookups.h"
#include "accounts/ClsAccount.h"
#include "accounts/LeafAccountCache.h"
#include "ChartFixture.h"

namespace {

using Focus = ModAccountEntry::Focus;
using ModAccountEntry::SaveResult;

AccountEntry Entry(const char* mode, const char* code, const char* name, int category) {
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

TEST_F(AccountEditorRules, RefusesInvalidEntriesWithTheirMessages) {
  struct Case {
    AccountEntry entry;
    const char* message;
    Focus focus;
  };
  AccountEntry quantityWithoutUnit = Entry("NEW", "100201", "工行", 1);
  quantityWithoutUnit.quantity = true;
  quantityWithoutUnit.unit = QStringLiteral("  ");
  const Case cases[] = {
      {Entry("NEW", "", "x", 1), "科目编号不能为空。", Focus::Code},
      {Entry("NEW", "10a1", "x", 1), "科目编号必须是数字且必须是半角。", Focus::NameIfEnabled},
      {Entry("NEW", "１００１", "x", 1), "科目编号必须是数字且必须是半角。", Focus::NameIfEnabled},
      {Entry("NEW", "10010", "x", 1), "格式错误，正确格式为 4-2-2-2", Focus::NameIfEnabled},
      {Entry("NEW", "100201", "工'行", 1), "科目名称中不能含有单引号。", Focus::NameIfEnabled},
      {Entry("select", "100201", "工%行", 1), "科目名称中不能含有百分号。", Focus::NameIfEnabled},
      {Entry("NEW", "1001", "现金二", 1), "科目编号已存在。", Focus::Code},
      {Entry("select", "109901", "子目", 1), "上级科目不存在。", Focus::Code},
      {Entry("NEW", "217101", "应交增值税二", 2), "科目编号已存在。", Focus::Code},
      {Entry("NEW", "100201", "工行", 2), "负债 科目编号的第一位数字必须是 2", Focus::NameIfEnabled},
      {Entry("NEW", "100201", "  ", 1), "科目名称不能为空。", Focus::Name},
      {Entry("NEW", "217113", "应交增值税", 2), "同级科目中不能包含同名科目，请重新输入科目名称。", Focus::Name},
      {quantityWithoutUnit, "请输入计量单位。", Focus::Unit},
  };
  for (const Case& c : cases) {
    prompter.Clear();
    const ModAccountEntry::Check check = ModAccountEntry::CheckData(c.entry);
    EXPECT_FALSE(check.ok) << c.message;
    EXPECT_EQ(check.focus, c.focus) << c.message;
    ASSERT_EQ(prompter.Messages().size(), 1u) << c.message;
    EXPECT_EQ(prompter.Messages()[0].text, QString::fromUtf8(c.message));
    EXPECT_EQ(prompter.Messages()[0].caption, QStringLiteral("提示信息"));
    EXPECT_EQ(prompter.Messages()[0].icon, Msg::Exclamation) << c.message;
  }
}

TEST_F(AccountEditorRules, NamesAreComparedAmongSiblingsOnly) {
  // Another parent's child and a top-level namesake are no siblings; an edit keeps its own name.
  EXPECT_TRUE(ModAccountEntry::CheckSameAccname(QStringLiteral("217699"), QStringLiteral("应交增值税")));
  EXPECT_TRUE(ModAccountEntry::CheckSameAccname(QStringLiteral("100201"), QStringLiteral("应交增值税")));
  EXPECT_FALSE(ModAccountEntry::CheckSameAccname(QStringLiteral("217199"), QStringLiteral("应交增值税")));
  EXPECT_TRUE(ModAccountEntry::CheckSameAccname(QStringLiteral("217101"), QStringLiteral("应交增值税")));
  EXPECT_TRUE(ModAccountEntry::CheckSameAccname(QStringLiteral("1999"), QStringLiteral("现金")));
  // Names compare without regard to Latin case, as the chart's names do everywhere.
  ModAccountEntry::SaveEntry(Entry("NEW", "100201", "Bank", 1));
  EXPECT_FALSE(ModAccountEntry::CheckSameAccname(QStringLiteral("100202"), QStringLiteral("BANK")));
}

TEST_F(AccountEditorRules, ANewTopLevelAccountIsSavedAfterItsNotice) {
  const ModAccountEntry::Save save = ModAccountEntry::SaveEntry(Entry("NEW", "1999", "自定义资产", 1));
  EXPECT_EQ(save.result, SaveResult::Saved);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("自定义的一级科目在结账之前余额必须为0，否则报表可能会不平。")});
  EXPECT_TRUE(ModAccount::AccountExists(QStringLiteral("1999")));
}

TEST_F(AccountEditorRules, CurrentAccountFlagNeedsADimensionBeforeAnyCheck) {
  AccountEntry e = Entry("NEW", "", "", 1);
  e.currentAccount = true;
  EXPECT_EQ(ModAccountEntry::SaveEntry(e).result, SaveResult::Refused);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("选择了往来业务核算后请至少选择一项辅助核算！")});
}

TEST_F(AccountEditorRules, AddsAccountsAtLevelsTwoToFourAndReloadsEveryField) {
  AccountEntry level2 = Entry("NEW", "113101", "甲公司", 1);
  level2.currencyCode = QStringLiteral("USD");
  level2.rateType = 2;
  level2.quantity = true;
  level2.unit = QStringLiteral(" 件 ");
  level2.customer = true;
  level2.project = true;
  level2.currentAccount = true;
  ASSERT_EQ(ModAccountEntry::SaveEntry(level2).result, SaveResult::Saved);
  ASSERT_EQ(ModAccountEntry::SaveEntry(Entry("NEW", "11310101", "一分厂", 1)).result, SaveResult::Saved);
  ASSERT_EQ(ModAccountEntry::SaveEntry(Entry("select", "1131010101", "车间", 1)).result, SaveResult::Saved);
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
  EXPECT_EQ(a->FZHS(), QStringLiteral("1001"));
  EXPECT_TRUE(a->IsWLHS());
  EXPECT_EQ(ModAccount::GetAccount(QStringLiteral("1131010101"))->AccountLevel(), 4);
  EXPECT_EQ(Scalar(QStringLiteral("SELECT ACC_Name_Detail FROM TBL_Account WHERE ACC_Code = '1131010101'")),
            QStringLiteral("应收账款 - 甲公司 - 一分厂 - 车间"));
  // The leaf-account cache follows at once.
  const auto dic = ModAccountCache::GetAccountDic();
  EXPECT_TRUE(dic->Contains(QStringLiteral("1131010101a")));
  EXPECT_FALSE(dic->Contains(QStringLiteral("113101a")));
}

TEST_F(AccountEditorRules, EditChangesTheFieldsButNotTheCode) {
  AccountEntry edit = Entry("EDIT", "217102", "未交增值税额", 2);
  edit.quantity = false;
  edit.unit = QStringLiteral("吨");  // the box still shows text, but quantity accounting is off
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
  EXPECT_EQ(ModAccountEntry::CategoryIndexOfCode(QString()), 0);
  EXPECT_EQ(ModAccountEntry::CategoryIndexOfCode(QStringLiteral(" 5501")), 4);
  EXPECT_EQ(ModAccountEntry::CategoryIndexOfCode(QStringLiteral("9")), -1);
  EXPECT_EQ(ModAccountEntry::DefaultSide(0), 1);
  EXPECT_EQ(ModAccountEntry::DefaultSide(1), 2);
  EXPECT_EQ(ModAccountEntry::DefaultSide(2), 2);
  EXPECT_EQ(ModAccountEntry::DefaultSide(3), 1);
  EXPECT_EQ(ModAccountEntry::DefaultSide(4), 1);
}

}  // namespace
