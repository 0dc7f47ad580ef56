/*
 * Supplies the ways the configuration database can vanish as ready-to-run steps, each paired with
 * the engine's expected words, and builds the message in which the program quotes them.
 */
#include "support/GoneConfiguration.h"

#include <QFile>
#include <gtest/gtest.h>

#include "data/ProgramFolder.h"

std::vector<GoneConfiguration> WaysTheConfigurationGoes(const QString& yearFile) {
  const QString path = ProgramFolder::ConfigDbPath();
  return {
      {"a set's year file copied over it",
       [path, yearFile] {
         // QFile::copy does not overwrite an existing file, so the old one has to go first.
         ASSERT_TRUE(QFile::remove(path));
         ASSERT_TRUE(QFile::copy(yearFile, path));
       },
       QStringLiteral("no such table: TBL_User")},
      {"removed", [path] { ASSERT_TRUE(QFile::remove(path)); }, QStringLiteral("database file not found: ") + path},
  };
}

QString UnreadUserListText(const QString& why, const QString& cannot) {
  return QStringLiteral("无法从配置数据库") + ProgramFolder::ConfigDbPath() + QStringLiteral("读取用户列表（") + why +
         QStringLiteral("），") + cannot + QStringLiteral("。请退出本系统后重新启动，系统启动时会检查配置数据库。");
}
