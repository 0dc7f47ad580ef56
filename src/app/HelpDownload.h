#pragma once

#include <QString>

// The help file: where it lives and how a missing one is fetched.
namespace ModHelp {

// <p>/WPLHelp.chm
QString HelpFilePath();
// Where the help file is downloaded from: the web-service base address followed by the file's
// name; "" while no base address is configured.
QString DownloadUrl();
// Fetches the file over HTTP into the target, replacing it only when the whole file arrived.
// False on any failure (no address, no answer, an HTTP error, an empty file).
bool Download(const QString& url, const QString& target, int timeoutMs = 60000);

}  // namespace ModHelp
