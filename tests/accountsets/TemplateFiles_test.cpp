/*
 * Checks how the commission workbook template is prepared in the program folder. Prepare writes
 * the workbook when none is there and keeps a file it finds, whatever that holds. The result is
 * read back both through the xlsx reader and through the grid loader, so captions, merges and
 * column widths are checked as stored. The last test interrupts the writing and expects the next
 * Prepare to finish it.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "accountsets/TemplateFiles.h"
#include "report/GridModel.h"
#include "report/ModExcel.h"
#include "report/XlsxReader.h"
#include "support/KillAtStep.h"
#include "support/TempProgramFolder.h"

namespace {

class TemplateFilesTest : public TempProgramFolder {};

TEST_F(TemplateFilesTest, TheWorkbookTemplateIsARealWorkbookWithItsCaptions) {
  ASSERT_TRUE(ModTemplateFiles::Prepare());
  XlsxReader reader;
  ASSERT_TRUE(reader.Open(ModTemplateFiles::CommissionTemplatePath())) << reader.Error().toStdString();
  EXPECT_EQ(reader.SheetNames(), QStringList{QStringLiteral("Sheet1")});
  // Sheets count from 0, but rows and columns from 1: Value(10, 4) is row 10, column 4.
  const auto sheet = reader.ReadSheet(0);
  ASSERT_TRUE(sheet.has_value());
  EXPECT_EQ(sheet->Value(1, 2), QStringLiteral("单位名称："));
  EXPECT_EQ(sheet->Value(10, 4), QStringLiteral("邮    编："));
  EXPECT_TRUE(sheet->Value(1, 3).isEmpty());  // the values are the user's to fill
  // Asserted rather than expected, because the next line reads merges[0].
  ASSERT_EQ(sheet->merges.size(), 1u);  // the note reads across the sheet
  EXPECT_EQ(sheet->merges[0], Grid::CellRange::Block(24, 1, 24, 5));
  EXPECT_TRUE(sheet->Value(24, 1).startsWith(QStringLiteral("填写说明")));
}

TEST_F(TemplateFilesTest, TheEmptyValueColumnsKeepTheirWidthsInTheGrid) {
  ASSERT_TRUE(ModTemplateFiles::Prepare());
  GridModel grid;
  ASSERT_TRUE(ModExcel::LoadWorkbookSheet(ModTemplateFiles::CommissionTemplatePath(), 0, grid));
  EXPECT_EQ(grid.ColumnCount(), 5);
  EXPECT_NEAR(grid.ColumnWidth(5), 30, 1);  // the file stores the width with its padding
}

TEST_F(TemplateFilesTest, AWorkbookAlreadyThereIsKept) {
  QFile mine(ModTemplateFiles::CommissionTemplatePath());
  ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
  // These four bytes are no workbook, so the test also shows that an existing file is kept without
  // regard to its content.
  mine.write("mine");
  mine.close();
  ASSERT_TRUE(ModTemplateFiles::Prepare());
  QFile again(ModTemplateFiles::CommissionTemplatePath());
  ASSERT_TRUE(again.open(QIODevice::ReadOnly));
  EXPECT_EQ(again.readAll(), QByteArray("mine"));
}

// A first start killed while it writes the template: the next start writes it whole and leaves
// nothing of the killed write beside it.
TEST_F(TemplateFilesTest, AStartKilledWhileWritingTheTemplateLeavesNothingBehind) {
  const QString path = ModTemplateFiles::CommissionTemplatePath();
  // The template is removed first because Prepare keeps an existing one, which would leave no
  // write to kill.
  const QStringList steps = KillAtEveryStep([&] { QFile::remove(path); }, [] { ModTemplateFiles::Prepare(); },
                                            [&](const QString& step) {
                                              ASSERT_TRUE(ModTemplateFiles::Prepare()) << step.toStdString();
                                              XlsxReader reader;
                                              EXPECT_TRUE(reader.Open(path)) << step.toStdString();
                                              const QDir folder = QFileInfo(path).dir();
                                              // Hidden files are listed too, and joining the names
                                              // makes a failure print what was left.
                                              EXPECT_EQ(folder.entryList({QStringLiteral("*.tmp")},
                                                                         QDir::Files | QDir::Hidden)
                                                            .join(QLatin1Char(' '))
                                                            .toStdString(),
                                                        "")
                                                  << step.toStdString();
                                            });
  // With no steps the checks above would have proved nothing, yet the test would pass.
  EXPECT_FALSE(steps.isEmpty());
}

}  // namespace
