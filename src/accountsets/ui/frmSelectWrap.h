#pragma once

#include <QDialog>
#include <optional>

#include "accountsets/AccountWrap.h"
#include "admin/Rights.h"

class QLabel;
class QListWidget;
class QPushButton;

// The account-set chooser "账套管理".
class frmSelectWrap : public QDialog {
  Q_OBJECT

 public:
  // Shows the chooser modally over the caller. Returns 0 when a set and year were opened on the
  // shared connection and made ModCommon::CurrentWrap (the caller then shows or rebuilds the
  // main window), -1 when the user cancelled (nothing changed).
  static int ShowForm(QWidget* caller);

  explicit frmSelectWrap(QWidget* parent = nullptr);
  ~frmSelectWrap() override;

  int Result() const { return result_; }
  // Lists the sets and the chosen set's years again.
  // Lists the sets and chooses `chosen`, or else the remembered one, or else the first.
  void Fill(const QString& chosen = QString());
  // Over a window that is not maximised (the logon window) the chooser takes at least its size and
  // stands centred over it, hiding it whole: a smaller chooser left the logon's version strip
  // showing below it.
  void Cover(const QWidget* caller);

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void SetChosen();
  // The chosen set and year; nothing when no year is chosen, or a file in the folder gave the list
  // a year that is no number (the internal-error message is shown).
  std::optional<ClsWrap> Chosen() const;
  void Ok();
  void Delete();
  void Rename();
  void Create();
  // Back from a dialog of its own: the chooser is the active window with the keys in its set list.
  void TakeKeys();
  void ApplyRole(bool hasYears);
  // Whether the role taken at load may run the operation.
  bool May(ModRights::Operation operation) const;

  int result_ = -1;
  int role_ = 0;
  QListWidget* LstWrap = nullptr;
  QListWidget* LstYear = nullptr;
  QPushButton* CmdCreate = nullptr;
  QPushButton* CmdEdit = nullptr;
  QPushButton* CmdDelete = nullptr;
  QPushButton* CmdOK = nullptr;
  QPushButton* CmdCancel = nullptr;
  QLabel* lblCreateNote = nullptr;
};
