#pragma once

#include <QDialog>
#include <QString>
#include <optional>
#include <utility>

#include "books/QueryChecks.h"

class BookWindow;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

// The family of book query dialogs: a bold heading (lblTip) over a rule, the book's conditions,
// the level list (ComboJC), the box "金额为零不显示" (CheckDisplay, ticked), and "确定(&N)"
// (cmdConfirm) and "关闭(F12)" (cmdCancel). Enter moves the focus on as Tab does, F12 closes,
// Esc does nothing. The first activation puts the focus on the book's first condition.
//
// "确定(&N)" runs the book's checks (a refused check keeps the dialog open with its choices), then
// closes the dialog and opens the book behind the wait box (BookWindow::Open), which replaces a
// loaded window of the same book.
class BookQueryDialog : public QDialog {
  Q_OBJECT

 public:
  BookQueryDialog(const QString& formName, const QString& caption, QWidget* parent = nullptr);

  // "确定(&N)". False when a check refused the choices and the dialog stays open.
  bool Confirm();

  QComboBox* LevelList() const { return ComboJC; }
  QCheckBox* HideZero() const { return CheckDisplay; }

 protected:
  // The book's checks, in the book's order; each refusal tells the user and answers false.
  virtual bool Check() = 0;
  // A new book window with the dialog's choices, not yet loaded.
  virtual BookWindow* MakeBook() = 0;
  virtual QWidget* FirstControl() const = 0;

  // Shows a refusal of the core's checks and moves the focus where it says; true when there was
  // one.
  bool Refused(const std::optional<Books::Refusal>& refusal);
  virtual QWidget* FocusOf(Books::RefusalFocus) const { return nullptr; }

  // The book's conditions go above the level row; further rows (currency, account code) below it.
  QBoxLayout* Conditions() const { return conditions_; }
  QBoxLayout* BelowLevel() const { return belowLevel_; }
  // The "会计期间" box (Frame1) with the lists of the first and the last period (ComboStartMonth,
  // ComboEndMonth), added to the conditions.
  std::pair<QComboBox*, QComboBox*> AddPeriodRange();
  // An empty list of the conditions, named `name`.
  static QComboBox* List(const char* name, QWidget* parent);
  // One item per code level: "1", "2", ...; level 1 chosen.
  void FillLevels();
  // For a book that lists no levels and hides no zero rows: the level row and the box go.
  void HideLevelChoices();
  // The list's item at `index` when there is one; the list is left as it is otherwise.
  static void SelectIndex(QComboBox* list, int index);

  bool event(QEvent* event) override;

  QLabel* lblTip = nullptr;
  QComboBox* ComboJC = nullptr;
  QCheckBox* CheckDisplay = nullptr;
  QPushButton* cmdConfirm = nullptr;
  QPushButton* cmdCancel = nullptr;

 private:
  void Build();

  QBoxLayout* conditions_ = nullptr;
  QBoxLayout* belowLevel_ = nullptr;
  QLabel* levelCaption_ = nullptr;
  bool firstActivation_ = true;
};

// The dialogs' right-aligned captions.
namespace BookDialogs {
QLabel* Caption(const QString& text, QWidget* parent);
}  // namespace BookDialogs
