#include "admin/ui/DamagedYearRestore.h"

#include <QDir>
#include <QFileInfo>

#include "accountsets/AccountWrap.h"
#include "admin/Backup.h"
#include "admin/Restore.h"
#include "admin/ui/BackupPicker.h"
#include "data/DamagedSet.h"
#include "data/DamagedYear.h"
#include "data/Messages.h"

namespace ModDamagedYear {

bool Offer(const ClsWrap& wrap, const QString& refusal) {
  const QString former = ModBackup::FormerBackupName(wrap.Named);
  QString text = refusal;
  if (!former.isEmpty()) {
    text += QStringLiteral("\n账套更名前的备份文件在文件夹：") + QDir::toNativeSeparators(ModBackup::BackFolder(former));
  }
  if (!ModRestore::MayRestoreUnopened()) {
    ModCommon::MsgBox(text + QLatin1Char('\n') + ModCommon::WhoMayRestoreLine(), Msg::OKOnly);
    return false;
  }
  // With another set open its windows read it still: the restore is made from the logon, where
  // no set is open, as 备份与恢复 sends the user there after a restore.
  if (ModCommon::CurrentWrap()) {
    ModCommon::MsgBox(text + QLatin1Char('\n') + ModCommon::RestoreAtLogonLine(), Msg::OKOnly);
    return false;
  }
  if (ModCommon::MsgBox(text + QStringLiteral("\n是否从备份恢复？"), Msg::YesNo + Msg::Question) != Msg::Yes) return false;
  const QString chosen = ModBackupPicker::Choose(wrap.Named, false);
  if (chosen.isEmpty()) return false;
  if (!QFileInfo(chosen).isFile()) {
    ModCommon::MsgBox(QStringLiteral("您选择的文件并不存在,请重新选择!"), Msg::OKOnly, QStringLiteral("警告"));
    return false;
  }
  return ModRestore::RestoreUnopened(wrap, ModBackup::ChosenTarget(chosen)) == ModRestore::Outcome::Restored;
}

}  // namespace ModDamagedYear
