#pragma once

#include <QHeaderView>

class GridModel;

// The column headers of a spreadsheet grid: one or more header rows whose cells may span
// columns and rows.
class GridHeaderView : public QHeaderView {
  Q_OBJECT

 public:
  explicit GridHeaderView(QWidget* parent = nullptr);

  void SetGrid(const GridModel* grid);
  // Follows the grid's header rows and row height.
  void Refresh();
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int RowPixels() const;

  const GridModel* grid_ = nullptr;
};
