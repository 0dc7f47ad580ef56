#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>
#include <vector>

#include "data/StoreLookup.h"

class ClsBillMaster;

// Smart voucher entry without its window: a business definition opened as rows to fill in (a leaf
// account chosen under each definition row's account, an amount typed), the rows added and removed
// by the input tools, and the save that turns them into one ordinary voucher of the current user
// through the voucher store. Every check shows its own message through the prompter.
namespace SmartVoucher {

// How a row takes its amount. A typed row is one of the definition's rows whose amount the user
// types; the balancing row (at most one) takes the amount that balances the others; an added row
// is one the user inserted with 插行 and types like a typed row.
enum class Role { Typed, Balancing, Added };

struct Choice {
  QString code;
  QString name;  // as the list shows it; a name two leaves share carries its code
};

struct Row {
  QString frontDes;
  std::vector<Choice> choices;  // the leaf accounts below the definition row's account, by code
  int chosen = -1;              // index into choices; -1 while none is chosen
  QString amount;               // the amount cell as stored (plain digits); empty when nothing is typed
  bool debit = true;            // the definition row's side
  Role role = Role::Typed;

  bool IsBalancing() const { return role == Role::Balancing; }
  QString AccountCode() const;
  QString AccountName() const;
  // The choice whose name, trimmed, is the text trimmed; -1 when none is.
  int ChoiceNamed(const QString& text) const;
};

// What the window holds of the business on display.
struct Entry {
  QString number;       // the business opened last (SVC_ID)
  QString name;         // its name as the window shows it
  QString note;         // the free note
  int billType = 0;     // SVC_BillType: 1 收, 2 付, 3 转
  QString dateText;     // the voucher date as typed
  int entries = 0;      // the calculator's count of added entries: the attachment count
  std::vector<Row> rows;
  bool shown = false;   // the entry area is on screen (a business is open)
};

// The frame caption and every line's explanation: the name, with the note in parentheses when
// one is typed.
QString Explanation(const QString& name, const QString& note);
// The explanation box: "业务说明：", a line break, seven blanks and the text.
QString NoteText(const QString& text);

struct Header {
  int billType = 0;
  QString remark;
};
// The business's voucher kind and explanation (SVC_BillType, SVC_Remark).
StoreLookup<Header> LoadHeader(const QString& number);
// The business's rows in the order they were written, each with its leaf accounts listed lowest
// code first (chosen when there is exactly one); nothing when a query failed. Only the first row
// the definition marks as balancing balances; any further one is typed.
std::optional<std::vector<Row>> LoadRows(const QString& number);

// The names of the businesses whose name contains the keyword (as typed: quotes, % and _ are
// plain characters), by number; nothing when the query failed.
std::optional<QStringList> NamesContaining(const QString& keyword);
// The number of the first business of exactly that name; empty when there is none; nothing when
// the query failed.
std::optional<QString> NumberNamed(const QString& name);

// Grid positions count from 1: column 2 the account, 3 the amount, 4 the input-tools button.
struct Cell {
  int row = 0;
  int col = 0;
  bool operator==(const Cell&) const = default;
};
// Where the cursor starts in a business of exactly two rows; nothing for any other count.
std::optional<Cell> InitialCell(const std::vector<Row>& rows);
// Whether the cell takes no input: the amount and the button of the balancing row.
bool IsLocked(const std::vector<Row>& rows, int row, int col);
// Where Enter goes from the cell: the next cell of the walk account, amount, button, next row's
// account (past the balancing row's locked cells), or 保存(F3) (`save`) after the last row.
struct Stop {
  Cell cell;
  bool save = false;
};
Stop EnterFrom(const std::vector<Row>& rows, int row, int col);

// 插行: a copy of the row (its text, lists, account, side and amount) inserted below it as an
// added row. The balancing row is not copied. False when nothing was inserted.
bool InsertRow(std::vector<Row>& rows, int row);
// 删行: removes the row while there are more than two rows. False when nothing was removed.
bool DeleteRow(std::vector<Row>& rows, int row);

// The amount of the balancing row: the typed amounts of the other side less those of its own
// side, to the cent. 0 without a balancing row.
double BalancingAmount(const std::vector<Row>& rows);

struct SaveResult {
  enum class Outcome {
    Saved,
    NoBusiness,      // the date passed but no business is open: nothing happens
    NothingStored,   // no row gave a line: nothing stored, nothing shown
    DateRefused,     // the date cell is no date or not in the current period
    RowRefused,      // an amount or account is missing, or the account is gone
    AccountRefused,  // an account needs details this window cannot take
    Unbalanced,      // debit and credit differ
    Failed,          // the voucher store refused the write, or the chart could not be read
    Error,           // the voucher's id or number could not be read
    NotAllowed,      // the user's role may not enter vouchers (the refusal is shown): a close goes on
  };
  Outcome outcome = Outcome::Error;
  Cell cell;  // the refused cell of a row refusal
  qint32 masterId = 0;

  bool Saved() const { return outcome == Outcome::Saved; }
  // After these the window shows no business any more: the voucher went to the store, or there
  // was nothing to store.
  bool ClearsWindow() const;
  // After these a close in progress stops, so that what was typed can be mended or saved again.
  bool StopsClose() const;
};

// 保存(F3): the date, then (with a business open) every row's amount and account, the accounts'
// details, the balance, and the write of one voucher (type 4 in a set of one voucher type, else
// the business's kind; the next id and the next number of its type in the date's month; the
// current user as enterer; state 0). Nothing is written unless everything passed.
SaveResult Save(const Entry& entry);

// The voucher the rows make under the id; lines whose debit and credit are both zero are left out.
// Its number is left for the store's caller.
ClsBillMaster BuildVoucher(const Entry& entry, const QDate& date, qint32 masterId = 0);

}  // namespace SmartVoucher
