#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;
class SpreadGrid;

// "数据转换器": the year files of every set whose schema is older than this program's, with the
// upgrade of them all behind a safety copy, and the export and import of the data folders.
// Shown modally by the set chooser when the chosen file is older; it closes itself at once when
// it has nothing to list.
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

  void FillGrid();
  void btnUpGrade_Click();
  void btnBack_Click();
  void btnRoset_Click();

  SpreadGrid* Grid() const { return fpSpread1; }

 protected:
  void showEvent(QShowEvent* event) override;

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
};
