#pragma once

#include <QString>

// What a refusal adds under the program's own text so that the user can see which file or folder
// stands in the way: one of these beginnings, then the path.
namespace InTheWay {

inline const QString kCannotRemove = QStringLiteral("无法删除文件：");
inline const QString kCannotMove = QStringLiteral("无法移动文件：");
inline const QString kTargetTaken = QStringLiteral("目标位置已有同名的文件：");
inline const QString kWorkFileInTheWay = QStringLiteral("目标位置已有同名的工作文件：");
inline const QString kFolderAway = QStringLiteral("找不到目标文件夹：");
inline const QString kCannotWrite = QStringLiteral("无法写入文件：");
inline const QString kFolderCannotWrite = QStringLiteral("无法写入文件夹：");

// The program's text, and under it the line that names what is in the way when there is one.
inline QString Under(const QString& text, const QString& line) {
  return line.isEmpty() ? text : text + QLatin1Char('\n') + line;
}

}  // namespace InTheWay
