#pragma once

#include <QString>

class QCursor;
class QFont;
class QIcon;
class QImage;
class QLabel;
class QPixmap;
class QSize;
class QWidget;

// The program's pictures: drawn by the program itself, written once into <p>/Skin/ with the skin
// file that names them, and loaded by key through the skin file, so that an installation can
// replace any of them.
namespace ModSkin {

// The program's own picture of a key ("TOPImage", "Menu21", ...), as drawn, without the files.
QImage DefaultPicture(const QString& key);
QPixmap DefaultPixmap(const QString& key);

// Writes the skin file when it is missing and every picture it names that is one of the program's
// own and is missing, or is of another size than the program draws it now: a picture an earlier
// release drew for another layout of its page would stand apart from the labels over it. False,
// with the reason, when something could not be written.
bool EnsureSkinFiles(QString* why = nullptr);

// The program's icon, and its pointer for clickable pictures and labels.
QIcon ProgramIcon();
QCursor DefaultPointer();

// Small drawn icons for labels over pictures: "help", "voucher", "users", ... (see SkinArt.cpp).
QPixmap Glyph(const QString& kind, int size);

// The fonts the program draws Chinese text with.
QString UiFontFamily();
// The application font the program runs with: `base` with UiFontFamily first among its families.
QFont UiFont(const QFont& base);

}  // namespace ModSkin

// The loaders of the skin pictures.
namespace ModCommon {

// The picture box (a label showing a picture) gets the picture of the key; it keeps its picture,
// silently, when the skin file or the picture cannot be read.
void LoadPictureBox(QLabel* box, const QString& key);
// An image control gets the picture of the key; when it cannot be read, the user is told why and
// the image keeps its picture.
void LoadImage(QLabel* image, const QString& key);
// The control's mouse pointer becomes the picture of the key; it keeps its pointer, silently,
// when the picture cannot be read.
void LoadMouseIcon(QWidget* control, const QString& key);

}  // namespace ModCommon
