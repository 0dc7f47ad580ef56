/*
 * Turns the name of a menu item, panel label or popup entry into the action behind it. A table
 * built once pairs each control name with the windows it needs, the action to run and, for some, a
 * further condition; asking for needs, asking for availability and running all look the name up
 * there. The actions mostly share one path: guards that may refuse with a message, closing of
 * reports already open, making a window by its registered name, setting its mode through dynamic
 * properties, then showing it. Those properties go in before the window is shown. The drive
 * upgrade and the URL opener are handed in from outside and kept for the whole run.
 */
#include "app/ui/MainCommands.h"

#include <QDateEdit>
#include <QDesktopServices>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QUrl>
#include <map>

#include "admin/PendingUpgrade.h"
#include "admin/Rights.h"
#include "admin/Soap.h"
#include "admin/UpdateFolder.h"
#include "admin/ui/UpdaterRestart.h"
#include "accountsets/WrapFiles.h"
#include "accountsets/WrapOpen.h"
#include "widgets/AppState.h"
#include "admin/ExternalPrograms.h"
#include "admin/Installation.h"
#include "accountsets/SetGuards.h"
#include "widgets/TabManager.h"
#include "admin/UpgradeMode.h"
#include "admin/Version.h"
#include "app/ui/frmAbout.h"
#include "widgets/ui/frmLoading.h"
#include "app/ui/frmLogon.h"
#include "app/ui/frmMain.h"
#include "app/ui/frmPasswordEdit.h"
#include "widgets/ui/BackupWindow.h"
#include "widgets/ui/CalculatorLink.h"
#include "app/ui/ChildArrangement.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "data/Database.h"
#include "data/Messages.h"

namespace ModMainCommands {
namespace {

// Returned by reference so that SetDriveUpgrade can assign to it. It is empty until then, and
// callers test it before calling, since calling an empty std::function throws.
DriveUpgrade& TheDriveUpgrade() {
  static DriveUpgrade upgrade;
  return upgrade;
}

// Empty until SetUrlOpener fills it; OpenUrl then falls back to the desktop's own handler.
UrlOpener& TheOpener() {
  static UrlOpener opener;
  return opener;
}

// May be null when no main window exists, so code that calls a member on the instance tests it
// first.
QWidget* Main() { return frmMain::Instance(); }

void Info(const QString& text) { ModCommon::ShowMsg(text); }

}  // namespace

// True means the work was refused and the user told, so callers return at once. `offline` is
// appended to the message as a hint at what still works without the service; an empty one adds
// nothing.
bool RefusedOffline(const QString& work, const QString& offline) {
  if (!ModSoap::GetServiceBase().isEmpty()) return false;
  Info(QStringLiteral("本机未设置网络服务（DB/Config/config.txt），不能") + work + QStringLiteral("。") + offline);
  return true;
}

namespace {

// ---- opening other parts' windows -----------------------------------------------------------

QWidget* Front(const QString& name) { return ModWindows::ShowChildFront(name); }

// The main window becomes the new window's parent. Callers that set properties on the result test
// it for null first, because a name can yield no window.
QWidget* Make(const QString& name) { return ModWindows::Create(name, Main()); }

// A window without a label of that name is left as it is.
void SetTip(QWidget* window, const QString& text) {
  if (auto* tip = window->findChild<QLabel*>(QStringLiteral("lblTip"))) tip->setText(text);
}

// Caption and tip label of a query dialog.
void Title(QWidget* window, const QString& text) {
  window->setWindowTitle(text);
  SetTip(window, text);
}

// Shows the window modally over the main window and unloads it when it is done.
void ShowModal(QWidget* window) { ModCommon::ShowModalAndUnload(window); }

// A window of its own beside the main window. Chosen again while it is open behind the main window,
// it comes back with the keys: raised alone it left them in the main window, where Ctrl+F4 or F12
// meant for it closed the child window in front there.
void ShowModeless(QWidget* window) {
  // Callers may pass the result of a creation straight in, so null is accepted here.
  if (!window) return;
  // Closing destroys the window rather than hiding it, so choosing the command again starts from a
  // fresh one. Nothing may keep a plain pointer to it past that point.
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->show();
  window->raise();
  window->activateWindow();
}

void OpenModal(const QString& name) { ShowModal(Make(name)); }

// "请先关闭<caption>窗口。" while the window is loaded; true when refused.
bool RefuseWhileLoaded(const QString& name, bool assetCard = false) {
  QWidget* window = ModWindows::FindLoaded(name);
  if (!window) return false;
  // For the asset card the caption comes from its FrmCaption property, if it has one, and
  // otherwise from the window title. Other windows use their title directly.
  const QString caption = assetCard && window->property("FrmCaption").isValid()
                              ? window->property("FrmCaption").toString()
                              : window->windowTitle();
  Info(QStringLiteral("请先关闭") + caption + QStringLiteral("窗口。"));
  return true;
}

// A guard that cannot be read refuses: its failure has been shown.
bool RefusedWhenYearClosed(const QString& what) {
  // Three outcomes: no value refuses silently here, false lets the work go on, true refuses with a
  // message built around `what`.
  const std::optional<bool> closed = ModSetGuards::IsPeriod12Closed();
  if (!closed) return true;
  if (!*closed) return false;
  Info(QStringLiteral("12期已结账不能再") + what + QStringLiteral("！"));
  return true;
}

// The question is a negative one: a value of true means the set has not been started, and so
// refuses. No value refuses as well, without a second message.
bool RefusedWhenNotStarted(const QString& message = QStringLiteral("请先结束初始化。")) {
  const std::optional<bool> notStarted = ModSetGuards::IsNotStarted();
  if (!notStarted) return true;
  if (!*notStarted) return false;
  Info(message);
  return true;
}

// ---- 账套 ------------------------------------------------------------------------------------

void WrapLogin() {
  // The test stops at the first window found loaded, so the user is told of one window at a time.
  if (RefuseWhileLoaded(QStringLiteral("frmGDZCEdit"), true) || RefuseWhileLoaded(QStringLiteral("frmGDZCCut"))) return;
  // Unsaved work is asked about first; a window that refuses keeps the set open.
  if (!ModWindows::UnloadChangedChildren()) return;
  ModTabManager::SetChildrenState(ModTabManager::StateMinimized);
  // The main window goes before the set is closed, so that it is not left standing over a set that
  // is no longer open.
  if (frmMain* main = frmMain::Instance()) main->UnloadFromProgram();
  // Back at the logon no set is open: its lock goes, so the chooser may rename or delete it.
  ModAccountWrap::CloseWrap();
  frmLogon::Instance()->ShowForm();
}

// Changes the open set without going back to the logon. The current main window stays until a
// choice has been made, and only then is it replaced by a new one.
void WrapSelect() {
  // All three checks come before anything is unloaded, so a refusal here leaves every window as it
  // was.
  if (RefuseWhileLoaded(QStringLiteral("frmInitialData")) || RefuseWhileLoaded(QStringLiteral("frmGDZCEdit"), true) ||
      RefuseWhileLoaded(QStringLiteral("frmGDZCCut"))) {
    return;
  }
  // Unsaved work is asked about while its set is still the open one; a window that refuses keeps it.
  if (!ModWindows::UnloadChangedChildren()) return;
  // With -1 the command ends and the main window stays, though children with changes have already
  // been unloaded by then.
  if (frmLogon::ChooseSet(Main()) == -1) return;
  if (frmMain* main = frmMain::Instance()) main->UnloadFromProgram();
  frmMain::ShowNew();
}

// ---- 固定资产 ---------------------------------------------------------------------------------

void Depreciate() {
  // Asked before the window is made, because making it runs its load, which may itself put
  // messages up.
  if (RefusedWhenYearClosed(QStringLiteral("计提折旧"))) return;
  QWidget* window = Make(QStringLiteral("frmGDZCJTZJ"));
  if (!window) return;
  // The window's load reports through Mode whether it can go on. A property that was never set
  // reads as false, so such a window is discarded too.
  if (window->property("Mode").toBool()) {
    ShowModal(window);
  } else {
    // Its load found an account missing and has told the user.
    ModWindows::Unregister(window);
    // Deleted directly, since it was never shown. The registry entry goes first, while the pointer
    // is still valid.
    delete window;
  }
}

// Two conditions in turn: the set must be started, and a period must have been closed. A check
// that cannot be read ends the command without a further message from here.
void DepreciationDetail() {
  if (RefusedWhenNotStarted()) return;
  const std::optional<bool> noneClosed = ModSetGuards::NoClosedPeriodYet(true);
  if (!noneClosed) return;
  if (*noneClosed) {
    Info(QStringLiteral("请先进行期末结账，再查看固定资产折旧明细表。"));
    return;
  }
  Front(QStringLiteral("frmGDZCZJDetail"));
}

// ---- 凭证 ------------------------------------------------------------------------------------

void BillNew() {
  // A voucher window already loaded is only brought forward: DoNew is not invoked and the date is
  // not set again, so the entry in progress is not disturbed from here.
  if (QWidget* open = ModWindows::FindLoaded(QStringLiteral("frmBillNew"))) {
    Front(open->objectName());
    return;
  }
  QWidget* window = Make(QStringLiteral("frmBillNew"));
  if (!window) return;
  // Written only when it differs, so that a setter behind the property does not run again for a
  // value it already holds.
  if (window->property("Mode").toString() != QStringLiteral("NEW")) window->setProperty("Mode", QStringLiteral("NEW"));
  // A result of 0 is taken to mean that no tab with this caption exists yet; only then is a new
  // voucher started. The method is found by its name at run time, so renaming DoNew in the window
  // would still compile but stop this call from working.
  if (ModTabManager::FindTab(QStringLiteral("凭证输入")) == 0) {
    QMetaObject::invokeMethod(window, "DoNew", Q_ARG(bool, true));
  }
  SetTip(window, QStringLiteral("凭证输入"));
  ModWindows::AddChild(window);
  Front(QStringLiteral("frmBillNew"));
  // Set last, so that it stands over any date that DoNew or the showing put into the box.
  if (auto* date = window->findChild<QDateEdit*>(QStringLiteral("txtEnterDate"))) {
    date->setDate(ModAccountWrap::GetCurrentRangeEndDate());
  }
}

// One dialog serves four commands, told apart by `mode`: SEARCH, CHECK, UNPOST and PRINT. Only
// SEARCH is opened modeless, leaving the main window usable beside it.
void BillSearch(const QString& mode, const QString& caption, bool modal) {
  QWidget* window = Make(QStringLiteral("frmBillSearch"));
  if (!window) return;
  Title(window, caption);
  // Set before the dialog is shown, since the modal way gives control back only when the dialog is
  // done.
  window->setProperty("SearchMode", mode);
  modal ? ShowModal(window) : ShowModeless(window);
}

// ---- 账簿 and 财务报表 -------------------------------------------------------------------------

void BookQuery(const QString& dialog, const QString& closeFirst, const QString& closeCaption = QString()) {
  // The earlier report goes before the query is asked, so cancelling the query does not bring it
  // back.
  ModCommon::UnloadForms(closeFirst, closeCaption);
  OpenModal(dialog);
}

// From the menu an open ledger of that kind goes first; the accounting-process panel leaves it.
void DetailQuery(const QString& notStarted, const QString& caption, const QString& mode, bool closeOpenFirst = true) {
  // `mode` does two jobs: it is the name of the ledger window to close and the value the query
  // dialog reads to know which ledger to open. For example, "frmCurrency" first unloads that
  // ledger and then goes into the dialog's Mode.
  if (RefusedWhenNotStarted(notStarted)) return;
  if (closeOpenFirst) ModCommon::UnloadForms(mode);
  QWidget* window = Make(QStringLiteral("frmDetailSearch"));
  if (!window) return;
  Title(window, caption);
  window->setProperty("Mode", mode);
  ShowModal(window);
}

// One dialog serves the three statements: item 0 is the balance sheet, 1 the profit statement and
// 2 the tax statement. `closeFirst` names the report window of that same statement, so reports of
// the other two stay open.
void MainCommandsStatement(int item, const QString& caption, const QString& closeFirst) {
  if (RefusedWhenNotStarted()) return;
  ModCommon::UnloadForms(closeFirst);
  QWidget* window = Make(QStringLiteral("frmFinanceReport"));
  if (!window) return;
  // Set for the balance sheet alone; for items 1 and 2 the property keeps whatever the dialog gave
  // it.
  if (item == 0) window->setProperty("FromZCFZB", true);
  window->setWindowTitle(caption);
  window->setProperty("Report", item);
  ShowModal(window);
}

// Two different report windows can stand open from an earlier query, and both are closed before
// the dialog asks again.
void AssistanceQuery() {
  ModCommon::UnloadForms(QStringLiteral("frmAssistance"));
  if (QWidget* report = ModWindows::FindLoaded(QStringLiteral("frmAccFZHS"))) ModWindows::Unload(report);
  OpenModal(QStringLiteral("frmAssistanceSearch"));
}

// `name` is used both in the refusal and in the dialog's caption: "应收账款分析表" gives "应收账款分析表查询条件".
// `mode` tells the shared dialog which analysis is wanted, and `report` names the open report to
// close first.
void Analysis(const QString& name, const QString& mode, const QString& report) {
  if (RefusedWhenNotStarted()) return;
  const std::optional<bool> noneClosed = ModSetGuards::NoClosedPeriodYet(false);
  if (!noneClosed) return;
  if (*noneClosed) {
    Info(QStringLiteral("请先进行期末结账，再查看") + name + QStringLiteral("。"));
    return;
  }
  // Reached only once both guards have passed, so a refused command leaves the open report
  // standing.
  ModCommon::UnloadForms(report);
  QWidget* window = Make(QStringLiteral("frmAccountReceivableSearch"));
  if (!window) return;
  Title(window, name + QStringLiteral("查询条件"));
  window->setProperty("Mode", mode);
  ShowModal(window);
}

// ---- 辅助工具, 窗口, 帮助 -----------------------------------------------------------------------

// The desktop's program of that kind (计算器, 记事本); without one the user learns which would do.
void StartDesktopProgram(const QString& kind, const QString& program, const QStringList& known) {
  // An empty path means none of the known programs was found, and the message then lists them. A
  // path that was found but does not start gets a different message, naming the program.
  if (program.isEmpty()) {
    Info(QStringLiteral("没有找到") + kind + QStringLiteral("程序。\n请安装以下程序之一后再试：") +
         known.join(QStringLiteral("、")) + QStringLiteral("。"));
  } else if (!ModProcess::Start(program)) {
    Info(kind + QStringLiteral("程序") + program + QStringLiteral("无法启动。"));
  }
}

// A page in the user's browser; one it cannot show is named, with the reason.
void OpenPage(const QString& address) {
  // Success says nothing; the rest of the function only picks the message for a failure.
  if (OpenUrl(address)) return;
  // Repeats OpenUrl's own test of the address to tell the two failures apart: an address that
  // passes it was refused by whatever should have shown it, any other was never handed on.
  Info(QUrl::fromUserInput(address.trimmed()).isValid() && !address.trimmed().isEmpty()
           ? QStringLiteral("没有找到浏览器程序，无法打开网页：") + address
           : QStringLiteral("网址无效，无法打开网页：") + address);
}

// Only minimised windows are moved, in the order the area lists them, and the others keep their
// places. Each starts where the one before ends: with frames 160 wide the first stands at 0, the
// second at 160 and the third at 320.
void ArrangeIcons() {
  QMdiArea* area = ModWindows::MdiArea();
  if (!area) return;
  int x = 0;
  for (QMdiSubWindow* frame : area->subWindowList()) {
    if (!frame->isMinimized()) continue;
    // The top is the viewport's height less the frame's own, so its lower edge meets the bottom:
    // in a viewport 600 high, a frame 30 high is placed at 570.
    frame->move(x, area->viewport()->height() - frame->height());
    x += frame->width();
  }
}

// The call runs here and now, between showing the notice and unloading it. That is why callers may
// let it write to a local variable by reference and read that variable on the next line.
void WaitForService(const std::function<void()>& call) {
  frmLoading::ShowMessage(QStringLiteral("连接网络中，请稍候........"));
  call();
  ModCommon::UnloadForms(QStringLiteral("frmLoading"));
}

void HelpOnline() {
  if (RefusedOffline(QStringLiteral("使用在线帮助"), QStringLiteral("本机的帮助请点击窗口上方的“帮助”。"))) return;
  QString reply;
  WaitForService([&reply] { reply = ModSoap::GetFaqUrl(); });
  if (!reply.isEmpty()) {
    // The first three characters of the reply are not part of the address. A reply of three
    // characters or fewer leaves an empty address, which OpenUrl turns down and OpenPage reports
    // as invalid.
    OpenPage(reply.mid(3));
  } else {
    Info(QStringLiteral("无法访问服务器，请检查网络。"));
  }
}

// Works as the online help does, but the request carries this installation's passport, and a reply
// of blanks alone counts as no reply.
void SelfService() {
  if (RefusedOffline(QStringLiteral("打开自助服务"), QString())) return;
  QString reply;
  WaitForService([&reply] { reply = ModSoap::GetSelfLandingUrl(ModInstallation::Passport()); });
  if (reply.trimmed().isEmpty()) {
    Info(QStringLiteral("无法打开自助服务！"));
    return;
  }
  OpenPage(reply.mid(3));
}

void ShowAbout() {
  // Lives on the stack: exec returns once the box is closed, and the box is destroyed with this
  // scope, before its parent.
  frmAbout box(Main());
  box.exec();
}

void ChangePassword() {
  frmPasswordEdit dialog(Main());
  dialog.exec();
}

// ---- popups ---------------------------------------------------------------------------------

// 插行 and 删行 act on the smart voucher entry window, which knows which row balances the others.
void InputTool(const char* method) {
  // `method` is looked up by name at run time, so it must be a slot or invokable method of that
  // window. With the window not loaded the command does nothing.
  if (QWidget* input = ModWindows::FindLoaded(QStringLiteral("frmBillInput"))) QMetaObject::invokeMethod(input, method);
}

bool InitialDataOpen() { return ModCommon::IsFormLoaded(QStringLiteral("frmInitialData")); }

void EnterInitialData() {
  // IsOpen tells the window it was opened by hand, every time, whether or not it was loaded.
  QWidget* window = ModWindows::FindLoaded(QStringLiteral("frmInitialData"));
  // An already loaded window only gets its flag set again; a new one is made under the loading
  // notice and then added to the child windows.
  if (window) {
    window->setProperty("IsOpen", true);
  } else {
    // The lambda fills `window` by reference and the line after the call reads it, so this relies
    // on ShowForm running the lambda before it returns.
    frmLoading::ShowForm([&window] {
      window = ModWindows::Create(QStringLiteral("frmInitialData"), nullptr);
      if (window) {
        // Set before the window joins the child windows, so that it already knows how it was
        // opened when it appears there.
        window->setProperty("IsOpen", true);
        ModWindows::AddChild(window);
      }
    });
    // Refused (a role that keeps no openings has been told so): nothing to bring forward.
    if (!window) return;
  }
  Front(QStringLiteral("frmInitialData"));
}

// ---- the table ------------------------------------------------------------------------------

struct Command {
  // Names of windows that must have a factory registered. IsAvailable asks for every one of them,
  // and an empty list asks for none.
  QStringList needs;
  std::function<void()> run;
  // Left empty where there is no further condition, and evaluated anew at each question, so a
  // changed setting counts at once.
  std::function<bool()> available;  // beyond the windows: programs, addresses
};

// Built at the first call and constant afterwards, so iterators and references into it stay valid
// for the whole run. A new command needs just one entry here: Needs, IsAvailable and Run pick it
// up by its key.
const std::map<QString, Command>& Commands() {
  static const std::map<QString, Command> commands = [] {
    std::map<QString, Command> c;
    // The name is converted and copied into the returned lambda, which outlives this builder
    // function. Capturing the builder's locals by reference would leave the table with dangling
    // references.
    auto front = [](const char* name) { return [n = QString::fromLatin1(name)] { Front(n); }; };
    auto modal = [](const char* name) { return [n = QString::fromLatin1(name)] { OpenModal(n); }; };
    auto needs = [](std::initializer_list<const char*> names) {
      QStringList list;
      for (const char* n : names) list << QString::fromLatin1(n);
      return list;
    };

    c["MenuWrapLogin"] = {{}, WrapLogin, {}};
    c["MenuWrapChangePassword"] = {{}, ChangePassword, {}};
    c["MenuWrapSelect"] = {{}, WrapSelect, {}};

    c["MenuBasicAccount"] = {needs({"frmAccountantInfo"}), front("frmAccountantInfo"), {}};
    c["MenuBasicDepartment"] = {needs({"frmDepartmentInfo"}), front("frmDepartmentInfo"), {}};
    c["MenuBasicExpCommon"] = {needs({"frmSummaryInfo"}), front("frmSummaryInfo"), {}};
    c["MenuBasicExpOffen"] = {needs({"frmSummary"}), front("frmSummary"), {}};
    c["MenuBasicProject"] = {needs({"frmProjectShow"}), front("frmProjectShow"), {}};
    c["MenuBasicRate"] = {needs({"frmRateShow"}), front("frmRateShow"), {}};
    c["MenuBasicClerk"] = {needs({"frmClerkShow"}), front("frmClerkShow"), {}};
    c["MenuBasicCustomer"] = {needs({"frmCustomerInfo"}), front("frmCustomerInfo"), {}};

    c["MenuGDZCList"] = {needs({"frmGDZCList"}), front("frmGDZCList"), {}};
    c["MenuGDZCJTZJ"] = {needs({"frmGDZCJTZJ"}), Depreciate, {}};
    c["MenuGDZCZJDetail"] = {needs({"frmGDZCZJDetail"}), DepreciationDetail, {}};

    c["MenuBillOffen"] = {needs({"frmBillSimple"}),
                          [] {
                            if (!RefusedWhenYearClosed(QStringLiteral("简易输入"))) Front(QStringLiteral("frmBillSimple"));
                          },
                          {}};
    c["MenuBillFlow"] = {needs({"frmServiceList"}), front("frmServiceList"), {}};
    c["MenuBillNew"] = {needs({"frmBillNew"}), BillNew, {}};
    c["MenuBillAuto"] = {needs({"frmBillInput"}), front("frmBillInput"), {}};
    // Searching stays possible after period 12 is closed; checking and cancelling vouchers below
    // ask the year guard first.
    c["MenuBillEdit"] = {needs({"frmBillSearch"}),
                         [] { BillSearch(QStringLiteral("SEARCH"), QStringLiteral("查询修改"), false); }, {}};
    c["MenuBillCheck"] = {needs({"frmBillSearch"}),
                          [] {
                            if (!RefusedWhenYearClosed(QStringLiteral("凭证审核"))) {
                              BillSearch(QStringLiteral("CHECK"), QStringLiteral("凭证审核"), true);
                            }
                          },
                          {}};
    c["MenuBillModify"] = {needs({"frmBillSearch"}),
                           [] {
                             if (!RefusedWhenYearClosed(QStringLiteral("凭证冲销"))) {
                               BillSearch(QStringLiteral("UNPOST"), QStringLiteral("凭证冲销"), true);
                             }
                           },
                           {}};
    // A command of the main window without a menu item (frmMain::OpenVoucherPrintQuery).
    c["OpenVoucherPrintQuery"] = {needs({"frmBillSearch"}),
                                  [] { BillSearch(QStringLiteral("PRINT"), QStringLiteral("凭证打印"), true); }, {}};

    // Opens without the initialisation guard, unlike the balance table and the ledgers that
    // follow.
    c["MenuBlance"] = {needs({"frmTrialBalanceSearch"}),
                       [] { BookQuery(QStringLiteral("frmTrialBalanceSearch"), QStringLiteral("frmTrialBalance")); }, {}};
    // The guard runs before BookQuery, so a refusal does not close a balance table that is already
    // open.
    c["MenuAccountRest"] = {needs({"frmRestSearch"}),
                            [] {
                              if (!RefusedWhenNotStarted()) {
                                BookQuery(QStringLiteral("frmRestSearch"), QStringLiteral("frmRest"), QStringLiteral("科目余额表"));
                              }
                            },
                            {}};
    c["MenuGenLed"] = {needs({"frmGenLedSearch"}),
                       [] {
                         if (!RefusedWhenNotStarted()) {
                           BookQuery(QStringLiteral("frmGenLedSearch"), QStringLiteral("frmGenLed"), QStringLiteral("总分类账"));
                         }
                       },
                       {}};
    c["MenuDetail"] = {needs({"frmDetailSearch"}),
                       [] {
                         DetailQuery(QStringLiteral("请先结束初始化，再查看日记账/明细账。"),
                                     QStringLiteral("日记账/明细账查询条件"), QStringLiteral("frmDetail"));
                       },
                       {}};
    c["MenuCurrency"] = {needs({"frmDetailSearch"}),
                         [] {
                           DetailQuery(QStringLiteral("请先结束初始化，再查看复币式账。"), QStringLiteral("复币式账查询条件"),
                                       QStringLiteral("frmCurrency"));
                         },
                         {}};
    c["MenuQuantity"] = {needs({"frmDetailSearch"}),
                         [] {
                           DetailQuery(QStringLiteral("请先结束初始化，再查看数量金额明细账。"),
                                       QStringLiteral("数量金额明细账查询条件"), QStringLiteral("frmQuantity"));
                         },
                         {}};

    // The accounting-process panel's book labels open the same query dialogs without closing the
    // report windows already open (only its 总分类账 goes the menu's way).
    c["PanelBlance"] = {needs({"frmTrialBalanceSearch"}), modal("frmTrialBalanceSearch"), {}};
    c["PanelAccountRest"] = {needs({"frmRestSearch"}),
                             [] {
                               if (!RefusedWhenNotStarted()) OpenModal(QStringLiteral("frmRestSearch"));
                             },
                             {}};
    c["PanelDetail"] = {needs({"frmDetailSearch"}),
                        [] {
                          DetailQuery(QStringLiteral("请先结束初始化，再查看日记账/明细账。"),
                                      QStringLiteral("日记账/明细账查询条件"), QStringLiteral("frmDetail"), false);
                        },
                        {}};
    c["PanelCurrency"] = {needs({"frmDetailSearch"}),
                          [] {
                            DetailQuery(QStringLiteral("请先结束初始化，再查看复币式账。"), QStringLiteral("复币式账查询条件"),
                                        QStringLiteral("frmCurrency"), false);
                          },
                          {}};
    c["PanelQuantity"] = {needs({"frmDetailSearch"}),
                          [] {
                            DetailQuery(QStringLiteral("请先结束初始化，再查看数量金额明细账。"),
                                        QStringLiteral("数量金额明细账查询条件"), QStringLiteral("frmQuantity"), false);
                          },
                          {}};

    // Wraps a modal opening in the year guard. The closure holds its own copy of the opener, while
    // `name` and `what` stay plain pointers: pass string literals only, since the table keeps them
    // for the whole run.
    auto periodEnd = [modal](const char* name, const char* what) {
      return [name, what, open = modal(name)] {
        if (!RefusedWhenYearClosed(QString::fromUtf8(what))) open();
      };
    };
    c["MenuAutoBill"] = {needs({"frmAutoBill"}), periodEnd("frmAutoBill", "自动转账"), {}};
    c["MenuAdjustRate"] = {needs({"frmAdjustRate"}), periodEnd("frmAdjustRate", "期末调汇"), {}};
    c["MenuLossProfit"] = {needs({"frmProfitLoss"}), periodEnd("frmProfitLoss", "结转损益"), {}};
    c["MenuPostBill"] = {needs({"frmCertificatePosting"}),
                         [] {
                           if (!RefusedWhenNotStarted(QStringLiteral("请先结束初始化，再进行凭证过账。"))) {
                             OpenModal(QStringLiteral("frmCertificatePosting"));
                           }
                         },
                         {}};
    // Closing period 12 ends the year-end steps, reopening it brings them back: the panel follows.
    c["MenuClose"] = {needs({"frmClose"}),
                      [] {
                        // The modal showing ends before the next line runs, so the panel is
                        // refreshed with the state the dialog left behind. It is refreshed even if
                        // nothing was closed, and skipped when the panel is not loaded.
                        OpenModal(QStringLiteral("frmClose"));
                        if (QWidget* book = ModWindows::FindLoaded(QStringLiteral("frmBook"))) {
                          QMetaObject::invokeMethod(book, "RefreshYearEndLabels");
                        }
                      },
                      {}};

    c["MenuAsset"] = {needs({"frmFinanceReport"}),
                      [] { MainCommandsStatement(0, QStringLiteral("资产负债表"), QStringLiteral("frmAsset")); },
                      {}};
    c["MenuProfit"] = {needs({"frmFinanceReport"}),
                       [] { MainCommandsStatement(1, QStringLiteral("利润表"), QStringLiteral("frmProfit")); },
                       {}};
    c["MenuTax"] = {
        needs({"frmFinanceReport"}),
        [] { MainCommandsStatement(2, QStringLiteral("主要税金应交明细表"), QStringLiteral("frmShouldTax")); },
        {}};
    c["MenuAssitCheck"] = {needs({"frmAssistanceSearch"}), AssistanceQuery, {}};
    // Copies three pointers and converts them when the command runs, so string literals are needed
    // here too. The name is read as UTF-8 because it holds Chinese text; the other two are plain
    // ASCII.
    auto analysis = [](const char* name, const char* mode, const char* report) {
      return [=] { Analysis(QString::fromUtf8(name), QString::fromLatin1(mode), QString::fromLatin1(report)); };
    };
    const QStringList analysisNeeds = needs({"frmAccountReceivableSearch"});
    c["MenuReceive"] = {analysisNeeds, analysis("应收账款分析表", "AccountReceivable", "frmAccountReceivable"), {}};
    c["MenuPay"] = {analysisNeeds, analysis("应付账款分析表", "AccountPayable", "frmAccountPayable"), {}};
    c["MenuManageFee"] = {analysisNeeds, analysis("管理费用分析表", "OverheadCharge", "frmOverheadCharge"), {}};
    c["MenuBusinessFee"] = {analysisNeeds, analysis("营业费用分析表", "BusinessExpense", "frmBusinessExpense"), {}};
    c["MenuFinanceFee"] = {analysisNeeds, analysis("财务费用分析表", "FinancialExpense", "frmFinancialExpense"), {}};

    c["MenuSystemUser"] = {needs({"frmUserList"}), front("frmUserList"), {}};
    c["MenuSystemBackupRestore"] = {needs({"frmBackup"}), OpenBackupRestore, {}};
    // Needs stays empty because the requirement depends on the update method: from a drive, the
    // handed-in upgrade function must be there; otherwise the download window must have a factory.
    // Listing that window as a need would disable the drive way wherever it is absent.
    c["MenuSystemUpgrade"] = {{}, SystemUpgrade, [] {
                                return ModUpgradeMode::GetUpdateMethod() == ModUpgradeMode::FromDrive
                                           ? static_cast<bool>(TheDriveUpgrade())
                                           : ModWindows::HasFactory(QStringLiteral("frmDownload"));
                              }};
    c["Menu_UpdateMethod"] = {needs({"frmUpdateMethod"}), modal("frmUpdateMethod"), {}};
    c["MenuSystemConfig"] = {needs({"FrmConfig"}), modal("FrmConfig"), {}};

    c["WangLaiC"] = {needs({"frmWLCheckSearch"}), modal("frmWLCheckSearch"), {}};
    c["WangLaiD"] = {needs({"frmCurrentAccountReportSel"}), modal("frmCurrentAccountReportSel"), {}};

    c["MenuToolCalc"] = {{},
                         [] {
                           StartDesktopProgram(QStringLiteral("计算器"), ExternalPrograms::Calculator(),
                                               ExternalPrograms::CalculatorNames());
                         },
                         {}};
    // One memo list, a window of its own without owner: a loaded one comes up with its rows as they are.
    c["MenuMemory"] = {needs({"frmMemory"}), [] {
                         QWidget* memos = ModWindows::FindLoaded(QStringLiteral("frmMemory"));
                         ShowModeless(memos ? memos : ModWindows::Create(QStringLiteral("frmMemory"), nullptr));
                       }, {}};
    c["MenuToolNote"] = {{},
                         [] {
                           StartDesktopProgram(QStringLiteral("记事本"), ExternalPrograms::TextEditor(),
                                               ExternalPrograms::TextEditorNames());
                         },
                         {}};

    c["MenuTileHorizontal"] = {{}, [] { ModArrange::Tile(ModWindows::MdiArea()); }, {}};
    c["MenuCascade"] = {{}, [] { ModArrange::Cascade(ModWindows::MdiArea()); }, {}};
    c["MenuArrangeIcons"] = {{}, ArrangeIcons, {}};

    c["MenuHelpOnline"] = {{}, HelpOnline, {}};
    c["MenuAbout"] = {{}, ShowAbout, {}};
    c["MenuAuTo"] = {{}, SelfService, {}};
    // The command is offered only while a contact page address is set; it is read again when the
    // page is opened.
    c["Menu_ContractOur"] = {{}, [] { OpenPage(ModInstallation::ContactPageUrl()); },
                             [] { return !ModInstallation::ContactPageUrl().isEmpty(); }};

    // With no tab open there is nothing to close, so the tab manager is not called.
    c["MainMenuPanelClose"] = {{}, [] {
                                 if (!ModTabManager::Instance().Tabs().isEmpty()) ModTabManager::CloseCurrentTab();
                               }, {}};
    c["MainMenuPanelCloseOther"] = {{}, [] {
                                      if (!ModTabManager::Instance().Tabs().isEmpty()) ModTabManager::CloseOtherTabs();
                                    }, {}};
    // The voucher entry window is the opener and so receives the confirmed result. Only the
    // calculator counts as a need; the opener is looked up at the moment of the click and is null
    // when that window is not loaded.
    c["MnuSum"] = {needs({"frmCalculator"}),
                   [] {
                     CalculatorLink::Open(ModWindows::FindLoaded(QStringLiteral("frmBillInput")),
                                          CalculatorLink::Modality::Modal);
                   }, {}};
    c["MnuInsertRow"] = {needs({"frmBillInput"}), [] { InputTool("InsertRow"); }, {}};
    c["MnuDeleteRow"] = {needs({"frmBillInput"}), [] { InputTool("DeleteRow"); }, {}};
    c["numMu"] = {needs({"frmInitialData"}), EnterInitialData, {}};
    // Whether the opening balances window is loaded is asked when the command runs, not when the
    // table is built.
    c["numIm"] = {{}, [] { ModSetGuards::ImportInitialBalances(InitialDataOpen()); }, {}};
    c["del"] = {{}, [] { ModSetGuards::DeleteInitialBalances(InitialDataOpen()); }, {}};
    return c;
  }();
  return commands;
}

}  // namespace

// An unknown control and one that needs no window both give an empty list; IsAvailable tells them
// apart, as it is false for the unknown one.
QStringList Needs(const QString& control) {
  const auto it = Commands().find(control);
  return it == Commands().end() ? QStringList{} : it->second.needs;
}

// Unknown names are unavailable. Otherwise every needed window must have a factory, and after that
// the command's own condition, if it has one, must hold.
bool IsAvailable(const QString& control) {
  const auto it = Commands().find(control);
  if (it == Commands().end()) return false;
  for (const QString& name : it->second.needs) {
    if (!ModWindows::HasFactory(name)) return false;
  }
  // The empty function is tested first, because calling it would throw.
  return !it->second.available || it->second.available();
}

// Availability is checked again here, so a call that comes in without asking first, or after a
// setting has changed, does nothing instead of running half a command.
void Run(const QString& control) {
  const auto it = Commands().find(control);
  if (it == Commands().end() || !IsAvailable(control)) return;
  it->second.run();
}

void OpenBackupRestore() {
  // Asked before the question, so that a refused user's windows stay open.
  if (!ModRights::Check(ModRights::Operation::BackupRestore)) return;
  // With no data window open there is nothing to close, and the backup window comes up without a
  // question.
  if (ModCommon::HasDataWindow()) {
    const int answer = ModCommon::MsgBox(QStringLiteral("备份与恢复操作需要关闭其它数据窗口，是否继续？"), Msg::OKCancel,
                                         QStringLiteral("提示信息"));
    if (answer != Msg::OK) return;
    // The question names the other windows: the page the work was picked from stays, in front. A
    // window that would not close (its unsaved work kept) stops the work.
    QMdiArea* area = ModWindows::MdiArea();
    // Held by a guarded pointer, since the unloading that follows may delete this very window; it
    // then reads as null and is not made active again.
    const QPointer<QMdiSubWindow> front = area ? area->activeSubWindow() : nullptr;
    if (!ModCommon::UnloadChildren(true)) return;
    if (front && area) area->setActiveSubWindow(front);
  }
  ModBackupWindow::Show();
}

// Takes one of two ways by the update method. The network way opens the download window and
// returns; the drive way runs the handed-in function, then asks before the updater is started.
void SystemUpgrade() {
  const int mode = ModUpgradeMode::GetUpdateMethod();
  if (mode != ModUpgradeMode::FromDrive) {
    if (RefusedOffline(QStringLiteral("在线升级"),
                       QStringLiteral("要用U盘升级，请在“升级模式”中选择“U盘升级”。"))) {
      // The refusal comes before the search for a running download, so without a service address
      // even an open download window is not brought forward.
      return;
    }
    // A run under way keeps its window: choosing the menu again only brings it forward.
    if (QWidget* open = ModWindows::FindLoaded(QStringLiteral("frmDownload"))) {
      open->raise();
      open->activateWindow();
      return;
    }
    // Owned by the main window, so that the window manager keeps it in front of it: without an
    // owner, the main window a message stood over came back in front and hid it.
    QWidget* download = Make(QStringLiteral("frmDownload"));
    if (!download) return;
    // Set before showing, so the window has it from the start.
    download->setProperty("IsNotShowMessage", false);
    ShowModeless(download);
    return;
  }
  // The function is tested before it is called. When it is missing or returns false the command
  // ends here without a message of its own.
  if (!TheDriveUpgrade() || !TheDriveUpgrade()(ModInstallation::Passport(), ModInet::GetVersion())) return;
  // What a drive brought runs only once the user, told which drive and which version, says so;
  // put off, the same question waits for the next start.
  if (ModPendingUpgrade::AgreeToRun(false)) {
    ModUpdaterRestart::RestartIntoUpdater(ExternalPrograms::ManagerUpdater());
    return;
  }
  Info(QStringLiteral("系统将在下次启动时再次询问是否升级。"));
}

// Takes the program from any state back to the logon: first the main window, then every other
// loaded window, then the set, and the logon last. Unlike WrapLogin it neither refuses for open
// asset windows nor stops for unsaved work.
void ReturnToLogonAfterNewYear() {
  ModCommon::SetKeepWizardsLoaded(0);
  if (frmMain* main = frmMain::Instance()) {
    // Cleared before the unloading, so that the main window already finds it false while it goes.
    main->NeedTip = false;
    main->UnloadFromProgram();
  }
  // Works on a copy of the list, because unloading changes the set of loaded windows. The guarded
  // pointers cover windows that disappear along with another one: they read as null and are
  // skipped. The logon window is left out, as it is shown at the end.
  for (const QPointer<QWidget>& w : [] {
         QList<QPointer<QWidget>> all;
         for (QWidget* x : ModWindows::LoadedWindows()) {
           if (x != frmLogon::Instance()) all << x;
         }
         return all;
       }()) {
    if (w) ModWindows::Unload(w);
  }
  ModAccountWrap::CloseWrap();
  frmLogon::Instance()->ShowForm();
}

// Uses the window named for adding a set, switched by its Mode to changing the one that exists.
void EditWrapParameters() {
  QWidget* window = Make(QStringLiteral("frmAddAccountWrap"));
  if (!window) return;
  window->setProperty("Mode", QStringLiteral("Update"));
  ShowModal(window);
}

// Replaces the earlier function. An empty one makes the upgrade command unavailable while the
// update method is the drive.
void SetDriveUpgrade(DriveUpgrade upgrade) { TheDriveUpgrade() = std::move(upgrade); }

// Takes the place of the desktop's handler for every page opened through OpenUrl; an empty
// function brings that handler back.
void SetUrlOpener(UrlOpener opener) { TheOpener() = std::move(opener); }

// Blanks around the address are dropped, and one written without a scheme is given one by
// fromUserInput. False means either an unusable address or an opener that failed; OpenPage works
// out which.
bool OpenUrl(const QString& address) {
  const QUrl url = QUrl::fromUserInput(address.trimmed());
  if (!url.isValid() || address.trimmed().isEmpty()) return false;
  return TheOpener() ? TheOpener()(url) : QDesktopServices::openUrl(url);
}

}  // namespace ModMainCommands
