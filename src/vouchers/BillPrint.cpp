#include "vouchers/BillPrint.h"

#include <QHash>
#include <algorithm>
#include <functional>
#include <memory>

#include "accounts/AccountCode.h"
#include "accounts/AccountLookups.h"
#include "accounts/ClsAccount.h"
#include "data/Amount.h"
#include "data/BusyText.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "report/GridLayout.h"
#include "report/GridModel.h"
#include "vouchers/BillLoad.h"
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

const QString kJoin = QStringLiteral("-----");

QString Blanks(int n) { return QString(n, QLatin1Char(' ')); }

// The two prints space their signature lines differently, as their paper forms always did.
QString EditorSignature(const ClsBillMaster& bill) {
  return Blanks(5) + QStringLiteral(" 审核: ") + bill.Checked + Blanks(27) + QStringLiteral(" 记账: ") + bill.Post +
         Blanks(27) + QStringLiteral(" 制表: ") + bill.Enter + Blanks(21);
}

QString ListSignature(const ClsBillMaster& bill) {
  return Blanks(1) + QStringLiteral(" 审核: ") + bill.Checked + Blanks(34) + QStringLiteral(" 记账: ") + bill.Post +
         Blanks(28) + QStringLiteral(" 制表: ") + bill.Enter + Blanks(27);
}

// Account names by code, read once per print.
class AccountNames {
 public:
  // "" when the chart has no such account.
  QString Of(const QString& code) {
    auto it = names_.constFind(code);
    if (it == names_.constEnd()) {
      const std::optional<ClsAccount> account = ModAccount::GetAccount(code);
      it = names_.insert(code, account ? account->AccountName() : QString());
    }
    return *it;
  }

 private:
  QHash<QString, QString> names_;
};

// The editor's account column: the name of every level the code reaches, as the set cuts its codes;
// a level missing from the chart shows its code, so that the print never stops on an old code.
class LevelAccountText {
 public:
  explicit LevelAccountText(const ClsBillMaster& bill) : lengths_(ModAccount::LevelLengths()) {
    if (lengths_.empty()) lengths_ = {4, 2, 2, 2};
    ReadItemNames(bill.MasterId);
  }

  QString operator()(const ClsBillDetail& line) {
    const QString& code = line.AccountCode();
    QStringList parts;
    const int levels = ModAccount::GetAccountLevel(code, lengths_);
    for (int level = 1; level <= levels; ++level) {
      const QString prefix = code.left(ModAccount::CodeLengthAtLevel(lengths_, level));
      const QString name = names_.Of(prefix);
      parts << (name.isEmpty() ? prefix : name);
    }
    const QString items = itemNames_.value(line.DetailID());
    if (!items.isEmpty()) parts << items;
    return parts.join(kJoin);
  }

 private:
  // Each line's own clerk, party, department and project names, by its line id.
  void ReadItemNames(qint32 masterId) {
    const std::optional<Recordset> rs = Database::GetRecordset(
        QStringLiteral("SELECT D.DTL_DetailId, "
                       "(SELECT CLK_Name FROM TBL_Clerk WHERE CLK_Id = D.DTL_ClerkID), "
                       "(SELECT CTM_Name FROM TBL_Customer WHERE CTM_Id = D.DTL_CustomerID), "
                       "(SELECT Dpt_Name FROM TBL_Department WHERE Dpt_Id = D.DTL_DepartmentID), "
                       "(SELECT PRJ_Name FROM TBL_Project WHERE PRJ_Id = D.DTL_ProjectID) "
                       "FROM TBL_BillDetail D WHERE D.DTL_MasterId = ?"),
        {masterId});
    if (!rs) return;
    for (int row = 0; row < rs->RecordCount(); ++row) {
      QStringList names;
      for (int col = 1; col < rs->FieldCount(); ++col) {
        const QString name = rs->Value(row, col).ToString();
        if (!name.trimmed().isEmpty()) names << name;
      }
      if (!names.isEmpty()) itemNames_.insert(qint32(rs->Value(row, 0).ToInt64()), names.join(kJoin));
    }
  }

  std::vector<int> lengths_;
  AccountNames names_;
  QHash<qint32, QString> itemNames_;
};

// The list's account column: the first-level account's name, and behind five hyphens the line
// account's own name when it differs.
class FirstLevelAccountText {
 public:
  FirstLevelAccountText() {
    const std::vector<int> lengths = ModAccount::LevelLengths();
    firstLength_ = lengths.empty() ? 4 : lengths.front();
  }

  QString operator()(const ClsBillDetail& line) {
    const QString& code = line.AccountCode();
    const QString own = names_.Of(code);
    const QString top = names_.Of(code.left(firstLength_));
    if (own.isEmpty()) return top.isEmpty() ? code : top + kJoin + code;
    if (top.isEmpty() || top == own) return own;
    return top + kJoin + own;
  }

 private:
  int firstLength_ = 4;
  AccountNames names_;
};

using AccountText = std::function<QString(const ClsBillDetail&)>;

// What differs between the editor's and the list's print.
struct Style {
  AccountText accountText;
  QString (*signature)(const ClsBillMaster&) = nullptr;
  bool runningSums = false;  // earlier pages total the voucher so far, not the page alone
};

// Where a voucher page stands: on the sheet and within its voucher, both from 1.
struct PagePlace {
  int sheetPage;
  int sheetPages;
  int voucherPage;
  int voucherPages;
};

struct Sums {
  double debit = 0;
  double credit = 0;
};

void FillPage(GridModel& sheet, const ClsBillMaster& bill, const QString& title, const PagePlace& at,
              const Style& style, Sums& sums) {
  const int top = (at.sheetPage - 1) * kBillPageRows;
  auto put = [&](int row, int col, const QString& text) { sheet.SetText(top + row, col, text); };

  put(kHeadRow, kDateCol, Blanks(7) + bill.EnterDate.toString(QStringLiteral("yyyy 年 MM 月 dd 日")));
  put(kHeadRow, kNumberCol,
      QStringLiteral("凭证号： ") + PadBillNo(QString::number(bill.no)) + QStringLiteral("--") +
          QString::number(at.voucherPage) + QLatin1Char('/') + QString::number(at.voucherPages));
  put(kAttachmentRow, kAttachmentCol, QString::number(bill.Attachment));
  put(kSignatureRow, 1, style.signature(bill));
  put(kTitleRow, kTitleCol, title);
  put(kBreakRow, kBreakCol, QStringLiteral("\r\n"));
  // Pages pair up on the printed sheets: the first of a pair is cut from the second, the second
  // ends the sheet. The sheet's last page needs neither.
  if (at.sheetPage < at.sheetPages) {
    if (at.sheetPage % 2 == 0) {
      sheet.SetPageBreakBefore(top + kBillPageRows + 1, true);
    } else {
      for (int col = 1; col <= kCutColumns; ++col) put(kCutRow, col, QString(100, QChar(0xFF0D)));  // "－"
    }
  }

  if (!style.runningSums) sums = {};
  const auto& lines = bill.BillDetail();
  const size_t first = size_t(at.voucherPage - 1) * kBillPageLines;
  for (size_t k = first; k < lines.size() && k < first + kBillPageLines; ++k) {
    const ClsBillDetail& line = *lines[k];
    const int row = kFirstLineRow + 2 * int(k - first);
    put(row, kExplanationCol, line.Explanation());
    put(row, kAccountCol, style.accountText(line));
    // A zero amount leaves the layout's cell as it is.
    if (!Amount::IsZero(line.DebitAmount())) {
      put(row, kDebitCol, FormatAmount(line.DebitAmount()));
      sums.debit += line.DebitAmount();
    }
    if (!Amount::IsZero(line.CreditAmount())) {
      put(row, kCreditCol, FormatAmount(line.CreditAmount()));
      sums.credit += line.CreditAmount();
    }
  }
  const bool last = at.voucherPage == at.voucherPages;
  put(kTotalRow, kDebitCol, FormatAmount(Amount::Round(last ? bill.DebitSum() : sums.debit)));
  put(kTotalRow, kCreditCol, FormatAmount(Amount::Round(last ? bill.CreditSum() : sums.credit)));
}

// The layout once per page, each page a copy of the layout's first 24 rows. False, the sheet
// untouched, when the layout cannot be read.
bool PrepareSheet(GridModel& sheet, int pages) {
  if (!GridLayout::Load(GridLayout::ForSavedLayout(QStringLiteral("\\bill\\test2.ss6")), sheet)) return false;
  sheet.SetRowCount(kBillPageRows * pages);
  for (int page = 2; page <= pages; ++page)
    sheet.CopyRange(Grid::CellRange::Rows(1, kBillPageRows), (page - 1) * kBillPageRows + 1, 1);
  return true;
}

struct TitledBill {
  ClsBillMaster bill;
  QString title;
};

bool Fill(GridModel& sheet, const std::vector<TitledBill>& bills, const std::function<Style(const ClsBillMaster&)>& styleOf) {
  int pages = 0;
  for (const TitledBill& b : bills) pages += GetBillPageCount(b.bill);
  const bool redraw = sheet.Redraw();
  sheet.SetRedraw(false);
  const bool prepared = PrepareSheet(sheet, std::max(pages, 1));
  if (prepared) {
    int sheetPage = 0;
    for (const TitledBill& b : bills) {
      const Style style = styleOf(b.bill);
      const int voucherPages = GetBillPageCount(b.bill);
      Sums sums;
      for (int page = 1; page <= voucherPages; ++page)
        FillPage(sheet, b.bill, b.title, {++sheetPage, pages, page, voucherPages}, style, sums);
    }
  }
  if (redraw) sheet.SetRedraw(true);
  return prepared;
}

// Laid out from vouchers read by id, each failure told: a voucher that cannot be read (the year's
// damage above all) lays out nothing, since a list without it or a bare voucher would pass for the
// stored ones.
bool FillRead(GridModel& sheet, const std::vector<PrintVoucher>& vouchers,
              const std::function<Style(const ClsBillMaster&)>& styleOf) {
  std::vector<TitledBill> bills;
  for (const PrintVoucher& v : vouchers) {
    std::optional<std::optional<ClsBillMaster>> read = ReadBill(v.masterId);
    if (!read) {
      ModCommon::ShowMsg(ModCommon::ReadFailureText(QStringLiteral("凭证打印失败。"), QStringLiteral("ModBill.BillPrint")),
                         Msg::OKOnly + Msg::Exclamation);
      return false;
    }
    if (*read) bills.push_back({std::move(**read), v.title});
  }
  if (Fill(sheet, bills, styleOf)) return true;
  ModCommon::MsgBox(QStringLiteral("凭证打印格式无法读取。"), Msg::OKOnly + Msg::Exclamation, QStringLiteral("提示信息"));
  return false;
}

Style EditorStyle(const ClsBillMaster& b) { return Style{LevelAccountText(b), &EditorSignature, false}; }

}  // namespace

int GetBillPageCount(const std::optional<ClsBillMaster>& bill) {
  if (!bill) return 1;
  const int lines = int(bill->BillDetail().size());
  return lines == 0 ? 1 : (lines + kBillPageLines - 1) / kBillPageLines;
}

bool SetBillPrintData(GridModel& sheet, const std::optional<ClsBillMaster>& bill, const QString& title) {
  std::vector<TitledBill> bills;
  if (bill) bills.push_back({*bill, title});
  return Fill(sheet, bills, EditorStyle);
}

bool SetBillPrintData(GridModel& sheet, const std::optional<ClsBillMaster>& bill) {
  const QString title = bill ? ModBillType::GetBillTitle(ModBillType::GetBillTypeName(bill->BillType)) : QString();
  return SetBillPrintData(sheet, bill, title);
}

bool SetBillPrintData(GridModel& sheet, qint32 masterId, const QString& title) {
  return FillRead(sheet, {{masterId, title}}, EditorStyle);
}

bool SetBillListPrintData(GridModel& sheet, const std::vector<PrintVoucher>& vouchers) {
  // One cache of account names serves every voucher of the list.
  const auto accountText = std::make_shared<FirstLevelAccountText>();
  return FillRead(sheet, vouchers, [accountText](const ClsBillMaster&) {
    return Style{[accountText](const ClsBillDetail& line) { return (*accountText)(line); }, &ListSignature, true};
  });
}

}  // namespace ModBill
