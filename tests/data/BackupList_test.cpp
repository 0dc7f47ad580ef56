// A set's list of backups names a backup in the program folder below it, so that a folder moved or
// copied elsewhere finds it; the whole paths an older list named its backups by are found again in
// this folder's Back, and nothing a line says leads out of the program folder by "..".

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "data/BackupList.h"
#include "support/TempProgramFolder.h"

namespace {

const QString kStamped = QStringLiteral("[20090331102030]演示.bak");

class BackupListTest : public TempProgramFolder {
 protected:
  void SetUp() override {
    TempProgramFolder::SetUp();
    if (HasFatalFailure()) return;
    // This folder's backups; the same backup still in the program folder it was copied from; a stick
    // whose folders are named as a program folder's, which holds no DB.
    for (const QString& file :
         {PathOf(QStringLiteral("Back/演示/") + kStamped), PathOf(QStringLiteral("Back/乙/x.bak")),
          Old(QStringLiteral("Back/演示/") + kStamped), Old(QStringLiteral("Back/演示/old-only.bak")),
          Stick(QStringLiteral("Back/演示/") + kStamped)}) {
      ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
      QFile made(file);
      ASSERT_TRUE(made.open(QIODevice::WriteOnly)) << file.toStdString();
    }
    ASSERT_TRUE(QDir().mkpath(Old(QStringLiteral("DB"))));
  }

  QString Old(const QString& relative) const { return others_.filePath(QStringLiteral("old/") + relative); }
  QString Stick(const QString& relative) const { return others_.filePath(QStringLiteral("stick/") + relative); }
  QString Gone(const QString& relative) const { return others_.filePath(QStringLiteral("gone/") + relative); }

  QTemporaryDir others_;
};

TEST_F(BackupListTest, APathInTheProgramFolderIsWrittenBelowIt) {
  const struct {
    const char* name;
    QString path;
    QString line;
  } cases[] = {
      {"in the set's folder", PathOf(QStringLiteral("Back/演示/") + kStamped), QStringLiteral("Back/演示/") + kStamped},
      {"spelt with empty and dot folders", Root() + QStringLiteral("//Back/./演示/") + kStamped,
       QStringLiteral("Back/演示/") + kStamped},
      {"at the top of the program folder", PathOf(QStringLiteral("sound.bak")), QStringLiteral("sound.bak")},
      {"the program folder itself", Root(), Root()},
      {"a folder beside it whose name begins alike", Root() + QStringLiteral("-other/x.bak"),
       Root() + QStringLiteral("-other/x.bak")},
      {"on a stick", Stick(kStamped), Stick(kStamped)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(BackupList::LineFor(c.path), c.line);
  }
}

TEST_F(BackupListTest, EachLineNamesTheBackupItLeadsToNow) {
  const QString here = PathOf(QStringLiteral("Back/演示/") + kStamped);
  const struct {
    const char* name;
    QString line;
    QString path;  // "" where the line names nothing
  } cases[] = {
      {"below the program folder", QStringLiteral("Back/演示/") + kStamped, here},
      {"below it, not there", QStringLiteral("Back/演示/missing.bak"), PathOf(QStringLiteral("Back/演示/missing.bak"))},
      {"below it, in another set's folder", QStringLiteral("Back/乙/x.bak"), PathOf(QStringLiteral("Back/乙/x.bak"))},
      {"leading out of it", QStringLiteral("../elsewhere/x.bak"), QString()},
      {"leading out of it further down", QStringLiteral("Back/演示/../../../x.bak"), QString()},
      {"the program folder itself", QStringLiteral("Back/.."), QString()},
      {"empty", QString(), QString()},
      {"an older list's whole path in this folder", here, here},
      {"an older list's whole path in a folder moved since", Gone(QStringLiteral("Back/演示/") + kStamped), here},
      {"the same, spelt with a dot folder", Gone(QStringLiteral("Back/演示/./")) + kStamped, here},
      {"the same, of another set's folder", Gone(QStringLiteral("Back/乙/x.bak")),
       PathOf(QStringLiteral("Back/乙/x.bak"))},
      {"the same, the folder below a folder named Back", Gone(QStringLiteral("Back/程序/Back/演示/") + kStamped), here},
      {"the same, its file in no Back here", Gone(QStringLiteral("Back/演示/missing.bak")),
       Gone(QStringLiteral("Back/演示/missing.bak"))},
      {"the same, no Back in its path", Gone(kStamped), Gone(kStamped)},
      {"an older list's whole path in a folder copied from, both there", Old(QStringLiteral("Back/演示/") + kStamped),
       here},
      {"the same, only the old one there", Old(QStringLiteral("Back/演示/old-only.bak")),
       Old(QStringLiteral("Back/演示/old-only.bak"))},
      {"a stick's folder named Back, both there", Stick(QStringLiteral("Back/演示/") + kStamped),
       Stick(QStringLiteral("Back/演示/") + kStamped)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(BackupList::Listed(c.line), c.path);
  }
  // An older list's line and this one's name one file once it is found here.
  EXPECT_TRUE(BackupList::Names(Gone(QStringLiteral("Back/演示/") + kStamped), here));
  EXPECT_TRUE(BackupList::Names(QStringLiteral("Back/演示/") + kStamped, here));
  EXPECT_FALSE(BackupList::Names(Stick(QStringLiteral("Back/演示/") + kStamped), here));
  EXPECT_FALSE(BackupList::Names(QStringLiteral("../x.bak"), QDir::cleanPath(Root() + QStringLiteral("/../x.bak"))));
}

}  // namespace
