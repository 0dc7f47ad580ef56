#include "data/StillReading.h"

#include "data/ProgramFolder.h"
#include "data/WorkNames.h"

StillReading::StillReading(const QString& source) : source_(source) {
  if (db_.OpenAsItStands(source)) {
    asItStands_ = true;
    return;
  }
  // Read whole with nothing beside it, it is no database: a copy would say no more, and a large
  // file of another kind would take its room in the data's folder for nothing.
  if (db_.LastFailure() == DbFailure::Damaged) {
    copied_ = {DbStillCopy::Outcome::Unreadable, db_.LastError(), DbFailure::Damaged};
    why_ = source + QStringLiteral(": ") + db_.LastError();
    return;
  }
  OpenCopy();
}

void StillReading::OpenCopy() {
  asItStands_ = false;
  place_.emplace(WorkNames::ReadingFolderTemplate(ProgramFolder::DbFolder()));
  if (!place_->isValid()) {
    copied_ = {DbStillCopy::Outcome::Unwritable, QStringLiteral("cannot make a folder in ") + ProgramFolder::DbFolder(),
               DbFailure::Unavailable};
    why_ = copied_.why;
    return;
  }
  const QString copy = place_->filePath(QStringLiteral("copy.qzr"));
  copied_ = DbStillCopy::Take(source_, copy);
  if (copied_.outcome != DbStillCopy::Outcome::Copied) {
    why_ = copied_.why;
    return;
  }
  if (!db_.Open(copy)) {
    openFailure_ = db_.LastFailure();
    why_ = source_ + QStringLiteral(": ") + db_.LastError();
  }
}

std::optional<Recordset> StillReading::Ask(const QString& sql) {
  if (!Db()) return std::nullopt;
  auto rows = db_.Query(sql);
  const DbFailure failure = db_.LastFailure();
  if (rows || !asItStands_ || (failure != DbFailure::Changed && failure != DbFailure::Gone)) return rows;
  // Read where it lies, the file changed under the reading: its still copy tells what it holds now.
  db_.Close();
  OpenCopy();
  return Db() ? db_.Query(sql) : std::nullopt;
}
