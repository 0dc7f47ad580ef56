#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class Recordset;

// Voucher types (凭证字) of the open set (TBL_BillType, template data nobody writes). The table
// holds two schemes: 0 with the one type "记账", 1 with "收", "付" and "转"; the set uses the scheme
// of its AWI_BillType. Every question is asked of the year file when it is put, so it follows the
// set's scheme as it stands; names and codes go in as bound values.
namespace ModBillType {

// One TBL_BillType row as texts, in the order the table gives them.
struct BillTypeRow {
  QString code;
  QString name;
  QString scheme;
};

// Fills the type cache from every row of both schemes; run each time a set is opened.
void LoadBillTypes();
// The cache as the last LoadBillTypes left it.
const std::vector<BillTypeRow>& LoadedBillTypes();
// Makes opening a set fill the cache. Installing twice installs once.
void InstallOpenedHandler();

// The type a voucher of that kind (a type code of scheme 1) is written with: 记账 (4) in a set of
// the one type, the kind itself otherwise. Nothing when the set's scheme cannot be read (the
// failure has been shown): a voucher must not take the one type for a set that has three.
std::optional<qint16> TypeOfKind(qint16 kind);

// The code of the type with that name: in scheme 1 when schemeFlag is 1, otherwise in the set's
// scheme. The name is compared as given (a blank before it is part of it); -1 for a blank name, a
// name the scheme does not have, or when the types or the set's scheme cannot be read.
qint16 GetBillTypeCode(const QString& typeName, qint16 schemeFlag);

// The name of the type with that code (its decimal text) in the set's scheme; "" for a blank code,
// a code that is no number or that the scheme does not have. A blank code asks nothing.
QString GetBillTypeName(const QString& code);
QString GetBillTypeName(qint16 code);
// The same, telling a failed read apart: nothing when the scheme or the types cannot be read.
std::optional<QString> GetBillTypeNameChecked(const QString& code);
std::optional<QString> GetBillTypeNameChecked(qint16 code);

// The set's types ordered by code: BillTypeCode, BillType, BillTypeWrap. Nothing when the
// query failed.
std::optional<Recordset> GetBillTypes();
// Their names in the same order, as the type lists of the windows offer them.
std::optional<QStringList> GetBillTypeNames();

// The title printed above a voucher of that type: "记  账  凭  证", "收  款  凭  证",
// "付  款  凭  证", "转  账  凭  证"; any other name stands as it is.
QString GetBillTitle(const QString& typeName);

}  // namespace ModBillType
