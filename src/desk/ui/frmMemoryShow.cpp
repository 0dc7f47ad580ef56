#include "desk/ui/frmMemoryShow.h"

#include <QCloseEvent>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "widgets/ui/ClickLabel.h"
#include "widgets/ui/DialogKeys.h"
#include "widgets/ui/Paper.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "desk/ui/frmMemory.h"
#include "desk/ui/frmMemoryEdit.h"

frmMemoryShow::frmMemoryShow(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmMemoryShow"));
  setWindowTitle(QStringLiteral("温馨提示"));
  // A title bar without buttons: the window goes away through 关闭(F12) only.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  Build();
  hide();
  setWindowIcon(ModCommon::GetIcon());
  ModColor::SetFormColor(this);
  ModWindows::Register(this);

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(kIntervalMs);
  connect(Timer1, &QTimer::timeout, this, &frmMemoryShow::ReadOut);
  Timer1->start();
}

void frmMemoryShow::Build() {
  Paper::Paint(this);
  lblTitle = Paper::Named(new QLabel(QStringLiteral("备忘录信息"), this), "lblTitle");
  QFont heading(QStringLiteral("宋体"));
  heading.setPointSizeF(10.5);
  heading.setBold(true);
  lblTitle->setFont(heading);
  Line1 = Paper::Named(new QFrame(this), "Line1");
  Line1->setFrameShape(QFrame::HLine);
  Line1->setFrameShadow(QFrame::Sunken);

  lblContent = Paper::Named(new ClickLabel(this), "lblContent");
  // The memo is the user's text, shown as typed: never read as markup.
  lblContent->setTextFormat(Qt::PlainText);
  lblContent->setWordWrap(true);
  lblContent->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  lblContent->setCursor(Qt::PointingHandCursor);

  cmdClose = Paper::Named(new QPushButton(QStringLiteral("关闭(F12)"), this), "cmdClose");
  cmdClose->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cmdClose);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 6, 10, 8);
  layout->setSpacing(4);
  layout->addWidget(lblTitle);
  layout->addWidget(Line1);
  layout->addWidget(lblContent, 1);
  layout->addLayout(buttons);
  setFixedSize(ModCommon::TwipsToPixels(4140), ModCommon::TwipsToPixels(1950));

  connect(lblContent, &ClickLabel::clicked, this, &frmMemoryShow::lblContent_Click);
  connect(cmdClose, &QPushButton::clicked, this, &frmMemoryShow::cmdClose_Click);
  ModDialogKeys::CloseKeys(this, [this] { cmdClose_Click(); });
}

void frmMemoryShow::ReadOut() {
  for (const ModMemory::Memo& memo : reminder_.ReadOut()) {
    lblContent->setText(ModMemoReminder::GetStr(memo.content));
    memoryId_ = QString::number(memo.id);
    // Placed once shown, when the window's frame is known and can be kept on the screen.
    show();
    SetOut();
    raise();
    frmMemory::Refresh();
  }
}

void frmMemoryShow::SetOut() {
  QPoint place(ModCommon::TwipsToPixels(11050), ModCommon::TwipsToPixels(8600));
  // On a screen too small for that place the window stays whole on the screen.
  if (const QScreen* screen = this->screen()) {
    const QRect free = screen->availableGeometry();
    const QSize size = frameGeometry().size().expandedTo(this->size());
    place.setX(std::clamp(place.x(), free.left(), std::max(free.left(), free.right() + 1 - size.width())));
    place.setY(std::clamp(place.y(), free.top(), std::max(free.top(), free.bottom() + 1 - size.height())));
  }
  move(place);
}

void frmMemoryShow::lblContent_Click() {
  if (memoryId_.isEmpty()) return;
  frmMemoryEdit::Open(QStringLiteral("Show"), memoryId_, QStringLiteral("备忘录详细信息"));
  hide();
}

void frmMemoryShow::Forget() {
  hide();
  memoryId_.clear();
  lblContent->clear();
}

void frmMemoryShow::cmdClose_Click() { hide(); }

void frmMemoryShow::closeEvent(QCloseEvent* event) {
  // Only the end of the program removes the reminder; a close (Alt+F4, unloading every window)
  // leaves it as it is.
  event->ignore();
}
