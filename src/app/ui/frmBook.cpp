/*
 * Shows the bookkeeping page: a flow picture with clickable steps on the left, and on the right a
 * strip holding a month calendar above the account books. Both groups of labels end up in one map
 * keyed by object name, and that name decides whether a label is enabled and what a click on it
 * does. Most clicks run a main window command, while voucher entry and voucher search are opened
 * here. The calendar redraws the same cells for each month and remembers the month shown, from
 * which the arrows step. The labels must be built before their states are set, and the cells
 * before a month is shown.
 */
#include "app/ui/PicturePage.h"
#include "app/ui/frmBook.h"

#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QFile>
#include <QHBoxLayout>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>

#include "accountsets/WrapFiles.h"
#include "app/MenuRules.h"
#include "app/MonthCalendar.h"
#include "vouchers/Posting.h"
#include "accountsets/SetGuards.h"
#include "widgets/TabManager.h"
#include "widgets/ui/ClickLabel.h"
#include "app/ui/MainCommands.h"
#include "app/ui/MenuFocus.h"
#include "app/ui/PageLayout.h"
#include "app/ui/Skin.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "data/Messages.h"
#include "data/ModLog.h"
#include "data/ProgramFolder.h"
#include "data/User.h"
#include "platform/Clock.h"

namespace {

// The command of the main window that each label runs (the same checks and messages).
const std::map<QString, QString>& LabelCommands() {
  // The keys must match the object names given to the labels from the layout tables; a label in
  // neither this map nor the two special cases does nothing when clicked.
  static const std::map<QString, QString> commands{
      {QStringLiteral("lblBillCheck"), QStringLiteral("MenuBillCheck")},
      {QStringLiteral("lblBillPost"), QStringLiteral("MenuPostBill")},
      {QStringLiteral("lblAutoBill"), QStringLiteral("MenuAutoBill")},
      {QStringLiteral("lblRate"), QStringLiteral("MenuAdjustRate")},
      {QStringLiteral("lblProfit"), QStringLiteral("MenuLossProfit")},
      {QStringLiteral("lblBillFinish"), QStringLiteral("MenuClose")},
      {QStringLiteral("lblBalance"), QStringLiteral("PanelBlance")},
      {QStringLiteral("lblAccount"), QStringLiteral("PanelAccountRest")},
      {QStringLiteral("lblRest"), QStringLiteral("MenuGenLed")},
      {QStringLiteral("lblDetail"), QStringLiteral("PanelDetail")},
      {QStringLiteral("lblComplex"), QStringLiteral("PanelCurrency")},
      {QStringLiteral("lblQuantity"), QStringLiteral("PanelQuantity")},
  };
  return commands;
}

// The window each label opens: the label is enabled once that window exists.
QString LabelWindow(const QString& label) {
  // These two labels run no main window command, so the window they need is named here.
  if (label == QLatin1String("lblBillNew")) return QStringLiteral("frmBillNew");
  if (label == QLatin1String("lblModifyBill")) return QStringLiteral("frmBillSearch");
  const auto it = LabelCommands().find(label);
  // An empty answer means that no window is required, and ApplyLabelStates then leaves the
  // decision to the rights alone.
  if (it == LabelCommands().end()) return {};
  const QStringList needs = ModMainCommands::Needs(it->second);
  // Where a command names several windows, the first one decides.
  return needs.isEmpty() ? QString() : needs.first();
}

// A picture file in the program folder wins; if it is absent or can't be read, a rounded bar is
// drawn instead.
QPixmap RowPicture(bool current) {
  const QString file = ProgramFolder::Path() + (current ? QStringLiteral("/CurrentRow.gif") : QStringLiteral("/NotCurrentRow.gif"));
  QPixmap picture(file);
  if (!picture.isNull()) return picture;
  // The same size as the bands made in BuildStrip, StripWidth - 20 by 24, so the drawn bar is
  // shown unstretched. The bar is 22 high and starts at 1, which leaves a clear line above and
  // below.
  QPixmap drawn(PageLayout::StripWidth - 20, 24);
  drawn.fill(Qt::transparent);
  QPainter p(&drawn);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(current ? QColor(255, 236, 210) : QColor(241, 246, 249));
  p.drawRoundedRect(QRectF(0, 1, drawn.width(), 22), 5, 5);
  return drawn;
}

ClickLabel* NavLabel(const QString& text, const char* name, const QString& tip, QWidget* parent) {
  auto* label = new ClickLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setToolTip(tip);
  label->setAlignment(Qt::AlignCenter);
  // A faint face of its own: the whole of it answers, so it shows where a click counts.
  label->setStyleSheet(
      QStringLiteral("color: white; background: rgba(255, 255, 255, 40); border-radius: 4px; font-weight: bold;"));
  label->setCursor(Qt::PointingHandCursor);
  return label;
}

}  // namespace

frmBook::frmBook(QWidget* parent) : QWidget(parent) {
  // The canvas is as wide as flow, gap and strip together, and as high as the taller of the flow
  // and the two stacked boxes of the strip.
  QWidget* canvas = PreparePicturePage(
      this, QStringLiteral("frmBook"), QStringLiteral("账务处理"),
      QSize(PageLayout::FlowWidth + PageLayout::StripGap + PageLayout::StripWidth,
            std::max(PageLayout::FlowHeight,
                     PageLayout::CalendarHeight + PageLayout::BoxGap + PageLayout::BooksHeight)));
  BuildFlow(canvas);
  BuildStrip(canvas);

  ModWindows::Register(this);
  // Walks the label map, so it has to follow BuildFlow and BuildStrip, which fill it.
  SetMenu();
  ModCommon::LoadImage(Imgbook_, QStringLiteral("book"));
  ModCommon::LoadPictureBox(picRightTop_, QStringLiteral("Right_Top"));
  ModCommon::LoadPictureBox(picRightBottom_, QStringLiteral("Right_Bottom"));
  // Also gives shown_ its first value, which the arrow labels need before they can step.
  ShowMonth(Platform::Today());
  for (const auto& [name, label] : labels_) ModCommon::LoadMouseIcon(label, QStringLiteral("MouseIcon"));
}

// The highlight may still refer to a label of this page. It is cleared here while the labels
// exist, since the child widgets are destroyed after this body has run.
frmBook::~frmBook() { ModMenuFocus::ResetHighlight(); }

void frmBook::BuildFlow(QWidget* canvas) {
  // The picture is created before the flow labels, which are its siblings on the canvas; later
  // siblings lie on top, so the labels stay visible and clickable.
  Imgbook_ = new QLabel(canvas);
  Imgbook_->setObjectName(QStringLiteral("Imgbook"));
  Imgbook_->setGeometry(0, 0, PageLayout::FlowWidth, PageLayout::FlowHeight);
  Imgbook_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Imgbook_->setPixmap(ModSkin::DefaultPixmap(QStringLiteral("book")));
  Imgbook_->setMouseTracking(true);
  Imgbook_->setAttribute(Qt::WA_NoMousePropagation);
  for (const PageLayout::Spot& s : PageLayout::kFlow) {
    // Four line breaks put the caption on the fifth line, and the bottom alignment holds it at the
    // foot of the label, leaving the part above free for the icon painted in the picture.
    auto* label = new ClickLabel(QStringLiteral("\n\n\n\n") + QString::fromUtf8(s.caption), canvas);
    label->setObjectName(QString::fromLatin1(s.name));
    label->setGeometry(s.x, s.y, PageLayout::FlowLabelWidth, PageLayout::FlowLabelHeight);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    label->setAttribute(Qt::WA_TranslucentBackground);
    QFont font = label->font();
    font.setPointSizeF(10.5);
    label->setFont(font);
    // Narrows the answering area from the whole label to the place of its icon.
    label->AnswerOnlyOver(PageLayout::FlowIconPlace());
    // The object name is the key by which the rights table, the command map and OnLabel know the
    // label.
    labels_[label->objectName()] = label;
  }
}

void frmBook::BuildStrip(QWidget* canvas) {
  const int left = PageLayout::FlowWidth + PageLayout::StripGap;
  picRight_ = new QLabel(canvas);
  picRight_->setObjectName(QStringLiteral("picRight"));
  picRight_->setGeometry(left, 0, PageLayout::StripWidth, canvas->height());
  picRight_->setMouseTracking(true);
  picRight_->setAttribute(Qt::WA_NoMousePropagation);
  // The filter lets eventFilter fold the strip and bring it back.
  picRight_->installEventFilter(this);

  picRightTop_ = new QLabel(picRight_);
  picRightTop_->setObjectName(QStringLiteral("picRightTop"));
  picRightTop_->setGeometry(0, 0, PageLayout::StripWidth, PageLayout::CalendarHeight);
  picRightTop_->setPixmap(ModSkin::DefaultPixmap(QStringLiteral("Right_Top")));
  picRightTop_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  auto* pre = NavLabel(QStringLiteral("<<"), "lblPreYear", QStringLiteral("前一年"), picRightTop_);
  auto* preMonth = NavLabel(QStringLiteral("<"), "lblPreMonth", QStringLiteral("前一月"), picRightTop_);
  auto* nextMonth = NavLabel(QStringLiteral(">"), "lblNextMonth", QStringLiteral("后一月"), picRightTop_);
  auto* next = NavLabel(QStringLiteral(">>"), "lblNextYear", QStringLiteral("后一年"), picRightTop_);
  pre->setGeometry(8, 7, 24, 20);
  preMonth->setGeometry(35, 7, 20, 20);
  nextMonth->setGeometry(PageLayout::StripWidth - 55, 7, 20, 20);
  next->setGeometry(PageLayout::StripWidth - 32, 7, 24, 20);
  // The arrows read shown_ at the moment of the click, so repeated clicks go on from the month now
  // displayed.
  connect(pre, &ClickLabel::clicked, this, [this] { ShowMonth(ModCalendar::PreviousYear(shown_)); });
  connect(next, &ClickLabel::clicked, this, [this] { ShowMonth(ModCalendar::NextYear(shown_)); });
  connect(preMonth, &ClickLabel::clicked, this, [this] { ShowMonth(ModCalendar::PreviousMonth(shown_)); });
  connect(nextMonth, &ClickLabel::clicked, this, [this] { ShowMonth(ModCalendar::NextMonth(shown_)); });
  auto* title = new ClickLabel(picRightTop_);
  title->setObjectName(QStringLiteral("strCurDate"));
  // The title runs from 56 to StripWidth - 56, one pixel clear of the month arrows, which end at
  // 55 and begin at StripWidth - 55.
  title->setGeometry(56, 6, PageLayout::StripWidth - 112, 22);
  title->setAlignment(Qt::AlignCenter);
  title->setStyleSheet(QStringLiteral("color: white; background: transparent; font-weight: bold;"));
  title->setToolTip(QStringLiteral("双击回到本月"));
  // Keeps the double click that returns to today from passing up to picRightTop_, where
  // eventFilter would fold the strip.
  title->setAttribute(Qt::WA_NoMousePropagation);
  connect(title, &ClickLabel::doubleClicked, this, [this] { ShowMonth(Platform::Today()); });
  strCurDate_ = title;

  // Weekday headings: 日 stands in the first column.
  const QStringList heads{QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"), QStringLiteral("四"),
                          QStringLiteral("五"), QStringLiteral("六"), QStringLiteral("日")};
  constexpr int cellW = 28;
  constexpr int cellH = 24;
  // Centres the seven columns, 196 pixels in all; the headings and the day cells share this left
  // edge.
  const int x0 = (PageLayout::StripWidth - 7 * cellW) / 2;
  for (int i = 0; i < 7; ++i) {
    auto* head = new QLabel(heads.at(i), picRightTop_);
    head->setObjectName(QStringLiteral("Label1_%1").arg(i));
    // Shifts the Monday-first list by one column: 一 (i = 0) goes to column 1, 六 (i = 5) to column
    // 6, and 日 (i = 6) wraps to column 0.
    const int column = (i + 1) % 7;
    head->setGeometry(x0 + column * cellW, 40, cellW, 20);
    head->setAlignment(Qt::AlignCenter);
    head->setStyleSheet(QStringLiteral("color: rgb(29, 63, 110); font-weight: bold; background: transparent;"));
  }
  // The bands are made before the day cells, so the numbers lie on top of them. Rows are 26 pixels
  // apart: row 0 starts at 62, row 5 at 192.
  for (int row = 0; row < 6; ++row) {
    auto* band = new QLabel(picRightTop_);
    band->setObjectName(QStringLiteral("imgMonth%1").arg(row));
    band->setGeometry(10, 62 + row * (cellH + 2), PageLayout::StripWidth - 20, cellH);
    // Stretches a row picture from a file of another size to fill the band.
    band->setScaledContents(true);
    imgMonth_[row] = band;
  }
  // 37 cells are enough for any month: with the first in the last column, six cells stay empty and
  // 31 days follow. Cells 35 and 36 are the sixth row. ShowMonth walks ModCalendar::CellCount
  // cells, so the two numbers must agree.
  for (int i = 0; i < 37; ++i) {
    auto* day = new QLabel(picRightTop_);
    day->setObjectName(QStringLiteral("lblDays%1").arg(i));
    // Each day sits inside its 28 by 24 cell with 2 pixels free at the sides and 1 above and
    // below, so the band shows around a highlighted day.
    day->setGeometry(x0 + (i % 7) * cellW + 2, 62 + (i / 7) * (cellH + 2) + 1, cellW - 4, cellH - 2);
    day->setAlignment(Qt::AlignCenter);
    lblDays_[i] = day;
  }

  picRightBottom_ = new QLabel(picRight_);
  picRightBottom_->setObjectName(QStringLiteral("picRight_Bottom"));
  picRightBottom_->setGeometry(0, PageLayout::CalendarHeight + PageLayout::BoxGap, PageLayout::StripWidth,
                               PageLayout::BooksHeight);
  picRightBottom_->setPixmap(ModSkin::DefaultPixmap(QStringLiteral("Right_Bottom")));
  picRightBottom_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  auto* lblBook = new QLabel(QStringLiteral("账 薄"), picRightBottom_);
  lblBook->setObjectName(QStringLiteral("lblBook"));
  lblBook->setGeometry(14, 6, 120, 26);
  lblBook->setStyleSheet(QStringLiteral("color: rgb(29, 63, 110); font-weight: bold; font-size: 11pt; background: transparent;"));
  // The book labels are children of the lower box, not of the canvas, so they move and are clipped
  // with the strip. They join the same map as the flow labels and follow the same rules for state
  // and clicks.
  for (const PageLayout::Spot& s : PageLayout::kBooks) {
    auto* label = new ClickLabel(QStringLiteral("\n\n\n\n") + QString::fromUtf8(s.caption), picRightBottom_);
    label->setObjectName(QString::fromLatin1(s.name));
    label->setGeometry(s.x, s.y, PageLayout::BookLabelWidth, PageLayout::BookLabelHeight);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->AnswerOnlyOver(PageLayout::BookIconPlace());
    labels_[label->objectName()] = label;
  }
  // The boxes cover most of the strip and receive the mouse in its place, so they need the filter
  // as well. Without tracking, moves would arrive only while a button is held, and a folded strip
  // would not open under the passing mouse.
  for (QLabel* box : {static_cast<QLabel*>(picRightTop_), static_cast<QLabel*>(picRightBottom_)}) {
    box->setMouseTracking(true);
    box->installEventFilter(this);
  }

  // Runs after both groups are in the map, so one loop connects the flow labels and the book
  // labels.
  for (auto& [name, label] : labels_) {
    label->setCursor(ModSkin::DefaultPointer());
    const QString control = name;
    connect(label, &ClickLabel::mouseMoved, this, [label] { ModMenuFocus::HighlightLabel(label); });
    connect(label, &ClickLabel::clicked, this, [this, control] { OnLabel(control); });
  }
}

// ---- labels ---------------------------------------------------------------------------------

void frmBook::SetMenu() { ApplyLabelStates(); }

// Every road that sets the labels comes here: the page's load, a new role, the return of the
// month-close window and the page coming to the front again. Each asks whether period 12 is
// closed, so that no road can bring the year-end steps back to a closed year.
void frmBook::ApplyLabelStates() {
  const ClsUser* user = ModCommon::CurrentUser();
  // With nobody logged on the rights are asked for 0. If the state of period 12 can't be told, the
  // year counts as closed.
  const std::map<QString, bool> allowed =
      ModMenuRules::BookPageLabels(user ? user->UserAuth : 0, ModSetGuards::IsPeriod12Closed().value_or(true));
  for (auto& [name, label] : labels_) {
    const QString window = LabelWindow(name);
    const bool exists = window.isEmpty() || ModWindows::HasFactory(window);
    const auto rule = allowed.find(name);
    // A label is enabled when the rules list it, the rules allow it and its window can be built.
    // One that the rules leave out is disabled.
    label->setEnabled(rule != allowed.end() && rule->second && exists);
  }
}

void frmBook::RefreshYearEndLabels() { ApplyLabelStates(); }

void frmBook::OnActivated() {
  // A minimized page leaves the tab selection and the label states as they are until it is
  // activated again.
  if (ModWindows::FrameOf(this) && ModWindows::FrameOf(this)->isMinimized()) return;
  ModTabManager::ActivateTab(windowTitle(), false);
  ApplyLabelStates();
}

// Voucher entry and voucher search are handled first because they have no entry in the command
// map; other names are looked up there, and an unknown name is ignored.
void frmBook::OnLabel(const QString& name) {
  if (name == QLatin1String("lblBillNew")) {
    EnterVoucher();
    return;
  }
  if (name == QLatin1String("lblModifyBill")) {
    // 查询修改 from the page is modal.
    QWidget* search = ModWindows::Create(QStringLiteral("frmBillSearch"), ModWindows::FindLoaded(QStringLiteral("frmMain")));
    if (!search) return;
    search->setWindowTitle(QStringLiteral("查询修改"));
    if (auto* tip = search->findChild<QLabel*>(QStringLiteral("lblTip"))) tip->setText(QStringLiteral("查询修改"));
    // The mode and the captions must be in place before exec, which doesn't return until the
    // dialog is closed.
    search->setProperty("SearchMode", QStringLiteral("SEARCH"));
    if (auto* dialog = qobject_cast<QDialog*>(search)) dialog->exec();
    // Taken off the registry before it is deleted, so that the registry holds no pointer to a
    // destroyed window. This page owns the window and creates a new one for each search.
    ModWindows::Unregister(search);
    delete search;
    return;
  }
  const auto it = LabelCommands().find(name);
  if (it == LabelCommands().end()) return;
  ModMainCommands::Run(it->second);
}

void frmBook::EnterVoucher() {
  // An open voucher window is brought forward as it stands: its mode, date and contents are not
  // touched, so a voucher being typed is not lost.
  if (QWidget* open = ModWindows::FindLoaded(QStringLiteral("frmBillNew"))) {
    ModWindows::ShowChildFront(open->objectName());
    return;
  }
  QWidget* voucher = ModWindows::Create(QStringLiteral("frmBillNew"), nullptr);
  if (!voucher) return;
  if (voucher->property("Mode").toString() != QStringLiteral("NEW")) voucher->setProperty("Mode", QStringLiteral("NEW"));
  if (auto* tip = voucher->findChild<QLabel*>(QStringLiteral("lblTip"))) tip->setText(QStringLiteral("凭证输入"));
  // DoNew is called by name through Qt's meta-object system, so this page doesn't need the voucher
  // class. Renaming it or changing its bool parameter would still compile here, but the call would
  // no longer find it.
  QMetaObject::invokeMethod(voucher, "DoNew", Q_ARG(bool, true));
  // The window must be added as a child first; the next line asks for it by name.
  ModWindows::AddChild(voucher);
  ModWindows::ShowChildFront(QStringLiteral("frmBillNew"));
  // The date is set after DoNew, so the end of the current period is what remains in the field.
  // The same date is kept as text: 31 March 2009 becomes 2009-03-31.
  const QDate end = ModAccountWrap::GetCurrentRangeEndDate();
  if (auto* date = voucher->findChild<QDateEdit*>(QStringLiteral("txtEnterDate"))) date->setDate(end);
  initialDate = end.toString(QStringLiteral("yyyy-MM-dd"));
}

// Posts the current period under a wait cursor and answers true for AllPosted alone; every other
// result counts as no. Qt stacks override cursors, so the one set here must be matched by one
// restore.
bool frmBook::YN() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const ModPosting::Result result = ModPosting::PostCurrentPeriod(ModPosting::ClosedYear::PostTwelve);
  QApplication::restoreOverrideCursor();
  return result == ModPosting::Result::AllPosted;
}

// ---- calendar -------------------------------------------------------------------------------

void frmBook::ShowMonth(const QDate& month) {
  // The layout gets both the month to show and today's date, since the highlight depends on today
  // and not on the month asked for.
  const ModCalendar::MonthView view = ModCalendar::Layout(month, Platform::Today());
  // Kept as the first of the month, a day that every month has, so stepping from 31 March starts
  // at 1 March and can't run into a missing 31st.
  shown_ = QDate(month.year(), month.month(), 1);
  for (int row = 0; row < 6; ++row) {
    imgMonth_[row]->setPixmap(RowPicture(row == view.currentRow));
    // Five rows stay visible, the sixth only on demand: a 31-day month starting in column 5 ends
    // in cell 35, the first one of that row.
    imgMonth_[row]->setVisible(row < 5 || view.sixthRowVisible);
  }
  for (int i = 0; i < ModCalendar::CellCount; ++i) {
    QLabel* cell = lblDays_[i];
    // If highlighted matches no cell, no day is marked.
    const bool today = i == view.highlighted;
    cell->setText(view.day[i] ? QString::number(view.day[i]) : QString());
    // Day 0 marks a cell outside the month; it is emptied and hidden, so nothing remains of the
    // month shown before.
    cell->setVisible(view.day[i] != 0);
    cell->setStyleSheet(today ? QStringLiteral("color: white; background: rgb(255, 143, 2); border-radius: 4px;")
                              : QStringLiteral("color: black; background: transparent;"));
    QFont font = cell->font();
    font.setBold(false);
    cell->setFont(font);
  }
  strCurDate_->setText(view.title);
}

// Moves that reach the page itself are not over a label, so the label lit by HighlightLabel goes
// dark again.
void frmBook::mouseMoveEvent(QMouseEvent* event) {
  ModMenuFocus::ResetHighlight();
  QWidget::mouseMoveEvent(event);
}

bool frmBook::eventFilter(QObject* watched, QEvent* event) {
  const bool strip = watched == picRight_ || watched == picRightTop_ || watched == picRightBottom_;
  if (strip) {
    // The right strip folds away on a double click and comes back under the mouse.
    constexpr int folded = 7;  // 100 twips
    // The width itself tells whether the strip is folded, with no separate flag. At 15 twips to
    // the pixel, 100 twips are 6.67, rounded to 7. The boxes inside keep their size and are merely
    // clipped, so unfolding needs no new layout.
    if (event->type() == QEvent::MouseButtonDblClick && picRight_->width() != folded) {
      picRight_->resize(folded, picRight_->height());
      return true;
    }
    // The 7 pixels left over still catch the mouse and open the strip. Unlike the double click,
    // the move is not used up and goes on to the widget.
    if (event->type() == QEvent::MouseMove && picRight_->width() == folded) {
      picRight_->resize(PageLayout::StripWidth, picRight_->height());
    }
  }
  return QWidget::eventFilter(watched, event);
}
