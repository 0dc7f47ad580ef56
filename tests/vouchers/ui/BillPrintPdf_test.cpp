// Vouchers printed to PDF: eleven lines make three voucher pages on two sheets, each page with its
// number text and totals, the first page of the pair cut from the second; a stored voucher shows
// what the paper must.

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <tuple>

#include "data/Database.h"
#include "grid/ui/GridPageRenderer.h"
#include "grid/ui/PrintDevice.h"
#include "report/GridModel.h"
#include "support/OpenSet.h"
#include "support/PdfText.h"
#include "support/TempProgramFolder.h"
#include "vouchers/BillPrint.h"
#include "vouchers/BillStore.h"

namespace {

class BillPrintPdfTest : public TempProgramFolder {
 protected:
  void SetUp() override {
    TempProgramFolder::SetUp();
    ASSERT_TRUE(OpenDemoSet());
  }
};

// The sheet printed on A4 to a PDF file, as a printer with that paper would take it.
PrintDevice::Outcome PrintToPdf(const GridModel& sheet, const QString& path) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setOutputFileName(path);
  return PrintDevice::PrintGrid(sheet, printer);
}

// Eleven lines: wages of 1,000.00 to 5,000.00 paid from the bank, then a levy of 0.50.
ClsBillMaster ElevenLineVoucher() {
  ClsBillMaster bill;
  bill.MasterId = 3;
  bill.BillType = 4;
  bill.no = 7;
  bill.Attachment = 2;
  bill.EnterDate = QDate(2009, 3, 31);
  bill.Enter = QStringLiteral("张三");
  bill.Checked = QStringLiteral("李四");
  bill.Post = QStringLiteral("王五");
  auto add = [&](const QString& explanation, const char* account, double debit, double credit) {
    auto line = std::make_shared<ClsBillDetail>();
    line->SetExplanation(explanation);
    line->SetAccountCode(QString::fromUtf8(account));
    line->SetDebitAmount(debit);
    line->SetCreditAmount(credit);
    bill.AddBillDetail(line);
  };
  for (int k = 1; k <= 5; ++k) {
    add(QStringLiteral("发放%1月工资").arg(k), "550104", 1000.0 * k, 0);
    add(QStringLiteral("发放%1月工资").arg(k), "1002", 0, 1000.0 * k);
  }
  add(QStringLiteral("罚款"), "5301", 0, 0.5);
  return bill;
}

TEST_F(BillPrintPdfTest, AnElevenLineVoucherPrintsThreeNumberedPagesWithTheirTotalsOnTwoSheets) {
  GridModel sheet;
  ASSERT_TRUE(ModBill::SetBillPrintData(sheet, ElevenLineVoucher(), QStringLiteral("记  账  凭  证")));

  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("voucher.pdf"));
  const PrintDevice::Outcome outcome = PrintToPdf(sheet, path);
  ASSERT_TRUE(outcome.ok) << outcome.error.toStdString();
  EXPECT_EQ(outcome.pages, 2);

  const auto sheets = PdfText::Pages(path);
  ASSERT_TRUE(sheets.has_value());
  ASSERT_EQ(sheets->size(), 2);
  const QString& first = sheets->at(0);
  const QString& second = sheets->at(1);

  EXPECT_EQ(first.count(QStringLiteral("记  账  凭  证")), 2);
  EXPECT_TRUE(first.contains(QStringLiteral("2009 年 03 月 31 日")));
  EXPECT_TRUE(first.contains(QStringLiteral("凭证号： 007--1/3")));
  EXPECT_TRUE(first.contains(QStringLiteral("凭证号： 007--2/3")));
  EXPECT_FALSE(first.contains(QStringLiteral("--3/3")));
  EXPECT_TRUE(second.contains(QStringLiteral("凭证号： 007--3/3")));

  // Page 1: wages of months 1 to 3 debited, 1 and 2 credited; page 2: the rest but the levy.
  EXPECT_TRUE(first.contains(QStringLiteral("6,000.00")));
  EXPECT_TRUE(first.contains(QStringLiteral("3,000.00")));
  EXPECT_TRUE(first.contains(QStringLiteral("9,000.00")));
  EXPECT_TRUE(first.contains(QStringLiteral("12,000.00")));
  EXPECT_TRUE(first.contains(QStringLiteral("营业费用-----工资及福利费")));
  // Page 3: the levy, under the whole voucher's totals.
  EXPECT_TRUE(second.contains(QStringLiteral("营业外收入")));
  EXPECT_TRUE(second.contains(QStringLiteral("0.50")));
  EXPECT_TRUE(second.contains(QStringLiteral("15,000.00")));
  EXPECT_TRUE(second.contains(QStringLiteral("15,000.50")));
  for (const QString& text : *sheets) {
    EXPECT_TRUE(text.contains(QStringLiteral("审核: 李四")));
    EXPECT_TRUE(text.contains(QStringLiteral("制表: 张三")));
  }

  // The cut line runs between the two voucher pages of the first sheet only.
  const QString cut(20, QChar(0xFF0D));
  EXPECT_TRUE(first.contains(cut));
  EXPECT_FALSE(second.contains(cut));
  const qsizetype cutAt = first.indexOf(cut);
  EXPECT_LT(first.indexOf(QStringLiteral("--1/3")), cutAt);
  EXPECT_GT(first.indexOf(QStringLiteral("--2/3")), cutAt);

  // The sheets as pictures, for people to look at, when QUORVANE_SCREENSHOTS names a folder.
  const GridPageRenderer renderer(sheet, QPageSize(QPageSize::A4).size(QPageSize::Point));
  ASSERT_EQ(renderer.PageCount(), 2);
  const QString folder = qEnvironmentVariable("QUORVANE_SCREENSHOTS");
  if (folder.isEmpty()) return;
  QDir().mkpath(folder);
  for (int page = 0; page < renderer.PageCount(); ++page) {
    QImage image(int(595 * 1.5), int(842 * 1.5), QImage::Format_RGB32);
    image.setDotsPerMeterX(int(108 / 0.0254));
    image.setDotsPerMeterY(int(108 / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    renderer.Paint(painter, page);
    painter.end();
    EXPECT_TRUE(image.save(folder + QStringLiteral("/voucher_print_%1.png").arg(page + 1)));
  }
}

// The editor's print of a stored voucher through the print road: what the paper must show.
TEST_F(BillPrintPdfTest, AStoredVoucherPrintsItsTitleDateAmountsAndSignatures) {
  ASSERT_GE(Database::ExecuteSql(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_BillType = 0")), 0);
  ClsBillMaster bill;
  bill.MasterId = 5;
  bill.BillType = 4;
  bill.no = 7;
  bill.EnterDate = QDate(2009, 4, 20);
  bill.Enter = QStringLiteral("张三");
  bill.Checked = QStringLiteral("李四");
  bill.Post = QStringLiteral("王五");
  bill.Status = 2;
  for (const auto& [account, debit, credit] : {std::tuple{"550104", 1234.5, 0.0}, std::tuple{"1002", 0.0, 1234.5}}) {
    auto line = std::make_shared<ClsBillDetail>();
    line->SetMasterId(bill.MasterId);
    line->SetExplanation(QStringLiteral("发放工资"));
    line->SetAccountCode(QString::fromUtf8(account));
    line->SetDebitAmount(debit);
    line->SetCreditAmount(credit);
    bill.AddBillDetail(line);
  }
  ASSERT_TRUE(ModBill::InsertBill(bill));

  GridModel sheet;
  ASSERT_TRUE(ModBill::SetBillPrintData(sheet, 5, QStringLiteral("记  账  凭  证")));
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("voucher.pdf"));
  const PrintDevice::Outcome outcome = PrintToPdf(sheet, path);
  ASSERT_TRUE(outcome.ok) << outcome.error.toStdString();
  EXPECT_EQ(outcome.pages, 1);

  const auto pages = PdfText::Pages(path);
  ASSERT_TRUE(pages.has_value());
  ASSERT_EQ(pages->size(), 1);
  const QString& text = pages->front();
  for (const QString& expected :
       {QStringLiteral("记  账  凭  证"), QStringLiteral("2009 年 04 月 20 日"), QStringLiteral("凭证号： 007--1/1"),
        QStringLiteral("1,234.50"), QStringLiteral("营业费用-----工资及福利费"), QStringLiteral("审核: 李四"),
        QStringLiteral("记账: 王五"), QStringLiteral("制表: 张三")}) {
    EXPECT_TRUE(text.contains(expected)) << expected.toStdString();
  }
  // The signature line reads in its order on the paper.
  EXPECT_LT(text.indexOf(QStringLiteral("审核: 李四")), text.indexOf(QStringLiteral("记账: 王五")));
  EXPECT_LT(text.indexOf(QStringLiteral("记账: 王五")), text.indexOf(QStringLiteral("制表: 张三")));
  EXPECT_FALSE(text.contains(QString(20, QChar(0xFF0D))));  // one page: no cut line
}

}  // namespace
