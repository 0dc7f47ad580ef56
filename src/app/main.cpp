#include <QApplication>
#include <QDir>

#include "accountsets/TemplateFiles.h"
#include "accountsets/WrapOpen.h"
#include "widgets/AppState.h"
#include "app/StartChecks.h"
#include "app/ui/frmLogon.h"
#include "app/ui/Skin.h"
#include "app/ui/WindowCatalog.h"
#include "widgets/ui/WindowHelpers.h"
#include "app/ui/WindowStart.h"
#include "data/Messages.h"
#include "data/ProgramFolder.h"
#include "platform/ui/QtPrompter.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("quorvane"));
  QApplication::setApplicationDisplayName(ModCommon::AppTitle);
  // The program ends when the logon is cancelled or the main window is closed, never merely
  // because the logon window went away while the main window was being built.
  QApplication::setQuitOnLastWindowClosed(false);
  QApplication::setFont(ModSkin::UiFont(QApplication::font()));
  ModWindowStart::Install();

  Platform::QtPrompter prompter;
  Platform::InstallPrompter(&prompter);

  // Before the first file is made: the books are the user's alone, whatever mask the desktop gave.
  ProgramFolder::KeepPrivate();
  // Alone on the folder before anything in it is made or repaired, so that two copies started at
  // once never do it together. A lock file that cannot be used is refused with its reason there;
  // a folder that cannot even be made is left to the preparation, which says why.
  if (QDir().mkpath(ProgramFolder::Path()) && !ModStartup::ClaimInstanceLock()) return ModApp::ExitCode();
  if (!ModStartup::PrepareProgramFolder()) return 1;
  // The workbook template and the industry documents; creating a set writes them again when missing.
  ModTemplateFiles::Prepare();
  QApplication::setWindowIcon(ModCommon::GetIcon());
  ModWindowCatalog::RegisterAll();

  frmLogon* logon = frmLogon::Instance();
  if (ModApp::IsEnding()) return ModApp::ExitCode();
  logon->ShowForm();
  const int code = QApplication::exec();
  ModAccountWrap::CloseWrap();
  frmLogon::Reset();
  ModStartup::ReleaseInstanceLock();
  return code;
}
