/*
 * Plays random steps on asset cards the way a user would: it draws a card or its figures, checks
 * and stores the card, and books its vouchers through the editor's save. Figures travel as text in
 * a CardFigures::Card, are recalculated there, and reach the ClsGLInfo through TakeFigures before
 * StoreCard checks and writes it. A refusal is an ordinary outcome, reported as text in the
 * StepResult, whose changes flag tells whether the set was altered. The choices come from the
 * WalkRng, so adding, dropping or reordering a draw changes the rest of a walk.
 */
#include "walk/WalkCards.h"

#include <QDate>

#include "accountsets/AccountWrap.h"
#include "assets/CardChecks.h"
#include "assets/CardFigures.h"
#include "assets/CardYearStart.h"
#include "assets/CommonKind.h"
#include "assets/Depreciation.h"
#include "assets/Disposal.h"
#include "assets/GLInfo.h"
#include "data/Amount.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "data/SharedTransaction.h"
#include "report/GridModel.h"
#include "vouchers/BillActions.h"
#include "vouchers/BillStore.h"
#include "vouchers/EditorSave.h"
#include "vouchers/ModBillType.h"
#include "vouchers/VoucherSheet.h"

namespace Walk::WalkCards {
namespace {

using Box = CardFigures::Box;

// An unreadable list is treated like an empty one: both give "", which KindId then looks up in
// vain.
QString FirstKindName(int index) {
  const ModCommonKind::KindList kinds = ModCommonKind::GetKindColl(index).value_or(ModCommonKind::KindList{});
  return kinds.empty() ? QString() : kinds.front().KeyName;
}

// Gives 0 when no kind of that name is found.
int KindId(int index, const QString& name) {
  const ModCommonKind::KindList kinds = ModCommonKind::GetKindColl(index).value_or(ModCommonKind::KindList{});
  const ClsCommonKind* kind = ModCommonKind::FindKindByName(name, kinds);
  return kind ? kind->ID : 0;
}

// The first of the leaves under `root`, as the card window's lists offer them (an account with
// sub-accounts is not among them); "" when there is none, which the checks refuse. Drawing no
// number, it leaves the walks drawn before it as they were.
QString LeafUnder(const QString& root) {
  // ?1 is bound once and used twice. An account drops out when a longer code begins with its own:
  // with 1502, 150201 and 150202 in the chart, root 1502 gives 150201. A root with nothing below
  // it is its own leaf.
  const auto rows = Database::GetRecordset(
      QStringLiteral("SELECT a.ACC_Code FROM TBL_Account a WHERE substr(a.ACC_Code, 1, length(?1)) = ?1 AND NOT EXISTS "
                     "(SELECT 1 FROM TBL_Account c WHERE length(c.ACC_Code) > length(a.ACC_Code) "
                     "AND substr(c.ACC_Code, 1, length(a.ACC_Code)) = a.ACC_Code) ORDER BY 1"),
      {root});
  if (!rows || rows->RecordCount() == 0) return {};
  return rows->Value(0, 0).ToString();
}

// Stores the card as its window does: checked against the set as it is inside the write.
QString StoreCard(const ClsGLInfo& card, const CardChecks::Entry& entry, ClsGLInfo::SaveMode how, const QString& ownCode) {
  // Declared outside the block so that it outlives the transaction: the message is shown after the
  // block has ended, and the write is not held open while it stands.
  std::optional<CardChecks::Problem> problem;
  {
    // Opened before the cards and the set's facts are read, so the checks judge the same state
    // that the save then writes to.
    SharedTransaction transaction;
    if (!transaction.IsOpen()) return QStringLiteral("busy");
    const std::optional<ModGLInfo::CardList> cards = ModGLInfo::GetGLInfoColl();
    if (!cards) return QStringLiteral("unreadable");
    CardChecks::Context context;
    // Points into the local list, which must live until CheckData has returned.
    context.cards = &*cards;
    context.ownCode = ownCode;
    const ModGLInfo::SetFacts facts = ModGLInfo::ReadSetFacts();
    context.started = facts.started;
    context.startDate = facts.setStart.toString(Qt::ISODate);
    context.currentRange = facts.currentRange;
    problem = CardChecks::CheckData(entry, context);
    // Commit is reached only after a successful Save, so a card that failed to save is not
    // committed.
    if (!problem) return card.Save(how) && transaction.Commit() ? QStringLiteral("saved") : QStringLiteral("failed");
  }
  ModCommon::ShowMsg(problem->message, Msg::OKOnly + Msg::Exclamation);
  return QStringLiteral("refused");
}

// The card's voucher through the editor's save in the card's mode: the asset line first, then
// what balances it.
EditorSave::Result CardVoucher(const QString& mode, const ClsGLInfo& card, const QDate& date,
                               const std::vector<std::pair<QString, double>>& lines, const QString& cutDate = {}) {
  GridModel sheet;
  VoucherSheet::Prepare(sheet);
  int row = 0;
  for (const auto& [account, amount] : lines) {
    // Lines start at row 1. When the prepared sheet has too few line rows, new ones go in at the
    // totals row, which keeps the totals below the lines.
    ++row;
    while (VoucherSheet::LineRows(sheet) < row) VoucherSheet::InsertLine(sheet, VoucherSheet::TotalsRow(sheet));
    sheet.SetText(row, VoucherSheet::kExplanation, card.GDZCName);
    sheet.SetText(row, VoucherSheet::kAccountCode, account);
    // The sign picks the column and the text carries no sign: 12000 becomes 12000.00 in debit,
    // -12000 becomes 12000.00 in credit. Callers must pass amounts that add up to zero for the
    // voucher to balance.
    sheet.SetText(row, amount >= 0 ? VoucherSheet::kDebit : VoucherSheet::kCredit, QString::number(std::abs(amount), 'f', 2));
  }
  // Has to follow the last line, as the totals are worked out from the rows filled above.
  VoucherSheet::UpdateTotals(sheet);
  VoucherSheet::Header header;
  header.masterId = QString::number(ModBill::GetNewMasterId());
  header.typeName = QStringLiteral("记账");
  header.no = QString::number(ModBill::GetNewBillNo(ModBillType::GetBillTypeCode(header.typeName, 0), date));
  header.enterDate = date;
  header.attachment = QStringLiteral("1");
  header.enter = QStringLiteral("主管");
  EditorSave::Context context;
  // To the editor this is a new voucher whatever happens to the card; gdzcMode and the card's id
  // and value below tie it to the card.
  context.mode = QStringLiteral("NEW");
  context.numberProposed = true;
  context.gdzcMode = mode;
  context.assetCardId = card.GDZCId;
  context.assetCardValue = card.RZYZ;
  // Only a disposal carries a date and a method of its own; for an acquisition cutDate stays at
  // its empty default.
  if (mode == ModBill::kAssetCutMode) {
    context.assetDisposal.cutDate = cutDate;
    context.assetDisposal.cutType = KindId(ClsCommonKind::DisposalMethods, FirstKindName(ClsCommonKind::DisposalMethods));
  }
  return EditorSave::Save(sheet, header, context);
}

QString SavedText(const EditorSave::Result& r) {
  // Indexed by the enum's value, so the texts must stay in the order of EditorSave's kinds, with
  // one for each.
  static const char* kinds[] = {"inserted", "updated", "refused", "declined", "failed"};
  return QString::fromLatin1(kinds[static_cast<int>(r.kind)]);
}

// What the card window shows of a card, for its checks.
CardChecks::Entry EntryOf(const ClsGLInfo& card, bool newCard) {
  CardChecks::Entry entry;
  entry.code = card.GDZCId;
  entry.name = card.GDZCName;
  // These three are the first kinds of their lists, as Add stores them, and are not looked up from
  // the card's own kinds.
  entry.typeText = FirstKindName(ClsCommonKind::AssetCategories);
  entry.addTypeText = FirstKindName(ClsCommonKind::AcquisitionMethods);
  entry.useTypeText = FirstKindName(ClsCommonKind::UseStates);
  entry.inDate = QDate::fromString(card.GDZCInDate, Qt::ISODate);
  // The entry date counts as open to change on a new card and as locked on a correction.
  entry.inDateEnabled = newCard;
  entry.assetAccountText = card.GDZCAccCode;
  entry.depreciationAccountText = card.LJZJAccCode;
  entry.costText = QString::number(card.RZYZ, 'f', 2);
  entry.residualText = QString::number(card.YJJCZ, 'f', 2);
  entry.expenseAccountText = card.ZJFYAccCode;
  return entry;
}

// A day of the current period's month; now and then one of the month before.
QDate CardDate(WalkRng& rng, int year) {
  // The period can go past 12 once the year's months are closed; the cap keeps the month valid for
  // QDate.
  const int period = std::min(CurrentPeriod(), 12);
  // The chance is drawn before the period is tested, so period 1 uses up the draw too, though it
  // has no month before it.
  const int month = rng.Chance(10) && period > 1 ? period - 1 : period;
  // Stops at 28, a day that February has as well.
  return QDate(year, month, static_cast<int>(rng.Between(1, 28)));
}

}  // namespace

StepResult Add(WalkRng& rng, Session& session) {
  ClsGLInfo card;
  // Draw 7 gives W07. With forty codes to choose from, a longer walk comes back to codes it has
  // used, and those go through the checks as well.
  card.GDZCId = QStringLiteral("W%1").arg(rng.Between(1, 40), 2, 10, QLatin1Char('0'));
  card.GDZCName = QStringLiteral("设备") + card.GDZCId;
  const QDate in = CardDate(rng, session.Year());
  const double cost = std::vector<double>{12000, 36000, 60000.5}[rng.Between(0, 2)];
  const int life = std::vector<int>{3, 12, 60}[rng.Between(0, 2)];
  card.GDZCType = KindId(ClsCommonKind::AssetCategories, FirstKindName(ClsCommonKind::AssetCategories));
  card.GDZCAddType = KindId(ClsCommonKind::AcquisitionMethods, FirstKindName(ClsCommonKind::AcquisitionMethods));
  card.GDZCUseType = KindId(ClsCommonKind::UseStates, FirstKindName(ClsCommonKind::UseStates));
  card.GDZCInDate = in.toString(Qt::ISODate);
  const std::optional<QDate> end = CardFigures::EndDate(in, QString::number(life));
  card.GDZCEndDate = end ? end->toString(Qt::ISODate) : QString();
  card.GDZCAccCode = LeafUnder(QStringLiteral("1501"));
  card.LJZJAccCode = LeafUnder(QStringLiteral("1502"));
  card.ZJFYAccCode = LeafUnder(QStringLiteral("550203"));
  // The boxes set here are the inputs; RecalculateAll derives the others from them. TakeFigures
  // must run before EntryOf, which reads the cost and the residual back from the card.
  CardFigures::Card figures = CardFigures::NewCard();
  figures[Box::RZYZ] = QString::number(cost, 'f', 2);
  figures[Box::YJJCZL] = QStringLiteral("5");
  figures[Box::UseMonth] = QString::number(life);
  figures[Box::GDZCAmountAdd] = figures[Box::RZYZ];
  figures = CardFigures::RecalculateAll(figures);
  ModGLInfo::TakeFigures(card, figures);
  const QString stored = StoreCard(card, EntryOf(card, true), ClsGLInfo::SaveMode::AddNew, QString());
  StepResult result{QStringLiteral("%1 in %2 cost %3 life %4").arg(card.GDZCId, card.GDZCInDate).arg(cost, 0, 'f', 2).arg(life),
                    QStringLiteral("card ") + stored, stored == QLatin1String("saved"), {}};
  // A card that was not stored gets no voucher and draws no further number. Some stored cards are
  // also left without one on purpose, so later steps meet both sorts.
  if (stored != QLatin1String("saved") || rng.Chance(15)) return result;
  // Its acquisition voucher, as the card window offers it next.
  const EditorSave::Result r = CardVoucher(ModBill::kAssetAddMode, card, in, {{card.GDZCAccCode, cost}, {QStringLiteral("100201"), -cost}});
  // The changes flag stays true even when the voucher is refused, because the card itself is
  // already stored.
  result.outcome += QStringLiteral(", voucher ") + SavedText(r);
  return result;
}

namespace {

// A card drawn for a correction, with its figures as its window shows them; nothing, with what
// the step came to, when there is none or the list would not let it be changed.
struct ToCorrect {
  ClsGLInfo card;
  CardFigures::Card figures;
  QDate in;
};
std::optional<ToCorrect> DrawToCorrect(WalkRng& rng, StepResult* refused) {
  const std::optional<ModGLInfo::CardList> cards = ModGLInfo::GetGLInfoColl();
  if (!cards || cards->empty()) {
    *refused = {QString(), QStringLiteral("no card"), false, {}};
    return std::nullopt;
  }
  // Copies the card out of the list, so the step can alter it freely and keep it after the list is
  // gone. Figures and date are filled in further down.
  ToCorrect drawn{*(*cards)[static_cast<size_t>(rng.Between(0, static_cast<qint64>(cards->size()) - 1))], {}, {}};
  // The list offers no change of a card that has gone ("该固定资产已清理，不能修改。").
  if (drawn.card.IsClean == 1) {
    *refused = {drawn.card.GDZCId, QStringLiteral("disposed, not changed"), false, {}};
    return std::nullopt;
  }
  const ModGLInfo::SetFacts facts = ModGLInfo::ReadSetFacts();
  drawn.in = QDate::fromString(drawn.card.GDZCInDate, Qt::ISODate);
  // Whether the runs have charged the card decides how its figures are read, so this and the
  // months used up to the period's start are worked out before FiguresOnFile.
  const bool charged = ModGLInfo::ChargedByRuns(facts, drawn.in);
  const std::optional<CardFigures::Card> onFile = ModGLInfo::FiguresOnFile(
      drawn.card, charged, CardFigures::UsedMonths(facts.periodStart, drawn.in, drawn.card.UseMonth));
  if (!onFile) {
    *refused = {drawn.card.GDZCId, QStringLiteral("card figures unread"), false, {}};
    return std::nullopt;
  }
  drawn.figures = *onFile;
  return drawn;
}

StepResult StoreCorrected(ToCorrect& drawn, const QString& change) {
  // The figures go into the card first, since EntryOf takes the cost and residual to be checked
  // from the card and not from the figures.
  ModGLInfo::TakeFigures(drawn.card, drawn.figures);
  const QString stored = StoreCard(drawn.card, EntryOf(drawn.card, false), ClsGLInfo::SaveMode::Update, drawn.card.GDZCId);
  return {drawn.card.GDZCId + QLatin1Char(' ') + change, QStringLiteral("card ") + stored, stored == QLatin1String("saved"), {}};
}

}  // namespace

StepResult Correct(WalkRng& rng, Session&) {
  StepResult refused;
  std::optional<ToCorrect> drawn = DrawToCorrect(rng, &refused);
  if (!drawn) return refused;
  QString change;
  if (rng.Chance(50)) {
    change = QStringLiteral("name");
    // The figures stay as they were on file, but StoreCorrected still writes them back with the
    // new name.
    drawn->card.GDZCName = QStringLiteral("改名") + drawn->card.GDZCId;
  } else {
    const int life = std::vector<int>{6, 24, 48}[rng.Between(0, 2)];
    change = QStringLiteral("life %1").arg(life);
    drawn->figures[Box::UseMonth] = QString::number(life);
    // Names the box that was changed, so that the figures hanging on it follow. The end date is no
    // figure and is set apart below, counted from the card's own entry date and not from today.
    drawn->figures = CardFigures::Recalculate(drawn->figures, Box::UseMonth);
    const std::optional<QDate> end = CardFigures::EndDate(drawn->in, QString::number(life));
    drawn->card.GDZCEndDate = end ? end->toString(Qt::ISODate) : QString();
  }
  return StoreCorrected(*drawn, change);
}

StepResult CorrectCost(WalkRng& rng, Session&) {
  StepResult refused;
  std::optional<ToCorrect> drawn = DrawToCorrect(rng, &refused);
  if (!drawn) return refused;
  // Down to a part of it, up by a quarter, or a figure of its own.
  const double cost = Amount::Round(std::vector<double>{drawn->card.RZYZ * 0.5, drawn->card.RZYZ * 1.25, 7000.07}[rng.Between(0, 2)]);
  // A card of 12000 is corrected to 6000, 15000 or 7000.07. The life is untouched, so the end date
  // needs no new value here.
  drawn->figures[Box::RZYZ] = QString::number(cost, 'f', 2);
  drawn->figures = CardFigures::Recalculate(drawn->figures, Box::RZYZ);
  return StoreCorrected(*drawn, QStringLiteral("cost %1").arg(cost, 0, 'f', 2));
}

StepResult Dispose(WalkRng& rng, Session& session) {
  const std::optional<ModGLInfo::CardList> cards = ModGLInfo::GetGLInfoColl();
  if (!cards || cards->empty()) return {QString(), QStringLiteral("no card"), false, {}};
  // Unlike DrawToCorrect this does not pass over cards already disposed of, so the save gets to
  // answer for those too.
  const ClsGLInfo card = *(*cards)[static_cast<size_t>(rng.Between(0, static_cast<qint64>(cards->size()) - 1))];
  const QDate date = CardDate(rng, session.Year());
  // What the runs have brought the card to comes off with its cost, as its window shows it (the
  // figure of its last save is none of that: a card the walk added saved 0.00); the rest to the
  // disposal account. A line of nothing is no line.
  const std::optional<ModDepreciation::Charged> charged = ModDepreciation::ChargedSoFar(card.GDZCId);
  // Example: a card of 12000 charged with 1900 gives -12000 on the asset, 1900 on depreciation and
  // 10100 on 1701, which add up to zero. Without a charge by the runs the card's own figure is
  // used instead.
  const double taken = Amount::Round(charged && charged->charged ? charged->amount : card.LJZJ);
  std::vector<std::pair<QString, double>> lines{{card.GDZCAccCode, -card.RZYZ}};
  if (!Amount::IsZero(taken)) lines.push_back({card.LJZJAccCode, taken});
  lines.push_back({QStringLiteral("1701"), card.RZYZ - taken});
  const EditorSave::Result r = CardVoucher(ModBill::kAssetCutMode, card, date, lines, date.toString(Qt::ISODate));
  return {card.GDZCId + QLatin1Char(' ') + date.toString(Qt::ISODate), QStringLiteral("voucher ") + SavedText(r), r.Saved(), {}};
}

// The order is the point of the step: perhaps a run, then the disposal, then the run deleted, then
// the month end. Later parts go ahead even when an earlier one was refused, and one part that
// changed something marks the whole step as a change.
StepResult DisposeInUnrunMonth(WalkRng& rng, Session& session) {
  StepResult result{QStringLiteral("period %1").arg(CurrentPeriod()), QString(), false, {}};
  const auto add = [&result](const QString& what, const StepResult& part) {
    result.outcome += (result.outcome.isEmpty() ? QString() : QStringLiteral(", ")) + what + QLatin1Char(' ') + part.outcome;
    result.changes = result.changes || part.changes;
  };
  // When this is skipped the month may still hold a run from an earlier step, and the query below
  // finds that one.
  if (rng.Chance(60)) add(QStringLiteral("run"), RunStep(Op::Depreciate, rng, session));
  const StepResult disposed = Dispose(rng, session);
  result.what += QStringLiteral(", dispose ") + disposed.what;
  add(QStringLiteral("dispose"), disposed);
  // The month's run taken away again, as the voucher list deletes it.
  const std::optional<qint32> run = [&session]() -> std::optional<qint32> {
    const int period = CurrentPeriod();
    if (period > 12) return std::nullopt;
    // The range takes in the first of the month and leaves out the first of the next: for period 2
    // it runs from 02-01 up to but not including 03-01. In period 12 addMonths moves on to January
    // of the next year.
    const QDate first(session.Year(), period, 1);
    const auto id = Database::GetValue(
        QStringLiteral("SELECT VCH_MasterId FROM TBL_BillMaster WHERE VCH_Checked = ? AND VCH_EnterDate >= ? AND "
                       "VCH_EnterDate < ?"),
        {ModBill::kDepreciationTag, first.toString(Qt::ISODate), first.addMonths(1).toString(Qt::ISODate)});
    if (!id || !id->HasValue()) return std::nullopt;  // no row is an empty value, not a null
    return static_cast<qint32>(id->ToInt64());
  }();
  if (run) {
    const BillActions::Outcome deleted = BillActions::DeleteBill(*run);
    add(QStringLiteral("run deleted"), {QString(), deleted == BillActions::Outcome::Done ? QStringLiteral("done") : QStringLiteral("not done"),
                                         deleted == BillActions::Outcome::Done, {}});
  }
  add(QStringLiteral("month end"), RunStep(Op::MonthEnd, rng, session));
  return result;
}

}  // namespace Walk::WalkCards
