#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>

#include "BillEditorFixture.h"
#include "vouchers/BillResultGrid.h"
#include "vouchers/ui/frmBillCheck.h"
#include "vouchers/ui/frmBillSearch.h"

// The editor's set with vouchers of January and February to query (all of type 记账):
//   记账-1  Jan 10  1001 100 / 1002 100                       提取现金
//   记账-2  Jan 12  550204 300 (department 01) / 1002 200 / 1001 100
//   记账-3  Jan 20  the reversal of 记账-1, red: 1001 -100 / 1002 -100
//   记账-1  Feb 03  1002 50 / 1001 50, posted
class BillQueryFixture : public BillEditorFixture {
 protected:
  struct Line {
    const char* account;
    double debit = 0;
    double credit = 0;
    const char* department = "";
    const char* explanation = "提取现金";
  };

  void SetUp() override {
    BillEditorFixture::SetUp();
    if (HasFatalFailure()) return;
    // The full account names the list shows, as opening a set fills them.
    ModAccount::FillAccountFullNames();
    first = Store(1, QDate(2009, 1, 10), {{"1001", 100, 0}, {"1002", 0, 100}});
    second = Store(2, QDate(2009, 1, 12), {{"550204", 300, 0, "01"}, {"1002", 0, 200}, {"1001", 0, 100}});
    reversal = Store(3, QDate(2009, 1, 20), {{"1001", -100, 0}, {"1002", 0, -100}}, 0, 1);
    february = Store(1, QDate(2009, 2, 3), {{"1002", 50, 0}, {"1001", 0, 50}}, 2);
  }

  static qint32 Store(qint32 no, const QDate& date, const std::vector<Line>& lines, int status = 0, int redBlue = 0,
                      const QString& enter = QStringLiteral("admin")) {
    ClsBillMaster bill;
    bill.MasterId = ModBill::GetNewMasterId();
    bill.BillType = 4;  // 记账
    bill.no = no;
    bill.EnterDate = date;
    bill.Enter = enter;
    bill.Status = static_cast<qint16>(status);
    bill.RedBlue = static_cast<qint16>(redBlue);
    if (status >= 1) bill.Checked = QStringLiteral("张三");
    if (status >= 2) bill.Post = QStringLiteral("李四");
    for (const Line& spec : lines) {
      auto line = std::make_shared<ClsBillDetail>();
      line->SetMasterId(bill.MasterId);
      line->SetExplanation(QString::fromUtf8(spec.explanation));
      line->SetAccountCode(QString::fromLatin1(spec.account));
      line->SetDebitAmount(spec.debit);
      line->SetCreditAmount(spec.credit);
      line->SetDepartmentID(QString::fromLatin1(spec.department));
      bill.AddBillDetail(line);
    }
    EXPECT_TRUE(ModBill::InsertBill(bill)) << Database::LastError().toStdString();
    return bill.MasterId;
  }

  // 查询修改 from the main menu: the dialog shows modeless.
  frmBillSearch* SearchFromMenu() {
    QAction* action = main->MenuAction(QStringLiteral("MenuBillEdit"));
    EXPECT_TRUE(action && action->isEnabled());
    if (action) action->trigger();
    QApplication::processEvents();
    return qobject_cast<frmBillSearch*>(ModWindows::FindLoaded(QStringLiteral("frmBillSearch")));
  }

  static frmBillCheck* OpenList() {
    QApplication::processEvents();
    return qobject_cast<frmBillCheck*>(ModWindows::FindLoaded(QStringLiteral("frmBillCheck")));
  }
  static int LoadedLists() {
    int count = 0;
    for (QWidget* w : ModWindows::LoadedWindows()) count += w->objectName() == QLatin1String("frmBillCheck");
    return count;
  }

  // A list opened directly on dates (every condition else empty).
  static frmBillCheck* ListOf(const QString& mode, const QString& from, const QString& to) {
    BillQuery::BillFilter filter;
    filter.mode = mode;
    filter.dateFrom = from;
    filter.dateTo = to;
    frmBillCheck* list = frmBillCheck::Open(filter);
    QApplication::processEvents();
    return list;
  }

  // Each list row as "type|no|account|debit|credit|state", one a line; blank cells empty.
  static std::string Rows(const frmBillCheck* list) {
    using namespace BillResultGrid;
    QStringList rows;
    const GridModel& grid = list->List();
    for (int r = 1; r <= grid.RowCount(); ++r) {
      QStringList cells;
      for (const int col : {kColType, kColNo, kColAccountCode, kColDebit, kColCredit, kColState})
        cells << grid.Text(r, col).trimmed();
      rows << cells.join(QLatin1Char('|'));
    }
    return rows.join(QLatin1Char('\n')).toStdString();
  }

  // A double click on a cell of the list, as the user makes it.
  static void DoubleClick(frmBillCheck* list, int row, int col = BillResultGrid::kColExplanation) {
    SpreadGrid* grid = list->Grid();
    const QRect cell = grid->visualRect(grid->model()->index(row - 1, col - 1));
    ASSERT_TRUE(cell.isValid());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QApplication::processEvents();
  }

  static void Click(QWidget* window, const char* button) {
    auto* b = Child<QPushButton>(window, button);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->isVisible() && b->isEnabled()) << button;
    b->click();
    QApplication::processEvents();
  }

  qint32 first = 0;
  qint32 second = 0;
  qint32 reversal = 0;
  qint32 february = 0;
};
