#include "admin/UpgradeMode.h"

#include <QFile>
#include <QSaveFile>
#include <cmath>
#include <optional>

#include "data/FileHelpers.h"
#include "data/ModLog.h"
#include "data/ProgramFolder.h"
#include "data/VbFormat.h"

namespace ModUpgradeMode {
namespace {

bool IsAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The number a line starts with: blanks, an optional sign, digits and one decimal point. Nothing
// when there is no digit ("1 automatic" is 1, "x" is nothing).
std::optional<double> NumericPrefix(const QString& line) {
  qsizetype at = 0;
  while (at < line.size() && (line.at(at) == QLatin1Char(' ') || line.at(at) == QLatin1Char('\t'))) ++at;
  const qsizetype start = at;
  if (at < line.size() && (line.at(at) == QLatin1Char('-') || line.at(at) == QLatin1Char('+'))) ++at;
  bool digits = false;
  bool point = false;
  for (; at < line.size(); ++at) {
    const QChar c = line.at(at);
    if (IsAsciiDigit(c)) {
      digits = true;
    } else if (c == QLatin1Char('.') && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!digits) return std::nullopt;
  bool ok = false;
  const double value = line.mid(start, at - start).toDouble(&ok);
  return ok ? std::optional<double>(value) : std::nullopt;
}

}  // namespace

QString FilePath() { return ProgramFolder::DbFolder() + QStringLiteral("/Config/UpdateMethod.txt"); }

int GetUpdateMethod() {
  QFile file(FilePath());
  if (!file.exists()) {
    QFile created(FilePath());
    created.open(QIODevice::WriteOnly);
    return Manual;
  }
  if (!file.open(QIODevice::ReadOnly)) return Manual;
  const auto value = NumericPrefix(QString::fromLocal8Bit(file.readLine()).trimmed());
  // A number no mode can be reads as manual rather than overflowing.
  if (!value || !std::isfinite(*value) || std::fabs(*value) > 1e9) return Manual;
  return static_cast<int>(ModFormat::VbRound(*value));
}

bool SaveUpdateMethod(int mode) {
  const QString path = FilePath();
  // The old file is replaced whole; its being read-only must not stop that, nor carry over.
  if (ModCommon::FileExists(path)) ModCommon::SetFileAttr(path, ModCommon::FileAttr::Normal);
  QSaveFile file(path);
  if (file.open(QIODevice::WriteOnly)) {
    const QByteArray line = QByteArray::number(mode) + "\r\n";
    if (file.write(line) == line.size() && ModCommon::CommitWhole(file)) return true;
  }
  ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("ModUpgradeMode.SaveUpdateMethod"),
                                          path + QStringLiteral(": ") + file.errorString()));
  return false;
}

}  // namespace ModUpgradeMode
