#pragma once

#include <QPointF>
#include <QRect>
#include <QRectF>

// Where the clickable labels of the picture pages stand over their pictures. The pictures are
// drawn to the same places, so a label's icon sits right above its text.
namespace PageLayout {

struct Spot {
  const char* name;     // the label's control name
  const char* caption;  // its text, under the icon
  const char* glyph;    // the icon drawn for it (ModSkin::Glyph)
  int x;
  int y;
};

// The accounting-process page is the main window's first page for most users: the flow beside the
// strip stands whole, without scrolling, in the work area of a main window maximised on a
// 1000 x 667 screen under a window manager (823 x 496 px for the page, its margins and its
// window's frame), the smallest screen the window is made for.
// The flow picture and its eight labels.
inline constexpr int FlowWidth = 540;
inline constexpr int FlowHeight = 470;
inline constexpr int FlowLabelWidth = 100;
inline constexpr int FlowLabelHeight = 100;
inline constexpr int FlowIcon = 58;
// Where the picture draws a flow label's icon (and an initialisation step's), in the label's own
// coordinates: the label answers over the same square.
inline QRect FlowIconPlace() { return {(FlowLabelWidth - FlowIcon) / 2, 6, FlowIcon, FlowIcon}; }
inline constexpr Spot kFlow[] = {
    {"lblBillNew", "凭证输入", "voucher", 12, 60},
    {"lblBillCheck", "凭证审核", "check", 148, 60},
    {"lblBillPost", "凭证过账", "post", 284, 60},
    {"lblModifyBill", "查询修改", "search", 148, 200},
    {"lblBillFinish", "本月结账", "close", 420, 200},
    {"lblAutoBill", "自动转账", "transfer", 12, 340},
    {"lblRate", "期末调汇", "exchange", 148, 340},
    {"lblProfit", "结转损益", "profit", 284, 340},
};

// The initialisation page: the steps of preparing a set, drawn on a picture of the same size as
// the flow. The chart and the currencies lead to the opening balances, which lead to the end.
inline constexpr Spot kInitial[] = {
    {"lblAccount", "科目管理", "account", 45, 80},
    {"lblRate", "汇率管理", "currency", 45, 290},
    {"lblBalance", "初始余额", "initial", 225, 185},
    {"lblEndInit", "结束初始化", "close", 405, 185},
};

// The right strip beside the flow: the calendar box over the book box.
inline constexpr int StripGap = 10;  // between the flow and the strip
inline constexpr int StripWidth = 231;
inline constexpr int CalendarHeight = 224;
inline constexpr int BoxGap = 6;  // between the calendar and the books
inline constexpr int BooksHeight = 240;
inline constexpr int BookLabelWidth = 104;
// The caption ends well above the next row's icon, nearer its own icon than the one below.
inline constexpr int BookLabelHeight = 66;
inline constexpr int BookIcon = 40;
inline QRect BookIconPlace() { return {(BookLabelWidth - BookIcon) / 2, 4, BookIcon, BookIcon}; }
inline constexpr Spot kBooks[] = {
    {"lblBalance", "试算平衡", "balance", 8, 36},
    {"lblAccount", "科目余额", "account", 118, 36},
    {"lblDetail", "日记账/明细账", "journal", 8, 100},
    {"lblComplex", "复币式账", "currency", 118, 100},
    {"lblQuantity", "数量金额明细账", "quantity", 8, 164},
    {"lblRest", "总分类账", "ledger", 118, 164},
};

// The system page, in twips (a 10830 x 9255 page), as its window places them. The icons stand in
// a grid: 权限管理 right above 备份与恢复 (one centre line), 系统升级 beside 备份与恢复 (one top).
struct TwipSpot {
  const char* name;
  const char* caption;
  const char* glyph;
  int left, top, width, height;
};
inline constexpr int SystemWidthTwips = 10830;
inline constexpr int SystemHeightTwips = 9255;
inline constexpr TwipSpot kSystemPicture{"imgSystem", "", "", 2550, 780, 9705, 8475};
inline constexpr TwipSpot kSystem[] = {
    {"lblUser", "权限管理", "users", 4410, 1500, 855, 1890},
    {"lblBackRestore", "备份与恢复", "backup", 4305, 3540, 1065, 1890},
    {"lblUpgrade", "系统升级", "upgrade", 7275, 3540, 855, 1890},
};
inline constexpr int SystemIcon = 56;
// The picture draws each icon on a disc near the top of its label's place (in any coordinates);
// the label answers over the disc.
inline QPointF SystemIconCentre(const QRectF& place) {
  return {place.left() + place.width() / 2, place.top() + 20 + SystemIcon / 2.0};
}
inline constexpr qreal SystemDiscRadius = SystemIcon / 2.0 + 12;

// The report page, in twips (an 11280 x 9300 page): three rows of three report icons, each over
// its name. A label's place is its name as laid out in the page's font (four blank lines, then
// the name); the picture draws each icon in the blank lines, centred over the name.
inline constexpr int ReportWidthTwips = 11280;
inline constexpr int ReportHeightTwips = 9300;
inline constexpr TwipSpot kReportPicture{"imgReport", "", "", 480, 480, 9705, 8475};
inline constexpr TwipSpot kReport[] = {
    {"lblAsset", "资产负债表", "balance", 2280, 1800, 1050, 1290},
    {"lblProfit", " 利润表", "profit", 4600, 1800, 735, 1290},
    {"lblTax", "主要税金应交明细表", "tax", 6495, 1800, 1890, 1290},
    {"lblAssistant", "辅助核算余额表", "account", 2025, 3885, 1470, 1290},
    {"lblReceive", "应收账款", "receive", 4560, 3890, 840, 1290},
    {"lblPay", "应付账款", "pay", 6960, 3885, 840, 1290},
    {"lblManage", "管理费用", "wrapinfo", 2310, 5985, 840, 1290},
    {"lblBusiness", "营业费用", "sales", 4650, 6000, 840, 1290},
    {"lblFinance", "财务费用", "currency", 6960, 5985, 840, 1290},
};
inline constexpr int ReportIcon = 52;
inline QPointF ReportIconCentre(const QRectF& place) {
  return {place.left() + place.width() / 2, place.top() + 6 + ReportIcon / 2.0};
}
inline constexpr qreal ReportDiscRadius = ReportIcon / 2.0 + 6;

// The captions of the picture-menu buttons, by page.
inline constexpr const char* kMenuCaptions[] = {"初始设置", "账务处理", "报表分析", "账套信息", "系统管理"};
inline constexpr const char* kMenuGlyphs[] = {"initial", "journal", "report", "wrapinfo", "system"};

}  // namespace PageLayout
