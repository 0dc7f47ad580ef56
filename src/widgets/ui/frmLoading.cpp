/*
 * Puts a wait box over the active window while data is read. Both public calls build, place and
 * paint it through Open; ShowForm also runs the load and unloads the box, while ShowMessage leaves
 * it open, to be found through the window registry the constructor enters it in.
 */
#include "widgets/ui/frmLoading.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"

frmLoading::frmLoading(QWidget* owner) : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("frmLoading"));
  setAttribute(Qt::WA_DeleteOnClose);
  setFixedSize(ModCommon::TwipsToPixels(3870) + 40, ModCommon::TwipsToPixels(750) + 6);
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, QColor(204, 222, 253));
  setPalette(palette);
  setWindowIcon(ModCommon::GetIcon());

  auto* shape = new QFrame(this);
  shape->setObjectName(QStringLiteral("Shape1"));
  shape->setFrameShape(QFrame::Box);
  shape->setStyleSheet(QStringLiteral("QFrame#Shape1 { border: 2px solid rgb(40, 90, 200); }"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(shape);
  auto* inner = new QVBoxLayout(shape);
  Label1_ = new QLabel(QStringLiteral("读取数据中,请稍候. . . . . ."), shape);
  Label1_->setObjectName(QStringLiteral("Label1"));
  Label1_->setAlignment(Qt::AlignCenter);
  Label1_->setStyleSheet(QStringLiteral("color: rgb(30, 70, 200);"));
  inner->addWidget(Label1_);
  ModWindows::Register(this);
}

frmLoading* frmLoading::Open(const QString& message) {
  QWidget* owner = QApplication::activeWindow();
  auto* box = new frmLoading(owner);
  if (!message.isEmpty()) box->Label1_->setText(message);
  if (owner) {
    // Both are screen coordinates, as the box is a window of its own: an 800 by 600 owner at (100,
    // 100) puts a 300 by 60 box at (350, 370).
    const QRect area = owner->geometry();
    box->move(area.center() - box->rect().center());
  } else {
    ModCommon::CenterForm(box);
  }
  box->show();
  // The load keeps this thread busy, so the box must be painted before it starts; other waiting
  // events run here too.
  QApplication::processEvents();
  return box;
}

void frmLoading::ShowForm(const std::function<void()>& load, const QString& message) {
  frmLoading* box = Open(message);
  if (load) load();
  // Leaves the registry at once; the deletion follows later, from the event loop.
  ModWindows::Unload(box);
}

void frmLoading::ShowMessage(const QString& message) { Open(message); }
