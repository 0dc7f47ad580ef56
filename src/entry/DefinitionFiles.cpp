#include "entry/DefinitionFiles.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QStandardPaths>

#include "accounts/AccountLookups.h"
#include "accounts/LeafAccountCache.h"
#include "data/Database.h"
#include "entry/Document.h"

namespace DefinitionFiles {

QString StartFolder() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
}

bool ImportFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QDomDocument document = ModDocument::LoadXmlText(QString::fromUtf8(file.readAll()));
  const bool imported =
      ModDocument::ImportDefinitions(document, Database::Connection(), ModDocument::Untyped::Store);
  // Accounts may have come in, also before a failure: their full names and the leaf list follow.
  ModAccount::FillAccountFullNames();
  ModAccountCache::GetAccountData(true);
  return imported;
}

}  // namespace DefinitionFiles
