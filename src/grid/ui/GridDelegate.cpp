#include "grid/ui/GridDelegate.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <algorithm>
#include <functional>
#include <optional>

#include "widgets/NumberBox.h"
#include "widgets/TypedFigure.h"
#include "widgets/ui/TypingLimit.h"
#include "data/FigureText.h"
#include "data/Messages.h"
#include "grid/ui/GridQt.h"
#include "grid/ui/SpreadGrid.h"
#include "report/GridModel.h"
#include "report/GridNumbers.h"

using Grid::CellStyle;
using Grid::CellType;

namespace {

// A number cell's editor carries its cell's range, read back when a key would go past it.
const char* const kRangeMin = "numberMin";
const char* const kRangeMax = "numberMax";
const char* const kRangeDecimals = "numberDecimals";

bool IsFigureEditor(const QLineEdit& line) { return line.property(kRangeMax).isValid(); }

TypedFigure::Field FieldOf(const QLineEdit& line) {
  return TypedFigure::Field{line.property(kRangeMin).toDouble(), line.property(kRangeMax).toDouble(),
                            line.property(kRangeDecimals).toInt()};
}

// Whether a key press brings typed text (not a shortcut, nor Enter, Tab or Backspace).
bool TypesFigureText(const QKeyEvent& key) {
  const QString text = key.text();
  if (text.isEmpty() || (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) return false;
  return std::all_of(text.begin(), text.end(), TypedFigure::IsTypedCharacter);
}

void DrawEdge(QPainter* painter, const Grid::BorderLine& line, QPointF a, QPointF b, QPointF inward) {
  if (line.style == Grid::LineStyle::None) return;
  QPen pen(GridQt::ToColor(line.color));
  pen.setWidth(line.style == Grid::LineStyle::Thick ? 2 : 1);
  if (line.style == Grid::LineStyle::Dash) pen.setStyle(Qt::DashLine);
  if (line.style == Grid::LineStyle::Dot) pen.setStyle(Qt::DotLine);
  painter->setPen(pen);
  painter->drawLine(a, b);
  if (line.style == Grid::LineStyle::Double) painter->drawLine(a + inward * 2, b + inward * 2);
}

}  // namespace

GridDelegate::GridDelegate(SpreadGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const GridModel& model = grid_->Model();
  const int row = index.row() + 1;
  const int col = index.column() + 1;
  const CellStyle& style = model.Style(row, col);
  const QRect rect = option.rect;
  const bool selected = option.state & QStyle::State_Selected;
  QStyle* widgetStyle = option.widget != nullptr ? option.widget->style() : QApplication::style();

  painter->save();
  if (style.hasBackColor) painter->fillRect(rect, GridQt::ToColor(style.backColor));
  if (selected) {
    QColor highlight = option.palette.color(QPalette::Highlight);
    highlight.setAlpha(style.hasBackColor ? 110 : 255);
    painter->fillRect(rect, highlight);
  }
  const QColor ink = selected && !style.hasBackColor ? option.palette.color(QPalette::HighlightedText)
                     : style.hasForeColor            ? GridQt::ToColor(style.foreColor)
                                                     : option.palette.color(QPalette::Text);
  painter->setFont(GridQt::ToFont(style.font, model.Font()));
  painter->setPen(ink);
  const QRect inner = rect.adjusted(kTextMargin, 1, -kTextMargin, -1);
  switch (style.type) {
    case CellType::Check: {
      QStyleOptionButton box;
      box.state = QStyle::State_Enabled | (model.IsChecked(row, col) ? QStyle::State_On : QStyle::State_Off);
      const int side = widgetStyle->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, option.widget);
      box.rect = QRect(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
      widgetStyle->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, option.widget);
      break;
    }
    case CellType::Button: {
      QStyleOptionButton button;
      button.state = QStyle::State_Enabled | QStyle::State_Raised;
      button.rect = rect.adjusted(1, 1, -1, -1);
      button.text = model.Text(row, col);
      button.fontMetrics = painter->fontMetrics();
      widgetStyle->drawControl(QStyle::CE_PushButton, &button, painter, option.widget);
      break;
    }
    default: {
      const QString text = model.Text(row, col);
      if (!text.isEmpty()) {
        const auto align = Qt::Alignment(model.data(index, Qt::TextAlignmentRole).toInt());
        const int flags = int(align) | (style.multiLine ? Qt::TextWordWrap : Qt::TextSingleLine);
        painter->setClipRect(rect);
        if (!style.multiLine) {
          painter->setFont(GridQt::FittedFont(painter->font(), text, inner.width(), painter->device()));
        }
        painter->drawText(inner, flags, text);
      }
      break;
    }
  }
  const QRectF edges = QRectF(rect).adjusted(0, 0, -1, -1);
  // A line between two cells is one line even when both cells ask for it (a left border beside
  // the neighbour's right border): the cell before it draws it, so it never shows doubled.
  const auto drawnBefore = [](const Grid::BorderLine& line) { return line.style != Grid::LineStyle::None; };
  if (row == 1 || !drawnBefore(model.Style(row - 1, col).borders.bottom))
    DrawEdge(painter, style.borders.top, edges.topLeft(), edges.topRight(), QPointF(0, 1));
  DrawEdge(painter, style.borders.bottom, edges.bottomLeft(), edges.bottomRight(), QPointF(0, -1));
  if (col == 1 || !drawnBefore(model.Style(row, col - 1).borders.right))
    DrawEdge(painter, style.borders.left, edges.topLeft(), edges.bottomLeft(), QPointF(1, 0));
  DrawEdge(painter, style.borders.right, edges.topRight(), edges.bottomRight(), QPointF(-1, 0));
  if (option.state & QStyle::State_HasFocus) {
    QPen focus(option.palette.color(QPalette::Highlight).darker(150));
    focus.setWidth(2);
    painter->setPen(focus);
    painter->setClipping(false);
    painter->drawRect(rect.adjusted(1, 1, -1, -1));
  }
  painter->restore();
}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const {
  const GridModel& model = grid_->Model();
  const int row = index.row() + 1;
  const int col = index.column() + 1;
  const CellStyle& style = model.Style(row, col);
  QWidget* editor = nullptr;
  if (style.type == CellType::Combo) {
    auto* combo = new QComboBox(parent);
    combo->addItems(style.comboItems);
    connect(combo, &QComboBox::activated, this, [this, combo] {
      Q_EMIT const_cast<GridDelegate*>(this)->commitData(combo);
    });
    editor = combo;
  } else if (style.type == CellType::Edit || style.type == CellType::Number) {
    auto* line = new QLineEdit(parent);
    line->setFrame(false);
    line->setFont(GridQt::ToFont(style.font, model.Font()));
    if (style.type == CellType::Number) {
      // No validator: every key is judged as it comes (TypeFigureKeys), and one would "fix" a figure
      // its cell refuses ("1,5") into another (15) as the editor closes.
      line->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      line->setProperty(kRangeMin, style.number.min);
      line->setProperty(kRangeMax, style.number.max);
      line->setProperty(kRangeDecimals, style.number.decimals);
      // A menu of the cell's own, whose 粘贴 is judged as the paste keys are (Paste): the
      // toolkit's would paste past the judge.
      line->setContextMenuPolicy(Qt::CustomContextMenu);
      connect(line, &QLineEdit::customContextMenuRequested, this, [this, line](const QPoint& at) {
        const_cast<GridDelegate*>(this)->ShowFigureMenu(line, at);
      });
    }
    // A cell's stored text opens whole, however long: only typing stops at the limit.
    if (style.maxLength > 0) ModCommon::LimitTyping(line, style.maxLength);
    connect(line, &QLineEdit::textEdited, this,
            [this, row, col](const QString& text) { grid_->EditorTextChanged(row, col, text); });
    editor = line;
  }
  if (editor != nullptr) grid_->EditorOpened(editor, row, col);
  return editor;
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  const GridModel& model = grid_->Model();
  const int row = index.row() + 1;
  const int col = index.column() + 1;
  if (auto* combo = qobject_cast<QComboBox*>(editor)) {
    combo->setCurrentIndex(combo->findText(model.Text(row, col)));
  } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
    // An editor that is already open keeps what the user typed.
    if (line->isModified()) return;
    line->setText(model.RawText(row, col));
  }
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const {
  const int row = index.row() + 1;
  const int col = index.column() + 1;
  QString text;
  if (auto* combo = qobject_cast<QComboBox*>(editor)) {
    text = combo->currentText();
  } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
    text = line->text();
    // "1,5" left as it stands would be read as some other figure: the cell keeps what it held,
    // and so does its editor, which may be asked for its text again before it closes. A window
    // that followed the typing into the cell and the figures it works out from it (the openings)
    // has them put back too, or the refusal would leave them empty to be stored.
    if (line->property(kRangeMax).isValid() && !FigureText::WithoutSeparators(text)) {
      commitRefused_ = true;
      line->setText(grid_->TakeBackTyping(row, col));
      const_cast<GridDelegate*>(this)->Refuse(
          line, [&text] { ModCommon::ShowMsg(FigureText::MisplacedCommaText(text), Msg::OKOnly + Msg::Exclamation); });
      return;
    }
  } else {
    return;
  }
  grid_->CommitEditor(row, col, text);
}

bool GridDelegate::Paste(QLineEdit* editor, const QString& text) {
  if (!editor->property(kRangeMax).isValid()) {
    editor->insert(text);
    return true;
  }
  // A figure copied from a sheet comes with its line's end and its separators; the toolkit would
  // refuse it whole. The cell puts its separators back once it is left.
  const QString pasted = TypedFigure::HalfWidth(text).trimmed();
  QString result = editor->text();
  if (editor->hasSelectedText()) {
    result.replace(editor->selectionStart(), editor->selectedText().size(), pasted);
  } else {
    result.insert(editor->cursorPosition(), pasted);
  }
  QString refusal = ModCommon::PastedFigureRefusal(pasted, result, editor->property(kRangeMin).toDouble(),
                                                   editor->property(kRangeMax).toDouble(),
                                                   editor->property(kRangeDecimals).toInt());
  if (refusal.isEmpty()) {
    const QString plain = FigureText::WithoutSeparators(pasted).value_or(pasted);
    editor->insert(plain);
    if (FigureText::WithoutSeparators(editor->text()) == FigureText::WithoutSeparators(result)) return true;
    refusal = ModCommon::NotAFigureText(pasted);
  }
  Refuse(editor, [&refusal] { ModCommon::ShowMsg(refusal, Msg::OKOnly + Msg::Exclamation); });
  return false;
}

// Each key goes in as the key it stands for while it keeps the editor on its way to a figure the
// cell holds; the first one that would not is refused with its word, and the editor keeps what it
// held before it, the keys after it in the same text dropped with it.
void GridDelegate::TypeFigureKeys(QLineEdit* line, const QString& text) {
  const QPointer<QLineEdit> editor(line);
  for (const QChar key : TypedFigure::HalfWidth(text)) {
    if (!editor) return;
    const int caret = editor->hasSelectedText() ? editor->selectionStart() : editor->cursorPosition();
    const QString after =
        TypedFigure::After(editor->text(), caret, int(editor->selectedText().size()), QString(key));
    const QString refusal = TypedFigure::FieldRefusal(after, key, FieldOf(*editor));
    if (!refusal.isEmpty()) {
      Refuse(editor, [&refusal] { ModCommon::ShowMsg(refusal, Msg::OKOnly + Msg::Exclamation); });
      return;
    }
    passing_ = true;
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(key));
    QApplication::sendEvent(editor, &press);
    if (editor) {
      QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(key));
      QApplication::sendEvent(editor, &release);
    }
    passing_ = false;
  }
}

void GridDelegate::ShowFigureMenu(QLineEdit* line, const QPoint& at) {
  const QPointer<QLineEdit> editor(line);
  QMenu menu;
  QAction* paste = menu.addAction(QStringLiteral("粘贴"));
  paste->setEnabled(!QApplication::clipboard()->text().isEmpty());
  // The menu takes the focus while it is up: the editor stays open under it.
  menuUp_ = true;
  bool chosen = false;
  connect(paste, &QAction::triggered, &menu, [&chosen] { chosen = true; });
  menu.exec(line->mapToGlobal(at));
  menuUp_ = false;
  if (editor && !editor->hasFocus()) editor->setFocus(Qt::PopupFocusReason);
  if (chosen && editor) Paste(editor, QApplication::clipboard()->text());
}

// The refusal's message box takes the focus for a moment: the editor stays open with its text.
void GridDelegate::Refuse(QLineEdit* line, const std::function<void()>& say) {
  const QPointer<QLineEdit> editor(line);
  refusing_ = true;
  say();
  refusing_ = false;
  if (editor && !editor->hasFocus()) editor->setFocus(Qt::OtherFocusReason);
}

// The grid sees an editor's events before the delegate's own handling of Tab, Enter and Esc.
bool GridDelegate::eventFilter(QObject* object, QEvent* event) {
  // A key judged already was seen by the grid as the user typed it.
  if (passing_) return false;
  if (object->isWidgetType() && grid_->EditorEvent(static_cast<QWidget*>(object), event)) return true;
  if ((refusing_ || menuUp_) && event->type() == QEvent::FocusOut) return true;
  auto* line = qobject_cast<QLineEdit*>(object);
  if (line && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
    Paste(line, QApplication::clipboard()->text());
    return true;
  }
  // Every key typed into a number cell is judged here, the full-width ones as the keys they stand
  // for: left to the toolkit, a letter or a space would be dropped without a word and "1o00" read
  // as 100.
  if (line && IsFigureEditor(*line)) {
    if (event->type() == QEvent::InputMethod) {
      const QString commit = static_cast<QInputMethodEvent*>(event)->commitString();
      if (commit.isEmpty()) return false;
      TypeFigureKeys(line, commit);
      // What the input method was composing ends with its commit.
      if (const QPointer<QLineEdit> editor(line); editor) {
        QInputMethodEvent clear;
        passing_ = true;
        QApplication::sendEvent(editor, &clear);
        passing_ = false;
      }
      return true;
    }
    if (event->type() == QEvent::KeyPress && TypesFigureText(*static_cast<QKeyEvent*>(event))) {
      TypeFigureKeys(line, static_cast<QKeyEvent*>(event)->text());
      return true;
    }
  }
  return QStyledItemDelegate::eventFilter(object, event);
}

bool GridDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                               const QModelIndex& index) {
  GridModel& grid = grid_->Model();
  const int row = index.row() + 1;
  const int col = index.column() + 1;
  const CellStyle& style = grid.Style(row, col);
  // A click acts on the cell its press made current; one whose press the window kept the cursor
  // from (a refused leave) does nothing there.
  const bool click = event->type() == QEvent::MouseButtonRelease &&
                     static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
                     option.rect.contains(static_cast<QMouseEvent*>(event)->position().toPoint()) &&
                     index == grid_->currentIndex();
  const bool space = event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space;
  if (style.type == CellType::Button && (click || space)) {
    grid_->ButtonPressed(row, col);
    return true;
  }
  if (style.type == CellType::Check && !style.locked && (click || space)) {
    grid.SetChecked(row, col, !grid.IsChecked(row, col));
    grid_->CellEdited(row, col);
    return true;
  }
  return QStyledItemDelegate::editorEvent(event, model, option, index);
}
