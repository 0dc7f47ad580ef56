// A PDF, chosen in the program's own dialog or as the print dialog's file, never replaces a file the
// program keeps: the job is refused with the reason, and the file stays as it was.

#include <QDir>
#include <QDirIterator>
#include <QPageSize>
#include <QPrinter>
#include <gtest/gtest.h>
#include <memory>

#include "grid/ui/PdfPrintJob.h"
#include "grid/ui/PrintDevice.h"
#include "report/GridModel.h"
#include "support/DamagedFiles.h"
#include "support/TempProgramFolder.h"

namespace {

class PdfOverKeptFileTest : public TempProgramFolder {
 protected:
  void TearDown() override {
    PrintDevice::Printer().setOutputFileName(QString());
    TempProgramFolder::TearDown();
  }

  // Every file below DB with a digest of its bytes.
  QStringList DataFiles() const {
    QStringList files;
    QDirIterator it(PathOf(QStringLiteral("DB")), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString file = it.next();
      files << file + QLatin1Char(' ') + QString::fromLatin1(FileDigest(file).toHex());
    }
    files.sort();
    return files;
  }

  static std::unique_ptr<GridModel> OnePage() {
    auto grid = std::make_unique<GridModel>(1, 1);
    grid->SetText(1, 1, QStringLiteral("现金"));
    return grid;
  }
};

TEST_F(PdfOverKeptFileTest, APdfOverAYearFileOrTheConfigurationIsRefusedOnEitherRoad) {
  const QString yearFile = MakeSetFile(QStringLiteral("乙"), 2026);
  const QString yearText = QStringLiteral("所选文件是账套【乙】2026年度的账套数据，不能用别的文件替换它：\n") +
                           QDir::toNativeSeparators(yearFile);
  const QStringList before = DataFiles();

  const PrintDevice::Outcome chosen = PrintDevice::PrintGridToPdf(*OnePage(), yearFile, QPageSize(QPageSize::A4));
  EXPECT_FALSE(chosen.ok);
  EXPECT_TRUE(chosen.error.startsWith(yearText)) << chosen.error.toStdString();
  EXPECT_EQ(DataFiles(), before);

  // The print dialog's "print to file" names the file on the shared printer: each grid of the job
  // is refused, and nothing is written.
  PrintDevice::Printer().setOutputFileName(PathOf(QStringLiteral("DB/Config/Config.qzr")));
  PrintDevice::SharedPrint print;
  for (int grid = 0; grid < 2; ++grid) {
    const PrintDevice::Outcome outcome = print.Add(*OnePage());
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.error.startsWith(QStringLiteral("所选文件是本程序的配置数据库"))) << outcome.error.toStdString();
  }
  EXPECT_EQ(print.Finish().pages, 0);
  EXPECT_EQ(DataFiles(), before);
}

}  // namespace
