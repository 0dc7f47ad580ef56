/*
 * Keeps a voucher list compactly and answers for it by record and field name. Each line points by
 * index to its voucher, its account and, where it has any, its currency and quantity amounts;
 * texts are held once or a few times and named by a TextId, 0 meaning no value. Builder collects
 * these tables, from DbValues as FromRecordset does or straight from DbRows, and Take hands them
 * over and starts afresh. Texts that came in as UTF-8 become QStrings when Text first reads them,
 * so a list costs little decoding until its cells are read.
 */
#include "vouchers/BillListRows.h"

#include <QDate>
#include <array>
#include <charconv>
#include <cstring>
#include <map>
#include <utility>

#include "data/DbConnection.h"
#include "data/Recordset.h"

namespace {

const QString kIsoDate = QStringLiteral("yyyy-MM-dd");
// Texts are decoded into blocks of this many, each made when one of its texts is first read.
constexpr size_t kDecodedPerBlock = 1024;

}  // namespace

// The order is that of the Field enum: Value turns a position found here into a Field, and
// FromRecordset looks up its columns by it. A name moved or added here alone would make fields
// answer for one another.
const QStringList& BillListRows::FieldNames() {
  static const QStringList names{
      QStringLiteral("DTL_MasterId"),      QStringLiteral("DTL_Explanation"),    QStringLiteral("DTL_AccountCode"),
      QStringLiteral("DTL_DebitAmount"),   QStringLiteral("DTL_CreditAmount"),   QStringLiteral("DTL_CurrencyDebit"),
      QStringLiteral("DTL_CurrencyCredit"), QStringLiteral("DTL_QuantityDebit"), QStringLiteral("DTL_QuantityCredit"),
      QStringLiteral("DTL_DepartmentID"),  QStringLiteral("DTL_ClerkID"),        QStringLiteral("DTL_ProjectID"),
      QStringLiteral("DTL_CustomerID"),    QStringLiteral("VCH_BillType"),       QStringLiteral("VCH_No"),
      QStringLiteral("VCH_Attachment"),    QStringLiteral("VCH_Enter"),          QStringLiteral("VCH_EnterDate"),
      QStringLiteral("VCH_Checked"),       QStringLiteral("VCH_Post"),           QStringLiteral("VCH_Status"),
      QStringLiteral("VCH_RedBlue"),       QStringLiteral("ACC_Name_Detail")};
  return names;
}

// Fills decoded_ on first use although const. Id 2500 lies in block 2 at place 452. A block gets
// its full length at once, and growing decoded_ moves the blocks without moving their strings, so
// a reference returned earlier stays valid.
const QString& BillListRows::Text(TextId id) const {
  static const QString none;
  if (id == 0) return none;
  const size_t block = id / kDecodedPerBlock;
  if (block >= decoded_.size()) decoded_.resize(block + 1);
  std::vector<QString>& texts = decoded_[block];
  if (texts.empty()) texts.resize(kDecodedPerBlock);
  QString& text = texts[id % kDecodedPerBlock];
  const TextBytes& kept = texts_[id];
  // Bytes are null for a text AddDecoded stored: its QString is already in place. An empty UTF-8
  // text has non-null bytes, since Copy returns a literal for it.
  if (kept.bytes != nullptr && text.isNull()) text = QString::fromUtf8(kept.bytes, kept.size);
  return text;
}

// Hands out room from the current block. A text that does not fit opens a new block and leaves the
// rest of the old one unused; one over 32768 bytes gets a block of its own size. Blocks are not
// reallocated, so the pointers kept in texts_ hold while the block is owned. No terminator is
// written: the size must be kept beside the pointer.
const char* BillListRows::Bytes::Copy(std::string_view text) {
  if (text.empty()) return "";
  constexpr size_t kBlock = 32768;
  if (text.size() > free) {
    const size_t size = std::max(kBlock, text.size());
    blocks.push_back(std::shared_ptr<char[]>(new char[size]));
    next = blocks.back().get();
    free = size;
  }
  char* const at = next;
  std::copy(text.begin(), text.end(), at);
  next += text.size();
  free -= text.size();
  return at;
}

// A negative index marks a line whose four amounts are all zero, as AddLine sets it; such lines
// share one empty Foreign.
const BillListRows::Foreign& BillListRows::ForeignOf(const Line& line) const {
  static const Foreign none;
  return line.foreign < 0 ? none : foreign_[size_t(line.foreign)];
}

// A record out of range or an unknown field gives an empty DbValue, while a text with id 0 gives
// Null. An unknown name runs the search to kFieldCount, which falls out of the switch to the last
// return.
DbValue BillListRows::Value(int record, const QString& field) const {
  if (record < 0 || record >= RecordCount()) return DbValue();
  const Line& line = LineAt(record);
  const Voucher& voucher = VoucherOf(line);
  const Account& account = AccountOf(line);
  const auto text = [this](TextId id) { return id == 0 ? DbValue::Null() : DbValue(Text(id)); };
  int index = 0;
  while (index < kFieldCount && FieldNames()[index].compare(field, Qt::CaseInsensitive) != 0) ++index;
  switch (Field(index)) {
    case kMasterId: return DbValue(voucher.id);
    case kExplanation: return text(line.explanation);
    case kAccountCode: return text(account.code);
    case kDebit: return DbValue(line.debit);
    case kCredit: return DbValue(line.credit);
    case kCurrencyDebit: return DbValue(ForeignOf(line).currencyDebit);
    case kCurrencyCredit: return DbValue(ForeignOf(line).currencyCredit);
    case kQuantityDebit: return DbValue(ForeignOf(line).quantityDebit);
    case kQuantityCredit: return DbValue(ForeignOf(line).quantityCredit);
    case kDepartment: return text(line.department);
    case kClerk: return text(line.clerk);
    case kProject: return text(line.project);
    case kCustomer: return text(line.customer);
    case kBillType: return text(voucher.billType);
    case kNo: return text(voucher.no);
    case kAttachment: return DbValue(voucher.attachment);
    case kEnter: return text(voucher.enter);
    case kEnterDate: return text(voucher.enterDate);
    case kChecked: return text(voucher.checked);
    case kPost: return text(voucher.post);
    case kStatus: return DbValue(voucher.status);
    case kRedBlue: return DbValue(voucher.redBlue);
    case kAccountName: return text(account.name);
    case kFieldCount: break;
  }
  return DbValue();
}

// The rows of one voucher must follow one another, since only the previous id is compared: ids 7,
// 7, 9 give two vouchers, but 7, 9, 7 would give three.
BillListRows BillListRows::FromRecordset(const Recordset& rows) {
  std::array<int, kFieldCount> at{};
  // Column positions are looked up once here rather than by name for every cell.
  for (int f = 0; f < kFieldCount; ++f) at[size_t(f)] = rows.FieldIndex(FieldNames()[f]);
  Builder list;
  std::map<std::pair<TextId, TextId>, int> accounts;
  int voucherAt = -1;
  qint64 voucherId = 0;
  for (int record = 0; record < rows.RecordCount(); ++record) {
    const auto value = [&](Field f) { return rows.Value(record, at[size_t(f)]); };
    const DbValue id = value(kMasterId);
    // The first record is tested apart because voucherId starts at 0: a first voucher with id 0
    // would otherwise leave voucherAt at -1.
    if (record == 0 || id.ToInt64() != voucherId) {
      Voucher voucher;
      voucher.id = id.ToInt64();
      voucher.idText = list.TextOf(id);
      voucher.billType = list.TextOf(value(kBillType));
      voucher.no = list.TextOf(value(kNo));
      voucher.attachment = value(kAttachment).ToDouble();
      voucher.enter = list.TextOf(value(kEnter));
      voucher.enterDate = list.DateOf(value(kEnterDate));
      voucher.checked = list.TextOf(value(kChecked));
      voucher.post = list.TextOf(value(kPost));
      voucher.status = value(kStatus).ToInt();
      voucher.redBlue = value(kRedBlue).ToInt();
      voucherAt = list.AddVoucher(voucher);
      voucherId = voucher.id;
    }
    // Comparing ids compares the texts here: TextOf of a DbValue gives equal texts the same id
    // within one list. Ids from Utf8 do not promise that.
    const std::pair<TextId, TextId> account{list.TextOf(value(kAccountCode)), list.TextOf(value(kAccountName))};
    auto known = accounts.find(account);
    if (known == accounts.end()) known = accounts.emplace(account, list.AddAccount({account.first, account.second})).first;
    list.AddLine({.voucher = voucherAt,
                  .account = known->second,
                  .explanation = list.TextOf(value(kExplanation)),
                  .department = list.TextOf(value(kDepartment)),
                  .clerk = list.TextOf(value(kClerk)),
                  .project = list.TextOf(value(kProject)),
                  .customer = list.TextOf(value(kCustomer)),
                  .debit = value(kDebit).ToDouble(),
                  .credit = value(kCredit).ToDouble()},
                 {.currencyDebit = value(kCurrencyDebit).ToDouble(),
                  .currencyCredit = value(kCurrencyCredit).ToDouble(),
                  .quantityDebit = value(kQuantityDebit).ToDouble(),
                  .quantityCredit = value(kQuantityCredit).ToDouble()});
  }
  return list.Take();
}

// --- the builder ----------------------------------------------------------------------------------

// A few thousand texts of the lines, a few hundred dates of the vouchers.
BillListRows::Builder::Builder() : recentTexts_(4096), recentDates_(1024) { rows_.texts_.push_back({}); }

// Stores without looking for an equal text; Utf8 and Number do the looking first.
BillListRows::TextId BillListRows::Builder::AddBytes(std::string_view bytes) {
  rows_.texts_.push_back({rows_.bytes_.Copy(bytes), quint32(bytes.size())});
  return TextId(rows_.texts_.size() - 1);
}

// Pushes an empty entry to texts_ too, because ids count that table; the QString goes straight to
// the place where Text will look for the id.
BillListRows::TextId BillListRows::Builder::AddDecoded(const QString& text) {
  const auto id = TextId(rows_.texts_.size());
  rows_.texts_.push_back({});
  std::vector<std::vector<QString>>& decoded = rows_.decoded_;
  const size_t block = id / kDecodedPerBlock;
  if (block >= decoded.size()) decoded.resize(block + 1);
  if (decoded[block].empty()) decoded[block].resize(kDecodedPerBlock);
  decoded[block][id % kDecodedPerBlock] = text;
  return id;
}

std::string_view BillListRows::Builder::BytesOf(TextId id) const {
  const TextBytes& kept = rows_.texts_[id];
  return {kept.bytes, kept.size};
}

// A cache with one place per hash remainder, so hash 5000 goes to place 904 of 4096. A different
// text in the place is dropped, and the caller sees id 0 and fills it. A dropped text that returns
// is stored again under a new id, which costs some memory but stays correct. The mask works only
// while the table's size is a power of two.
BillListRows::Builder::Recent& BillListRows::Builder::RecentOf(std::vector<Recent>& recent, std::string_view bytes,
                                                               size_t hash) {
  Recent& slot = recent[hash & (recent.size() - 1)];  // a power of two of them
  if (slot.id != 0 && (slot.hash != hash || BytesOf(slot.id) != bytes)) slot = {};
  return slot;
}

BillListRows::TextId BillListRows::Builder::Utf8(QByteArrayView text) {
  const std::string_view bytes(text.data(), size_t(text.size()));
  const size_t hash = std::hash<std::string_view>{}(bytes);
  Recent& recent = RecentOf(recentTexts_, bytes, hash);
  if (recent.id == 0) recent = {hash, AddBytes(bytes), 0};
  return recent.id;
}

// Finds every text stored this way through decodedIds_, so nothing is stored twice, at the price
// of a QString for each call.
BillListRows::TextId BillListRows::Builder::TextOf(const DbValue& value) {
  if (!value.HasValue()) return 0;
  const QString text = value.ToString();
  if (const auto known = decodedIds_.constFind(text); known != decodedIds_.cend()) return *known;
  const TextId id = AddDecoded(text);
  decodedIds_.insert(text, id);
  return id;
}

// A value that reads as a date is kept as yyyy-MM-dd; anything else keeps its own text, so an odd
// entry still shows.
BillListRows::TextId BillListRows::Builder::DateOf(const DbValue& value) {
  const QDate date = value.ToDate();
  return date.isValid() ? TextOf(DbValue(date.toString(kIsoDate))) : TextOf(value);
}

// Growing last_ may move its elements: a reference from here must not be used after a call for a
// higher column.
BillListRows::Builder::Last& BillListRows::Builder::LastOf(int column) {
  if (size_t(column) >= last_.size()) last_.resize(size_t(column) + 1);
  return last_[size_t(column)];
}

// Setting the kind also retires a number kept from an earlier row: TextOf tests the kind before it
// compares numbers.
void BillListRows::Builder::KeepText(Last& last, std::string_view bytes, TextId id) {
  last.kind = DbValue::Kind::Text;
  last.bytes.assign(bytes);  // in the room the last text left
  last.id = id;
}

// Values from 0 to 1048575 index smallNumbers_, which grows to the highest value seen and holds 0
// where no text was made yet. Negative and larger values go through Utf8, as a table reaching up
// to them would be too large.
BillListRows::TextId BillListRows::Builder::Number(qint64 value) {
  // As QString::number writes it.
  const auto digits = [value] {
    // The longest qint64 takes 20 characters with its sign, so to_chars cannot run out of room.
    std::array<char, 24> text{};
    const auto end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
    return std::pair{text, size_t(end - text.data())};
  };
  // Voucher ids and numbers are small and many: their texts are found by value.
  constexpr qint64 kSmall = 1 << 20;
  if (value < 0 || value >= kSmall) {
    const auto [text, size] = digits();
    return Utf8(QByteArrayView(text.data(), qsizetype(size)));
  }
  if (size_t(value) >= smallNumbers_.size()) smallNumbers_.resize(size_t(value) + 1, 0);
  TextId& id = smallNumbers_[size_t(value)];
  if (id == 0) {
    const auto [text, size] = digits();
    id = AddBytes(std::string_view(text.data(), size));
  }
  return id;
}

// Tries the column's previous value first, then the recent texts, and stores only after both miss;
// neighbouring rows often repeat a value. A null returns 0 and leaves the previous value in place.
// DateOf shares the same Last per column, so a text column should be read through one of the two
// only: after DateOf, the same bytes would give the formatted date here.
BillListRows::TextId BillListRows::Builder::TextOf(const DbRow& row, int column) {
  const DbField field = row.Field(column);
  const DbValue::Kind kind = field.Kind();
  switch (kind) {
    case DbValue::Kind::Empty:
    case DbValue::Kind::Null: return 0;
    case DbValue::Kind::Text: {
      const QByteArrayView text = field.Utf8();
      const std::string_view bytes(text.data(), size_t(text.size()));
      Last& last = LastOf(column);
      if (!SameText(last, bytes)) KeepText(last, bytes, Utf8(text));
      return last.id;
    }
    case DbValue::Kind::Integer: {
      const qint64 value = field.Int64();
      Last& last = LastOf(column);
      if (last.kind != kind || last.number != value) {
        last.kind = kind;
        last.number = value;
        last.id = Number(value);
      }
      return last.id;
    }
    case DbValue::Kind::Real:
    case DbValue::Kind::Blob: break;
  }
  // Reals and blobs take the slower way through DbValue, which also settles how they are written.
  return TextOf(field.Value());
}

// Unlike TextOf, the id returned is not that of the bytes read but of the date as shown.
BillListRows::TextId BillListRows::Builder::DateOf(const DbRow& row, int column) {
  const DbField field = row.Field(column);
  if (field.Kind() != DbValue::Kind::Text) return TextOf(row, column);
  const QByteArrayView text = field.Utf8();
  const std::string_view bytes(text.data(), size_t(text.size()));
  Last& last = LastOf(column);
  if (SameText(last, bytes)) return last.id;
  // The year's vouchers share a few hundred dates: each is read as a date once while it recurs.
  const size_t hash = std::hash<std::string_view>{}(bytes);
  Recent& recent = RecentOf(recentDates_, bytes, hash);
  // The raw bytes are stored only so that RecentOf can compare them; shown is the id of the
  // formatted text. An entry pushed out and read again gets the same shown id, as TextOf finds it
  // in decodedIds_.
  if (recent.id == 0) recent = {hash, AddBytes(bytes), DateOf(DbValue(QString::fromUtf8(text)))};
  KeepText(last, bytes, recent.shown);
  return recent.shown;
}

// Null and empty count as 0, which AddLine relies on to see a line without currency or quantity.
// Text and blobs are left to DbValue's conversion.
double BillListRows::Builder::NumberOf(const DbRow& row, int column) {
  const DbField field = row.Field(column);
  switch (field.Kind()) {
    case DbValue::Kind::Integer:
    case DbValue::Kind::Real: return field.Double();
    case DbValue::Kind::Empty:
    case DbValue::Kind::Null: return 0;
    case DbValue::Kind::Text:
    case DbValue::Kind::Blob: break;
  }
  return field.Value().ToDouble();
}

qint64 BillListRows::Builder::Int64Of(const DbRow& row, int column) {
  const DbField field = row.Field(column);
  switch (field.Kind()) {
    case DbValue::Kind::Integer: return field.Int64();
    case DbValue::Kind::Empty:
    case DbValue::Kind::Null: return 0;
    default: return field.Value().ToInt64();
  }
}

int BillListRows::Builder::IntOf(const DbRow& row, int column) { return static_cast<int>(Int64Of(row, column)); }

int BillListRows::Builder::AddAccount(const Account& account) {
  rows_.accounts_.push_back(account);
  return int(rows_.accounts_.size() - 1);
}

// The name must be an id from this same builder. A code given twice leaves both accounts in the
// list, but AccountOf then finds the later one.
void BillListRows::Builder::AddChartAccount(QByteArrayView code, TextId name) {
  accounts_.Insert(code, AddAccount({Utf8(code), name}));
}

int BillListRows::Builder::AccountOf(QByteArrayView code) const { return accounts_.Find(code); }

// Takes at most 16 bytes, which the callers test first: a longer code would run past the array.
// Shorter codes are filled up with zeros, and the size in the key keeps a code apart from one that
// really ends in zero bytes.
BillListRows::Builder::CodeIndex::Key BillListRows::Builder::CodeIndex::KeyOf(QByteArrayView code) {
  Key key;
  key.size = code.size();
  std::array<char, 16> bytes{};
  std::copy(code.begin(), code.end(), bytes.begin());
  std::memcpy(&key.low, bytes.data(), 8);
  std::memcpy(&key.high, bytes.data() + 8, 8);
  return key;
}

// Returns the place holding the key, or else the free place where it belongs, stepping on from an
// occupied one and wrapping at the end. The loop ends only because Insert keeps at least half of
// the places free. The table's size must be a power of two for the mask.
size_t BillListRows::Builder::CodeIndex::SlotOf(const Key& key) const {
  const size_t mask = slots_.size() - 1;
  const quint64 mixed = (key.low * 0x9E3779B97F4A7C15ULL) ^ (key.high * 0xC2B2AE3D27D4EB4FULL) ^ quint64(key.size);
  for (size_t at = size_t(mixed >> 32) & mask;; at = (at + 1) & mask) {
    if (slots_[at].account < 0 || slots_[at].key == key) return at;
  }
}

void BillListRows::Builder::CodeIndex::Insert(QByteArrayView code, int account) {
  if (code.size() > 16) {
    long_.insert(code.toByteArray(), account);
    return;
  }
  // Grows before the table is more than half full: it starts with 64 places, and the insert after
  // 32 codes makes it 128. Each entry is placed anew because its position depends on the size.
  if (2 * (used_ + 1) > slots_.size()) {
    std::vector<Slot> old(std::max<size_t>(64, 2 * slots_.size()));
    old.swap(slots_);
    for (const Slot& slot : old) {
      if (slot.account >= 0) slots_[SlotOf(slot.key)] = slot;
    }
  }
  const Key key = KeyOf(code);
  Slot& slot = slots_[SlotOf(key)];
  if (slot.account < 0) ++used_;
  slot = {key, account};
}

// Gives -1 for an unknown code. The raw QByteArray borrows the caller's bytes for the lookup
// instead of copying them. Without the empty test, SlotOf would read from a table that has no
// places.
int BillListRows::Builder::CodeIndex::Find(QByteArrayView code) const {
  if (code.size() > 16) return long_.value(QByteArray::fromRawData(code.data(), code.size()), -1);
  if (slots_.empty()) return -1;
  return slots_[SlotOf(KeyOf(code))].account;
}

void BillListRows::Builder::CodeIndex::Clear() { *this = CodeIndex(); }

int BillListRows::Builder::AddVoucher(const Voucher& voucher) {
  rows_.vouchers_.push_back(voucher);
  return int(rows_.vouchers_.size() - 1);
}

// Sets line.foreign itself, whatever the caller put there. Most room is saved where few lines
// carry currency or quantity, since only those take a Foreign.
void BillListRows::Builder::AddLine(Line line, const Foreign& foreign) {
  if (foreign.currencyDebit != 0 || foreign.currencyCredit != 0 || foreign.quantityDebit != 0 ||
      foreign.quantityCredit != 0) {
    line.foreign = int(rows_.foreign_.size());
    rows_.foreign_.push_back(foreign);
  } else {
    line.foreign = -1;
  }
  rows_.lines_.push_back(line);
}

// Orders the lines from first to the end of the list by larger debit, then larger credit, then
// smaller key: debits 0, 500, 300 become 500, 300, 0. keys[k] belongs to line first + k, so there
// must be one per line, and the call must come before lines of another voucher are added.
void BillListRows::Builder::SortLines(int first, const std::vector<qint64>& keys) {
  const Blocks<Line>& lines = rows_.lines_;
  const auto before = [&](size_t a, size_t b) {
    const Line& x = lines[a];
    const Line& y = lines[b];
    if (x.debit != y.debit) return x.debit > y.debit;
    if (x.credit != y.credit) return x.credit > y.credit;
    return keys[a - size_t(first)] < keys[b - size_t(first)];
  };
  const size_t end = lines.size();
  bool sorted = true;
  // Lines already in order are left alone, which also covers none or a single one.
  for (size_t at = size_t(first) + 1; at < end && sorted; ++at) sorted = !before(at, at - 1);
  if (sorted) return;
  // Positions are sorted rather than lines, because the comparison finds a line's key by its
  // original position. The lines are then copied aside before being written back, so none is
  // overwritten while still needed.
  order_.resize(end - size_t(first));
  for (size_t k = 0; k < order_.size(); ++k) order_[k] = size_t(first) + k;
  std::sort(order_.begin(), order_.end(), before);
  sorted_.clear();
  for (const size_t at : order_) sorted_.push_back(lines[at]);
  for (size_t k = 0; k < sorted_.size(); ++k) rows_.lines_[size_t(first) + k] = sorted_[k];
}

BillListRows BillListRows::Builder::Take() {
  BillListRows rows = std::move(rows_);
  rows_ = BillListRows();
  // Entry 0 stands for no text, as in the constructor: without it the first text of the next list
  // would get id 0 and read as null.
  rows_.texts_.push_back({});
  last_.clear();
  // The caches hold ids of the list just handed over and would point into the wrong tables. These
  // two are emptied in place, since RecentOf needs their size. The chart accounts go as well, so
  // they must be added again before the next list.
  std::fill(recentTexts_.begin(), recentTexts_.end(), Recent{});
  std::fill(recentDates_.begin(), recentDates_.end(), Recent{});
  smallNumbers_.clear();
  accounts_.Clear();
  decodedIds_.clear();
  order_.clear();
  sorted_.clear();
  return rows;
}
