// Pictures of the ledger query dialog in its three modes and of the four ledgers (the day journal,
// the month ledger, the multi-currency and the quantity ledger), saved when QUORVANE_SCREENSHOTS
// names a folder. They are for looking at, not assertions.

#include "LedgerWindowFixture.h"
#include "app/ui/AppWindows.h"

namespace {

class LedgerScreenshots : public LedgerWindowFixture {};

TEST_F(LedgerScreenshots, DialogsAndLedgers) {
  MakeBankForeignAndQuantity();
  ASSERT_TRUE(AppWindows::Resize(main, QSize(1280, 800)));
  const struct {
    Ledger ledger;
    const char* code;
    const char* codeTo;
    const char* dialogPicture;
    const char* ledgerPicture;
  } shots[] = {
      {kDetail, "1001", "550204", "frmDetailSearch_detail", "frmDetail_day_journal"},
      {kCurrency, "1002", "", "frmDetailSearch_currency", "frmCurrency"},
      {kQuantity, "1002", "", "frmDetailSearch_quantity", "frmQuantity"},
  };
  for (const auto& s : shots) {
    WhenModal([&](QWidget* modal) {
      Child<QLineEdit>(modal, "txtAccCode")->setText(Text(s.code));
      Child<QLineEdit>(modal, "txtAccCodeTo")->setText(Text(s.codeTo));
      QApplication::processEvents();
      AppWindows::Screenshot(modal, Text(s.dialogPicture));
      qobject_cast<frmDetailSearch*>(modal)->Confirm();
    });
    main->MenuAction(Text(s.ledger.menu))->trigger();
    QApplication::processEvents();
    ASSERT_NE(ModWindows::FindLoaded(Text(s.ledger.window)), nullptr) << s.ledger.window;
    AppWindows::Screenshot(main, Text(s.ledgerPicture));
    if (QString::fromLatin1(s.ledger.window) == QLatin1String("frmDetail")) {
      auto* detail = qobject_cast<frmDetail*>(ModWindows::FindLoaded(Text(s.ledger.window)));
      detail->DoLast();
      QApplication::processEvents();
      AppWindows::Screenshot(main, QStringLiteral("frmDetail_month_ledger"));
    }
  }
  SUCCEED();
}

// A bank account whose voucher runs against many wage lines: the 对方科目 cell of many lines on
// screen and in the print preview.
TEST_F(LedgerScreenshots, ACounterCellOfManyLinesAndItsPreview) {
  StoreBankAgainstManyWages();
  frmDetail* window = OpenDetail(QStringLiteral("1002"));
  ASSERT_NE(window, nullptr);
  PictureWithPreview(window, QStringLiteral("frmDetail_counter_of_many_lines"));
  SUCCEED();
}

}  // namespace
