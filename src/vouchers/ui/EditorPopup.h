#pragma once

#include <QFrame>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class QAbstractScrollArea;
class QListWidget;

// The list that opens under a grid cell while an account code or an explanation is typed into
// it. It never takes the focus: the typing stays in the cell, and the window forwards Up and Down
// (MoveSelection) and Enter (SelectedKey or PickSelected) to it.
class EditorPopup : public QFrame {
  Q_OBJECT

 public:
  enum class Kind { None, Accounts, Explanations };

  // A refill shows at most this many entries, so that it stays instant however short the typed
  // text; the rest are reached by typing more.
  static constexpr int kMaxShown = 200;

  explicit EditorPopup(QWidget* parent);

  // Fills the list with the leaf accounts that match the text as typed (the shared account
  // cache, rebuilt first when empty) and shows it by the cell; a list that matches nothing is
  // hidden. The cell is given in the coordinates of the grid's viewport.
  void ShowAccounts(const QString& typed, const QRect& cell, const QAbstractScrollArea* grid);
  // Fills the list with the loaded explanations that contain the text (trimmed) and shows it.
  void ShowExplanations(const QString& typed, const QRect& cell, const QAbstractScrollArea* grid);
  // The explanations ShowExplanations filters; the window loads them when it becomes active and
  // after each save. A failed load keeps the previous ones.
  void SetExplanations(QStringList explanations) { explanations_ = std::move(explanations); }
  void ReloadExplanations();
  const QStringList& Explanations() const { return explanations_; }

  bool IsShown() const { return isVisible(); }
  Kind Shown() const { return isVisible() ? kind_ : Kind::None; }
  int Count() const { return int(keys_.size()); }
  // Moves the selection by delta entries, stopping at the first and the last.
  void MoveSelection(int delta);
  // The selected account's code, or the selected explanation.
  std::optional<QString> SelectedKey() const;
  // Emits picked with the selected entry; false when nothing is selected.
  bool PickSelected();
  void HideAndClear();

 Q_SIGNALS:
  // An entry was chosen with the mouse (a double click) or by PickSelected.
  void picked(const QString& key);
  // An entry was selected with a single click: it is what leaving the cell will take.
  void selected(const QString& key);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Fill(Kind kind, const QStringList& texts, std::vector<QString> keys);
  void Place(const QRect& cell, const QAbstractScrollArea* grid);

  QListWidget* list_ = nullptr;
  Kind kind_ = Kind::None;
  std::vector<QString> keys_;
  QStringList explanations_;
};
