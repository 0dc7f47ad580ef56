#include "data/StillReading.h"

#include "data/ProgramFolder.h"
#include "data/WorkNames.h"

StillReading::StillReading(const QString& source) : place_(WorkNames::ReadingFolderTemplate(ProgramFolder::DbFolder())) {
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
