#include "accountsets/SetGuards.h"

#include "accountsets/AccountWrap.h"
#include "admin/ExternalPrograms.h"
#include "data/DamagedSet.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "data/ModLog.h"
#include "data/ProgramFolder.h"
#include "opening/OpeningPeriod.h"

namespace ModSetGuards {

std::optional<bool> IsPeriod12Closed() { return ModAccountWrap::AccountWrap().ReadRangeClosed(12); }

std::optional<bool> IsNotStarted() {
  const std::optional<bool> started = ModAccountWrap::AccountWrap().ReadStartStatus();
  if (!started) return std::nullopt;
  return !*started;
}

std::optional<bool> NoClosedPeriodYet(bool whenEmpty) {
  const std::optional<DbValue> largest = Database::GetValue(QStringLiteral("SELECT max(RST_Range) FROM TBL_Rest"));
  // A balance table that cannot be read tells nothing of its periods: answered "none closed", it
  // would open what a closed period forbids.
  if (!largest) {
    ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("ModSetGuards.NoClosedPeriodYet"), Database::LastError()));
    ModCommon::ShowInternalError();
    return std::nullopt;
  }
  if (!largest->HasValue()) return whenEmpty;
  // The year's first month of books: a year after the start's keeps its books from January.
  const ClsAccountWrap& set = ModAccountWrap::AccountWrap();
  const std::optional<QString> start = set.ReadStartDate();
  const std::optional<int> year = start ? set.ReadYear() : std::nullopt;
  if (!year) return std::nullopt;
  const std::optional<int> opening = Opening::OpeningPeriodOf(*start, *year);
  if (!opening) return true;
  return largest->ToInt() <= *opening;
}

namespace {

bool RefusedWhileOpen(bool initialDataWindowOpen) {
  if (!initialDataWindowOpen) return false;
  ModCommon::ShowMsg(QStringLiteral("请关闭初始数据录入界面。"));
  return true;
}

}  // namespace

bool DeleteInitialBalances(bool initialDataWindowOpen) {
  if (RefusedWhileOpen(initialDataWindowOpen)) return false;
  if (ModCommon::ShowMsg(QStringLiteral("初始余额一经删除将无法恢复，是否要删除初始余额?"), Msg::YesNo) != Msg::Yes) {
    return false;
  }
  if (Database::ExecuteSql(QStringLiteral("delete from TBL_Rest")) < 0) {
    // A damaged year has been told as such, with its remedy; a second message would tell it twice.
    if (ModCommon::MetDamage()) return false;
    ModCommon::MsgBox(QStringLiteral("删除失败!"), Msg::OKOnly + Msg::Exclamation, QStringLiteral("错误信息"));
    return false;
  }
  ModCommon::MsgBox(QStringLiteral("删除成功!请重新输入!"), Msg::OKOnly + Msg::Exclamation, QStringLiteral("提示信息"));
  return true;
}

bool ImportInitialBalances(bool initialDataWindowOpen) {
  if (RefusedWhileOpen(initialDataWindowOpen)) return false;
  const QString tool = ExternalPrograms::ImportTool();
  if (!ModProcess::IsProgram(tool)) {
    ModCommon::ShowMsg(QStringLiteral("导入工具不存在。"));
    return false;
  }
  const ClsWrap* wrap = ModCommon::CurrentWrap();
  if (!wrap) {
    ModCommon::ShowInternalError(QStringLiteral("打开导入工具"));
    return false;
  }
  QString yearFile = ProgramFolder::WrapFilePath(wrap->Named, wrap->Yeared);
  yearFile.chop(4);  // ".qzr"
  if (!ModProcess::Start(tool, {yearFile})) {
    ModCommon::ShowInternalError(QStringLiteral("打开导入工具"));
    return false;
  }
  return true;
}

}  // namespace ModSetGuards
