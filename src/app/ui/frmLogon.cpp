#include "app/ui/frmLogon.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "accountsets/ui/frmSelectWrap.h"
#include "widgets/AppState.h"
#include "admin/UpgradeMode.h"
#include "admin/Version.h"
#include "app/ui/frmMain.h"
#include "widgets/ui/DialogKeys.h"
#include "app/ui/Skin.h"
#include "widgets/ui/TypingLimit.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "data/Database.h"
#include "data/FileHelpers.h"
#include "data/ProgramFolder.h"
#include "data/UserList.h"

namespace {

QPointer<frmLogon>& TheLogon() {
  static QPointer<frmLogon> logon;
  return logon;
}

frmLogon::Chooser& TheChooser() {
  static frmLogon::Chooser chooser;
  return chooser;
}

}  // namespace

frmLogon* frmLogon::Instance(const ModStartup::Environment& environment) {
  if (!TheLogon()) TheLogon() = new frmLogon(environment);
  return TheLogon();
}

void frmLogon::Reset() {
  if (frmLogon* logon = TheLogon()) {
    logon->isClose_ = true;
    logon->closingForSet_ = true;
    delete logon;
  }
  TheLogon() = nullptr;
}

void frmLogon::SetChooser(Chooser chooser) { TheChooser() = std::move(chooser); }

int frmLogon::ChooseSet(QWidget* caller) {
  return TheChooser() ? TheChooser()(caller) : frmSelectWrap::ShowForm(caller);
}

frmLogon::frmLogon(const ModStartup::Environment& environment) : QDialog(nullptr) {
  setObjectName(QStringLiteral("frmLogon"));
  setWindowTitle(QStringLiteral("系统登录"));
  setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

  Picture1_ = new QLabel(this);
  Picture1_->setObjectName(QStringLiteral("Picture1"));
  Picture1_->setPixmap(ModSkin::DefaultPixmap(QStringLiteral("Login")));
  Picture1_->setFixedHeight(96);
  Picture1_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  auto* Label2 = new QLabel(QStringLiteral("用户名称："), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  ComboUserName_ = new QComboBox(this);
  ComboUserName_->setObjectName(QStringLiteral("ComboUserName"));
  ComboUserName_->setEditable(false);
  auto* Label3 = new QLabel(QStringLiteral("用户密码："), this);
  Label3->setObjectName(QStringLiteral("Label3"));
  txtUserPwd_ = new QLineEdit(this);
  txtUserPwd_->setObjectName(QStringLiteral("txtUserPwd"));
  txtUserPwd_->setEchoMode(QLineEdit::Password);
  ModCommon::LimitTyping(txtUserPwd_, 20);

  cmdConfirm_ = new QPushButton(QStringLiteral("确 定(&N)"), this);
  cmdConfirm_->setObjectName(QStringLiteral("cmdConfirm"));
  cmdConfirm_->setAutoDefault(false);
  cmdCancel_ = new QPushButton(QStringLiteral("取 消(ESC)"), this);
  cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
  cmdCancel_->setAutoDefault(false);
  for (QPushButton* b : {cmdConfirm_, cmdCancel_}) b->setMinimumWidth(96);

  lblVersion_ = new QLabel(this);
  lblVersion_->setObjectName(QStringLiteral("lblVersion"));
  auto* lblUpdateDate = new QLabel(QStringLiteral("更新日期：2009.04.09"), this);
  lblUpdateDate->setObjectName(QStringLiteral("lblUpdateDate"));
  for (QLabel* l : {lblVersion_, lblUpdateDate}) l->setStyleSheet(QStringLiteral("color: rgb(96, 110, 128);"));

  auto* form = new QGridLayout;
  form->setHorizontalSpacing(10);
  form->setVerticalSpacing(12);
  form->addWidget(Label2, 0, 0);
  form->addWidget(ComboUserName_, 0, 1);
  form->addWidget(Label3, 1, 0);
  form->addWidget(txtUserPwd_, 1, 1);
  form->setColumnStretch(1, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdConfirm_);
  buttons->addSpacing(8);
  buttons->addWidget(cmdCancel_);
  buttons->addStretch();

  auto* footer = new QHBoxLayout;
  footer->addWidget(lblVersion_);
  footer->addStretch();
  footer->addWidget(lblUpdateDate);

  auto* body = new QVBoxLayout;
  body->setContentsMargins(56, 22, 56, 8);
  body->setSpacing(18);
  body->addLayout(form);
  body->addLayout(buttons);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(Picture1_);
  layout->addLayout(body);
  layout->addStretch();
  auto* footerBox = new QVBoxLayout;
  footerBox->setContentsMargins(12, 0, 12, 8);
  footerBox->addLayout(footer);
  layout->addLayout(footerBox);
  setFixedSize(440, 300);
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, QColor(246, 249, 252));
  setPalette(palette);

  connect(cmdConfirm_, &QPushButton::clicked, this, &frmLogon::OnConfirm);
  connect(cmdCancel_, &QPushButton::clicked, this, &frmLogon::OnCancel);
  ModDialogKeys::Install(this, [this] { OnCancel(); });

  // The start checks run once, when the window is made; showing it again later does not repeat them.
  automaticUpgrade_ = ModUpgradeMode::GetUpdateMethod() == ModUpgradeMode::Automatic;
  if (ModStartup::RunStartChecks(environment)) ModSkin::EnsureSkinFiles();
}

void frmLogon::Load() {
  ModWindows::Register(this);
  ModFile::ConvertDataFolder();
  // The configuration database must be writable: the logon records the default user in it.
  ModCommon::SetFileAttr(ProgramFolder::ConfigDbPath(), ModCommon::FileAttr::Normal);

  // A list that cannot be read is said; the window still shows, for its 取 消.
  users_ = ModUser::GetUsersOrTell(QStringLiteral("不能登录")).value_or(std::vector<ClsUser>{});
  ComboUserName_->clear();
  const ModLogon::UserChoices choices = ModLogon::ShownUsers(users_);
  ComboUserName_->addItems(choices.names);
  ComboUserName_->setCurrentIndex(choices.defaultIndex);
  // Every showing starts with an empty password: the window is reused, and a password left from
  // the last logon would let anyone at the desk log on as that user again with Enter.
  txtUserPwd_->clear();

  lblVersion_->setText(ModInet::BuildNumber(ModInet::GetVersion()));
  ModApp::SetHelpFile(ProgramFolder::Path() + QStringLiteral("/WPLHelp.chm"));
  ModCommon::LoadPictureBox(Picture1_, QStringLiteral("Login"));
  setWindowIcon(ModCommon::GetIcon());
  unsetCursor();
  while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  ModCommon::CenterForm(this);
}

void frmLogon::ShowForm() {
  Load();
  closingForSet_ = false;
  show();
  raise();
  activateWindow();
  if (ComboUserName_->currentIndex() >= 0) {
    txtUserPwd_->setFocus();
  } else {
    ComboUserName_->setFocus();
  }
}

void frmLogon::OnConfirm() {
  const auto emptyPassword = [this] {
    txtUserPwd_->clear();
    txtUserPwd_->setFocus();
  };
  if (attempts_.Confirm(users_, ComboUserName_->currentText(), txtUserPwd_->text(), emptyPassword) !=
      ModLogon::Attempts::Result::Accepted) {
    return;
  }
  // A reminder still showing is the previous user's: it goes, with its memo, before the new user
  // can click it (and before a reminder of the new user's own can come up during the chooser).
  if (QWidget* memos = ModWindows::FindLoaded(QStringLiteral("frmMemoryShow"))) {
    QMetaObject::invokeMethod(memos, "Forget", Qt::DirectConnection);
  }
  if (ChooseSet(this) == 0) HandOver();
  // The memo reminders start with the first logon; the window stays hidden until a memo is due.
  if (!ModCommon::IsFormLoaded(QStringLiteral("frmMemoryShow"))) {
    if (QWidget* memos = ModWindows::Create(QStringLiteral("frmMemoryShow"), nullptr)) memos->hide();
  }
}

void frmLogon::HandOver() {
  isClose_ = true;
  closingForSet_ = true;
  close();
  frmMain::ShowNew();
}

void frmLogon::OnCancel() {
  Database::CloseConnection();
  ModApp::EndProgram();
}

void frmLogon::closeEvent(QCloseEvent* event) {
  if (closingForSet_) {
    // The set is open: the window goes, and waits to be shown again by a later logon.
    closingForSet_ = false;
    event->accept();
    ModWindows::Unregister(this);
    return;
  }
  event->ignore();
  Database::CloseConnection();
  ModApp::EndProgram();
}
