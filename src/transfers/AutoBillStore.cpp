/*
 * Keeps transfer schemes in two tables, a header row and its line rows, and turns those rows into
 * records and back. Reads pick columns by position, so each SELECT list and the code that unpacks
 * it must change together. Both kinds of save go through one template that works on a copy: the
 * header statement runs first, then the lines are inserted under the header's key, then the
 * commit, and only then does the caller's object change. Failures come back as false, an empty
 * optional or an empty text.
 */
#include "transfers/AutoBillStore.h"

#include "data/Database.h"
#include "platform/StepPoints.h"
#include "data/SharedTransaction.h"

namespace ModAutoBill {
namespace {

// Shared by both header reads. MasterOf takes these columns by index, so a new one belongs at the
// end, with a matching line there.
const QString kMasterColumns = QStringLiteral("ABM_ID, ABM_BillName, ABM_BillRanges, ABM_BillType");

// Fills the stored header fields only; Details stays empty until GetAutoBillMaster adds the lines.
ClsAutoBillMaster MasterOf(const Recordset& rows, int row) {
  ClsAutoBillMaster scheme;
  scheme.ID = rows.Value(row, 0).ToInt();
  scheme.Name = rows.Value(row, 1).ToString();
  scheme.Ranges = rows.Value(row, 2).ToString();
  scheme.BillType = static_cast<qint16>(rows.Value(row, 3).ToInt());
  return scheme;
}

// Callers take the result as the count of rows touched: exactly 1 for a header or line that must
// be written, 0 or more where touching no row is acceptable.
int Execute(const QString& sql, const DbParams& params) {
  return Database::ExecuteOn(sql, Database::Connection(), params);
}

// Writes the lines under the scheme's key, each taking the key its insert gave it. Inside the
// caller's transaction.
bool InsertLines(std::vector<ClsAutoBillDetail>& lines, qint32 masterId) {
  // The fifteen columns pair by position with the values bound in the loop. ABD_ID is left out
  // because the insert supplies it.
  const QString sql = QStringLiteral(
      "INSERT INTO TBL_AutoBillDetail (ABD_MasterId, ABD_Explanation, ABD_AccountCode, ABD_Direct, ABD_Kind, "
      "ABD_Include, ABD_Present, ABD_RateID, ABD_BaseStatment, ABD_DefaultStatment, ABD_QuantityStatment, "
      "ABD_ProjectID, ABD_CustomerID, ABD_ClerkID, ABD_DepartID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  for (ClsAutoBillDetail& line : lines) {
    line.MasterId = masterId;
    if (Execute(sql, {masterId, line.Explanation, line.AccountCode, line.Direct, line.Kind, line.Include, line.Present,
                      line.RateID, line.BaseStatment, line.DefaultStatment, line.QuantityStatment, line.ProjectID,
                      line.CustomerID, line.ClerkID, line.DepartID}) != 1) {
      return false;
    }
    // Must be read before the next insert, which replaces the connection's last key.
    line.ID = static_cast<qint32>(Database::Connection().LastInsertRowId());
  }
  return true;
}

// Runs `write` on a copy of the scheme inside one transaction; the scheme takes the copy's keys
// only once everything is committed.
template <typename Write>
bool Save(ClsAutoBillMaster& scheme, Write write) {
  // Checked before anything is written: an update deletes the old lines first, so an empty list
  // would otherwise leave a header alone.
  if (scheme.Details.empty()) return false;
  // Keys are assigned as the inserts go. If the third line failed on the caller's own object, its
  // first two lines would keep keys of rows that were never committed.
  ClsAutoBillMaster saved = scheme;
  SharedTransaction transaction;
  // The header step comes before the lines because an insert learns saved.ID there, and
  // InsertLines needs it.
  if (!transaction.IsOpen() || !write(saved)) return false;
  // In an update the old lines are already deleted here and the new ones not yet inserted, so this
  // point must stay inside the transaction.
  Platform::StepDone("transfer scheme: header written");
  if (!InsertLines(saved.Details, saved.ID) || !transaction.Commit()) return false;
  scheme = std::move(saved);
  return true;
}

}  // namespace

std::optional<std::vector<ClsAutoBillMaster>> GetAutoBillMasters() {
  const auto rows = Database::GetRecordset(QStringLiteral("SELECT ") + kMasterColumns +
                                           QStringLiteral(" FROM TBL_AutoBillMaster ORDER BY ABM_ID"));
  // A failed read stays distinct from an empty table, which gives an empty list.
  if (!rows) return std::nullopt;
  std::vector<ClsAutoBillMaster> schemes;
  schemes.reserve(rows->RecordCount());
  for (int row = 0; row < rows->RecordCount(); ++row) schemes.push_back(MasterOf(*rows, row));
  return schemes;
}

std::optional<ClsAutoBillMaster> GetAutoBillMaster(qint32 id) {
  const auto rows = Database::GetRecordset(
      QStringLiteral("SELECT ") + kMasterColumns + QStringLiteral(" FROM TBL_AutoBillMaster WHERE ABM_ID = ?"), {id});
  if (!rows || rows->RecordCount() == 0) return std::nullopt;
  ClsAutoBillMaster scheme = MasterOf(*rows, 0);
  auto details = GetAutoBillDetails(scheme.ID);
  // Without this a failed read of the lines would pass for a scheme that has none.
  if (!details) return std::nullopt;
  scheme.Details = std::move(*details);
  return scheme;
}

std::optional<std::vector<ClsAutoBillDetail>> GetAutoBillDetails(qint32 masterId) {
  // Ordering by key gives back the list order, since InsertLines writes the lines one after
  // another and an update inserts them all anew.
  const auto rows = Database::GetRecordset(
      QStringLiteral("SELECT ABD_ID, ABD_MasterId, ABD_Explanation, ABD_AccountCode, ABD_Direct, ABD_Kind, "
                     "ABD_Include, ABD_Present, ABD_RateID, ABD_BaseStatment, ABD_DefaultStatment, ABD_QuantityStatment, "
                     "ABD_ProjectID, ABD_CustomerID, ABD_ClerkID, ABD_DepartID FROM TBL_AutoBillDetail "
                     "WHERE ABD_MasterId = ? ORDER BY ABD_ID"),
      {masterId});
  if (!rows) return std::nullopt;
  std::vector<ClsAutoBillDetail> lines;
  lines.reserve(rows->RecordCount());
  for (int row = 0; row < rows->RecordCount(); ++row) {
    // The numbers below are positions in the SELECT list above; a column added in the middle
    // shifts all those after it. The amounts of a generation run are not stored and stay 0.
    const auto value = [&](int column) { return rows->Value(row, column); };
    ClsAutoBillDetail line;
    line.ID = value(0).ToInt();
    line.MasterId = value(1).ToInt();
    line.Explanation = value(2).ToString();
    line.AccountCode = value(3).ToString();
    line.Direct = static_cast<qint16>(value(4).ToInt());
    line.Kind = static_cast<qint16>(value(5).ToInt());
    line.Include = value(6).ToBool();
    line.Present = value(7).ToDouble();
    line.RateID = static_cast<qint16>(value(8).ToInt());
    line.BaseStatment = value(9).ToString();
    line.DefaultStatment = value(10).ToString();
    line.QuantityStatment = value(11).ToString();
    line.ProjectID = value(12).ToString();
    line.CustomerID = value(13).ToString();
    line.ClerkID = value(14).ToString();
    line.DepartID = value(15).ToString();
    lines.push_back(std::move(line));
  }
  return lines;
}

// An ID the scheme already carries is ignored and replaced, so passing a stored scheme makes a
// second one with its own lines.
bool InsertAutoBill(ClsAutoBillMaster& scheme) {
  return Save(scheme, [](ClsAutoBillMaster& saved) {
    if (Execute(QStringLiteral("INSERT INTO TBL_AutoBillMaster (ABM_BillName, ABM_BillRanges, ABM_BillType) "
                               "VALUES (?, ?, ?)"),
                {saved.Name, saved.Ranges, saved.BillType}) != 1) {
      return false;
    }
    // The key of this insert, read on the same connection inside the same transaction.
    saved.ID = static_cast<qint32>(Database::Connection().LastInsertRowId());
    return true;
  });
}

bool UpdateAutoBill(ClsAutoBillMaster& scheme) {
  // An ID of 0 marks a scheme not stored yet; that calls for InsertAutoBill.
  if (scheme.ID < 1) return false;
  return Save(scheme, [](const ClsAutoBillMaster& saved) {
    // The update must touch exactly one header; with an ID no header has, it touches none and the
    // delete is skipped. The delete may remove any number of lines, even 0.
    return Execute(QStringLiteral("UPDATE TBL_AutoBillMaster SET ABM_BillName = ?, ABM_BillRanges = ?, "
                                  "ABM_BillType = ? WHERE ABM_ID = ?"),
                   {saved.Name, saved.Ranges, saved.BillType, saved.ID}) == 1 &&
           Execute(QStringLiteral("DELETE FROM TBL_AutoBillDetail WHERE ABD_MasterId = ?"), {saved.ID}) >= 0;
  });
}

bool DeleteAutoBill(qint32 id) {
  // The lines go with their header (ON DELETE CASCADE), in the same statement.
  return Execute(QStringLiteral("DELETE FROM TBL_AutoBillMaster WHERE ABM_ID = ?"), {id}) >= 0;
}

QString GetLineAssistantText(qint32 lineId) {
  // Each name comes from its own subquery, which yields NULL when the item is missing, so the line
  // still gives its one row. An inner join would lose the whole row for one missing item.
  const auto rows = Database::GetRecordset(
      QStringLiteral("SELECT (SELECT PRJ_Name FROM TBL_Project WHERE PRJ_Id = A.ABD_ProjectID), "
                     "(SELECT CTM_Name FROM tbl_Customer WHERE CTM_Id = A.ABD_CustomerID), "
                     "(SELECT Dpt_Name FROM TBL_Department WHERE Dpt_Id = A.ABD_DepartID), "
                     "(SELECT CLK_Name FROM TBL_Clerk WHERE CLK_Id = A.ABD_ClerkID) "
                     "FROM TBL_AutoBillDetail A WHERE ABD_ID = ?"),
      {lineId});
  QString text;
  if (!rows || rows->RecordCount() == 0) return text;
  for (int column = 0; column < 4; ++column) {
    const QString name = rows->Value(0, column).ToString();
    // A line with only a project "Bridge" and a department "Sales" gives " ---Bridge ---Sales";
    // the empty names between leave no gap.
    if (!name.isEmpty()) text += QStringLiteral(" ---") + name;
  }
  return text;
}

}  // namespace ModAutoBill
