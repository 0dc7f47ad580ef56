#pragma once

#include <QString>
#include <optional>

// A month reopened behind months whose depreciation runs still stand: what the runs of those later
// months took is taken (their vouchers stay until each is made again in its turn), so what is done
// in the reopened month can part from them. These say so while the user can still act on it.
namespace ModStandingRuns {

// After card `code` was stored in period `period` of `year`: the later months whose standing run
// charged it otherwise than it is due now (its figures corrected since), each to be run again,
// "该固定资产已在2009年4期、2009年5期按修改前的数据计提折旧，请重新生成2009年4期、2009年5期的计提折旧凭证。";
// "" when none. Nothing when the register cannot be read.
std::optional<QString> CorrectedCardNotice(const QString& code, int year, int period);

// Before period `period` of `year` is run: the cards it would charge whose month a later month's
// standing run already charged (it caught the period up while the period was closed without its
// run), named by that later run, and what is to be done,
// "固定资产[A 设备A]、[B 设备B]本期的折旧已由2009年3期的计提折旧凭证补提。本期再计提后，请重新生成2009年3期的
// 计提折旧凭证，否则这些折旧将重复计提。"; "" when none. Nothing when the register cannot be read.
std::optional<QString> CaughtUpNotice(int year, int period);

// Once a card of the open set's current period is stored: its notice, shown with the warning icon;
// nothing when there is none. A failed read of the set has been told; of the register, is told.
void TellCorrectedCard(const QString& code);

// Before the open set's current period is run (生成计提折旧凭证): its notice, asked with
// "是否继续生成计提折旧凭证？" after it (Yes/No, No the default). True when the run is to go on: no
// notice, or Yes. A failed read is told and stops the run.
bool ConfirmRun(int year, int period);

}  // namespace ModStandingRuns
