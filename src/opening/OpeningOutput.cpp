/*
 * Builds the texts and page values for printing and exporting the opening sheets. The sheet kind
 * picks the title, the column headings and the page values, a January start shortens the headings,
 * and the print header takes in a ready title and the period line. Nothing is kept between calls.
 */
#include "opening/OpeningOutput.h"

#include "accountsets/AccountWrap.h"

namespace Opening {

QString OutputTitle(SheetKind kind, const QString& sheetName) {
  const QString inner = [&] {
    switch (kind) {
      case SheetKind::Amount: return QStringLiteral("人民币");
      case SheetKind::Combined: return QStringLiteral("综合本位币");
      case SheetKind::Quantity: return QStringLiteral("数量");
      case SheetKind::TrialBalance: return QStringLiteral("试算平衡表");
      case SheetKind::Foreign:
      case SheetKind::Assets:
      case SheetKind::CurrentItems: break;
    }
    // Foreign sheets share one kind, so the sheet's own name tells their titles apart.
    return sheetName;
  }();
  return QStringLiteral("科目初始余额表（") + inner + QStringLiteral("）");
}

QStringList ExportHeader(SheetKind kind, bool januaryStart) {
  QString spec;
  switch (kind) {
    case SheetKind::Amount:
    case SheetKind::Combined:
      // A January start has no earlier months to show, so the two movement headings go and eight
      // become six.
      spec = januaryStart ? QStringLiteral("1:科目代码,1:科目名称,1:年初余额,1:方向,1:期初余额,1:核算项目,")
                          : QStringLiteral("1:科目代码,1:科目名称,1:年初余额,1:累计借方,1:累计贷方,1:方向,1:期初余额,1:核算项目,");
      break;
    case SheetKind::Quantity:
      // Each quantity is paired with its amount, so four movement headings go here and eleven
      // become seven; the foreign sheet drops four in the same way.
      spec = januaryStart ? QStringLiteral("1:科目代码,1:科目名称,1:年初数量余额,1:年初金额余额,1:方向,1:期初数量余额,1:期初金额余额,")
                          : QStringLiteral("1:科目代码,1:科目名称,1:年初数量余额,1:年初金额余额,") +
                                QStringLiteral("1:累计借方数量,1:累计借方金额,1:累计贷方数量,1:累计贷方金额,1:方向,1:期初数量余额,1:期初金额余额,");
      break;
    case SheetKind::TrialBalance:
      spec = januaryStart ? QStringLiteral("1:科目代码,1:科目名称,1:年初借方,1:年初贷方,1:期初借方,1:期初贷方,")
                          : QStringLiteral("1:科目代码,1:科目名称,1:年初借方,1:年初贷方,1:累计借方,1:累计贷方,1:期初借方,1:期初贷方,");
      break;
    case SheetKind::Foreign:
      spec = januaryStart
                 ? QStringLiteral("1:科目代码,1:科目名称,1:原币年初余额,1:本位币年初余额,1:方向,1:原币期初余额,1:本位币期初余额,")
                 : QStringLiteral("1:科目代码,1:科目名称,1:原币年初余额,1:本位币年初余额,1:原币累计借方,1:本位币累计借方,1:原币累计贷方,") +
                       QStringLiteral("1:本位币累计贷方,1:方向,1:原币期初余额,1:本位币期初余额,");
      break;
    case SheetKind::Assets:
    case SheetKind::CurrentItems: break;
  }
  // The list holds exactly one string; for the asset and current-item sheets that string is empty,
  // but the list is not.
  return {spec};
}

QString PeriodLine(const QString& year, int startMonth) {
  return QStringLiteral("会计期间：") + ModAccountWrap::PeriodName(year, startMonth);
}

QString PrintHeader(const QString& title, const QString& year, int startMonth, const QString& setName) {
  // The three font settings ending in /fs1 to /fs3 stand before the text; the title then follows
  // /f1, and the period line and set name follow /f2.
  return QStringLiteral("/fn\"Arial\"/fz\"27\"/fb1/fi0/fu0/fk0/fs1") +
         QStringLiteral("/fn\"Times\"/fz\"15\"/fb0/fi0/fu0/fk0/fs2") +
         QStringLiteral("/fn\"Times\"/fz\"15\"/fb0/fi0/fu0/fk0/fs3") + QStringLiteral("/f1/c") + title +
         QStringLiteral("/n") + QStringLiteral("/f2/n/f2/c") + PeriodLine(year, startMonth) +
         QStringLiteral("/n/f2/n/f2  制表单位：") + setName + QStringLiteral("/r单位：元        /n/f2");
}

// The values fill PrintPage by position, so its member order matters here. Kinds without a page of
// their own get its default values.
PrintPage PrintPageOf(SheetKind kind) {
  switch (kind) {
    case SheetKind::Amount:
    case SheetKind::Combined: return {0.4, 0.25, 0.2, 0.8, 0};
    case SheetKind::TrialBalance: return {0.4, 0.45, 0.3, 0.8, 1};
    case SheetKind::Quantity: return {0.4, 0.45, 0.3, 0.8, 2};
    case SheetKind::Foreign: return {0.4, 0.3, 0.5, 0.8, 2};
    case SheetKind::Assets:
    case SheetKind::CurrentItems: break;
  }
  return {};
}

}  // namespace Opening
