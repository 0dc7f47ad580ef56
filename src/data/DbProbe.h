#pragma once

#include <QString>

// Looks at a database file that belongs to another program or another computer (a management
// end's file on a network share) without any risk of changing it.
namespace DbProbe {

// Opens the file read-only, reads its list of tables and closes it again. True when it is a
// database holding at least one table; false, with the reason in *why, for a missing file, a
// file that is no database, an empty one, or one that cannot be read now (another program kept
// changing it while it was read among them). Never creates a file beside it, never writes one
// there, plays back a log or journal a killed program left beside it only in a private copy, and
// never takes pages of two states of the file for one.
bool OpensReadOnly(const QString& path, QString* why = nullptr);

}  // namespace DbProbe
