/*
 * Offers accounts or explanations in a list beside a grid cell, without accepting the keyboard
 * focus. Each Show call filters by the typed text, Fill loads the list and keys_, and Place
 * positions the frame or hides it when nothing matched. keys_ runs parallel to the list's rows,
 * which is how SelectedKey turns a row into a key, so both have to change together. A click emits
 * selected; a double click or PickSelected emits picked.
 */
#include "vouchers/ui/EditorPopup.h"

#include <QAbstractScrollArea>
#include <QListWidget>
#include <QMouseEvent>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "accounts/AccountCode.h"
#include "accounts/LeafAccountCache.h"
#include "accounts/SummaryList.h"

namespace {

constexpr int kVisibleEntries = 10;
constexpr int kWidthInCharacters = 48;
constexpr int kTwipsPerInch = 1440;
// The list starts this far into the cell's column, as the original frame did.
constexpr int kIndentTwips = 100;

}  // namespace

EditorPopup::EditorPopup(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("panelKey"));
  setFrameShape(QFrame::Box);
  setFocusPolicy(Qt::NoFocus);
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("tvAccount"));
  list_->setFocusPolicy(Qt::NoFocus);
  list_->setUniformItemSizes(true);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The list never has the focus, yet its selection must read as the one Enter takes.
  QPalette palette = list_->palette();
  for (const auto group : {QPalette::Active, QPalette::Inactive}) {
    palette.setColor(group, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(group, QPalette::HighlightedText, Qt::white);
  }
  list_->setPalette(palette);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(list_);
  // A scroll area receives its mouse events on the viewport, so a filter on the list itself would
  // miss the double click.
  list_->viewport()->installEventFilter(this);
  connect(list_, &QListWidget::itemClicked, this, [this] {
    if (const std::optional<QString> key = SelectedKey()) Q_EMIT selected(*key);
  });
  // Without this, a child created before its parent is shown would appear along with it.
  hide();
}

// A double click takes the entry under the mouse, whatever the list made of the press before it.
bool EditorPopup::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_->viewport() && event->type() == QEvent::MouseButtonDblClick) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton) {
      const int row = list_->row(list_->itemAt(mouse->position().toPoint()));
      // A double click below the last entry hits no item and gives -1: nothing is picked, yet the
      // event is still consumed.
      if (row >= 0) {
        list_->setCurrentRow(row);
        PickSelected();
      }
      return true;
    }
  }
  return QFrame::eventFilter(watched, event);
}

void EditorPopup::ShowAccounts(const QString& typed, const QRect& cell, const QAbstractScrollArea* grid) {
  std::shared_ptr<AccountDic> dic = ModAccountCache::GetAccountDic();
  // An empty dictionary runs the timer's routine at once. The pointer is then fetched again in
  // case another dictionary has taken its place.
  if (dic->Count() == 0) {
    ModAccountCache::TimAccount_Timer();
    dic = ModAccountCache::GetAccountDic();
  }
  QStringList texts;
  std::vector<QString> keys;
  for (const AccountDic::Entry& entry : ModAccountCache::Filter(*dic, typed)) {
    // Texts and keys grow in the same pass and stop together, which keeps their indexes equal.
    if (texts.size() == kMaxShown) break;
    texts << ModAccountCache::DisplayText(entry);
    keys.push_back(ModAccount::CodeOfKey(entry.key));
  }
  Fill(Kind::Accounts, texts, std::move(keys));
  Place(cell, grid);
}

void EditorPopup::ShowExplanations(const QString& typed, const QRect& cell, const QAbstractScrollArea* grid) {
  QStringList texts = ModSummaryList::Filter(explanations_, typed.trimmed());
  if (texts.size() > kMaxShown) texts.resize(kMaxShown);
  // An explanation is its own key, so the keys are copied after the cut to kMaxShown.
  Fill(Kind::Explanations, texts, std::vector<QString>(texts.cbegin(), texts.cend()));
  Place(cell, grid);
}

void EditorPopup::ReloadExplanations() {
  // When loading fails, the explanations already held stay in use.
  if (std::optional<QStringList> loaded = ModSummaryList::LoadExplanations()) explanations_ = std::move(*loaded);
}

void EditorPopup::Fill(Kind kind, const QStringList& texts, std::vector<QString> keys) {
  kind_ = kind;
  keys_ = std::move(keys);
  list_->setUpdatesEnabled(false);
  list_->clear();
  list_->addItems(texts);
  // The first entry is selected at once, so a pick works without moving first.
  if (!keys_.empty()) list_->setCurrentRow(0);
  list_->setUpdatesEnabled(true);
}

// Under the cell while the cell lies in the upper three fifths of the grid, above it otherwise,
// and kept inside the window.
void EditorPopup::Place(const QRect& cell, const QAbstractScrollArea* grid) {
  // A list with nothing to offer is no list: an empty frame over the next line only hides it.
  if (Count() == 0) {
    HideAndClear();
    return;
  }
  QWidget* area = parentWidget();
  const QFontMetrics metrics(list_->font());
  const int rowHeight = std::max(list_->sizeHintForRow(0), metrics.height() + 2);
  // As tall as its entries, up to ten.
  const int width = metrics.averageCharWidth() * kWidthInCharacters;
  // Three entries of 20 pixels with a frame width of 1 give 60 + 2 + 4 = 66; twenty-five entries
  // are counted as ten.
  int height = rowHeight * std::min(Count(), kVisibleEntries) + 2 * frameWidth() + 4;
  if (list_->sizeHintForColumn(0) > width - 2 * frameWidth()) {
    // Room for the horizontal scroll bar, which would otherwise cover part of the last visible
    // entry.
    height += list_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list_);
  }
  const QSize size(width, height);
  const QWidget* viewport = grid->viewport();
  const QPoint cellTop = area->mapFromGlobal(viewport->mapToGlobal(cell.topLeft()));
  const QPoint gridTop = area->mapFromGlobal(grid->mapToGlobal(QPoint(0, 0)));
  // At 96 dpi this is 100 * 96 / 1440, cut to 6 pixels.
  const int indent = kIndentTwips * logicalDpiX() / kTwipsPerInch;
  // In a grid 500 pixels high, a cell starting at 300 still gets the list below it and one at 301
  // above.
  const bool below = cellTop.y() - gridTop.y() <= grid->height() * 3 / 5;
  QPoint at(cellTop.x() + indent, below ? cellTop.y() + cell.height() : cellTop.y() - size.height());
  // The inner max keeps std::clamp's bounds in order when the popup is larger than its parent; it
  // then starts at 0.
  at.setX(std::clamp(at.x(), 0, std::max(0, area->width() - size.width())));
  at.setY(std::clamp(at.y(), 0, std::max(0, area->height() - size.height())));
  setGeometry(QRect(at, size));
  raise();
  show();
}

void EditorPopup::MoveSelection(int delta) {
  if (keys_.empty()) return;
  // Stops at either end instead of wrapping round; with no current row, -1 and a delta of 1 give
  // the first entry.
  const int row = std::clamp(list_->currentRow() + delta, 0, Count() - 1);
  list_->setCurrentRow(row);
  list_->scrollToItem(list_->item(row));
}

std::optional<QString> EditorPopup::SelectedKey() const {
  const int row = list_->currentRow();
  if (row < 0 || row >= Count()) return std::nullopt;
  return keys_[size_t(row)];
}

// False tells the caller that no entry was taken and no signal sent.
bool EditorPopup::PickSelected() {
  const std::optional<QString> key = SelectedKey();
  if (!key) return false;
  Q_EMIT picked(*key);
  return true;
}

void EditorPopup::HideAndClear() {
  hide();
  list_->clear();
  // With the keys gone, SelectedKey answers nothing, so a hidden popup cannot pick an entry left
  // from its last use.
  keys_.clear();
  kind_ = Kind::None;
}
