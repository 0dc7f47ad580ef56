#include "accountsets/WrapCreation.h"

#include <QDir>
#include <QDomDocument>
#include <QFileInfo>
#include <QUrl>
#include <memory>

#include "accountsets/AccountWrap.h"
#include "accountsets/SetIdentity.h"
#include "accountsets/WrapRecovery.h"
#include "accountsets/TemplateFiles.h"
#include "accountsets/WrapFiles.h"
#include "admin/Rights.h"
#include "admin/Soap.h"
#include "admin/UpdataList.h"
#include "assets/CommonKind.h"
#include "data/Database.h"
#include "data/DateText.h"
#include "data/DbCheck.h"
#include "data/DbConnection.h"
#include "data/FileHelpers.h"
#include "data/InTheWay.h"
#include "data/Messages.h"
#include "data/ModLog.h"
#include "data/ProgramFolder.h"
#include "data/User.h"
#include "entry/Document.h"
#include "platform/Clock.h"
#include "platform/StepPoints.h"

namespace ModCreateWrap {
namespace {

const QString kCaption = QStringLiteral("提示信息");

void Tell(const QString& text) { ModCommon::MsgBox(text, Msg::OKOnly, kCaption); }

// The line that says why the template database cannot be made into a set, where it is the cause:
// a folder in its place, or a file that fails the engine's check (cut short, overwritten, empty).
// A damaged one is set aside and made again at the next start; a folder is not the program's to move.
QString TemplateTrouble() {
  const QString path = ProgramFolder::TemplateDbPath();
  const QString shown = QDir::toNativeSeparators(path);
  if (QFileInfo(path).isDir()) {
    return QStringLiteral("模板数据库的位置上是一个文件夹：") + shown + QStringLiteral("\n请把它移走后重新启动本系统。");
  }
  DbConnection db;
  QString why;
  if (!QFileInfo(path).isFile() || DbCheck::IsSound(db, path, &why)) return QString();
  ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("frmCreateWrap"), path + QStringLiteral("   ") + why));
  return QStringLiteral("模板数据库已损坏，无法使用：") + shown +
         QStringLiteral("\n请重新启动本系统，系统将重新建立模板数据库。");
}

// A step that failed: why, for the error log.
struct Failure {
  QString why;
};

class Creation {
 public:
  explicit Creation(const Entries& entries) : e_(entries), name_(entries.name.trimmed()) {}

  Outcome Run();

 private:
  bool Execute(const QString& sql, const DbParams& params = {});
  bool Fail(const QString& why);
  bool WriteParameters(const ClsCommonKind& industry);
  bool KeepIndustryChart(int position);
  bool ClearAndOpen();
  bool ImportTemplate(const QString& address);

  const Entries& e_;
  const QString name_;
  std::unique_ptr<DbConnection> connection_;
  QString failure_;
};

bool Creation::Fail(const QString& why) {
  failure_ = why;
  return false;
}

bool Creation::Execute(const QString& sql, const DbParams& params) {
  if (Database::ExecuteTemplate(sql, *connection_, params) >= 0) return true;
  return Fail(Database::LastError() + QStringLiteral("   ") + sql);
}

bool Creation::WriteParameters(const ClsCommonKind& industry) {
  QString accLen = e_.accLen;
  accLen.replace(QLatin1Char('-'), QLatin1Char(','));
  const QString start = DateText::Iso(e_.startDate);
  return Execute(QStringLiteral("update TBL_AccountWrapInfo set AWI_AccountWrapName=?,AWI_AccLen=?,"
                                "AWI_KJZD=?,AWI_QYGM=?,AWI_BillType=?,AWI_HY=?,AWI_CmpAdress=?,"
                                "AWI_KJND=?,AWI_ZTQYRQ=?,AWI_CreateDate=?,AWI_StartStatus=false,"
                                "AWI_BWBCode=?,AWI_BWBName=?,AWI_SetId=?"),
                 {DbValue(name_), DbValue(accLen), DbValue(e_.kjzd), DbValue(e_.qygm), DbValue(e_.billType),
                  DbValue(industry.ID), DbValue(e_.areaCode), DbValue(QString::number(e_.startDate.year())),
                  DbValue(start), DbValue(ModCommon::GeneralDateTime(Platform::Now())),
                  DbValue(e_.currencyCode.trimmed()), DbValue(e_.currencyName.trimmed()),
                  DbValue(ModAccountWrap::NewSetId())}) &&
         Execute(QStringLiteral("UPDATE TBL_ConCorInfo SET CON_CoWrapStartDate=?,CON_CoNaturalMoney=?"),
                 {DbValue(start), DbValue(e_.currencyCode.trimmed())});
}

bool Creation::KeepIndustryChart(int position) {
  const auto rows = Database::GetTemplateRecordSet(
      QStringLiteral("select A.ACC_Code,A.ACC_Name,A.ACC_JC,A.ACC_Type,A.ACC_WBHS,A.ACC_BZ,A.ACC_JD,A.ACC_Quantity,"
                     "A.ACC_Unit,A.ACC_FZHS,A.ACC_FixedAccount from TBL_Account A,TBL_AccountByScale B "
                     "where A.ACC_Code=B.SCA_AccCode and SCA_Scale=? order by A.ACC_Code"),
      *connection_, {DbValue(position)});
  if (!rows) return Fail(Database::LastError());
  // The chart is replaced in one transaction: the new set has the whole standard chart or the
  // creation fails.
  std::vector<DbStatement> batch{DbStatement(QStringLiteral("delete from TBL_Account"))};
  for (int r = 0; r < rows->RecordCount(); ++r) {
    DbParams values;
    for (int f = 0; f < rows->FieldCount(); ++f) values.push_back(rows->Value(r, f));
    values[5] = DbValue(e_.currencyCode.trimmed());
    batch.emplace_back(QStringLiteral("insert into TBL_Account(ACC_Code,ACC_Name,ACC_JC,ACC_Type,ACC_WBHS,ACC_BZ,"
                                      "ACC_JD,ACC_Quantity,ACC_Unit,ACC_FZHS,ACC_FixedAccount) "
                                      "values(?,?,?,?,?,?,?,?,?,?,?)"),
                       values);
  }
  if (!Database::ExecuteBatchOn(batch, *connection_)) return Fail(Database::LastError());
  return true;
}

bool Creation::ClearAndOpen() {
  const QDate first(e_.startDate.year(), e_.startDate.month(), 1);
  return Execute(QStringLiteral("delete from TBL_BillMaster")) && Execute(QStringLiteral("delete from TBL_Rest")) &&
         Execute(QStringLiteral("update TBL_Range set flag=false")) && Execute(QStringLiteral("delete from TBL_Rate")) &&
         Execute(QStringLiteral("insert into TBL_Rate(Rat_Code,RAT_Type,RAT_Date,RAT_Rate) values(?,?,?,1)"),
                 {DbValue(e_.currencyCode.trimmed()), DbValue(e_.currencyName.trimmed()), DbValue(first)});
}

bool Creation::ImportTemplate(const QString& address) {
  const auto text = ModServer::HttpGetText(address);
  if (!text) return Fail(QStringLiteral("行业模板读取失败：") + address);
  const QDomDocument document = ModDocument::LoadXmlText(*text);
  if (!ModDocument::ImportDefinitions(document, *connection_)) {
    return Fail(QStringLiteral("9999 行业模板导入失败：") + address);
  }
  return true;
}

Outcome Creation::Run() {
  const ModCommonKind::KindList industries = ModCommonKind::GetIndustryKindColl();
  const ClsCommonKind* industry = ModCommonKind::FindKindByName(e_.industryName, industries);
  const int year = e_.startDate.year();
  // The set is built in a hidden folder and takes its name in one step when complete: a creation
  // that fails or is killed half-way never leaves a set that a list shows or a user can open.
  const QString building = ModAccountWrap::CreatingFolder(name_);
  bool copied = false;
  if (ModAccountWrap::RefuseWhileUnfinished()) return Outcome::Failed;

  auto failurePath = [&]() {
    ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("frmCreateWrap"), failure_));
    Database::ReleaseConnection(connection_);
    if (copied) ModCommon::DeleteFolder(building);
    Tell(InTheWay::Under(QStringLiteral("新建账套失败。"), TemplateTrouble()));
    return Outcome::Failed;
  };

  // 1. Where the industry template comes from.
  if (!industry) {
    Fail(QStringLiteral("行业[") + e_.industryName + QStringLiteral("]不在行业列表中"));
    return failurePath();
  }
  const QString address = IndustryTemplateAddress(industry->VALUE);
  if (address.isEmpty()) {
    Tell(QStringLiteral("网络连接失败。"));
    return Outcome::NoTemplate;
  }
  // 2. The template files must be there and writable to be copied.
  for (const QString& file : {ProgramFolder::TemplateDbPath(), ModTemplateFiles::CommissionTemplatePath()}) {
    if (!ModCommon::SetFileAttr(file, ModCommon::FileAttr::Normal)) {
      Fail(QStringLiteral("模板文件不存在：") + file);
      return failurePath();
    }
  }
  // 3. The set's first year file and workbook, in the hidden folder. The failure path deletes that
  // folder, so the name must be a proper one: never DB itself, never another set.
  if (name_.trimmed().isEmpty() || ModCreateWrap::HasForbiddenCharacter(name_) ||
      name_.toUtf8().size() > kMaxNameBytes || ModAccountWrap::WrapFolderExists(name_)) {
    Fail(QStringLiteral("账套名称不可用：") + name_);
    Tell(QStringLiteral("发生未知错误，新建账套失败。"));
    return Outcome::CopyFailed;
  }
  // A folder of that name can only be the leftover of a creation that was killed.
  if (QFileInfo::exists(building)) ModCommon::DeleteFolder(building);
  if (!ModCommon::CopyNewWrap(name_, year, building)) {
    ModCommon::DeleteFolder(building);
    Tell(InTheWay::Under(QStringLiteral("发生未知错误，新建账套失败。"), TemplateTrouble()));
    return Outcome::CopyFailed;
  }
  copied = true;
  Platform::StepDone("create.copied");
  // 4. to 11. Fill the new file over a connection of its own.
  QString path = building + QLatin1Char('/') + ClsWrap(name_, year).FUllName();
  connection_ = Database::GetTemplateConnect(path, Database::TemplateKind);
  if (!connection_) {
    Fail(Database::LastError());
    return failurePath();
  }
  const int position = ModCommonKind::PositionOfId(industry->ID, industries);
  if (!WriteParameters(*industry) || !KeepIndustryChart(position) || !ClearAndOpen() || !ImportTemplate(address) ||
      !Execute(QStringLiteral("update TBL_Account set ACC_BZ=?, ACC_FZHS='00000'"),
               {DbValue(e_.currencyCode.trimmed())})) {
    return failurePath();
  }
  // 12. Release the file; from the journal on, the next start finishes what this run cannot.
  Database::ReleaseConnection(connection_);
  Platform::StepDone("create.filled");
  const ModWrapJournal::Entry entry{ModWrapJournal::Operation::Create, name_, QString(), year, false,
                                    ModUser::GetCurrentUserName()};
  if (!ModWrapJournal::Write(entry)) {
    Fail(QStringLiteral("cannot write ") + ModWrapJournal::Path());
    return failurePath();
  }
  Platform::StepDone("create.journal");
  // 13. Tell the management end about the new client and give the set its name.
  if (!FinishCreate(entry, false)) {
    Fail(QStringLiteral("管理端队列写入失败或账套文件夹不能改名：") + Database::LastError());
    return failurePath();
  }
  Tell(QStringLiteral("新建账套成功。"));
  return Outcome::Created;
}

}  // namespace

bool HasForbiddenCharacter(const QString& name) {
  static const QString forbidden = QStringLiteral("\\/:*?<>|\"“”‘’'.");
  for (const QChar c : name) {
    if (forbidden.contains(c) || c.category() == QChar::Other_Control) return true;
  }
  return false;
}

bool RefusedSetName(const QString& name) {
  if (name.toUtf8().size() > kMaxNameBytes) {
    ModCommon::ShowMsg(QStringLiteral("账套名称过长。"));
    return true;
  }
  if (!HasForbiddenCharacter(name)) return false;
  ModCommon::ShowMsg(QStringLiteral("账套名称不能有特殊字符（\\,/,*,:,?,<,>,|,\")“,”,‘,’,',.）"));
  return true;
}

CheckResult CheckEntries(const Entries& entries) {
  const QString name = entries.name.trimmed();
  if (name.isEmpty()) {
    Tell(QStringLiteral("请输入账套名称。"));
    return {false, Field::Name};
  }
  if (RefusedSetName(name)) return {false, Field::Name};
  if (entries.areaText.trimmed().isEmpty()) {
    Tell(QStringLiteral("请输入所属地区。"));
    return {false, Field::Area};
  }
  if (entries.currencyName.trimmed().isEmpty()) {
    Tell(QStringLiteral("请输入币种。"));
    return {false, Field::CurrencyName};
  }
  if (!entries.startDate.isValid() || entries.startDate.day() != 1) {
    Tell(QStringLiteral("建账套日期必须是本月1日。"));
    return {false, Field::StartDate};
  }
  if (ModAccountWrap::WrapFolderExists(name)) {
    ModCommon::ShowMsg(QStringLiteral("该账套名称已经存在。\r\n如果要生成新年度账套，请使用结账时的“生成新年度账套”功能。"),
                       Msg::Information);
    return {false, Field::None};
  }
  return {true, Field::None};
}

bool ConfirmStartDate() {
  return ModCommon::MsgBox(QStringLiteral("当前默认日期是否为建帐日期？"), Msg::YesNo + Msg::Information, kCaption) ==
         Msg::Yes;
}

bool YearFileExists(const Entries& entries) {
  if (!ModCommon::IsFileExist(ProgramFolder::WrapFilePath(entries.name.trimmed(), entries.startDate.year()))) {
    return false;
  }
  Tell(QStringLiteral("已存在同名账套，请修改账套名称。"));
  return true;
}

Outcome CreateWrap(const Entries& entries) {
  if (!ModRights::Check(ModRights::Operation::CreateSet)) return Outcome::NotAllowed;
  return Creation(entries).Run();
}

bool FinishCreate(ModWrapJournal::Entry entry, bool resuming) {
  const QString building = ModAccountWrap::CreatingFolder(entry.name);
  const QString folder = ProgramFolder::WrapFolder(entry.name);
  std::vector<qint64> queued;
  if (!entry.told) {
    // After a crash the news may be queued already: a client inserted twice would be listed twice.
    const auto ids = ModUpdataList::QueueUpdateSqls({ModUpdataList::GetInsertClientSql(entry.name)},
                                                   resuming ? std::optional<qint64>(0) : std::nullopt);
    if (!ids) {
      ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("ModCreateWrap.FinishCreate"), Database::LastError()));
      if (!resuming) ModWrapJournal::Remove();
      return false;
    }
    queued = *ids;
    entry.told = true;
    ModWrapJournal::Write(entry);
    Platform::StepDone("create.queued");
  }
  if (QFileInfo(building).isDir()) {
    if (QFileInfo::exists(folder) || !QDir().rename(building, folder)) {
      ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("ModCreateWrap.FinishCreate"),
                                              QStringLiteral("cannot move ") + building + QStringLiteral(" to ") + folder));
      if (resuming) return false;
      if (!ModUpdataList::WithdrawUpdateSql(queued)) {
        ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("ModCreateWrap.FinishCreate"),
                                                QStringLiteral("queued news not taken back: ") + Database::LastError()));
      }
      ModWrapJournal::Remove();
      return false;
    }
    // Told "新建账套成功。", the user finds the set after a power cut too.
    ModCommon::SyncToDisk(ProgramFolder::DbFolder(), true);
    Platform::StepDone("create.named");
  }
  ModWrapJournal::Remove();
  return true;
}

QString IndustryTemplateAddress(const QString& industryValue) {
  if (!ModSoap::GetServiceBase().isEmpty()) return ModSoap::GetIndustryTemplateUrl(industryValue).trimmed();
  const QString local = ModTemplateFiles::IndustryDocumentPath(industryValue);
  return QFileInfo::exists(local) ? QUrl::fromLocalFile(local).toString() : QString();
}

}  // namespace ModCreateWrap
