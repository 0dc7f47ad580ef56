/*
 * Hands the program over to the updater. The updater is started before anything is closed, so a
 * failed start leaves the windows and the connection as they were.
 */
#include "admin/ui/UpdaterRestart.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include "admin/ExternalPrograms.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "widgets/AppState.h"
#include "widgets/ui/MainWindowPort.h"
#include "widgets/ui/WindowRegistry.h"

namespace ModUpdaterRestart {

bool RestartIntoUpdater(const QString& updater) {
  if (!ModProcess::IsProgram(updater) || !ModProcess::Start(updater)) {
    ModCommon::ShowMsg(QStringLiteral("没有找到升级程序") + updater +
                       QStringLiteral("。升级文件已保存，装好升级程序后重新启动即可升级。"));
    return false;
  }
  ModCommon::SetKeepWizardsLoaded(0);
  if (MainWindowPort* main = ModMainWindow::Port()) main->UnloadWithoutAsking();
  // Unloading one window may destroy others, so the loop walks a copy of the list; a QPointer
  // turns null when its widget is gone, and such entries are skipped.
  for (const QPointer<QWidget>& w : [] {
         QList<QPointer<QWidget>> all;
         for (QWidget* x : ModWindows::LoadedWindows()) all << x;
         return all;
       }()) {
    if (w) ModWindows::Unload(w);
  }
  Database::CloseConnection();
  ModApp::EndProgram();
  return true;
}

}  // namespace ModUpdaterRestart
