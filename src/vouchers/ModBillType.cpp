/*
 * Answers questions about voucher types by querying TBL_BillType under the scheme the open set
 * uses. The lookups read that scheme first and give up when it cannot be read, rather than fall
 * back to a default. The row cache stands apart from them: it is refilled through a handler run
 * when a set is opened, holds the rows of both schemes, and is not consulted by the lookups here.
 */
#include "vouchers/ModBillType.h"

#include "accountsets/AccountWrap.h"
#include "accountsets/WrapOpen.h"
#include "data/Database.h"
#include "data/Recordset.h"

namespace ModBillType {
namespace {

// A function-local static is built on first use, so the cache is ready whatever the order in which
// other static objects start up.
std::vector<BillTypeRow>& Cache() {
  static std::vector<BillTypeRow> rows;
  return rows;
}

// Nothing when it cannot be read: scheme 0 in its place would answer with the one type's rows.
std::optional<int> SetScheme() { return ModAccountWrap::AccountWrap().ReadBillType(); }

constexpr qint16 kSingleType = 4;  // 记账, the one type of scheme 0

}  // namespace

void LoadBillTypes() {
  std::vector<BillTypeRow> rows;
  if (const std::optional<Recordset> rs =
          Database::GetRecordset(QStringLiteral("SELECT BillTypeCode, BillType, BillTypeWrap FROM TBL_BillType"))) {
    rows.reserve(size_t(rs->RecordCount()));
    for (int r = 0; r < rs->RecordCount(); ++r)
      rows.push_back({rs->Value(r, 0).ToString(), rs->Value(r, 1).ToString(), rs->Value(r, 2).ToString()});
  }
  // Runs after a failed query too: the cache is then emptied, so rows of the set opened before do
  // not linger.
  Cache() = std::move(rows);
}

const std::vector<BillTypeRow>& LoadedBillTypes() { return Cache(); }

void InstallOpenedHandler() {
  // The initializer of a static local runs once, so further calls add no second handler.
  static const bool installed = [] {
    ModAccountWrap::AddWrapOpenedHandler(LoadBillTypes);
    return true;
  }();
  (void)installed;
}

std::optional<qint16> TypeOfKind(qint16 kind) {
  const std::optional<int> scheme = SetScheme();
  if (!scheme) return std::nullopt;
  // Only scheme 0 replaces the kind; under scheme 1 a kind of 2 comes back as 2, without a check
  // that the table has it.
  return *scheme == 0 ? kSingleType : kind;
}

qint16 GetBillTypeCode(const QString& typeName, qint16 schemeFlag) {
  if (typeName.trimmed().isEmpty()) return -1;
  // With flag 1 the set's own scheme is not read at all, so the lookup does not depend on it being
  // readable.
  const std::optional<int> scheme = schemeFlag == 1 ? 1 : SetScheme();
  if (!scheme) return -1;
  const std::optional<DbValue> code = Database::GetValue(
      QStringLiteral("SELECT BillTypeCode FROM TBL_BillType WHERE BillTypeWrap = ? AND BillType = ? "
                     "ORDER BY BillTypeCode LIMIT 1"),
      {*scheme, typeName});
  // An empty optional means the query failed, an empty value that no row matched; both end as -1.
  if (!code || !code->HasValue()) return -1;
  return qint16(code->ToInt());
}

// Folds a failed read into the empty name; callers that must tell the two apart use the checked
// form.
QString GetBillTypeName(const QString& code) { return GetBillTypeNameChecked(code).value_or(QString()); }

std::optional<QString> GetBillTypeNameChecked(const QString& code) {
  const QString trimmed = code.trimmed();
  if (trimmed.isEmpty()) return QString();
  bool number = false;
  // Without the range test 65540 would narrow to 4 and be answered with the name of type 4.
  const int value = trimmed.toInt(&number);
  // No type's code lies beyond a voucher's type field.
  if (!number || value != qint16(value)) return QString();
  return GetBillTypeNameChecked(qint16(value));
}

QString GetBillTypeName(qint16 code) { return GetBillTypeName(QString::number(code)); }

std::optional<QString> GetBillTypeNameChecked(qint16 code) {
  const std::optional<int> scheme = SetScheme();
  if (!scheme) return std::nullopt;
  const std::optional<DbValue> name = Database::GetValue(
      QStringLiteral("SELECT BillType FROM TBL_BillType WHERE BillTypeWrap = ? AND BillTypeCode = ? LIMIT 1"),
      {*scheme, code});
  // Only a failed query gives nothing. A code the scheme lacks passes on to the return below and
  // comes out as an empty name.
  if (!name) return std::nullopt;
  return name->ToString();
}

std::optional<Recordset> GetBillTypes() {
  const std::optional<int> scheme = SetScheme();
  if (!scheme) return std::nullopt;
  return Database::GetRecordset(
      QStringLiteral("SELECT BillTypeCode, BillType, BillTypeWrap FROM TBL_BillType WHERE BillTypeWrap = ? "
                     "ORDER BY BillTypeCode"),
      {*scheme});
}

std::optional<QStringList> GetBillTypeNames() {
  // A failed read is passed on as nothing, so an empty list means that the scheme has no types.
  const std::optional<Recordset> types = GetBillTypes();
  if (!types) return std::nullopt;
  QStringList names;
  for (int row = 0; row < types->RecordCount(); ++row) names << types->Value(row, QStringLiteral("BillType")).ToString();
  return names;
}

// The names are compared exactly, so one with a stray blank falls through and is returned
// unchanged as its own title.
QString GetBillTitle(const QString& typeName) {
  if (typeName == QStringLiteral("记账")) return QStringLiteral("记  账  凭  证");
  if (typeName == QStringLiteral("收")) return QStringLiteral("收  款  凭  证");
  if (typeName == QStringLiteral("付")) return QStringLiteral("付  款  凭  证");
  if (typeName == QStringLiteral("转")) return QStringLiteral("转  账  凭  证");
  return typeName;
}

}  // namespace ModBillType
