/*
 * Runs the dialogue around taking a lock file and words its failures. Claim alternates between the
 * caller's attempt and a yes/no box, handing the host found by one attempt to the next as the copy
 * to take over. ReasonText and ComputerLine supply text for messages, and nothing is kept between
 * calls.
 */
#include "data/LockClaim.h"

#include <QSysInfo>
#include <cerrno>
#include <cstring>

#include "data/Messages.h"

namespace ModLockClaim {

Platform::LockAttempt Claim(const std::function<Platform::LockAttempt(const QString& takeOverFrom)>& take,
                            const std::function<QString(const QString& host)>& question) {
  Platform::LockAttempt attempt = take(QString());
  // Asked again only when another computer's copy wrote the file between the answer and the take.
  while (attempt.outcome == Platform::LockOutcome::OtherComputer) {
    const QString host = attempt.host;
    // A box that could not be shown answers 0, which counts as no here: a file is taken over only
    // on an explicit yes.
    if (ModCommon::ShowMsg(question(host), Msg::YesNo + Msg::Question + Msg::DefaultButton2) != Msg::Yes) break;
    attempt = take(host);
  }
  return attempt;
}

QString ReasonText(int error) {
  switch (error) {
    case EACCES: return QStringLiteral("没有写入它的权限");
    case EPERM: return QStringLiteral("它不允许修改");
    case EROFS: return QStringLiteral("它所在的磁盘是只读的");
    case ENOLCK: return QStringLiteral("它所在的文件系统不支持文件锁");
    case ENOSPC:
    case EDQUOT: return QStringLiteral("磁盘空间不足");
    case EISDIR: return QStringLiteral("同名的文件夹占用了它的位置");
    case ENOENT:
    case ENOTDIR: return QStringLiteral("它所在的文件夹不存在");
    default: return QString::fromLocal8Bit(std::strerror(error));
  }
}

QString ComputerLine(const QString& label, const QString& host) {
  if (host.isEmpty() || host == QSysInfo::machineHostName()) return QString();
  return QLatin1Char('\n') + label + QStringLiteral("：") + host;
}

}  // namespace ModLockClaim
