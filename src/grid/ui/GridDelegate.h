#pragma once

#include <QStyledItemDelegate>
#include <functional>
#include <utility>

class QLineEdit;
class SpreadGrid;

// Paints the cells of a spreadsheet grid as their styles say (colours, fonts, borders, check
// boxes, buttons) and opens the editor each cell type needs.
class GridDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  // A cell's text stands this many pixels inside its left and right edges (one above and below).
  static constexpr int kTextMargin = 3;

  explicit GridDelegate(SpreadGrid* grid);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

  // Pastes `text` into a cell's editor over its selection or at its caret. A number cell's editor
  // takes it only where it leaves a figure the cell holds; otherwise the user is told why and the
  // editor keeps its text and stays open. False when nothing was pasted.
  bool Paste(QLineEdit* editor, const QString& text);

  // Whether the last commit of an editor was refused (a figure that does not read); asking clears it.
  bool TakeCommitRefused() { return std::exchange(commitRefused_, false); }

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;
  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

 private:
  // Says why an editor's input is refused while the editor stays open under the message.
  void Refuse(QLineEdit* editor, const std::function<void()>& say);
  // Types text into a number cell's editor key by key, each judged as the figure it would leave.
  void TypeFigureKeys(QLineEdit* editor, const QString& text);
  // A number cell's editor's own menu: a paste through it is judged as one by the keys.
  void ShowFigureMenu(QLineEdit* editor, const QPoint& at);

  SpreadGrid* grid_;
  bool refusing_ = false;  // a number cell's refusal is up
  bool passing_ = false;   // a judged key on its way into the editor
  bool menuUp_ = false;    // a number cell's editor's menu is up
  mutable bool commitRefused_ = false;
};
