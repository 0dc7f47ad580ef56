// The entrusting unit's sheet without its window: typing rules, the date check, and the save of
// the facts and the workbook together.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <ostream>
#include <sys/stat.h>

#include "accountsets/AccountWrap.h"
#include "accountsets/CorSheet.h"
#include "accountsets/WrapRecovery.h"
#include "accountsets/WrapOpen.h"
#include "accountsets/WrapHome.h"
#include "data/DbConnection.h"
#include "data/Messages.h"
#include "data/ProgramFolder.h"
#include "report/GridModel.h"
#include "report/GridTypes.h"
#include "report/ModExcel.h"
#include "report/XlsxReader.h"
#include "support/AccountSetFolder.h"
#include "support/FileAge.h"
#include "support/KillAtStep.h"
#include "support/OpenSet.h"
#include "support/PauseAtStep.h"

namespace {

using ModCorSheet::AcceptsChar;
using ModCorSheet::kBackspace;

TEST(CorSheetTyping, EachCellTakesItsCharactersUpToItsLength) {
  const QChar quote = QLatin1Char('\'');
  struct Case {
    int row, col;
    int length;      // characters already in the cell
    char typed;
    bool accepted;
  };
  const Case cases[] = {
      {1, 3, 0, 'x', true},   {1, 3, 0, '\'', false}, {1, 3, 30, 'x', false},  {1, 3, 29, 'x', true},
      {3, 3, 0, '7', true},   {3, 3, 0, '-', true},   {3, 3, 0, 'a', false},   {3, 3, 15, '1', true},
      {3, 3, 16, '1', false}, {9, 3, 0, '.', false},  {14, 3, 3, '-', true},   {19, 3, 16, '2', false},
      {10, 3, 14, '1', true}, {10, 3, 15, '1', false},
      // The post code takes six digits.
      {10, 5, 5, '1', true},  {10, 5, 6, '1', false}, {10, 5, 0, '-', false},
      {5, 3, 11, '.', true},  {5, 3, 12, '1', false}, {5, 3, 0, '-', false},  {7, 5, 0, 'x', false},
      {6, 3, 4, '-', true},   {6, 3, 4, '.', true},   {2, 5, 20, 'a', true},
  };
  for (const Case& c : cases) {
    const QString text(c.length, QLatin1Char('1'));
    EXPECT_EQ(AcceptsChar(c.row, c.col, text, QLatin1Char(c.typed), false), c.accepted)
        << "row " << c.row << " col " << c.col << " length " << c.length << " typed " << c.typed;
  }
  // Backspace always goes through; after Ctrl+V nothing is typed.
  EXPECT_TRUE(AcceptsChar(10, 5, QStringLiteral("1234567"), kBackspace, false));
  EXPECT_TRUE(AcceptsChar(1, 3, QString(40, QLatin1Char('x')), kBackspace, false));
  EXPECT_FALSE(AcceptsChar(1, 3, QString(), QLatin1Char('a'), true));
  EXPECT_FALSE(AcceptsChar(2, 5, QString(), quote, false));
}

TEST(CorSheetTyping, LeavingACellCutsItsText) {
  const QString twenty = QStringLiteral("一二三四五六七八九十一二三四五六七八九十");
  EXPECT_EQ(ModCorSheet::CutText(1, 3, twenty), twenty.left(15));
  EXPECT_EQ(ModCorSheet::CutText(15, 5, QString(60, QLatin1Char('9'))), QString(50, QLatin1Char('9')));
  EXPECT_EQ(ModCorSheet::CutText(6, 3, QString(60, QLatin1Char('9'))), QString(60, QLatin1Char('9')));
  EXPECT_EQ(ModCorSheet::CutText(4, 2, twenty + twenty + twenty), twenty + twenty + twenty);
}

TEST(CorSheetTyping, TheDateMustReadAsADate) {
  EXPECT_TRUE(ModCorSheet::IsDateAccepted(QStringLiteral(" 2009-03-01 "), true));
  EXPECT_TRUE(ModCorSheet::IsDateAccepted(QStringLiteral("2009.3.1"), false));
  EXPECT_FALSE(ModCorSheet::IsDateAccepted(QStringLiteral("2009-13-45"), false));
  EXPECT_TRUE(ModCorSheet::IsDateAccepted(QStringLiteral("  "), false));
  EXPECT_FALSE(ModCorSheet::IsDateAccepted(QString(), true));
}

class CorSheetTest : public AccountSetFolder {
 protected:
  void SetUp() override {
    AccountSetFolder::SetUp();
    path = MakeSetFile(QStringLiteral("abc"), 2009);
    WriteSetState(path, 2009, SetState{});
    ASSERT_TRUE(ModAccountWrap::OpenWrap(ClsWrap(QStringLiteral("abc"), 2009)));
  }
  QString path;
};

TEST_F(CorSheetTest, TheFirstOpeningCopiesTheTemplateAndNeverOverwrites) {
  const QString workbook = ModCorSheet::WorkbookPath();
  EXPECT_EQ(workbook, ProgramFolder::WrapFolder(QStringLiteral("abc")) + QStringLiteral("/abc.xlsx"));
  QFile::remove(workbook);
  ASSERT_TRUE(ModCorSheet::EnsureWorkbook());
  GridModel grid;
  ASSERT_TRUE(ModCorSheet::Load(grid));
  EXPECT_EQ(grid.RowCount(), 24);
  EXPECT_EQ(grid.ColumnCount(), 5);
  EXPECT_EQ(grid.Text(1, 2), QStringLiteral("单位名称："));
  grid.SetText(1, 3, QStringLiteral("甲公司"));
  ASSERT_TRUE(ModCorSheet::Save(grid));
  ASSERT_TRUE(ModCorSheet::EnsureWorkbook());
  GridModel again;
  ASSERT_TRUE(ModCorSheet::Load(again));
  EXPECT_EQ(again.Text(1, 3), QStringLiteral("甲公司"));
}

TEST_F(CorSheetTest, SaveWritesTheFactsQuotedAndTheWorkbook) {
  ASSERT_TRUE(ModCorSheet::EnsureWorkbook());
  GridModel grid;
  ASSERT_TRUE(ModCorSheet::Load(grid));
  // A quote can come with a workbook edited elsewhere: it is stored as it stands.
  grid.SetText(1, 3, QStringLiteral(" O'Neil 商贸 "));
  grid.SetText(3, 3, QStringLiteral("010-12345678"));
  grid.SetText(6, 3, QStringLiteral("2001-05-06"));
  grid.SetText(10, 5, QStringLiteral("100080"));
  grid.SetText(15, 5, QStringLiteral("91110108"));
  grid.SetText(9, 5, QStringLiteral("'); DROP TABLE TBL_Account; --"));
  grid.SetText(14, 3, QStringLiteral("only in the workbook"));
  ASSERT_TRUE(ModCorSheet::Save(grid));
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("保存成功。")});
  EXPECT_EQ(prompter.Messages()[0].icon, 0);
  EXPECT_EQ(Scalar(path, QStringLiteral("SELECT CON_CoName||'|'||CON_CoCorporation||'|'||CON_CoSetUpDate||'|'||"
                                        "CON_CoPostCode||'|'||CON_CoRegNumber||'|'||CON_CoGetAdress FROM TBL_ConCorInfo")),
            QStringLiteral("O'Neil 商贸|010-12345678|2001-05-06|100080|91110108|'); DROP TABLE TBL_Account; --"));
  EXPECT_NE(Scalar(path, QStringLiteral("SELECT count(*) FROM TBL_Account")), QStringLiteral("0"));
  // The captions are locked from now on, the values not.
  EXPECT_TRUE(grid.Style(5, 2).locked);
  EXPECT_TRUE(grid.Style(24, 1).locked);
  EXPECT_FALSE(grid.Style(5, 3).locked);

  GridModel reopened;
  ASSERT_TRUE(ModCorSheet::Load(reopened));
  EXPECT_EQ(reopened.Text(14, 3), QStringLiteral("only in the workbook"));
  EXPECT_EQ(reopened.Text(1, 3), QStringLiteral(" O'Neil 商贸 "));

  // The home page reads the same facts back.
  QStringList values;
  ASSERT_TRUE(ModWrapHome::ReadCorInfo(&values));
  ASSERT_EQ(values.size(), 16);
  EXPECT_EQ(values[0], QStringLiteral("O'Neil 商贸"));
  EXPECT_EQ(values[3], ModWrapHome::kNotFilled);
  EXPECT_EQ(values[12], QStringLiteral("2009-01-01"));  // the set's start date
}

TEST_F(CorSheetTest, AFailedSaveKeepsTheOldFactsAndWorkbook) {
  ASSERT_TRUE(ModCorSheet::EnsureWorkbook());
  GridModel grid;
  ASSERT_TRUE(ModCorSheet::Load(grid));
  grid.SetText(1, 3, QStringLiteral("旧名称"));
  ASSERT_TRUE(ModCorSheet::Save(grid));
  const QByteArray before = [] {
    QFile f(ModCorSheet::WorkbookPath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();
  prompter.Clear();
  // The year file refuses the facts: the workbook is not written either.
  {
    DbConnection db;
    ASSERT_TRUE(db.Open(path));
    ASSERT_GE(db.Execute(QStringLiteral("CREATE TRIGGER NoSave BEFORE UPDATE ON TBL_ConCorInfo "
                                        "BEGIN SELECT RAISE(ABORT,'refused'); END")),
              0);
  }
  grid.SetText(1, 3, QStringLiteral("新名称"));
  EXPECT_FALSE(ModCorSheet::Save(grid));
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("委托信息保存失败。")});
  QFile f(ModCorSheet::WorkbookPath());
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), before);
  f.close();

  EXPECT_FALSE(QFileInfo::exists(ModCorSheet::PendingWorkbookPath()));

  // The new workbook cannot be written: the facts are not saved either.
  {
    DbConnection db;
    ASSERT_TRUE(db.Open(path));
    ASSERT_GE(db.Execute(QStringLiteral("DROP TRIGGER NoSave")), 0);
  }
  ASSERT_TRUE(QDir().mkpath(ModCorSheet::PendingWorkbookPath() + QStringLiteral("/in-the-way")));
  prompter.Clear();
  EXPECT_FALSE(ModCorSheet::Save(grid));
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("委托信息保存失败。")});
  EXPECT_EQ(Scalar(path, QStringLiteral("SELECT CON_CoName FROM TBL_ConCorInfo")), QStringLiteral("旧名称"));
  QFile unchanged(ModCorSheet::WorkbookPath());
  ASSERT_TRUE(unchanged.open(QIODevice::ReadOnly));
  EXPECT_EQ(unchanged.readAll(), before);
}

// What a restart finds of the set "abc": the unit's name in its row, and the name and a
// workbook-only cell in its workbook once the sheet has been opened again.
struct SheetState {
  QString rowName;
  QString bookName;
  QString bookNote;
  QStringList strayFiles;  // temporary or pending workbooks left beside the set

  bool operator==(const SheetState&) const = default;
};

void PrintTo(const SheetState& s, std::ostream* out) {
  *out << "row " << s.rowName.toStdString() << ", workbook " << s.bookName.toStdString() << " / "
       << s.bookNote.toStdString() << ", stray " << s.strayFiles.join(QLatin1Char(' ')).toStdString();
}

class CorSheetCrashTest : public CorSheetTest {
 protected:
  // The sheet as the window opens it: an interrupted save is finished first.
  static GridModel& OpenSheet(GridModel& grid) {
    EXPECT_TRUE(ModCorSheet::EnsureWorkbook());
    EXPECT_TRUE(ModCorSheet::Load(grid));
    return grid;
  }
  static void SaveAs(const QString& name, const QString& note) {
    GridModel grid;
    OpenSheet(grid);
    grid.SetText(1, 3, name);
    grid.SetText(14, 3, note);
    ASSERT_TRUE(ModCorSheet::Save(grid));
  }
  // The year opened as the chooser opens it; the workbook read as a backup would copy it, without
  // the sheet being opened.
  SheetState Restart() {
    EXPECT_TRUE(ModAccountWrap::OpenWrap(ClsWrap(QStringLiteral("abc"), 2009)));
    ModAccountWrap::PrepareOpenedWrap();
    GridModel grid;
    EXPECT_TRUE(ModExcel::LoadWorkbookSheet(ModCorSheet::WorkbookPath(), 0, grid, nullptr));
    SheetState state{Scalar(path, QStringLiteral("SELECT CON_CoName FROM TBL_ConCorInfo")), grid.Text(1, 3),
                     grid.Text(14, 3), {}};
    const QDir folder = QFileInfo(ModCorSheet::WorkbookPath()).dir();
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden)) {
      if (name.endsWith(QLatin1String(".tmp")) || name.endsWith(QLatin1String(".new"))) state.strayFiles << name;
    }
    ModAccountWrap::CloseWrap();
    return state;
  }
};

TEST_F(CorSheetCrashTest, ASaveKilledAtAnyStepLeavesRowAndWorkbookAgreeing) {
  const SheetState before{QStringLiteral("旧公司"), QStringLiteral("旧公司"), QStringLiteral("旧备注"), {}};
  const SheetState after{QStringLiteral("新公司"), QStringLiteral("新公司"), QStringLiteral("新备注"), {}};
  bool committed = false;
  const QStringList steps = KillAtEveryStep(
      [&] {
        ASSERT_TRUE(ModAccountWrap::OpenWrap(ClsWrap(QStringLiteral("abc"), 2009)));
        SaveAs(QStringLiteral("旧公司"), QStringLiteral("旧备注"));
        ModAccountWrap::CloseWrap();  // no connection may live on both sides of the fork
      },
      [] {
        if (!ModAccountWrap::OpenWrap(ClsWrap(QStringLiteral("abc"), 2009))) return;
        SaveAs(QStringLiteral("新公司"), QStringLiteral("新备注"));
      },
      [&](const QString& step) {
        if (step == QLatin1String("unit sheet: facts committed")) committed = true;
        EXPECT_EQ(Restart(), committed ? after : before) << "killed after " << step.toStdString();
      });
  EXPECT_EQ(steps, (QStringList{QStringLiteral("workbook written beside its target"),
                                QStringLiteral("unit sheet: new workbook beside the set"),
                                QStringLiteral("unit sheet: facts committed"),
                                QStringLiteral("unit sheet: new workbook in place")}));
  // The run that was not killed saved everything.
  EXPECT_EQ(Restart(), after);
}

// A second copy saving 2010's sheet, caught with its workbook written beside the set's: this copy
// opening 2009's sheet, and a start, sweep what killed saves left, and pass over the one being
// written. The save ends as it began.
TEST_F(CorSheetCrashTest, AWorkbookAnotherCopyIsWritingIsNoKilledSavesLeftover) {
  ModAccountWrap::CloseWrap();
  WriteSetState(MakeSetFile(QStringLiteral("abc"), 2010), 2010, SetState{});
  PausedChild saver("workbook written beside its target", 5000, [] {
    if (!ModAccountWrap::OpenWrap(ClsWrap(QStringLiteral("abc"), 2010))) return 1;
    GridModel grid;
    if (!ModCorSheet::EnsureWorkbook() || !ModCorSheet::Load(grid)) return 1;
    grid.SetText(1, 3, QStringLiteral("新公司"));
    return ModCorSheet::Save(grid) ? 0 : 1;
  });
  ASSERT_TRUE(saver.Reached());
  ASSERT_TRUE(ModAccountWrap::OpenWrap(ClsWrap(QStringLiteral("abc"), 2009)));
  GridModel grid;
  OpenSheet(grid);
  ModAccountWrap::CloseWrap();
  ModAccountWrap::SettleInterruptedWork();
  EXPECT_EQ(saver.Finish(), 0);
  ASSERT_TRUE(ModAccountWrap::OpenWrap(ClsWrap(QStringLiteral("abc"), 2010)));
  GridModel saved;
  ASSERT_TRUE(ModExcel::LoadWorkbookSheet(ModCorSheet::WorkbookPath(), 0, saved, nullptr));
  EXPECT_EQ(saved.Text(1, 3), QStringLiteral("新公司"));
}

TEST_F(CorSheetCrashTest, ANewWorkbookLeftBesideTheSetIsKeptOnlyWhenTheRowHoldsItsFacts) {
  SaveAs(QStringLiteral("旧公司"), QStringLiteral("旧备注"));
  const QString pending = ModCorSheet::PendingWorkbookPath();
  auto leaveBeside = [&](const QByteArray& bytes) {
    QFile file(pending);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  };
  // Not a workbook at all: a write that was cut off.
  leaveBeside("PK\x03\x04 cut off");
  ModAccountWrap::CloseWrap();
  EXPECT_EQ(Restart(), (SheetState{QStringLiteral("旧公司"), QStringLiteral("旧公司"), QStringLiteral("旧备注"), {}}));
}

// One workbook serves every year, each year file keeps its own facts: a save of 2010 stopped
// between its commit and its rename is settled by 2010's row, not thrown away by 2009's.
TEST_F(CorSheetCrashTest, ANewWorkbookOfAnotherYearsSaveWaitsForThatYear) {
  const auto bytesOf = [](const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  SaveAs(QStringLiteral("旧公司"), QStringLiteral("旧备注"));
  const QByteArray old = bytesOf(ModCorSheet::WorkbookPath());
  ModAccountWrap::CloseWrap();
  WriteSetState(MakeSetFile(QStringLiteral("abc"), 2010), 2010, SetState{});
  ASSERT_TRUE(ModAccountWrap::OpenWrap(ClsWrap(QStringLiteral("abc"), 2010)));
  SaveAs(QStringLiteral("新公司"), QStringLiteral("新备注"));
  // As a kill after the commit left it: the new workbook still beside the old one.
  const QString pending = ModCorSheet::PendingWorkbookPath();
  ASSERT_TRUE(QFile::rename(ModCorSheet::WorkbookPath(), pending));
  {
    QFile restored(ModCorSheet::WorkbookPath());
    ASSERT_TRUE(restored.open(QIODevice::WriteOnly));
    restored.write(old);
  }
  // The old workbook is older than the pending one, as the kill left them.
  ASSERT_TRUE(AgeFile(ModCorSheet::WorkbookPath(), 60));
  ModAccountWrap::CloseWrap();

  EXPECT_EQ(Restart(), (SheetState{QStringLiteral("旧公司"), QStringLiteral("旧公司"), QStringLiteral("旧备注"),
                                   {QStringLiteral("abc.xlsx.2010.new")}}));
  ASSERT_TRUE(ModAccountWrap::OpenWrap(ClsWrap(QStringLiteral("abc"), 2010)));
  GridModel grid;
  OpenSheet(grid);
  EXPECT_EQ(grid.Text(1, 3), QStringLiteral("新公司"));
  EXPECT_EQ(grid.Text(14, 3), QStringLiteral("新备注"));
  EXPECT_FALSE(QFileInfo::exists(pending));
}

// A save from another year after the pending one is newer: the older save never comes back over it.
TEST_F(CorSheetCrashTest, APendingWorkbookOlderThanAnotherYearsSaveGoes) {
  ModAccountWrap::CloseWrap();
  WriteSetState(MakeSetFile(QStringLiteral("abc"), 2010), 2010, SetState{});
  ASSERT_TRUE(ModAccountWrap::OpenWrap(ClsWrap(QStringLiteral("abc"), 2010)));
  SaveAs(QStringLiteral("新公司"), QStringLiteral("新备注"));
  // As a kill after the commit left it: 2010's new workbook still beside the set's.
  const QString pending = ModCorSheet::PendingWorkbookPath();
  ASSERT_TRUE(QFile::copy(ModCorSheet::WorkbookPath(), pending));
  ASSERT_TRUE(AgeFile(pending, 60));
  ModAccountWrap::CloseWrap();
  // 2009 saves later.
  ASSERT_TRUE(ModAccountWrap::OpenWrap(ClsWrap(QStringLiteral("abc"), 2009)));
  SaveAs(QStringLiteral("旧公司"), QStringLiteral("后来的备注"));
  ModAccountWrap::CloseWrap();

  ASSERT_TRUE(ModAccountWrap::OpenWrap(ClsWrap(QStringLiteral("abc"), 2010)));
  GridModel grid;
  OpenSheet(grid);
  EXPECT_EQ(grid.Text(14, 3), QStringLiteral("后来的备注"));
  EXPECT_FALSE(QFileInfo::exists(pending));
}

TEST_F(CorSheetTest, TextAWorkbookCannotHoldIsRefusedAndNothingIsWritten) {
  ASSERT_TRUE(ModCorSheet::EnsureWorkbook());
  GridModel grid;
  ASSERT_TRUE(ModCorSheet::Load(grid));
  grid.SetText(1, 3, QStringLiteral("旧名称"));
  ASSERT_TRUE(ModCorSheet::Save(grid));
  QFile workbook(ModCorSheet::WorkbookPath());
  ASSERT_TRUE(workbook.open(QIODevice::ReadOnly));
  const QByteArray before = workbook.readAll();
  workbook.close();

  const struct {
    int row, col;
    QString text;
  } refused[] = {
      {1, 3, QStringLiteral("甲") + QChar(0) + QStringLiteral("公司")},
      {9, 5, QStringLiteral("a") + QChar(0x01)},
      {14, 3, QStringLiteral("行一\r\n行二")},
      {24, 1, QString(QChar(0x1F))},
      {2, 5, QStringLiteral("x") + QChar(0xD800)},  // half of a character
      {11, 3, QString(QChar(0xFFFF))},
  };
  for (const auto& c : refused) {
    prompter.Clear();
    GridModel edited;
    ASSERT_TRUE(ModCorSheet::Load(edited));
    edited.SetText(1, 3, QStringLiteral("新名称"));
    edited.SetText(c.row, c.col, c.text);
    EXPECT_FALSE(ModCorSheet::Save(edited));
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("第%1行第%2列含有不能保存的控制字符。").arg(c.row).arg(c.col)});
    EXPECT_EQ(prompter.Messages()[0].icon, Msg::Exclamation);
    EXPECT_EQ(Scalar(path, QStringLiteral("SELECT CON_CoName FROM TBL_ConCorInfo")), QStringLiteral("旧名称"));
    ASSERT_TRUE(workbook.open(QIODevice::ReadOnly));
    EXPECT_EQ(workbook.readAll(), before) << c.row << "," << c.col;
    workbook.close();
    EXPECT_FALSE(QFileInfo::exists(ModCorSheet::PendingWorkbookPath()));
  }

  // A tab and a line break are text a cell keeps.
  prompter.Clear();
  grid.SetText(8, 3, QStringLiteral("建国路88号\n2号楼\t3层"));
  ASSERT_TRUE(ModCorSheet::Save(grid));
  EXPECT_EQ(Scalar(path, QStringLiteral("SELECT CON_CoRegisterAdress FROM TBL_ConCorInfo")),
            QStringLiteral("建国路88号\n2号楼\t3层"));
  GridModel reopened;
  ASSERT_TRUE(ModCorSheet::Load(reopened));
  EXPECT_EQ(reopened.Text(8, 3), QStringLiteral("建国路88号\n2号楼\t3层"));
}

// The set's workbook holds the client company's facts: made, it is its user's alone, whatever
// mask the process has come to; saved, it keeps whatever the user let others do with it.
TEST_F(CorSheetTest, TheWorkbookIsTheUsersAndASaveKeepsTheModesTheUserGaveIt) {
  const auto modeOfWorkbook = [] {
    struct stat info {};
    EXPECT_EQ(stat(QFile::encodeName(ModCorSheet::WorkbookPath()).constData(), &info), 0);
    return info.st_mode & 0777;
  };
  const auto save = [](const QString& company) {
    GridModel grid;
    if (!ModCorSheet::Load(grid)) return false;
    grid.SetText(1, 3, company);
    return ModCorSheet::Save(grid);
  };
  const struct {
    mode_t mask;
    mode_t given;
  } cases[] = {{022, 0640}, {027, 0664}};
  for (const auto& c : cases) {
    const mode_t old = umask(c.mask);
    QFile::remove(ModCorSheet::WorkbookPath());
    const bool made = ModCorSheet::EnsureWorkbook() && save(QStringLiteral("甲公司"));
    const mode_t madeMode = modeOfWorkbook();
    const bool given = chmod(QFile::encodeName(ModCorSheet::WorkbookPath()).constData(), c.given) == 0;
    const bool saved = save(QStringLiteral("乙公司"));
    umask(old);
    ASSERT_TRUE(made && given && saved);
    EXPECT_EQ(madeMode, 0600u) << std::oct << "umask " << c.mask;
    EXPECT_EQ(modeOfWorkbook(), c.given) << std::oct << "umask " << c.mask;
  }
}

TEST_F(CorSheetTest, NumbersTypedIntoNumberCellsAreNumbersInTheWorkbook) {
  ASSERT_TRUE(ModCorSheet::EnsureWorkbook());
  GridModel grid;
  ASSERT_TRUE(ModCorSheet::Load(grid));
  const struct {
    int row, col;
    QString text;
    bool number;
  } cases[] = {
      {5, 3, QStringLiteral("500"), true},       // 注册资金
      {3, 5, QStringLiteral("12"), true},        // 从业人数
      {6, 5, QStringLiteral("1200.50"), true},   // shown with the decimals it was typed with
      {7, 5, QStringLiteral("0.5"), true},
      {14, 5, QStringLiteral("007"), false},     // a leading zero is a code's
      {19, 5, QStringLiteral("12."), false},
      {6, 3, QStringLiteral("2001.05"), false},  // the date cell
      {10, 5, QStringLiteral("100080"), false},  // a post code
      {15, 5, QStringLiteral("91110108"), false},
  };
  for (const auto& c : cases) grid.SetText(c.row, c.col, c.text);
  grid.SetText(6, 3, QStringLiteral("2001-05-06"));
  ASSERT_TRUE(ModCorSheet::Save(grid));

  XlsxReader reader;
  ASSERT_TRUE(reader.Open(ModCorSheet::WorkbookPath())) << reader.Error().toStdString();
  const std::optional<XlsxReader::Sheet> sheet = reader.ReadSheet(0);
  ASSERT_TRUE(sheet);
  GridModel reopened;
  ASSERT_TRUE(ModCorSheet::Load(reopened));
  for (const auto& c : cases) {
    if (c.row == 6 && c.col == 3) continue;
    const XlsxReader::Cell* cell = sheet->CellAt(c.row, c.col);
    ASSERT_NE(cell, nullptr) << c.text.toStdString();
    EXPECT_EQ(cell->type == XlsxReader::Cell::Type::Number, c.number) << c.text.toStdString();
    EXPECT_EQ(reopened.Text(c.row, c.col), c.text);  // the sheet shows what was typed
  }
  EXPECT_EQ(sheet->CellAt(6, 3)->type, XlsxReader::Cell::Type::String);
  EXPECT_EQ(Scalar(path, QStringLiteral("SELECT CON_CoRegisterMoney FROM TBL_ConCorInfo")), QStringLiteral("500"));
}

TEST_F(CorSheetTest, TheHomePageShowsNotFilledForMissingFacts) {
  {
    DbConnection db;
    ASSERT_TRUE(db.Open(path));
    ASSERT_GE(db.Execute(QStringLiteral("UPDATE TBL_ConCorInfo SET CON_CoName=NULL,CON_CoFax='',CON_CoNaturalMoney='USD',"
                                        "CON_CoWrapStartDate='1999-01-01'")),
              1);
  }
  QStringList values;
  ASSERT_TRUE(ModWrapHome::ReadCorInfo(&values));
  EXPECT_EQ(values[0], ModWrapHome::kNotFilled);
  EXPECT_EQ(values[10], ModWrapHome::kNotFilled);
  EXPECT_EQ(values[12], QStringLiteral("2009-01-01"));
  EXPECT_EQ(values[13], QStringLiteral("USD"));

  {
    DbConnection db;
    ASSERT_TRUE(db.Open(path));
    ASSERT_GE(db.Execute(QStringLiteral("DELETE FROM TBL_ConCorInfo")), 1);
  }
  ASSERT_TRUE(ModWrapHome::ReadCorInfo(&values));
  EXPECT_TRUE(values.isEmpty());
}

TEST(WrapHomeCaption, LongTextsAreShortened) {
  EXPECT_EQ(ModWrapHome::GetCaption(QStringLiteral("会计科目管理"), 10), QStringLiteral("会计科目管理"));
  EXPECT_EQ(ModWrapHome::GetCaption(QStringLiteral("会计科目管理"), 5), QStringLiteral("会......"));
  EXPECT_EQ(ModWrapHome::GetCaption(QStringLiteral("会计科目管理"), 6), QStringLiteral("会计科目管理"));
}

}  // namespace
