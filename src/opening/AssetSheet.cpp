#include "opening/AssetSheet.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "assets/AssetList.h"
#include "assets/CardYearStart.h"
#include "data/Amount.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "opening/OpeningSheets.h"
#include "report/GridModel.h"
#include "vouchers/VoucherNotice.h"

namespace Opening {
namespace {

using Grid::CellRange;
using AssetFigures = std::array<double, 8>;  // columns 4 to 11 in order

constexpr Grid::Rgb kEvenRow = Grid::MakeRgb(249, 244, 251);
constexpr double kNothing = 1e-7;
constexpr double kAmountWidth = 13;

// Under 累计折旧 the debit column holds the removals and the credit column the additions.
AssetFigures FiguresOf(const ClsGLInfo& card) {
  return {card.GDZCAmountNC, card.GDZCAmountAdd, card.GDZCAmountCut, card.GDZCAmountQC,
          card.LJZJAmountNC, card.LJZJAmountCut, card.LJZJAmountAdd, card.LJZJAmountQC};
}

void PutAmount(GridModel& grid, int row, int col, double value) {
  if (std::fabs(value) > kNothing) {
    grid.SetNumber(row, col, value);
  } else {
    grid.SetText(row, col, QString());
  }
}

int AppendRow(GridModel& grid, const AssetFigures& figures) {
  const int row = grid.RowCount() + 1;
  grid.SetRowCount(row);
  for (size_t i = 0; i < figures.size(); ++i) PutAmount(grid, row, AssetCol::CostYearOpening + int(i), figures[i]);
  return row;
}

void AppendTotal(GridModel& grid, const QString& caption, const AssetFigures& figures) {
  const int row = AppendRow(grid, figures);
  grid.SetText(row, AssetCol::Name, caption);
  grid.SetAlignment(CellRange::Cell(row, AssetCol::Name), Grid::HAlign::Center);
  Grid::FontSpec bold;
  bold.bold = true;
  grid.SetFont(CellRange::Block(row, 1, row, AssetCol::Count), bold);
}

void Add(AssetFigures& to, const AssetFigures& from) {
  for (size_t i = 0; i < to.size(); ++i) to[i] += from[i];
}

}  // namespace

void LayOutAssetSheet(GridModel& grid) {
  static const struct {
    const char16_t* first;
    const char16_t* second;
    double width;
  } columns[] = {{u"类别", u"", 18.25},       {u"编号", u"", 6.75},           {u"名称", u"", 12.87},
                 {u"原值", u"年初余额", 9.37},  {u"", u"借方累计", 9.25},       {u"", u"贷方累计", 9.37},
                 {u"", u"期初余额", 9.37},      {u"累计折旧", u"年初余额", 9.12}, {u"", u"借方累计", 9.25},
                 {u"", u"贷方累计", 9.37},      {u"", u"期初余额", 9.12}};
  grid.SetRedraw(false);
  grid.SetRowCount(0);
  grid.SetColumnCount(0);
  grid.SetColumnCount(AssetCol::Count);
  grid.SetColumnHeaderRows(2);
  for (int c = 1; c <= AssetCol::Count; ++c) {
    grid.SetHeaderText(1, c, QString::fromUtf16(columns[c - 1].first));
    grid.SetHeaderText(2, c, QString::fromUtf16(columns[c - 1].second));
    // The designed widths of the amounts hold no more than hundreds of thousands with grouping: a
    // million and its total lost their leading digits. They are as wide as on the amount sheet.
    grid.SetColumnWidth(c, c >= AssetCol::CostYearOpening ? std::max(columns[c - 1].width, kAmountWidth)
                                                          : columns[c - 1].width);
  }
  for (int c = AssetCol::Category; c <= AssetCol::Name; ++c) grid.AddHeaderSpan(1, c, 2, 1);
  grid.AddHeaderSpan(1, AssetCol::CostYearOpening, 1, 4);
  grid.AddHeaderSpan(1, AssetCol::DepYearOpening, 1, 4);
  Grid::NumberFormat amounts;
  amounts.decimals = 2;
  amounts.min = -999999999999.99;
  amounts.max = 999999999999.99;
  amounts.thousands = true;
  grid.SetNumberCells(CellRange::Columns(AssetCol::CostYearOpening, AssetCol::DepOpening), amounts);
  grid.SetAlignment(CellRange::Columns(AssetCol::CostYearOpening, AssetCol::DepOpening), Grid::HAlign::Right);
  // One rule between neighbouring columns, as on the balance sheets.
  const Grid::BorderLine rule{Grid::LineStyle::Solid, 0};
  grid.SetBorder(CellRange::Columns(1, AssetCol::Count - 1), Grid::Edge::Right, rule);
  grid.SetBorder(CellRange::Column(1), Grid::Edge::Left, rule);
  // Cards change in the card editor only.
  grid.SetLocked(CellRange::All(), true);
  grid.SetRedraw(true);
}

void FillAssetSheet(GridModel& grid, const ModGLInfo::CardList& cards, const ModCommonKind::KindList& categories) {
  grid.SetRedraw(false);
  grid.SetRowCount(0);
  AssetFigures group{};
  AssetFigures grand{};
  std::optional<int> openCategory;
  const auto closeGroup = [&] {
    AppendTotal(grid, kAssetSubtotal, group);
    Add(grand, group);
    group = {};
  };
  for (const ModGLInfo::CardPtr& card : cards) {
    if (!card) continue;
    if (openCategory && *openCategory != card->GDZCType) closeGroup();
    openCategory = card->GDZCType;
    const AssetFigures figures = FiguresOf(*card);
    const int row = AppendRow(grid, figures);
    // A category deleted from its list leaves the card without a name for it, not the sheet half built.
    const ClsCommonKind* category = ModCommonKind::FindKindById(card->GDZCType, categories);
    grid.SetText(row, AssetCol::Category, category ? category->KeyName : QString());
    grid.SetText(row, AssetCol::Code, card->GDZCId);
    grid.SetText(row, AssetCol::Name, card->GDZCName);
    Add(group, figures);
  }
  if (openCategory) closeGroup();
  AppendTotal(grid, kAssetTotal, grand);
  for (int r = 2; r <= grid.RowCount(); r += 2) {
    grid.SetBackColor(CellRange::Block(r, 1, r, AssetCol::Count), kEvenRow);
  }
  grid.SetRedraw(true);
}

std::optional<ModGLInfo::CardList> RebuildAssetSheet(GridModel& grid) {
  std::optional<ModGLInfo::CardList> cards = ModGLInfo::GetGLInfoColl();
  if (!cards) {
    ModCommon::ShowInternalError();
    return std::nullopt;
  }
  // The sheet shows each card's year-start figures as the books carry them; the cards handed back
  // are the register's own, for the card editor and the delete.
  const std::optional<ModGLInfo::CardList> atStart = ModGLInfo::AtYearStart(*cards, ModGLInfo::ReadSetFacts());
  if (!atStart) {
    ModCommon::ShowInternalError();
    return std::nullopt;
  }
  // Unread, every card would show no category, as if none had been given.
  const std::optional<ModCommonKind::KindList> categories = ModCommonKind::GetKindColl(ClsCommonKind::AssetCategories);
  if (!categories) {
    ModCommon::ShowInternalError();
    return std::nullopt;
  }
  FillAssetSheet(grid, *atStart, *categories);
  return cards;
}

QString AssetCodeOfRow(const GridModel& grid, int row) {
  if (row < 1 || row > grid.RowCount()) return QString();
  return grid.Text(row, AssetCol::Code).trimmed();
}

bool SetGDZCAccountRows(GridModel& amountSheet) {
  const auto accounts = Database::GetRecordset(
      QStringLiteral("SELECT ACC_Code FROM TBL_Account WHERE substr(ACC_Code, 1, 4) IN ('1501', '1502')"));
  if (!accounts) {
    ModCommon::ShowInternalError();
    return false;
  }
  // The cards are read once for every account.
  const std::optional<ModGLInfo::CardList> cards = ModGLInfo::CardsAtYearStart();
  if (!cards) {
    ModCommon::ShowInternalError();
    return false;
  }
  for (int a = 0; a < accounts->RecordCount(); ++a) {
    const QString code = accounts->Value(a, 0).ToString();
    const bool cost = code.startsWith(QLatin1String("1501"));
    const ClsGLInfo sums =
        cost ? ModGLInfo::SumsOf(*cards, code, QString()) : ModGLInfo::SumsOf(*cards, QString(), code);
    const AssetFigures all = FiguresOf(sums);
    const size_t first = cost ? 0 : 4;
    for (int r = 1; r <= amountSheet.RowCount(); ++r) {
      if (amountSheet.Text(r, AmountCol::Code).trimmed() != code) continue;
      PutAmount(amountSheet, r, AmountCol::YearOpening, all[first]);
      PutAmount(amountSheet, r, AmountCol::DebitMove, all[first + 1]);
      PutAmount(amountSheet, r, AmountCol::CreditMove, all[first + 2]);
      PutAmount(amountSheet, r, AmountCol::Opening, all[first + 3]);
    }
  }
  return true;
}

std::optional<bool> AssetRowsBehindCards() {
  // The first sheet as the stored rows fill it, then the card sums put into its asset rows: any
  // figure that changes is one the cards have and the stored rows have not.
  const std::optional<std::vector<SheetEntry>> sheets = SheetList();
  if (!sheets || sheets->empty()) return std::nullopt;
  GridModel sheet;
  if (!FillSheet(sheet, SheetKind::Amount, sheets->front().ratCode)) return std::nullopt;
  const int figures[] = {AmountCol::YearOpening, AmountCol::DebitMove, AmountCol::CreditMove, AmountCol::Opening};
  std::vector<double> stored;
  for (int r = 1; r <= sheet.RowCount(); ++r) {
    for (const int col : figures) stored.push_back(sheet.Value(r, col));
  }
  if (!SetGDZCAccountRows(sheet)) return std::nullopt;
  size_t i = 0;
  for (int r = 1; r <= sheet.RowCount(); ++r) {
    for (const int col : figures) {
      if (!Amount::Equal(stored[i++], sheet.Value(r, col))) return true;
    }
  }
  return false;
}

CardDelete DeleteAssetCard(const QString& code, const ModGLInfo::CardList& cards, QString* refusal) {
  const ModGLInfo::CardPtr card = ModGLInfo::FindGLInfo(code, cards);
  if (!card) return CardDelete::NoCard;
  // Deleted alone, the card would leave its acquisition voucher in the books with no card.
  const bool withVoucher = ModAssetList::GetCardBillId(card->GDZCId) != 0;
  const ModAssetList::CardDeletion deletion = ModAssetList::DeleteCardWithBill(card->GDZCId);
  switch (deletion.step) {
    case ModAssetList::CardDeletion::Step::Deleted: break;
    case ModAssetList::CardDeletion::Step::Refused:
      if (refusal) *refusal = deletion.refusal;
      return CardDelete::Refused;
    case ModAssetList::CardDeletion::Step::Failed: return CardDelete::Failed;
    case ModAssetList::CardDeletion::Step::Told: return CardDelete::Told;
  }
  if (withVoucher) VoucherNotice::Announce();
  return CardDelete::Deleted;
}

}  // namespace Opening
