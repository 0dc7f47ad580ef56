#pragma once

#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QTreeWidget>

#include "entry/TemplateSamples.h"
#include "entry/ui/frmBillSimple.h"
#include "vouchers/ui/BillEditorFixture.h"

// The editor's set (星光 2009, current period 1) keeping vouchers of the three types 收, 付, 转,
// with two simple templates of 付: 提现 (1001 现金 from 1002 银行存款) and 付办公费 (the leaves of
// 5502 管理费用, among them 550204 办公费 kept by department, from 1001 现金).
class SimpleEntryWindowFixture : public BillEditorFixture {
 protected:
  static constexpr qint16 kReceipt = 1;
  static constexpr qint16 kPayment = 2;

  void SetUp() override {
    BillEditorFixture::SetUp();
    if (HasFatalFailure()) return;
    Exec(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_BillType = 1"));
    TemplateSamples::AddSimple(QStringLiteral("提现"), kPayment, QStringLiteral("1001"), QStringLiteral("1002"));
    TemplateSamples::AddSimple(QStringLiteral("付办公费"), kPayment, QStringLiteral("5502"), QStringLiteral("1001"));
  }

  static QString Text(const char* text) { return QString::fromUtf8(text); }

  // 简易输入(&O) from the main menu; the window it brings to the front.
  frmBillSimple* OpenSimple() {
    QAction* action = main->MenuAction(QStringLiteral("MenuBillOffen"));
    EXPECT_TRUE(action && action->isEnabled());
    if (action) action->trigger();
    QApplication::processEvents();
    return qobject_cast<frmBillSimple*>(ModWindows::FindLoaded(QStringLiteral("frmBillSimple")));
  }

  static QTreeWidgetItem* Node(frmBillSimple* window, const QString& text) {
    auto* tree = Child<QTreeWidget>(window, "TreeViewService");
    const QList<QTreeWidgetItem*> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.value(0);
  }
  // The user opens the node's type and clicks the node.
  static void ClickNode(frmBillSimple* window, const QString& text) {
    auto* tree = Child<QTreeWidget>(window, "TreeViewService");
    QTreeWidgetItem* node = Node(window, text);
    ASSERT_NE(node, nullptr) << text.toStdString();
    if (node->parent()) node->parent()->setExpanded(true);
    tree->scrollToItem(node);
    QApplication::processEvents();
    const QRect rect = tree->visualItemRect(node);
    ASSERT_TRUE(rect.isValid());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    QApplication::processEvents();
  }
  // Text typed into a box that the user has clicked into.
  static void TypeInto(QWidget* box, const QString& text) {
    box->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    Type(text);
  }
  // The code of each entry of a list, and the one selected.
  static QStringList Codes(frmBillSimple* window, const char* list) {
    auto* combo = Child<QComboBox>(window, list);
    QStringList codes;
    for (int i = 0; i < combo->count(); ++i) codes << combo->itemText(i).section(QLatin1Char(' '), 0, 0);
    return codes;
  }
  static QString Picked(frmBillSimple* window, const char* list) {
    return Child<QComboBox>(window, list)->currentText().section(QLatin1Char(' '), 0, 0);
  }
  static void Pick(frmBillSimple* window, const char* list, const QString& code) {
    auto* combo = Child<QComboBox>(window, list);
    const int index = Codes(window, list).indexOf(code);
    ASSERT_GE(index, 0) << code.toStdString();
    combo->setCurrentIndex(index);
    Q_EMIT combo->activated(index);
    QApplication::processEvents();
  }
  static QString Box(frmBillSimple* window, const char* name) { return Child<QLineEdit>(window, name)->text(); }
  static QStringList ListLines(frmBillSimple* window) {
    auto* list = Child<QListWidget>(window, "List1");
    QStringList lines;
    for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
    return lines;
  }
  // The stored lines as "type no|explanation|account|debit|credit|department", in line order.
  static QStringList StoredLines() {
    QStringList lines;
    const auto rows = Database::GetRecordset(QStringLiteral(
        "SELECT m.VCH_BillType || ' ' || m.VCH_No || '|' || d.DTL_Explanation || '|' || d.DTL_AccountCode || '|' || "
        "printf('%.2f', coalesce(d.DTL_DebitAmount, 0)) || '|' || printf('%.2f', coalesce(d.DTL_CreditAmount, 0)) "
        "|| '|' || coalesce(d.DTL_DepartmentID, '') FROM TBL_BillDetail d JOIN TBL_BillMaster m ON "
        "m.VCH_MasterID = d.DTL_MasterId ORDER BY d.rowid"));
    for (int row = 0; rows && row < rows->RecordCount(); ++row) lines << rows->Value(row, 0).ToString();
    return lines;
  }
};
