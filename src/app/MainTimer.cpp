/*
 * Counts ticks in the automatic upgrade mode and starts the downloader once, leaving a log line if
 * that fails.
 */
#include "app/MainTimer.h"

#include "accountsets/AccountWrap.h"
#include "admin/ExternalPrograms.h"
#include "data/ModLog.h"

namespace ModMainTimer {

bool UpgradeTicker::Tick(bool automaticUpgrade) {
  if (!automaticUpgrade) return false;
  if (count_ < 10) {
    ++count_;
    return false;
  }
  // Ten ticks raise the count to 10, the eleventh returns true, and 11 then marks the start as
  // done, even if the program could not be started.
  if (count_ == 10) {
    count_ = 11;
    return true;
  }
  return false;
}

UpgradeTicker& Ticker() {
  static UpgradeTicker ticker;
  return ticker;
}

void OnTick(bool automaticUpgrade) {
  if (!Ticker().Tick(automaticUpgrade)) return;
  const ClsWrap* wrap = ModCommon::CurrentWrap();
  const QString argument = wrap ? wrap->Named + QLatin1Char(',') + QString::number(wrap->Yeared) : QString(QLatin1Char(','));
  const QString downloader = ExternalPrograms::Downloader();
  if (!ModProcess::IsProgram(downloader) || !ModProcess::Start(downloader, {argument})) {
    ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("frmMain"), QStringLiteral("cannot start ") + downloader));
  }
}

}  // namespace ModMainTimer
