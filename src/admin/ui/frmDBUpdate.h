#pragma once

#include <QDialog>
#include <functional>
#include <optional>

#include "accountsets/AccountWrap.h"

class QLabel;
class QPushButton;
class SpreadGrid;

// "数据转换器": the year files of every set whose schema is older than this program's, with the
// upgrade of them all behind a safety copy, and the export and import of the data folders.
// Shown modally by the set chooser when the chosen file is older; it closes itself at once when
// it has nothing to list. Closed by Esc or its close box while the chosen year is still older, it
// asks before the chooser's open upgrades that year by itself.
class frmDBUpdate : public QDialog {
  Q_OBJECT

 public:
  explicit frmDBUpdate(QWidget* parent = nullptr);

  // Columns of the grid, from 1.
  static constexpr int kColState = 1;
  static constexpr int kColStem = 2;
  static constexpr int kColVersion = 3;

  // How a folder is chosen (owner, title) → path or "" when cancelled; tests replace it, an empty
  // function restores the desktop's folder browser.
  using FolderChooser = std::function<QString(QWidget* owner, const QString& title)>;
  static void SetFolderChooser(FolderChooser chooser);

  // The year file the chooser opens once the window closes. The window then closes Accepted where
  // the opening may go on, Rejected where the user chose not to open it.
  void SetOpening(const ClsWrap& wrap);

  void FillGrid();
  void btnUpGrade_Click();
  void btnBack_Click();
  void btnRoset_Click();

  SpreadGrid* Grid() const { return fpSpread1; }

 protected:
  void showEvent(QShowEvent* event) override;
  // Esc and the close box: the open that follows upgrades an older year only by the user's word.
  void reject() override;

 private:
  void Build();
  QStringList Stems() const;
  static QString BrowseFolder(QWidget* owner, const QString& title);

  QLabel* Label1 = nullptr;
  SpreadGrid* fpSpread1 = nullptr;
  QPushButton* btnRoset = nullptr;
  QPushButton* btnBack = nullptr;
  QPushButton* btnUpGrade = nullptr;
  bool IsFirstActivate = true;
  std::optional<ClsWrap> opening_;
};
