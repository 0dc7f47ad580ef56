/*
 * Builds the paper look from palettes rather than style sheets, apart from the gradient of the
 * side picture. MakeGuidePage nests its parts by parent, dialog to Picture1 to Frame1 to Label2,
 * so deleting the dialog frees them all.
 */
#include "widgets/ui/Paper.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace Paper {

QColor Color() { return QColor(247, 241, 227); }

void Paint(QWidget* widget, const QColor& color) {
  // The widget's palette is copied and one role changed, so its text and other colours stay as
  // they were.
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, color);
  widget->setPalette(palette);
  // A child widget normally lets its parent show through; without this the new colour would not be
  // painted.
  widget->setAutoFillBackground(true);
}

QLabel* Text(const char* name, const QString& text, QWidget* parent) {
  auto* label = Named(new QLabel(text, parent), name);
  label->setWordWrap(true);
  Paint(label);
  return label;
}

GuidePage MakeGuidePage(QWidget* dialog, const QString& introduction, const QString& note) {
  GuidePage page;
  // The side picture: the ledger's spine, drawn rather than loaded.
  page.Picture2 = Named(new QFrame(dialog), "Picture2");
  page.Picture2->setFixedWidth(96);
  // The selector matches the object name set above, so renaming the frame would lose the gradient
  // and border.
  page.Picture2->setStyleSheet(QStringLiteral(
      "QFrame#Picture2 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #2f6f9f, stop:1 #9cc3e0);"
      " border: 1px solid #7a8fa3; }"));

  page.Picture1 = Named(new QFrame(dialog), "Picture1");
  Paint(page.Picture1);
  page.Label1 = Text("Label1", introduction, page.Picture1);
  page.Frame1 = Named(new QGroupBox(QStringLiteral("注意"), page.Picture1), "Frame1");
  Paint(page.Frame1);
  page.Label2 = Text("Label2", note, page.Frame1);
  auto* frameLayout = new QVBoxLayout(page.Frame1);
  frameLayout->setContentsMargins(12, 8, 12, 10);
  frameLayout->addWidget(page.Label2);

  // The column is the layout of Picture1, so widgets a caller adds to it become children of that
  // frame.
  page.Column = new QVBoxLayout(page.Picture1);
  page.Column->setContentsMargins(0, 0, 0, 0);
  page.Column->setSpacing(12);
  page.Column->addWidget(page.Label1);
  page.Column->addWidget(page.Frame1);
  // The stretch takes the spare height, so whatever the caller appends sits at the bottom of the
  // page.
  page.Column->addStretch(1);
  return page;
}

}  // namespace Paper
