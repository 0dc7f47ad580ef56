#pragma once

#include <QColor>
#include <QString>

class QFrame;
class QGroupBox;
class QLabel;
class QVBoxLayout;
class QWidget;

// The sand-coloured "paper" the dialogs are drawn on, and the few controls they build the same way.
namespace Paper {

// RGB(247, 241, 227).
QColor Color();

// The widget fills its background with `color` (the paper unless told).
void Paint(QWidget* widget, const QColor& color = Color());

// A word-wrapped label on paper, named `name`.
QLabel* Text(const char* name, const QString& text, QWidget* parent);

// The widget, named `name`, for building a control in one expression.
template <typename T>
T* Named(T* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// A guide dialog's page: the drawn side picture (Picture2) beside a paper page (Picture1) with an
// introduction (Label1) over a "注意" box (Frame1) holding a note (Label2). The page's column
// `Column` has both texts and a stretch; the caller adds what follows them and lays out the two
// pictures.
struct GuidePage {
  QFrame* Picture2 = nullptr;
  QFrame* Picture1 = nullptr;
  QLabel* Label1 = nullptr;
  QGroupBox* Frame1 = nullptr;
  QLabel* Label2 = nullptr;
  QVBoxLayout* Column = nullptr;
};
GuidePage MakeGuidePage(QWidget* dialog, const QString& introduction, const QString& note);

}  // namespace Paper
