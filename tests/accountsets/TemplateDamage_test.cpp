// A template database damaged while the program runs: a new set is refused naming the template and
// what is wrong with it, and nothing of the set is left.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "SampleEntries.h"
#include "accountsets/WrapCreation.h"
#include "accountsets/WrapFiles.h"
#include "data/ProgramFolder.h"
#include "support/AccountSetFolder.h"

namespace {

// The first three harms change the bytes of the template file; Folder replaces the file itself, so
// it is set up on a separate branch and has its own message.
enum class TemplateHarm { CutInHalf, HeaderOverwritten, Emptied, Folder };

class DamagedTemplateCreation : public AccountSetFolder {};

TEST_F(DamagedTemplateCreation, ANewSetIsRefusedNamingTheTemplate) {
  const QString path = ProgramFolder::TemplateDbPath();
  const QString damaged = QStringLiteral("新建账套失败。\n模板数据库已损坏，无法使用：") + path +
                          QStringLiteral("\n请重新启动本系统，系统将重新建立模板数据库。");
  const struct {
    const char* name;
    TemplateHarm harm;
    QString told;
  } cases[] = {
      {"cut in half", TemplateHarm::CutInHalf, damaged},
      {"its header overwritten", TemplateHarm::HeaderOverwritten, damaged},
      {"emptied", TemplateHarm::Emptied, damaged},
      {"a folder in its place", TemplateHarm::Folder,
       QStringLiteral("新建账套失败。\n模板数据库的位置上是一个文件夹：") + path + QStringLiteral("\n请把它移走后重新启动本系统。")},
  };
  // Each case ruins the template, so a whole copy is put aside before the first one and every file
  // case starts from it.
  const QString sound = PathOf(QStringLiteral("Template.sound"));
  ASSERT_TRUE(QFile::copy(path, sound));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (QFileInfo(path).isDir()) {
      ASSERT_TRUE(QDir(path).removeRecursively());
    }
    // QFile::copy never overwrites an existing file, so the path has to be free first.
    QFile::remove(path);
    if (c.harm == TemplateHarm::Folder) {
      ASSERT_TRUE(QDir().mkpath(path));
    } else {
      ASSERT_TRUE(QFile::copy(sound, path));
      // The file closes at the end of this block, so the damage is on disk before the set is
      // created.
      QFile file(path);
      // ReadWrite keeps the content; WriteOnly alone would truncate it, and all three harms would
      // become the emptied case.
      ASSERT_TRUE(file.open(QIODevice::ReadWrite));
      switch (c.harm) {
        case TemplateHarm::CutInHalf: ASSERT_TRUE(file.resize(file.size() / 2)); break;
        // An SQLite file begins with a header of 100 bytes: exactly that is overwritten, while the
        // size and the later pages stay.
        case TemplateHarm::HeaderOverwritten: ASSERT_EQ(file.write(QByteArray(100, 'x')), 100); break;
        case TemplateHarm::Emptied: ASSERT_TRUE(file.resize(0)); break;
        case TemplateHarm::Folder: break;
      }
    }
    prompter.Clear();
    EXPECT_NE(ModCreateWrap::CreateWrap(SampleEntries(QStringLiteral("新公司"))), ModCreateWrap::Outcome::Created);
    EXPECT_EQ(prompter.Texts(), QStringList{c.told});
    EXPECT_TRUE(ModAccountWrap::GetWrapList().isEmpty());
    // The comparison is exact and takes in hidden folders, so a half-made set folder under any
    // name fails it.
    EXPECT_EQ(QDir(ProgramFolder::DbFolder()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("Config"), QStringLiteral("Template")}));
  }
}

}  // namespace
