#include "books/BalanceTable.h"

#include <QHash>

#include "books/BalanceReader.h"
#include "data/Amount.h"
#include "data/DamagedSet.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "data/ModLog.h"
#include "data/Recordset.h"
#include "data/ReadSnapshot.h"
#include "report/GridModel.h"

namespace Books {
namespace {

const QString kTitle = QStringLiteral("科目余额表");

}  // namespace

std::optional<SummaryBook> ComputeBalanceTable(const BalanceTableQuery& query) {
  // The balances and the chart read one state of the file.
  const ReadSnapshot snapshot;
  // An open period's rows are worked out in memory and written nowhere: the provisional table is
  // one table of the year file that every copy on the set may empty or fill at any moment, and a
  // set opened read-only shows its open months as well.
  const auto span = ReadBalances(query.startMonth, query.EndMonth);
  if (!span) return std::nullopt;

  QString sql = QStringLiteral("SELECT ACC_Code, ACC_Name, ACC_JC FROM TBL_Account WHERE ACC_JC <= ?");
  DbParams params{query.ACCJC};
  if (!query.BaseMoney.isEmpty()) {
    sql += QStringLiteral(" AND ACC_BZ = ? COLLATE NOCASE");
    params.push_back(query.BaseMoney);
  }
  const auto accounts = Database::GetRecordset(sql + QStringLiteral(" ORDER BY ACC_Code"), params);
  if (!accounts) {
    ModLog::WriteErrorLog(QStringLiteral("BalanceTable\taccounts\t") + Database::LastError());
    return std::nullopt;
  }
  QHash<QString, const AccountBalances*> byCode;
  for (const AccountBalances& a : span->Accounts) byCode.insert(a.Code, &a);

  SummaryBook book;
  QStringList listed;  // codes of the listed rows, for the totals with a currency
  for (int i = 0; i < accounts->RecordCount(); ++i) {
    BookRow row;
    row.Code = accounts->Value(i, 0).ToString();
    row.Name = accounts->Value(i, 1).ToString();
    row.Level = accounts->Value(i, 2).ToInt();
    if (const AccountBalances* a = byCode.value(row.Code)) {
      row.Values.Opening = a->Opening;
      for (const PeriodRows::Pair& m : a->Movement) Add(row.Values.Movement, m);
      row.Values.Closing = a->Closing.back();
    }
    if (query.Display && AllZero(row.Values)) continue;
    // A negative opening credit is a debit opening.
    if (row.Values.Opening.Credit < 0) {
      const double debit = row.Values.Opening.Debit;
      row.Values.Opening.Debit = std::abs(row.Values.Opening.Credit);
      row.Values.Opening.Credit = debit;
    }
    // Every listed row counts once: by itself when no listed row stands above it. Without a
    // currency those are the level-1 rows; with one, a child whose parent carries another
    // currency counts too, so the totals are never blank beside listed rows.
    bool underListed = false;
    if (query.BaseMoney.isEmpty()) {
      underListed = row.Level != 1;
    } else {
      for (const QString& code : listed) {
        if (row.Code.size() > code.size() && row.Code.startsWith(code)) underListed = true;
      }
    }
    if (!underListed) AddFigures(book.Totals, row.Values);
    listed.append(row.Code);
    book.Rows.push_back(std::move(row));
  }
  return book;
}

void SetupBalanceTableGrid(GridModel& grid) {
  SetupSummaryGrid(grid, true, {8.12, 16.87, 10.37, 9.87, 10.62, 10.75, 10.87, 10.5});
}

bool LoadBalanceTable(const BalanceTableQuery& query, GridModel& grid) {
  return LoadSummaryGrid(ModCommon::ReadUndamaged([&query] { return ComputeBalanceTable(query); }), kTitle, grid);
}

QString BalanceTablePrintHeader(const QString& periodCaption, const QString& setName) {
  return QStringLiteral("/fn\"Arial\"/fz\"27\"/fb1/fi0/fu0/fk0/fs1") +
         QStringLiteral("/fn\"Times\"/fz\"15\"/fb0/fi0/fu0/fk0/fs2") +
         QStringLiteral("/fn\"Times\"/fz\"15\"/fb0/fi0/fu0/fk0/fs3") + QStringLiteral("/f1/c科目余额表/n/n/f2/c") +
         periodCaption + QStringLiteral("/n/f2/n/f2/l    制表单位：") + setName + QStringLiteral("/r单位：元    ");
}

}  // namespace Books
