#include "app/ui/WindowCatalog.h"

#include <QApplication>

#include "app/ui/frmBook.h"
#include "app/ui/frmSystem.h"
#include "widgets/ui/WindowRegistry.h"
#include "accountsets/ui/frmAccountWrapInfo.h"
#include "auxiliary/ui/AuxiliaryWindows.h"
#include "assets/ui/AssetWindows.h"
#include "admin/DriveUpgrade.h"
#include "admin/ui/AdminWindows.h"
#include "admin/ui/frmBackup.h"
#include "desk/ui/DeskWindows.h"
#include "accountsets/ui/frmAddAccountWrap.h"
#include "accountsets/ui/frmCreateNew.h"
#include "accountsets/ui/frmWrapInfo.h"
#include "app/ui/MainCommands.h"
#include "accounts/ui/AccountWidgets.h"
#include "books/ui/BookWindows.h"
#include "masterdata/ui/ItemWindows.h"
#include "masterdata/ui/RateProjectWindows.h"
#include "app/ui/frmInitial.h"
#include "app/ui/frmReport.h"
#include "opening/ui/frmCheckAccountBalance.h"
#include "opening/ui/frmInitialCustomer.h"
#include "opening/ui/frmInitialData.h"
#include "opening/ui/frmInitialSelect.h"
#include "periodend/ui/frmClose.h"
#include "periodend/ui/frmProfitLoss.h"
#include "periodend/ui/frmAdjustRate.h"
#include "periodend/ui/frmPrintAdjustRate.h"
#include "statements/ui/StatementWindows.h"
#include "entry/ui/EntryWindows.h"
#include "transfers/ui/TransferWindows.h"
#include "vouchers/ModBillType.h"
#include "vouchers/ui/frmBillNew.h"
#include "vouchers/ui/frmBillCheck.h"
#include "vouchers/ui/frmBillSearch.h"
#include "vouchers/ui/frmCertificatePosting.h"

namespace ModWindowCatalog {

void RegisterAll() {
  // The picture pages of the main window.
  ModWindows::RegisterFactory(QStringLiteral("frmBook"), [](QWidget* parent) { return new frmBook(parent); });
  ModWindows::RegisterFactory(QStringLiteral("frmSystem"), [](QWidget* parent) { return new frmSystem(parent); });
  ModWindows::RegisterFactory(QStringLiteral("frmInitial"), [](QWidget* parent) { return new frmInitial(parent); });
  ModWindows::RegisterFactory(QStringLiteral("frmReport"), [](QWidget* parent) { return new frmReport(parent); });

  // Account sets: the home page, the entrusting-unit sheet, the parameters and the new fiscal year.
  ModWindows::RegisterFactory(QStringLiteral("frmAccountWrapInfo"), [](QWidget* parent) {
    auto* page = new frmAccountWrapInfo(parent);
    QObject::connect(page, &frmAccountWrapInfo::switchSetRequested, page,
                     [] { ModMainCommands::Run(QStringLiteral("MenuWrapSelect")); }, Qt::QueuedConnection);
    return page;
  });
  ModWindows::RegisterFactory(QStringLiteral("frmWrapInfo"), [](QWidget* parent) { return new frmWrapInfo(parent); });
  ModWindows::RegisterFactory(QStringLiteral("frmAddAccountWrap"), [](QWidget* parent) { return new frmAddAccountWrap(parent); });
  ModWindows::RegisterFactory(QStringLiteral("frmCreateNew"), [](QWidget* parent) {
    auto* dialog = new frmCreateNew(parent);
    QObject::connect(dialog, &frmCreateNew::newYearCreated, qApp, &ModMainCommands::ReturnToLogonAfterNewYear,
                     Qt::QueuedConnection);
    return dialog;
  });

  // The chart of accounts: its window, the keyboard wizards, the account search, and what opening
  // a set prepares for them.
  ModAccountWindows::RegisterAll();

  // Departments, clerks and current-account parties: their lists and pickers.
  ModItemWindows::RegisterAll();
  // Currencies with their rates, and projects: the lists, the editors and the project picker.
  ModRateProjectWindows::RegisterAll();
  // Voucher types: each opened set brings its own.
  ModBillType::InstallOpenedHandler();

  // The opening balances of a set under preparation.
  ModWindows::RegisterFactory(QStringLiteral("frmInitialData"),
                              [](QWidget* parent) { return new frmInitialData(parent); });
  // Its per-item balances, opened by a double click on an account kept by items.
  ModWindows::RegisterFactory(QStringLiteral("frmCheckAccountBalance"),
                              [](QWidget* parent) { return new frmCheckAccountBalance(parent); });
  // The choice of opening method and the frame of a per-account item window: registered so that
  // they can be opened by name, though no menu, page or window of the program opens them.
  ModWindows::RegisterFactory(QStringLiteral("frmInitialSelect"),
                              [](QWidget* parent) { return new frmInitialSelect(parent); });
  ModWindows::RegisterFactory(QStringLiteral("frmInitialCustomer"),
                              [](QWidget* parent) { return new frmInitialCustomer(parent); });

  // The voucher editor.
  ModWindows::RegisterFactory(QStringLiteral("frmBillNew"), [](QWidget* parent) { return new frmBillNew(parent); });
  // The voucher query: its dialog and its result list.
  ModWindows::RegisterFactory(QStringLiteral("frmBillSearch"), [](QWidget* parent) { return new frmBillSearch(parent); });
  ModWindows::RegisterFactory(QStringLiteral("frmBillCheck"), [](QWidget* parent) { return new frmBillCheck(parent); });
  // Posting of the current period.
  ModWindows::RegisterFactory(QStringLiteral("frmCertificatePosting"),
                              [](QWidget* parent) { return new frmCertificatePosting(parent); });
  // Month close and reopen.
  ModWindows::RegisterFactory(QStringLiteral("frmClose"), [](QWidget* parent) { return new frmClose(parent); });
  // The profit-and-loss carry-forward (menu 结转损益 and the panel's label).
  ModWindows::RegisterFactory(QStringLiteral("frmProfitLoss"), [](QWidget* parent) { return new frmProfitLoss(parent); });

  // Exchange adjustment at period end (期末调汇 of the menu and the accounting-process page) and
  // the adjustment table it shows first.
  ModWindows::RegisterFactory(QStringLiteral("frmAdjustRate"), [](QWidget* parent) { return new frmAdjustRate(parent); });
  ModWindows::RegisterFactory(QStringLiteral("frmPrintAdjustRate"),
                              [](QWidget* parent) { return new frmPrintAdjustRate(parent); });

  // The account books: the balance table, trial balance and general ledger through their query
  // dialogs, and the bank-statement windows (opened by nothing yet).
  ModBookWindows::RegisterAll();

  // The statements: their chooser, the three statement windows and the report page.
  ModStatementWindows::RegisterAll();

  // Automatic transfers: the scheme list, which opens the scheme editor and the formula editor.
  ModTransferWindows::RegisterAll();

  // Simple entry and the templates: simple entry, the two template lists, their editors and the
  // voucher editor's template picker.
  ModEntryWindows::RegisterAll();

  // Auxiliary items: the balance report and its query dialog, the open-item picker, the analysis.
  ModAuxiliaryWindows::RegisterAll();

  // Fixed assets: the asset card, the card list, the depreciation run and its detail.
  ModAssetWindows::RegisterAll();

  // Administration: users and rights, backup and restore, the system housekeeping.
  ModAdminWindows::RegisterAll();
  // After a restore the set is closed and everybody logs on anew, once the dialog is gone.
  ModWindows::RegisterFactory(QStringLiteral("frmBackup"), [](QWidget* parent) {
    auto* dialog = new frmBackup(parent);
    QObject::connect(dialog, &frmBackup::restored, qApp, &ModMainCommands::ReturnToLogonAfterNewYear,
                     Qt::QueuedConnection);
    return dialog;
  });
  // The drive upgrade that 系统升级 runs in the drive mode.
  ModMainCommands::SetDriveUpgrade(&ModUdriveAuth::UpgradeFromDrive);
  // The adding machine, the memos and their reminder.
  ModDeskWindows::RegisterAll();

  // Windows of the other parts of the program, one line each, for example:
  //   ModWindows::RegisterFactory(QStringLiteral("frmAccountantInfo"),
  //                               [](QWidget* parent) { return new frmAccountantInfo(parent); });
}

}  // namespace ModWindowCatalog
