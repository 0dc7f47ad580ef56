#include "admin/ui/DamagedYearRestore.h"

#include <QDir>
#include <QFileInfo>

#include "accountsets/AccountWrap.h"
#include "admin/Backup.h"
#include "admin/Restore.h"
#include "admin/ui/BackupPicker.h"
#include "data/DamagedYear.h"
#include "data/Messages.h"

namespace ModDamagedYear {
namespace {

// Said to a role that may not restore a year that will not open: who may, and where.
const QString kWhoMayRestore =
    QStringLiteral("只有角色为“管理员”、“审核员”或“主管”的用户能从备份恢复这个年度，请由他们登录后在账套管理中选择这个年度恢复。");

}  // namespace

bool Offer(const ClsWrap& wrap, const QString& refusal) {
  const QString former = ModBackup::FormerBackupName(wrap.Named);
  QString text = refusal;
  if (!former.isEmpty()) {
    text += QStringLiteral("\n账套更名前的备份文件在文件夹：") + QDir::toNativeSeparators(ModBackup::BackFolder(former));
  }
  if (!ModRestore::MayRestoreUnopened()) {
    ModCommon::MsgBox(text + QLatin1Char('\n') + kWhoMayRestore, Msg::OKOnly);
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
