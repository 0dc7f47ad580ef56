#pragma once

#include <QStyledItemDelegate>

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

 protected:
  bool eventFilter(QObject* object, QEvent* event) override;
  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

 private:
  SpreadGrid* grid_;
  bool sayingRange_ = false;  // a number cell's refusal is up
};
