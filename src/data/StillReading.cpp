#include "data/StillReading.h"

#include "data/ProgramFolder.h"
#include "data/WorkNames.h"

StillReading::StillReading(const QString& source, Way way)
    : place_(WorkNames::ReadingFolderTemplate(ProgramFolder::DbFolder())) {
  if (way == Way::AsItStandsFirst) {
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
  }
  if (!place_.isValid()) {
    copied_ = {DbStillCopy::Outcome::Unwritable, QStringLiteral("cannot make a folder in ") + ProgramFolder::DbFolder(),
               DbFailure::Unavailable};
    why_ = copied_.why;
    return;
  }
  const QString copy = place_.filePath(QStringLiteral("copy.qzr"));
  copied_ = DbStillCopy::Take(source, copy);
  if (copied_.outcome != DbStillCopy::Outcome::Copied) {
    why_ = copied_.why;
    return;
  }
  if (!db_.Open(copy)) {
    openFailure_ = db_.LastFailure();
    why_ = source + QStringLiteral(": ") + db_.LastError();
  }
}
