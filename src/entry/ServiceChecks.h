#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "entry/Service.h"

// The rules of the business definition editor's 保存, on plain values: what the boxes and the grid
// hold in, the definition to store or the one refusal out, with its text and where the cursor
// goes. Nothing here shows a message or reads the database; the window passes the two lookups.
namespace ServiceChecks {

// The editor's grid, columns from 1.
namespace Col {
inline constexpr int kFrontDes = 1;  // 前描述
inline constexpr int kAccCode = 2;   // 科目代码
inline constexpr int kAccName = 3;   // 科目名称, filled by the window
inline constexpr int kAfterDes = 4;  // 后描述
inline constexpr int kSide = 5;      // 借贷方向
inline constexpr int kDisplay = 6;   // 显示金额
inline constexpr int kCount = 6;
}  // namespace Col

// "收", "付", "转": a definition's kind is its position here plus one.
const QStringList& KindLabels();
// "借", "贷" and "是", "否", in list order.
const QStringList& SideLabels();
const QStringList& DisplayLabels();
// 1 for "借" ("是"), 2 for "贷" ("否"), 0 for anything else.
int SideOf(const QString& text);
int DisplayOf(const QString& text);
// What the grid shows for a stored row: "借" for side 1 and "贷" otherwise, "是" for 1 and "否"
// otherwise.
QString SideLabel(int side);
QString DisplayLabel(int display);

// One grid row as it stands, untrimmed.
struct GridRow {
  QString FrontDes;
  QString AccCode;
  QString AfterDes;
  QString Side;
  QString Display;
};

// What the editor holds when 保存 is pressed.
struct EditorState {
  bool IsNew = true;    // mode "AddNew"; "Update" checks neither the number nor whether it is free
  QString Number;
  QString Content;
  int KindIndex = -1;   // position in KindLabels; -1 when none is chosen
  std::vector<GridRow> Rows;
  int ActiveRow = 0;    // the grid's active row from 1; 0 when it has none
};

struct Focus {
  enum class Field { None, Number, Content, Kind, Grid };
  Field Where = Field::None;
  int Row = 0;     // grid row from 1
  int Column = 0;
  bool operator==(const Focus&) const = default;
};

struct Refusal {
  QString Message;        // shown with the exclamation icon
  Focus Where;
  bool Internal = false;  // a lookup failed: the window tells of an internal error instead
};

// The two questions the checks ask of the open set.
struct Lookups {
  // True when no definition has the number; nothing when that could not be read.
  std::function<std::optional<bool>(const QString& number)> IsNumberFree;
  std::function<bool(const QString& code)> AccountExists;
};

struct Verdict {
  ClsService Service;              // the definition to store, when nothing refused it
  std::optional<Refusal> Refused;
};

// The checks of 保存 in their order: the number (new definitions only), the content, the kind, each
// row that is not blank, at least two rows, one 借 and one 贷, at most one 否 (counted over every
// row, blank ones too). Number, content and row numbers are trimmed; row texts are kept as typed.
Verdict CheckSave(const EditorState& state, const Lookups& lookups);

}  // namespace ServiceChecks
