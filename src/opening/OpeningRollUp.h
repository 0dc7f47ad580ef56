#pragma once

#include <QString>
#include <map>
#include <optional>
#include <vector>

#include "opening/OpeningChart.h"
#include "opening/OpeningRows.h"

// The roll-up of the opening rows, one for all three families: every opening row of an existing
// account takes the sums of the leaf rows beneath it (a leaf row: the opening row of a leaf of the
// chart; rows of accounts gone from the chart count nowhere). Movements are plain sums; each
// balance pair is the net of its sums, placed on the side of its sign. Currency figures of a
// parent whose leaves carry more than one foreign currency are 0: they cannot be added up.
namespace Opening {

// Pure: the rolled-up rows of existing accounts, by code, including a new row for every account
// of the chart above a stored row that had none. `baseCurrency` is the Rat_Code whose
// leaves carry no own-currency figures.
std::map<QString, OpeningRow> RollUp(const std::map<QString, OpeningRow>& rows, const std::vector<ChartAccount>& chart,
                                     const QString& baseCurrency);

// The summarise step of the window, all in one transaction: optionally delete the rows of
// accounts no longer in the chart (every period), write the sheet rows at the opening period,
// then roll up. On any failure nothing is changed: the window then shows "汇总失败，请 重新汇总！"
// for OrphansFailed and "保存出错！" for Failed (SaveFailedText: the refusal for a user of no role,
// who summarises nothing), and keeps its figures as unsaved.
struct SummariseRequest {
  bool deleteOrphans = false;
  std::vector<RowWrite> sheetRows;
};
enum class SummariseResult { Done, OrphansFailed, Failed };
SummariseResult Summarise(const SummariseRequest& request);

// What 汇总 tells once Summarise is done: that it stored, and what it did besides what leaving a row
// does.
inline const QString kSummarisedText =
    QStringLiteral("保存成功。\n已保存本表各科目的期初数据，并将下级科目的余额汇总到上级科目。");

}  // namespace Opening
