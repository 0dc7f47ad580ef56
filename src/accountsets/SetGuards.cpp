#include "accountsets/SetGuards.h"

#include "accountsets/AccountWrap.h"
#include "admin/ExternalPrograms.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "data/ProgramFolder.h"
#include "opening/OpeningPeriod.h"

namespace ModSetGuards {

std::optional<bool> IsPeriod12Closed() { return ModAccountWrap::AccountWrap().ReadRangeClosed(12); }

std::optional<bool> IsNotStarted() {
  const std::optional<bool> started = ModAccountWrap::AccountWrap().ReadStartStatus();
  if (!started) return std::nullopt;
  return !*started;
}

bool NoClosedPeriodYet(bool whenEmpty) {
  const auto rows = Database::GetRecordset(QStringLiteral("SELECT max(RST_Range) as maxRST_Range FROM TBL_Rest"));
  // A balance table that cannot be read holds no closed period either.
  if (!rows || rows->RecordCount() == 0) return true;
  const DbValue largest = rows->Field(QStringLiteral("maxRST_Range"));
  if (!largest.HasValue()) return whenEmpty;
  // The year's first month of books: a year after the start's keeps its books from January.
  const std::optional<int> opening = Opening::OpeningPeriod();
  if (!opening) return true;
  return largest.ToInt() <= *opening;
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
