#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "BookWindowFixture.h"
#include "books/ui/frmCurrency.h"
#include "books/ui/frmDetail.h"
#include "books/ui/frmDetailSearch.h"
#include "books/ui/frmQuantity.h"

// The voucher-query set (January open) with the ledger query dialog reached from the main menu.
class LedgerWindowFixture : public BookWindowFixture {
 protected:
  struct Ledger {
    const char* menu;
    const char* window;
    const char* title;  // the dialog's caption
  };
  static constexpr Ledger kDetail{"MenuDetail", "frmDetail", "日记账/明细账查询条件"};
  static constexpr Ledger kCurrency{"MenuCurrency", "frmCurrency", "复币式账查询条件"};
  static constexpr Ledger kQuantity{"MenuQuantity", "frmQuantity", "数量金额明细账查询条件"};

  // The menu item; `choose` fills the dialog, which is then confirmed. The dialog stays open when
  // a check refuses; `keep` then gets it before it is closed.
  QWidget* OpenLedger(const Ledger& ledger, const QString& code, const QString& codeTo = QString(),
                      std::function<void(frmDetailSearch*)> keep = {}) {
    WhenModal([=](QWidget* modal) {
      auto* dialog = qobject_cast<frmDetailSearch*>(modal);
      if (!dialog) {
        ADD_FAILURE() << "no ledger dialog: " << modal->objectName().toStdString();
        modal->close();
        return;
      }
      Child<QLineEdit>(dialog, "txtAccCode")->setText(code);
      Child<QLineEdit>(dialog, "txtAccCodeTo")->setText(codeTo);
      if (!dialog->Confirm()) {
        if (keep) keep(dialog);
        dialog->reject();
      }
    });
    QAction* action = main->MenuAction(Text(ledger.menu));
    EXPECT_TRUE(action && action->isEnabled()) << ledger.menu;
    if (action) action->trigger();
    QApplication::processEvents();
    return ModWindows::FindLoaded(Text(ledger.window));
  }

  frmDetail* OpenDetail(const QString& code, const QString& codeTo = QString()) {
    return qobject_cast<frmDetail*>(OpenLedger(kDetail, code, codeTo));
  }

  // A bank voucher against 25 wage lines: 1002's 对方科目 cell holds "2151：应付工资" 25 times.
  static void StoreBankAgainstManyWages() {
    std::vector<Line> lines(25, Line{"2151", 36, 0});
    lines.push_back({"1002", 0, 900});
    Store(4, QDate(2009, 1, 25), lines);
  }

  // 1002 kept in US dollars and by quantity, so that both ledgers of one account can be shown.
  static void MakeBankForeignAndQuantity() {
    Exec(QStringLiteral("UPDATE TBL_Account SET ACC_BZ = 'USD', ACC_Quantity = 1 WHERE ACC_Code = '1002'"));
  }

  static QString LabelText(QWidget* window, const char* name) { return Child<QLabel>(window, name)->text(); }
  static QString Counter(QWidget* window) { return LabelText(window, "lblAccountAmount"); }
};
