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
  // The accounting-process page and its strip as an earlier release drew them, 640 x 470 and so on.
  const struct {
    const char* key;
    QSize earlier;
  } own[] = {{"book", QSize(640, 470)}, {"Right_Top", QSize(231, 236)}, {"Right_Bottom", QSize(231, 270)}};
  for (const auto& o : own) {
    QImage old(o.earlier, QImage::Format_ARGB32);
    old.fill(Qt::red);
    ASSERT_TRUE(old.save(*ModSkin::PictureFile(QString::fromLatin1(o.key)), "PNG"));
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
  for (const auto& o : own) {
    SCOPED_TRACE(o.key);
    const QString key = QString::fromLatin1(o.key);
    EXPECT_EQ(QImageReader(*ModSkin::PictureFile(key)).size(), ModSkin::DefaultPicture(key).size());
  }
  EXPECT_EQ(QImageReader(Root() + QStringLiteral("/Mine/initial.png")).size(), QSize(300, 200));
}

}  // namespace
