#pragma once

#include <QDialog>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class ItemEditBase;
class ItemLineEdit;
class ItemListModel;
class QGridLayout;
class QGroupBox;
class QPushButton;
class QTableView;
class Recordset;

// What the department, clerk and party pickers share: two filter boxes that narrow the list at
// every keystroke, a read-only grid, 新增(F2) through the item's dialog, 确定(&N) (Enter, or a
// double-click on the grid) and 取消(ESC). The chosen record is the picker's result; it writes
// into no other window.
class ItemPickerBase : public QDialog {
  Q_OBJECT

 public:
  struct Names {
    const char* form;
    QString caption;
    QString idLabel;
    const char* idBox;
    int idLength;
    QString nameLabel;
    const char* nameBox;
    int nameLength;
    const char* grid;
    QStringList headings;
    std::vector<double> shares;
    QString newCaption;
  };

  // The window a picker shows over: the parent, else the main window.
  static QWidget* Owner(QWidget* parent);

  void Submit();  // 确定(&N)
  void AddNew();  // 新增(F2)

 protected:
  ItemPickerBase(const Names& names, QWidget* parent);

  // Rebuilds the list under the filters the boxes (and options) hold.
  virtual void RefillFromBoxes() = 0;
  // Rebuilds the list with no filter at all, after a save in the dialog of 新增.
  virtual void RefillAll() = 0;
  // Looks the id up and keeps what it finds (nothing when the record is gone).
  virtual void Take(const QString& id) = 0;
  virtual std::unique_ptr<ItemEditBase> MakeEditor(QWidget* owner) const = 0;

  // Binds the rows of a list query (or tells the failure and keeps the list).
  void Bind(const std::optional<Recordset>& rows);
  QGridLayout* FilterLayout() const { return filterLayout_; }
  // Call at the end of the subclass's constructor: the key handling and the first list.
  void Finish();

  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

  QGroupBox* fraSearch = nullptr;
  ItemLineEdit* idBox = nullptr;
  ItemLineEdit* nameBox = nullptr;
  QTableView* grid = nullptr;
  ItemListModel* model = nullptr;
  QPushButton* btnAdd = nullptr;
  QPushButton* cmdSend = nullptr;
  QPushButton* cmdCancel = nullptr;

 private:
  Names names_;
  QGridLayout* filterLayout_ = nullptr;
};
