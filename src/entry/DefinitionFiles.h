#pragma once

#include <QString>

#include "entry/Document.h"

class QDomDocument;

// Business definition files as the definition window reads and writes them.
namespace DefinitionFiles {

// The file type of the window's file dialogs.
inline const QString kFilter = QStringLiteral("业务定义文件 (*.def)");

// Where the dialogs start: the user's documents folder, else the home folder.
QString StartFolder();

// Reads the file into the open set: the accounts it lacks, and every definition whose content the
// set does not hold yet, with or without a business type, so that a file exported from a set brings
// its definitions back. False when the file cannot be read, is no definition file, or the import
// failed; definitions stored before a failure stay stored. A file whose new accounts the chart
// cannot take (CheckNewAccounts) is refused before anything is written, and `refusal` then says
// which account and why, for the caller to show.
bool ImportFile(const QString& path, QString* refusal = nullptr);

// The import of a document already read, on the open set's connection, for callers that wrap it in
// a transaction of their own: the accounts it brings are checked first (CheckNewAccounts), and a
// refusal sets `refusal` and writes nothing. The chart's full names and the leaf list are left to
// RefreshChartAfterImport, once what came in is committed.
bool ImportDocument(const QDomDocument& document, ModDocument::Untyped untyped, QString* refusal);

// Accounts an import brought get their full names, and the leaf list learns them.
void RefreshChartAfterImport();

}  // namespace DefinitionFiles
