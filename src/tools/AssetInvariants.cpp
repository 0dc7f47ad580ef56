#include "tools/AssetInvariants.h"

#include "tools/RuleQuery.h"

namespace AssetInvariants {
namespace {

const QString kRule = QStringLiteral("固定资产");

QStringList Faults(const QString& sql, const DbParams& params = {}) { return RuleQuery::Faults(kRule, sql, params); }

// Every card with its figures in cents: `cap` (cost less residual), `mc` (the monthly amount),
// `dc` (what a figure typed from old books brought beyond the months' worth), `life`, `inIdx`
// (year * 12 + month of its in-date), `start` (where it stood as the year began; NULL where the
// file cannot tell) and `charged` (the year's runs on record).
const QString kCards = QStringLiteral(
    "WITH yr AS (SELECT CAST(AWI_KJND AS INTEGER) AS y, max(substr(ifnull(AWI_ZTQYRQ, ''), 1, 10), "
    "    CAST(AWI_KJND AS TEXT) || '-01-01') AS first FROM TBL_AccountWrapInfo LIMIT 1), "
    "card AS (SELECT g.GLI_GDZCId AS id, g.GLI_IsClean AS clean, g.GLI_GDZCCutDate AS cut, "
    "    round(g.GLI_RZYZ * 100) - round(g.GLI_YJJCZ * 100) AS cap, round(g.GLI_MonthZJE * 100) AS mc, "
    "    round(ifnull(g.GLI_LJZJOffset, 0) * 100) AS dc, g.GLI_UseMonth AS life, "
    "    CAST(substr(g.GLI_GDZCInDate, 1, 4) AS INTEGER) * 12 + CAST(substr(g.GLI_GDZCInDate, 6, 2) AS INTEGER) AS inIdx, "
    "    coalesce((SELECT round(c.GLC_Amount * 100) FROM TBL_GLICharge c WHERE c.GLC_GDZCId = g.GLI_GDZCId "
    "        AND c.GLC_Range = 0 AND c.GLC_MasterId IS NULL ORDER BY c.GLC_Serial DESC LIMIT 1), "
    "      CASE WHEN substr(g.GLI_GDZCInDate, 1, 10) >= (SELECT first FROM yr) THEN 0 END) AS start, "
    "    (SELECT total(round(c.GLC_Amount * 100)) FROM TBL_GLICharge c WHERE c.GLC_GDZCId = g.GLI_GDZCId "
    "        AND c.GLC_Range BETWEEN 1 AND 12) AS charged "
    "  FROM TBL_GLInfo g) ");

}  // namespace

QStringList WithinCostLessResidual() {
  return Faults(kCards + QStringLiteral(
      "SELECT id || ' 累计折旧 ' || printf('%.2f', (start + charged) / 100.0) || ' 超过原值减残值 ' || "
      "  printf('%.2f', cap / 100.0) FROM card "
      "WHERE start IS NOT NULL AND start + charged > max(cap, start) ORDER BY id"));
}

QStringList ChargedThroughLastMonthInUse() {
  // k: the months of its life through the disposal's month; the schedule after them.
  return Faults(kCards + QStringLiteral(
      ", closed AS (SELECT ifnull(max(Range), 0) AS p FROM TBL_Range WHERE Flag <> 0 AND Range BETWEEN 1 AND 12), "
      "gone AS (SELECT card.*, CAST(substr(cut, 1, 4) AS INTEGER) * 12 + CAST(substr(cut, 6, 2) AS INTEGER) - inIdx AS k "
      "  FROM card WHERE clean = 1 AND length(cut) >= 7 AND CAST(substr(cut, 1, 4) AS INTEGER) = (SELECT y FROM yr) "
      "    AND CAST(substr(cut, 6, 2) AS INTEGER) <= (SELECT p FROM closed)), "
      "due AS (SELECT gone.*, CASE WHEN life > 0 AND k >= life THEN max(cap, dc) "
      "    ELSE max(0, min(max(k, 0) * mc + dc, max(cap, dc))) END AS schedule FROM gone) "
      "SELECT id || ' 清理于' || substr(cut, 1, 7) || ', 累计折旧 ' || printf('%.2f', (start + charged) / 100.0) || "
      "  ' 少于折旧计划 ' || printf('%.2f', schedule / 100.0) FROM due "
      "WHERE start IS NOT NULL AND start + charged < schedule ORDER BY id"));
}

QStringList ChargedToScheduleAfterRun(int period) {
  // Due in the month: entered before it, not disposed of before it. A card a later month's run
  // charged too (a month reopened after it) is left out: the month's run stops short of its
  // schedule by what the later runs still charge. A card that stood beyond its schedule before
  // the run (its cost or life corrected after charges whose vouchers stand) stays where it stood:
  // a run takes no charge back.
  return Faults(kCards + QStringLiteral(
      ", due AS (SELECT card.*, (SELECT y FROM yr) * 12 + ?1 - inIdx AS k, start + (SELECT total(round(c.GLC_Amount * 100)) "
      "    FROM TBL_GLICharge c WHERE c.GLC_GDZCId = card.id AND c.GLC_Range BETWEEN 1 AND ?1) AS reached, "
      "    start + (SELECT total(round(c.GLC_Amount * 100)) FROM TBL_GLICharge c WHERE c.GLC_GDZCId = card.id "
      "      AND c.GLC_Range BETWEEN 1 AND ?1 - 1) AS before FROM card "
      "  WHERE start IS NOT NULL AND inIdx < (SELECT y FROM yr) * 12 + ?1 "
      "    AND NOT (clean = 1 AND length(cut) >= 7 AND CAST(substr(cut, 1, 4) AS INTEGER) * 12 + "
      "      CAST(substr(cut, 6, 2) AS INTEGER) < (SELECT y FROM yr) * 12 + ?1) "
      "    AND NOT EXISTS (SELECT 1 FROM TBL_GLICharge c WHERE c.GLC_GDZCId = card.id AND c.GLC_Range BETWEEN ?1 + 1 AND 12)), "
      "scheduled AS (SELECT due.*, CASE WHEN life > 0 AND k >= life THEN max(cap, dc) "
      "    ELSE max(0, min(max(k, 0) * mc + dc, max(cap, dc))) END AS schedule FROM due) "
      "SELECT id || ' ' || ?1 || '期折旧后 累计折旧 ' || printf('%.2f', reached / 100.0) || ', 折旧计划 ' || "
      "  printf('%.2f', max(schedule, before) / 100.0) FROM scheduled WHERE reached <> max(schedule, before) ORDER BY id"),
      {period});
}

}  // namespace AssetInvariants
