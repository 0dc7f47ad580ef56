#include "walk/WalkSet.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "accountsets/AccountWrap.h"
#include "data/Database.h"
#include "data/ProgramFolder.h"
#include "tools/YearGenerator.h"

namespace WalkSet {
namespace {

bool CopyTree(const QString& from, const QString& to) {
  if (!QDir().mkpath(to)) return false;
  QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(path);
    if (it.fileInfo().isDir()) {
      if (!QDir().mkpath(target)) return false;
    } else if (!QFile::copy(path, target)) {
      return false;
    }
  }
  return true;
}

// The built set, kept for the life of the process.
const QTemporaryDir* Built(QString* error) {
  static std::unique_ptr<QTemporaryDir> built;
  if (built) return built.get();
  auto dir = std::make_unique<QTemporaryDir>();
  if (!dir->isValid()) {
    *error = QStringLiteral("no temporary folder for the set");
    return nullptr;
  }
  ProgramFolder::SetPath(dir->path());
  YearGenerator::Options options;
  options.setName = kSetName;
  options.year = kYear;
  options.seed = 7;
  options.lines = 240;
  options.sizes = {.bankAccounts = 2, .receivables = 2, .payables = 2, .claims = 2, .stock = 3, .salesLines = 2,
                   .projectAccounts = 1, .departments = 3, .clerks = 3, .parties = 10};
  const YearGenerator::Result result = YearGenerator::Generate(options);
  Database::CloseConnection();
  ModCommon::ClearCurrentWrap();
  if (!result.ok) {
    *error = QStringLiteral("the set could not be made: ") + result.error;
    return nullptr;
  }
  // The close hands its log to the management end through this folder, which nothing else makes.
  QDir().mkpath(dir->path() + QStringLiteral("/upload"));
  built = std::move(dir);
  return built.get();
}

}  // namespace

bool CopyInto(const QString& folder, QString* error) {
  const QTemporaryDir* built = Built(error);
  if (!built) return false;
  if (!CopyTree(built->path(), folder)) {
    *error = QStringLiteral("the set could not be copied into ") + folder;
    return false;
  }
  ProgramFolder::SetPath(folder);
  return true;
}

}  // namespace WalkSet
