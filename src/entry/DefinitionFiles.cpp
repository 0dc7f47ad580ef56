/*
 * Brings a definition file into the open set: the text is parsed, the accounts it carries are
 * checked against the chart, and only then are accounts and definitions stored. ImportFile goes
 * through ImportDocument, so both ways in pass the same check.
 */
#include "entry/DefinitionFiles.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QStandardPaths>

#include "accounts/AccountLookups.h"
#include "accounts/LeafAccountCache.h"
#include "data/Database.h"
#include "data/ModLog.h"
#include "entry/DefinitionAccounts.h"
#include "entry/Document.h"

namespace DefinitionFiles {

QString StartFolder() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
}

bool ImportDocument(const QDomDocument& document, ModDocument::Untyped untyped, QString* refusal) {
  const auto accounts = ModDocument::ReadAccountElements(document);
  if (!accounts) return false;
  const AccountCheck check = CheckNewAccounts(*accounts);
  if (check.verdict == AccountCheck::Verdict::Unreadable) {
    // The caller gets only false here and the refusal text stays untouched, so the reason is kept
    // in the log.
    ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("ModDocument.ImportDefinitions"), Database::LastError()));
    return false;
  }
  if (check.verdict == AccountCheck::Verdict::Refused) {
    if (refusal) *refusal = check.message;
    return false;
  }
  return ModDocument::ImportDefinitions(document, Database::Connection(), untyped);
}

void RefreshChartAfterImport() {
  ModAccount::FillAccountFullNames();
  ModAccountCache::GetAccountData(true);
}

bool ImportFile(const QString& path, QString* refusal) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  // Text that does not parse becomes an empty document. It brings no accounts to refuse, and
  // ImportDefinitions turns it down for its missing root.
  const QDomDocument document = ModDocument::LoadXmlText(QString::fromUtf8(file.readAll()));
  const bool imported = ImportDocument(document, ModDocument::Untyped::Store, refusal);
  // Accounts may have come in, also before a failure.
  RefreshChartAfterImport();
  return imported;
}

}  // namespace DefinitionFiles
