/*
 * Logs a user on to a chosen account set. Choosing a set closes the shared connection, opens that
 * set on it and refills the user box; choosing a user loads user_, which both the logon and the
 * password change require. A successful logon records the current user, retires the dialog and
 * shows the main window. Each refill of the user box must be followed by OnUserChosen, which keeps
 * the buttons and user_ in step with the selection.
 */
#include "app/ui/frmLogin.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "accountsets/ui/frmCreateWrap.h"
#include "admin/PendingUpgrade.h"
#include "widgets/AppState.h"
#include "admin/ExternalPrograms.h"
#include "app/ui/frmMain.h"
#include "app/ui/frmPasswordEdit.h"
#include "widgets/ui/DialogKeys.h"
#include "widgets/ui/TypingLimit.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "data/ProgramFolder.h"
#include "data/UserList.h"

namespace {

// Stands at index 0 of both boxes, so an index above 0 means a real choice.
const QString kChoose = QStringLiteral("请选择．．．");

// The creation checks of this dialog: the data-access library, then a waiting upgrade, after
// which the program ends whatever the answer.
void RunCreationChecks(const ModStartup::Environment& environment) {
  // A version of 0 in the environment means it was not given, and the loaded library is asked; any
  // other value takes its place.
  const int sqlite = environment.sqliteVersion != 0 ? environment.sqliteVersion : ModStartup::SqliteVersionNumber();
  if (sqlite < ModStartup::MinimumSqliteVersion) {
    // Either answer ends the program; OK only adds the instructions for upgrading.
    const int answer = ModCommon::MsgBox(QStringLiteral("你的数据访问组件版本过低，无法正常使用本系统，是否立即升级？"),
                                         Msg::OKCancel + Msg::Exclamation, QStringLiteral("警告"));
    if (answer == Msg::OK) {
      ModCommon::ShowMsg(QStringLiteral("请用系统的软件包管理器把 SQLite 数据库组件（libsqlite3）升级到 ") +
                         ModStartup::MinimumSqliteVersionText() + QStringLiteral(" 或更高版本，然后再启动本系统。"));
    }
    ModApp::EndProgram();
    return;
  }
  // Without the marker file no upgrade is waiting, and the dialog goes on being built.
  if (!QFile::exists(ProgramFolder::PendingUpgradeMarker())) return;
  if (ModPendingUpgrade::AgreeToRun(false)) {
    const QString updater = ExternalPrograms::Updater();
    // The start is tried only when the path is a program; a failure of either step gives the same
    // message.
    if (!ModProcess::IsProgram(updater) || !ModProcess::Start(updater)) {
      ModCommon::ShowMsg(QStringLiteral("没有找到升级程序") + updater + QStringLiteral("。"));
    }
  }
  ModApp::EndProgram();
}

}  // namespace

frmLogin::frmLogin(QWidget* parent, const ModStartup::Environment& environment) : QDialog(parent) {
  setObjectName(QStringLiteral("frmLogin"));
  setWindowTitle(QStringLiteral("系统登录"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setModal(false);
  // Comes before the controls are built, so its questions appear ahead of the logon itself.
  RunCreationChecks(environment);

  auto label = [this](const char* name, const QString& text) {
    auto* l = new QLabel(text, this);
    l->setObjectName(QString::fromLatin1(name));
    l->setStyleSheet(QStringLiteral("color: white;"));
    return l;
  };
  ComboAccountWrapName_ = new QComboBox(this);
  ComboAccountWrapName_->setObjectName(QStringLiteral("ComboAccountWrapName"));
  ComboUserName_ = new QComboBox(this);
  ComboUserName_->setObjectName(QStringLiteral("ComboUserName"));
  txtUserPwd_ = new QLineEdit(this);
  txtUserPwd_->setObjectName(QStringLiteral("txtUserPwd"));
  txtUserPwd_->setEchoMode(QLineEdit::Password);
  ModCommon::LimitTyping(txtUserPwd_, 20);
  auto button = [this](const char* name, const QString& text) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::fromLatin1(name));
    // In a QDialog an auto-default button would be clicked by Enter; turning this off leaves the
    // keys to the handler installed below.
    b->setAutoDefault(false);
    return b;
  };
  cmdConfirm_ = button("cmdConfirm", QStringLiteral("确 定(&N)"));
  auto* cmdCancel = button("cmdCancel", QStringLiteral("取 消(ESC)"));
  cmdAddAccountWrap_ = button("cmdAddAccountWrap", QStringLiteral("新建账套(&N)"));
  cmdPasswordEdit_ = button("cmdPasswordEdit", QStringLiteral("修改密码(&E)"));

  auto* grid = new QGridLayout;
  grid->setVerticalSpacing(10);
  grid->addWidget(label("Label4", QStringLiteral("账套名称：")), 0, 0);
  grid->addWidget(ComboAccountWrapName_, 0, 1);
  grid->addWidget(label("Label2", QStringLiteral("用户名称：")), 1, 0);
  grid->addWidget(ComboUserName_, 1, 1);
  grid->addWidget(label("Label3", QStringLiteral("用户密码：")), 2, 0);
  grid->addWidget(txtUserPwd_, 2, 1);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {cmdConfirm_, cmdCancel, cmdAddAccountWrap_, cmdPasswordEdit_}) buttons->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(24, 20, 24, 16);
  layout->setSpacing(16);
  layout->addLayout(grid);
  layout->addLayout(buttons);
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, QColor(52, 94, 192));
  setPalette(palette);

  // activated fires only for a choice made by the user, not when code clears, fills or sets a box,
  // so the code that refills the user box calls OnUserChosen itself.
  connect(ComboAccountWrapName_, &QComboBox::activated, this, &frmLogin::OnSetChosen);
  connect(ComboUserName_, &QComboBox::activated, this, &frmLogin::OnUserChosen);
  connect(cmdConfirm_, &QPushButton::clicked, this, &frmLogin::OnConfirm);
  connect(cmdCancel, &QPushButton::clicked, this, &frmLogin::OnCancel);
  connect(cmdAddAccountWrap_, &QPushButton::clicked, this, &frmLogin::OnNewSet);
  connect(cmdPasswordEdit_, &QPushButton::clicked, this, &frmLogin::OnChangePassword);
  ModDialogKeys::Install(this, [this] { OnCancel(); });
  ModWindows::Register(this);
  // Comes last because it fills the boxes and disables the buttons made above.
  Load();
}

void frmLogin::Load() {
  for (QComboBox* box : {ComboAccountWrapName_, ComboUserName_}) {
    box->clear();
    box->addItem(kChoose);
    box->setCurrentIndex(0);
  }
  cmdConfirm_->setEnabled(false);
  cmdPasswordEdit_->setEnabled(false);
  const QDir db(ProgramFolder::DbFolder());
  // The statistics database lies there too, made by the program folder; it is no set.
  const QString statistics = QFileInfo(ProgramFolder::StatisticsDbPath()).fileName();
  for (const QString& file : db.entryList(QDir::Files, QDir::NoSort)) {
    // The suffix test is case-sensitive: abc.qzr is listed, abc.QZR is not.
    if (!file.endsWith(QLatin1String(".qzr"), Qt::CaseSensitive) || file == QLatin1String("pellarowin.qzr") ||
        file == statistics) {
      continue;
    }
    // Drops the four characters of the suffix, so abc.qzr is offered as abc; OnSetChosen passes
    // that bare name to OpenWrap.
    ComboAccountWrapName_->addItem(file.chopped(4));
  }
  setWindowIcon(ModCommon::GetIcon());
  ModColor::SetFormColor(this);
}

void frmLogin::OnSetChosen() {
  // Back on the placeholder: the users of the earlier set are removed, and OnUserChosen then
  // disables the buttons and empties user_.
  if (ComboAccountWrapName_->currentIndex() <= 0) {
    ComboUserName_->clear();
    ComboUserName_->addItem(kChoose);
    OnUserChosen();
    return;
  }
  // The sets share one connection, so the previous set is let go before the next is opened.
  Database::CloseConnection();
  // A set that does not open ends this dialog; deletion waits for the event loop, as the call
  // comes from the dialog's own combo box.
  if (!Database::OpenWrap(ComboAccountWrapName_->currentText(), 0)) {
    ModWindows::Unregister(this);
    deleteLater();
    return;
  }
  ComboUserName_->clear();
  ComboUserName_->addItem(kChoose);
  // Users that cannot be read are told, never offered as a set without users.
  if (const std::optional<QStringList> names = ModUser::GetUserNamesOfOpenSet()) {
    ComboUserName_->addItems(*names);
  } else {
    ModCommon::ShowInternalError();
  }
  ComboUserName_->setCurrentIndex(0);
  // Needed even after a failed read: only the placeholder is left then, and the user of the
  // previous set must not stay in user_.
  OnUserChosen();
}

void frmLogin::OnUserChosen() {
  const bool chosen = ComboUserName_->currentIndex() > 0;
  cmdConfirm_->setEnabled(chosen);
  cmdPasswordEdit_->setEnabled(chosen);
  // The lookup can come back empty for a chosen name while the buttons are enabled, which is why
  // OnConfirm and OnChangePassword test user_ first.
  user_ = chosen ? ModUser::GetUserByName(ComboUserName_->currentText()) : std::nullopt;
}

void frmLogin::OnConfirm() {
  if (ComboAccountWrapName_->currentText().isEmpty()) {
    ModCommon::MsgBox(QStringLiteral("请选择账套。"), Msg::OKOnly, QStringLiteral("提示信息"));
    wrong_ = 0;
    return;
  }
  if (!user_) return;
  const ClsUser::LogOnResult result = ModUser::LogOnToOpenSet(*user_, txtUserPwd_->text());
  // A check that could not be carried out is not a wrong password and does not count towards the
  // limit.
  if (result == ClsUser::LogOnResult::Failed) {
    ModCommon::ShowInternalError();
    return;
  }
  if (result == ClsUser::LogOnResult::Wrong) {
    ModCommon::ShowMsg(QStringLiteral("您输入的密码不正确，请重新输入。"));
    txtUserPwd_->clear();
    txtUserPwd_->setFocus();
    // The fifth wrong password ends the program: after four misses wrong_ is 4, and the next makes
    // it 5. Changing the set or the user does not restart the count.
    if (++wrong_ >= 5) {
      ModCommon::ShowMsg(QStringLiteral("错误次数超过限制。"));
      ModApp::EndProgram();
    }
    return;
  }
  // Set before the main window is shown, so that its pages find the new user and role.
  ModCommon::SetCurrentUser(*user_);
  ModWindows::Unregister(this);
  hide();
  // The object lives until control returns to the event loop, so writing wrong_ below is still
  // valid.
  deleteLater();
  frmMain::ShowNew();
  wrong_ = 0;
}

void frmLogin::OnCancel() {
  Database::CloseConnection();
  ModWindows::Unregister(this);
  hide();
  deleteLater();
  // Ends the program only when no other window is loaded; unregistering first keeps this dialog
  // from being counted itself.
  if (ModWindows::LoadedWindows().isEmpty()) ModApp::EndProgram();
}

void frmLogin::OnNewSet() { frmCreateWrap::ShowForm(this); }

void frmLogin::OnChangePassword() {
  if (!user_) return;
  // The password lives in the configuration database: only the user of the same name there may
  // change it, never whichever row happens to carry the set file's id.
  // A list that cannot be read is said as such, not as a user it lacks.
  const auto users = ModUser::GetUsersOrTell(QStringLiteral("不能修改密码"));
  if (!users) return;
  // Points into the list held by users, so it is good only until this method returns. The loop
  // does not stop at a match: with equal names the last one is taken.
  const ClsUser* same = nullptr;
  for (const ClsUser& u : *users) {
    if (u.UserName == user_->UserName) same = &u;
  }
  if (!same) {
    ModCommon::ShowMsg(QStringLiteral("系统用户中没有") + user_->UserName + QStringLiteral("，不能修改其密码。"));
    return;
  }
  // The password dialog is given no user, so the configuration database's user is made current
  // before it opens.
  ModCommon::SetCurrentUser(*same);
  frmPasswordEdit dialog(this);
  dialog.exec();
}

void frmLogin::CreateNewWrap() {
  show();
  OnNewSet();
}
