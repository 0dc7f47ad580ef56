#include "vouchers/BillPrint.h"

#include "accounts/AccountCode.h"
#include "accounts/AccountLookups.h"
#include "accounts/ClsAccount.h"
#include "data/Amount.h"
#include "report/GridLayout.h"
#include "report/GridModel.h"
#include "vouchers/BillText.h"
#include "vouchers/ModBillType.h"

namespace ModBill {
namespace {

// Cells of one page, rows counted within the page.
constexpr int kTitleRow = 1, kTitleCol = 5;
constexpr int kHeadRow = 5, kDateCol = 4, kNumberCol = 10;
constexpr int kFirstLineRow = 8;  // lines on rows 8, 10, 12, 14, 16
constexpr int kExplanationCol = 1, kAccountCol = 3, kDebitCol = 9, kCreditCol = 11;
constexpr int kAttachmentRow = 12, kAttachmentCol = 13;
constexpr int kTotalRow = 18;
constexpr int kSignatureRow = 20;
constexpr int kBreakRow = 21, kBreakCol = 5;
constexpr int kCutRow = 24, kCutColumns = 6;

// A voucher amount as printed: separators, two decimals, and a zero before a bare point (a
// negative amount below one keeps "-.50", as vouchers always printed it).
QString SignatureLine(const ClsBillMaster& bill) {
  return QString(5, QLatin1Char(' ')) + QStringLiteral(" 审核: ") + bill.Checked + QString(27, QLatin1Char(' ')) +
         QStringLiteral(" 记账: ") + bill.Post + QString(27, QLatin1Char(' ')) + QStringLiteral(" 制表: ") + bill.Enter +
         QString(21, QLatin1Char(' '));
}

// The first-level account's name, and behind five hyphens the line account's own name when it
// differs. An account missing from the chart does not stop the print: the line shows what is
// known, down to its bare code.
QString AccountText(const ClsBillDetail& line, int firstLevelLength) {
  const std::optional<ClsAccount> own = line.account();
  const std::optional<ClsAccount> top = ModAccount::GetAccount(line.AccountCode().left(firstLevelLength));
  if (!own) return top ? top->AccountName() + QStringLiteral("-----") + line.AccountCode() : line.AccountCode();
  if (!top || top->AccountName() == own->AccountName()) return own->AccountName();
  return top->AccountName() + QStringLiteral("-----") + own->AccountName();
}

int FirstLevelLength() {
  const std::vector<int> lengths = ModAccount::LevelLengths();
  return lengths.empty() ? 4 : lengths.front();
}

void FillPage(GridModel& sheet, const ClsBillMaster& bill, const QString& title, int page, int pages,
              int firstLevelLength) {
  const int top = (page - 1) * kBillPageRows;
  auto put = [&](int row, int col, const QString& text) { sheet.SetText(top + row, col, text); };

  put(kHeadRow, kDateCol, QString(7, QLatin1Char(' ')) + bill.EnterDate.toString(QStringLiteral("yyyy 年 MM 月 dd 日")));
  put(kHeadRow, kNumberCol,
      QStringLiteral("凭证号： ") + PadBillNo(QString::number(bill.no)) + QStringLiteral("--") + QString::number(page) +
          QLatin1Char('/') + QString::number(pages));
  put(kAttachmentRow, kAttachmentCol, QString::number(bill.Attachment));
  put(kSignatureRow, 1, SignatureLine(bill));
  put(kTitleRow, kTitleCol, title);
  put(kBreakRow, kBreakCol, QStringLiteral("\r\n"));
  // The second voucher page of a printed sheet ends it; the first is cut from the second.
  if (page % 2 == 0) {
    if (page < pages) sheet.SetPageBreakBefore(top + kBillPageRows + 1, true);
  } else if (page < pages) {
    for (int col = 1; col <= kCutColumns; ++col) put(kCutRow, col, QString(100, QChar(0xFF0D)));  // "－"
  }

  double debit = 0;
  double credit = 0;
  const auto& lines = bill.BillDetail();
  const size_t first = size_t(page - 1) * kBillPageLines;
  for (size_t k = first; k < lines.size() && k < first + kBillPageLines; ++k) {
    const ClsBillDetail& line = *lines[k];
    const int row = kFirstLineRow + 2 * int(k - first);
    put(row, kExplanationCol, line.Explanation());
    put(row, kAccountCol, AccountText(line, firstLevelLength));
    if (!Amount::IsZero(line.DebitAmount())) {
      put(row, kDebitCol, FormatAmount(line.DebitAmount()));
      debit += line.DebitAmount();
    }
    if (!Amount::IsZero(line.CreditAmount())) {
      put(row, kCreditCol, FormatAmount(line.CreditAmount()));
      credit += line.CreditAmount();
    }
  }
  const bool last = page == pages;
  put(kTotalRow, kDebitCol, FormatAmount(Amount::Round(last ? bill.DebitSum() : debit)));
  put(kTotalRow, kCreditCol, FormatAmount(Amount::Round(last ? bill.CreditSum() : credit)));
}

}  // namespace

int GetBillPageCount(const std::optional<ClsBillMaster>& bill) {
  if (!bill) return 1;
  const int lines = int(bill->BillDetail().size());
  return lines == 0 ? 1 : (lines + kBillPageLines - 1) / kBillPageLines;
}

bool SetBillPrintData(GridModel& sheet, const std::optional<ClsBillMaster>& bill, const QString& title) {
  const int pages = GetBillPageCount(bill);
  const bool redraw = sheet.Redraw();
  sheet.SetRedraw(false);
  // A layout that cannot be read leaves the sheet as it was.
  if (!GridLayout::Load(GridLayout::ForSavedLayout(QStringLiteral("\\bill\\test2.ss6")), sheet)) {
    if (redraw) sheet.SetRedraw(true);
    return false;
  }
  sheet.SetRowCount(kBillPageRows * pages);
  for (int page = 2; page <= pages; ++page)
    sheet.CopyRange(Grid::CellRange::Rows(1, kBillPageRows), (page - 1) * kBillPageRows + 1, 1);
  if (bill) {
    const int firstLevelLength = FirstLevelLength();
    for (int page = 1; page <= pages; ++page) FillPage(sheet, *bill, title, page, pages, firstLevelLength);
  }
  if (redraw) sheet.SetRedraw(true);
  return true;
}

bool SetBillPrintData(GridModel& sheet, const std::optional<ClsBillMaster>& bill) {
  const QString title = bill ? ModBillType::GetBillTitle(ModBillType::GetBillTypeName(bill->BillType)) : QString();
  return SetBillPrintData(sheet, bill, title);
}

}  // namespace ModBill
