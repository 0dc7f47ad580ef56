// The checks a box runs as it gains and loses the focus, is tidied or typed into, met as a user
// meets them: in real message boxes over the window, answered by Enter and by Esc. A warning is
// said at most once for each key or click and never brings itself back; after it the user goes
// on. Closing a window over a box whose text was refused asks only what the closing asks.

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <memory>
#include <vector>

#include "accounts/ui/frmAccountantEdit.h"
#include "accountsets/ui/frmCreateWrap.h"
#include "app/ui/MainCommands.h"
#include "app/ui/MessageTrapHands.h"
#include "app/ui/RealMessages.h"
#include "app/ui/WindowRoadsFixture.h"
#include "assets/ui/KindEditDialog.h"
#include "data/Messages.h"
#include "desk/ui/frmMemoryEdit.h"
#include "grid/ui/SpreadGrid.h"
#include "grid/ui/frmPrintPreview.h"
#include "masterdata/ui/frmAssistantInput.h"
#include "masterdata/ui/frmCustomerEdit.h"
#include "masterdata/ui/frmDepartmentEdit.h"
#include "masterdata/ui/frmRateEdit.h"
#include "opening/ui/OpeningWindowFixture.h"
#include "report/GridModel.h"
#include "support/ReportGridSample.h"
#include "transfers/ui/FrmFormula.h"
#include "transfers/ui/frmAutoBillEdit.h"

// Inside the hands' namespace, whose names they use throughout.
namespace MessageTrapHands {
namespace {

// The preview's pages from one to another, clicked: its page boxes take the range.
void ChoosePageRange(QWidget* preview) {
  QWidget* range = Named(preview, "Option1_2");
  ASSERT_NE(range, nullptr);
  QTest::mouseClick(range, Qt::LeftButton, Qt::NoModifier, QPoint(8, range->height() / 2));
}
// A new card's category chosen as a click in its list does: its cost may be typed.
void ChooseCategory(QWidget* card) {
  auto* kind = card->findChild<QComboBox*>(QStringLiteral("ComboGDZCType"));
  ASSERT_NE(kind, nullptr);
  kind->setCurrentIndex(kind->findText(QStringLiteral("机器设备")));
  Q_EMIT kind->activated(kind->currentIndex());
}

// Every box a user types into, on every page of the window: a click into it, a text no box takes
// as a figure or a date (".", the month 13), a click into the next box, Tab. Each key and click
// says at most once what is wrong, nothing comes back while the user waits, and the keys stay in
// the window. The boxes are answered by Enter and by Esc in turn. The boxes tried.
QStringList TryEveryBox(QWidget* window, ScriptedPrompter& prompter) {
  QStringList tried;
  const QPointer<QWidget> alive = window;
  auto* tabs = window->findChild<QTabWidget*>();
  const int pages = tabs ? tabs->count() : 1;
  for (int page = 0; page < pages && alive; ++page) {
    if (tabs && !tabs->isTabVisible(page)) continue;
    if (tabs) ClickTab(tabs, page);
    const QList<QWidget*> boxes = TypedBoxes(window);
    for (int i = 0; i < boxes.size() && alive; ++i) {
      const QPointer<QWidget> box = boxes[i];
      const QPointer<QWidget> next = boxes[(i + 1) % boxes.size()];
      if (!box || !box->isVisible()) continue;
      tried << box->objectName();
      const Qt::Key answer = i % 2 == 0 ? Qt::Key_Return : Qt::Key_Escape;
      SCOPED_TRACE(box->objectName().toStdString() + " answered by " + KeyName(answer));
      Said said(prompter, answer);
      const auto once = [&](const char* what, const std::function<void()>& act) {
        const QStringList texts = said.By(act);
        EXPECT_LE(texts.size(), 1) << what << ": " << Joined(texts);
        if (alive) {
          EXPECT_TRUE(QApplication::focusWidget() && window->window()->isAncestorOf(QApplication::focusWidget()))
              << what << ": the keys left the window for " << FocusName().toStdString();
        }
      };
      const bool date = qobject_cast<QDateEdit*>(box.data()) != nullptr;
      once("a click into the box", [&] { ClickInto(box); });
      once("a text", [&] { Keys(date ? "13" : "."); });
      if (next && next != box && next->isVisible()) once("a click into the next box", [&] { ClickInto(next); });
      if (!alive || !box) break;
      // Back in a box that kept its text: the text put right, then Tab.
      if (QApplication::focusWidget() == box && !date) once("the text put right", [&] { Press(Qt::Key_Backspace); });
      once("Tab", [&] { Press(Qt::Key_Tab); });
    }
  }
  return tried;
}

class MessageTraps : public WindowRoadsFixture {
 protected:
  void TearDown() override {
    frmPrintPreview::SetSheetPrint(nullptr);
    WindowRoadsFixture::TearDown();
  }

  // --- the windows, as the user reaches them ---------------------------------------------------

  std::function<void(const Step&)> NewCard() {
    return Shown([this] {
      Click(OpenList(), "cmdGDZCAdd");
      return ModWindows::FindLoaded(QStringLiteral("frmGDZCEdit"));
    });
  }
  std::function<void(const Step&)> Disposal() {
    return Shown([this] { return OpenDisposal(OpenList(), QStringLiteral("K01")); });
  }
  std::function<void(const Step&)> RateEditor() {
    return Modal([this] { frmRateEdit::Open(QStringLiteral("NEW"), QString(), QStringLiteral("新增汇率"), main); });
  }
  std::function<void(const Step&)> BankJournal() {
    return Shown([] {
      QWidget* window = ModWindows::Create(QStringLiteral("frmBankBill"), nullptr);
      window->show();
      return window;
    });
  }
  std::function<void(const Step&)> MemoEditor() {
    return Shown([] { return frmMemoryEdit::Open(QStringLiteral("NEW"), QString(), QStringLiteral("新增备忘录")); });
  }
  // The line-detail dialog of a voucher line, opened by Ctrl+O in its debit: by default on 550204,
  // kept by department; `keeping` first makes the account keep what it is to keep.
  std::function<void(const Step&)> LineDetail(const char* account = "550204", void (*keeping)() = nullptr) {
    return [this, account, keeping](const Step& step) {
      if (keeping) keeping();
      auto* bill = static_cast<frmBillNew*>(MenuChild("MenuBillNew", "frmBillNew")());
      ASSERT_NE(bill, nullptr);
      VoucherSheet::SetLineAccount(bill->Sheet(), 1, QString::fromLatin1(account), false);
      bill->Grid()->setFocus();
      bill->Grid()->SetCurrentCell(1, VoucherSheet::Column::kDebit);
      Modal([] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::ControlModifier); })(step);
      bill->SetIsChanged(false);
    };
  }
  // The item dialog of a template's department account.
  std::function<void(const Step&)> ItemDialog() {
    return Modal([this] {
      ClsAccount account;
      account.SetFZHS(QStringLiteral("0100"));
      QString summary;
      GridModel grid;
      grid.SetColumnCount(17);
      grid.SetRowCount(2);
      frmAssistantInput::ShowForm(account, &summary, grid, 1);
    });
  }
  // A new asset category.
  std::function<void(const Step&)> CategoryEditor() {
    return Modal([this] {
      const std::unique_ptr<KindEditDialog> editor(ModKindEdit::Make(ClsCommonKind::AssetCategories, main));
      editor->setWindowTitle(QStringLiteral("新增固定资产类别"));
      editor->exec();
    });
  }
  // Editors of the chart, the items, the users and the transfer schemes, as their lists open them.
  std::function<void(const Step&)> AccountEditor() {
    return Modal([this] { frmAccountantEdit::Open(QStringLiteral("NEW"), QStringLiteral("1131"), QStringLiteral("新增会计科目"), main); });
  }
  // A new party (frmCustomerEdit) or department (frmDepartmentEdit).
  template <typename Editor>
  std::function<void(const Step&)> NewItem(const char* caption) {
    return Modal([this, caption] {
      Editor editor(main);
      editor.SetMode(QStringLiteral("NEW"));
      editor.Load();
      editor.setWindowTitle(QString::fromUtf8(caption));
      editor.exec();
    });
  }
  std::function<void(const Step&)> UserEditor() {
    return [this](const Step& step) {
      QWidget* list = MenuChild("MenuSystemUser", "frmUserList")();
      ASSERT_NE(list, nullptr);
      Modal([list] { static_cast<QPushButton*>(Named(list, "cmdAdd"))->click(); })(step);
    };
  }
  std::function<void(const Step&)> FormulaEditor() {
    return Modal([this] {
      const std::optional<ClsAccount> account = ModAccount::GetAccount(QStringLiteral("550204"));
      ASSERT_TRUE(account.has_value());
      FrmFormula::CreateFormula(*account, main);
    });
  }
  // The print preview of a report of several pages.
  std::function<void(const Step&)> Preview() {
    return Modal([this] {
      ReportGridSample::Fill(report_);
      frmPrintPreview::SetSheetPrint(&report_);
      frmPrintPreview::ShowModal(main);
    });
  }


  GridModel report_;
};

// --- every box of every window ----------------------------------------------------------------

struct WindowCase {
  const char* window;
  std::function<void(const WindowRoadsFixture::Step&)> open;
  std::function<void(QWidget*)> prepare = {};  // what the window needs before its boxes check
};

// Every box a user types into, on every page: a click into it, a text no box takes as a figure
// or a date (".", then the month 13), a click into the next box, Tab. Each key and click says at
// most once what is wrong, and nothing comes back while the user waits; the keys stay in the
// window. Boxes answered by Enter and by Esc in turn.
TEST_F(MessageTraps, EveryBoxOfEveryWindowWarnsAtMostOnceForEachKeyOrClick) {
  const std::vector<WindowCase> windows = {
      {"frmGDZCEdit", NewCard(), ChooseCategory},
      {"frmGDZCCut", Disposal()},
      {"frmBillNew", Shown(MenuChild("MenuBillNew", "frmBillNew"))},
      {"frmAssistantCheck", LineDetail()},
      {"frmAssistantCheck", LineDetail("1002", KeepInDollars)},
      {"frmAssistantCheck", LineDetail("1001", KeepCashByQuantity)},
      {"frmBillSimple", Shown(MenuChild("MenuBillOffen", "frmBillSimple"))},
      {"frmInputService", Shown([] { return ModWindows::ShowChildFront(QStringLiteral("frmInputService")); })},
      {"frmAssistantInput", ItemDialog()},
      {"frmGDZCTypeEdit", CategoryEditor()},
      {"frmBillSearch", Shown(MenuChild("MenuBillEdit", "frmBillSearch"))},
      {"frmTrialBalanceSearch", Modal(Menu("MenuBlance"))},
      {"frmDetailSearch", Modal(Menu("MenuDetail"))},
      {"frmCurrentAccountReportSel", Modal(Menu("WangLaiD"))},
      {"frmWLCheckSearch", Modal(Menu("WangLaiC"))},
      {"frmRateShow", Shown(MenuChild("MenuBasicRate", "frmRateShow"))},
      {"frmRateEdit", RateEditor()},
      {"frmMemoryEdit", MemoEditor()},
      {"frmBankBill", BankJournal()},
      {"frmAdjustRate", Modal(Menu("MenuAdjustRate"))},
      {"frmCreateWrap", Modal([this] {
         prompter.Answer(Msg::Yes);  // 是否取消新建账套？ when it is closed
         frmCreateWrap::ShowForm(main);
       })},
      {"frmPrintPreview", Preview(), ChoosePageRange},
      {"frmAccountantEdit", AccountEditor()},
      {"frmCustomerEdit", NewItem<frmCustomerEdit>("新增往来信息")},
      {"frmDepartmentEdit", NewItem<frmDepartmentEdit>("新增部门")},
      {"frmUserEdit", UserEditor()},
      {"frmAutoBillEdit", SchemeEditor()},
      {"FrmFormula", FormulaEditor()},
  };
  for (const WindowCase& c : windows) {
    SCOPED_TRACE(c.window);
    QStringList tried;
    c.open([&](QWidget* window) {
      ASSERT_EQ(window->objectName(), QString::fromLatin1(c.window));
      if (c.prepare) c.prepare(window);
      tried = TryEveryBox(window, prompter);
      prompter.Answer(Msg::Yes);  // the closing question of a window that kept what was typed
      prompter.Answer(Msg::Yes);
    });
    EXPECT_FALSE(tried.isEmpty()) << "no box reached";
    prompter.ClearAnswers();
    MainWindowAfresh();
  }
}

// --- a check said once, and the user goes on ------------------------------------------------

struct CheckCase {
  const char* window;
  std::function<void(const WindowRoadsFixture::Step&)> open;
  int page;            // the tab the box stands on, or -1
  const char* box;
  const char* typed;   // into the box after a click into it
  const char* next;    // the control the user clicks next, or "Tab"
  const char* said;    // what the box says once
  bool keeps;          // the box keeps its text and the focus comes back to it
  std::function<void(QWidget*)> prepare = {};  // what the window needs before the box checks
};

// A check that says something as the box is left says it once, whichever key answers it; the
// box whose text was refused takes the keys back, and once the text is put right the user goes
// where he clicked and types there.
TEST_F(MessageTraps, ABoxLeftWithAWrongTextSaysSoOnceAndTheUserGoesOn) {
  const std::vector<CheckCase> cases = {
      {"frmBillNew", Shown(MenuChild("MenuBillNew", "frmBillNew")), -1, "txtNo", ".", "txtAttachment",
       "请输入数字!", true},
      {"frmRateEdit", RateEditor(), -1, "txtRatRate", ".", "DTPickerRat", "请输入数字!", true},
      {"frmGDZCEdit", NewCard(), 1, "txtRZYZ", ".", "txtLJZJ", "请输入数字!", true, ChooseCategory},
      {"frmGDZCTypeEdit", CategoryEditor(), -1, "txtGDZCTypeCZL", ".", "txtGDZCTypeUseYear", "请输入数字!", true},
      {"frmAssistantCheck", LineDetail(), -1, "txtDepartmentID", "99", "Tab", "部门不存在！", true},
      {"frmAssistantInput", ItemDialog(), -1, "txtDepartmentID", "99", "Tab", "部门不存在！", true},
      {"frmPrintPreview", Preview(), -1, "txtPage_0", "\b", "txtPage_1", "页数不能为空！", false, ChoosePageRange},
      {"frmBillSearch", Shown(MenuChild("MenuBillEdit", "frmBillSearch")), -1, "DTPickerDateTo", "02",
       "DTPickerDateFrom", "日期2009-02-31不存在，请重新输入。", false},
  };
  for (const CheckCase& c : cases) {
    for (const Qt::Key answer : {Qt::Key_Return, Qt::Key_Escape}) {
      SCOPED_TRACE(std::string(c.window) + "." + c.box + " answered by " + KeyName(answer));
      c.open([&](QWidget* window) {
        ASSERT_EQ(window->objectName(), QString::fromLatin1(c.window));
        if (c.prepare) c.prepare(window);
        if (c.page >= 0) ClickTab(window->findChild<QTabWidget*>(), c.page);
        QWidget* box = Named(window, c.box);
        const bool tab = QString::fromLatin1(c.next) == QStringLiteral("Tab");
        QWidget* next = tab ? nullptr : Named(window, c.next);
        ASSERT_TRUE(box && (tab || next));
        ASSERT_TRUE(box->isVisible() && (tab || next->isVisible()));
        const auto leave = [&] {
          if (tab) {
            Press(Qt::Key_Tab);
          } else {
            ClickInto(next);
          }
        };
        Said said(prompter, answer);
        EXPECT_EQ(Joined(said.By([&] { StartTyping(box); })), "");
        EXPECT_EQ(Joined(said.By([&] { Keys(c.typed); })), "");
        const QString typed = qobject_cast<QLineEdit*>(box) ? static_cast<QLineEdit*>(box)->text() : QString();
        const QStringList expected = QString::fromUtf8(c.said).isEmpty() ? QStringList() : QStringList{QString::fromUtf8(c.said)};
        EXPECT_EQ(Joined(said.By(leave)), Joined(expected));
        if (answer == Qt::Key_Return) {
          AppWindows::Screenshot(window->window(), QStringLiteral("MessageTraps_%1_%2").arg(QLatin1String(c.window), box->objectName()));
        }
        if (c.keeps) {
          EXPECT_EQ(FocusName().toStdString(), box->objectName().toStdString());
          EXPECT_EQ(static_cast<QLineEdit*>(box)->text().toStdString(), typed.toStdString());
          // Put right, the box lets the user go where he clicks.
          EXPECT_EQ(Joined(said.By([&] { Press(Qt::Key_Backspace); Press(Qt::Key_Backspace); })), "");
          EXPECT_EQ(Joined(said.By(leave)), "");
        }
        if (tab) {
          EXPECT_NE(QApplication::focusWidget(), box);
          EXPECT_TRUE(QApplication::focusWidget() && window->isAncestorOf(QApplication::focusWidget()));
        } else {
          EXPECT_EQ(FocusName().toStdString(), next->objectName().toStdString());
        }
        prompter.Answer(Msg::Yes);
      });
      prompter.ClearAnswers();
      MainWindowAfresh();
    }
  }
}

// --- the set's wizards --------------------------------------------------------------------------

// 新建账套 and the set's two-page wizard, finished with wrong or missing entries, going back and on
// between the pages: each click says what is wrong once and the keys go to the box to mend.
TEST_F(MessageTraps, TheSetWizardsSayAWrongEntryOnceForEachClickOnWhicheverPage) {
  struct WizardCase {
    const char* window;
    std::function<void(const Step&)> open;
    std::vector<Act> acts;
  };
  const std::vector<WizardCase> cases = {
      {"frmCreateWrap", Modal([this] {
         prompter.Answer(Msg::Yes);  // 是否取消新建账套？ when the test closes it
         frmCreateWrap::ShowForm(main);
       }),
       {{"完成 with no name", ClickOn("cmdDone"), "请输入账套名称。"},
        {"Enter", Pressed(Qt::Key_Return)},
        {"a click into the name", ClickOn("txtWrapName")},
        {"a name", Typed("ab")},
        {"a click on the start date's day", [](QWidget* window) {
           auto* date = static_cast<QDateEdit*>(Named(window, "DTPickerZTQYRQ"));
           ClickInto(date);
           date->setSelectedSection(QDateTimeEdit::DaySection);
         }},
        {"the 15th", Typed("15")},
        {"完成", ClickOn("cmdDone"), "建账套日期必须是本月1日。"},
        {"完成 again", ClickOn("cmdDone"), "建账套日期必须是本月1日。"},
        {"Tab", Pressed(Qt::Key_Tab)},
        {"Esc", Pressed(Qt::Key_Escape), "是否取消新建账套？"}}},
      {"frmAddAccountWrap", Modal([] { ModMainCommands::EditWrapParameters(); }),
       {{"下一步", ClickOn("cmdNext")},
        {"a click into the company's name", ClickOn("txtCmpName")},
        {"the name cleared", Pressed(Qt::Key_Backspace)},
        {"完成", ClickOn("cmdFinish"), "请输入企业名称。"},
        {"上一步", ClickOn("cmdBack")},
        {"Tab", Pressed(Qt::Key_Tab)},
        {"下一步", ClickOn("cmdNext")},
        {"完成", ClickOn("cmdFinish"), "请输入企业名称。"},
        {"Enter", Pressed(Qt::Key_Return)}}},
  };
  for (const WizardCase& c : cases) {
    for (const Qt::Key answer : {Qt::Key_Return, Qt::Key_Escape}) {
      SCOPED_TRACE(std::string(c.window) + " answered by " + KeyName(answer));
      c.open([&](QWidget* window) {
        ASSERT_EQ(window->objectName(), QString::fromLatin1(c.window));
        RunActs(window, c.acts, answer, prompter);
      });
      prompter.ClearAnswers();
      MainWindowAfresh();
    }
  }
}

// --- a child window of the main window, its activation given back late -----------------------

// In a child window of the main window, a refused box takes the keys back however late the window
// manager gives the main window its activation after the message: as the program goes on after
// the box, or a moment later. The message is said once, the box keeps its text, and once it is put
// right the user goes where he clicks.
TEST_F(MessageTraps, ARefusedBoxInAChildWindowTakesTheKeysBackWhateverTheActivationsTiming) {
  const std::vector<CheckCase> cases = {
      {"frmBillNew", Shown(MenuChild("MenuBillNew", "frmBillNew")), -1, "txtNo", ".", "txtAttachment",
       "请输入数字!", true},
      {"frmGDZCEdit", NewCard(), 1, "txtRZYZ", ".", "txtLJZJ", "请输入数字!", true, ChooseCategory},
  };
  for (const CheckCase& c : cases) {
    for (const int late : {0, 1, 20}) {
      const Qt::Key answer = late == 1 ? Qt::Key_Escape : Qt::Key_Return;
      SCOPED_TRACE(std::string(c.window) + "." + c.box + ", the activation " + std::to_string(late) + " ms late");
      c.open([&](QWidget* window) {
        ASSERT_TRUE(ModWindows::FrameOf(window) != nullptr) << "a child of the main window";
        if (c.prepare) c.prepare(window);
        if (c.page >= 0) ClickTab(window->findChild<QTabWidget*>(), c.page);
        QWidget* box = Named(window, c.box);
        QWidget* next = Named(window, c.next);
        ASSERT_TRUE(box && next);
        Said said(prompter, answer, late);
        EXPECT_EQ(Joined(said.By([&] { StartTyping(box); })), "");
        EXPECT_EQ(Joined(said.By([&] { Keys(c.typed); })), "");
        const QString typed = static_cast<QLineEdit*>(box)->text();
        EXPECT_EQ(Joined(said.By([&] { ClickInto(next); })), c.said);
        EXPECT_TRUE(window->window()->isActiveWindow());
        EXPECT_EQ(FocusName().toStdString(), box->objectName().toStdString());
        EXPECT_EQ(static_cast<QLineEdit*>(box)->text().toStdString(), typed.toStdString());
        EXPECT_EQ(Joined(said.By([&] { Press(Qt::Key_Backspace); })), "");
        EXPECT_EQ(Joined(said.By([&] { ClickInto(next); })), "");
        EXPECT_EQ(FocusName().toStdString(), next->objectName().toStdString());
        prompter.Answer(Msg::Yes);
      });
      prompter.ClearAnswers();
      MainWindowAfresh();
    }
  }
}

// --- closing over a refused box ----------------------------------------------------------------

enum class Closing { Esc, F12, TitleBar };

struct ClosingCase {
  const char* window;
  std::function<void(const WindowRoadsFixture::Step&)> open;
  int page;
  const char* box;
  const char* typed;
  Closing closing;
  Qt::Key answer;
  const char* said;  // what the closing says, "/" between two messages
  bool closes;
  std::function<void(QWidget*)> prepare = {};
};

// The user gives up on a window while the box whose text would be refused has the keys: the
// closing asks what it asks, the box says nothing, and the window goes (or stays, when the
// question's answer keeps it).
TEST_F(MessageTraps, ClosingAWindowOverAWrongTextAsksOnlyWhatClosingAsks) {
  const auto voucher = Shown(MenuChild("MenuBillNew", "frmBillNew"));
  const std::vector<ClosingCase> cases = {
      {"frmBillNew", voucher, -1, "txtNo", ".", Closing::TitleBar, Qt::Key_Escape, "是否保存当前凭证？", true},
      {"frmBillNew", voucher, -1, "txtNo", ".", Closing::F12, Qt::Key_Escape, "是否保存当前凭证？", true},
      {"frmRateEdit", RateEditor(), -1, "txtRatRate", ".", Closing::Esc, Qt::Key_Return, "", true},
      {"frmRateEdit", RateEditor(), -1, "txtRatRate", ".", Closing::TitleBar, Qt::Key_Return, "", true},
      {"frmGDZCEdit", NewCard(), 1, "txtRZYZ", ".", Closing::F12, Qt::Key_Return,
       "您输入过数据，并且没有保存。是否退出？", true, ChooseCategory},
      {"frmGDZCEdit", NewCard(), 1, "txtRZYZ", ".", Closing::TitleBar, Qt::Key_Escape,
       "您输入过数据，并且没有保存。是否退出？", false, ChooseCategory},
      {"frmGDZCTypeEdit", CategoryEditor(), -1, "txtGDZCTypeCZL", ".", Closing::Esc, Qt::Key_Return, "", true},
      {"frmAssistantCheck", LineDetail(), -1, "txtDepartmentID", "99", Closing::Esc, Qt::Key_Return, "", true},
      {"frmAssistantInput", ItemDialog(), -1, "txtDepartmentID", "99", Closing::Esc, Qt::Key_Return, "", true},
      {"frmAssistantInput", ItemDialog(), -1, "txtDepartmentID", "99", Closing::TitleBar, Qt::Key_Return, "", true},
      {"frmPrintPreview", Preview(), -1, "txtPage_0", "\b", Closing::TitleBar, Qt::Key_Return, "", true,
       ChoosePageRange},
      {"frmMemoryEdit", MemoEditor(), -1, "DTPickerRat", "02", Closing::Esc, Qt::Key_Return, "", true},
      {"frmGDZCCut", Disposal(), -1, "DTPickerGDZCCutDate", "02", Closing::TitleBar, Qt::Key_Return, "", true},
      {"frmBillSearch", Shown(MenuChild("MenuBillEdit", "frmBillSearch")), -1, "DTPickerDateTo", "02", Closing::TitleBar,
       Qt::Key_Return, "", true},
      {"frmTrialBalanceSearch", Modal(Menu("MenuBlance")), -1, "DTPickerEndDate", "02", Closing::TitleBar,
       Qt::Key_Return, "", true},
  };
  for (const ClosingCase& c : cases) {
    SCOPED_TRACE(std::string(c.window) + "." + c.box + (c.closing == Closing::Esc ? " Esc" : c.closing == Closing::F12 ? " F12" : " title bar") +
                 ", answered by " + KeyName(c.answer));
    c.open([&](QWidget* window) {
      ASSERT_EQ(window->objectName(), QString::fromLatin1(c.window));
      QPointer<QWidget> alive = window;
      if (c.prepare) c.prepare(window);
      if (c.page >= 0) ClickTab(window->findChild<QTabWidget*>(), c.page);
      QWidget* box = Named(window, c.box);
      ASSERT_TRUE(box && box->isVisible());
      Said said(prompter, c.answer);
      EXPECT_EQ(Joined(said.By([&] { StartTyping(box); })), "");
      EXPECT_EQ(Joined(said.By([&] { Keys(c.typed); })), "");
      ASSERT_EQ(QApplication::focusWidget(), box);
      const QStringList closing = said.By([&] {
        switch (c.closing) {
          case Closing::Esc: Press(Qt::Key_Escape); break;
          case Closing::F12: Press(Qt::Key_F12); break;
          case Closing::TitleBar: {
            QWidget* frame = ModWindows::FrameOf(window) ? static_cast<QWidget*>(ModWindows::FrameOf(window)) : window;
            QMetaObject::invokeMethod(frame, "close", Qt::QueuedConnection);
            break;
          }
        }
      });
      EXPECT_EQ(Joined(closing), c.said);
      EXPECT_EQ(!alive || !alive->isVisible(), c.closes);
      if (alive && alive->isVisible()) {
        if (auto* bill = qobject_cast<frmBillNew*>(window)) bill->SetIsChanged(false);
        prompter.Answer(Msg::Yes);
      }
    });
    prompter.ClearAnswers();
    MainWindowAfresh();
  }
}

// --- the openings ------------------------------------------------------------------------------

class OpeningMessageTraps : public OpeningWindowFixture {};

// A set under preparation: the opening balances' window and a card of its fixed-asset sheet, whose
// 初始化数据 page takes the year's figures so far.
TEST_F(OpeningMessageTraps, EveryBoxOfTheOpeningsWarnsAtMostOnceForEachKeyOrClick) {
  Start(QStringLiteral("2009-04-01"));
  frmInitialData* window = OpenFromPage();
  ASSERT_NE(window, nullptr);
  TryEveryBox(window, prompter);
  Choose(window, QStringLiteral("固定资产"));
  window->findChild<QPushButton*>(QStringLiteral("cmdAdd"))->click();
  QApplication::processEvents();
  QWidget* card = ModWindows::FindLoaded(QStringLiteral("frmGDZCEdit"));
  ASSERT_NE(card, nullptr);
  ASSERT_TRUE(card->findChild<QTabWidget*>()->isTabVisible(2)) << "the opening page";
  ChooseCategory(card);
  const QStringList tried = TryEveryBox(card, prompter);
  for (const char* opening : {"txtGDZCAmountAdd", "txtGDZCAmountCut", "txtLJZJAmountAdd", "txtLJZJAmountCut"}) {
    EXPECT_TRUE(tried.contains(QString::fromLatin1(opening))) << opening << " in " << Joined(tried);
  }
  prompter.Answer(Msg::Yes);  // 您输入过数据，并且没有保存。是否退出？
  EXPECT_TRUE(ModWindows::Unload(card));
}

}  // namespace
}  // namespace MessageTrapHands
