#pragma once

#include <QStringList>
#include <QWidget>
#include <optional>
#include <vector>

class ItemListModel;
class QGridLayout;
class QGroupBox;
class QPushButton;
class QTableView;
class Recordset;

// The frame of a template list window (a child window of the main window): the bold title over
// its rule, the filter frame "查询条件" with 查询(&F) and 取消查询(&C) beside the filters, the frame
// "结果列表" with a read-only grid, and the strip 新增(F2) 修改(&E) 删除(F4). The window sees every
// key first: F2 and F4 from any control, Enter from a filter to the next one and from the last to
// 查询, Enter or a double click in the grid for the current row, Up and Down from a filter box to
// the grid. The first filter takes the focus when the window first shows.
class EntryListFrame : public QWidget {
  Q_OBJECT

 public:
  struct Names {
    const char* form;
    QString caption;  // also the title
    const char* grid;
    QStringList headings;
    std::vector<double> shares;  // of the grid's width, per column
  };

  // The first field of the grid's current row as last bound, clicked or moved to; a bind without
  // rows empties it, a click or move that leaves no current row keeps it.
  const QString& CurrentKey() const { return currentKey_; }

 protected:
  EntryListFrame(const Names& names, QWidget* parent);

  virtual void Query() = 0;       // 查询(&F)
  virtual void ClearQuery() = 0;  // 取消查询(&C)
  virtual void AddNew() = 0;      // 新增(F2)
  virtual void Modify() = 0;      // 修改(&E)
  virtual void Delete() = 0;      // 删除(F4)
  // Enter or a double click in the grid while it has a current row.
  virtual void OpenCurrent() = 0;

  // A labelled filter in the next row of the filter frame; with arrowsToGrid, Up and Down in it
  // send the focus to the grid.
  void AddFilter(const QString& label, QWidget* control, bool arrowsToGrid);
  // Call at the end of the subclass's constructor: the key handling of every control.
  void Finish();

  // Replaces the list with the rows, the first one current; a failed query is told and the list
  // stays as it was.
  void Bind(const std::optional<Recordset>& rows);
  // Makes the row of that key (in any case) current; false when it is not listed.
  bool SelectKey(const QString& key);

  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

  QGroupBox* fraSearch = nullptr;
  QPushButton* cmdSelect = nullptr;
  QPushButton* cmdSelectAll = nullptr;
  QTableView* grid = nullptr;
  ItemListModel* model = nullptr;
  QPushButton* cmdAddNew = nullptr;
  QPushButton* cmdUpdate = nullptr;
  QPushButton* cmdDelete = nullptr;

 private:
  void TakeCurrentKey();
  bool Key(QWidget* from, const QKeyEvent* key);

  QGridLayout* filters_ = nullptr;
  std::vector<QWidget*> filterControls_;
  std::vector<QWidget*> arrowControls_;
  QString currentKey_;
  bool firstActivation_ = true;
};
