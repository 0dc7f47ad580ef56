#pragma once

#include <QString>
#include <optional>
#include <vector>

// One entry of a short code list of TBL_Kind (industries, asset categories, acquisition methods,
// use states, disposal methods, formula fetch kinds). A plain value: it reads nothing by itself.
class ClsCommonKind {
 public:
  static constexpr int Industries = 1;
  static constexpr int AssetCategories = 2;
  static constexpr int AcquisitionMethods = 3;
  static constexpr int UseStates = 4;
  static constexpr int DisposalMethods = 5;
  static constexpr int FetchKinds = 6;

  int ID = 0;  // KND_ID; 0 while not stored
  int Index = 0;
  QString KeyName;
  QString VALUE;
  QString Ext;

  ClsCommonKind& Create(int index, const QString& name, const QString& value, const QString& ext, int id);
  // Writes the entry to the open year file: an insert while ID is 0 (ID then holds the new key),
  // else an update of its row. False, after the database layer's message, when it failed.
  bool Save();
  // True when a row was deleted.
  bool Delete() const;
};

namespace ModCommonKind {

using KindList = std::vector<ClsCommonKind>;

// The entries of one list of the open year file, in key order; empty when there are none, nothing
// when they could not be read (the caller tells why: an empty list would be taken for a list with
// nothing to choose).
std::optional<KindList> GetKindColl(int index);
// The industries of the template database, in key order (the order the standard charts are
// numbered in).
KindList GetIndustryKindColl();
// The first entry whose name equals the text exactly; nullptr when none does.
const ClsCommonKind* FindKindByName(const QString& name, const KindList& coll);
const ClsCommonKind* FindKindById(int id, const KindList& coll);
// The position (from 0) of the entry with this id in the list; -1 when it is not there.
int PositionOfId(int id, const KindList& coll);
// The web-service code of an industry of the template; "" when there is none.
QString GetIndustryValue(int kindId);
// The web-service code of the open set's industry.
QString GetWrapIndustryValue();

}  // namespace ModCommonKind
