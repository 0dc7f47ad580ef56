/*
 * Shows the journal rows of one month and one business, picked in two boxes, and passes a
 * double-clicked row on to the entry window. A pick in either box runs Reload, which hands both
 * values to setSpread, where the core fills the grid's model. The constructor fills the boxes
 * before its first Reload, because Reload does nothing while a box shows no text. A double click
 * goes through OpenRow, which places the cursor and checks the date, to doUpdate, which takes the
 * record's id from the current row.
 */
#include "entry/ui/frmServiceList.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QVBoxLayout>
#include <tuple>

#include "widgets/ui/Paper.h"
#include "widgets/ui/WaitCursor.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "data/Messages.h"
#include "entry/ServiceJournalList.h"
#include "grid/ui/SpreadGrid.h"
#include "report/GridModel.h"

namespace {

namespace Journal = ServiceJournalList;

}  // namespace

frmServiceList::frmServiceList(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmServiceList"));
  setWindowTitle(QStringLiteral("流水帐"));
  setWindowIcon(ModCommon::GetIcon());
  Build();
  FillBoxes();
  Reload();
  ModColor::SetFormColor(this);
  ModWindows::Register(this);
}

const GridModel& frmServiceList::List() const { return fpSpread1->Model(); }

void frmServiceList::Build() {
  std::tie(lblTip, linSep) = ModCommon::MakePageHeading(this, QStringLiteral("lblTip"), QStringLiteral("流水账"));
  // MakePageHeading is given a name for the label only, so the line gets its name here.
  linSep->setObjectName(QStringLiteral("linSep"));

  ComboMonth = Paper::Named(new QComboBox(this), "ComboMonth");
  ComboMonth->setMinimumWidth(ModCommon::TwipsToPixels(1000));
  ComboService = Paper::Named(new QComboBox(this), "ComboService");
  ComboService->setMinimumWidth(ModCommon::TwipsToPixels(3600));
  ComboService->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  auto* boxes = new QHBoxLayout;
  boxes->setSpacing(6);
  boxes->addWidget(new QLabel(QStringLiteral("月份："), this));
  boxes->addWidget(ComboMonth);
  boxes->addSpacing(24);
  boxes->addWidget(new QLabel(QStringLiteral("业务："), this));
  boxes->addWidget(ComboService);
  boxes->addStretch(1);

  fpSpread1 = Paper::Named(new SpreadGrid(this), "fpSpread1");
  Journal::Prepare(fpSpread1->Model());
  fpSpread1->SetOperationMode(SpreadGrid::OperationMode::RowMode);

  Picture1 = Paper::Named(new QFrame(this), "Picture1");
  cmdCopyData = ModCommon::MakeRowButton("cmdCopyData", QStringLiteral("复制数据到Excel(&C)"), Picture1, ModCommon::TwipsToPixels(1800));
  cmdReturnMenu = ModCommon::MakeRowButton("cmdReturnMenu", QStringLiteral("返回菜单(&E)"), Picture1, ModCommon::TwipsToPixels(1800));
  auto* buttons = new QHBoxLayout(Picture1);
  buttons->setContentsMargins(0, 0, 0, 0);
  buttons->addStretch(1);
  buttons->addWidget(cmdCopyData);
  buttons->addWidget(cmdReturnMenu);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(10, 8, 10, 10);
  layout->setSpacing(6);
  layout->addWidget(lblTip, 0, Qt::AlignLeft);
  layout->addWidget(linSep);
  layout->addLayout(boxes);
  layout->addWidget(fpSpread1, 1);
  layout->addWidget(Picture1);
  setMinimumSize(ModCommon::TwipsToPixels(10800), ModCommon::TwipsToPixels(6800));

  // The user's pick reloads the list; the boxes being filled do not.
  connect(ComboMonth, &QComboBox::activated, this, &frmServiceList::Reload);
  // activated is sent for a pick by the user and not for a change made in code, so FillBoxes can
  // run after this connection without loading the list.
  connect(ComboService, &QComboBox::activated, this, &frmServiceList::Reload);
  connect(fpSpread1, &SpreadGrid::cellDoubleClicked, this, [this](int row, int) { OpenRow(row); });
  connect(cmdCopyData, &QPushButton::clicked, this, &frmServiceList::CopyData);
}

// If the names cannot be read, the entry for all businesses still goes in; with an empty box
// Reload would never load anything.
void frmServiceList::FillBoxes() {
  if (const std::optional<QStringList> names = Journal::ServiceNames()) {
    ComboService->addItems(*names);
  } else {
    ComboService->addItem(Journal::kAllServices);
  }
  ComboService->setCurrentIndex(0);
  for (const int month : Journal::Months()) ComboMonth->addItem(QString::number(month));
  // The last month is picked at the start. Without months the index is -1, the box shows no text
  // and Reload leaves the grid alone.
  ComboMonth->setCurrentIndex(ComboMonth->count() - 1);
}

void frmServiceList::Reload() {
  if (ComboMonth->currentText().isEmpty() || ComboService->currentText().isEmpty()) return;
  setSpread(ComboMonth->currentText().toInt(), ComboService->currentText());
}

void frmServiceList::setSpread(int month, const QString& business) {
  // Lives until the function returns and so covers the whole load.
  const WaitCursor wait;
  // CopyData leaves the grid in Normal mode; this brings row mode back with the next load, as
  // OpenRow does on a double click.
  fpSpread1->SetOperationMode(SpreadGrid::OperationMode::RowMode);
  Journal::Load(fpSpread1->Model(), month, business);
}

void frmServiceList::OpenRow(int row) {
  if (row < 1 || row > List().RowCount()) return;
  fpSpread1->SetOperationMode(SpreadGrid::OperationMode::RowMode);
  // doUpdate reads the current row and takes no argument, so the cursor has to be on the clicked
  // row before it is called.
  fpSpread1->SetCurrentCell(row, Journal::kColText);
  // The hidden column holds the date as ISO text. If it does not parse, or the core refuses a
  // change for that date, the cursor stays on the row and nothing opens.
  const QDate date = QDate::fromString(List().Text(row, Journal::kColHideDate), Qt::ISODate);
  if (!date.isValid() || !Journal::MayChange(date)) return;
  doUpdate();
}

// Tests the row range itself, since it can be called without OpenRow; the date is checked in
// OpenRow only.
void frmServiceList::doUpdate() {
  const int row = fpSpread1->CurrentRow();
  if (row < 1 || row > List().RowCount()) return;
  bool ok = false;
  const qint32 id = List().Text(row, Journal::kColMasterId).toInt(&ok);
  if (!ok) return;
  // The entry window loads the record itself; a record open there is replaced.
  QWidget* entry = ModWindows::ShowChildFront(QStringLiteral("frmInputService"));
  // The window is known only as a QWidget, so OpenRecord is called by name and must stay invokable
  // there with one qint32. A missing window and a failed call end in the same error.
  if (!entry || !QMetaObject::invokeMethod(entry, "OpenRecord", Q_ARG(qint32, id))) ModCommon::ShowInternalError();
}

void frmServiceList::CopyData() {
  // The grid stays in this mode after the copy, and also when the list is empty.
  fpSpread1->SetOperationMode(SpreadGrid::OperationMode::Normal);
  if (List().RowCount() == 0) return;
  fpSpread1->SelectBlock(Grid::CellRange::Block(1, Journal::kColDate, List().RowCount(), Journal::kColText));
  fpSpread1->CopySelection();
}

void frmServiceList::OnActivated() {
  // Only the first activation may move the focus; later ones leave it where the user had it. The
  // flag is cleared even if the button cannot take the focus.
  if (firstActivation_) {
    firstActivation_ = false;
    if (cmdReturnMenu->isEnabled() && cmdReturnMenu->isVisible()) cmdReturnMenu->setFocus();
  }
  Reload();
}
