#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The queue of statements for the management end. Operations that the management end follows
// (a set created, renamed or deleted, a month closed or reopened) queue the statement it needs in
// TBL_UpdateList of the configuration database; month close and reopen replay the queue into
// <p>/DB/admin.qzr when that file is there.
//
// Statement builders return the "encoded" form: the whole statement with every single quote
// doubled, which is what the queue keeps. Values inside the statements are quoted properly
// before that, so a name with a quote survives the replay.
namespace ModUpdataList {

// <folder>/admin.qzr when a file of exactly that name is in the folder, else "".
QString FindAdminDb(const QString& folder);
QString GetAdminDbPath();
// Whether the management end lists the set; true when there is no admin.qzr.
bool IsClientListed(const QString& wrapName);

QString GetInsertClientSql(const QString& wrapName);
// The statistics row of a month the close writes / the row of a month the reopen takes back, for
// the open set. Built before the period is committed, so the month is given rather than read from
// the current period. Empty when the open set cannot be read.
QString GetInsertStatSql(int month);
QString GetDeleteStatSql(int month);
QString GetRenameStatSql(const QString& newName, const QString& oldName);
QString GetRenameClientSql(const QString& newName, const QString& oldName);
QString GetDeleteWrapStatSql(const QString& wrapName);

// Appends the statements in one transaction: all or none. Their queue ids, for WithdrawUpdateSql;
// nothing when the configuration database refused them. With heldAbove, a statement the queue
// already holds word for word under an id above it is not added again: an operation that noted
// LastQueuedId before it queued, and was killed before it could note that it had, finishes
// without telling the management end twice.
std::optional<std::vector<qint64>> QueueUpdateSqls(const QStringList& encodedSqls,
                                                   std::optional<qint64> heldAbove = std::nullopt);
// Appends the statements of one operation, named by a token no other operation has, and notes the
// token, in one transaction: all or none. When the token is noted already, the statements were
// queued before and nothing is added, though a replay may since have taken them out of the queue:
// an operation killed after queuing finishes later without telling the management end twice. False
// when the configuration database refused them.
bool QueueUpdateSqlsOnce(const QStringList& encodedSqls, const QString& token);
// Forgets the noted tokens that begin with the prefix, once no operation that queued under one of
// them is left to finish. False when the configuration database refused it.
bool ForgetQueuedTokens(const QString& prefix);
// The highest id the queue holds, 0 for an empty queue; nothing when the configuration database
// cannot be read.
std::optional<qint64> LastQueuedId();
// Takes back statements queued for an operation that then failed. False when they could not be.
bool WithdrawUpdateSql(const std::vector<qint64>& ids);
// Replays the queue into admin.qzr in queue order. Each statement leaves the queue as soon as it
// has been applied, so a failure keeps only the statements not yet applied, and a later replay
// never applies one twice. Then lists the open set at the management end. Without admin.qzr
// nothing happens. False when a statement failed.
bool ApplyUpdateList();
// <p>/upload/<computer name>.dat: where the management end collects this computer's operation log.
QString UploadedLogPath();
// Copies the operation log to UploadedLogPath(). False when it could not.
bool CopyLogToUpload();
// "<province>|<city>|<area>" of an area code; empty names when the code is unknown.
QString GetAreaNames(const QString& areaId);

}  // namespace ModUpdataList
