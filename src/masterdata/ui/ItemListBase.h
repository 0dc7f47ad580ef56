#pragma once

#include <QStringList>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "masterdata/ItemRules.h"

class ItemEditBase;
class ItemLineEdit;
class ItemListModel;
class QGridLayout;
class QGroupBox;
class QPushButton;
class QTableView;
class Recordset;

// What the department, clerk and party list windows share: the title, the filter frame
// "查询条件" with 查询(&F) and 取消查询(&C), the list frame "结果列表" with its read-only grid, the
// strip 新增(F2) 修改(&E) 删除(F4), and the keys F2 and F4 from any control.
class ItemListBase : public QWidget {
  Q_OBJECT

 public:
  struct Names {
    const char* form;
    QString caption;
    QString title;
    QString idLabel;
    const char* idBox;
    int idLength;  // 0: no limit
    QString nameLabel;
    const char* nameBox;
    int nameLength;
    const char* queryButton;
    const char* clearButton;
    const char* addButton;
    const char* grid;
    QStringList headings;
    std::vector<double> shares;
    QString newCaption;
    QString editCaption;
  };

  // The id of the grid's current row; "" when it has none.
  const QString& SelectedId() const { return selectedId_; }

  void Query();       // 查询(&F): the list under the filters as they stand
  void ClearQuery();  // 取消查询(&C): empty filters, every record
  void Add();         // 新增(F2)
  void Change();      // 修改(&E)
  void Delete();      // 删除(F4)

 protected:
  explicit ItemListBase(const Names& names, QWidget* parent);

  // Runs the window's list query on the filters the boxes hold.
  virtual void QueryFromBoxes() = 0;
  // Empties the window's own extra filters (the party types).
  virtual void ClearExtraFilters() {}
  virtual std::unique_ptr<ItemEditBase> MakeEditor(QWidget* owner) const = 0;
  // Called after the editor has loaded and got its caption.
  virtual void PrepareEditor(ItemEditBase&, bool /*isNew*/) const {}
  virtual ModMasterData::DeleteResult DeleteChecked(const QString& id) const = 0;
  // 修改 and 删除 need this to do anything.
  virtual bool HasChoice() const { return !selectedId_.isEmpty(); }
  // Enter in a control; true when handled. The default moves on to the next control.
  virtual bool Enter(QWidget* from);
  // Up and Down in a control send the focus to the grid.
  virtual bool ArrowsToGrid(QWidget* from) const;

  // Binds the rows of a list query (or tells the failure and keeps the list).
  void Bind(const std::optional<Recordset>& rows);
  void TakeSelectedId();
  // Adds a row under the two filter boxes (the party types).
  QGridLayout* FilterLayout() const { return filterLayout_; }
  // Call at the end of the subclass's constructor: the key handling of every control, the first list.
  void Finish();

  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

  QGroupBox* fraSearch = nullptr;
  ItemLineEdit* idBox = nullptr;
  ItemLineEdit* nameBox = nullptr;
  QPushButton* queryButton = nullptr;
  QPushButton* clearButton = nullptr;
  QTableView* grid = nullptr;
  ItemListModel* model = nullptr;
  QPushButton* addButton = nullptr;
  QPushButton* cmdUpdate = nullptr;
  QPushButton* cmdDelete = nullptr;

 private:
  void OpenEditor(bool isNew);

  Names names_;
  QString selectedId_;
  QGridLayout* filterLayout_ = nullptr;
  bool firstActivation_ = true;
};
