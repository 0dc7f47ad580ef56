/*
 * Prepares a set of books with stored journal records and drives the journal list window over
 * them. SetUp runs the voucher editor's own preparation first, then stores the businesses, then
 * the records through Store, and last sets the period flags and empties the prompter. A test calls
 * OpenList once and hands the window it returns to the static helpers, which work its combo boxes
 * and grid as a user would. Rows reads back what the list then shows.
 */
#pragma once

#include <QMdiSubWindow>

#include "app/ui/MainCommands.h"
#include "entry/Service.h"
#include "entry/ServiceJournal.h"
#include "entry/ui/frmServiceList.h"
#include "vouchers/ui/BillEditorFixture.h"

// The editor's set (星光 2009) with periods 1 and 2 closed, so the current period is March; the
// businesses 收货款 and 付'房租, and journal records in January, March and April.
class ServiceListFixture : public BillEditorFixture {
 protected:
  void SetUp() override {
    BillEditorFixture::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so without this check
    // the code below would run on a half-built set.
    if (HasFatalFailure()) return;
    for (const auto& [id, content] : {std::pair{"0001", "收货款"}, {"0002", "付'房租"}}) {
      ClsService service;
      service.ID = QString::fromLatin1(id);
      service.Content = QString::fromUtf8(content);
      service.BillType = 1;
      ASSERT_TRUE(ModService::InsertService(service));
    }
    // The trailing numbers are the order of storing. Record 3 is dated 2 March and record 2 is
    // dated 5 March, so ordering by number and ordering by date give different results.
    Store(QDate(2009, 1, 20), QStringLiteral("收货款"), 800);                 // 1
    Store(QDate(2009, 3, 5), QStringLiteral("收货款"), 1000);                 // 2
    Store(QDate(2009, 3, 2), QStringLiteral("付'房租"), 3000, true);          // 3
    Store(QDate(2009, 3, 18), QStringLiteral("收货款"), 1234567.8);           // 4
    Store(QDate(2009, 4, 1), QStringLiteral("收货款"), 1);                    // 5
    Exec(QStringLiteral("UPDATE TBL_Range SET Flag = (Range <= 2)"));
    // Drops whatever messages the preparation raised, so a test sees only its own.
    prompter.Clear();
  }
  // A record of a receipt: the bank account in, the fee out, the receivable balancing; a payment:
  // the expense and the bank account only.
  static void Store(const QDate& date, const QString& exp, double amount, bool payment = false) {
    ClsServiceMaster master;
    master.BillType = payment ? 2 : 1;
    master.EnterDate = date;
    master.Exp = exp;
    // Side 1 puts the value in the debit amount, any other side in the credit amount; the other
    // amount keeps its default.
    const auto line = [](const char* account, qint16 side, double value, qint16 display, const char* front,
                         const char* after) {
      ClsServiceDetail d;
      d.AccCode = d.SelectAccCode = QString::fromLatin1(account);
      d.AccJD = side;
      d.IsDisplay = display;
      (side == 1 ? d.DebitAmount : d.CreditAmount) = value;
      d.FrontDes = QString::fromUtf8(front);
      d.AfterDes = QString::fromUtf8(after);
      return d;
    };
    if (payment) {
      master.AddServiceDetail(line("550201", 1, amount, 1, "支付", "费用"));
      master.AddServiceDetail(line("1002", 2, amount, 2, "从", "付出"));
    } else {
      // The two debits must add up to the credit: for 1000 the bank gets 999.50, the fee is 0.50
      // and the receivable is credited 1000.
      master.AddServiceDetail(line("1002", 1, amount - 0.5, 1, "收到", "存入"));
      master.AddServiceDetail(line("550303", 1, 0.5, 1, "手续费计入", ""));
      master.AddServiceDetail(line("1131", 2, amount, 2, "冲减", ""));
    }
    ASSERT_EQ(ModInputService::InsertServiceMaster(master).outcome, ModInputService::Outcome::Written);
  }

  // 查看流水账(&F), the hidden item of 凭证(&B): its command, as the main window runs it.
  frmServiceList* OpenList() {
    QAction* action = main->MenuAction(QStringLiteral("MenuBillFlow"));
    EXPECT_TRUE(action && !action->isVisible());
    EXPECT_TRUE(main->MenuRuleState().IsEnabled(QStringLiteral("MenuBillFlow")));
    // The menu item is hidden, so the command is run by its name instead of by triggering the
    // action.
    ModMainCommands::Run(QStringLiteral("MenuBillFlow"));
    QApplication::processEvents();
    // Gives null when no such window is loaded, so callers check the result before using it.
    return qobject_cast<frmServiceList*>(ModWindows::FindLoaded(QStringLiteral("frmServiceList")));
  }

  static QStringList Items(frmServiceList* list, const char* box) {
    auto* combo = Child<QComboBox>(list, box);
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    return items;
  }
  static void Pick(frmServiceList* list, const char* box, const QString& text) {
    auto* combo = Child<QComboBox>(list, box);
    const int index = combo->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    combo->setCurrentIndex(index);
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so it is
    // emitted by hand for handlers that listen to it.
    Q_EMIT combo->activated(index);
    QApplication::processEvents();
  }
  // The visible columns of each row: date, business, text.
  static QStringList Rows(frmServiceList* list) {
    QStringList rows;
    const GridModel& grid = list->List();
    // GridModel counts rows and columns from 1.
    for (int row = 1; row <= grid.RowCount(); ++row) {
      rows << QStringList{grid.Text(row, 1), grid.Text(row, 2), grid.Text(row, 3)}.join(QLatin1Char('|'));
    }
    return rows;
  }
  static void DoubleClick(frmServiceList* list, int row) {
    SpreadGrid* grid = list->Grid();
    // The Qt model counts from 0, so list row 1 is index row 0, and column 2 here is the text that
    // Rows reads as column 3. A row outside the model gives an invalid rectangle, which the next
    // check catches.
    const QRect cell = grid->visualRect(grid->model()->index(row - 1, 2));
    ASSERT_TRUE(cell.isValid());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QApplication::processEvents();
  }
};
