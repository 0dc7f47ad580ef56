// The checks a card passes before it is stored: one table in the order the card asks, each
// failure with its message, page and control; then the in-date rule in both states of a set.

#include <gtest/gtest.h>

#include <QStringList>
#include <functional>
#include <memory>

#include "assets/CardChecks.h"

namespace {

using CardChecks::Control;
using CardChecks::Entry;

// A card that passes every check in a set being prepared from 2009-04-01.
Entry GoodEntry() {
  Entry e;
  e.code = QStringLiteral("0007");
  e.name = QStringLiteral("车床");
  e.typeText = QStringLiteral("机器设备");
  e.addTypeText = QStringLiteral("购入");
  e.useTypeText = QStringLiteral("使用中");
  e.inDate = QDate(2009, 2, 10);
  e.assetAccountText = QStringLiteral("150101 - 固定资产 - 房屋 ");
  e.depreciationAccountText = QStringLiteral("150201 - 累计折旧 - 房屋 ");
  e.costText = QStringLiteral("1000.00");
  e.expenseAccountText = QStringLiteral("550101 - 折旧费");
  return e;
}

struct CheckCase {
  const char* what;
  std::function<void(Entry&)> change;
  const char* message;  // nullptr: the card passes
  int page;
  Control focus;
};

class CardCheckOrder : public ::testing::TestWithParam<CheckCase> {
 protected:
  CardCheckOrder() {
    auto stored = std::make_shared<ClsGLInfo>();
    stored->GDZCId = QStringLiteral("0001");
    cards_.push_back(stored);
  }
  CardChecks::Context Context() const {
    CardChecks::Context c;
    c.cards = &cards_;
    c.started = false;
    c.startDate = QStringLiteral("2009-04-01");
    // 1501, 1502 and 5501 have one sub-account each.
    c.accountExists = [](const QString& code) {
      return QStringList{"550101", "5501", "1501", "150101", "1502", "150201"}.contains(code);
    };
    c.isLeafAccount = [](const QString& code) { return QStringList{"550101", "150101", "150201"}.contains(code); };
    return c;
  }
  ModGLInfo::CardList cards_;
};

TEST_P(CardCheckOrder, TheFirstFailureIsTold) {
  const CheckCase& c = GetParam();
  Entry entry = GoodEntry();
  c.change(entry);
  const auto problem = CardChecks::CheckData(entry, Context());
  if (!c.message) {
    EXPECT_FALSE(problem) << problem->message.toStdString();
    return;
  }
  ASSERT_TRUE(problem);
  EXPECT_EQ(problem->message, QString::fromUtf8(c.message));
  EXPECT_EQ(problem->page, c.page);
  EXPECT_EQ(problem->focus, c.focus);
}

INSTANTIATE_TEST_SUITE_P(
    Card, CardCheckOrder,
    ::testing::Values(
        CheckCase{"passes", [](Entry&) {}, nullptr, 0, Control::Name},
        // A locked card asks for its name before anything else.
        CheckCase{"locked_card_name_first",
                  [](Entry& e) {
                    e.inDateEnabled = false;
                    e.name = QStringLiteral("  ");
                    e.code.clear();
                  },
                  "请输入固定资产名称。", 0, Control::Name},
        CheckCase{"code_before_name",
                  [](Entry& e) {
                    e.code = QStringLiteral(" ");
                    e.name.clear();
                  },
                  "请输入固定资产编号。", 0, Control::Code},
        CheckCase{"code_of_another_card",
                  [](Entry& e) {
                    e.code = QStringLiteral(" 0001 ");
                    e.name.clear();
                  },
                  "您输入的固定资产编号已存在，请重新输入固定资产编号。", 0, Control::Code},
        CheckCase{"name", [](Entry& e) { e.name.clear(); }, "请输入固定资产名称。", 0, Control::Name},
        CheckCase{"category",
                  [](Entry& e) {
                    e.typeText.clear();
                    e.addTypeText.clear();
                  },
                  "请选择固定资产类别。", 0, Control::Type},
        CheckCase{"method", [](Entry& e) { e.addTypeText.clear(); }, "请选择固定资产增加方式。", 0, Control::AddType},
        CheckCase{"use_state", [](Entry& e) { e.useTypeText.clear(); }, "请选择使用状况。", 0, Control::UseType},
        CheckCase{"in_date_before_accounts",
                  [](Entry& e) {
                    e.inDate = QDate(2009, 4, 1);
                    e.assetAccountText.clear();
                  },
                  "入账日期必须在当前会计期间之前。", 0, Control::InDate},
        // The accounts and the cost are asked of every card, its date editable or not.
        CheckCase{"asset_account", [](Entry& e) { e.assetAccountText = QStringLiteral(" "); }, "请选择固定资产科目。",
                  0, Control::AssetAccount},
        CheckCase{"depreciation_account", [](Entry& e) { e.depreciationAccountText.clear(); },
                  "请选择累计折旧科目。", 0, Control::DepreciationAccount},
        // The accounts the cards' vouchers and runs post to are leaves of the chart, whatever the
        // window offered: each refusal names the card and the account.
        CheckCase{"asset_account_parent", [](Entry& e) { e.assetAccountText = QStringLiteral("1501 - 固定资产"); },
                  "固定资产[0007 车床]的固定资产科目：[1501] 不是最子级科目，请选择最子级科目。", 0,
                  Control::AssetAccount},
        CheckCase{"asset_account_unknown_before_cost",
                  [](Entry& e) {
                    e.assetAccountText = QStringLiteral("150199 - 已删");
                    e.costText.clear();
                  },
                  "固定资产[0007 车床]的固定资产科目：[150199] 不存在。", 0, Control::AssetAccount},
        CheckCase{"depreciation_account_parent",
                  [](Entry& e) { e.depreciationAccountText = QStringLiteral(" 1502 - 累计折旧"); },
                  "固定资产[0007 车床]的折旧科目：[1502] 不是最子级科目，请选择最子级科目。", 0,
                  Control::DepreciationAccount},
        CheckCase{"depreciation_account_unknown", [](Entry& e) { e.depreciationAccountText = QStringLiteral("150299"); },
                  "固定资产[0007 车床]的折旧科目：[150299] 不存在。", 0, Control::DepreciationAccount},
        CheckCase{"locked_card_on_a_parent",
                  [](Entry& e) {
                    e.inDateEnabled = false;
                    e.depreciationAccountText = QStringLiteral("1502");
                  },
                  "固定资产[0007 车床]的折旧科目：[1502] 不是最子级科目，请选择最子级科目。", 0,
                  Control::DepreciationAccount},
        CheckCase{"cost_zero", [](Entry& e) { e.costText = QStringLiteral("0.00"); }, "请输入入账原值", 1,
                  Control::Cost},
        CheckCase{"cost_empty", [](Entry& e) { e.costText.clear(); }, "请输入入账原值", 1, Control::Cost},
        CheckCase{"expense_account", [](Entry& e) { e.expenseAccountText = QStringLiteral(" "); },
                  "请选择折旧费用科目。", 1, Control::ExpenseAccount},
        CheckCase{"expense_account_unknown", [](Entry& e) { e.expenseAccountText = QStringLiteral("9999 - 无"); },
                  "该折旧费用科目不存在。", 1, Control::ExpenseAccount},
        // A bare code is read whole, not as its first digit.
        CheckCase{"expense_code_typed_bare", [](Entry& e) { e.expenseAccountText = QStringLiteral("550101"); },
                  nullptr, 0, Control::Name},
        CheckCase{"expense_account_parent", [](Entry& e) { e.expenseAccountText = QStringLiteral("5501 - 营业费用"); },
                  "折旧费用科目不是最子级科目。", 1, Control::ExpenseAccount},
        CheckCase{"largest_cost", [](Entry& e) { e.costText = QStringLiteral("99999999999.99"); }, nullptr, 0,
                  Control::Name},
        CheckCase{"cost_too_large", [](Entry& e) { e.costText = QStringLiteral("100000000000.00"); },
                  "固定资产原值过大。", -1, Control::Cost},
        // The accumulated depreciation reaches the cost at most (a figure above cost less residual
        // is the old books' own); a cent more is refused with both figures.
        CheckCase{"accumulated_at_cost", [](Entry& e) { e.accumulatedText = QStringLiteral("1000.00"); }, nullptr, 0,
                  Control::Name},
        CheckCase{"accumulated_above_cost", [](Entry& e) { e.accumulatedText = QStringLiteral("1000.01"); },
                  "累计折旧（1000.01）不能大于入账原值（1000.00）。", 1, Control::Accumulated},
        CheckCase{"accumulated_above_a_corrected_cost",
                  [](Entry& e) {
                    e.accumulatedText = QStringLiteral(" 2090 ");
                    e.costText = QStringLiteral("1000");
                  },
                  "累计折旧（2090.00）不能大于入账原值（1000.00）。", 1, Control::Accumulated},
        CheckCase{"accumulated_empty", [](Entry& e) { e.accumulatedText.clear(); }, nullptr, 0, Control::Name}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.what); });

TEST(CardCheckCodes, ACardKeepingItsOwnCodeIsNoDuplicate) {
  auto stored = std::make_shared<ClsGLInfo>();
  stored->GDZCId = QStringLiteral("A01");
  const ModGLInfo::CardList cards{stored};
  EXPECT_FALSE(CardChecks::IsGLI_GDZCIdExist(QStringLiteral("A01 "), cards, QStringLiteral("A01")));
  EXPECT_TRUE(CardChecks::IsGLI_GDZCIdExist(QStringLiteral("A01"), cards, QString()));
  EXPECT_FALSE(CardChecks::IsGLI_GDZCIdExist(QStringLiteral("a01"), cards, QString())) << "case counts";
}

TEST(CardCheckDates, TheInDateFitsTheSetsState) {
  const struct {
    bool started;
    QDate in;
    bool passes;
  } cases[] = {
      // Started, current period 3 of 2008: the date lies in March.
      {true, QDate(2008, 3, 1), true},
      {true, QDate(2008, 3, 31), true},
      {true, QDate(2008, 2, 29), false},
      {true, QDate(2008, 4, 1), false},
      // Being prepared from 2008-01-01: the date lies in an earlier month.
      {false, QDate(2007, 12, 31), true},
      {false, QDate(2008, 1, 1), false},
  };
  for (const auto& c : cases) {
    const auto message = CardChecks::CheckGDZCInDate(c.in, c.started, QStringLiteral("2008-01-01"), 3);
    EXPECT_EQ(!message.has_value(), c.passes) << c.in.toString(Qt::ISODate).toStdString();
    if (message) {
      EXPECT_EQ(*message, c.started ? QStringLiteral("入账日期必须在当前会计期间之内。")
                                    : QStringLiteral("入账日期必须在当前会计期间之前。"));
    }
  }
}

TEST(CardCheckAccounts, TheCodeIsTheTextBeforeTheFirstDash) {
  EXPECT_EQ(CardChecks::AccountCodeOf(QStringLiteral(" 150101 - 固定资产 - 房屋 ")), "150101");
  EXPECT_EQ(CardChecks::AccountCodeOf(QStringLiteral("550101")), "550101");
  EXPECT_EQ(CardChecks::AccountCodeOf(QString()), "");
}

}  // namespace

namespace {

// A card on file the runs have charged: 1,000.00 less a residual of 50.00, 900.00 charged; a cost
// corrected below what was charged would leave it depreciated past its residual for good.
TEST(CardCheckCharges, ACorrectionMayNotNarrowTheRoomBelowWhatTheRunsCharged) {
  auto stored = std::make_shared<ClsGLInfo>();
  stored->GDZCId = QStringLiteral("0007");
  stored->RZYZ = 1000;
  stored->YJJCZ = 50;
  const ModGLInfo::CardList cards{stored};
  const struct {
    const char* what;
    const char* cost;
    const char* residual;
    bool charged;
    double amount;
    const char* message;  // nullptr: it passes
  } cases[] = {
      {"unchanged", "1000.00", "50.00", true, 900, nullptr},
      {"down_to_the_charge", "947.37", "47.37", true, 900, nullptr},
      {"down_past_the_charge", "900.00", "45.00", true, 900,
       "该固定资产已计提折旧（900.00），入账原值减预计净残值（855.00）不能小于已计提的折旧。"},
      {"never_charged", "900.00", "45.00", false, 0, nullptr},
      // Carried in above its room: a change that leaves the room as it was stands.
      {"carried_above_unchanged", "1000.00", "50.00", true, 980, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Entry e = GoodEntry();
    e.costText = QString::fromLatin1(c.cost);
    e.residualText = QString::fromLatin1(c.residual);
    CardChecks::Context context;
    context.cards = &cards;
    context.ownCode = stored->GDZCId;
    context.startDate = QStringLiteral("2009-04-01");
    e.inDateEnabled = false;
    context.accountExists = [](const QString&) { return true; };
    context.isLeafAccount = [](const QString&) { return true; };
    context.chargedSoFar = [&c](const QString&) { return std::optional(ModDepreciation::Charged{c.charged, c.amount}); };
    const std::optional<CardChecks::Problem> problem = CardChecks::CheckData(e, context);
    if (!c.message) {
      EXPECT_FALSE(problem) << problem->message.toStdString();
      continue;
    }
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->message, QString::fromUtf8(c.message));
    EXPECT_EQ(problem->focus, Control::Cost);
  }
}

TEST(DepreciationCatchUp, TheNoteNamesThePeriodsCaughtUp) {
  const struct {
    int from;
    int to;
    const char* note;
  } cases[] = {
      {2026 * 12 + 4, 2026 * 12 + 4, "（含补提2026年4期）"},
      {2026 * 12 + 2, 2026 * 12 + 4, "（含补提2026年2期至4期）"},
      {2025 * 12 + 12, 2026 * 12 + 1, "（含补提2025年12期至2026年1期）"},
      {2026 * 12 + 5, 2026 * 12 + 4, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ModDepreciation::CatchUpNote(c.from, c.to), QString::fromUtf8(c.note)) << c.note;
  // In-date 2026-01: May's charge after April closed without its run (three months booked before
  // it) catches up April; a card charged every month catches up nothing, nor does one whose life
  // ended in March with March charged.
  EXPECT_EQ(ModDepreciation::CatchUpNote(2026 * 12 + 1, 2, 4, 4), QStringLiteral("（含补提2026年4期）"));
  EXPECT_EQ(ModDepreciation::CatchUpNote(2026 * 12 + 1, 3, 4, 4), QString());
  EXPECT_EQ(ModDepreciation::CatchUpNote(2026 * 12 + 1, 2, 4, 2), QString());
}

}  // namespace
