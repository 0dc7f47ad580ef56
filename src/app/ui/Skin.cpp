/*
 * Writes the program's own pictures out as PNG files and puts pictures from the skin's files on
 * labels and mouse pointers. Both directions turn a key into a path through PictureFile, so
 * EnsureSkinFiles has to run before the loaders can count on the default files. A loader that
 * cannot read its picture leaves the control as it was, and only LoadImage tells the user why.
 */
#include "app/ui/Skin.h"

#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QSaveFile>
#include <QSet>

#include "app/SkinConfig.h"
#include "data/FileHelpers.h"
#include "data/Messages.h"
#include "data/ProgramFolder.h"

namespace ModSkin {
namespace {

// The pointing hand's fingertip, where it clicks.
constexpr int kHotX = 9;
constexpr int kHotY = 1;

std::optional<QPixmap> ReadPicture(const QString& key, QString* why) {
  const std::optional<QString> file = PictureFile(key, why);
  if (!file) return std::nullopt;
  QImageReader reader(*file);
  const QImage image = reader.read();
  if (image.isNull()) {
    if (why) *why = QStringLiteral("无法读取图片文件") + *file + QStringLiteral("：") + reader.errorString();
    return std::nullopt;
  }
  return QPixmap::fromImage(image);
}

}  // namespace

bool EnsureSkinFiles(QString* why) {
  if (!EnsureConfig(why)) return false;
  bool all = true;
  QSet<QString> written;
  for (const QString& key : Keys()) {
    const std::optional<QString> file = PictureFile(key);
    // Only the program's own pictures are drawn; a picture of another skin is left to its owner.
    if (!file || written.contains(*file)) continue;
    // The paths are compared as plain text, so a skin entry that names another file is never
    // overwritten here.
    if (*file != ProgramFolder::Path() + DefaultFile(key)) continue;
    const QImage picture = DefaultPicture(key);
    if (picture.isNull()) continue;
    // A file whose size cannot be read gives an invalid size, which matches no picture, so it is
    // drawn again.
    if (QFileInfo::exists(*file) && QImageReader(*file).size() == picture.size()) continue;
    QDir().mkpath(QFileInfo(*file).path());
    QSaveFile out(*file);
    // QSaveFile replaces the old picture only on commit. A failure does not stop the loop, and why
    // keeps the last reason.
    if (!out.open(QIODevice::WriteOnly) || !picture.save(&out, "PNG") || !ModCommon::CommitWhole(out)) {
      if (why) *why = out.errorString();
      all = false;
      continue;
    }
    written.insert(*file);
  }
  return all;
}

QCursor DefaultPointer() { return QCursor(DefaultPixmap(QStringLiteral("MouseIcon")), kHotX, kHotY); }

}  // namespace ModSkin

namespace ModCommon {

void LoadPictureBox(QLabel* box, const QString& key) {
  if (!box) return;
  if (const auto picture = ModSkin::ReadPicture(key, nullptr)) box->setPixmap(*picture);
}

void LoadImage(QLabel* image, const QString& key) {
  if (!image) return;
  QString why;
  if (const auto picture = ModSkin::ReadPicture(key, &why)) {
    image->setPixmap(*picture);
  } else {
    ShowMsg(why);
  }
}

void LoadMouseIcon(QWidget* control, const QString& key) {
  if (!control) return;
  if (const auto picture = ModSkin::ReadPicture(key, nullptr)) {
    control->setCursor(QCursor(*picture, ModSkin::kHotX, ModSkin::kHotY));
  }
}

}  // namespace ModCommon
