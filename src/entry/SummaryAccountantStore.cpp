/*
 * Reads and writes the simple templates with one SQL statement per call. The three reads share
 * ByContent, whose sort by SMR_ID makes the lowest number come first when several templates have
 * the same content. The reads keep a failed query apart from an empty answer, while the writes
 * turn both into false.
 */
#include "entry/SummaryAccountantStore.h"

#include "data/Database.h"

namespace ModSummaryAccountant {
namespace {

// The column list is joined into the SQL text and must be a fixed text from this code; only the
// content is bound as a value.
std::optional<Recordset> ByContent(const QString& columns, const QString& content) {
  return Database::GetRecordset(
      QStringLiteral("SELECT ") + columns +
          QStringLiteral(" FROM tbl_SummaryAccountant WHERE SMR_Content = ? ORDER BY SMR_ID"),
      {content});
}

// Codes are never written as NULL: an absent code is the empty text.
DbValue Code(const QString& code) { return code.isNull() ? QStringLiteral("") : code; }

}  // namespace

std::optional<bool> ContentExists(const QString& content) {
  const auto rows = ByContent(QStringLiteral("count(*)"), content);
  if (!rows) return std::nullopt;
  // count(*) gives one row even when nothing matches, so the value can be read without checking
  // the record count.
  return rows->Value(0, 0).ToInt64() > 0;
}

std::optional<bool> ContentUsedByOther(const QString& content, qint64 id) {
  const auto rows = ByContent(QStringLiteral("SMR_ID"), content);
  if (!rows) return std::nullopt;
  // The count is tested first, so no value is read from an empty result. Only the lowest number is
  // compared: with templates 4 and 9 sharing the content, id 4 gives false and id 9 gives true.
  return rows->RecordCount() > 0 && rows->Value(0, 0).ToInt64() != id;
}

StoreLookup<ClsSummaryAccountant> GetSummaryAccountant(const QString& content) {
  const auto rows = ByContent(
      QStringLiteral("SMR_ID, SMR_Content, SMR_BillTypeCode, SMR_DebitAccountCode, SMR_CreditAccountCode"), content);
  if (!rows) return {true, std::nullopt};
  if (rows->RecordCount() == 0) return {};
  ClsSummaryAccountant summary;
  summary.SetSummaryID(rows->Value(0, 0));
  summary.SetSummaryContent(rows->Value(0, 1).ToString());
  // A type the record does not accept makes the whole lookup fail, so no partly filled template is
  // handed out.
  if (!summary.SetSummaryBillTypeCode(rows->Value(0, 2))) return {true, std::nullopt};
  summary.SetSummaryDebitAccountCode(rows->Value(0, 3));
  summary.SetSummaryCreditAccountCode(rows->Value(0, 4));
  return {false, std::move(summary)};
}

bool DeleteSummaryAccountant(const QString& content) {
  return Database::ExecuteSql(QStringLiteral("DELETE FROM tbl_SummaryAccountant WHERE SMR_Content = ?"), {content}) >
         0;
}

bool InsertSummaryAccountant(ClsSummaryAccountant& summary) {
  if (Database::ExecuteSql(QStringLiteral("INSERT INTO tbl_SummaryAccountant (SMR_Content, SMR_BillTypeCode, "
                                          "SMR_DebitAccountCode, SMR_CreditAccountCode) VALUES (?, ?, ?, ?)"),
                           {summary.SummaryContent(), summary.SummaryBillTypeCode(),
                            Code(summary.SummaryDebitAccountCode()), Code(summary.SummaryCreditAccountCode())}) != 1) {
    return false;
  }
  // Read straight after the insert, before another insert on this connection can replace the
  // number. When the insert fails, the record keeps the number it had.
  summary.SetSummaryID(Database::Connection().LastInsertRowId());
  return true;
}

bool UpdateSummaryAccountant(const ClsSummaryAccountant& summary, const QString& oldContent) {
  // The record already carries the new content, so the rows are found by the old one, bound last
  // to match the order of the placeholders.
  return Database::ExecuteSql(
             QStringLiteral("UPDATE tbl_SummaryAccountant SET SMR_Content = ?, SMR_BillTypeCode = ?, "
                            "SMR_DebitAccountCode = ?, SMR_CreditAccountCode = ? WHERE SMR_Content = ?"),
             {summary.SummaryContent(), summary.SummaryBillTypeCode(), Code(summary.SummaryDebitAccountCode()),
              Code(summary.SummaryCreditAccountCode()), oldContent}) > 0;
}

}  // namespace ModSummaryAccountant
