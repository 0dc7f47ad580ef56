#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/DbValue.h"

class DbRow;
class Recordset;

// The voucher query's rows as the query list keeps them: one record per voucher line, a voucher's
// header fields once per voucher, an account's code and full name once per account, and a text
// once however many neighbouring lines carry it, in the UTF-8 the engine gave it, decoded when the
// list first shows it. A year's 100,000 lines are read, kept and dropped without an object per
// field or per line, in blocks of a few tens of kilobytes: memory the allocator keeps from one
// query to the next, where a block of megabytes would come fresh from the system each time, page
// by page.
//
// Every field is kept as the list reads it, in the lenient way field values are read everywhere
// (DbValue), never as the engine would convert it: a text field by its ToString (a NULL is no
// text, a number its shortest decimal text, a blob its UTF-8), an amount by its ToDouble (a text
// that is no plain number is 0), the state and red/blue mark by their ToInt (a real rounds), the
// voucher date as "yyyy-MM-dd" when it reads as a date, else as stored.
class BillListRows {
 public:
  // The query's fields, in the order of FieldNames.
  enum Field {
    kMasterId, kExplanation, kAccountCode, kDebit, kCredit, kCurrencyDebit, kCurrencyCredit, kQuantityDebit,
    kQuantityCredit, kDepartment, kClerk, kProject, kCustomer, kBillType, kNo, kAttachment, kEnter, kEnterDate,
    kChecked, kPost, kStatus, kRedBlue, kAccountName, kFieldCount
  };
  // "DTL_MasterId", "DTL_Explanation", ... "VCH_RedBlue", "ACC_Name_Detail": a line's fields, its
  // voucher's, and last its account's full name.
  static const QStringList& FieldNames();

  // A kept text; 0 is no text (a NULL, or a field not read), which shows as "".
  using TextId = quint32;

  // A voucher's fields, read from its first line.
  struct Voucher {
    qint64 id = 0;         // the voucher id as a whole number: the lines of one voucher share it
    double attachment = 0;
    TextId idText = 0;     // the voucher id as text
    TextId billType = 0;   // the type's code as text
    TextId no = 0;
    TextId enter = 0;
    TextId enterDate = 0;  // as the list shows it
    TextId checked = 0;
    TextId post = 0;
    int status = 0;
    int redBlue = 0;
  };
  struct Account {
    TextId code = 0;
    TextId name = 0;  // the full name
  };
  // A line's foreign amounts and quantities, which few lines have.
  struct Foreign {
    double currencyDebit = 0;
    double currencyCredit = 0;
    double quantityDebit = 0;
    double quantityCredit = 0;
  };
  struct Line {
    int voucher = 0;  // its voucher's place among the vouchers
    int account = 0;  // its account's place among the accounts
    TextId explanation = 0;
    TextId department = 0;
    TextId clerk = 0;
    TextId project = 0;
    TextId customer = 0;
    int foreign = -1;  // its foreign amounts' place, -1 when all four are 0
    double debit = 0;
    double credit = 0;
  };

  int RecordCount() const { return int(lines_.size()); }
  int VoucherCount() const { return int(vouchers_.size()); }
  const Voucher& VoucherAt(int voucher) const { return vouchers_[size_t(voucher)]; }
  // The record's line, its voucher, account and foreign amounts; the record must be one of the rows.
  const Line& LineAt(int record) const { return lines_[size_t(record)]; }
  const Voucher& VoucherOf(const Line& line) const { return vouchers_[size_t(line.voucher)]; }
  const Account& AccountOf(const Line& line) const { return accounts_[size_t(line.account)]; }
  const Foreign& ForeignOf(const Line& line) const;
  // A kept text, decoded the first time it is asked for. Not for use by two threads at once.
  const QString& Text(TextId id) const;
  // Whether the record is the first of its voucher's lines.
  bool StartsVoucher(int record) const {
    return record == 0 || lines_[size_t(record)].voucher != lines_[size_t(record) - 1].voucher;
  }

  // A record's field by its name (ignoring case) as the list reads it: a text field as its text
  // (Null when there is none), the voucher id as a whole number, an amount as a number, the state
  // and mark as whole numbers. Empty outside the records or for a name that is no field.
  DbValue Value(int record, const QString& field) const;

  // The records of a recordset with some or all of the query's fields, in its order: a run of
  // records with the same voucher id is one voucher, its first record giving the voucher's
  // fields; a field the recordset lacks reads as an empty value does.
  static BillListRows FromRecordset(const Recordset& rows);

  class Builder;

 private:
  // Items in blocks of about 32 KB, each taken from the allocator once and never moved.
  template <typename T>
  class Blocks {
   public:
    static constexpr size_t kPerBlock = std::max<size_t>(1, 32768 / sizeof(T));
    size_t size() const { return size_; }
    T& operator[](size_t at) { return blocks_[at / kPerBlock][at % kPerBlock]; }
    const T& operator[](size_t at) const { return blocks_[at / kPerBlock][at % kPerBlock]; }
    void push_back(T item) {
      if (size_ % kPerBlock == 0) blocks_.emplace_back().reserve(kPerBlock);
      blocks_.back().push_back(std::move(item));
      ++size_;
    }

   private:
    std::vector<std::vector<T>> blocks_;
    size_t size_ = 0;
  };

  // A text as the engine gave it, or (no bytes) one already decoded when it was kept.
  struct TextBytes {
    const char* bytes = nullptr;
    quint32 size = 0;
  };
  // The texts' bytes, in blocks that the rows' copies share: they never change once written.
  struct Bytes {
    std::vector<std::shared_ptr<char[]>> blocks;
    char* next = nullptr;  // where the last block's free bytes begin
    size_t free = 0;
    const char* Copy(std::string_view bytes);
  };

  Blocks<TextBytes> texts_;  // by id from 1
  Bytes bytes_;
  // The texts decoded so far, in blocks of ids made as they are first read.
  mutable std::vector<std::vector<QString>> decoded_;
  std::vector<Account> accounts_;
  Blocks<Voucher> vouchers_;
  Blocks<Line> lines_;
  Blocks<Foreign> foreign_;
};

// Puts the rows together, keeping each text once while it recurs: a text the engine gives is
// compared by its bytes with the texts met lately, and kept anew only when it is none of them.
class BillListRows::Builder {
 public:
  Builder();

  // A value of the engine's row as the list reads it (see BillListRows). Each is asked before any
  // other reading of that value.
  TextId TextOf(const DbRow& row, int column);
  TextId DateOf(const DbRow& row, int column);
  static double NumberOf(const DbRow& row, int column);
  static qint64 Int64Of(const DbRow& row, int column);
  static int IntOf(const DbRow& row, int column);
  // The same for a value already read.
  TextId TextOf(const DbValue& value);
  TextId DateOf(const DbValue& value);

  // Text in UTF-8 as the engine holds it.
  TextId Utf8(QByteArrayView text);
  // A whole number's text.
  TextId Number(qint64 value);

  // An account; its place among the accounts.
  int AddAccount(const Account& account);
  // An account of the chart with its code as the engine holds it, to be found by it (AccountOf);
  // a code added again stands for the account added last.
  void AddChartAccount(QByteArrayView code, TextId name);
  // The account with the code, by its bytes: its place among the accounts, or -1.
  int AccountOf(QByteArrayView code) const;
  int AddVoucher(const Voucher& voucher);
  // The line with its foreign amounts (line.foreign is set here).
  void AddLine(Line line, const Foreign& foreign);
  int LineCount() const { return rows_.RecordCount(); }
  // Puts the lines from `first` on (one voucher's) in the list's order: debit, then credit,
  // largest first; lines alike in both by their keys (`keys[k]` for line first + k), ascending.
  void SortLines(int first, const std::vector<qint64>& keys);

  // The rows built; the builder is empty after.
  BillListRows Take();

 private:
  TextId AddBytes(std::string_view bytes);
  TextId AddDecoded(const QString& text);
  std::string_view BytesOf(TextId id) const;

  // The last value read from a column of the engine's rows, and its text: a voucher's lines share
  // their explanation, neighbouring vouchers their preparer and often their day.
  struct Last {
    DbValue::Kind kind = DbValue::Kind::Empty;
    qint64 number = 0;
    std::string bytes;
    TextId id = 0;
  };
  Last& LastOf(int column);
  static bool SameText(const Last& last, std::string_view bytes) {
    return last.kind == DbValue::Kind::Text && last.bytes == bytes;
  }
  static void KeepText(Last& last, std::string_view bytes, TextId id);

  // Texts met lately, by their hash: a few thousand, so that finding one stays in the processor's
  // cache. A text that recurs after another has taken its place is kept again.
  struct Recent {
    size_t hash = 0;
    TextId id = 0;     // the text met
    TextId shown = 0;  // for a date, the date as shown
  };
  Recent& RecentOf(std::vector<Recent>& recent, std::string_view bytes, size_t hash);

  // Accounts by their codes as the engine holds them. A code is short: one of up to 16 bytes is
  // compared as two words in a small table, a longer one by its bytes.
  class CodeIndex {
   public:
    void Insert(QByteArrayView code, int account);
    int Find(QByteArrayView code) const;  // -1 when there is none
    void Clear();

   private:
    struct Key {
      quint64 low = 0;
      quint64 high = 0;
      qsizetype size = 0;
      bool operator==(const Key&) const = default;
    };
    struct Slot {
      Key key;
      int account = -1;  // -1: an empty slot
    };
    static Key KeyOf(QByteArrayView code);
    size_t SlotOf(const Key& key) const;

    std::vector<Slot> slots_;  // a power of two of them, at most half in use
    size_t used_ = 0;
    QHash<QByteArray, int> long_;
  };

  BillListRows rows_;
  std::vector<Last> last_;
  std::vector<Recent> recentTexts_;
  std::vector<Recent> recentDates_;
  std::vector<TextId> smallNumbers_;  // the texts of small whole numbers (voucher ids and numbers), by value
  CodeIndex accounts_;                // the accounts' places by their codes
  QHash<QString, TextId> decodedIds_;  // texts kept decoded: numbers, blobs, dates as shown
  std::vector<size_t> order_;
  std::vector<Line> sorted_;
};
