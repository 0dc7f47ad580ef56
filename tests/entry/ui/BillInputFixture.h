#pragma once

#include <QComboBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QTreeWidget>

#include "app/ui/MainCommands.h"
#include "entry/Service.h"
#include "entry/ui/frmBillInput.h"
#include "vouchers/ui/BillEditorFixture.h"

// The editor's set (星光 2009, one voucher type 记账, current period 1) with three businesses:
// 销售商品收款 filed under the type 现销收款 (the bank balances, sales and output tax typed),
// 购买办公用品 under 支付办公费 (an expense typed, cash balances), and 收回欠款, filed under no type.
class BillInputFixture : public BillEditorFixture {
 protected:
  void SetUp() override {
    BillEditorFixture::SetUp();
    if (HasFatalFailure()) return;
    AddBusiness(QStringLiteral("0001"), QStringLiteral("销售商品收款"), 1, QStringLiteral("010101"),
                QStringLiteral("销售当时收到货款。"),
                {{"1002", 1, 2, "收到货款存入"}, {"5101", 2, 1, "确认收入"}, {"2171", 2, 1, "计提销项税"}});
    AddBusiness(QStringLiteral("0002"), QStringLiteral("购买办公用品"), 2, QStringLiteral("020201"), QString(),
                {{"5502", 1, 1, "支付"}, {"1001", 2, 2, "付出现金"}});
    AddBusiness(QStringLiteral("0003"), QStringLiteral("收回欠款"), 1, QString(), QString(),
                {{"1002", 1, 1, "收到"}, {"1131", 2, 2, "冲减应收账款"}});
  }
  void TearDown() override {
    // A business still open asks before the window goes; the test has what it wanted by now.
    if (auto* input = qobject_cast<frmBillInput*>(ModWindows::FindLoaded(QStringLiteral("frmBillInput")))) {
      if (input->Entry().shown) prompter.Answer(Msg::No);
    }
    BillEditorFixture::TearDown();
  }

  struct DefRow {
    const char* account;
    int side;
    int display;
    const char* front;
  };
  static void AddBusiness(const QString& id, const QString& content, int kind, const QString& type,
                          const QString& remark, const std::vector<DefRow>& rows) {
    ClsService service;
    service.ID = id;
    service.Content = content;
    service.BillType = kind;
    for (const DefRow& def : rows) {
      ClsServiceAccount row;
      row.ID = id;
      row.AccCode = QString::fromLatin1(def.account);
      row.AccJD = def.side;
      row.IsDisplay = def.display;
      row.FrontDes = QString::fromUtf8(def.front);
      service.AddServiceAccount(row);
    }
    ASSERT_TRUE(ModService::InsertService(service));
    Exec(QStringLiteral("UPDATE TBL_Service SET SVC_BusType = ?, SVC_Remark = ? WHERE SVC_ID = ?"),
         {type.isEmpty() ? DbValue::Null() : DbValue(type), remark, id});
  }

  // The command of 智能输入(&I), the 凭证 menu's hidden item.
  frmBillInput* OpenInput() {
    EXPECT_TRUE(ModMainCommands::IsAvailable(QStringLiteral("MenuBillAuto")));
    ModMainCommands::Run(QStringLiteral("MenuBillAuto"));
    QApplication::processEvents();
    return qobject_cast<frmBillInput*>(ModWindows::FindLoaded(QStringLiteral("frmBillInput")));
  }

  static QTreeWidgetItem* Node(frmBillInput* window, const QString& text) {
    auto* tree = Child<QTreeWidget>(window, "TreeViewAllInfo");
    return tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive).value(0);
  }
  // The user opens the node's branch and clicks the node.
  static void ClickNode(frmBillInput* window, const QString& text) {
    auto* tree = Child<QTreeWidget>(window, "TreeViewAllInfo");
    QTreeWidgetItem* node = Node(window, text);
    ASSERT_NE(node, nullptr) << text.toStdString();
    for (QTreeWidgetItem* up = node->parent(); up; up = up->parent()) up->setExpanded(true);
    tree->scrollToItem(node);
    QApplication::processEvents();
    const QRect rect = tree->visualItemRect(node);
    ASSERT_TRUE(rect.isValid());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    QApplication::processEvents();
  }

  static SpreadGrid* Grid(frmBillInput* window) { return Child<SpreadGrid>(window, "worksheet"); }
  // The account list of the row opened and the name picked from it.
  static void ChooseAccount(frmBillInput* window, int row, const QString& name) {
    SpreadGrid* grid = Grid(window);
    grid->setFocus(Qt::MouseFocusReason);
    grid->SetCurrentCell(row, 2);
    grid->EditCurrentCell();
    QApplication::processEvents();
    auto* combo = grid->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    const int index = combo->findText(name);
    ASSERT_GE(index, 0) << name.toStdString();
    combo->setCurrentIndex(index);
    Q_EMIT combo->activated(index);
    QApplication::processEvents();
  }
  // An amount typed into the row's amount cell, then Enter.
  static void TypeAmount(frmBillInput* window, int row, const QString& amount) {
    SpreadGrid* grid = Grid(window);
    grid->setFocus(Qt::MouseFocusReason);
    grid->SetCurrentCell(row, 3);
    QApplication::processEvents();
    Type(amount);
    Key(Qt::Key_Return);
    QApplication::processEvents();
  }
  static QString Cell(frmBillInput* window, int row, int col) { return Grid(window)->Model().Text(row, col); }
  static QString Caption(frmBillInput* window) { return Child<QGroupBox>(window, "frmDispInfo")->title(); }
  static bool EntryShown(frmBillInput* window) { return Grid(window)->isVisible(); }

  // The stored lines as "type no date enterer attachment|explanation|account|debit|credit".
  static QStringList StoredLines() {
    QStringList lines;
    const auto rows = Database::GetRecordset(QStringLiteral(
        "SELECT m.VCH_BillType || ' ' || m.VCH_No || ' ' || m.VCH_EnterDate || ' ' || m.VCH_Enter || ' ' || "
        "m.VCH_Attachment || '|' || d.DTL_Explanation || '|' || d.DTL_AccountCode || '|' || "
        "printf('%.2f', d.DTL_DebitAmount) || '|' || printf('%.2f', d.DTL_CreditAmount) FROM TBL_BillDetail d "
        "JOIN TBL_BillMaster m ON m.VCH_MasterID = d.DTL_MasterId ORDER BY d.rowid"));
    for (int row = 0; rows && row < rows->RecordCount(); ++row) lines << rows->Value(row, 0).ToString();
    return lines;
  }
};
