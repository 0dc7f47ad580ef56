#pragma once

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMetaObject>
#include <QTreeWidget>

#include "entry/Service.h"
#include "entry/ServiceEntryGrid.h"
#include "entry/ui/frmInputService.h"
#include "vouchers/ui/BillEditorFixture.h"

// The editor's set (星光 2009, one voucher type 记账, current period 1) with three businesses:
// 支付办公费 (付: a leaf of 5502 typed on the debit side, 1001 现金 balancing on the credit side),
// 收回货款 (收: 1002 银行存款 balancing on the debit side, 1131 typed on the credit side) and
// 计提工资 (转: two typed rows, no balancing row).
class InputServiceFixture : public BillEditorFixture {
 protected:
  static constexpr int kAccount = ServiceEntryGrid::Col::kAccount;
  static constexpr int kAmount = ServiceEntryGrid::Col::kAmount;

  void SetUp() override {
    BillEditorFixture::SetUp();
    if (HasFatalFailure()) return;
    AddBusiness(QStringLiteral("0001"), QStringLiteral("支付办公费"), 2,
                {Row("5502", 1, 1, "支付", "费用"), Row("1001", 2, 2, "以", "付款")});
    AddBusiness(QStringLiteral("0002"), QStringLiteral("收回货款"), 1,
                {Row("1002", 1, 2, "存入", ""), Row("1131", 2, 1, "收回", "欠款")});
    AddBusiness(QStringLiteral("0003"), QStringLiteral("计提工资"), 3,
                {Row("550201", 1, 1, "计入", ""), Row("2151", 2, 1, "计入", "")});
  }

  static ClsServiceAccount Row(const char* account, int side, int display, const char* front, const char* after) {
    ClsServiceAccount row;
    row.AccCode = QString::fromLatin1(account);
    row.AccJD = side;
    row.IsDisplay = display;
    row.FrontDes = QString::fromUtf8(front);
    row.AfterDes = QString::fromUtf8(after);
    return row;
  }
  static void AddBusiness(const QString& id, const QString& content, int kind, std::vector<ClsServiceAccount> rows) {
    ClsService service;
    service.ID = id;
    service.Content = content;
    service.BillType = kind;
    for (ClsServiceAccount& row : rows) {
      row.ID = id;
      service.AddServiceAccount(row);
    }
    ASSERT_TRUE(ModService::InsertService(service));
  }

  // The window as the journal list brings it up: loaded when needed, in front.
  static frmInputService* OpenWindow() {
    QWidget* window = ModWindows::ShowChildFront(QStringLiteral("frmInputService"));
    QApplication::processEvents();
    return qobject_cast<frmInputService*>(window);
  }

  // The user clicks the kind's label (0 我要收款, 1 我要付款, 2 我要转账), then the business.
  static void ChooseBusiness(frmInputService* window, int label, const QString& business) {
    QTest::mouseClick(Child<QLabel>(window, QStringLiteral("LabelServiceType%1").arg(label).toLatin1().constData()),
                      Qt::LeftButton);
    QApplication::processEvents();
    auto* tree = Child<QTreeWidget>(window, "TreeViewService");
    const QList<QTreeWidgetItem*> found = tree->findItems(business, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << business.toStdString();
    const QRect rect = tree->visualItemRect(found.front());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    QApplication::processEvents();
  }

  // The account picked from the row's list in the grid.
  static void PickAccount(frmInputService* window, int row, const QString& name) {
    SpreadGrid* grid = window->Grid();
    grid->setFocus();
    grid->SetCurrentCell(row, kAccount);
    grid->EditCurrentCell();
    QApplication::processEvents();
    auto* combo = qobject_cast<QComboBox*>(QApplication::focusWidget());
    ASSERT_NE(combo, nullptr);
    const int index = combo->findText(name);
    ASSERT_GE(index, 0) << name.toStdString();
    combo->setCurrentIndex(index);
    Q_EMIT combo->activated(index);
    QApplication::processEvents();
    grid->setFocus();
    QApplication::processEvents();
  }
  // An amount typed into the row's amount cell; the cell stays open until something commits it.
  static void TypeAmount(frmInputService* window, int row, const QString& amount) {
    SpreadGrid* grid = window->Grid();
    grid->setFocus();
    grid->SetCurrentCell(row, kAmount);
    QApplication::processEvents();
    Type(amount);
    QApplication::processEvents();
  }
  static void SetDate(frmInputService* window, const QDate& date) {
    Child<QDateEdit>(window, "DTPickerEnterDate")->setDate(date);
  }
  static QString Cell(frmInputService* window, int row, int col) { return window->Grid()->Model().Text(row, col); }
  // Every visible cell of the grid, row by row.
  static QStringList Shown(frmInputService* window) {
    QStringList rows;
    const GridModel& grid = window->Grid()->Model();
    for (int row = 1; row <= grid.RowCount(); ++row) {
      QStringList cells;
      for (int col = 1; col <= kAmount; ++col) cells << grid.Text(row, col);
      rows << cells.join(QLatin1Char('|'));
    }
    return rows;
  }

  // The journal and the books: "record|kind|date|name", its lines, and the vouchers with theirs.
  static QStringList Journal() {
    return Column(QStringLiteral("SELECT SVM_MasterId || '|' || SVM_BillType || '|' || SVM_EnterDate || '|' || SVM_Exp "
                                 "FROM TBL_ServiceMaster ORDER BY SVM_MasterId")) +
           Column(QStringLiteral(
               "SELECT SVD_MasterId || '|' || SVD_AccCode || '|' || SVD_SelectAccCode || '|' || SVD_AccJD || '|' || "
               "SVD_IsDisplay || '|' || printf('%.2f', SVD_DebitAmount) || '|' || printf('%.2f', SVD_CreditAmount) || "
               "'|' || SVD_AllowDelete FROM TBL_ServiceDetail ORDER BY ID"));
  }
  static QStringList Books() {
    return Column(QStringLiteral("SELECT VCH_BillType || ' ' || VCH_No || '|' || VCH_EnterDate || '|' || VCH_Enter "
                                 "|| '|' || VCH_ServiceID FROM TBL_BillMaster ORDER BY VCH_MasterId")) +
           Column(QStringLiteral("SELECT DTL_Explanation || '|' || DTL_AccountCode || '|' || printf('%.2f', "
                                 "DTL_DebitAmount) || '|' || printf('%.2f', DTL_CreditAmount) FROM TBL_BillDetail "
                                 "ORDER BY rowid"));
  }
  static QStringList Column(const QString& sql) {
    QStringList values;
    const auto rows = Database::GetRecordset(sql);
    EXPECT_TRUE(rows.has_value()) << Database::LastError().toStdString();
    for (int row = 0; rows && row < rows->RecordCount(); ++row) values << rows->Value(row, 0).ToString();
    return values;
  }
};

// Record 1 stored through the window (收回货款 on 12 January, 800 received), the window closed.
class StoredRecordWindow : public InputServiceFixture {
 protected:
  void SetUp() override {
    InputServiceFixture::SetUp();
    if (HasFatalFailure()) return;
    frmInputService* window = OpenWindow();
    ASSERT_NE(window, nullptr);
    ChooseBusiness(window, 0, QStringLiteral("收回货款"));
    SetDate(window, QDate(2009, 1, 12));
    TypeAmount(window, 2, QStringLiteral("800"));
    Key(Qt::Key_F3);
    ASSERT_EQ(prompter.Texts(), QStringList{QStringLiteral("业务（流水账号：1）新建保存成功。")});
    ModWindows::Unload(window);
    QApplication::processEvents();
    prompter.Clear();
  }
  // The record opened by name, as the journal list opens it.
  static frmInputService* OpenStored(qint32 id) {
    frmInputService* window = OpenWindow();
    if (!window) return nullptr;
    EXPECT_TRUE(QMetaObject::invokeMethod(window, "OpenRecord", Q_ARG(qint32, id)));
    QApplication::processEvents();
    return window;
  }
};
