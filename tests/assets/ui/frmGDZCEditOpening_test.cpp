// The card window opened from the 固定资产 sheet of the opening balances, as the accountant
// enters the assets of a set being prepared: 新增(F2) opens it, 确定 stores the card, closes the
// window and hands the sheet its buttons back with the new card listed.

#include <QDateEdit>
#include <QLineEdit>
#include <QTabWidget>

#include "assets/ui/frmGDZCEdit.h"
#include "opening/ui/OpeningWindowFixture.h"

namespace {

class AssetCardFromOpeningSheet : public OpeningWindowFixture {
 protected:
  // Chooses the first entry whose text begins with `start`, so an account can be picked by its
  // code alone, such as 1501. A missing list or entry is a fatal failure, but that returns only
  // from this function and the test body runs on.
  static void Pick(QWidget* card, const char* list, const QString& start) {
    auto* combo = card->findChild<QComboBox*>(QString::fromLatin1(list));
    ASSERT_NE(combo, nullptr) << list;
    for (int i = 0; i < combo->count(); ++i) {
      if (combo->itemText(i).startsWith(start)) {
        combo->setCurrentIndex(i);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user,
        // so it is sent by hand for the handlers that wait for it.
        Q_EMIT combo->activated(i);
        return;
      }
    }
    FAIL() << list << " has no " << start.toStdString();
  }
  static QLineEdit* Box(QWidget* card, const char* name) { return card->findChild<QLineEdit*>(QString::fromLatin1(name)); }
};

// Follows one card from the sheet's button to the database and back. The worked-out boxes are read
// before 确定, so a wrong calculation shows up apart from a wrong store.
TEST_F(AssetCardFromOpeningSheet, ANewCardIsStoredListedAndTheSheetGetsItsButtonsBack) {
  Start(QStringLiteral("2009-04-01"));
  frmInitialData* window = OpenFromPage();
  ASSERT_NE(window, nullptr);
  Choose(window, QStringLiteral("固定资产"));
  auto* add = window->findChild<QPushButton*>(QStringLiteral("cmdAdd"));
  ASSERT_TRUE(add && add->isEnabled());
  add->click();
  QApplication::processEvents();
  auto* card = qobject_cast<frmGDZCEdit*>(ModWindows::FindLoaded(QStringLiteral("frmGDZCEdit")));
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(ModWindows::IsChild(card));
  EXPECT_EQ(card->windowTitle(), "新增固定资产");
  // The sheet's button stays disabled while the card is open; the same button is checked again
  // after the card has closed.
  EXPECT_FALSE(add->isEnabled());
  EXPECT_TRUE(card->findChild<QTabWidget*>(QStringLiteral("SSTabGDZC"))->isTabVisible(2));

  Box(card, "txtGDZCId")->setText(QStringLiteral("0100"));
  Box(card, "txtGDZCName")->setText(QStringLiteral("厂房"));
  Pick(card, "ComboGDZCType", QStringLiteral("房屋及建筑物"));
  Pick(card, "ComboGDZCAddType", QStringLiteral("自行建造"));
  Pick(card, "ComboGDZCUseType", QStringLiteral("在用"));
  Pick(card, "ComboGDZCAccCode", QStringLiteral("1501"));
  Pick(card, "ComboLJZJAccCode", QStringLiteral("1502"));
  // Depreciation begins in the month after the in-date and the set starts in April, so January
  // does not count and the used months come to 2.
  card->findChild<QDateEdit*>(QStringLiteral("DTPickerGDZCInDate"))->setDate(QDate(2009, 1, 15));
  Box(card, "txtRZYZ")->setText(QStringLiteral("240000.00"));
  Box(card, "txtAccCode")->setText(QStringLiteral("550101"));
  // 20 years at 5 %: 950.00 a month, February and March depreciated.
  EXPECT_EQ(Box(card, "txtUseMonth")->text(), "240");
  EXPECT_EQ(Box(card, "txtUsedMonth")->text(), "2");
  // 240,000.00 less 5 % is 228,000.00, and over 240 months that is 950.00.
  EXPECT_EQ(Box(card, "txtMonthZJE")->text(), "950.00");
  EXPECT_EQ(Box(card, "txtLJZJ")->text(), "1900.00");
  EXPECT_EQ(Box(card, "txtLJZJAmountQC")->text(), "1900.00");

  card->findChild<QPushButton*>(QStringLiteral("cmdConfirm"))->click();
  QApplication::processEvents();
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(u'|').toStdString();
  EXPECT_EQ(ModWindows::FindLoaded(QStringLiteral("frmGDZCEdit")), nullptr) << "a prepared set's card closes once stored";
  // 240 months from January 2009 end on 2029-01-31. SQLite writes a real number joined into text
  // with a decimal, hence 1900.0 and not 1900.00.
  EXPECT_EQ(Value(QStringLiteral("SELECT GLI_GDZCName || '|' || GLI_UsedMonth || '|' || GLI_GDZCEndDate || '|' || "
                                 "GLI_LJZJAmountQC FROM TBL_GLInfo WHERE GLI_GDZCId = '0100'")),
            "厂房|2|2029-01-31|1900.0");
  EXPECT_TRUE(add->isEnabled());
  const GridModel& cells = Grid(window, "fpSpread5")->Model();
  bool listed = false;
  // The code stands in column 2, and the `||` keeps an earlier match while the later rows are
  // read.
  for (int r = 1; r <= cells.RowCount(); ++r) listed = listed || cells.Text(r, 2).trimmed() == QLatin1String("0100");
  EXPECT_TRUE(listed);
}

}  // namespace
