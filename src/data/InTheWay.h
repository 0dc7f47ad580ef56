#pragma once

#include <QString>

// What a refusal adds under the program's own text so that the user can see which file or folder
// stands in the way: one of these beginnings, then the path.
namespace InTheWay {

inline const QString kCannotRemove = QStringLiteral("无法删除文件：");
inline const QString kCannotRemoveFolder = QStringLiteral("无法删除文件夹：");
inline const QString kCannotMove = QStringLiteral("无法移动文件：");
inline const QString kTargetTaken = QStringLiteral("目标位置已有同名的文件：");
inline const QString kWorkFileInTheWay = QStringLiteral("目标位置已有同名的工作文件：");
inline const QString kFolderAway = QStringLiteral("找不到目标文件夹：");
inline const QString kCannotWrite = QStringLiteral("无法写入文件：");
inline const QString kCannotRead = QStringLiteral("无法读取文件：");
inline const QString kFolderCannotWrite = QStringLiteral("无法写入文件夹：");
inline const QString kDiskFull = QStringLiteral("磁盘空间不足，无法写入文件夹：");
// A database file that changed each time it was read: another program writes it.
inline const QString kBeingWritten = QStringLiteral("文件正在被其它程序写入，请在该程序关闭它之后重试：");

// A backup refused because the earlier backup of the same name waits for the drive it lies on: the
// drive named by the first the system gives of its label, its UUID and the mount point it had (one
// of these beginnings, then the name), and what the user can do meanwhile.
inline const QString kDriveLabel = QStringLiteral("卷标：");
inline const QString kDriveUuid = QStringLiteral("UUID：");
inline const QString kDriveMountPoint = QStringLiteral("原挂载点：");
inline QString EarlierWaitsForDrive(const QString& drive) {
  return QStringLiteral("同名的上一次备份正在等待它所在的磁盘（") + drive +
         QStringLiteral("）。\n在此期间可以备份到其他文件名。");
}
// The same where no backup of that name was ever listed: what waits is only the work an unfinished
// backup left on that drive.
inline QString UnfinishedWaitsForDrive(const QString& drive) {
  return QStringLiteral("上一次备份到这个文件名时没有完成，它留下的文件正在等待它所在的磁盘（") + drive +
         QStringLiteral("）。\n在此期间可以备份到其他文件名。");
}

// The program's text, and under it the line that names what is in the way when there is one.
inline QString Under(const QString& text, const QString& line) {
  return line.isEmpty() ? text : text + QLatin1Char('\n') + line;
}

}  // namespace InTheWay
