#include "admin/ui/DamagedYearRestore.h"

#include <QFileInfo>

#include "accountsets/AccountWrap.h"
#include "admin/Backup.h"
#include "admin/Restore.h"
#include "admin/ui/BackupPicker.h"
#include "data/DamagedYear.h"
#include "data/Messages.h"

namespace ModDamagedYear {

bool Offer(const ClsWrap& wrap, const QString& path) {
  const QString text = Database::DamagedYearText(path);
  if (!ModRestore::MayRestoreUnopened()) {
    ModCommon::MsgBox(text, Msg::OKOnly);
    return false;
  }
  // With another set open its windows read it still: the restore is made from the logon, where
  // no set is open, as 备份与恢复 sends the user there after a restore.
  if (ModCommon::CurrentWrap()) {
    ModCommon::MsgBox(text + QStringLiteral("\n请重新登录，在账套管理中选择这个年度，从备份恢复。"), Msg::OKOnly);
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
