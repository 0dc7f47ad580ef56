/*
 * Builds the Chinese notices for a replaced year that no longer matches its neighbours. Lines
 * writes up to two of them and ends each with CarryAgainRemedy, called for the earlier year of the
 * pair; both only compose text.
 */
#include "admin/YearsApart.h"

namespace ModYearsApart {

QString CarryAgainRemedy(int year, bool afterDecember) {
  return QStringLiteral("请在%1年度%3使用结账时的“生成新年度账套”功能，在问到%2年度账套已经存在时选择“是”："
                        "只重新结转%2年度的期初余额，它的凭证和结账都保留。")
      .arg(QString::number(year), QString::number(year + 1), afterDecember ? QStringLiteral("12期结账后") : QString());
}

QStringList Lines(ReplacedBy by, int year, bool yearBeforeStays, bool nextYearStays, const QString& setName) {
  const bool restore = by == ReplacedBy::Restore;
  const bool newYear = by == ReplacedBy::NewYear;
  const QString action = restore ? QStringLiteral("恢复") : newYear ? QStringLiteral("这次生成%1年度账套").arg(year)
                                                                      : QStringLiteral("导入");
  const QString after = newYear ? QStringLiteral("这次生成的") : action + QStringLiteral("后的");
  // Where the replaced year's openings came from as its copy holds them.
  const QString copyHolds = restore ? QStringLiteral("备份时") : QStringLiteral("导入的年度文件中");
  // lead is joined outside the arg calls, so a set name that holds "%1" is printed as it is.
  const QString lead = setName.isEmpty() ? QString() : QStringLiteral("账套【") + setName + QStringLiteral("】：");
  QStringList lines;
  if (yearBeforeStays) {
    // For a restored 2023 this says the openings were carried from 2022, and the remedy is called
    // with 2022, so it names 2023 as the set that already exists.
    lines << lead + QStringLiteral("%1年度账套的期初余额是%3的期初余额，它们是生成新年度账套时从当时的%2年度结转的，"
                                   "不随%2年度现在的期末余额而改变。如要按现在的%2年度重新结转，")
                         .arg(year)
                         .arg(year - 1)
                         .arg(copyHolds) +
                     CarryAgainRemedy(year - 1, false);
  }
  if (nextYearStays) {
    // An import of 2023 gives 2024 as the existing set, and the remedy is called with 2023.
    lines << lead + QStringLiteral("%1年度账套已经存在，它的期初余额是生成新年度账套时从当时的%2年度结转的，%3没有改变它们。"
                                   "如要按%4%2年度重新结转，")
                         .arg(QString::number(year + 1), QString::number(year), action, after) +
                     CarryAgainRemedy(year, false);
  }
  return lines;
}

}  // namespace ModYearsApart
