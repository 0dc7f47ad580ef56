#include "walk/WalkSet.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <map>
#include <memory>

#include "accounts/AccountLookups.h"
#include "accounts/ClsAccount.h"
#include "accountsets/AccountWrap.h"
#include "data/Database.h"
#include "data/ProgramFolder.h"
#include "entry/ClsSummaryAccountant.h"
#include "entry/SummaryAccountantStore.h"
#include "tools/YearGenerator.h"
#include "transfers/AutoBillStore.h"
#include "vouchers/ModBillType.h"

namespace WalkSet {
namespace {

bool CopyTree(const QString& from, const QString& to) {
  if (!QDir().mkpath(to)) return false;
  QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(path);
    if (it.fileInfo().isDir()) {
      if (!QDir().mkpath(target)) return false;
    } else if (!QFile::copy(path, target)) {
      return false;
    }
  }
  return true;
}

// What the walk adds to the generated year, as a user sets it up before the work the walk draws:
// a dollar receivable kept by customer and business number and revalued at the month's end, a
// few simple-entry templates and transfer schemes. False when any of it could not be stored.
bool AddWalkSetup() {
  if (!Database::OpenWrap(kSetName, kYear)) return false;
  ModCommon::SetCurrentWrap(ClsWrap(kSetName, kYear));
  ModBillType::LoadBillTypes();
  ClsAccount dollars;
  dollars.SetAccountCode(kDollarReceivable);
  dollars.SetAccountName(QStringLiteral("应收美元客户"));
  dollars.SetAccountLevel(2);
  dollars.SetAccountType(DbValue(1));
  dollars.SetDebitCredit(1);
  dollars.SetFZHS(QStringLiteral("10000"));
  dollars.SetAccountWLHS(true);
  dollars.SetIsQuantityCheck(0);
  dollars.SetCurrencyType(DbValue(QStringLiteral("USD")));
  dollars.SetRateType(2);  // revalued at the month's end
  const DbStatement account = ModAccount::InsertAccountStatement(dollars);
  bool ok = Database::ExecuteSql(account.sql, account.params) > 0;
  const qint16 type = ModBillType::GetBillTypeCode(QStringLiteral("记账"), 0);
  const struct {
    const char* content;
    const char* debit;
    const char* credit;
  } templates[] = {{"提现", "1001", "100201"}, {"付手续费", "550303", "100202"}, {"收货款", "100201", "113101"}};
  for (const auto& t : templates) {
    ClsSummaryAccountant summary;
    summary.SetSummaryContent(QString::fromUtf8(t.content));
    summary.SetSummaryBillTypeCode(type);
    summary.SetSummaryDebitAccountCode(QString::fromLatin1(t.debit));
    summary.SetSummaryCreditAccountCode(QString::fromLatin1(t.credit));
    ok = ok && ModSummaryAccountant::InsertSummaryAccountant(summary);
  }
  // Transfers: the bank charges into cost by their movement; a twentieth of a customer's balance
  // written off to the charges; the cash's balance by a formula into the bank.
  const auto line = [](const char* code, qint16 side, qint16 kind, double present, const char* customer = "",
                       const char* formula = "") {
    ClsAutoBillDetail d;
    d.Explanation = QStringLiteral("转账") + QString::fromLatin1(code);
    d.AccountCode = QString::fromLatin1(code);
    d.Direct = side;
    d.Kind = kind;
    d.Present = present;
    d.CustomerID = QString::fromLatin1(customer);
    d.BaseStatment = QString::fromLatin1(formula);
    return d;
  };
  using D = ClsAutoBillDetail;
  const std::vector<std::pair<QString, std::vector<D>>> schemes = {
      {QStringLiteral("结转手续费"), {line("550303", D::Credit, D::OutOfMovement, 100), line("540101", D::Debit, D::TransferIn, 100)}},
      {QStringLiteral("坏账核销"), {line("113101", D::Credit, D::OutOfBalance, 5, "K0001"), line("550303", D::Debit, D::TransferIn, 100)}},
      {QStringLiteral("现金存行"), {line("1001", D::Credit, D::OutByFormula, 0, "", "<1001.QM>/10"), line("100201", D::Debit, D::TransferIn, 100)}},
  };
  for (const auto& [name, lines] : schemes) {
    ClsAutoBillMaster scheme;
    scheme.Name = name;
    scheme.Ranges = QStringLiteral("1,2,3,4,5,6,7,8,9,10,11,12");
    scheme.BillType = type;
    scheme.Details = lines;
    ok = ok && ModAutoBill::InsertAutoBill(scheme);
  }
  Database::CloseConnection();
  ModCommon::ClearCurrentWrap();
  return ok;
}

// The built set of each start month, kept for the life of the process.
const QTemporaryDir* Built(int startMonth, QString* error) {
  static std::map<int, std::unique_ptr<QTemporaryDir>> sets;
  std::unique_ptr<QTemporaryDir>& built = sets[startMonth];
  if (built) return built.get();
  auto dir = std::make_unique<QTemporaryDir>();
  if (!dir->isValid()) {
    *error = QStringLiteral("no temporary folder for the set");
    return nullptr;
  }
  ProgramFolder::SetPath(dir->path());
  YearGenerator::Options options;
  options.setName = kSetName;
  options.year = kYear;
  options.startMonth = startMonth;
  options.seed = 7;
  options.lines = 240;
  options.sizes = {.bankAccounts = 2, .receivables = 2, .payables = 2, .claims = 2, .stock = 3, .salesLines = 2,
                   .projectAccounts = 1, .departments = 3, .clerks = 3, .parties = 10};
  const YearGenerator::Result result = YearGenerator::Generate(options);
  Database::CloseConnection();
  ModCommon::ClearCurrentWrap();
  if (!result.ok) {
    *error = QStringLiteral("the set could not be made: ") + result.error;
    return nullptr;
  }
  if (!AddWalkSetup()) {
    *error = QStringLiteral("the walk's accounts, templates and schemes could not be added: ") + Database::LastError();
    Database::CloseConnection();
    ModCommon::ClearCurrentWrap();
    return nullptr;
  }
  // The close hands its log to the management end through this folder, which nothing else makes.
  QDir().mkpath(dir->path() + QStringLiteral("/upload"));
  built = std::move(dir);
  return built.get();
}

}  // namespace

bool CopyInto(const QString& folder, QString* error, int startMonth) {
  const QTemporaryDir* built = Built(startMonth, error);
  if (!built) return false;
  if (!CopyTree(built->path(), folder)) {
    *error = QStringLiteral("the set could not be copied into ") + folder;
    return false;
  }
  ProgramFolder::SetPath(folder);
  return true;
}

}  // namespace WalkSet
