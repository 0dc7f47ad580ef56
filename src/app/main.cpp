#include <QApplication>
#include <QHostInfo>
#include <QMainWindow>
#include <QMdiArea>

#include "data/Messages.h"
#include "data/ProgramFolder.h"
#include "data/ModLog.h"
#include "platform/ui/QtPrompter.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("quorvane"));
  QApplication::setApplicationDisplayName(ModCommon::AppTitle);

  Platform::QtPrompter prompter;
  Platform::InstallPrompter(&prompter);

  QString error;
  if (!ProgramFolder::Prepare(&error)) {
    ModCommon::MsgBox(QStringLiteral("无法建立程序数据文件夹：") + ProgramFolder::Path() +
                          QStringLiteral("\n") + error,
                      Msg::OKOnly + Msg::Critical);
    return 1;
  }
  ModCommon::SetComputerName(QHostInfo::localHostName());

  QMainWindow window;
  window.setObjectName(QStringLiteral("frmMain"));
  window.setWindowTitle(ModCommon::AppTitle);
  window.setCentralWidget(new QMdiArea(&window));
  window.resize(902, 666);
  window.show();
  return QApplication::exec();
}
