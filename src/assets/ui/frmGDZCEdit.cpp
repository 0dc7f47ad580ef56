// The asset card window: its controls, loading a card, the code lists and the account lists.
// The figure boxes are in frmGDZCEditBoxes.cpp, 确定 and the vouchers in frmGDZCEditSave.cpp.

#include "assets/ui/frmGDZCEdit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "accounts/AccountLookups.h"
#include "accounts/ClsAccount.h"
#include "accounts/ui/frmAccountSelect.h"
#include "accountsets/AccountWrap.h"
#include "accountsets/WrapFiles.h"
#include "widgets/ui/NoPaste.h"
#include "widgets/ui/Paper.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "assets/ui/frmType.h"
#include "data/DateText.h"
#include "data/Messages.h"

using CardFigures::Box;

namespace {

// These are tab positions, fixed by the order of the addTab calls in Build; the figure page lies
// between them at 1. Reordering the tabs means changing these numbers, or Load would open and hide
// the wrong pages.
constexpr int kBasicPage = 0;
constexpr int kOpeningPage = 2;

QLabel* Caption(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

// Shows the star beside a box while the user may fill the box: while it is enabled and, for a
// text box, not read-only. A card on file locks boxes as it loads and as it is stored.
class StarFollower : public QObject {
 public:
  // The star owns the follower, so both go together. Follow runs once here because no event
  // arrives for the state the box is already in.
  StarFollower(QWidget* box, QLabel* star) : QObject(star), box_(box), star_(star) {
    box->installEventFilter(this);
    Follow();
  }

 protected:
  // Qt sends both events after the state has changed, so Follow reads the new state. The base call
  // lets the event go on to the box and to the window's own filter on it.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::ReadOnlyChange) Follow();
    return QObject::eventFilter(watched, event);
  }

 private:
  // isEnabled is also false while a parent widget is disabled, so the star goes then too. For a
  // combo or a date box the cast gives null and only the enabled state counts.
  void Follow() {
    const auto* text = qobject_cast<const QLineEdit*>(box_);
    star_->setVisible(box_->isEnabled() && !(text && text->isReadOnly()));
  }

  QWidget* box_;
  QLabel* star_;
};

// The red mark beside a box the user fills, shown while the box takes input.
QLabel* StarFor(QWidget* box, QWidget* parent) {
  auto* star = new QLabel(QStringLiteral("*"), parent);
  star->setStyleSheet(QStringLiteral("color: red;"));
  star->setFixedWidth(10);
  star->setBuddy(box);
  // No pointer is kept: the follower hangs on the star as its QObject parent and is deleted with
  // it.
  new StarFollower(box, star);
  return star;
}

// The code-list editor's key of each list.
QString KeyOf(int list) {
  // The reverse of ListOf; the two must name the same keys. An unknown list gives an empty key.
  switch (list) {
    case ClsCommonKind::AssetCategories: return QStringLiteral("GDZCType");
    case ClsCommonKind::AcquisitionMethods: return QStringLiteral("GDZCAddType");
    case ClsCommonKind::UseStates: return QStringLiteral("GDZCUseType");
    default: return QString();
  }
}

// An unknown key gives 0, which getComboTypeItem takes as nothing to refill, so no real list may
// have the id 0.
int ListOf(const QString& key) {
  if (key == QLatin1String("GDZCType")) return ClsCommonKind::AssetCategories;
  if (key == QLatin1String("GDZCAddType")) return ClsCommonKind::AcquisitionMethods;
  if (key == QLatin1String("GDZCUseType")) return ClsCommonKind::UseStates;
  return 0;
}

// "code - full name", the way the account lists and the expense account show an account.
QString AccountText(const QString& code) {
  return code + QStringLiteral(" - ") + ModAccount::GetAccountFullName(code);
}

// One card page: the paper colour and the grid every page lays its boxes out on.
QGridLayout* PageGrid(QWidget* page) {
  Paper::Paint(page);
  auto* grid = new QGridLayout(page);
  grid->setContentsMargins(16, 14, 16, 14);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(10);
  return grid;
}

}  // namespace

// Only the empty window is built here. The card is read at the first showing, so mode, code, card
// list and card have to be set between construction and show.
frmGDZCEdit::frmGDZCEdit(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmGDZCEdit"));
  setWindowTitle(QStringLiteral("固定资产"));
  setWindowIcon(ModCommon::GetIcon());
  Paper::Paint(this);
  Build();
  ModColor::SetFormColor(this);
  ModWindows::Register(this);
}

// When a card window is already loaded it is returned as it stands and the parent argument is not
// used.
QWidget* frmGDZCEdit::Shared(QWidget* parent) {
  if (QWidget* loaded = ModWindows::FindLoaded(QStringLiteral("frmGDZCEdit"))) return loaded;
  return new frmGDZCEdit(parent);
}

// The caption is kept as well as shown, because Load writes the window title again from
// frmCaption_.
void frmGDZCEdit::SetFrmCaption(const QString& caption) {
  frmCaption_ = caption;
  setWindowTitle(caption);
}

// --- building -------------------------------------------------------------------------------------

QLineEdit* frmGDZCEdit::FigureBox(Box box, const char* name, bool typed, int maxLength) {
  // Makes one figure box, files it under its Box value and hooks it to the change handler and the
  // event filter. A box that is not typed is read-only and out of the tab order, but its changes
  // are still reported.
  auto* edit = Paper::Named(new QLineEdit(this), name);
  edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // The limit goes into a table and not into QLineEdit's maxLength, which would also cut the text
  // the window writes itself. A length of 0 enters no limit.
  if (maxLength > 0) typedLimit_.insert(edit, maxLength);
  if (!typed) {
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
  } else {
    // Its keys are judged one by one (FilterKey); a paste would bring in a figure past them.
    ModCommon::RefusePaste(edit);
  }
  // BoxOf returns null for a box until this line has run for it, so all pages have to be built
  // before anything reads or writes the figures.
  boxes_[static_cast<size_t>(box)] = edit;
  // textChanged fires for the window's own setText as well as for typing; writing_ is what tells
  // the two apart.
  connect(edit, &QLineEdit::textChanged, this, [this, box] { OnBoxChanged(box); });
  edit->installEventFilter(this);
  return edit;
}

// Builds the note, the three pages and the button row, then connects the buttons. The pages are
// built at once, not when first opened, since Load writes boxes on each of them.
void frmGDZCEdit::Build() {
  // The note above the pages.
  auto* note = new QHBoxLayout;
  note->setSpacing(0);
  note->addWidget(Paper::Named(new QLabel(QStringLiteral("注意：有"), this), "Label1"));
  auto* noteStar = Paper::Named(new QLabel(QStringLiteral("*"), this), "Label2");
  noteStar->setStyleSheet(QStringLiteral("color: red;"));
  note->addWidget(noteStar);
  note->addWidget(Paper::Named(
      new QLabel(QStringLiteral("号标识的项目为可编辑项，其它项目的数据系统自动计算并填入相应项目。"), this), "Label3"));
  note->addStretch(1);

  // The order of these three calls gives the page numbers kBasicPage and kOpeningPage.
  SSTabGDZC = Paper::Named(new QTabWidget(this), "SSTabGDZC");
  SSTabGDZC->addTab(BuildBasicPage(), QStringLiteral("基本信息"));
  SSTabGDZC->addTab(BuildFigurePage(), QStringLiteral("折旧信息"));
  SSTabGDZC->addTab(BuildOpeningPage(), QStringLiteral("初始化数据"));

  Label40 = Paper::Named(new QLabel(QStringLiteral("*请先关闭凭证输入（固定资产增加）窗体,再生成凭证*"), this), "Label40");
  Label40->setStyleSheet(QStringLiteral("color: red;"));
  Label40->hide();

  cmdConfirm = ModCommon::MakeRowButton("cmdConfirm", QStringLiteral("确定(&N)"), this, ModCommon::TwipsToPixels(1185));
  cmdCreateBill = ModCommon::MakeRowButton("cmdCreateBill", QStringLiteral("生成凭证(&A)"), this, ModCommon::TwipsToPixels(1185));
  cmdShowBill = ModCommon::MakeRowButton("cmdShowBill", QStringLiteral("调阅凭证(&S)"), this, ModCommon::TwipsToPixels(1185));
  cmdCancel = ModCommon::MakeRowButton("cmdCancel", QStringLiteral("关闭(F12)"), this, ModCommon::TwipsToPixels(1185));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Label40);
  buttons->addStretch(1);
  for (QPushButton* b : {cmdConfirm, cmdCreateBill, cmdShowBill, cmdCancel}) {
    buttons->addWidget(b);
    b->installEventFilter(this);
  }

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 10, 12, 10);
  layout->setSpacing(8);
  layout->addLayout(note);
  layout->addWidget(SSTabGDZC, 1);
  layout->addLayout(buttons);
  // A twip is 1/1440 inch, so at 96 dpi this minimum of 9825 by 4560 twips comes to 655 by 304
  // pixels.
  setMinimumSize(ModCommon::TwipsToPixels(9825), ModCommon::TwipsToPixels(4560));

  connect(cmdConfirm, &QPushButton::clicked, this, [this] { Confirm(); });
  connect(cmdCreateBill, &QPushButton::clicked, this, &frmGDZCEdit::CreateBill);
  connect(cmdShowBill, &QPushButton::clicked, this, &frmGDZCEdit::ShowBill);
  // The button and F12 below close by the same call, so whatever unloading does happens on both
  // ways out.
  connect(cmdCancel, &QPushButton::clicked, this, [this] { ModWindows::Unload(this); });
  // F12 closes this card only while the focus is in it: the other child windows share the main
  // window and their own F12.
  auto* f12 = new QShortcut(QKeySequence(Qt::Key_F12), this);
  f12->setContext(Qt::WidgetWithChildrenShortcut);
  connect(f12, &QShortcut::activated, this, [this] { ModWindows::Unload(this); });
}

// Creates the controls first, then lays them out through the row helper, then connects them.
// Nothing is filled here: the code lists and account lists come with Load.
QWidget* frmGDZCEdit::BuildBasicPage() {
  auto* page = new QWidget(this);
  QGridLayout* grid = PageGrid(page);

  txtGDZCId = Paper::Named(new QLineEdit(page), "txtGDZCId");
  typedLimit_.insert(txtGDZCId, 10);
  txtGDZCName = Paper::Named(new QLineEdit(page), "txtGDZCName");
  typedLimit_.insert(txtGDZCName, 20);
  for (QLineEdit* box : {txtGDZCId, txtGDZCName}) {
    ModCommon::RefusePaste(box);
    box->installEventFilter(this);
    // Load fills these boxes with writing_ set, so a freshly loaded card still counts as saved.
    // IsChanged needs isEdited_ as well, which this handler does not set.
    connect(box, &QLineEdit::textChanged, this, [this] {
      if (!writing_) isSaved_ = false;
    });
  }
  const auto list = [this, page](const char* name) {
    auto* combo = Paper::Named(new QComboBox(page), name);
    combo->setEditable(false);
    combo->setMinimumContentsLength(12);
    // The width hint follows the 12 characters set above and not the longest entry, so a long
    // account name does not stretch the page.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->installEventFilter(this);
    return combo;
  };
  const auto dots = [page](const char* name) {
    auto* button = Paper::Named(new QPushButton(QStringLiteral("..."), page), name);
    button->setAutoDefault(false);
    button->setFixedWidth(28);
    return button;
  };
  ComboGDZCType = list("ComboGDZCType");
  ComboGDZCAddType = list("ComboGDZCAddType");
  ComboGDZCUseType = list("ComboGDZCUseType");
  cmdGDZCTypeList = dots("cmdGDZCTypeList");
  cmdGDZCAddTypeList = dots("cmdGDZCAddTypeList");
  cmdGDZCUseTypeList = dots("cmdGDZCUseTypeList");
  DTPickerGDZCInDate = Paper::Named(new QDateEdit(page), "DTPickerGDZCInDate");
  DTPickerGDZCInDate->setCalendarPopup(true);
  DTPickerGDZCInDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  DTPickerGDZCInDate->installEventFilter(this);
  ComboGDZCAccCode = list("ComboGDZCAccCode");
  ComboLJZJAccCode = list("ComboLJZJAccCode");

  // Every box of the page is the user's to fill: each has its star, after its "..." button.
  const auto row = [grid, page](int r, int c, const QString& label, QWidget* control, QWidget* extra = nullptr) {
    grid->addWidget(Caption(label, page), r, c);
    auto* line = new QHBoxLayout;
    line->setSpacing(4);
    line->addWidget(control, 1);
    if (extra) line->addWidget(extra);
    line->addWidget(StarFor(control, page));
    grid->addLayout(line, r, c + 1);
  };
  row(0, 0, QStringLiteral("固定资产编号："), txtGDZCId);
  row(1, 0, QStringLiteral("固定资产名称："), txtGDZCName);
  row(2, 0, QStringLiteral("固定资产类别："), ComboGDZCType, cmdGDZCTypeList);
  row(3, 0, QStringLiteral("固定资产增加方式："), ComboGDZCAddType, cmdGDZCAddTypeList);
  row(0, 2, QStringLiteral("使用状况："), ComboGDZCUseType, cmdGDZCUseTypeList);
  row(1, 2, QStringLiteral("固定资产入账时间："), DTPickerGDZCInDate);
  row(2, 2, QStringLiteral("固定资产科目："), ComboGDZCAccCode);
  row(3, 2, QStringLiteral("累计折旧科目："), ComboLJZJAccCode);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  grid->setColumnMinimumWidth(2, 130);
  grid->setRowStretch(4, 1);

  // activated fires only for a choice by the user, not for setCurrentIndex. Refilling a list
  // therefore does not overwrite the rate and life; getComboTypeItem calls OnKindChosen itself
  // where it wants that.
  connect(ComboGDZCType, &QComboBox::activated, this,
          [this](int i) { OnKindChosen(ClsCommonKind::AssetCategories, i); });
  connect(ComboGDZCAddType, &QComboBox::activated, this,
          [this](int i) { OnKindChosen(ClsCommonKind::AcquisitionMethods, i); });
  connect(ComboGDZCUseType, &QComboBox::activated, this, [this](int i) { OnKindChosen(ClsCommonKind::UseStates, i); });
  for (QComboBox* account : {ComboGDZCAccCode, ComboLJZJAccCode}) {
    // currentTextChanged also fires when the code selects an entry, so the accounts selected at
    // load get their tips too. The tip shows the whole text where the box is too narrow for it.
    connect(account, &QComboBox::currentTextChanged, account, [account](const QString& text) { account->setToolTip(text); });
  }
  connect(cmdGDZCTypeList, &QPushButton::clicked, this, [this] { OpenKindEditor(ClsCommonKind::AssetCategories); });
  connect(cmdGDZCAddTypeList, &QPushButton::clicked, this,
          [this] { OpenKindEditor(ClsCommonKind::AcquisitionMethods); });
  connect(cmdGDZCUseTypeList, &QPushButton::clicked, this, [this] { OpenKindEditor(ClsCommonKind::UseStates); });
  // This also fires for the setDate calls in Load and LoadStoredCard, which run while writing_ is
  // set.
  connect(DTPickerGDZCInDate, &QDateEdit::dateChanged, this, &frmGDZCEdit::OnInDateChanged);
  return page;
}

// The boxes are all created before they are placed, because the layout calls below fetch several
// of them through BoxOf.
QWidget* frmGDZCEdit::BuildFigurePage() {
  auto* page = new QWidget(this);
  QGridLayout* grid = PageGrid(page);
  // Star and unit share column c + 2, so a box is given one or the other. Adding a box to the grid
  // also moves it from the window, where FigureBox made it, to the page.
  const auto put = [grid, page](int r, int c, const QString& label, QWidget* box, QLabel* star = nullptr,
                                const QString& unit = QString()) {
    grid->addWidget(Caption(label, page), r, c);
    grid->addWidget(box, r, c + 1);
    if (star) grid->addWidget(star, r, c + 2);
    if (!unit.isEmpty()) grid->addWidget(new QLabel(unit, page), r, c + 2);
  };
  QLineEdit* cost = FigureBox(Box::RZYZ, "txtRZYZ", true, 14);
  QLineEdit* accumulated = FigureBox(Box::LJZJ, "txtLJZJ", true, 14);
  QLineEdit* rate = FigureBox(Box::YJJCZL, "txtYJJCZL", false, 10);
  // The rate is not typed: OnKindChosen writes it from the chosen category. A program's setText
  // still works on a disabled box.
  rate->setEnabled(false);
  QLineEdit* life = FigureBox(Box::UseMonth, "txtUseMonth", true, 4);
  // Made as a typed box, so it takes the focus and refuses a paste, and then set read-only. Its
  // months come from the category's years in OnKindChosen.
  life->setReadOnly(true);
  FigureBox(Box::JZ, "txtJZ", false, 0);
  FigureBox(Box::YJJCZ, "txtYJJCZ", false, 0);
  FigureBox(Box::UsedMonth, "txtUsedMonth", false, 5);
  FigureBox(Box::MonthZJL, "txtMonthZJL", false, 0);
  // The final-month amount stands in the place of the monthly amount while it is shown.
  monthlyPlace_ = new QStackedWidget(page);
  // The first widget added to a stack is its current one, so the monthly amount shows until
  // something switches the stack.
  monthlyPlace_->addWidget(FigureBox(Box::MonthZJE, "txtMonthZJE", false, 0));
  monthlyPlace_->addWidget(FigureBox(Box::LastMonthZJE, "txtLastMonthZJE", false, 0));
  put(0, 0, QStringLiteral("入账原值："), cost, StarFor(cost, page));
  put(1, 0, QStringLiteral("累计折旧："), accumulated, StarFor(accumulated, page));
  put(2, 0, QStringLiteral("净值："), BoxOf(Box::JZ));
  put(3, 0, QStringLiteral("预计净残值率："), rate, nullptr, QStringLiteral("%"));
  put(4, 0, QStringLiteral("预计净残值："), BoxOf(Box::YJJCZ));
  put(0, 3, QStringLiteral("预计使用月份："), life);
  put(1, 3, QStringLiteral("已计提月份："), BoxOf(Box::UsedMonth));
  put(2, 3, QStringLiteral("月折旧率："), BoxOf(Box::MonthZJL), nullptr, QStringLiteral("%"));
  put(3, 3, QStringLiteral("预计月折旧额："), monthlyPlace_);

  txtAccCode = Paper::Named(new QLineEdit(page), "txtAccCode");
  typedLimit_.insert(txtAccCode, 20);
  ModCommon::RefusePaste(txtAccCode);
  txtAccCode->installEventFilter(this);
  Image1 = Paper::Named(new QToolButton(page), "Image1");
  Image1->setText(QStringLiteral("..."));
  Image1->setToolTip(QStringLiteral("科目选择"));
  // Without a focus policy, a click on the button does not pull the focus out of the box being
  // edited. PickExpenseAccount sets the focus itself afterwards.
  Image1->setFocusPolicy(Qt::NoFocus);
  auto* expense = new QHBoxLayout;
  expense->setSpacing(4);
  expense->addWidget(txtAccCode, 1);
  expense->addWidget(Image1);
  grid->addWidget(Caption(QStringLiteral("折旧费用科目："), page), 4, 3);
  grid->addLayout(expense, 4, 4);
  grid->addWidget(StarFor(txtAccCode, page), 4, 5);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(4, 2);
  grid->setColumnMinimumWidth(2, 14);
  grid->setColumnMinimumWidth(5, 14);
  grid->setRowStretch(5, 1);
  connect(Image1, &QToolButton::clicked, this, &frmGDZCEdit::PickExpenseAccount);
  return page;
}

// Lays the page out from a table of boxes, original value on the left and accumulated depreciation
// on the right. Only the yearly increases and decreases are typed; they get a limit of 14
// characters and a star, the others neither.
QWidget* frmGDZCEdit::BuildOpeningPage() {
  auto* page = new QWidget(this);
  QGridLayout* grid = PageGrid(page);
  const struct {
    Box box;
    const char* name;
    const char* label;
    bool typed;
    int row, col;
  } boxes[] = {{Box::GDZCAmountNC, "txtGDZCAmountNC", "年初原值：", false, 0, 0},
               {Box::GDZCAmountAdd, "txtGDZCAmountAdd", "本年原值调增：", true, 1, 0},
               {Box::GDZCAmountCut, "txtGDZCAmountCut", "本年原值减少：", true, 2, 0},
               {Box::GDZCAmountQC, "txtGDZCAmountQC", "期初原值：", false, 3, 0},
               {Box::LJZJAmountNC, "txtLJZJAmountNC", "年初累计折旧：", false, 0, 3},
               {Box::LJZJAmountAdd, "txtLJZJAmountAdd", "本年累计折旧调增：", true, 1, 3},
               {Box::LJZJAmountCut, "txtLJZJAmountCut", "本年累计折旧减少：", true, 2, 3},
               {Box::LJZJAmountQC, "txtLJZJAmountQC", "期初累计折旧：", false, 3, 3}};
  for (const auto& b : boxes) {
    grid->addWidget(Caption(QString::fromUtf8(b.label), page), b.row, b.col);
    QLineEdit* box = FigureBox(b.box, b.name, b.typed, b.typed ? 14 : 0);
    grid->addWidget(box, b.row, b.col + 1);
    if (b.typed) grid->addWidget(StarFor(box, page), b.row, b.col + 2);
  }
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(4, 1);
  grid->setColumnMinimumWidth(2, 14);
  grid->setRowStretch(4, 1);
  return page;
}

// --- loading --------------------------------------------------------------------------------------

void frmGDZCEdit::setVisible(bool visible) {
  // show() ends up here, so the card is loaded before anything appears and a failed load can keep
  // the window hidden. Hiding, or showing again later, does not load a second time.
  if (visible && !loaded_ && !Load()) {
    // Nothing to show: the window goes as it came, once its opener has finished with it.
    QTimer::singleShot(0, this, [this] { ModWindows::Unload(this); });
    return;
  }
  // Shown by an opener while the program's main window is up: it lives there as a child window.
  if (visible && isWindow() && ModWindows::MdiArea() && !ModWindows::IsChild(this)) {
    // The IsChild test above keeps a window that already lives in the main window from being added
    // again.
    ModWindows::AddChildAtOwnSize(this);
    return;
  }
  QWidget::setVisible(visible);
}

// Reads the set, then the cards, picks the card, fills the boxes, works out the figures and fills
// the lists. writing_ stays set from start to end so that no change counts as the user's. It
// returns false when the cards or a code list cannot be read; writing_ is then still set and
// isNoClose_ has not been set.
bool frmGDZCEdit::Load() {
  // Set before anything is read, so that a showing during the load does not start another one.
  loaded_ = true;
  writing_ = true;
  isEdited_ = false;
  lastMonthValue_ = 0;
  if (frmCaption_.isEmpty()) frmCaption_ = windowTitle();
  setWindowTitle(frmCaption_);

  const ClsAccountWrap& set = ModAccountWrap::AccountWrap();
  setFacts_ = ModGLInfo::ReadSetFacts();
  started_ = setFacts_.started;
  startDate_ = set.GetStartDate();
  currentRange_ = setFacts_.currentRange;
  rangeStartDate_ = setFacts_.periodStart;
  // The proposed date is the end of the current period in a started set, otherwise the start of
  // the set. A card on file replaces it with its own date if that can be parsed.
  DTPickerGDZCInDate->setDate(started_ ? ModAccountWrap::GetCurrentRangeEndDate() : setFacts_.setStart);

  // A list handed over by the opener is used as it is. An empty one counts as none given and is
  // read here.
  if (glInfoColl_.empty()) {
    std::optional<ModGLInfo::CardList> cards = ModGLInfo::GetGLInfoColl();
    // Unread, the card on file would open blank, as if it were not on file, and a new card's code
    // could not be judged against the others.
    if (!cards) {
      ModCommon::ShowInternalError();
      return false;
    }
    glInfoColl_ = std::move(*cards);
  }
  if (!glInfo_) {
    // The card is looked up by code only in Update mode and only when the opener handed over none.
    if (mode_ == QLatin1String("Update") && !gdzcId_.isEmpty()) glInfo_ = ModGLInfo::FindGLInfo(gdzcId_, glInfoColl_);
    // From here on glInfo_ is never null. A code that was not found also ends in an empty card,
    // which has no GDZCId and is then treated as new.
    if (!glInfo_) glInfo_ = std::make_shared<ClsGLInfo>();
  }
  // Setting the box read-only also takes its star away, through StarFollower.
  if (mode_ == QLatin1String("Update")) BoxOf(Box::LJZJ)->setReadOnly(true);

  // Whether a card is on file is judged by its code, not by mode_: a card handed over with
  // SetGLInfo counts as well.
  const bool onFile = !glInfo_->GDZCId.isEmpty();
  bool locked = false;
  if (onFile) {
    locked = LoadStoredCard();
    // The cost as it was loaded, kept apart from the box because the user may change the box.
    loadedRZYZ_ = glInfo_->RZYZ;
  } else if (started_) {
    // A new card in a started set has no opening figures to enter. Before the start the page
    // stays, since the card may bring balances with it.
    SSTabGDZC->setTabVisible(kOpeningPage, false);
  }
  // Read from the picker only now, because LoadStoredCard may just have put the card's own date
  // there.
  const QDate inDate = DTPickerGDZCInDate->date();
  const int used = CardFigures::UsedMonths(rangeStartDate_, inDate, glInfo_->UseMonth);
  // Where the runs have brought the card; unreadable, it shows its schedule, as every month before
  // had been charged.
  const std::optional<ModGLInfo::Bookings> bookings = ModGLInfo::ReadBookings(setFacts_);
  if (!bookings) ModCommon::ShowInternalError();
  // Gives what the runs have booked for this card, either at the start or now. It is empty when
  // the bookings could not be read, and the figures below are then worked out without them.
  const auto bookedOf = [&](bool atStart) -> std::optional<ModDepreciation::Booked> {
    if (!bookings) return std::nullopt;
    return ModGLInfo::BookedOf(atStart ? bookings->atStart : bookings->now, glInfo_->GDZCId);
  };
  CardFigures::Card shown;
  if (onFile) {
    shown = ModGLInfo::FiguresOnFile(*glInfo_, locked, used, bookedOf(false));
  } else {
    // A new card starts from the blank figures plus the rate and life held by the empty ClsGLInfo;
    // RecalculateAll derives the rest from these.
    CardFigures::Card figures = CardFigures::NewCard();
    figures[Box::YJJCZL] = glInfo_->YJJCZL;
    figures[Box::UseMonth] = QString::number(glInfo_->UseMonth);
    figures[Box::UsedMonth] = QString::number(used);
    shown = CardFigures::RecalculateAll(figures);
  }
  // Once the set runs, the current period's figures are not the opening page's.
  shown = ModGLInfo::YearStartFigures(shown, *glInfo_, setFacts_, inDate, bookedOf(true));
  ShowFigures(shown);

  SetBillButtonPre();
  // Unread, a list would offer nothing to choose, and the card be refused as if none were chosen.
  for (int list : {ClsCommonKind::AssetCategories, ClsCommonKind::AcquisitionMethods, ClsCommonKind::UseStates}) {
    // Without the remembered positions the card's own entries are selected. They are reset just
    // below, as nothing has been clicked on this card yet.
    if (!FillKindList(list, false)) {
      ModCommon::ShowInternalError();
      return false;
    }
  }
  getComboAccountItem();
  typeListIndex_ = addTypeListIndex_ = useTypeListIndex_ = -1;
  Label40->hide();
  SSTabGDZC->setCurrentIndex(kBasicPage);
  // The first key typed goes into the card: a new card's code, the name of a card on file.
  (txtGDZCId->isEnabled() ? txtGDZCId : txtGDZCName)->setFocus(Qt::OtherFocusReason);
  resize(ModCommon::TwipsToPixels(11400), ModCommon::TwipsToPixels(5700));
  ModCommon::CenterForm(this);
  skipActivate_ = true;
  // Cleared only after every box and list is filled. Any earlier, the load's own writes would mark
  // the card as changed.
  writing_ = false;
  isSaved_ = true;
  isNoClose_ = true;
  return true;
}

// Fills the code, name and date of a card on file and decides which parts stay open. The result
// also goes to FiguresOnFile, which takes account of whether the card is locked.
bool frmGDZCEdit::LoadStoredCard() {
  const ClsGLInfo& card = *glInfo_;
  // The opening page belongs to cards that entered the books before the set started.
  const QDate start = DateText::ParseDate(startDate_).value_or(QDate());
  const QDate in = DateText::ParseDate(card.GDZCInDate).value_or(QDate());
  if (card.GDZCInDate >= startDate_ && in.isValid() && start.isValid() && in.month() >= start.month()) {
    SSTabGDZC->setTabVisible(kOpeningPage, false);
  }
  // The code identifies the stored card, so it cannot be changed here. Load sees the disabled box
  // and puts the focus on the name instead.
  txtGDZCId->setEnabled(false);
  txtGDZCId->setText(card.GDZCId);
  txtGDZCName->setText(card.GDZCName);
  // A date that cannot be parsed leaves the one Load proposed.
  if (in.isValid()) DTPickerGDZCInDate->setDate(in);
  if (ModGLInfo::ChargedByRuns(setFacts_, in)) {
    LockWholeCard();
    return true;
  }
  return false;
}

// A card of another period keeps what it was booked with: only its name and expense account change.
void frmGDZCEdit::LockWholeCard() {
  // The element type is spelled out because the controls have different pointer types and none
  // could be deduced. Disabling a box also hides its star, and a disabled date picker keeps
  // OnKindChosen from touching the months used.
  for (QWidget* control : std::initializer_list<QWidget*>{
           ComboGDZCType, ComboGDZCAddType, ComboGDZCUseType, DTPickerGDZCInDate, ComboGDZCAccCode, ComboLJZJAccCode,
           BoxOf(Box::RZYZ), BoxOf(Box::YJJCZL), BoxOf(Box::UseMonth), BoxOf(Box::LJZJ), BoxOf(Box::GDZCAmountAdd),
           BoxOf(Box::GDZCAmountCut), BoxOf(Box::LJZJAmountAdd), BoxOf(Box::LJZJAmountCut)}) {
    control->setEnabled(false);
  }
  for (QPushButton* dots : {cmdGDZCTypeList, cmdGDZCAddTypeList, cmdGDZCUseTypeList}) dots->hide();
}

// --- code lists -----------------------------------------------------------------------------------

QComboBox* frmGDZCEdit::KindBox(int list) const {
  // Here and in the three functions below, default stands for the use states. Any other id would
  // land there too, so callers pass only the three list ids.
  switch (list) {
    case ClsCommonKind::AssetCategories: return ComboGDZCType;
    case ClsCommonKind::AcquisitionMethods: return ComboGDZCAddType;
    default: return ComboGDZCUseType;
  }
}

ModCommonKind::KindList& frmGDZCEdit::KindsOf(int list) {
  switch (list) {
    case ClsCommonKind::AssetCategories: return typeColl_;
    case ClsCommonKind::AcquisitionMethods: return addTypeColl_;
    default: return useTypeColl_;
  }
}

// Returned by reference so that OnKindChosen can store through it. -1 means no entry has been
// clicked.
int& frmGDZCEdit::RememberedIndex(int list) {
  switch (list) {
    case ClsCommonKind::AssetCategories: return typeListIndex_;
    case ClsCommonKind::AcquisitionMethods: return addTypeListIndex_;
    default: return useTypeListIndex_;
  }
}

// 0 means that there is no card or that it has no entry in this list; FillKindList then selects
// nothing.
int frmGDZCEdit::StoredKindId(int list) const {
  if (!glInfo_) return 0;
  switch (list) {
    case ClsCommonKind::AssetCategories: return glInfo_->GDZCType;
    case ClsCommonKind::AcquisitionMethods: return glInfo_->GDZCAddType;
    default: return glInfo_->GDZCUseType;
  }
}

// The list read again. At load the card's own entry is selected; after the code-list editor the
// position last clicked when there is one.
bool frmGDZCEdit::FillKindList(int list, bool keepRemembered) {
  // Read before anything is cleared, so a failed read leaves both the box and its list as they
  // were.
  std::optional<ModCommonKind::KindList> read = ModCommonKind::GetKindColl(list);
  if (!read) return false;
  ModCommonKind::KindList& kinds = KindsOf(list);
  kinds = std::move(*read);
  QComboBox* combo = KindBox(list);
  const QSignalBlocker quiet(combo);
  combo->clear();
  // Entries go in unsorted and unfiltered, so position n in the box is element n of kinds.
  // OnKindChosen relies on this to find the category.
  for (const ClsCommonKind& kind : kinds) combo->addItem(kind.KeyName);
  const int remembered = RememberedIndex(list);
  int selected = ModCommonKind::PositionOfId(StoredKindId(list), kinds);
  if (StoredKindId(list) == 0) selected = -1;
  // With 5 entries a remembered position 2 is selected again. If only 2 entries are left, 2 is out
  // of range and the index the box took while being filled stands: 0, as Qt selects the first item
  // added to an empty box.
  if (keepRemembered && remembered != -1) selected = remembered < combo->count() ? remembered : combo->currentIndex();
  // Needed even for -1, because filling the empty box has already selected its first entry.
  combo->setCurrentIndex(selected);
  return true;
}

void frmGDZCEdit::getComboTypeItem(const QString& typeValue) {
  const int list = ListOf(typeValue);
  if (list == 0) return;
  // Taken before the refill so that a changed selection can be told from one that stayed.
  const int before = KindBox(list)->currentIndex();
  // Unread, the list stays as shown, the choice made in it kept.
  if (!FillKindList(list, true)) {
    ModCommon::ShowInternalError();
    return;
  }
  const int now = KindBox(list)->currentIndex();
  // A category selected anew brings its rate and life with it, as a click would.
  if (list == ClsCommonKind::AssetCategories && now >= 0 && (now != before || RememberedIndex(list) == -1)) {
    OnKindChosen(list, now);
  }
}

void frmGDZCEdit::getComboTypeItem() { getComboTypeItem(frmType::LastTypeValue()); }

void frmGDZCEdit::OnKindChosen(int list, int position) {
  // Remembered for all three lists, since FillKindList and OpenKindEditor restore the selection
  // from it. Only the category goes on to change figures.
  RememberedIndex(list) = position;
  if (list != ClsCommonKind::AssetCategories) return;
  const ModCommonKind::KindList& kinds = KindsOf(list);
  // A position of -1 or one past the list is remembered but brings no figures.
  if (position < 0 || position >= static_cast<int>(kinds.size())) return;
  const ClsCommonKind& kind = kinds[static_cast<size_t>(position)];
  // Ext holds the life in years as text. Text that is not a number counts as 0 years and so gives
  // 0 months.
  const double years = CardFigures::Number(kind.Ext).value_or(0);
  BoxOf(Box::YJJCZL)->setText(kind.VALUE);
  // The box counts months: 5 years are written as 60, 2.5 years as 30. Both setText calls fire
  // OnBoxChanged like typed input, so the other figures can follow.
  BoxOf(Box::UseMonth)->setText(QString::number(years * 12));
  // The months depreciated never run past the life the category brings.
  if (DTPickerGDZCInDate->isEnabled()) SetUsedMonthsFrom(DTPickerGDZCInDate->date());
}

void frmGDZCEdit::OpenKindEditor(int list) {
  QWidget* editor = ModWindows::Create(QStringLiteral("frmType"), this);
  if (!editor) return;
  // The key tells the editor which list to open, so it has to be set before the editor is shown.
  editor->setProperty("typeValue", KeyOf(list));
  ModCommon::ShowModalAndUnload(editor);
  QComboBox* combo = KindBox(list);
  // Read only after the dialog has closed: a refill while it was open may have set a new position
  // through OnKindChosen.
  const int remembered = RememberedIndex(list);
  const QSignalBlocker quiet(combo);
  combo->setCurrentIndex(remembered >= 0 && remembered < combo->count() ? remembered : -1);
}

// --- accounts -------------------------------------------------------------------------------------

void frmGDZCEdit::getComboAccountItem() {
  // Fills both account boxes the same way: one with the leaf accounts under 1501, the other with
  // those under 1502. It can run again later, and then selects the card's stored accounts anew,
  // not what the boxes showed.
  const struct {
    QComboBox* combo;
    const char* prefix;
    QString stored;
  } lists[] = {{ComboGDZCAccCode, "1501", glInfo_ ? glInfo_->GDZCAccCode : QString()},
               {ComboLJZJAccCode, "1502", glInfo_ ? glInfo_->LJZJAccCode : QString()}};
  for (const auto& l : lists) {
    l.combo->clear();
    const auto leaves = ModAccount::GetLeafAccounts(QString::fromLatin1(l.prefix));
    // An unread chart leaves this box empty and the other one is still tried. Unlike an unread
    // code list, it does not stop the load.
    if (!leaves) continue;
    for (const ClsAccount& account : *leaves) {
      // The code is kept as the item's data, so the stored account is found by code whatever name
      // is shown.
      l.combo->addItem(AccountText(account.AccountCode()), account.AccountCode());
    }
    // A stored account that is no longer among the leaves gives -1 from findData, so nothing is
    // selected rather than the first entry.
    l.combo->setCurrentIndex(l.stored.isEmpty() ? -1 : l.combo->findData(l.stored));
  }
  if (glInfo_ && !glInfo_->ZJFYAccCode.isEmpty()) {
    // Load calls this with writing_ already set. Restoring the old value, not false, keeps the
    // rest of the load guarded.
    const bool wasWriting = writing_;
    writing_ = true;
    txtAccCode->setText(AccountText(glInfo_->ZJFYAccCode));
    writing_ = wasWriting;
    ShowAccountFromStart();
  }
}

void frmGDZCEdit::PickExpenseAccount() {
  const std::optional<ClsAccount> account = frmAccountSelect::ShowForm(0, this);
  // If no account was picked the text stays as it was. The cursor, tip and focus are set in either
  // case.
  if (account) txtAccCode->setText(account->AccountCode() + QStringLiteral(" - ") + account->AccountName());
  ShowAccountFromStart();
  txtAccCode->setFocus(Qt::OtherFocusReason);
}

// A long account name may not fit: the code stays in sight and the whole text is the tip.
void frmGDZCEdit::ShowAccountFromStart() {
  // setText leaves the cursor at the end, which scrolls a long text so that its start is cut off.
  // Position 0 brings the code back into view.
  txtAccCode->setCursorPosition(0);
  txtAccCode->setToolTip(txtAccCode->text());
}
