// The asset card's warnings as a user meets them, in real message boxes that take the keys: a box
// that clears its 0.00 as the focus comes warns no one, a cost typed before the category warns
// once and takes the user to the category, and the card goes on from there.

#include <QTabBar>

#include "AssetCardFixture.h"
#include "app/ui/RealMessages.h"

namespace {

class AssetCardWarnings : public AssetCardFixture {
 protected:
  static void ClickTab(frmGDZCEdit* card, int index) {
    QTabBar* bar = Child<QTabWidget>(card, "SSTabGDZC")->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
    QApplication::processEvents();
  }
  static void ClickInto(frmGDZCEdit* card, const char* box) {
    QTest::mouseClick(BoxOf(card, box), Qt::LeftButton);
    QApplication::processEvents();
  }
};

// The roads by which the focus first reaches 入账原值 on a new card with no category.
enum class Road { ClickOnThePageThenIntoTheCost, ACodeTypedThenAClickOnThePage };

class CostBeforeCategory : public AssetCardWarnings, public ::testing::WithParamInterface<Road> {};

TEST_P(CostBeforeCategory, TheFocusWarnsNobodyAndATypedCostWarnsOnceThenTheCardGoesOn) {
  frmGDZCEdit* card = Open(QStringLiteral("AddNew"), QStringLiteral("固定资产增加"));
  ASSERT_NE(card, nullptr);
  RealMessages messages;
  if (GetParam() == Road::ACodeTypedThenAClickOnThePage) {
    ClickInto(card, "txtGDZCId");
    Type(QStringLiteral("7"));
  }
  ClickTab(card, 1);
  // The page's first box takes the keys as the hidden code box gives them up; else a click.
  if (!BoxOf(card, "txtRZYZ")->hasFocus()) ClickInto(card, "txtRZYZ");
  messages.Settle();
  QLineEdit* cost = BoxOf(card, "txtRZYZ");
  EXPECT_EQ(messages.Texts().join(QLatin1Char('/')).toStdString(), "") << messages.Texts().size() << " boxes";
  ASSERT_TRUE(cost->hasFocus());
  EXPECT_EQ(cost->text(), QString()) << "cleared for typing";

  // A cost typed now: told once, and taken to the category, the cost back at 0.00.
  Type(QStringLiteral("1000"));
  messages.Settle();
  EXPECT_EQ(messages.Texts().join(QLatin1Char('/')).toStdString(), "请选择固定资产类别");
  EXPECT_EQ(Child<QTabWidget>(card, "SSTabGDZC")->currentIndex(), 0);
  EXPECT_EQ(FocusedWidget(), Child<QComboBox>(card, "ComboGDZCType"));
  EXPECT_EQ(cost->text(), "0.00");

  // The category chosen, the cost is taken without a word.
  Choose(card, "ComboGDZCType", QStringLiteral("机器设备"));
  ClickTab(card, 1);
  ClickInto(card, "txtRZYZ");
  Type(QStringLiteral("1000"));
  Key(Qt::Key_Tab);
  messages.Settle();
  EXPECT_EQ(messages.Texts().size(), 1) << messages.Texts().join(QLatin1Char('/')).toStdString();
  EXPECT_EQ(cost->text(), "1000.00");
  EXPECT_EQ(BoxOf(card, "txtMonthZJE")->text(), "7.92");
  prompter.Answer(Msg::Yes);  // closing the unsaved card at the end
}

INSTANTIATE_TEST_SUITE_P(Roads, CostBeforeCategory,
                         ::testing::Values(Road::ClickOnThePageThenIntoTheCost, Road::ACodeTypedThenAClickOnThePage),
                         [](const ::testing::TestParamInfo<Road>& info) {
                           return info.param == Road::ClickOnThePageThenIntoTheCost
                                      ? std::string("ClickOnThePageThenIntoTheCost")
                                      : std::string("ACodeTypedThenAClickOnThePage");
                         });

}  // namespace
