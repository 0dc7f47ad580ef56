/*
 * Edits the orientation and margins of one grid and gives access to the printer dialog. The owner
 * calls SetSheetPrint before exec(), which turns the stored twips into inches in the boxes;
 * Confirm turns them back and writes them to the same grid. The boxes are indexed left, right,
 * top, bottom in the constructor, in SetSheetPrint and in Confirm, so a change of that order has
 * to be made in all three. The printer dialog works on the shared printer, not on the grid.
 */
#include "grid/ui/frmPrintSetup.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

#include "data/Messages.h"
#include "widgets/ui/Paper.h"
#include "grid/ui/PdfPrintJob.h"
#include "grid/ui/PrintDevice.h"
#include "report/GridModel.h"

namespace {

// A small sheet of paper with a letter on it, upright or lying.
QPixmap PagePicture(bool landscape) {
  const QSize size = landscape ? QSize(34, 24) : QSize(24, 34);
  // Two pixels larger than the sheet: the outline starts at 0.5 and is one pixel wide, so its
  // right and lower edges would be cut off in a picture of the bare size.
  QPixmap picture(size + QSize(2, 2));
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(90, 90, 90), 1));
  painter.setBrush(Qt::white);
  painter.drawRect(QRectF(0.5, 0.5, size.width(), size.height()));
  QFont font = painter.font();
  font.setPixelSize(16);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(QColor(40, 40, 120));
  painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, QStringLiteral("A"));
  return picture;
}

}  // namespace

frmPrintSetup::frmPrintSetup(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmPrintSetup"));
  setWindowTitle(QStringLiteral("打印设置"));
  Paper::Paint(this);

  fraOrientation = new QGroupBox(QStringLiteral("方向"), this);
  fraOrientation->setObjectName(QStringLiteral("fraOrientation"));
  Paper::Paint(fraOrientation);
  auto* orientation = new QGridLayout(fraOrientation);
  const QString captions[2] = {QStringLiteral("纵向"), QStringLiteral("横向")};
  for (int i = 0; i < 2; ++i) {
    auto* picture = new QLabel(fraOrientation);
    picture->setPixmap(PagePicture(i == 1));
    porientation[i] = new QRadioButton(captions[i], fraOrientation);
    porientation[i]->setObjectName(QStringLiteral("porientation_%1").arg(i));
    Paper::Paint(porientation[i]);
    orientation->addWidget(picture, i, 0);
    orientation->addWidget(porientation[i], i, 1);
  }

  fraMargin = new QGroupBox(QStringLiteral("页边距 (inch)"), this);
  fraMargin->setObjectName(QStringLiteral("fraMargin"));
  Paper::Paint(fraMargin);
  auto* margins = new QGridLayout(fraMargin);
  const QString labels[4] = {QStringLiteral("左:"), QStringLiteral("右:"), QStringLiteral("上:"), QStringLiteral("下:")};
  for (int i = 0; i < 4; ++i) {
    pagemargin[i] = new QLineEdit(fraMargin);
    pagemargin[i]->setObjectName(QStringLiteral("pagemargin_%1").arg(i));
    // One digit, a point, two digits; "_" marks a place not yet typed.
    pagemargin[i]->setInputMask(QStringLiteral("0.00;_"));
    pagemargin[i]->setFixedWidth(56);
    // Two pairs of label and box to a row. For i = 3 this gives row 1 with the label in column 2
    // and the box in column 3.
    margins->addWidget(new QLabel(labels[i], fraMargin), i / 2, (i % 2) * 2);
    margins->addWidget(pagemargin[i], i / 2, (i % 2) * 2 + 1);
  }

  cmdprint = new QPushButton(QStringLiteral("确定(&N)"), this);
  cmdprint->setObjectName(QStringLiteral("cmdprint"));
  cmdPrinterSetup = new QPushButton(QStringLiteral("打印机设置(&S)"), this);
  cmdPrinterSetup->setObjectName(QStringLiteral("cmdPrinterSetup"));
  cmdCancel = new QPushButton(QStringLiteral("取消(ESC)"), this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  // Leaves Enter to keyPressEvent; an auto-default button would be pressed from a margin box
  // instead of the focus moving on.
  for (QPushButton* button : {cmdprint, cmdPrinterSetup, cmdCancel}) button->setAutoDefault(false);

  auto* groups = new QHBoxLayout;
  groups->addWidget(fraOrientation);
  groups->addWidget(fraMargin, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cmdprint);
  buttons->addWidget(cmdPrinterSetup);
  buttons->addWidget(cmdCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(groups);
  layout->addLayout(buttons);

  connect(cmdprint, &QPushButton::clicked, this, &frmPrintSetup::Confirm);
  connect(cmdPrinterSetup, &QPushButton::clicked, this, &frmPrintSetup::PrinterSetup);
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  // Comes after the layouts are filled, because sizeHint depends on them. The size is at least 308
  // by 205 and larger if captions or font need it.
  setFixedSize(sizeHint().expandedTo(QSize(308, 205)));
}

// The pointer is kept but not owned, so the grid has to outlive the dialog. With null the boxes
// stay blank and Confirm writes nothing.
void frmPrintSetup::SetSheetPrint(GridModel* grid) {
  grid_ = grid;
  if (grid == nullptr) return;
  const Grid::PrintSettings& print = grid->Print();
  // Rounds to whole twips before dividing, then gives two decimals to match the input mask: 1080
  // twips show as "0.75".
  auto inches = [](double twips) { return QString::number(std::round(twips) / 1440.0, 'f', 2); };
  pagemargin[0]->setText(inches(print.marginLeft));
  pagemargin[1]->setText(inches(print.marginRight));
  pagemargin[2]->setText(inches(print.marginTop));
  pagemargin[3]->setText(inches(print.marginBottom));
  // Both 0 and 1 count as upright and any other value as lying. Confirm writes only 1 or 2, so a
  // stored 0 becomes 1 once the dialog is confirmed.
  const bool portrait = print.orientation == 0 || print.orientation == 1;
  porientation[portrait ? 0 : 1]->setChecked(true);
}

void frmPrintSetup::Confirm() {
  if (grid_ != nullptr) {
    auto twips = [this](int box) {
      // displayText keeps the "_" of an untyped place, while text() would leave it out and shift
      // the digits. "1._5" is thus read as 1.05, or 1512 twips, and not as 1.5; a blank box counts
      // as 0.
      QString text = pagemargin[box]->displayText();
      text.replace(QLatin1Char('_'), QLatin1Char('0'));
      return text.toDouble() * 1440.0;
    };
    Grid::PrintSettings& print = grid_->Print();
    print.marginTop = twips(2);
    print.marginBottom = twips(3);
    print.marginLeft = twips(0);
    print.marginRight = twips(1);
    print.orientation = porientation[0]->isChecked() ? 1 : 2;
  }
  accept();
}

void frmPrintSetup::PrinterSetup() {
  // Accepting this dialog changes the shared printer at once, without waiting for Confirm.
  QPrintDialog dialog(&PrintDevice::Printer(), this);
  dialog.setWindowTitle(QStringLiteral("打印机设置"));
  if (dialog.exec() != QDialog::Accepted) return;
  // Told where the file is chosen; the print itself refuses it again whatever comes between.
  if (const QString refusal = PrintDevice::OutputFileRefusal(); !refusal.isEmpty()) {
    ModCommon::ShowMsg(refusal, Msg::OKOnly | Msg::Exclamation);
  }
}

void frmPrintSetup::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // Enter moves on to the next control; on a button it presses the button.
    if (auto* button = qobject_cast<QPushButton*>(focusWidget())) {
      button->click();
    } else {
      focusNextChild();
    }
    // Enter ends here and never reaches QDialog, whereas Escape goes on to it and rejects the
    // form.
    return;
  }
  QDialog::keyPressEvent(event);
}
