#include "walk/WalkSchemes.h"

#include "accounts/AccountLookups.h"
#include "accounts/ClsAccount.h"
#include "data/Database.h"
#include "data/Recordset.h"
#include "entry/Service.h"
#include "entry/ServiceChecks.h"
#include "entry/ServiceEntry.h"
#include "entry/ServiceJournal.h"
#include "report/GridModel.h"
#include "transfers/AutoBillStore.h"
#include "transfers/ClsAutoBillMaster.h"
#include "transfers/SchemeChecks.h"
#include "transfers/SchemeSheet.h"
#include "transfers/TransferGeneration.h"
#include "vouchers/ModBillType.h"
#include "walk/WalkChart.h"

namespace Walk::WalkSchemes {
namespace {

// ---- transfer schemes ---------------------------------------------------------------------------

using SchemeChecks::SchemeLine;

// The accounts a scheme's line is given as typed: mostly leaves the walk posts to, a party's
// account with its party, now and then a parent or a code the chart lacks (refused).
struct SchemeAccount {
  QString text;
  QString customer;
};

SchemeAccount DrawSchemeAccount(WalkRng& rng) {
  if (rng.Chance(6)) return {rng.Pick(std::vector<QString>{QStringLiteral("1002"), QStringLiteral("9999")}), QString()};
  const QString code = rng.Pick(std::vector<QString>{QStringLiteral("1001"), QStringLiteral("100201"), QStringLiteral("100202"),
                                                     QStringLiteral("550303"), QStringLiteral("540101"), QStringLiteral("510121"),
                                                     QStringLiteral("113101"), QStringLiteral("212101"), QStringLiteral("3101")});
  SchemeAccount account{WalkChart::LeafUnder(code), QString()};
  if (code == QLatin1String("113101")) account.customer = QStringLiteral("K%1").arg(rng.Between(1, 4), 4, 10, QLatin1Char('0'));
  if (code == QLatin1String("212101")) account.customer = QStringLiteral("K%1").arg(rng.Between(5, 8), 4, 10, QLatin1Char('0'));
  return account;
}

// A line as the user fills it in: 摘要, 科目, 借贷, 转帐方式, 转帐比例 or the formula.
SchemeLine DrawSchemeLine(WalkRng& rng, int side, int mode, double ratio) {
  const SchemeAccount account = DrawSchemeAccount(rng);
  SchemeLine line;
  line.Explanation = QStringLiteral("漫步转账%1").arg(rng.Between(1, 99));
  line.AccountText = account.text;
  line.CustomerId = account.customer;
  line.Side = side;
  line.Mode = mode;
  if (mode == SchemeChecks::kOutByFormula) {
    line.Formula = QStringLiteral("<%1.QM>/%2").arg(account.text).arg(rng.Between(2, 20));
  } else {
    line.Ratio = ratio;
  }
  return line;
}

// A new scheme's lines: one line out, its total into one or two lines on the other side.
std::vector<SchemeLine> DrawSchemeLines(WalkRng& rng) {
  const int out = static_cast<int>(rng.Between(SchemeChecks::kOutOfBalance, SchemeChecks::kOutByFormula));
  const int outSide = rng.Chance(50) ? SchemeChecks::kDebit : SchemeChecks::kCredit;
  const int inSide = outSide == SchemeChecks::kDebit ? SchemeChecks::kCredit : SchemeChecks::kDebit;
  std::vector<SchemeLine> lines{DrawSchemeLine(rng, outSide, out, static_cast<double>(rng.Between(1, 100)))};
  if (rng.Chance(30)) {
    const double first = static_cast<double>(rng.Between(1, 99));
    lines.push_back(DrawSchemeLine(rng, inSide, SchemeChecks::kTransferIn, first));
    lines.push_back(DrawSchemeLine(rng, inSide, SchemeChecks::kTransferIn, 100 - first));
  } else {
    lines.push_back(DrawSchemeLine(rng, inSide, SchemeChecks::kTransferIn, 100));
  }
  return lines;
}

// A stored scheme's lines as the editor's grid shows them.
std::vector<SchemeLine> ShownLines(const ClsAutoBillMaster& scheme) {
  GridModel grid;
  SchemeSheet::SetUp(grid);
  SchemeSheet::FillDetailGrid(grid, scheme.Details);
  std::vector<SchemeLine> lines = SchemeSheet::ReadLines(grid);
  std::erase_if(lines, [](const SchemeLine& l) { return SchemeChecks::IsBlank(l); });
  return lines;
}

// One change to a stored scheme's lines, as typed over the grid; what it was.
QString ChangeLines(WalkRng& rng, std::vector<SchemeLine>& lines) {
  const size_t at = static_cast<size_t>(rng.Between(0, static_cast<qint64>(lines.size()) - 1));
  SchemeLine& line = lines[at];
  switch (rng.Between(0, 4)) {
    case 0: {
      const SchemeAccount account = DrawSchemeAccount(rng);
      // Another account takes the line's items away, as the editor clears them; the walk then
      // chooses the party the new account is kept by.
      line.AccountText = account.text;
      line.CustomerId = account.customer;
      line.ProjectId.clear();
      line.DepartId.clear();
      line.ClerkId.clear();
      return QStringLiteral("line %1 to %2").arg(at + 1).arg(account.text);
    }
    case 1: {
      // One line to the other side (refused: the sides no longer pair), or the whole scheme turned round.
      const auto flip = [](SchemeLine& l) { l.Side = l.Side == SchemeChecks::kDebit ? SchemeChecks::kCredit : SchemeChecks::kDebit; };
      if (rng.Chance(40)) {
        flip(line);
        return QStringLiteral("line %1 to the other side").arg(at + 1);
      }
      for (SchemeLine& l : lines) flip(l);
      return QStringLiteral("sides turned round");
    }
    case 2:
      // A transfer-out line's share; a transfer-in line's share changed alone no longer adds up
      // to 100 (refused).
      if (line.Mode == SchemeChecks::kOutByFormula || (line.Mode == SchemeChecks::kTransferIn && !rng.Chance(20)))
        return QStringLiteral("line %1 as it was").arg(at + 1);
      line.Ratio = static_cast<double>(rng.Between(1, 100));
      return QStringLiteral("line %1 ratio %2").arg(at + 1).arg(*line.Ratio);
    case 3: {
      // The transfer-in split: a line of the same account takes part of the ratio.
      if (line.Mode != SchemeChecks::kTransferIn || !line.Ratio || *line.Ratio < 2) return QStringLiteral("line %1 as it was").arg(at + 1);
      SchemeLine added = DrawSchemeLine(rng, line.Side, SchemeChecks::kTransferIn, 0);
      const double part = static_cast<double>(rng.Between(1, static_cast<qint64>(*line.Ratio) - 1));
      added.Ratio = part;
      line.Ratio = *line.Ratio - part;
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at) + 1, added);
      return QStringLiteral("line added after %1").arg(at + 1);
    }
    default:
      lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at));
      return QStringLiteral("line %1 taken out").arg(at + 1);
  }
}

// The editor's 保存: the texts, each line's account found and filled in, the line under the
// cursor judged, the whole scheme checked, then the write. Empty when stored, else the refusal.
QString SaveScheme(ClsAutoBillMaster& scheme, const SchemeChecks::SchemeHeader& header, std::vector<SchemeLine> lines) {
  if (const auto problem = SchemeChecks::FindIllegalText(header, lines)) return problem->Message;
  for (SchemeLine& line : lines) {
    if (SchemeChecks::IsBlank(line)) continue;
    const StoreLookup<ClsAccount> looked = SchemeChecks::FindLineAccount(line.AccountText);
    if (looked.failed) return QStringLiteral("chart not read");
    if (!looked.found) return line.AccountText + QStringLiteral("不是有效的科目。");
    const QString code = looked.found->AccountCode();
    if (line.AccountCode != code && !line.AccountCode.isEmpty()) {
      line.ProjectId.clear();
      line.DepartId.clear();
      line.ClerkId.clear();
    }
    line.AccountCode = code;
    line.AccountText = SchemeChecks::AccountCellText(code);
  }
  for (SchemeLine& line : lines) {
    if (const auto problem = SchemeChecks::JudgeLine(line)) return problem->Message;
  }
  if (const auto problem = SchemeChecks::ValidateScheme(header, lines, ModAccount::IsDetailAccount)) return problem->Message;
  scheme.Name = header.Name;
  scheme.Ranges = header.Ranges;
  scheme.BillType = ModBillType::GetBillTypeCode(header.Type.trimmed(), 0);
  scheme.Details = SchemeChecks::BuildDetails(lines);
  const bool stored = scheme.ID != 0 ? ModAutoBill::UpdateAutoBill(scheme) : ModAutoBill::InsertAutoBill(scheme);
  return stored ? QString() : QStringLiteral("保存失败。");
}

QString DrawRanges(WalkRng& rng) {
  if (rng.Chance(50)) return QStringLiteral("1,2,3,4,5,6,7,8,9,10,11,12");
  QStringList months;
  for (int m = 1; m <= 12; ++m)
    if (rng.Chance(40)) months << QString::number(m);
  return months.isEmpty() ? QStringLiteral("12") : months.join(QLatin1Char(','));
}

// ---- business definitions -----------------------------------------------------------------------

// The accounts a definition's row names: parents whose leaves the entry offers, leaves, a party's
// or a department's account (whose records the journal then refuses), now and then a code the
// chart lacks (refused by the editor).
QString DrawDefinitionAccount(WalkRng& rng) {
  if (rng.Chance(5)) return QStringLiteral("9999");
  return rng.Pick(std::vector<QString>{QStringLiteral("1001"), QStringLiteral("1002"), QStringLiteral("100201"),
                                       QStringLiteral("550303"), QStringLiteral("5503"), QStringLiteral("510121"),
                                       QStringLiteral("540101"), QStringLiteral("113101"), QStringLiteral("550201")});
}

std::vector<ServiceChecks::GridRow> DrawDefinitionRows(WalkRng& rng) {
  std::vector<ServiceChecks::GridRow> rows;
  const int typed = static_cast<int>(rng.Between(1, 2));
  const QString typedSide = rng.Chance(50) ? QStringLiteral("借") : QStringLiteral("贷");
  const QString otherSide = typedSide == QStringLiteral("借") ? QStringLiteral("贷") : QStringLiteral("借");
  for (int i = 0; i < typed; ++i) {
    rows.push_back({QStringLiteral("前%1").arg(i + 1), DrawDefinitionAccount(rng), QString(), typedSide, QStringLiteral("是")});
  }
  rows.push_back({QStringLiteral("对方"), DrawDefinitionAccount(rng), QStringLiteral("后"), otherSide,
                  rng.Chance(85) ? QStringLiteral("否") : QStringLiteral("是")});
  return rows;
}

std::vector<ServiceChecks::GridRow> RowsOf(const ClsService& service) {
  std::vector<ServiceChecks::GridRow> rows;
  for (const ClsServiceAccount& a : service.ServiceAccount) {
    rows.push_back({a.FrontDes, a.AccCode, a.AfterDes, ServiceChecks::SideLabel(a.AccJD), ServiceChecks::DisplayLabel(a.IsDisplay)});
  }
  return rows;
}

std::vector<QString> DefinitionNumbers() {
  std::vector<QString> numbers;
  for (const ModService::ServiceListRow& row : ModService::GetServiceList().value_or(std::vector<ModService::ServiceListRow>{}))
    numbers.push_back(row.id);
  return numbers;
}

QString JournalOutcome(ModInputService::Outcome o) {
  static const char* names[] = {"written", "refused", "failed", "gone"};
  return QString::fromLatin1(names[static_cast<int>(o)]);
}

// The definition editor's 保存 of the state; what became of it.
StepResult SaveDefinition(const ServiceChecks::EditorState& state, const QString& oldNumber, const QString& what) {
  const ServiceChecks::Lookups lookups{ModService::IsServiceIDFree, ModAccount::AccountExists};
  const ServiceChecks::Verdict verdict = ServiceChecks::CheckSave(state, lookups);
  if (verdict.Refused) return {what, QStringLiteral("refused: ") + verdict.Refused->Message, false, {}};
  const bool stored = state.IsNew ? ModService::InsertService(verdict.Service) : ModService::UpdateService(oldNumber, verdict.Service);
  return {what, stored ? QStringLiteral("saved") : QStringLiteral("failed"), stored, {}};
}

// Smart entry's rows filled in: a leaf chosen on every row (now and then none), an amount typed on
// every typed row.
void FillRows(WalkRng& rng, ServiceEntry::Sheet& sheet) {
  for (int i = 0; i < sheet.Count(); ++i) {
    const ServiceEntry::Row& row = sheet.At(i);
    if (!row.choices.empty() && !rng.Chance(3)) sheet.Choose(i, static_cast<int>(rng.Between(0, static_cast<qint64>(row.choices.size()) - 1)));
    if (row.role != ServiceEntry::Role::Balancing) {
      sheet.SetAmount(i, std::vector<double>{100, 200, 350.5, 1000, 1234.56}[rng.Between(0, 4)]);
    }
  }
}

// A journal record entered from a definition through smart entry: the business chosen, its rows
// filled in, the date and the rows checked, the record written with its voucher.
StepResult EnterRecord(WalkRng& rng, Session& session) {
  const std::vector<QString> numbers = DefinitionNumbers();
  if (numbers.empty()) return {QStringLiteral("record"), QStringLiteral("no definition"), false, {}};
  const std::optional<ClsService> service = ModService::LoadService(rng.Pick(numbers));
  if (!service) return {QStringLiteral("record"), QStringLiteral("failed"), false, {}};
  const QString what = QStringLiteral("record of %1 %2").arg(service->ID, service->Content);
  ServiceEntry::Sheet sheet;
  if (sheet.Start(*service) != ServiceEntry::Sheet::Outcome::Done) return {what, QStringLiteral("not started"), false, {}};
  FillRows(rng, sheet);
  if (sheet.Count() > 0 && rng.Chance(15) && sheet.InsertBelow(0) == ServiceEntry::Sheet::Outcome::Done) {
    FillRows(rng, sheet);
  }
  const QDate date = PlausibleDate(rng, session.Year());
  if (!ServiceEntry::CheckBillDate(date)) return {what + QLatin1Char(' ') + date.toString(Qt::ISODate), QStringLiteral("date refused"), false, {}};
  if (const auto refusal = sheet.Check()) return {what, QStringLiteral("refused: ") + refusal->message, false, {}};
  const ClsServiceMaster record = sheet.Build(static_cast<qint16>(service->BillType), service->Content, date);
  const ModInputService::InsertResult r = ModInputService::InsertServiceMaster(record);
  return {what + QLatin1Char(' ') + date.toString(Qt::ISODate), JournalOutcome(r.outcome), r.outcome == ModInputService::Outcome::Written, {}};
}

// A stored record opened in smart entry, its amounts typed again (a row's leaf now and then chosen
// again) and saved; what its definition's change left of its rows is what the user sees.
StepResult ChangeRecord(WalkRng& rng, Session&) {
  std::vector<qint64> records;
  const auto rows = Database::GetRecordset(QStringLiteral("SELECT SVM_MasterId FROM TBL_ServiceMaster ORDER BY SVM_MasterId"));
  for (int r = 0; rows && r < rows->RecordCount(); ++r) records.push_back(rows->Value(r, 0).ToInt64());
  if (records.empty()) return {QStringLiteral("change"), QStringLiteral("no record"), false, {}};
  const qint32 id = static_cast<qint32>(rng.Pick(records));
  const std::optional<ClsServiceMaster> stored = ModInputService::LoadServiceMaster(id);
  const QString what = QStringLiteral("change record %1").arg(id);
  if (!stored) return {what, QStringLiteral("failed"), false, {}};
  ServiceEntry::Sheet sheet;
  if (sheet.Load(*stored) != ServiceEntry::Sheet::Outcome::Done) return {what, QStringLiteral("not loaded"), false, {}};
  for (int i = 0; i < sheet.Count(); ++i) {
    const ServiceEntry::Row& row = sheet.At(i);
    if ((row.chosen < 0 || rng.Chance(20)) && !row.choices.empty())
      sheet.Choose(i, static_cast<int>(rng.Between(0, static_cast<qint64>(row.choices.size()) - 1)));
    if (row.role != ServiceEntry::Role::Balancing && rng.Chance(60))
      sheet.SetAmount(i, std::vector<double>{100, 200, 350.5, 1000, 1234.56}[rng.Between(0, 4)]);
  }
  if (!ServiceEntry::CheckBillDate(stored->EnterDate)) return {what, QStringLiteral("date refused"), false, {}};
  if (const auto refusal = sheet.Check()) return {what, QStringLiteral("refused: ") + refusal->message, false, {}};
  // The kind and the name stay as stored; the write keeps them.
  const ClsServiceMaster record = sheet.Build(stored->BillType, stored->Exp, stored->EnterDate);
  const ModInputService::Outcome o = ModInputService::UpdateServiceMaster(id, record);
  return {what, JournalOutcome(o), o == ModInputService::Outcome::Written, {}};
}

}  // namespace

StepResult Scheme(WalkRng& rng, Session&) {
  std::vector<ClsAutoBillMaster> headers = ModAutoBill::GetAutoBillMasters().value_or(std::vector<ClsAutoBillMaster>{});
  if (!headers.empty() && rng.Chance(12)) {
    const ClsAutoBillMaster& gone = rng.Pick(headers);
    const bool deleted = ModAutoBill::DeleteAutoBill(gone.ID);
    return {QStringLiteral("scheme %1 deleted").arg(gone.Name), deleted ? QStringLiteral("deleted") : QStringLiteral("failed"), deleted, {}};
  }
  ClsAutoBillMaster scheme;
  SchemeChecks::SchemeHeader header{QString(), QString(), QStringLiteral("记账")};
  std::vector<SchemeLine> lines;
  QString what;
  if (headers.empty() || rng.Chance(35)) {
    header.Name = QStringLiteral("漫步方案%1").arg(rng.Between(1, 9));
    header.Ranges = DrawRanges(rng);
    lines = DrawSchemeLines(rng);
    what = QStringLiteral("scheme %1 added").arg(header.Name);
  } else {
    const std::optional<ClsAutoBillMaster> stored = ModAutoBill::GetAutoBillMaster(rng.Pick(headers).ID);
    if (!stored) return {QStringLiteral("scheme"), QStringLiteral("failed"), false, {}};
    scheme = *stored;
    header.Name = scheme.Name;
    header.Ranges = scheme.Ranges;
    header.Type = ModBillType::GetBillTypeName(scheme.BillType);
    lines = ShownLines(scheme);
    QStringList changes;
    if (rng.Chance(25)) {
      header.Ranges = DrawRanges(rng);
      changes << QStringLiteral("months ") + header.Ranges;
    }
    if (rng.Chance(10)) {
      header.Name += QStringLiteral("改");
      changes << QStringLiteral("renamed");
    }
    const int edits = static_cast<int>(rng.Between(lines.empty() ? 0 : 1, 2));
    for (int i = 0; i < edits && !lines.empty(); ++i) changes << ChangeLines(rng, lines);
    what = QStringLiteral("scheme %1 edited: %2").arg(scheme.Name, changes.join(QStringLiteral(", ")));
  }
  if (rng.Chance(4)) {
    header.Name += QLatin1Char('\'');
    what += QStringLiteral(" (quote)");
  }
  const QString refused = SaveScheme(scheme, header, lines);
  if (!refused.isEmpty()) return {what, QStringLiteral("refused: ") + refused, false, {}};
  StepResult result{what, QStringLiteral("saved"), true, {}};
  // Run at once from the list, as a user tries what was just set up.
  if (rng.Chance(40)) {
    std::vector<ClsAutoBillMaster> run{scheme};
    const ModAutoBill::GenerationResult r = ModAutoBill::GenerateAutoBills(run, rng.Chance(40));
    for (const ModAutoBill::SchemeResult& s : r.Schemes) result.outcome += QStringLiteral(", run: ") + s.Text;
    if (r.NotAllowed) result.outcome += QStringLiteral(", run not allowed");
  }
  return result;
}

StepResult Business(WalkRng& rng, Session& session) {
  const int action = static_cast<int>(rng.Between(1, 100));
  if (action <= 35) return EnterRecord(rng, session);
  if (action <= 50) return ChangeRecord(rng, session);
  const std::vector<QString> numbers = DefinitionNumbers();
  if (!numbers.empty() && action <= 60) {
    const QString number = rng.Pick(numbers);
    const bool deleted = ModService::DeleteService(number);
    return {QStringLiteral("definition %1 deleted").arg(number), deleted ? QStringLiteral("deleted") : QStringLiteral("failed"), deleted, {}};
  }
  ServiceChecks::EditorState state;
  QString oldNumber;
  QString what;
  if (numbers.empty() || action <= 75) {
    state.IsNew = true;
    // Mostly a number of its own; now and then one that is taken (refused).
    state.Number = rng.Chance(90) || numbers.empty() ? QStringLiteral("W%1").arg(rng.Between(1, 99)) : rng.Pick(numbers);
    state.Content = QStringLiteral("漫步业务%1").arg(rng.Between(1, 99));
    state.KindIndex = static_cast<int>(rng.Between(0, 2));
    state.Rows = DrawDefinitionRows(rng);
    what = QStringLiteral("definition %1 added").arg(state.Number);
  } else {
    oldNumber = rng.Pick(numbers);
    const std::optional<ClsService> service = ModService::LoadService(oldNumber);
    if (!service) return {QStringLiteral("definition %1").arg(oldNumber), QStringLiteral("failed"), false, {}};
    state.IsNew = false;
    state.Number = service->ID;
    state.Content = service->Content;
    state.KindIndex = service->BillType - 1;
    state.Rows = RowsOf(*service);
    QStringList changes;
    if (rng.Chance(20)) {
      state.KindIndex = static_cast<int>(rng.Between(0, 2));
      changes << QStringLiteral("kind %1").arg(state.KindIndex + 1);
    }
    if (!state.Rows.empty()) {
      ServiceChecks::GridRow& row = state.Rows[static_cast<size_t>(rng.Between(0, static_cast<qint64>(state.Rows.size()) - 1))];
      switch (rng.Between(0, 3)) {
        case 0: row.AccCode = DrawDefinitionAccount(rng), changes << QStringLiteral("account ") + row.AccCode; break;
        case 1: row.Side = row.Side == QStringLiteral("借") ? QStringLiteral("贷") : QStringLiteral("借"), changes << QStringLiteral("side"); break;
        case 2: row.Display = row.Display == QStringLiteral("是") ? QStringLiteral("否") : QStringLiteral("是"), changes << QStringLiteral("display"); break;
        default:
          state.Rows.push_back({QStringLiteral("加"), DrawDefinitionAccount(rng), QString(), row.Side, QStringLiteral("是")});
          changes << QStringLiteral("row added");
          break;
      }
    }
    what = QStringLiteral("definition %1 edited: %2").arg(oldNumber, changes.join(QStringLiteral(", ")));
  }
  state.ActiveRow = 1;
  return SaveDefinition(state, oldNumber, what);
}

}  // namespace Walk::WalkSchemes
