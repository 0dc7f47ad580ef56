/*
 * Lists currency rates in a grid, searches them by code, name and date, and adds, changes or
 * deletes through the rate editor and ModRateEntry. Every fill goes through bindData, which copies
 * the query result into the grid; FollowCurrentRow then puts the hidden serial of the current row
 * into serial_. Edit and Delete work from serial_ alone, so an empty one means there is no row to
 * act on. The editor reports back by calling bindData after a good save and by setting isChang_,
 * which makes OnActivated search again.
 */
#include "masterdata/ui/frmRateShow.h"

#include <tuple>
#include <QDateEdit>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "widgets/ui/ChildCloseKeys.h"
#include "accountsets/ui/WrapInfoForm.h"
#include "widgets/ui/TypingLimit.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "data/Messages.h"
#include "data/Recordset.h"
#include "data/VbFormat.h"
#include "masterdata/ModRate.h"
#include "masterdata/RateEntry.h"
#include "masterdata/ui/frmRateEdit.h"
#include "masterdata/ui/RestrictedEdit.h"
#include "masterdata/ui/ItemWidgets.h"

namespace {

// The last of the five grid columns. It has to match the place of the serial in the header labels
// and in the texts array of bindData, because FollowCurrentRow reads the serial from there.
constexpr int kSerialColumn = 4;


}  // namespace

frmRateShow::frmRateShow(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmRateShow"));
  ModChildKeys::CloseOnF12(this);
  setWindowTitle(QStringLiteral("汇率信息"));
  setWindowIcon(ModCommon::GetIcon());
  std::tie(lblTitle, Line1) = ModCommon::MakePageHeading(this, QStringLiteral("lblTitle"), QStringLiteral("汇率信息"));

  Picture2 = new QFrame(this);
  Picture2->setObjectName(QStringLiteral("Picture2"));
  PaintDialog(Picture2);

  fraSearch = new QGroupBox(QStringLiteral("查询条件"), Picture2);
  fraSearch->setObjectName(QStringLiteral("fraSearch"));
  const auto label = [this](const char* name, const QString& caption) {
    auto* l = new QLabel(caption, fraSearch);
    l->setObjectName(QString::fromLatin1(name));
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
  };
  lblRatCode = label("lblRatCode", QStringLiteral("币种代码："));
  txtRatCode = new RestrictedEdit(RestrictedEdit::Keys::AlphaNum, fraSearch);
  txtRatCode->setObjectName(QStringLiteral("txtRatCode"));
  ModCommon::LimitTyping(txtRatCode, 20);
  lblRatType = label("lblRatType", QStringLiteral("币种名称："));
  txtRatType = new RestrictedEdit(RestrictedEdit::Keys::Any, fraSearch);
  txtRatType->setObjectName(QStringLiteral("txtRatType"));
  ModCommon::LimitTyping(txtRatType, 20);
  lblRatDate = label("lblRatDate", QStringLiteral("日期："));
  DTRate = new QDateEdit(fraSearch);
  DTRate->setObjectName(QStringLiteral("DTRate"));
  DTRate->setCalendarPopup(true);
  DTRate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  cmdSearch = new QPushButton(QStringLiteral("查询(&F)"), fraSearch);
  cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
  cmdClear = new QPushButton(QStringLiteral("取消查询(&C)"), fraSearch);
  cmdClear->setObjectName(QStringLiteral("cmdClear"));
  auto* search = new QGridLayout(fraSearch);
  search->addWidget(lblRatCode, 0, 0);
  search->addWidget(txtRatCode, 0, 1);
  search->addWidget(cmdSearch, 0, 2);
  search->addWidget(lblRatType, 1, 0);
  search->addWidget(txtRatType, 1, 1);
  search->addWidget(cmdClear, 1, 2);
  search->addWidget(lblRatDate, 2, 0);
  search->addWidget(DTRate, 2, 1, Qt::AlignLeft);
  search->setColumnStretch(1, 1);
  search->setColumnMinimumWidth(2, 120);

  fraResult = new QGroupBox(QStringLiteral("结果列表"), Picture2);
  fraResult->setObjectName(QStringLiteral("fraResult"));
  dgRate = new QTableWidget(0, 5, fraResult);
  dgRate->setObjectName(QStringLiteral("dgRate"));
  dgRate->setHorizontalHeaderLabels({QStringLiteral("币种代码"), QStringLiteral("币种名称"), QStringLiteral("日期"),
                                     QStringLiteral("汇率"), QStringLiteral("序号")});
  // Hidden only from view: the items of this column still exist and can be read.
  dgRate->setColumnHidden(kSerialColumn, true);
  dgRate->setEditTriggers(QAbstractItemView::NoEditTriggers);
  dgRate->setSelectionBehavior(QAbstractItemView::SelectRows);
  // One whole row at a time, in keeping with the single serial that serial_ can hold.
  dgRate->setSelectionMode(QAbstractItemView::SingleSelection);
  dgRate->verticalHeader()->hide();
  dgRate->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  // The row height follows the font: a font 16 pixels high gives rows of 24.
  dgRate->verticalHeader()->setDefaultSectionSize(dgRate->fontMetrics().height() + 8);
  auto* result = new QVBoxLayout(fraResult);
  result->addWidget(dgRate);

  picCommand = new QFrame(Picture2);
  picCommand->setObjectName(QStringLiteral("picCommand"));
  cmdAdd = ModItemWindows::MakeButton(picCommand, "cmdAdd", QStringLiteral("新增(F2)"));
  cmdUpdate = ModItemWindows::MakeButton(picCommand, "cmdUpdate", QStringLiteral("修改(&E)"));
  cmdDelete = ModItemWindows::MakeButton(picCommand, "cmdDelete", QStringLiteral("删除(F4)"));
  QHBoxLayout* commands = ModItemWindows::ButtonRow({cmdAdd, cmdUpdate, cmdDelete}, {});
  commands->setContentsMargins(0, 0, 0, 0);
  picCommand->setLayout(commands);

  // The labels stay transparent on their beige frame.
  for (QWidget* w : std::initializer_list<QWidget*>{fraSearch, fraResult, picCommand}) PaintDialog(w);
  auto* inner = new QVBoxLayout(Picture2);
  inner->addWidget(fraSearch);
  inner->addWidget(fraResult, 1);
  inner->addWidget(picCommand);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblTitle, 0, Qt::AlignLeft);
  layout->addWidget(Line1);
  layout->addWidget(Picture2, 1);

  connect(cmdSearch, &QPushButton::clicked, this, &frmRateShow::cmdSearch_Click);
  connect(cmdClear, &QPushButton::clicked, this, &frmRateShow::cmdClear_Click);
  connect(cmdAdd, &QPushButton::clicked, this, &frmRateShow::Add);
  connect(cmdUpdate, &QPushButton::clicked, this, &frmRateShow::Change);
  connect(cmdDelete, &QPushButton::clicked, this, &frmRateShow::Delete);
  // Keeps serial_ in step as the user moves through the grid. bindData blocks this signal and
  // calls FollowCurrentRow itself.
  connect(dgRate, &QTableWidget::currentCellChanged, this, [this] { FollowCurrentRow(); });
  connect(dgRate, &QTableWidget::cellDoubleClicked, this, [this] { Edit(false); });
  // The filter gives these widgets the page's F2 and F4, and gives Enter a meaning of its own in
  // the two text boxes and the grid.
  for (QWidget* w : std::initializer_list<QWidget*>{txtRatCode, txtRatType, DTRate, dgRate}) w->installEventFilter(this);

  ModWindows::Register(this);
  // The first list uses the same empty criteria as cmdClear_Click. The day put into DTRate below
  // has no effect until a search is run.
  bindData(QString(), QString(), QDate());
  isChang_ = false;
  firstActivation_ = true;
  // A start the damage kept from being read leaves the picker's own day.
  if (const QDate start = ModRate::DefaultRateDate(); start.isValid()) DTRate->setDate(start);
  ModColor::SetFormColor(this);
}

// Replaces the grid's contents with the rows found and makes the first one current. After a failed
// query the grid and serial_ both stay as they were, so they still belong together.
void frmRateShow::bindData(const QString& code, const QString& name, const QDate& date) {
  const std::optional<Recordset> rs = ModRate::SearchRates(code, name, date);
  // A query that fails is told and leaves the grid as it was, as the item lists do.
  if (!rs) {
    ModCommon::ShowInternalError();
    return;
  }
  // Clearing, resizing and choosing a cell would emit currentCellChanged while the rows are only
  // partly filled. The signals stay blocked to the end of the method, which is why
  // FollowCurrentRow is called by hand.
  const QSignalBlocker block(dgRate);
  dgRate->clearContents();
  dgRate->setRowCount(rs->RecordCount());
  for (int row = 0; row < rs->RecordCount(); ++row) {
    // The serial is field 0 of the record but goes into the last column. A record of 7, code,
    // name, date, 6.5 becomes code, name, date, 6.5000, 7.
    const QString texts[5] = {rs->Value(row, 1).ToString(), rs->Value(row, 2).ToString(), rs->Value(row, 3).ToString(),
                              ModFormat::FormatNumber(rs->Value(row, 4).ToDouble(), QStringLiteral("0.0000")),
                              rs->Value(row, 0).ToString()};
    for (int column = 0; column < 5; ++column) {
      // The table owns the items it is given, and clearContents above has deleted those of the
      // previous fill.
      auto* item = new QTableWidgetItem(texts[column]);
      if (column == 3) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      dgRate->setItem(row, column, item);
    }
  }
  // With no records nothing is made current, and FollowCurrentRow then empties serial_.
  if (rs->RecordCount() > 0) dgRate->setCurrentCell(0, 0);
  FollowCurrentRow();
}

void frmRateShow::FollowCurrentRow() {
  const int row = dgRate->currentRow();
  // currentRow is -1 when no cell is current, so the row is checked before its item is read. A
  // missing item also ends in an empty serial_, which makes Edit and Delete do nothing.
  const QTableWidgetItem* item = row >= 0 && row < dgRate->rowCount() ? dgRate->item(row, kSerialColumn) : nullptr;
  serial_ = item ? item->text() : QString();
}

// The date box always holds some day, so a search always passes a date, even with both text boxes
// empty. Only a call with QDate() leaves the date out.
void frmRateShow::cmdSearch_Click() { bindData(txtRatCode->text(), txtRatType->text(), DTRate->date()); }

// DTRate keeps its day: the list is shown without a date now, but the next search uses that day
// again.
void frmRateShow::cmdClear_Click() {
  txtRatCode->clear();
  txtRatType->clear();
  bindData(QString(), QString(), QDate());
}

// The result is not needed here. Open looks up the loaded list itself and connects the editor's
// signals to it, so the grid is refreshed from there.
void frmRateShow::Add() { frmRateEdit::Open(QStringLiteral("NEW"), QString(), QStringLiteral("新增汇率"), window()); }

void frmRateShow::Change() { Edit(true); }

void frmRateShow::Edit(bool fromButton) {
  if (serial_.isEmpty()) return;
  // serial_ is passed by reference, and a save changes it through bindData while the editor is
  // still running. Open therefore has to copy it with SetSendId before exec and must not read the
  // parameter afterwards.
  frmRateEdit::Open(QStringLiteral("EDIT"), serial_, QStringLiteral("修改汇率"), window());
  // Only the button has taken the focus away from the grid; a double-click or Enter starts in the
  // grid itself.
  if (fromButton) dgRate->setFocus();
}

void frmRateShow::Delete() {
  if (serial_.isEmpty()) return;
  const ModRateEntry::DeleteResult result = ModRateEntry::DeleteCurrency(serial_);
  // A failed delete reads the list again as well, so the grid shows what is stored now. The search
  // uses the criteria in the boxes, and any other result leaves the grid alone.
  if (result == ModRateEntry::DeleteResult::Deleted || result == ModRateEntry::DeleteResult::Failed) cmdSearch_Click();
}

void frmRateShow::OnActivated() {
  // Returning this early keeps firstActivation_ set, so the code box still gets the focus on the
  // first activation that is not minimized.
  if (isMinimized()) return;
  if (firstActivation_) {
    if (txtRatCode->isEnabled() && txtRatCode->isVisible()) txtRatCode->setFocus();
    firstActivation_ = false;
  }
  // The flag is set for each save the user asks for, even one that was refused. The search runs
  // with the criteria in the boxes, unlike the unfiltered refill that follows a good save.
  if (isChang_) cmdSearch_Click();
}

void frmRateShow::keyPressEvent(QKeyEvent* event) {
  if (ModCommon::IsPlainKey(event) && event->key() == Qt::Key_F2) {
    Add();
    return;
  }
  if (ModCommon::IsPlainKey(event) && event->key() == Qt::Key_F4) {
    Delete();
    return;
  }
  QWidget::keyPressEvent(event);
}

bool frmRateShow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Applies to all four watched widgets. Returning true ends the event there, so it cannot
    // travel up to keyPressEvent and start the action a second time.
    if (ModCommon::IsPlainKey(key) && (key->key() == Qt::Key_F2 || key->key() == Qt::Key_F4)) {
      keyPressEvent(key);
      return true;
    }
    // Enter leads from the code to the name and on to the date. In the date box it is not caught
    // here and goes to the box itself.
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (enter && watched == txtRatCode) {
      txtRatType->setFocus();
      return true;
    }
    if (enter && watched == txtRatType) {
      DTRate->setFocus();
      return true;
    }
    if (enter && watched == dgRate) {
      Edit(false);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}
