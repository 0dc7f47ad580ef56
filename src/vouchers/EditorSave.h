#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

#include "assets/Disposal.h"
#include "vouchers/VoucherSheet.h"

class GridModel;

// The voucher editor's save: the sheet and header read into a voucher, the line rules and the
// voucher rules (the first refusal shown through the prompter and returned), then numbering and
// the writers (header, lines, current-account item rows, the asset card's link) as one batch.
// A refused or failed save writes nothing and leaves the sheet and header as typed.
namespace EditorSave {

// Where the window puts the cursor after a refusal.
struct Refusal {
  enum class Focus { Cell, DetailDialog, BillType, Number, EnterDate, None };
  QString message;  // already shown
  Focus focus = Focus::None;
  int row = 0;  // Cell and DetailDialog; 0 for a Cell refusal: the active row stays, the column moves
  int col = 0;  // Cell
};

struct Context {
  QString mode;       // the window's Mode ("NEW", "UPDATE", ...)
  QString gdzcMode;   // "GDZCAdd", "GDZCCut", "GDZCEdit", "YSPJEdit" or empty
  // The window shows a voucher it loaded from the store (navigation, opening by id), as opposed
  // to a new one whose proposed id another window may have taken meanwhile.
  bool showsStoredVoucher = false;
  // The number box holds the number the window proposed and the user never touched: a new voucher
  // takes the next free number when another has taken it meanwhile, instead of moving that one up.
  bool numberProposed = false;
  // The fixed-asset amount remembered when the voucher was shown; nothing when none was.
  std::optional<double> assetOldValue;
  // Asset voucher modes: the card's id and its acquisition value (the card window supplies them).
  QString assetCardId;
  double assetCardValue = 0;
  // "GDZCCut": the disposal's date and method, stored on the card with the voucher.
  ModDisposal::CardDisposal assetDisposal;
};

struct Result {
  enum class Kind { Inserted, Updated, Refused, Declined, Failed };
  Kind kind = Kind::Failed;
  qint32 masterId = 0;  // the id the voucher was stored under (a fresh one when the proposed was taken)
  qint32 no = 0;        // the number it was stored under (it may differ from the typed one)
  std::optional<Refusal> refusal;
  bool Saved() const { return kind == Kind::Inserted || kind == Kind::Updated; }
};

// Runs the whole save: messages ("新建保存失败，请重试。", "修改保存失败，请重试。", the rules', the
// asset questions) go through the prompter; "凭证修改保存成功。" is shown after an update. A voucher
// number that is empty ("请输入凭证号。") or not a whole number from 1 on ("凭证号必须大于0。") is
// refused towards the number box. A stored voucher that a reversing voucher points at is refused
// with ModBill::ReversedRefusal's text. After a stored save the vouchers-changed notice is announced.
// Nothing is written unless it succeeds.
Result Save(const GridModel& sheet, const VoucherSheet::Header& header, const Context& context);

}  // namespace EditorSave
