/*
 * Checks the skin configuration, an XML file that EnsureConfig writes when there is none and
 * PictureFile reads by key. A path that is found comes back with Root() in front; a failed lookup
 * gives no value and puts its reason in the optional second argument.
 */
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "app/SkinConfig.h"
#include "support/AppTestFolder.h"

namespace {

class SkinConfig : public AppTestFolder {
 protected:
  // The file is closed on return, so the text is on disk before a test reads it. A failed ASSERT
  // here leaves only this helper, not the test.
  void WriteConfig(const QByteArray& xml) {
    QFile file(ModSkin::ConfigPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(xml);
  }
};

TEST_F(SkinConfig, TheFirstStartWritesAFileNamingEveryPicture) {
  ASSERT_TRUE(ModSkin::EnsureConfig());
  for (const QString& key : ModSkin::Keys()) {
    const auto file = ModSkin::PictureFile(key);
    ASSERT_TRUE(file) << key.toStdString();
    EXPECT_EQ(*file, Root() + ModSkin::DefaultFile(key));
  }
  EXPECT_EQ(ModSkin::DefaultFile(QStringLiteral("Menu32")), QStringLiteral("/Skin/menu3.png"));
  EXPECT_EQ(ModSkin::DefaultFile(QStringLiteral("OnMenu3")), QStringLiteral("/Skin/onmenu3.png"));
  EXPECT_EQ(ModSkin::DefaultFile(QStringLiteral("TOPImage")), QStringLiteral("/Skin/top.png"));
}

TEST_F(SkinConfig, AnExistingFileIsLeftAlone) {
  WriteConfig("<Images><Login>/mine/login.png</Login></Images>");
  ASSERT_TRUE(ModSkin::EnsureConfig());
  EXPECT_EQ(ModSkin::PictureFile(QStringLiteral("Login")), Root() + QStringLiteral("/mine/login.png"));
  // No picture but Login is named in the file, so a value here would mean EnsureConfig had added
  // the missing keys.
  EXPECT_FALSE(ModSkin::PictureFile(QStringLiteral("About")));
}

TEST_F(SkinConfig, KeysMatchExactlyUnderTheRootOnly) {
  // Backslashes come back as slashes, and system sits one level too deep, under Other, to be
  // found.
  WriteConfig("<Images><book>\\pics\\book.png</book><Other><system>/x.png</system></Other></Images>");
  EXPECT_EQ(ModSkin::PictureFile(QStringLiteral("book")), Root() + QStringLiteral("/pics/book.png"));
  QString why;
  EXPECT_FALSE(ModSkin::PictureFile(QStringLiteral("Book"), &why));
  EXPECT_TRUE(why.contains(QStringLiteral("Book")));
  EXPECT_FALSE(ModSkin::PictureFile(QStringLiteral("system")));
}

TEST_F(SkinConfig, AMissingOrBrokenFileSaysWhy) {
  QString why;
  EXPECT_FALSE(ModCommon::GetPicturePath(PathOf(QStringLiteral("none.xml")), QStringLiteral("Login"), &why));
  EXPECT_FALSE(why.isEmpty());
  WriteConfig("<Images><Login>");
  // Cleared so that the reason from the lookup above cannot satisfy the last check.
  why.clear();
  EXPECT_FALSE(ModSkin::PictureFile(QStringLiteral("About"), &why));
  EXPECT_FALSE(why.isEmpty());
}

}  // namespace
