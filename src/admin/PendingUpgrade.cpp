#include "admin/PendingUpgrade.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include "data/FileHelpers.h"
#include "data/Messages.h"
#include "data/ProgramFolder.h"
#include "platform/StepPoints.h"

namespace ModPendingUpgrade {
namespace {

// A drive's label is the stick maker's text: a line end or a control character in it must not
// make the question say something else.
QString ShownSafely(QString text) {
  for (QChar& c : text) {
    if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format) c = QLatin1Char('?');
  }
  return text;
}

}  // namespace

QString DriveOriginPath() {
  return QFileInfo(ProgramFolder::PendingUpgradeMarker()).path() + QStringLiteral("/drive.txt");
}

bool RecordDriveOrigin(const DriveOrigin& origin, QString* why) {
  const QString folder = QFileInfo(DriveOriginPath()).path();
  if (!ModCommon::CreateFolder(folder)) {
    if (why) *why = QStringLiteral("cannot create ") + folder;
    return false;
  }
  const QJsonObject record{{QStringLiteral("drive"), origin.drive}, {QStringLiteral("version"), origin.version}};
  if (!ModCommon::WriteWhole(DriveOriginPath(), QJsonDocument(record).toJson(), why)) return false;
  Platform::StepDone("upgrade: drive recorded");
  return true;
}

std::optional<DriveOrigin> ReadDriveOrigin() {
  QFile file(DriveOriginPath());
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QJsonObject record = QJsonDocument::fromJson(file.readAll()).object();
  return DriveOrigin{record.value(QStringLiteral("drive")).toString(), record.value(QStringLiteral("version")).toString()};
}

bool ForgetDriveOrigin(QString* why) {
  if (!QFileInfo::exists(DriveOriginPath()) || QFile::remove(DriveOriginPath())) return true;
  if (why) *why = QStringLiteral("cannot remove ") + DriveOriginPath();
  return false;
}

bool AgreeToRun(bool automatic) {
  // A record that cannot be read still says a drive was the source: asked, never taken unasked.
  if (QFileInfo::exists(DriveOriginPath())) {
    const DriveOrigin origin = ReadDriveOrigin().value_or(DriveOrigin{});
    const int answer = ModCommon::ShowMsg(
        QStringLiteral("已有从U盘复制来的更新版本 ") + ShownSafely(origin.version) +
            QStringLiteral("，是否立即升级程序？\nU盘：") + ShownSafely(origin.drive) +
            QStringLiteral("\n只有确认这个U盘上的升级文件来自本软件的提供者时，才选择【是】。"),
        Msg::YesNo + Msg::Exclamation + Msg::DefaultButton2);
    if (answer != Msg::Yes) return false;
    // The user's word covers what waits now; a record that will not go only asks once more.
    ForgetDriveOrigin();
    return true;
  }
  if (automatic) return true;
  return ModCommon::ShowMsg(QStringLiteral("已有更新版本，是否立即升级程序？"), Msg::OKCancel + Msg::Exclamation) ==
         Msg::OK;
}

}  // namespace ModPendingUpgrade
