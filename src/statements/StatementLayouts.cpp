/*
 * Describes the balance sheet, the profit statement and the tax statement as data and holds the
 * figures computed from them. Small builders make the lines: a figure line carries account terms,
 * a total line carries grid rows with signs. The same layout serves drawing, computing and
 * filling, so a row number given here decides where a caption stands, where its figure goes and
 * what a total adds up. ComputeTotals runs after the term figures are in place and works through
 * the lines in their listed order.
 */
#include "statements/StatementLayouts.h"

#include <initializer_list>

namespace Statements {
namespace {

// P adds its term to the line and M takes it off. The sign is applied to whatever figure the
// evaluator returns for the code.
Term P(Op op, const char* code) { return Term{1, op, QString::fromLatin1(code)}; }
Term M(Op op, const char* code) { return Term{-1, op, QString::fromLatin1(code)}; }

// Sets no line number, kind or terms, so these keep the defaults of Line.
Line Heading(int row, const QString& caption, bool centred = false) {
  Line line;
  line.Row = row;
  line.Caption = caption;
  line.Centred = centred;
  return line;
}

// The row is the place on the grid; lineNo is only the printed text of the 行次 column and takes no
// part in any sum.
Line Figure(int row, const QString& caption, const char* lineNo, std::vector<Term> terms) {
  Line line;
  line.Row = row;
  line.Caption = caption;
  line.LineNo = QString::fromLatin1(lineNo);
  line.Kind = LineKind::Figure;
  line.Terms = std::move(terms);
  return line;
}

// Prints caption and line number, but ComputeSheet skips this kind and the cell stays without a
// figure. Left as a Figure with no terms, the line would be given a sum of 0.
Line Empty(int row, const QString& caption, const char* lineNo, bool centred = false) {
  Line line = Figure(row, caption, lineNo, {});
  line.Kind = LineKind::NeverFilled;
  line.Centred = centred;
  return line;
}

// The rows are grid rows of the same half, since ComputeTotals reads them in the column it is
// filling. Bold reaches the caption only, not the amounts.
Line Total(int row, const QString& caption, const char* lineNo, std::vector<RowTerm> rows, bool bold = true,
           bool centred = false) {
  Line line = Figure(row, caption, lineNo, {});
  line.Kind = LineKind::Total;
  line.Rows = std::move(rows);
  line.Bold = bold;
  line.Centred = centred;
  return line;
}

// Both ends are included and every row is added: Range(3, 5) gives rows 3, 4 and 5. Rows to be
// subtracted or left out need a written list instead.
std::vector<RowTerm> Range(int first, int last) {
  std::vector<RowTerm> rows;
  for (int r = first; r <= last; ++r) rows.push_back({1, r});
  return rows;
}

// Balance sheet terms: a bare code is the signed balance, NC one column of the account's row, D/C
// the debit or credit balances of its leaves. The lines that reclassify a balance by its side take
// each leaf on its own, as an accountant does: a customer owing 300 and another who paid 100 in
// advance are 300 receivable and 100 received in advance, not 200 receivable.
Term S(const char* code) { return P(Op::Signed, code); }
// Takes the whole signed balance off: 1101 at 500 with 1102 at 40 leaves 460 in the line for 短期投资.
Term NS(const char* code) { return M(Op::Signed, code); }
Term D(const char* code) { return P(Op::LeafDebit, code); }
Term C(const char* code) { return P(Op::LeafCredit, code); }
Term NC(const char* code) { return M(Op::Credit, code); }

Layout MakeBalanceSheet() {
  Layout l;
  l.Title = QStringLiteral("资产负债表");
  l.Rows = 42;
  l.Columns = 8;
  l.Headings = {QStringLiteral("资产"), QStringLiteral("行次"), QStringLiteral("年初数"), QStringLiteral("期末数"),
                QStringLiteral("负债和所有者权益"), QStringLiteral("行次"), QStringLiteral("年初数"),
                QStringLiteral("期末数")};
  l.ColumnWidths = {22.25, 3.87, 10.12, 10, 20, 3.75, 10.25, 10.25};
  l.ExportHeader = {QStringLiteral("1:资产,1:行次,1:年初数,1:期末数,1:负债和所有者权益,1:行次,1:年初数,1:期末数")};
  l.FontSize = 10;

  Half assets;
  // Each half takes four columns: caption, line number and two figures. Assets stand in columns 1
  // to 4 and claims in 5 to 8, in step with the headings and widths above.
  assets.CaptionColumn = 1;
  assets.FirstFigureColumn = 3;
  auto& a = assets.Lines;
  a.push_back(Heading(2, QStringLiteral("流动资产：")));
  a.push_back(Figure(3, QStringLiteral("    货币资金"), "1", {S("1001"), S("1002"), S("1009")}));
  a.push_back(Figure(4, QStringLiteral("    短期投资"), "2", {S("1101"), NS("1102")}));
  a.push_back(Figure(5, QStringLiteral("    应收票据"), "3", {S("1111")}));
  a.push_back(Figure(6, QStringLiteral("    应收股利"), "4", {S("1121")}));
  // The chart carries 1122 应收利息; leaving the line empty would unbalance every set that uses it.
  a.push_back(Figure(7, QStringLiteral("    应收利息"), "5", {S("1122")}));
  // Works together with row 6 of the claims half, which takes the credit leaves of the same 1131
  // and 2131. Debit leaves of 300 on 1131 and 50 on 2131 with a credit of 20 on 1141 give 330
  // here. Changing the accounts of one line without the other would count a leaf twice or not at
  // all.
  a.push_back(Figure(8, QStringLiteral("    应收账款"), "6", {D("1131"), D("2131"), NC("1141")}));
  a.push_back(Figure(9, QStringLiteral("    其他应收款"), "7", {S("1133")}));
  a.push_back(Figure(10, QStringLiteral("    预付账款"), "8", {D("1151"), D("2121")}));
  a.push_back(Figure(11, QStringLiteral("    应收补贴款"), "9", {S("1161")}));
  a.push_back(Figure(12, QStringLiteral("    存货"), "10",
                     {S("1201"), S("1211"), S("1221"), S("1231"), S("1232"), S("1241"), S("1243"), S("1251"),
                      S("1261"), S("1271"), S("1291"), S("4101"), NS("2141"), NS("1281"), NS("1244"), S("4105"),
                      S("4107")}));
  // 2191 is split by side: its debit leaves count here and its credit leaves in row 13 of the
  // claims half.
  a.push_back(Figure(13, QStringLiteral("    待摊费用"), "11", {S("1301"), D("2191")}));
  a.push_back(Empty(14, QStringLiteral("一年内到期的长期债权投资"), "21", true));
  a.push_back(Figure(15, QStringLiteral("    其他流动资产"), "24", {S("1431")}));
  a.push_back(Total(16, QStringLiteral("    流动资产合计"), "31", Range(3, 15)));
  a.push_back(Heading(18, QStringLiteral("长期投资：")));
  a.push_back(Figure(19, QStringLiteral("    长期股权投资"), "32", {S("1401"), NS("1421")}));
  a.push_back(Figure(20, QStringLiteral("    长期债权投资"), "34", {S("1402")}));
  a.push_back(Total(21, QStringLiteral("    长期投资合计"), "38", {{1, 19}, {1, 20}}));
  a.push_back(Heading(23, QStringLiteral("固定资产：")));
  a.push_back(Figure(24, QStringLiteral("    固定资产原价"), "39", {S("1501")}));
  a.push_back(Figure(25, QStringLiteral("    减：累计折旧"), "40", {S("1502")}));
  a.push_back(Figure(26, QStringLiteral("    固定资产净值"), "41", {S("1501"), NS("1502")}));
  a.push_back(Figure(27, QStringLiteral("    减：固定资产减值准备"), "42", {S("1505")}));
  a.push_back(Figure(28, QStringLiteral("    固定资产净额"), "43", {S("1501"), NS("1502"), NS("1505")}));
  a.push_back(Figure(29, QStringLiteral("    工程物资"), "44", {S("1601")}));
  a.push_back(Figure(30, QStringLiteral("    在建工程"), "45", {S("1603"), NS("1605")}));
  a.push_back(Figure(31, QStringLiteral("    固定资产清理"), "46", {S("1701")}));
  // Starts at row 28 because that row already holds 1501 less 1502 and 1505. With 1000, 300 and 50
  // the rows 24 to 28 show 1000, 300, 700, 50 and 650, and only the 650 may enter the total; a
  // range from row 24 would count the same assets several times.
  a.push_back(Total(32, QStringLiteral("    固定资产合计"), "50", Range(28, 31)));
  a.push_back(Heading(34, QStringLiteral("无形资产及其他资产：")));
  a.push_back(Figure(35, QStringLiteral("    无形资产"), "51", {S("1801"), NS("1805")}));
  a.push_back(Figure(36, QStringLiteral("    长期待摊费用"), "52", {S("1901")}));
  a.push_back(Figure(37, QStringLiteral("    其他长期资产"), "53", {S("1911")}));
  a.push_back(Total(38, QStringLiteral("无形资产及其他资产合计"), "60", Range(35, 37), true, true));
  a.push_back(Heading(40, QStringLiteral("递延税项：")));
  // 2341 stands on both halves, but ComputeSheet fills at most one of them per column. A sum of
  // -80 puts 80 here and leaves row 28 of the claims half empty; a sum of 80 does the opposite,
  // and 0 fills neither.
  Line deferredDebit = Figure(41, QStringLiteral("    递延税款借项"), "61", {S("2341")});
  deferredDebit.Kind = LineKind::DeferredDebit;
  a.push_back(deferredDebit);
  // Adds the section totals, not their lines, plus the deferred tax of row 41, which belongs to no
  // section. It must stay behind those totals in the list, or it would read them before they are
  // computed.
  a.push_back(Total(42, QStringLiteral("资产总计"), "67", {{1, 16}, {1, 21}, {1, 32}, {1, 38}, {1, 41}}, true, true));

  Half claims;
  claims.CaptionColumn = 5;
  claims.FirstFigureColumn = 7;
  auto& c = claims.Lines;
  c.push_back(Heading(2, QStringLiteral("流动负债：")));
  c.push_back(Figure(3, QStringLiteral("    短期借款"), "68", {S("2101")}));
  c.push_back(Figure(4, QStringLiteral("    应付票据"), "69", {S("2111")}));
  c.push_back(Figure(5, QStringLiteral("    应付账款"), "70", {C("2121"), C("1151")}));
  c.push_back(Figure(6, QStringLiteral("    预收账款"), "71", {C("1131"), C("2131")}));
  c.push_back(Figure(7, QStringLiteral("    应付工资"), "72", {S("2151")}));
  c.push_back(Figure(8, QStringLiteral("    应付福利费"), "73", {S("2153")}));
  c.push_back(Figure(9, QStringLiteral("    应付利润"), "74", {S("2161")}));
  c.push_back(Figure(10, QStringLiteral("    应交税金"), "75", {S("2171")}));
  c.push_back(Figure(11, QStringLiteral("    其他应交款"), "80", {S("2176")}));
  c.push_back(Figure(12, QStringLiteral("    其他应付款"), "81", {S("2181")}));
  c.push_back(Figure(13, QStringLiteral("    预提费用"), "82", {C("2191")}));
  c.push_back(Figure(14, QStringLiteral("    预计负债"), "83", {S("2211")}));
  c.push_back(Empty(15, QStringLiteral("一年内到期的长期负债"), "86", true));
  c.push_back(Figure(16, QStringLiteral("    其他流动负债"), "90", {S("2201")}));
  c.push_back(Total(17, QStringLiteral("    流动负债合计"), "100", Range(3, 16)));
  c.push_back(Heading(19, QStringLiteral("长期负债：")));
  c.push_back(Figure(20, QStringLiteral("    长期借款"), "101", {S("2301")}));
  c.push_back(Figure(21, QStringLiteral("    应付债券"), "102", {S("2311")}));
  c.push_back(Figure(22, QStringLiteral("    长期应付款"), "103", {S("2321"), NS("1815")}));
  c.push_back(Figure(23, QStringLiteral("    专项应付款"), "106", {S("2331")}));
  c.push_back(Empty(24, QStringLiteral("    其他长期负债"), "108"));
  c.push_back(Total(25, QStringLiteral("    长期负债合计"), "110", Range(20, 24)));
  c.push_back(Heading(27, QStringLiteral("递延税项：")));
  Line deferredCredit = Figure(28, QStringLiteral("    递延税款贷项"), "111", {S("2341")});
  deferredCredit.Kind = LineKind::DeferredCredit;
  c.push_back(deferredCredit);
  c.push_back(Total(29, QStringLiteral("    负债合计"), "114", {{1, 17}, {1, 25}, {1, 28}}));
  c.push_back(Heading(31, QStringLiteral("所有者权益：")));
  c.push_back(Figure(32, QStringLiteral("    实收资本"), "115", {S("3101"), NS("3103")}));
  c.push_back(Figure(33, QStringLiteral("    资本公积"), "120", {S("3111")}));
  c.push_back(Figure(34, QStringLiteral("    盈余公积"), "121", {S("3121")}));
  c.push_back(Figure(35, QStringLiteral("    其中：法定公益金"), "122", {S("312103")}));
  c.push_back(Figure(36, QStringLiteral("    未分配利润"), "123", {S("3131"), S("3141")}));
  // 法定公益金 is part of 盈余公积 ("of which"), so the equity total leaves row 35 out.
  c.push_back(Total(37, QStringLiteral("    所有者权益合计"), "124", {{1, 32}, {1, 33}, {1, 34}, {1, 36}}));
  c.push_back(Heading(38, QStringLiteral("   ")));
  // Rows 39 to 41 have no line in this half, so that this total stands in row 42 beside the asset
  // total it is compared with.
  c.push_back(Total(42, QStringLiteral("负债和所有者权益总计"), "135", {{1, 29}, {1, 37}}, true, true));

  l.Halves = {std::move(assets), std::move(claims)};
  return l;
}

Term Mv(const char* code) { return P(Op::Movement, code); }
Term NMv(const char* code) { return M(Op::Movement, code); }

Layout MakeProfit() {
  Layout l;
  l.Title = QStringLiteral("利润表");
  l.FontSize = 9.75;
  l.Rows = 17;
  l.Columns = 4;
  l.Headings = {QStringLiteral("项    目"), QStringLiteral("行次"), QStringLiteral("本月数"), QStringLiteral("本年累计数")};
  l.ColumnWidths = {27.37, 8.75, 20.5, 25};
  l.ExportHeader = {QStringLiteral("1:项    目,1:行次,1:本月数,1:本年累计数")};
  // The caption and figure columns are not set here, so the half uses the defaults of its type.
  Half h;
  auto& p = h.Lines;
  p.push_back(Figure(2, QStringLiteral("一、主营业务收入"), "1", {Mv("5101")}));
  p.push_back(Figure(3, QStringLiteral("　　减：主营业务成本"), "4", {Mv("5401")}));
  p.push_back(Figure(4, QStringLiteral("　　　　主营业务税金及附加"), "5", {Mv("5402")}));
  // The numbers in the list are grid rows, not printed line numbers: this row 5 prints 10, while
  // grid row 10 prints 18. Costs are held as positive movements and subtracted here, so 1000 of
  // income, 600 of cost and 50 of tax give 350.
  p.push_back(Total(5, QStringLiteral("二、主营业务利润"), "10", {{1, 2}, {-1, 3}, {-1, 4}}, false));
  p.push_back(Figure(6, QStringLiteral("　　加：其他业务利润"), "11", {Mv("5102"), NMv("5405")}));
  p.push_back(Figure(7, QStringLiteral("　　减：营业费用"), "14", {Mv("5501")}));
  p.push_back(Figure(8, QStringLiteral("　　　　管理费用"), "15", {Mv("5502")}));
  p.push_back(Figure(9, QStringLiteral("　　　　财务费用"), "16", {Mv("5503")}));
  p.push_back(Total(10, QStringLiteral("三、营业利润"), "18", {{1, 5}, {1, 6}, {-1, 7}, {-1, 8}, {-1, 9}}, false));
  p.push_back(Figure(11, QStringLiteral("　　加：投资收益"), "19", {Mv("5201")}));
  p.push_back(Figure(12, QStringLiteral("　　　　补贴收入"), "22", {Mv("5203")}));
  p.push_back(Figure(13, QStringLiteral("　　　　营业外收入"), "23", {Mv("5301")}));
  p.push_back(Figure(14, QStringLiteral("　　减：营业外支出"), "25", {Mv("5601")}));
  // Builds on the total of row 10, which in turn builds on row 5, so the three must keep this
  // order. An operating profit of 330 with 5 in row 13 and 15 in row 14 gives 320.
  p.push_back(Total(15, QStringLiteral("四、利润总额"), "27", {{1, 10}, {1, 11}, {1, 12}, {1, 13}, {-1, 14}}, false));
  p.push_back(Figure(16, QStringLiteral("　　减：所得税"), "28", {Mv("5701")}));
  p.push_back(Total(17, QStringLiteral("五、净利润"), "29", {{1, 15}, {-1, 16}}, false));
  l.Halves = {std::move(h)};
  return l;
}

// One tax's four lines: the opening, the payable, the paid amount and the closing.
void AddTax(std::vector<Line>& t, int row, const char* code, int firstNo, const QString& payable,
            const QString& paid, const QString& closing, const QString& opening) {
  // Kept as named arrays so that the pointers from constData stay valid until Figure and Total
  // have copied the text.
  const QByteArray n1 = QByteArray::number(firstNo), n2 = QByteArray::number(firstNo + 1),
                   n3 = QByteArray::number(firstNo + 2), n4 = QByteArray::number(firstNo + 3);
  // The opening caption is the last parameter but fills the first of the four rows.
  t.push_back(Figure(row, opening, n1.constData(), {P(Op::TaxQC, code)}));
  t.push_back(Figure(row + 1, payable, n2.constData(), {P(Op::TaxYNJ, code)}));
  t.push_back(Figure(row + 2, paid, n3.constData(), {P(Op::TaxYIJ, code)}));
  // Opening plus payable less paid: 100, 250 and 300 leave 50. More paid than was due gives a
  // negative closing, which is what the captions announce as overpaid.
  t.push_back(Total(row + 3, closing, n4.constData(), {{1, row}, {1, row + 1}, {-1, row + 2}}, false));
}

Layout MakeTax() {
  Layout l;
  l.Title = QStringLiteral("主要税金应交明细表");
  l.Rows = 37;
  l.Columns = 4;
  l.Headings = {QStringLiteral("项               目"), QStringLiteral("行次"), QStringLiteral("本月数"),
                QStringLiteral("本年累计数")};
  l.ColumnWidths = {36.75, 8.75, 18, 23.5};
  l.ExportHeader = {QStringLiteral("1:项    目,1:行次,1:本月数,1:本年累计数")};
  Half h;
  auto& t = h.Lines;
  t.push_back(Heading(2, QStringLiteral("一、增值税 ")));
  t.push_back(Heading(3, QStringLiteral("    1.应交增值税：")));
  t.push_back(Figure(4, QStringLiteral("        (1)期初未抵扣数(用\"-\"号反映)"), "1", {P(Op::TaxQC, "217101")}));
  t.push_back(Figure(5, QStringLiteral("        (2)销项税"), "2", {P(Op::TaxBQ, "21710105")}));
  t.push_back(Figure(6, QStringLiteral("            出口退税"), "3", {P(Op::TaxBQ, "21710106")}));
  t.push_back(Figure(7, QStringLiteral("            进项税额转出数"), "4", {P(Op::TaxBQ, "21710107")}));
  t.push_back(Figure(8, QStringLiteral("            转出多交增值税 "), "5", {P(Op::TaxBQ, "21710109")}));
  t.push_back(Figure(9, QStringLiteral("        (3)进项税额"), "6", {P(Op::TaxBQ, "21710101")}));
  t.push_back(Figure(10, QStringLiteral("            已交税金"), "7", {P(Op::TaxBQ, "21710102")}));
  t.push_back(Figure(11, QStringLiteral("            转出未交增值税"), "8", {P(Op::TaxBQ, "21710103")}));
  // The closing is 217101's own: its opening and its movement, which hold every sub-account, also
  // 减免税款 (21710104) and 出口抵减内销产品应纳税额 (21710108) that have no line above, whatever
  // side each sub-account was given in the chart.
  t.push_back(Figure(12, QStringLiteral("        (4)期末未抵扣数(用\"-\"号反映)"), "9",
                     {P(Op::TaxQC, "217101"), P(Op::TaxBQ, "217101")}));
  t.push_back(Heading(13, QStringLiteral("    2.未交增值税 ")));
  // Each call fills four rows and uses four line numbers: here rows 14 to 17 and numbers 10 to 13.
  // The next heading takes row 18, so the following tax starts at row 19 with number 14. The last
  // call ends on row 37, the layout's last row; a further tax needs a larger Rows.
  AddTax(t, 14, "217102", 10, QStringLiteral("        (2)本期转入数(多交数用\"-\"号反映)"),
         QStringLiteral("        (3)本期已交数"), QStringLiteral("        (4)期末未交数(多交数用\"-\"号反映)"),
         QStringLiteral("        (1)期初未交数(多交数用\"-\"号反映)"));
  const QString opening = QStringLiteral("    1.期初未交数(多交数用\"-\"号反映)");
  const QString payable = QStringLiteral("    2.应交数 (多交数用\"-\"号反映)");
  const QString paid = QStringLiteral("    3.已交数");
  const QString closing = QStringLiteral("    4.期末未交数(多交数用\"-\"号反映)");
  t.push_back(Heading(18, QStringLiteral("二、消费税 ")));
  AddTax(t, 19, "217104", 14, payable, paid, closing, opening);
  t.push_back(Heading(23, QStringLiteral("三、营业税 ")));
  AddTax(t, 24, "217103", 18, payable, paid, closing, opening);
  t.push_back(Heading(28, QStringLiteral("四、城市维护建设税 ")));
  AddTax(t, 29, "217108", 22, payable, paid, closing, opening);
  t.push_back(Heading(33, QStringLiteral("五、企业所得税 ")));
  AddTax(t, 34, "217106", 26, payable, paid, closing, opening);
  l.Halves = {std::move(h)};
  return l;
}

}  // namespace

// Built on the first call and kept until the program ends, so callers may hold on to the
// reference. The two functions below work the same way.
const Layout& BalanceSheetLayout() {
  static const Layout layout = MakeBalanceSheet();
  return layout;
}
const Layout& ProfitLayout() {
  static const Layout layout = MakeProfit();
  return layout;
}
const Layout& TaxLayout() {
  static const Layout layout = MakeTax();
  return layout;
}

// Every cell starts without a figure, which is not the same as a figure of 0.
SheetFigures::SheetFigures(int rows, int columns)
    : rows_(rows), columns_(columns), cells_(std::size_t(rows) * std::size_t(columns)) {}

std::optional<double> SheetFigures::At(int row, int col) const {
  if (row < 1 || row > rows_ || col < 1 || col > columns_) return std::nullopt;
  // Rows and columns count from 1 and cells are stored row by row: in a sheet of 4 columns, row 2,
  // column 3 is cell 1 * 4 + 2 = 6.
  return cells_[std::size_t(row - 1) * std::size_t(columns_) + std::size_t(col - 1)];
}

// A position outside the sheet is ignored without any sign, so a layout line beyond Rows simply
// loses its figure.
void SheetFigures::Set(int row, int col, double value) {
  if (row < 1 || row > rows_ || col < 1 || col > columns_) return;
  cells_[std::size_t(row - 1) * std::size_t(columns_) + std::size_t(col - 1)] = value;
}

void SheetFigures::Clear(int row, int col) {
  if (row < 1 || row > rows_ || col < 1 || col > columns_) return;
  cells_[std::size_t(row - 1) * std::size_t(columns_) + std::size_t(col - 1)].reset();
}

// One pass in list order, with no sorting by dependency: a total sees another total's new value
// only if that one is listed before it. The figure lines must be set beforehand.
void ComputeTotals(const Layout& layout, SheetFigures& figures) {
  for (const Half& half : layout.Halves) {
    for (const Line& line : half.Lines) {
      if (line.Kind != LineKind::Total) continue;
      for (int k = 0; k < 2; ++k) {
        const int col = half.FirstFigureColumn + k;
        double sum = 0;
        for (const RowTerm& t : line.Rows) sum += t.Sign * figures.Value(t.Row, col);
        // Set even when the sum is 0, so At returns a value for a total; FillStatementGrid is what
        // shows it as an empty cell.
        figures.Set(line.Row, col, sum);
      }
    }
  }
}

}  // namespace Statements
