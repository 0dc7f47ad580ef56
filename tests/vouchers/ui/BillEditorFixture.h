#pragma once

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "accounts/AccountLookups.h"
#include "accounts/LeafAccountCache.h"
#include "app/ui/frmLogon.h"
#include "app/ui/frmMain.h"
#include "app/ui/AppWindows.h"
#include "app/ui/Skin.h"
#include "app/ui/WindowCatalog.h"
#include "widgets/ui/WindowRegistry.h"
#include "data/Database.h"
#include "grid/ui/SpreadGrid.h"
#include "report/GridModel.h"
#include "support/AppTestFolder.h"
#include "vouchers/ClsBillMaster.h"
#include "vouchers/ModBill.h"
#include "vouchers/ui/frmBillNew.h"

// The main window over the set 星光 2009 (one voucher type, 记账; current period 1), logged on as
// 主管, with 550204 办公费 kept by department and the department 01 财务部.
class BillEditorFixture : public AppTestFolder {
 protected:
  void SetUp() override {
    AppTestFolder::SetUp();
    ModWindowCatalog::RegisterAll();
    frmLogon::Reset();
    ModSkin::EnsureSkinFiles();
    OpenSet(QStringLiteral("星光"), 2009);
    LogOn(QStringLiteral("主管"));
    Exec(QStringLiteral("UPDATE TBL_Account SET ACC_FZHS = '0100' WHERE ACC_Code = '550204'"));
    Exec(QStringLiteral("INSERT INTO TBL_Department (Dpt_Id, Dpt_Name) VALUES ('01', '财务部')"));
    ModAccountCache::TimAccount_Timer();
    main = frmMain::ShowNew();
    main->activateWindow();
    ASSERT_TRUE(AppWindows::WaitActive(main));
  }
  void TearDown() override {
    AppWindows::CloseAll();
    AppTestFolder::TearDown();
  }

  static void Exec(const QString& sql, const DbParams& params = {}) {
    ASSERT_GE(Database::ExecuteSql(sql, params), 0) << Database::LastError().toStdString() << " " << sql.toStdString();
  }
  static QString Value(const QString& sql, const DbParams& params = {}) {
    const std::optional<DbValue> value = Database::GetValue(sql, params);
    return value && value->HasValue() ? value->ToString() : QString();
  }

  // The damage of 星光 2009 and its remedy, as the 主管 logged on here reads it.
  QString DamagedYearText() const {
    return QStringLiteral("账套【星光】的年度文件已损坏，无法读取：") + PathOf(QStringLiteral("DB/星光/星光_2009.qzr")) +
           QStringLiteral("\n账套【星光】的备份文件在文件夹：") + PathOf(QStringLiteral("Back/星光")) +
           QStringLiteral("\n请重新登录，在账套管理中选择这个年度，从备份恢复。");
  }
  // The damage told once, after the `asked` questions the operation puts first (and an operation
  // may put its own line before the damage), and never as the program's own fault.
  void ExpectDamageToldOnce(qsizetype asked = 0) const {
    const QStringList told = prompter.Texts().mid(asked);
    ASSERT_EQ(told.size(), 1) << told.join(QStringLiteral("\n--\n")).toStdString();
    EXPECT_TRUE(told.first().endsWith(DamagedYearText())) << told.first().toStdString();
    EXPECT_FALSE(told.first().contains(QStringLiteral("程序发生内部错误"))) << told.first().toStdString();
  }

  // 凭证输入 from the main menu, as the accountant opens it.
  frmBillNew* OpenFromMenu() {
    QAction* action = main->MenuAction(QStringLiteral("MenuBillNew"));
    EXPECT_TRUE(action && action->isEnabled());
    if (action) action->trigger();
    QApplication::processEvents();
    return qobject_cast<frmBillNew*>(ModWindows::FindLoaded(QStringLiteral("frmBillNew")));
  }
  // A stored voucher opened in a mode, as the query list opens it.
  static frmBillNew* OpenStored(qint32 id, const QString& mode) {
    QWidget* window = ModWindows::Create(QStringLiteral("frmBillNew"), nullptr);
    window->setProperty("MasterId", id);
    window->setProperty("Mode", mode);
    ModWindows::AddChild(window);
    ModWindows::ShowChildFront(QStringLiteral("frmBillNew"));
    QApplication::processEvents();
    return qobject_cast<frmBillNew*>(window);
  }

  // A two-line voucher 记账 (cash from the bank) of January stored directly, in the given state.
  static qint32 StoreVoucher(qint32 no, int status = 0, const QString& enter = QStringLiteral("admin"),
                             double amount = 100, const QDate& date = QDate(2009, 1, 20)) {
    ClsBillMaster bill;
    bill.MasterId = ModBill::GetNewMasterId();
    bill.BillType = 4;  // 记账
    bill.no = no;
    bill.EnterDate = date;
    bill.Enter = enter;
    bill.Status = static_cast<qint16>(status);
    if (status >= 1) bill.Checked = QStringLiteral("张三");
    if (status >= 2) bill.Post = QStringLiteral("李四");
    bill.Attachment = 2;
    const struct {
      const char* account;
      double debit, credit;
    } lines[] = {{"1001", amount, 0}, {"1002", 0, amount}};
    for (const auto& spec : lines) {
      auto line = std::make_shared<ClsBillDetail>();
      line->SetMasterId(bill.MasterId);
      line->SetExplanation(QStringLiteral("提取现金"));
      line->SetAccountCode(QString::fromLatin1(spec.account));
      line->SetDebitAmount(spec.debit);
      line->SetCreditAmount(spec.credit);
      bill.AddBillDetail(line);
    }
    EXPECT_TRUE(ModBill::InsertBill(bill)) << Database::LastError().toStdString();
    return bill.MasterId;
  }

  // The widget that has the focus, once a closed dialog has given the activation back.
  static QWidget* FocusedWidget() {
    if (!QApplication::focusWidget()) QApplication::processEvents();
    return QApplication::focusWidget();
  }
  // Keys go where a typing user's keys go: to the widget that has the focus.
  static void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = FocusedWidget();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, key, modifiers);
  }
  // Text typed key by key; characters outside ASCII arrive as an input method would deliver
  // them, in key events that carry the text.
  static void Type(const QString& text) {
    for (const QChar ch : text) {
      QWidget* target = FocusedWidget();
      ASSERT_NE(target, nullptr);
      if (ch.unicode() < 128) {
        QTest::keyClick(target, ch.toLatin1());
      } else {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(target, &release);
      }
    }
  }
  // Runs a step on the modal dialog the next call opens.
  static void WhenModal(std::function<void(QWidget*)> step) {
    QTimer::singleShot(0, qApp, [step = std::move(step)] {
      if (QWidget* modal = QApplication::activeModalWidget()) step(modal);
    });
  }

  template <typename T>
  static T* Child(QWidget* window, const char* name) {
    T* child = window->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
  }
  static QAction* Entry(QWidget* window, const char* key) { return Child<QAction>(window, key); }

  // Every cell of the lines and every header box, as the user sees them.
  static QStringList Everything(frmBillNew* bill) {
    QStringList all;
    const GridModel& sheet = bill->Sheet();
    for (int row = 1; row <= sheet.RowCount(); ++row) {
      QStringList cells;
      for (int col = 1; col <= sheet.ColumnCount(); ++col) cells << sheet.Text(row, col);
      all << cells.join(QLatin1Char('|'));
    }
    for (const char* box : {"txtMasterID", "txtNo", "txtAttachment", "txtEnter", "txtCheck", "txtPost"}) {
      all << QString::fromLatin1(box) + QLatin1Char('=') + Child<QLineEdit>(bill, box)->text();
    }
    all << Child<QComboBox>(bill, "DllBillType")->currentText();
    all << Child<QDateEdit>(bill, "txtEnterDate")->date().toString(Qt::ISODate);
    return all;
  }

  frmMain* main = nullptr;
};

// The editor opened from the menu before each test; what a test leaves unsaved is dropped after it,
// so that closing asks nothing.
class OpenedBillEditor : public BillEditorFixture {
 protected:
  void SetUp() override {
    BillEditorFixture::SetUp();
    bill = OpenFromMenu();
    ASSERT_NE(bill, nullptr);
  }
  void TearDown() override {
    if (bill) bill->SetIsChanged(false);
    BillEditorFixture::TearDown();
  }

  frmBillNew* bill = nullptr;
};
