#pragma once

#include <QString>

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

}  // namespace DefinitionFiles
