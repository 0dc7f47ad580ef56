#pragma once

#include <QDialog>
#include <QString>
#include <array>

#include "masterdata/AssistantItems.h"

class ClsAccount;
class GridModel;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "辅助核算": the party, department, clerk and project of one voucher line, each typed by id or
// picked, for the dimensions the line's account carries; written into a row of the caller's grid.
class frmAssistantInput : public QDialog {
  Q_OBJECT

 public:
  explicit frmAssistantInput(QWidget* parent = nullptr);

  // Shows the dialog for the account; on OK writes the ids into the grid's row (columns 14 to 17)
  // and sets *summary to the names chosen. False, with an empty summary and the grid untouched,
  // after 取消 or closing.
  static bool ShowForm(const ClsAccount& account, QString* summary, GridModel& sheet, int activeRow,
                       QWidget* parent = nullptr);

  // Enables the frames of the dimensions the account carries.
  void Prepare(const ClsAccount& account);
  // What the dialog decided: whether OK went through, and the names' summary.
  bool Confirmed() const { return confirmed_; }
  const QString& SummaryText() const { return summary_; }
  // The ids to write, once confirmed.
  ModAssistantItems::Items CurrentItems() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Slot {
    QGroupBox* frame = nullptr;
    QLineEdit* id = nullptr;
    QPushButton* pick = nullptr;
    QLabel* name = nullptr;
  };

  void Pick(ModAssistantItems::Dimension dimension);
  // Looks the typed id up; false (after its message, the focus kept in the box) when no item has it.
  bool Validate(ModAssistantItems::Dimension dimension);
  void Ok();

  std::array<Slot, ModAssistantItems::kDimensions> slots_{};
  std::array<bool, ModAssistantItems::kDimensions> carried_{};
  bool confirmed_ = false;
  bool validating_ = false;
  QString summary_;
};
