#pragma once

#include <QString>

class ClsWrap;

// A year file that will not open, met by the set chooser: told, and restored from a backup where
// the user may, so that a damaged year never shuts its set away.
namespace ModDamagedYear {

// Tells why the opening refused the year file of `wrap` (`refusal`: damaged, or holding objects the
// program never made, and where the set's backups are). With no set open and a role that may
// restore it, asks "是否从备份恢复？" and on Yes lets the user choose
// the backup in the set's backup folder and restores it (ModRestore::RestoreUnopened). True when
// the year was restored: the user logs on anew.
bool Offer(const ClsWrap& wrap, const QString& refusal);

}  // namespace ModDamagedYear
