// The program's own skin pictures on disk: written when missing, drawn again when an earlier
// release drew them for another layout of their page, and a picture of another skin left alone.

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <gtest/gtest.h>

#include "app/SkinConfig.h"
#include "app/ui/Skin.h"
#include "support/AppTestFolder.h"

namespace {

class SkinFiles : public AppTestFolder {};

TEST_F(SkinFiles, AnOwnPictureOfAnotherSizeIsDrawnAgainAnotherSkinsIsLeftAlone) {
  ASSERT_TRUE(ModSkin::EnsureSkinFiles());
  // The accounting-process page and its strip as an earlier release drew them for another layout
  // (640 x 470 and so on; here half the size drawn now, whatever that is).
  const char* const own[] = {"book", "Right_Top", "Right_Bottom"};
  for (const char* key : own) {
    QImage old(ModSkin::DefaultPicture(QString::fromLatin1(key)).size() / 2, QImage::Format_ARGB32);
    old.fill(Qt::red);
    ASSERT_TRUE(old.save(*ModSkin::PictureFile(QString::fromLatin1(key)), "PNG"));
  }
  // Another skin's picture, of whatever size, is its owner's.
  QFile config(ModSkin::ConfigPath());
  ASSERT_TRUE(config.open(QIODevice::ReadOnly));
  QByteArray xml = config.readAll();
  config.close();
  xml.replace("<initial>/Skin/initial.png</initial>", "<initial>/Mine/initial.png</initial>");
  ASSERT_TRUE(config.open(QIODevice::WriteOnly | QIODevice::Truncate));
  config.write(xml);
  config.close();
  ASSERT_TRUE(QDir().mkpath(Root() + QStringLiteral("/Mine")));
  QImage mine(QSize(300, 200), QImage::Format_ARGB32);
  mine.fill(Qt::blue);
  ASSERT_TRUE(mine.save(Root() + QStringLiteral("/Mine/initial.png"), "PNG"));

  QString why;
  ASSERT_TRUE(ModSkin::EnsureSkinFiles(&why)) << why.toStdString();
  for (const char* name : own) {
    SCOPED_TRACE(name);
    const QString key = QString::fromLatin1(name);
    EXPECT_EQ(QImageReader(*ModSkin::PictureFile(key)).size(), ModSkin::DefaultPicture(key).size());
  }
  EXPECT_EQ(QImageReader(Root() + QStringLiteral("/Mine/initial.png")).size(), QSize(300, 200));
}

}  // namespace
