#include "opening/ui/frmInitialSelect.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "opening/InitMode.h"

namespace {

// The opening-balance window, as the main window's 手工录入 opens it.
void ShowOpeningBalances() {
  QWidget* window = ModWindows::FindLoaded(QStringLiteral("frmInitialData"));
  if (window) {
    window->setProperty("IsOpen", true);
  }
  ModWindows::ShowChildFront(QStringLiteral("frmInitialData"));
}

// A new voucher that keeps the date last used: the history before the start is entered as vouchers.
void ShowNewVoucher() {
  const QString name = QStringLiteral("frmBillNew");
  QWidget* voucher = ModWindows::FindLoaded(name);
  if (!voucher) {
    voucher = ModWindows::Create(name, nullptr);
    if (!voucher) return;
    ModWindows::AddChild(voucher);
  }
  if (voucher->property("Mode").toString() != QStringLiteral("NEW")) voucher->setProperty("Mode", QStringLiteral("NEW"));
  if (auto* tip = voucher->findChild<QLabel*>(QStringLiteral("lblTip"))) tip->setText(QStringLiteral("凭证输入"));
  QMetaObject::invokeMethod(voucher, "DoNew", Q_ARG(bool, false));
  ModWindows::ShowChildFront(name);
}

}  // namespace

frmInitialSelect::frmInitialSelect(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmInitialSelect"));
  setWindowTitle(QStringLiteral("初始余额"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(ModCommon::TwipsToPixels(4680), ModCommon::TwipsToPixels(1980));
  setAutoFillBackground(true);
  QPalette sand = palette();
  sand.setColor(QPalette::Window, QColor(247, 241, 227));
  setPalette(sand);

  const auto at = [](QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(ModCommon::TwipsToPixels(left), ModCommon::TwipsToPixels(top), ModCommon::TwipsToPixels(width),
                   ModCommon::TwipsToPixels(height));
  };
  Frame1_ = new QGroupBox(QStringLiteral("请选择初始余额方式"), this);
  Frame1_->setObjectName(QStringLiteral("Frame1"));
  at(Frame1_, 240, 240, 4215, 1095);
  // Positions inside the frame are the design's less the frame's own corner, and lower by the
  // height of the frame's caption, which Qt draws inside the frame: at the design's height the
  // choices sat on the frame's top line.
  balances_ = new QRadioButton(QStringLiteral("科目余额方式"), Frame1_);
  balances_->setObjectName(QStringLiteral("Option1_1"));
  at(balances_, 120, 480, 1455, 255);
  balances_->setChecked(true);
  vouchers_ = new QRadioButton(QStringLiteral("初始凭证方式"), Frame1_);
  vouchers_->setObjectName(QStringLiteral("Option1_0"));
  at(vouchers_, 1920, 480, 1455, 255);
  cmdConfirm_ = new QPushButton(QStringLiteral("确定(&N)"), this);
  cmdConfirm_->setObjectName(QStringLiteral("cmdConfirm"));
  // The two buttons end at the frame's right edge with a gap between them; at the designed places
  // they overlapped by a few pixels.
  at(cmdConfirm_, 2310, 1440, 1005, 375);
  cmdCancel_ = new QPushButton(QStringLiteral("关闭(F12)"), this);
  cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
  at(cmdCancel_, 3450, 1440, 1005, 375);
  connect(cmdConfirm_, &QPushButton::clicked, this, &frmInitialSelect::cmdConfirm_Click);
  connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);

  setWindowIcon(ModCommon::GetIcon());
  ModColor::SetFormColor(this);
  ModWindows::Register(this);
}

frmInitialSelect::~frmInitialSelect() { ModWindows::Unregister(this); }

void frmInitialSelect::cmdConfirm_Click() {
  const bool balances = balances_->isChecked();
  // The choice is recorded whatever the store says: the database has shown its own message, and the
  // window chosen still opens.
  Opening::SetInitMode(balances ? Opening::InitMode::Balances : Opening::InitMode::Vouchers);
  accept();
  balances ? ShowOpeningBalances() : ShowNewVoucher();
}

void frmInitialSelect::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F12 && event->modifiers() == Qt::NoModifier) {
    event->accept();
    reject();
    return;
  }
  QDialog::keyPressEvent(event);
}
