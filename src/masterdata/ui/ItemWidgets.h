#pragma once

#include <QAbstractTableModel>
#include <QLineEdit>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <vector>

class QButtonGroup;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QRadioButton;
class QPushButton;
class QTableView;
class Recordset;

// A text box of the item windows. Id boxes take only Latin letters and digits; the dialogs' other
// boxes refuse the apostrophe. A guarded box pastes nothing (Ctrl+V, Shift+Insert, no context
// menu) and a right click in it empties the clipboard, so typed text is all it ever holds.
class ItemLineEdit : public QLineEdit {
  Q_OBJECT

 public:
  enum class Accept { AlphaNum, NoApostrophe, Any };
  ItemLineEdit(Accept accept, bool guarded, QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  bool guarded_;
};

// The rows of a list query as a read-only table: every field shown as text, headings given.
class ItemListModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit ItemListModel(QStringList headings, QObject* parent = nullptr);

  // Replaces the rows; the previous list goes.
  void SetRows(const Recordset& rows);
  QString Text(int row, int column) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  QStringList headings_;
  std::vector<QStringList> rows_;
};

namespace ModItemWindows {

// The item background of dialogs, frames, labels and option buttons.
void Paint(QWidget* widget);
// A read-only list grid over the model: whole rows selected one at a time, 宋体 9 pt, each column
// keeping its share of the grid's width.
QTableView* MakeGrid(QWidget* parent, const char* name, ItemListModel* model, std::vector<double> shares);
// The first field of the grid's current row; "" when it has none.
QString CurrentId(const QTableView* grid);
// Makes the first row current when the list has rows.
void SelectFirstRow(QTableView* grid);
// Makes the row whose first field is `id` (in any case) current and scrolls to it; false when no
// row has it.
bool SelectRowOf(QTableView* grid, const QString& id);
// The party-type choice of the party list and picker, 全部 客户 供应商 其他 (optCTM_Type0-3, 全部
// checked), laid out as row 2 of the filter grid; its group reports the type clicked (0 for all).
QButtonGroup* AddPartyTypeRow(QWidget* frame, QGridLayout* filters, QRadioButton* (&options)[4], int columnSpan);
// The type checked: 1-3, or 0 for all.
int CheckedPartyType(QRadioButton* const (&options)[4]);
// A button of a dialog's button row; Enter presses it only when it is made the default.
QPushButton* MakeButton(QWidget* owner, const char* name, const QString& caption);
// A row of buttons: `left` at the left edge, `right` right-aligned.
QHBoxLayout* ButtonRow(std::initializer_list<QPushButton*> left, std::initializer_list<QPushButton*> right);

// What a list window names in its page; the others are always fraSearch, fraResult, picCommand,
// cmdUpdate and cmdDelete.
struct ListPageNames {
  const char* form;
  QString caption;  // the window's title
  QString title;    // the heading over the rule
  const char* queryButton;
  const char* clearButton;
  const char* addButton;
  const char* grid;
  QStringList headings;
  std::vector<double> shares;  // of the grid's width, per column
};

// The parts of a list page its window fills and wires.
struct ListPage {
  QGroupBox* fraSearch = nullptr;
  // In fraSearch: filter k has its label in row k, column 0, and its box in column 1.
  QGridLayout* filters = nullptr;
  QPushButton* query = nullptr;  // 查询(&F), beside the first filter
  QPushButton* clear = nullptr;  // 取消查询(&C), beside the second
  QTableView* grid = nullptr;
  ItemListModel* model = nullptr;
  QPushButton* add = nullptr;     // 新增(F2)
  QPushButton* update = nullptr;  // 修改(&E)
  QPushButton* remove = nullptr;  // 删除(F4)
};

// The page of a list window (the master-data and template lists): its name, caption, icon and
// least size, the bold heading Label1 over its rule Line1, and on the panel Picture2 the filter
// frame "查询条件" with 查询(&F) and 取消查询(&C), the frame "结果列表" with a read-only grid, and the
// strip 新增(F2) 修改(&E) 删除(F4). Nothing is connected. `addFilters` puts filters into the frame
// before its buttons are made, so that Tab comes to them first.
ListPage BuildListPage(QWidget* window, const ListPageNames& names,
                       const std::function<void(QGroupBox* frame, QGridLayout* filters)>& addFilters = {});

}  // namespace ModItemWindows
