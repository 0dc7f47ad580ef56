/*
 * Lists the year files due for an upgrade and runs the upgrade, export and import of the data
 * folders on them. FillGrid writes the upgrade list into the grid, and the grid is then the
 * working copy: Stems reads the names back out of it for both the upgrade and the import. An
 * import refills the grid, while a successful upgrade closes the dialog as Accepted. Other ways of
 * closing go through reject, which may still end in Accepted if SetOpening was called beforehand.
 */
#include "admin/ui/frmDBUpdate.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "accountsets/WrapFiles.h"
#include "admin/SchemaUpgrade.h"
#include "admin/SetTransfer.h"
#include "widgets/ui/NoPaste.h"
#include "widgets/ui/Paper.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "data/InTheWay.h"
#include "data/Messages.h"
#include "data/ProgramFolder.h"
#include "grid/ui/FileDialogs.h"
#include "grid/ui/SpreadGrid.h"
#include "report/GridModel.h"

namespace {

const QString kTitle = QStringLiteral("提示信息");

// One chooser is shared by all instances. Being a function-local static, it is made at the first
// call, so SetFolderChooser can be used before a window exists.
frmDBUpdate::FolderChooser& Chooser() {
  static frmDBUpdate::FolderChooser chooser;
  return chooser;
}

// The set in use, named by the year file whose lock another program holds.
void TellInUse(const QString& lockFile) {
  QString file = lockFile;
  // Takes off the last four characters, a dot and a three-letter extension: "abc.xyz" becomes
  // "abc" and is told as [abc.qzr]. A lock name with an extension of another length would be cut
  // in the wrong place.
  file.chop(4);
  ModCommon::MsgBox(QLatin1Char('[') + file + QStringLiteral(".qzr]正在使用中，请重新登录后重试。"),
                    Msg::OKOnly + Msg::Exclamation, kTitle);
}

}  // namespace

frmDBUpdate::frmDBUpdate(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmDBUpdate"));
  setWindowTitle(QStringLiteral("数据转换器"));
  Build();
  // Must follow Build, since it writes to fpSpread1 and switches btnUpGrade.
  FillGrid();
  setWindowIcon(ModCommon::GetIcon());
  ModColor::SetFormColor(this);
  ModWindows::Register(this);
}

void frmDBUpdate::SetFolderChooser(FolderChooser chooser) { Chooser() = std::move(chooser); }

// Keeps a copy. Until this is called opening_ is empty, and reject closes the window without a
// question.
void frmDBUpdate::SetOpening(const ClsWrap& wrap) { opening_ = wrap; }

void frmDBUpdate::Build() {
  Paper::Paint(this);
  Label1 = Paper::Named(new QLabel(QStringLiteral("使用说明："), this), "Label1");
  Paper::Paint(Label1);
  QFont heading = Label1->font();
  heading.setBold(true);
  Label1->setFont(heading);
  // What the list means and what the upgrade does first, for a user who meets it unprepared.
  auto* note = Paper::Text("lblNote",
                           QStringLiteral("下列账套数据文件的版本低于本系统，请点击“升级”。升级前系统会把全部数据备份到"
                                          "程序目录的 Backup 文件夹中，升级失败时自动恢复。"),
                           this);

  fpSpread1 = Paper::Named(new SpreadGrid(this), "fpSpread1");
  fpSpread1->SetOperationMode(SpreadGrid::OperationMode::RowMode);
  ModCommon::RefusePaste(fpSpread1);
  GridModel& grid = fpSpread1->Model();
  // The version is the last column, so its number, 3, is also the column count. A column added
  // after it must change this line too.
  grid.SetColumnCount(kColVersion);
  grid.SetColumnHeaderRows(1);
  grid.SetHeaderTexts(1, {QStringLiteral("状态"), QStringLiteral("账套名"), QStringLiteral("版本号")});
  grid.SetColumnWidth(kColState, 6);
  grid.SetColumnWidth(kColStem, 42);
  grid.SetColumnWidth(kColVersion, 13);

  const auto button = [this](const char* name, const QString& caption) {
    auto* b = Paper::Named(new QPushButton(caption, this), name);
    // Keeps Enter from pressing one of these buttons, each of which starts work on the data files.
    b->setAutoDefault(false);
    b->setMinimumWidth(ModCommon::TwipsToPixels(1300));
    return b;
  };
  btnRoset = button("btnRoset", QStringLiteral("导入(&I)"));
  btnBack = button("btnBack", QStringLiteral("导出(&O)"));
  btnUpGrade = button("btnUpGrade", QStringLiteral("升级(&U)"));
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(6);
  buttons->addStretch(1);
  for (QPushButton* b : {btnRoset, btnBack, btnUpGrade}) buttons->addWidget(b);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 10, 12, 12);
  layout->setSpacing(6);
  layout->addWidget(Label1);
  layout->addWidget(note);
  layout->addWidget(fpSpread1, 1);
  layout->addSpacing(4);
  layout->addLayout(buttons);
  resize(ModCommon::TwipsToPixels(8520), ModCommon::TwipsToPixels(5190));

  connect(btnUpGrade, &QPushButton::clicked, this, &frmDBUpdate::btnUpGrade_Click);
  connect(btnBack, &QPushButton::clicked, this, &frmDBUpdate::btnBack_Click);
  connect(btnRoset, &QPushButton::clicked, this, &frmDBUpdate::btnRoset_Click);
}

// Runs at construction and again after an import, so it rebuilds everything that depends on the
// list: rows, ticks, alignment, lock and the state of the upgrade button.
void frmDBUpdate::FillGrid() {
  const std::vector<ClsKeyValue> list = ModDatabaseUpdate::GetUpgradeList();
  GridModel& grid = fpSpread1->Model();
  grid.SetRowCount(0);
  grid.SetRowCount(static_cast<int>(list.size()));
  // With nothing to upgrade only this button is disabled; export and import stay available.
  btnUpGrade->setEnabled(!list.empty());
  grid.SetCellType(Grid::CellRange::Column(kColState), Grid::CellType::Check);
  // Grid rows count from 1: three items fill rows 1 to 3, the same range Stems walks.
  int row = 1;
  for (const ClsKeyValue& item : list) {
    // The tick marks the row as due and is no selection: it is set on each row, and Stems does not
    // look at it.
    grid.SetChecked(row, kColState, true);
    grid.SetText(row, kColStem, item.Key);
    grid.SetText(row, kColVersion, item.VALUE);
    ++row;
  }
  grid.SetAlignment(Grid::CellRange::Column(kColState), Grid::HAlign::Center);
  // The user cannot edit the cells, so the names Stems reads back are the ones the list gave.
  grid.SetLocked(Grid::CellRange::All(), true);
}

void frmDBUpdate::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Show events come again whenever the window is shown anew; the flag keeps the centring and the
  // automatic close to the first one.
  if (!IsFirstActivate) return;
  IsFirstActivate = false;
  ModCommon::CenterForm(this);
  // Nothing to convert: the chooser goes on at once.
  if (fpSpread1->Model().RowCount() == 0) QTimer::singleShot(0, this, &QDialog::reject);
}

// The tests run in order. With no opening set the window is simply rejected, and opening_ is not
// dereferenced. A year file that is already current is accepted without a question. Otherwise the
// answer decides, with No as the preselected button. The automatic close of an empty list comes
// through here as well, so it can also ask.
void frmDBUpdate::reject() {
  // The open brings the year it opens up to date by itself; one still older than the program is
  // upgraded so only when the user says so. An import may have brought it up to date meanwhile.
  if (opening_ && (ModAccountWrap::IsYearFileCurrent(opening_->FullPath()) ||
                   ModCommon::MsgBox(ModDatabaseUpdate::OpenUpgradesQuestion(*opening_),
                                     Msg::YesNo + Msg::Question + Msg::DefaultButton2, kTitle) == Msg::Yes)) {
    QDialog::accept();
    return;
  }
  QDialog::reject();
}

// Takes each row in grid order, whatever its tick says.
QStringList frmDBUpdate::Stems() const {
  QStringList stems;
  const GridModel& grid = fpSpread1->Model();
  for (int row = 1; row <= grid.RowCount(); ++row) stems << grid.Text(row, kColStem);
  return stems;
}

QString frmDBUpdate::BrowseFolder(QWidget* owner, const QString& title) {
  const QString caption = title.isEmpty() ? QStringLiteral("选择目录") : title;
  // A chooser that was set takes the place of the desktop dialog and gets the caption already
  // filled in, so an empty title reaches neither of them.
  if (Chooser()) return Chooser()(owner, caption);
  return FileDialogs::Folder(owner, caption);
}

// A failure without a failedStem means the safety copy was not made and nothing was upgraded; with
// one, it names the set that failed. The window stays open in both cases.
void frmDBUpdate::btnUpGrade_Click() {
  const ModDatabaseUpdate::UpgradeOutcome outcome = ModDatabaseUpdate::UpgradeAll(Stems());
  if (!outcome.ok) {
    // The lock gets its own message first; the failure message below still follows.
    if (!outcome.heldLock.isEmpty()) TellInUse(outcome.heldLock);
    if (outcome.failedStem.isEmpty()) {
      ModCommon::ShowMsg(InTheWay::Under(
          QStringLiteral("升级前的安全备份没有做成，没有升级任何文件。安全备份的文件夹：") + ProgramFolder::BackupFolder(),
          outcome.told));
      return;
    }
    ModCommon::ShowMsg(outcome.failedStem + QStringLiteral("升级失败"));
    return;
  }
  ModCommon::ShowMsg(QStringLiteral("升级成功"));
  // Does not pass through reject, so the question about the year to be opened is not asked after
  // an upgrade.
  accept();
}

void frmDBUpdate::btnBack_Click() {
  const QString folder = BrowseFolder(this, QStringLiteral("选择文件夹"));
  if (folder.isEmpty()) return;
  QString held;
  QString told;
  if (ModSetTransfer::ExportData(folder, nullptr, &held, &told)) {
    ModCommon::ShowMsg(QStringLiteral("导出成功"));
    return;
  }
  // Two messages can follow one failed export: which set is in use, when a lock was reported, and
  // then the failure with its reason.
  if (!held.isEmpty()) TellInUse(held);
  ModCommon::ShowMsg(InTheWay::Under(QStringLiteral("导出失败"), told));
}

void frmDBUpdate::btnRoset_Click() {
  const QString folder = BrowseFolder(this, QStringLiteral("选择文件夹"));
  if (folder.isEmpty()) return;
  // The names are read before FillGrid rewrites the rows, so the import is given the list as it
  // stood when the user clicked.
  const ModSetTransfer::ImportOutcome outcome = ModSetTransfer::ImportSets(folder, Stems());
  // The list shows the years as the import left them: one it brought up to date goes, an older
  // one it brought comes.
  FillGrid();
  // The sets imported before a failure stay imported: the years they left apart are said either way.
  const QString apart = (outcome.apart + outcome.identity).join(QLatin1Char('\n'));
  if (outcome.result == ModSetTransfer::ImportResult::Done) {
    ModCommon::ShowMsg(InTheWay::Under(QStringLiteral("导入成功"), apart));
    return;
  }
  // For InUse, why carries the lock file's name, which TellInUse turns into the set's name. The
  // general failure message still comes after it.
  if (outcome.result == ModSetTransfer::ImportResult::InUse) TellInUse(outcome.why);
  // Trying again helps only once room is made: the reason comes first.
  const QString failed = outcome.told.startsWith(InTheWay::kDiskFull)
                             ? outcome.told + QStringLiteral("\n导入失败，请释放磁盘空间后重试。")
                             : InTheWay::Under(QStringLiteral("导入失败"), outcome.told);
  ModCommon::ShowMsg(InTheWay::Under(failed, apart));
}
