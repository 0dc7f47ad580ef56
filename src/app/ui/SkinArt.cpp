// The program's own pictures, drawn with simple shapes: banners, the picture-menu buttons, the
// page pictures and the small icons their labels sit under.
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <iterator>

#include "app/MenuPictures.h"
#include "app/SkinConfig.h"
#include "app/ui/PageLayout.h"
#include "app/ui/Skin.h"
#include "widgets/ui/WindowHelpers.h"

namespace ModSkin {
namespace {

const QColor kNavy(29, 63, 110);
const QColor kBlue(47, 111, 176);
const QColor kTeal(42, 157, 143);
const QColor kOrange(255, 143, 2);
const QColor kGreen(58, 157, 93);
const QColor kPurple(122, 92, 184);
const QColor kSkinArtRed(201, 76, 76);
const QColor kGold(214, 160, 38);
const QColor kBar(208, 227, 233);

// Sizes are in pixels, not points, so text keeps its proportion to the drawn shapes whatever the
// screen's resolution. Under a scaled painter the pixels scale too: size 66 in a 44-pixel icon
// comes out about 29 pixels high.
QFont Font(int pixelSize, bool bold = false) {
  QFont font;
  font.setFamilies({UiFontFamily(), QStringLiteral("Noto Sans CJK SC"), QStringLiteral("DejaVu Sans")});
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}

// A new QImage holds undefined pixels, so the fill is needed even for a transparent ground. What
// stays transparent matters later: PicturePage measures a picture by its opaque pixels and leaves
// the blank margin out.
QImage Blank(int width, int height, const QColor& fill = Qt::transparent) {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  image.fill(fill);
  return image;
}

void Smooth(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
}

// Names are matched exactly, case included. The table serves both the tile and the marks that
// DrawFigure cuts into its white shapes, so the two stay in one colour.
QColor GlyphColor(const QString& kind) {
  static const std::pair<const char*, QColor> colors[] = {
      {"help", kBlue},       {"voucher", kBlue},  {"check", kGreen},    {"search", kTeal},      {"post", kNavy},
      {"transfer", kPurple}, {"exchange", kGold}, {"profit", kOrange},  {"close", kSkinArtRed}, {"balance", kTeal},
      {"account", kBlue},    {"journal", kGreen}, {"currency", kGold},  {"quantity", kPurple},  {"ledger", kNavy},
      {"users", kBlue},      {"backup", kTeal},   {"upgrade", kOrange}, {"initial", kGreen},    {"report", kOrange},
      {"wrapinfo", kPurple}, {"system", kNavy},   {"app", kNavy},       {"tax", kSkinArtRed},   {"receive", kGreen},
      {"pay", kOrange},      {"sales", kTeal},
  };
  for (const auto& [name, color] : colors) {
    if (kind == QLatin1String(name)) return color;
  }
  // An unknown kind is no error: it gets blue here and matches no branch in DrawFigure, which
  // leaves a plain blue tile.
  return kBlue;
}

// The white figure of an icon, drawn in a 100 x 100 box.
void DrawFigure(QPainter& p, const QString& kind) {
  // The coordinates below count on DrawGlyph having moved and scaled the painter. Pen, brush and
  // font are left changed on return, and DrawGlyph's restore puts them back.
  const QColor ink = Qt::white;
  QPen pen(ink, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  // Draws a white sheet without an outline, then sets the round white pen and the empty brush
  // again, so that the strokes after it start from the same state as at the top.
  auto page = [&](qreal x, qreal y, qreal w, qreal h) {
    p.setBrush(ink);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(x, y, w, h), 5, 5);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
  };
  // Rules are 12 units apart. For the voucher, four of them from y 34 fall at 34, 46, 58 and 70,
  // inside the sheet that runs from 18 to 82.
  auto lines = [&](qreal x, qreal y, qreal w, int count, const QColor& color) {
    p.setPen(QPen(color, 5, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < count; ++i) p.drawLine(QPointF(x, y + i * 12), QPointF(x + w, y + i * 12));
    p.setPen(pen);
  };
  // White on white would not show, so marks on a sheet take the tile's own colour and look cut out
  // of it.
  const QColor back = GlyphColor(kind);

  if (kind == QLatin1String("help")) {
    p.setFont(Font(66, true));
    p.drawText(QRectF(0, 0, 100, 100), Qt::AlignCenter, QStringLiteral("?"));
  } else if (kind == QLatin1String("voucher") || kind == QLatin1String("initial")) {
    page(26, 18, 48, 64);
    lines(34, 34, 32, 4, back);
  } else if (kind == QLatin1String("check")) {
    page(26, 18, 48, 64);
    p.setPen(QPen(back, 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(36, 52), QPointF(47, 64), QPointF(66, 36)}));
  } else if (kind == QLatin1String("search")) {
    p.setPen(QPen(ink, 9, Qt::SolidLine, Qt::RoundCap));
    p.drawEllipse(QPointF(44, 44), 20, 20);
    p.drawLine(QPointF(59, 59), QPointF(78, 78));
  } else if (kind == QLatin1String("post") || kind == QLatin1String("ledger")) {
    page(22, 22, 56, 14);
    page(22, 42, 56, 14);
    page(22, 62, 56, 14);
    // Both kinds share the three bars; posting adds an orange corner line at the upper right to
    // tell them apart.
    if (kind == QLatin1String("post")) {
      p.setPen(QPen(kOrange, 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
      p.drawPolyline(QPolygonF({QPointF(62, 14), QPointF(80, 14), QPointF(80, 30)}));
    }
  } else if (kind == QLatin1String("transfer")) {
    p.drawLine(QPointF(22, 38), QPointF(74, 38));
    p.drawPolyline(QPolygonF({QPointF(62, 26), QPointF(76, 38), QPointF(62, 50)}));
    p.drawLine(QPointF(78, 64), QPointF(26, 64));
    p.drawPolyline(QPolygonF({QPointF(38, 52), QPointF(24, 64), QPointF(38, 76)}));
  } else if (kind == QLatin1String("exchange") || kind == QLatin1String("currency")) {
    p.drawEllipse(QPointF(40, 44), 20, 20);
    p.drawEllipse(QPointF(60, 60), 20, 20);
    p.setFont(Font(24, true));
    // The text box runs from 40 to 80 both ways, the square around the second circle (centre 60,
    // radius 20), so the currency sign is centred in it.
    p.drawText(QRectF(40, 40, 40, 40), Qt::AlignCenter,
               kind == QLatin1String("exchange") ? QStringLiteral("$") : QStringLiteral("¥"));
  } else if (kind == QLatin1String("profit") || kind == QLatin1String("report")) {
    p.setBrush(ink);
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(24, 54, 12, 24));
    p.drawRect(QRectF(44, 40, 12, 38));
    p.drawRect(QRectF(64, 26, 12, 52));
    p.setPen(pen);
    p.drawLine(QPointF(18, 82), QPointF(82, 82));
  } else if (kind == QLatin1String("close")) {
    page(20, 26, 60, 54);
    p.setPen(QPen(back, 6));
    p.drawLine(QPointF(20, 40), QPointF(80, 40));
    p.setPen(pen);
    p.drawLine(QPointF(36, 18), QPointF(36, 30));
    p.drawLine(QPointF(64, 18), QPointF(64, 30));
    p.setPen(QPen(back, 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({QPointF(36, 60), QPointF(46, 70), QPointF(64, 50)}));
  } else if (kind == QLatin1String("balance")) {
    p.drawLine(QPointF(50, 20), QPointF(50, 80));
    p.drawLine(QPointF(34, 80), QPointF(66, 80));
    p.drawLine(QPointF(22, 30), QPointF(78, 30));
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. Starting
    // at 180 degrees and running 180 more gives the lower half, a hanging pan. Its ends lie at y
    // 46, half-way down the rectangle, where the slanting strings below end.
    p.drawArc(QRectF(12, 36, 24, 20), 180 * 16, 180 * 16);
    p.drawArc(QRectF(64, 36, 24, 20), 180 * 16, 180 * 16);
    p.drawLine(QPointF(22, 30), QPointF(12, 46));
    p.drawLine(QPointF(22, 30), QPointF(36, 46));
    p.drawLine(QPointF(78, 30), QPointF(64, 46));
    p.drawLine(QPointF(78, 30), QPointF(88, 46));
  } else if (kind == QLatin1String("account")) {
    p.drawRect(QRectF(20, 24, 60, 52));
    p.drawLine(QPointF(20, 41), QPointF(80, 41));
    p.drawLine(QPointF(20, 58), QPointF(80, 58));
    p.drawLine(QPointF(42, 24), QPointF(42, 76));
  } else if (kind == QLatin1String("journal")) {
    QPainterPath book;
    book.moveTo(50, 30);
    book.cubicTo(40, 22, 26, 22, 16, 26);
    book.lineTo(16, 76);
    book.cubicTo(26, 72, 40, 72, 50, 80);
    book.cubicTo(60, 72, 74, 72, 84, 76);
    book.lineTo(84, 26);
    book.cubicTo(74, 22, 60, 22, 50, 30);
    p.drawPath(book);
    p.drawLine(QPointF(50, 30), QPointF(50, 80));
  } else if (kind == QLatin1String("quantity")) {
    page(18, 48, 30, 30);
    page(52, 48, 30, 30);
    page(35, 16, 30, 30);
  } else if (kind == QLatin1String("users")) {
    p.setBrush(ink);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(38, 36), 12, 12);
    // From 0 over 180 degrees is the upper half of the circle: of a box from y 52 to 92 only 52 to
    // 72 is filled, as shoulders under the head.
    p.drawPie(QRectF(18, 52, 40, 40), 0, 180 * 16);
    p.setOpacity(0.75);
    p.drawEllipse(QPointF(64, 40), 10, 10);
    p.drawPie(QRectF(48, 54, 34, 34), 0, 180 * 16);
    p.setOpacity(1);
  } else if (kind == QLatin1String("backup")) {
    p.drawEllipse(QRectF(24, 18, 52, 16));
    p.drawLine(QPointF(24, 26), QPointF(24, 70));
    p.drawLine(QPointF(76, 26), QPointF(76, 70));
    // The side lines stop at y 70 because this arc's rectangle (62 to 78) has its middle there;
    // the lower half then closes the cylinder without a gap.
    p.drawArc(QRectF(24, 62, 52, 16), 180 * 16, 180 * 16);
    p.drawArc(QRectF(24, 40, 52, 16), 180 * 16, 180 * 16);
  } else if (kind == QLatin1String("upgrade")) {
    p.setPen(QPen(ink, 9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(50, 80), QPointF(50, 26));
    p.drawPolyline(QPolygonF({QPointF(28, 46), QPointF(50, 22), QPointF(72, 46)}));
  } else if (kind == QLatin1String("wrapinfo")) {
    page(24, 22, 52, 58);
    p.setBrush(back);
    p.setPen(Qt::NoPen);
    // The windows start at x 34 and 54 and at y 30, 44 and 58. The last row ends at 66, where the
    // door below begins; the door ends at 80 with the sheet.
    for (int row = 0; row < 3; ++row) {
      for (int col = 0; col < 2; ++col) p.drawRect(QRectF(34 + col * 20, 30 + row * 14, 10, 8));
    }
    p.drawRect(QRectF(44, 66, 12, 14));
  } else if (kind == QLatin1String("system")) {
    p.setPen(QPen(ink, 8));
    p.drawEllipse(QPointF(50, 50), 14, 14);
    // Eight teeth, 45 degrees apart. This pen has Qt's default square caps, which add half its
    // width of 8 at each end: a tooth drawn from 22 really starts at 18, the outer edge of the
    // ring (14 plus 4). With flat caps the teeth would float free of it.
    for (int i = 0; i < 8; ++i) {
      const double a = i * M_PI / 4;
      p.drawLine(QPointF(50 + 22 * std::cos(a), 50 + 22 * std::sin(a)),
                 QPointF(50 + 32 * std::cos(a), 50 + 32 * std::sin(a)));
    }
  } else if (kind == QLatin1String("tax")) {
    page(24, 16, 52, 68);
    p.setPen(back);
    p.setFont(Font(34, true));
    p.drawText(QRectF(24, 16, 52, 68), Qt::AlignCenter, QStringLiteral("税"));
  } else if (kind == QLatin1String("receive") || kind == QLatin1String("pay")) {
    // Money into the tray, or out of it.
    p.drawPolyline(QPolygonF({QPointF(20, 58), QPointF(20, 80), QPointF(80, 80), QPointF(80, 58)}));
    p.setPen(QPen(ink, 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(50, 18), QPointF(50, 66));
    // The shaft is the same for both, from y 18 to 66; only the head tells the direction, at the
    // lower end for receiving and at the upper end for paying.
    if (kind == QLatin1String("receive")) {
      p.drawPolyline(QPolygonF({QPointF(34, 50), QPointF(50, 66), QPointF(66, 50)}));
    } else {
      p.drawPolyline(QPolygonF({QPointF(34, 34), QPointF(50, 18), QPointF(66, 34)}));
    }
  } else if (kind == QLatin1String("sales")) {
    p.setBrush(ink);
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygonF({QPointF(18, 52), QPointF(48, 22), QPointF(80, 22), QPointF(80, 54), QPointF(50, 84)}));
    // The hole of the price tag is a dot in the tile's colour, so it has to be painted after the
    // white shape.
    p.setBrush(back);
    p.drawEllipse(QPointF(67, 35), 7, 7);
  } else if (kind == QLatin1String("app")) {
    p.setFont(Font(64, true));
    p.drawText(QRectF(0, -2, 100, 100), Qt::AlignCenter, QStringLiteral("Q"));
  }
}

// Maps the 100 x 100 design box onto the given box and keeps all changes to the painter, the
// smoothing hints included, between save and restore, so callers may draw icons between their own
// strokes. Width and height scale separately: a box that is not square stretches the figure.
void DrawGlyph(QPainter& p, const QRectF& box, const QString& kind) {
  p.save();
  Smooth(p);
  // Move first, then scale; the other way round the box's corner would be scaled as well. With a
  // 51-pixel box at (18, 15), the design's middle (50, 50) lands on (43.5, 40.5).
  p.translate(box.topLeft());
  p.scale(box.width() / 100.0, box.height() / 100.0);
  const QColor color = GlyphColor(kind);
  QLinearGradient fill(0, 0, 0, 100);
  fill.setColorAt(0, color.lighter(125));
  fill.setColorAt(1, color);
  p.setPen(QPen(color.darker(130), 1.5));
  p.setBrush(fill);
  // The tile stands 2 units inside the box, which leaves room for the outline, whose 1.5 units lie
  // half outside the shape.
  p.drawRoundedRect(QRectF(2, 2, 96, 96), 22, 22);
  DrawFigure(p, kind);
  p.restore();
}

// Draws a line with a filled head whose tip is exactly at the end point, 12 pixels long and 14
// wide. The painter's state is put back, so a pen set by the caller still holds afterwards.
void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& color) {
  p.save();
  p.setPen(QPen(color, 3, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(from, to);
  const QPointF d = to - from;
  const double len = std::hypot(d.x(), d.y());
  // Two equal points have no direction, and dividing by the length would fail, so no head is
  // drawn.
  if (len > 0) {
    // u points along the line and n across it. From (0, 0) to (30, 40) the length is 50, u is
    // (0.6, 0.8) and n is (-0.8, 0.6), so the head's back corners are (17.2, 34.6) and (28.4,
    // 26.2).
    const QPointF u = d / len;
    const QPointF n(-u.y(), u.x());
    p.setBrush(color);
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygonF({to, to - u * 12 + n * 7, to - u * 12 - n * 7}));
  }
  p.restore();
}

// Unlike Arrow and DrawGlyph, this leaves its own pen, brush and font on the painter, so callers
// set theirs after it.
void Panel(QPainter& p, const QRectF& r, const QString& title) {
  p.setPen(QPen(QColor(183, 207, 216), 1));
  p.setBrush(QColor(248, 251, 253));
  // The half-pixel inset puts the one-pixel outline on pixel centres, where smoothing does not
  // blur the straight edges over two rows.
  p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
  // Without a title only the frame is drawn; CalendarBox and BooksBox rely on this and add a head
  // of their own.
  if (title.isEmpty()) return;
  QLinearGradient band(r.topLeft(), r.topRight());
  band.setColorAt(0, kNavy);
  band.setColorAt(1, kBlue);
  p.setPen(Qt::NoPen);
  p.setBrush(band);
  p.drawRoundedRect(QRectF(r.left() + 0.5, r.top() + 0.5, r.width() - 1, 40), 12, 12);
  // The plain rectangle covers the lower half of the rounded band, down to the same edge at 40.5,
  // and so squares off its bottom corners while the top ones stay round like the panel's.
  p.drawRect(QRectF(r.left() + 0.5, r.top() + 20, r.width() - 1, 20.5));
  p.setPen(Qt::white);
  p.setFont(Font(17, true));
  p.drawText(QRectF(r.left() + 18, r.top(), r.width() - 36, 40), Qt::AlignVCenter | Qt::AlignLeft, title);
}

QImage Banner(int width, int height, const QString& title, const QString& subtitle) {
  QImage image = Blank(width, height);
  QPainter p(&image);
  Smooth(p);
  QLinearGradient back(0, 0, width, 0);
  back.setColorAt(0, kNavy);
  back.setColorAt(0.6, kBlue);
  back.setColorAt(1, QColor(64, 146, 196));
  p.fillRect(image.rect(), back);
  p.setPen(Qt::NoPen);
  // The circles step right by 150 pixels from 55% of the width, whatever the width is. At 1920 all
  // four are in the picture; at 440 the third begins at 476, so only the first two show.
  for (int i = 0; i < 4; ++i) {
    p.setBrush(QColor(255, 255, 255, 14 + 6 * i));
    p.drawEllipse(QPointF(width * 0.55 + i * 150, height * (0.2 + 0.25 * i)), 90 - i * 12, 90 - i * 12);
  }
  // This leaves 15 pixels above and below the icon: 51 for a height of 81 and 66 for 96. The texts
  // start from it too, so they move along with the icon.
  const int icon = height - 30;
  DrawGlyph(p, QRectF(18, 15, icon, icon), QStringLiteral("app"));
  p.setPen(Qt::white);
  p.setFont(Font(height > 85 ? 28 : 24, true));
  // The title sits at the bottom of its box and the subtitle at the top of its own, so they meet
  // near the middle: at height 81 the first box ends at 49.4 and the second starts at 48.6. Both
  // boxes run past the right edge, which does no harm to text aligned left.
  p.drawText(QRectF(30 + icon, 4, width, height * 0.56), Qt::AlignLeft | Qt::AlignBottom, title);
  p.setPen(QColor(214, 230, 245));
  p.setFont(Font(13));
  p.drawText(QRectF(32 + icon, height * 0.60, width, height * 0.35), Qt::AlignLeft | Qt::AlignTop, subtitle);
  return image;
}

// One index picks both the glyph and the caption, so the two PageLayout tables must keep the same
// order. Icon and caption stand at the same place in both states, and swapping the pictures
// therefore moves nothing but the card's look.
QImage MenuButtonPicture(int index, bool selected) {
  QImage image = Blank(178, 70);
  QPainter p(&image);
  Smooth(p);
  const QRectF card(8, 5, 162, 60);
  if (selected) {
    QLinearGradient fill(card.topLeft(), card.bottomLeft());
    fill.setColorAt(0, kBlue);
    fill.setColorAt(1, kNavy);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(card, 9, 9);
    // The strip marks the chosen entry on the card's left edge, 10 pixels short of it at top and
    // bottom, which keeps it clear of the rounded corners.
    p.setBrush(kOrange);
    p.drawRoundedRect(QRectF(card.left(), card.top() + 10, 4, card.height() - 20), 2, 2);
  } else {
    p.setPen(QPen(QColor(174, 200, 212), 1));
    // The card is slightly see-through, so the ground behind the button tints it.
    p.setBrush(QColor(255, 255, 255, 215));
    p.drawRoundedRect(card, 9, 9);
  }
  DrawGlyph(p, QRectF(18, 13, 44, 44), QString::fromLatin1(PageLayout::kMenuGlyphs[index]));
  p.setPen(selected ? Qt::white : kNavy);
  p.setFont(Font(15, true));
  // The caption's box ends at x 170, the card's right edge, and has the card's height, so centring
  // it vertically lines it up with the icon, whose middle is also at y 35.
  p.drawText(QRectF(94, 5, 76, 60), Qt::AlignVCenter | Qt::AlignLeft,
             QString::fromUtf8(PageLayout::kMenuCaptions[index]));
  return image;
}

// Painted without Smooth, since each edge here is straight and falls on whole pixels.
QImage LeftBar() {
  QImage image = Blank(177, 1400);
  QPainter p(&image);
  QLinearGradient back(0, 0, 0, 1400);
  back.setColorAt(0, kBar.lighter(104));
  back.setColorAt(1, kBar.darker(106));
  p.fillRect(image.rect(), back);
  QLinearGradient head(0, 0, 177, 0);
  head.setColorAt(0, kNavy);
  head.setColorAt(1, kBlue);
  p.fillRect(QRect(0, 0, 177, 26), head);
  p.setPen(QColor(160, 190, 202));
  // The border takes the last column, 176 of 177, and starts under the dark head.
  p.drawLine(176, 26, 176, 1400);
  return image;
}

QImage Dot() {
  QImage image = Blank(10, 10);
  QPainter p(&image);
  Smooth(p);
  p.setPen(Qt::NoPen);
  p.setBrush(kOrange);
  // One transparent pixel is left on each side, so the smoothed rim is not cut off at the
  // picture's edge.
  p.drawEllipse(QRectF(1, 1, 8, 8));
  return image;
}

// The fingertip is drawn at about (9, 1), the hot spot Skin.cpp gives its pointers. Whoever
// changes the outline or the size has to move kHotX and kHotY with it, or clicks land beside the
// finger.
QImage Hand() {
  QImage image = Blank(32, 32);
  QPainter p(&image);
  Smooth(p);
  QPainterPath hand;
  hand.moveTo(9, 1.5);
  hand.cubicTo(11, 0.5, 13, 1.5, 13, 4);
  hand.lineTo(13, 12);
  hand.cubicTo(15, 10.5, 17, 11.5, 17, 13);
  hand.cubicTo(19, 11.5, 21, 12.5, 21, 14.5);
  hand.cubicTo(23, 13.5, 25, 14.5, 25, 17);
  hand.lineTo(25, 23);
  hand.cubicTo(25, 27, 22, 30, 18, 30);
  hand.lineTo(14, 30);
  hand.cubicTo(11, 30, 9, 28, 7, 25);
  hand.lineTo(3, 18);
  hand.cubicTo(2, 16, 4, 14, 6, 15.5);
  hand.lineTo(9, 18.5);
  hand.lineTo(9, 4);
  // The last curve ends on the starting point (9, 1.5), which closes the outline without an
  // explicit closing step.
  hand.cubicTo(9, 3, 9, 2, 9, 1.5);
  p.setPen(QPen(Qt::black, 1.3));
  p.setBrush(Qt::white);
  p.drawPath(hand);
  return image;
}

QImage About() {
  QImage image = Blank(457, 301);
  QPainter p(&image);
  Smooth(p);
  QLinearGradient back(0, 0, 457, 301);
  back.setColorAt(0, QColor(8, 85, 128));
  back.setColorAt(1, kNavy.darker(120));
  p.fillRect(image.rect(), back);
  p.setPen(Qt::NoPen);
  // Each circle is smaller and less transparent than the one before, and they overlap, so the
  // light adds up towards the middle of the picture.
  for (int i = 0; i < 5; ++i) {
    p.setBrush(QColor(255, 255, 255, 10 + 5 * i));
    p.drawEllipse(QPointF(380 - i * 40, 40 + i * 30), 110 - i * 15, 110 - i * 15);
  }
  DrawGlyph(p, QRectF(28, 28, 64, 64), QStringLiteral("app"));
  p.setPen(Qt::white);
  p.setFont(Font(34, true));
  p.drawText(QRectF(108, 26, 340, 44), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Quorvane"));
  p.setPen(QColor(190, 215, 235));
  p.setFont(Font(15));
  p.drawText(QRectF(110, 68, 340, 26), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("代理记账 · 单机版会计端"));
  p.setPen(QPen(QColor(255, 255, 255, 70), 1));
  // The rule keeps 28 pixels from both sides (457 minus 429), in line with the icon's left edge.
  // No text is drawn below it.
  p.drawLine(28, 112, 429, 112);
  return image;
}

QImage SideStep() {
  QImage image = Blank(150, 320);
  QPainter p(&image);
  Smooth(p);
  QLinearGradient back(0, 0, 0, 320);
  back.setColorAt(0, kBlue);
  back.setColorAt(1, kNavy);
  p.fillRect(image.rect(), back);
  // The icon is centred by hand, (150 - 64) / 2 = 43; the caption gets the full width and is
  // centred by its alignment. A new width means changing both.
  DrawGlyph(p, QRectF(43, 40, 64, 64), QStringLiteral("wrapinfo"));
  p.setPen(Qt::white);
  p.setFont(Font(16, true));
  p.drawText(QRectF(0, 116, 150, 30), Qt::AlignCenter, QStringLiteral("账套"));
  return image;
}

QImage CalendarBox() {
  QImage image = Blank(PageLayout::StripWidth, PageLayout::CalendarHeight);
  QPainter p(&image);
  Smooth(p);
  // No title is passed, because this head is 34 pixels high where Panel's is 40. It is built the
  // same way below: a rounded band with a plain rectangle over its lower half.
  Panel(p, QRectF(0, 0, PageLayout::StripWidth, PageLayout::CalendarHeight), QString());
  QLinearGradient band(0, 0, PageLayout::StripWidth, 0);
  band.setColorAt(0, kNavy);
  band.setColorAt(1, kBlue);
  p.setPen(Qt::NoPen);
  p.setBrush(band);
  p.drawRoundedRect(QRectF(0.5, 0.5, PageLayout::StripWidth - 1, 34), 12, 12);
  p.drawRect(QRectF(0.5, 18, PageLayout::StripWidth - 1, 17));
  return image;
}

QImage BooksBox() {
  QImage image = Blank(PageLayout::StripWidth, PageLayout::BooksHeight);
  QPainter p(&image);
  Smooth(p);
  Panel(p, QRectF(0, 0, PageLayout::StripWidth, PageLayout::BooksHeight), QString());
  p.setPen(QPen(QColor(183, 207, 216), 1));
  p.drawLine(14, 34, PageLayout::StripWidth - 14, 34);
  // The icons' places come from the PageLayout table, each shifted from its spot's corner, so
  // moving an entry there moves its icon here.
  for (const PageLayout::Spot& s : PageLayout::kBooks) {
    DrawGlyph(p, PageLayout::BookIconPlace().translated(s.x, s.y), QString::fromLatin1(s.glyph));
  }
  return image;
}

// Going through QRectF keeps the exact middle. For a rectangle 64 wide from 0 it gives 32, where
// QRect's whole-number centre gives 31, and the arrows would sit off the icons' axes.
QPointF Center(const PageLayout::Spot& s) {
  return QRectF(PageLayout::FlowIconPlace().translated(s.x, s.y)).center();
}

QImage FlowPicture() {
  using namespace PageLayout;
  // Frame, arrows and icons are drawn in that order, so an icon covers a line that reaches under
  // it. The arrows are worked out from the places in kFlow and follow when an entry is moved.
  QImage image = Blank(FlowWidth, FlowHeight);
  QPainter p(&image);
  Smooth(p);
  Panel(p, QRectF(0, 0, FlowWidth, FlowHeight), QStringLiteral("账务处理流程"));
  // Finds an entry by name so that the arrows do not depend on the table's order. A name that is
  // not in the table quietly gives the first entry, so after a renaming an arrow starts or ends at
  // the wrong icon and nothing reports it.
  auto spot = [](const char* name) -> const Spot& {
    for (const Spot& s : kFlow) {
      if (QLatin1String(s.name) == QLatin1String(name)) return s;
    }
    return kFlow[0];
  };
  const QColor line(120, 150, 175);
  // Arrows stop this far from an icon's centre: half the icon and a gap of 10 pixels.
  const qreal half = FlowIcon / 2.0 + 10;
  // Joins the right side of one icon to the left side of another. The arrow is level only while
  // both stand in the same row.
  auto right = [&](const char* a, const char* b) {
    Arrow(p, Center(spot(a)) + QPointF(half, 0), Center(spot(b)) - QPointF(half, 0), line);
  };
  right("lblBillNew", "lblBillCheck");
  right("lblBillCheck", "lblBillPost");
  right("lblAutoBill", "lblRate");
  right("lblRate", "lblProfit");
  // Review and query go both ways.
  const Spot& checkSpot = spot("lblBillCheck");
  const Spot& querySpot = spot("lblModifyBill");
  // The two arrows share the middle of the upper label as their axis, 10 pixels to each side, the
  // left one down and the right one up. They run from 4 pixels under that label to 2 pixels inside
  // the top of the lower one.
  const qreal between = checkSpot.x + FlowLabelWidth / 2.0;
  const qreal below = checkSpot.y + FlowLabelHeight + 4;
  const qreal above = querySpot.y + 2;
  Arrow(p, QPointF(between - 10, below), QPointF(between - 10, above), line);
  Arrow(p, QPointF(between + 10, above), QPointF(between + 10, below), line);
  // Posting and the period-end work lead to the month close.
  const QPointF post = Center(spot("lblBillPost"));
  const QPointF finish = Center(spot("lblBillFinish"));
  const QPointF profit = Center(spot("lblProfit"));
  p.setPen(QPen(line, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  // An elbow in two parts: a plain line along the posting row to the column of the month close,
  // then an arrow down to its icon. The corner uses finish.x(), so it stays square when the icons
  // move.
  p.drawPolyline(QPolygonF({post + QPointF(half, 0), QPointF(finish.x(), post.y())}));
  Arrow(p, QPointF(finish.x(), post.y()), finish - QPointF(0, half), line);
  p.setPen(QPen(line, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPolyline(QPolygonF({profit + QPointF(half, 0), QPointF(finish.x(), profit.y())}));
  // This arrow comes from below, where the caption stands under the icon, so it ends 4 pixels
  // under the whole label instead of at the icon's edge. Both elbows need the month close to lie
  // between the two rows.
  Arrow(p, QPointF(finish.x(), profit.y()), QPointF(finish.x(), spot("lblBillFinish").y + FlowLabelHeight + 4), line);
  for (const Spot& s : kFlow) {
    DrawGlyph(p, FlowIconPlace().translated(s.x, s.y), QString::fromLatin1(s.glyph));
  }
  return image;
}

QImage InitialPicture() {
  using namespace PageLayout;
  QImage image = Blank(FlowWidth, FlowHeight);
  QPainter p(&image);
  Smooth(p);
  Panel(p, QRectF(0, 0, FlowWidth, FlowHeight), QStringLiteral("初始设置"));
  // The same lookup as in FlowPicture but over kInitial, again with the first entry for a name it
  // does not find.
  auto spot = [](const char* name) -> const Spot& {
    for (const Spot& s : kInitial) {
      if (QLatin1String(s.name) == QLatin1String(name)) return s;
    }
    return kInitial[0];
  };
  const QColor line(120, 150, 175);
  const qreal half = FlowIcon / 2.0 + 10;
  const QPointF account = Center(spot("lblAccount"));
  const QPointF rate = Center(spot("lblRate"));
  const QPointF balance = Center(spot("lblBalance"));
  const QPointF end = Center(spot("lblEndInit"));
  // The chart and the currencies both feed the opening balances.
  p.setPen(QPen(line, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  // The shared upright stands 10 pixels right of the half-way point between the two columns: with
  // centres at 100 and 300 it is at x 210. One stroke goes from the chart to it, down, and back to
  // the currencies, and a single arrow then leads from it to the balances.
  const qreal join = (account.x() + balance.x()) / 2.0 + 10;
  p.drawPolyline(QPolygonF({account + QPointF(half, 0), QPointF(join, account.y()), QPointF(join, rate.y()),
                            rate + QPointF(half, 0)}));
  Arrow(p, QPointF(join, balance.y()), balance - QPointF(half, 0), line);
  Arrow(p, balance + QPointF(half, 0), end - QPointF(half, 0), line);
  p.setPen(QColor(110, 130, 150));
  p.setFont(Font(13));
  p.drawText(QRectF(0, FlowHeight - 56, FlowWidth, 26), Qt::AlignCenter,
             QStringLiteral("建立科目与币别 · 录入初始余额 · 试算平衡后结束初始化"));
  for (const Spot& s : kInitial) {
    DrawGlyph(p, FlowIconPlace().translated(s.x, s.y), QString::fromLatin1(s.glyph));
  }
  return image;
}

QImage SystemPicture() {
  using namespace PageLayout;
  // The layout is in twips and its spots use the same origin as the picture itself. Taking off the
  // picture's left and top turns a spot into a point of this image, whose own corner is (0, 0).
  const int w = ModCommon::TwipsToPixels(kSystemPicture.width);
  const int h = ModCommon::TwipsToPixels(kSystemPicture.height);
  const int ox = ModCommon::TwipsToPixels(kSystemPicture.left);
  const int oy = ModCommon::TwipsToPixels(kSystemPicture.top);
  QImage image = Blank(w, h);
  QPainter p(&image);
  Smooth(p);
  // The panel is given in pixels, not taken from kSystemPicture, so a change to the layout's size
  // or places needs a look at this rectangle too. The margin around it stays transparent.
  const QRectF panel(30, 6, 440, 420);
  Panel(p, panel, QStringLiteral("系统管理"));
  p.setPen(QColor(110, 130, 150));
  p.setFont(Font(13));
  p.drawText(QRectF(panel.left(), panel.bottom() - 60, panel.width(), 26), Qt::AlignCenter,
             QStringLiteral("用户与权限 · 账套备份与恢复 · 程序升级"));
  for (const TwipSpot& s : kSystem) {
    const QRectF place(ModCommon::TwipsToPixels(s.left) - ox, ModCommon::TwipsToPixels(s.top) - oy,
                       ModCommon::TwipsToPixels(s.width), ModCommon::TwipsToPixels(s.height));
    const QPointF c = SystemIconCentre(place);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(223, 236, 244));
    // The pale disc goes first and the icon on top, both around the centre that the layout's
    // SystemIconCentre gives for the label.
    p.drawEllipse(c, SystemDiscRadius, SystemDiscRadius);
    DrawGlyph(p, QRectF(c.x() - SystemIcon / 2.0, c.y() - SystemIcon / 2.0, SystemIcon, SystemIcon),
              QString::fromLatin1(s.glyph));
  }
  return image;
}

QImage ReportPicture() {
  using namespace PageLayout;
  using ModCommon::TwipsToPixels;
  const int w = TwipsToPixels(kReportPicture.width);
  const int h = TwipsToPixels(kReportPicture.height);
  const int ox = TwipsToPixels(kReportPicture.left);
  const int oy = TwipsToPixels(kReportPicture.top);
  QImage image = Blank(w, h);
  QPainter p(&image);
  Smooth(p);
  const QRectF panel(30, 6, 580, 540);
  Panel(p, panel, QStringLiteral("报表分析"));

  // Turns a layout entry into its rectangle within this image, for the bands and for the icons
  // alike, so that both agree on where a label is.
  auto place = [&](const TwipSpot& s) {
    return QRectF(TwipsToPixels(s.left) - ox, TwipsToPixels(s.top) - oy, TwipsToPixels(s.width),
                  TwipsToPixels(s.height));
  };
  // One light band per row (the statements, the balances and current accounts, the expenses),
  // all as wide as the widest row.
  qreal left = w;
  // The search starts from the opposite ends, left at the full width and right at 0, so that the
  // first entry inside the picture already replaces both.
  qreal right = 0;
  for (const TwipSpot& s : kReport) {
    left = std::min(left, place(s).left());
    right = std::max(right, place(s).right());
  }
  // The bands take the entries three at a time, so kReport has to list them row by row. With seven
  // entries the third band would start at index 6 and hold just that one, which is why the inner
  // loop also checks the table's end.
  constexpr int perRow = 3;
  for (size_t row = 0; row * perRow < std::size(kReport); ++row) {
    qreal top = h;
    qreal bottom = 0;
    for (size_t i = row * perRow; i < (row + 1) * perRow && i < std::size(kReport); ++i) {
      top = std::min(top, place(kReport[i]).top());
      bottom = std::max(bottom, place(kReport[i]).bottom());
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(241, 246, 249));
    // The band reaches 28 pixels past the widest row on each side, 10 above the labels and 8 below
    // (18 less the 10 it was moved up). It is painted before the icons, which would otherwise be
    // covered.
    p.drawRoundedRect(QRectF(left - 28, top - 10, right - left + 56, bottom - top + 18), 10, 10);
  }
  p.setPen(QColor(110, 130, 150));
  p.setFont(Font(13));
  p.drawText(QRectF(panel.left(), panel.bottom() - 52, panel.width(), 26), Qt::AlignCenter,
             QStringLiteral("财务报表 · 辅助核算余额 · 往来与费用分析"));
  // Each icon stands in its label's blank lines, centred over the name.
  for (const TwipSpot& s : kReport) {
    const QPointF c = ReportIconCentre(place(s));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(223, 236, 244));
    p.drawEllipse(c, ReportDiscRadius, ReportDiscRadius);
    DrawGlyph(p, QRectF(c.x() - ReportIcon / 2.0, c.y() - ReportIcon / 2.0, ReportIcon, ReportIcon),
              QString::fromLatin1(s.glyph));
  }
  return image;
}

}  // namespace

QString UiFontFamily() { return QStringLiteral("WenQuanYi Micro Hei"); }

QFont UiFont(const QFont& base) {
  QFont font = base;
  // Size, weight and the rest come along with the copy of base. Only its one family() name is kept
  // as the fallback for characters the first font lacks.
  font.setFamilies({UiFontFamily(), base.family()});
  return font;
}

QPixmap Glyph(const QString& kind, int size) {
  QImage image = Blank(size, size);
  QPainter p(&image);
  DrawGlyph(p, QRectF(0, 0, size, size), kind);
  // Ends the painting before the image is turned into a pixmap, so the conversion reads a finished
  // picture that no painter holds.
  p.end();
  return QPixmap::fromImage(image);
}

// Works on the picture's name, not the key, so keys that share a name share a drawing.
// EnsureSkinFiles also compares the size drawn here with the file's, so changing a picture's size
// gets the program's own file rewritten.
QImage DefaultPicture(const QString& key) {
  const QString name = DefaultPictureName(key);
  if (name.startsWith(QLatin1String("onmenu")) || name.startsWith(QLatin1String("menu"))) {
    // Only the last character is read: "onmenu3" gives button 3 in its selected look and "menu3"
    // the plain one. A name that ends in no digit gives 0.
    const int index = name.right(1).toInt();
    return MenuButtonPicture(index, name.startsWith(QLatin1String("onmenu")));
  }
  if (name == QLatin1String("top")) return Banner(1920, 81, QStringLiteral("Quorvane"), QStringLiteral("代理记账 · 单机版会计端"));
  if (name == QLatin1String("login")) return Banner(440, 96, QStringLiteral("Quorvane"), QStringLiteral("代理记账 · 单机版会计端"));
  if (name == QLatin1String("left")) return LeftBar();
  if (name == QLatin1String("dot")) return Dot();
  if (name == QLatin1String("hand")) return Hand();
  if (name == QLatin1String("about")) return About();
  if (name == QLatin1String("regstep1")) return SideStep();
  if (name == QLatin1String("right_top")) return CalendarBox();
  if (name == QLatin1String("right_bottom")) return BooksBox();
  if (name == QLatin1String("book")) return FlowPicture();
  if (name == QLatin1String("system")) return SystemPicture();
  if (name == QLatin1String("initial")) return InitialPicture();
  if (name == QLatin1String("report")) return ReportPicture();
  // A null image means there is no drawing for the name; EnsureSkinFiles skips such a key without
  // counting it as a failure.
  return {};
}

// Pixmaps need the running GUI application, unlike the QImage from DefaultPicture.
QPixmap DefaultPixmap(const QString& key) { return QPixmap::fromImage(DefaultPicture(key)); }

QIcon ProgramIcon() {
  QIcon icon;
  // Each size is drawn afresh from the shapes instead of being scaled from one picture, so the
  // small ones stay sharp.
  for (int size : {16, 24, 32, 48, 64}) icon.addPixmap(Glyph(QStringLiteral("app"), size));
  return icon;
}

}  // namespace ModSkin
