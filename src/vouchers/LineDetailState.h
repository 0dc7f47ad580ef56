#pragma once

#include <QPointer>
#include <QString>
#include <array>
#include <optional>

#include "vouchers/BusinessBalance.h"
#include "vouchers/LineDetailLookups.h"

class GridModel;

// The line-detail dialog ("辅助核算") without its window: the boxes of one voucher line (foreign
// amount and rate, quantity and price, the four item ids, the business number), how they follow
// each other while the user types, how they are read from a grid row and written back into it.
// The window tells it "box X became T while control A has the focus" and shows what it answers.
namespace LineDetail {

// The dialog's controls as the rules tell them apart. None: no control has the focus yet (the
// line is being read); Other: a control that is none of the boxes (a button).
enum class Control {
  None,
  Other,
  Currency,        // txtCurrency: foreign amount
  Rate,            // txtRate
  LocalCurrency,   // txtLocalCurrency: base-currency amount
  Quantity,        // txtQuantity
  UnitPrice,       // txtUnitPrice
  QuantityAmount,  // txtQuantityAmount
  CustomerId,      // txtCutomerID
  DepartmentId,    // txtDepartmentID
  ClerkId,         // txtClerkID
  ProjectId,       // txtProjectID
  BusinessNo,      // txtNo
  BankBillCode,    // txtBankBillCode
  CheckNo,         // txtCheckNo
};
inline constexpr int kControls = int(Control::CheckNo) + 1;

bool IsAmountBox(Control box);
// The decimals an amount box is typed with: four for the rate, two for the others.
int DecimalsOf(Control box);
bool IsIdBox(Control box);

// Parts of the dialog switched on and off as a whole.
enum class Section { Currency, Quantity, Customer, Department, Clerk, Project, BusinessNo };
inline constexpr int kSections = int(Section::BusinessNo) + 1;

enum class Label {
  CurrencyName,    // lblCurrency: "外币", or the account's currency
  CustomerName,    // lblCutomerName
  DepartmentName,  // lblDepartmentName
  ClerkName,       // lblClerkName
  ProjectName,     // lblProjectName
  Money,           // labMoney: the settlement amount
  Relation,        // labRalation: the side it settles ("借", "贷", "平" or "")
};
inline constexpr int kLabels = int(Label::Relation) + 1;

// The grid line the dialog works on and what its callers tell it; this outlives one opening.
struct Target {
  QPointer<GridModel> worksheet;
  int currentRow = 0;
  int currentCol = 0;       // 4 debit, 5 credit; the write-back may move it
  QString fromBillSimple;   // "FromBillSimple" while simple entry uses the dialog
  QString projectCode;      // the line's account code, set on opening
  // The voucher the line belongs to, once saved: its own items stay out of the business balance.
  std::optional<EditedVoucher> editedVoucher;
};

// Grid columns of a voucher line.
namespace Col {
inline constexpr int AccountCode = 2;
inline constexpr int Text = 3;
inline constexpr int Debit = 4;
inline constexpr int Credit = 5;
inline constexpr int CurrencyDebit = 8;
inline constexpr int CurrencyCredit = 9;
inline constexpr int Rate = 10;
inline constexpr int QuantityDebit = 11;
inline constexpr int QuantityCredit = 12;
inline constexpr int UnitPrice = 13;
inline constexpr int Department = 14;
inline constexpr int Clerk = 15;
inline constexpr int Project = 16;
inline constexpr int Customer = 17;
inline constexpr int BankBillCode = 18;
inline constexpr int CheckNo = 19;
inline constexpr int BusinessNo = 21;
}  // namespace Col

class State {
 public:
  explicit State(Lookups lookups = DefaultLookups());

  // Opening: takes the line text (column 3), switches the sections by the row's account and reads
  // the line into the boxes. Sets the target's account code.
  void Open(Target& target);

  // --- what the window shows ---
  const QString& Text(Control box) const { return texts_[size_t(box)]; }
  const QString& LabelText(Label label) const { return labels_[size_t(label)]; }
  bool IsOn(Section section) const { return sections_[size_t(section)]; }
  // Where the caret of the box goes after its last rewrite while it had the focus; nothing when
  // the box was not rewritten so since the window last asked.
  std::optional<int> TakeCaret(Control box);
  // The line text: as read on opening, rebuilt by Confirm.
  const QString& LineText() const { return lineText_; }

  // --- what the window tells ---
  // The box now holds the text while `active` has the focus: the box's change handling runs, with
  // everything it changes in turn.
  void Change(Control box, const QString& text, Control active);
  // The user typed in the box, which has the focus; the caret stands at `caret`.
  void Type(Control box, const QString& text, int caret);
  // The characters after the caret (or selection) at the last key release or click in the box.
  void KeepCaret(Control box, int caret, int selectionLength);
  // The box takes the focus: an amount box shows its value, blank when it is 0.
  void GotFocus(Control box);
  // Leaving the box: false, after the box's message, when its text must not stand (an amount
  // that is no number, an id that names no item); the focus then stays in the box.
  bool Validate(Control box);
  // The box has lost the focus to `active`: an amount box shows its value in its pattern; the
  // business number is looked up. True when the focus must go back into the box.
  bool LostFocus(Control box, Control active);
  // A picker handed back an item for the id box: the id, then its name.
  void TakePick(Control idBox, const QString& id, const QString& name);
  // The open-item picker handed back a business number with its balance and side.
  void TakeOpenItem(const QString& businessNo, const QString& balance, const QString& side);

  // OK: nothing, after the message, while the business number is missing or the rate is 0;
  // otherwise writes the line back into the row and answers the rebuilt line text.
  std::optional<QString> Confirm(Target& target);

 private:
  QString& TextRef(Control box) { return texts_[size_t(box)]; }
  void SetLabel(Label label, const QString& text) { labels_[size_t(label)] = text; }
  void ChangeAt(Control box, const QString& text, Control active, int caret);
  void SetSection(Section section, bool on);
  void Warn(const QString& text) const;

  // Change handling of each amount box (after its live reformatting).
  void CurrencyChanged(Control active);
  void RateChanged(Control active);
  void LocalCurrencyChanged(Control active);
  void QuantityChanged(Control active);
  void UnitPriceChanged(Control active);
  void QuantityAmountChanged(Control active);

  // Opening and OK, in LineDetailLine.cpp.
  void SwitchSections(const QString& accountCode);
  void ReadLine(const Target& target);
  void WriteAmount(Target& target);
  void Settle(Target& target);
  void WriteDetails(Target& target);
  QString RebuiltLineText() const;
  bool LookUpBusinessNo();

  Lookups lookups_;
  std::array<QString, kControls> texts_;
  std::array<QString, kControls> tags_;
  std::array<std::optional<int>, kControls> carets_;
  std::array<QString, kLabels> labels_;
  std::array<bool, kSections> sections_{};
  QString lineText_;
  // Of the line opened last: its account and the voucher whose items the balance leaves out.
  QString accountCode_;
  std::optional<EditedVoucher> editedVoucher_;
};

}  // namespace LineDetail
