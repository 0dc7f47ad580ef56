#include "accountsets/NewYear.h"

#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "accountsets/AccountWrap.h"
#include "accountsets/NextYearCarry.h"
#include "accountsets/WrapCreation.h"
#include "accountsets/WrapFiles.h"
#include "accountsets/WrapOpen.h"
#include "assets/Depreciation.h"
#include "admin/Backup.h"
#include "admin/BackupJournal.h"
#include "admin/NotOwnYear.h"
#include "admin/Rights.h"
#include "admin/YearsApart.h"
#include "data/DamagedSet.h"
#include "data/DamagedYear.h"
#include "data/Database.h"
#include "data/DbConnection.h"
#include "data/DbFiles.h"
#include "data/FileHelpers.h"
#include "data/InTheWay.h"
#include "data/LockClaim.h"
#include "data/Messages.h"
#include "data/ModLog.h"
#include "data/ProgramFolder.h"
#include "data/SharedTransaction.h"
#include "data/WorkNames.h"
#include "periodend/ItemCurrency.h"
#include "periodend/PeriodMoved.h"
#include "platform/LockFiles.h"
#include "platform/StepPoints.h"

namespace ModNewYear {
namespace {

bool Fail(QString* error, const QString& why) {
  if (error) *error = why;
  return false;
}


// The figures a closed period ends with, carried as the next year's opening position.
const QStringList& ClosingColumns() {
  static const QStringList columns{
      QStringLiteral("RST_DebitAmountQM"),   QStringLiteral("RST_CreditAmountQM"),  QStringLiteral("RST_CurrencyDebitQM"),
      QStringLiteral("RST_CurrencyCreditQM"), QStringLiteral("RST_QuantityDebitQM"), QStringLiteral("RST_QuantityCreditQM")};
  return columns;
}

// Empties the copy of the old year's business and turns it into the new year. Runs inside the
// caller's transaction on the copy; false at the first statement that fails, or, with the user's
// text in *refusal, when the year the copy holds is not closed.
bool PrepareCopy(DbConnection& db, const QString& setName, QString* error, QString* refusal) {
  auto run = [&](const QString& sql, const DbParams& params = {}) {
    if (Database::ExecuteTemplate(sql, db, params) >= 0) return true;
    return Fail(error, Database::LastError() + QStringLiteral("   ") + sql);
  };

  // Only a closed year is carried, judged on the copy itself: what it carries is what the year
  // held when it was read, and another copy of the program may have reopened December since the
  // close window offered the new year.
  const auto open = Database::GetTemplateRecordSet(QStringLiteral("SELECT min(Range) FROM TBL_Range WHERE NOT Flag"), db);
  if (!open) return Fail(error, Database::LastError());
  if (open->Value(0, 0).HasValue()) {
    *refusal = OpenYearRefusal(open->Value(0, 0).ToInt());
    return Fail(error, QStringLiteral("the year is not closed: period ") + open->Value(0, 0).ToString() +
                           QStringLiteral(" is open"));
  }

  // The last closed period's closing figures, read before the balances go.
  const auto last = Database::GetTemplateRecordSet(QStringLiteral("SELECT max(RST_Range) FROM TBL_Rest"), db);
  if (!last) return Fail(error, Database::LastError());
  std::vector<DbParams> carried;
  const DbValue lastRange = last->Value(0, 0);
  if (lastRange.HasValue()) {
    const auto rows = Database::GetTemplateRecordSet(
        QStringLiteral("SELECT RST_AccId,") + ClosingColumns().join(QLatin1Char(',')) +
            QStringLiteral(" FROM TBL_Rest WHERE RST_Range=? ORDER BY RST_Serial"),
        db, {lastRange});
    if (!rows) return Fail(error, Database::LastError());
    for (int r = 0; r < rows->RecordCount(); ++r) {
      DbParams values;
      for (int c = 0; c <= ClosingColumns().size(); ++c) values.push_back(rows->Value(r, c));
      carried.push_back(std::move(values));
    }
  }

  // Each item's foreign balance at the year's end, read before the vouchers go: the item rows
  // carried below keep base amounts only, and the exchange adjustment of the new year revalues
  // each item at its own foreign balance.
  const std::optional<ItemCurrency::Year> openYear = ItemCurrency::OfOpenSet();
  if (!openYear) return Fail(error, QStringLiteral("the open year's facts could not be read"));
  const auto itemCurrency = ItemCurrency::YearEnd(db, *openYear);
  if (!itemCurrency) return Fail(error, Database::LastError());

  // Where the depreciation runs have brought each card by the year's end, read before the vouchers
  // go with the charges recorded against them: the new year's cards stand there as it begins.
  std::optional<std::map<QString, ModDepreciation::Booked>> booked;
  if (Database::HasTable(db, QStringLiteral("TBL_GLICharge"))) {
    booked = ModDepreciation::BookedBefore(db, 13);
    if (!booked) return Fail(error, Database::LastError());
  }

  // A voucher's lines go with its header (the schema cascades the delete).
  if (!run(QStringLiteral("DELETE FROM TBL_BillMaster")) || !run(QStringLiteral("DELETE FROM TBL_Rest"))) return false;
  Platform::StepDone("newyear.emptied");
  // The cards' acquisition and disposal vouchers stay behind in the old year's file, and the new
  // year numbers its vouchers from 1 again: an id kept would name some unrelated voucher of the new
  // year, which a delete of the card would take with it.
  if (Database::HasTable(db, QStringLiteral("TBL_GLInfo")) &&
      !run(QStringLiteral("UPDATE TBL_GLInfo SET GLI_GDZCAddBillId = 0, GLI_GDZCCutBillId = 0"))) {
    return false;
  }
  if (booked) {
    if (!run(QStringLiteral("DELETE FROM TBL_GLICharge"))) return false;
    auto card = booked->cbegin();
    const int count = static_cast<int>(booked->size());
    if (db.InsertRows(QStringLiteral("TBL_GLICharge"),
                      {QStringLiteral("GLC_GDZCId"), QStringLiteral("GLC_Range"), QStringLiteral("GLC_Month"),
                       QStringLiteral("GLC_Amount")},
                      count, [&card](int, DbRowValues& values) {
                        values.Add(card->first);
                        values.Add(0);
                        values.Add(card->second.months);
                        values.Add(card->second.amount);
                        ++card;
                      }) != count) {
      return Fail(error, db.LastError());
    }
  }
  const QString insert = QStringLiteral("INSERT INTO TBL_Rest(RST_AccId,") + ClosingColumns().join(QLatin1Char(',')) +
                         QStringLiteral(",RST_Range) VALUES(?,?,?,?,?,?,?,0)");
  for (const DbParams& values : carried) {
    if (!run(insert, values)) return false;
  }
  if (!run(QStringLiteral("UPDATE TBL_Range SET Flag=FALSE"))) return false;

  // The business journal goes with the vouchers its records own (year files made before the
  // journal existed have none).
  for (const QString& table : {QStringLiteral("TBL_ServiceDetail"), QStringLiteral("TBL_ServiceMaster")}) {
    if (Database::HasTable(db, table) && !run(QStringLiteral("DELETE FROM ") + table)) return false;
  }

  // Auxiliary balances: those of the last closed period become the opening ones. Year files
  // made before the table existed have none to carry.
  if (Database::HasTable(db, QStringLiteral("TBL_FZHSRest"))) {
    const DbValue range = lastRange.HasValue() ? lastRange : DbValue(12);
    if (!run(QStringLiteral("DELETE FROM TBL_FZHSRest WHERE CSR_Range<>?"), {range}) ||
        !run(QStringLiteral("UPDATE TBL_FZHSRest SET CSR_Range=0"))) {
      return false;
    }
  }
  if (!ItemCurrency::Store(db, *itemCurrency)) return Fail(error, Database::LastError());

  const auto year = Database::GetTemplateRecordSet(
      QStringLiteral("SELECT AWI_KJND FROM TBL_AccountWrapInfo WHERE AWI_AccountWrapId=1"), db);
  if (!year) return Fail(error, Database::LastError());
  bool ok = false;
  const int oldYear = year->Value(0, 0).ToString().trimmed().toInt(&ok);
  if (!ok || oldYear <= 0) return Fail(error, QStringLiteral("the year file holds no fiscal year"));
  const int newYear = oldYear + 1;
  const int changed = Database::ExecuteTemplate(
      QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_AccountWrapName=?,AWI_KJND=?,AWI_ZTQYRQ=?"), db,
      {setName, QString::number(newYear), QStringLiteral("%1-01-01").arg(newYear, 4, 10, QLatin1Char('0'))});
  if (changed < 0) return Fail(error, Database::LastError());
  if (changed == 0) return Fail(error, QStringLiteral("the year file holds no set information"));
  return true;
}

}  // namespace

// What the new year tells when the copy it read holds month `month` open. The window offers the new
// year only once December is closed: either another copy reopened a month since, or another copy's
// close of December was not yet committed when the copy was read. Which of them is read on the set
// itself, once any other copy's write has ended (the wait for it is the engine's, as for a write).
QString OpenYearRefusal(int month) {
  const QString action = QStringLiteral("生成新年度账套");
  std::optional<DbValue> now;
  {
    SharedTransaction waited;
    if (!waited.IsOpen()) {
      return Database::LastFailureKind() == DbFailure::Busy ? PeriodMoved::InUse()
                                                            : PeriodMoved::Refusal(OpenYear(), 13, month, action);
    }
    now = Database::GetValue(QStringLiteral("SELECT min(Range) FROM TBL_Range WHERE NOT Flag"));
  }
  if (now && !now->HasValue()) return PeriodMoved::ClosingUnderWay(OpenYear(), month, action);
  return PeriodMoved::Refusal(OpenYear(), 13, now && now->HasValue() ? now->ToInt() : month, action);
}

int OpenYear() {
  if (!ModCommon::CurrentWrap()) return 0;
  bool ok = false;
  const int year = ModAccountWrap::AccountWrap().GetYear().trimmed().toInt(&ok);
  return ok && year > 0 && year < 9999 ? year : 0;
}

QString NewYearFilePath() {
  const ClsWrap* wrap = ModCommon::CurrentWrap();
  const int year = OpenYear();
  if (!wrap || year == 0) return QString();
  return ProgramFolder::WrapFilePath(wrap->Named, year + 1);
}

namespace {

// The next year's lock, taken as a copy of the program that opens that year takes it: held from
// the question whether it is in use until the new file is in place, no other copy opens the year
// and writes into the file being replaced, or leaves its log beside the new one. Nothing, with
// *refused saying why, when a running program holds it or it cannot be used (nothing would keep
// another copy off the year then).
std::unique_ptr<Platform::HeldLock> HoldNextYear(QString* refused) {
  const ClsWrap next(ModCommon::CurrentWrap()->Named, OpenYear() + 1);
  const QString path = ModAccountWrap::LockFilePath(next);
  Platform::LockAttempt attempt = Platform::TryLockFile(path);
  if (attempt.outcome == Platform::LockOutcome::Unobtainable) {
    *refused = QStringLiteral("the next year's lock cannot be used: ") + path + QStringLiteral(": ") +
               ModLockClaim::ReasonText(attempt.error);
  } else if (!attempt.lock) {
    *refused = QStringLiteral("the next year is in use: ") + NewYearFilePath();
  }
  return std::move(attempt.lock);
}

// Keeps the next year's file, about to be replaced, as a listed backup. One that is damaged (cut
// short, overwritten, empty) gives no backup, nor does one holding what the program never made,
// which no restore takes back; refusing would leave the user no road to make the year again: it is
// kept apart as it stands instead, never listed or offered as a backup, and *apartLines says where
// and why. *kept names the file kept either way.
bool KeepReplacedYear(const QString& setName, const QString& target, const QString& named, QString* why,
                      QString* inTheWay, QString* kept, QString* apartLines) {
  QString toUser;
  QString notOwn;
  if (ModBackup::KeepBeforeReplacing(setName, target, named, why, &toUser, kept, &notOwn)) return true;
  QString aside;
  QString lines;
  if (!notOwn.isEmpty()) {
    ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("frmCreateNew.CreateNew"),
                                            QStringLiteral("the year file replaced is not of the program's schema, kept apart: ") +
                                                target + QStringLiteral("   ") + *why));
    // Sound, and held here: its log, where it has one, goes into it before its bytes are kept.
    if (!DbFiles::Settle(target, why)) return false;
    aside = ModBackup::NotOwnAsidePath(setName, named);
    lines = ModBackup::NotOwnKeptLines(QStringLiteral("被覆盖的年度账套"), notOwn, aside);
  } else {
    QString damage;
    // A file that passes the check failed for another reason, told as it was; so does one another
    // program has open, whose log would be played into the new year.
    if (!toUser.isEmpty() || DbFiles::HasCompanions(target) || ModBackup::IsSoundDatabase(target, &damage)) {
      if (inTheWay) *inTheWay = toUser;
      return false;
    }
    ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("frmCreateNew.CreateNew"),
                                            QStringLiteral("the year file replaced is damaged, kept apart: ") + target +
                                                QStringLiteral("   ") + damage));
    aside = ModBackup::DamagedAsidePath(setName, named);
    lines = QStringLiteral("被覆盖的年度账套已损坏，没有列为备份，另存为：") + aside;
  }
  const QString folder = ModBackup::BackFolder(setName);
  if (!ModCommon::CreateFolder(folder)) return Fail(why, QStringLiteral("cannot create ") + folder);
  if (!ModCommon::CopyWhole(target, aside, why)) {
    if (inTheWay) {
      *inTheWay = ModFile::HasRoomFor(target, folder) ? ModBackup::Unwritable(aside) : InTheWay::kDiskFull + folder;
    }
    return false;
  }
  *kept = aside;
  *apartLines = lines;
  return true;
}

// CreateNew with the next year's lock held by the caller. A year found open refuses with the
// user's text in *refusal.
bool CreateHeld(const QString& setName, bool overwrite, QString* error, QString* inTheWay, QString* kept,
                QString* keptApart, QString* refusal, bool* damaged = nullptr) {
  if (!ModRights::CurrentUserMay(ModRights::Operation::NewYear)) return Fail(error, ModRights::kRefusal);
  const QString target = NewYearFilePath();
  if (target.isEmpty()) return Fail(error, QStringLiteral("no open set with a fiscal year"));
  if (QFileInfo::exists(target) && !overwrite) return Fail(error, QStringLiteral("the file exists: ") + target);
  Platform::StepDone("newyear.begun");

  // The copy is made and prepared under a name no chooser lists; only a finished year file takes
  // the real name.
  const QString building = WorkNames::NewYear(target);
  // Everything a copy can leave beside the new file; a journal left by a killed run would
  // otherwise be played into the next copy of that name.
  auto discard = [&building] {
    QFile::remove(building);
    DbFiles::RemoveCompanions(building);
  };
  discard();
  // The open file is copied through the database engine, so the copy is consistent even though
  // the file is open.
  if (!Database::Connection().CopyTo(building)) {
    const QString why = Database::Connection().LastError();
    discard();
    return Fail(error, QStringLiteral("copy: ") + why);
  }
  // The engine copies a damaged page as it finds it, and meets it only where a later read steps
  // on it: a year made from the copy would carry the damage on as a sound year. The copy is judged
  // whole, as a backup is, before anything is made of it.
  QString damage;
  if (!ModBackup::IsSoundDatabase(building, &damage)) {
    discard();
    if (damaged) *damaged = true;
    return Fail(error, QStringLiteral("the copy of the open year is damaged: ") + damage);
  }

  Platform::StepDone("newyear.copied");
  QString path = building;
  std::unique_ptr<DbConnection> copy = Database::GetTemplateConnect(path, Database::TemplateKind);
  bool ok = copy != nullptr;
  QString why = ok ? QString() : QStringLiteral("cannot open ") + building;
  if (ok && !copy->Begin()) {
    ok = false;
    why = copy->LastError();
  }
  if (ok) {
    ok = PrepareCopy(*copy, setName, &why, refusal);
    if (ok && !copy->Commit()) {
      ok = false;
      why = copy->LastError();
    }
    if (!ok) copy->Rollback();
  }
  Database::ReleaseConnection(copy);
  // The copy keeps the open file's write-ahead log mode: what the preparation committed must be
  // in the file itself before it moves, or the log left behind under the old name takes it along.
  if (ok && !DbFiles::Settle(building, &why)) ok = false;

  if (ok) Platform::StepDone("newyear.prepared");
  // A journal or log of the file being replaced would be taken for the new file's and played into
  // it: the file is settled first, so that it stays whole until the rename replaces it. A year file
  // being replaced is kept as a listed backup, as a restore keeps the file it replaces (a wrong Yes
  // loses nothing), and the keeping settles it; otherwise what a file no longer there left is settled.
  if (ok && QFileInfo(target).isDir()) {
    // No rename puts a file in a folder's place: the user reads what stands there.
    ok = false;
    why = QStringLiteral("a folder stands where the next year's file is: ") + target;
    if (inTheWay) *inTheWay = Database::YearFolderLine(target);
  } else if (ok && QFileInfo::exists(target)) {
    const QString named = QStringLiteral("_") + QString::number(OpenYear() + 1) + QStringLiteral("覆盖前");
    QString path;
    ok = KeepReplacedYear(ModCommon::CurrentWrap()->Named, target, named, &why, inTheWay, &path, keptApart);
    if (ok && kept) *kept = path;
    if (ok) Platform::StepDone("newyear.kept");
  } else if (ok) {
    ok = DbFiles::Settle(target, &why);
  }
  if (ok) {
    // A rename replaces an existing file in one step: the old next-year file stays whole until
    // the new one is complete.
    std::error_code code;
    std::filesystem::rename(std::filesystem::path(building.toStdString()), std::filesystem::path(target.toStdString()),
                            code);
    if (!code) ModCommon::SyncToDisk(QFileInfo(target).absolutePath(), true);
    if (code) {
      ok = false;
      why = QStringLiteral("cannot move the new year file into place: ") + QString::fromStdString(code.message());
    }
  }
  if (!ok) {
    discard();
    return Fail(error, why);
  }
  return true;
}

}  // namespace

bool CreateNew(const QString& setName, bool overwrite, QString* error, QString* inTheWay, QString* kept) {
  std::unique_ptr<Platform::HeldLock> held;
  if (!NewYearFilePath().isEmpty()) {
    QString refused;
    held = HoldNextYear(&refused);
    if (!held) return Fail(error, refused);
  }
  QString refusal;
  QString keptApart;
  return CreateHeld(setName, overwrite, error, inTheWay, kept, &keptApart, &refusal);
}

namespace {

Outcome CarryIntoNextYear() {
  const NextYearCarry::Outcome carried = NextYearCarry::Carry();
  if (!carried.done) {
    // The open year found damaged is told with its remedy, once: no carry mends it.
    if (ModCommon::ToldDamage(QStringLiteral("NextYearCarry.Carry"))) return Outcome::Refused;
    ModCommon::ShowMsg(carried.refused, Msg::OKOnly + Msg::Exclamation);
    return Outcome::Refused;
  }
  ModCommon::ShowMsg(carried.told.join(QLatin1Char('\n')), Msg::OKOnly + Msg::Information);
  return Outcome::Carried;
}

// Asked once more before the next year's work goes.
QString OverwriteWarning(int next, const std::optional<NextYearCarry::Holding>& holding) {
  const QString work = holding ? QStringLiteral("的%1张凭证和结账").arg(holding->vouchers) : QStringLiteral("的凭证和结账");
  return QStringLiteral("覆盖后，现有%1年度账套%2都不再保留，只能从覆盖前的备份恢复。确定要覆盖吗？").arg(next).arg(work);
}

}  // namespace

Outcome Confirm(const QString& setName) {
  // Before the overwrite question: a refused role is asked nothing.
  if (!ModRights::Check(ModRights::Operation::NewYear)) return Outcome::Refused;
  ModCommon::BeginRead();
  const QString name = setName.trimmed();
  if (ModCreateWrap::RefusedSetName(name)) return Outcome::Refused;
  const QString target = NewYearFilePath();
  bool overwrite = false;
  std::unique_ptr<Platform::HeldLock> held;
  if (!target.isEmpty()) {
    // The user is at hand: a lock another computer's copy left on the next year is his to take
    // over, as on opening that year.
    const ClsWrap next(ModCommon::CurrentWrap()->Named, OpenYear() + 1);
    Platform::LockAttempt attempt =
        ModAccountWrap::ClaimYearLock(ModAccountWrap::LockFilePath(next), QStringLiteral("继续生成新年度账套"));
    switch (attempt.outcome) {
      case Platform::LockOutcome::Held:
        ModAccountWrap::TellWrapInUse(next, attempt.host);
        return Outcome::Refused;
      case Platform::LockOutcome::OtherComputer:
        return Outcome::Refused;
      case Platform::LockOutcome::Unobtainable:
        ModAccountWrap::TellWrapLockUnusable(ModAccountWrap::LockFilePath(next), attempt.error,
                                             QStringLiteral("生成新年度账套"));
        return Outcome::Refused;
      case Platform::LockOutcome::Taken:
        held = std::move(attempt.lock);
        break;
    }
  }
  // A folder in the next year's place replaces nothing: the copy names it when it reaches it.
  overwrite = !target.isEmpty() && QFileInfo(target).isDir();
  if (!target.isEmpty() && QFileInfo(target).isFile()) {
    // A year corrected after its next year was made is carried into that year, which keeps its
    // work; making the next year anew throws that work away, and is the answer one Enter never gives.
    QString unread;
    const std::optional<NextYearCarry::Holding> holding = NextYearCarry::ReadHolding(target, &unread);
    if (!holding) ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("frmCreateNew.Holding"), target + QStringLiteral("   ") + unread));
    const int answer = ModCommon::MsgBox(NextYearCarry::Question(OpenYear(), holding), Msg::YesNoCancel + Msg::Question,
                                         QStringLiteral("提示信息"));
    if (answer == Msg::Yes) return CarryIntoNextYear();
    if (answer != Msg::No) return Outcome::Declined;
    if (!holding || holding->vouchers > 0 || holding->closedThrough > 0) {
      if (ModCommon::MsgBox(OverwriteWarning(OpenYear() + 1, holding), Msg::YesNo + Msg::Question + Msg::DefaultButton2,
                            QStringLiteral("提示信息")) != Msg::Yes) {
        return Outcome::Declined;
      }
    }
    overwrite = true;
  }
  QString why;
  QString inTheWay;
  QString kept;
  QString refusal;
  QString keptApart;
  bool damaged = false;
  if (!CreateHeld(name, overwrite, &why, &inTheWay, &kept, &keptApart, &refusal, &damaged)) {
    ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("frmCreateNew.CreateNew"), why));
    // A year found damaged, in its copy or by a read of it, is told with its remedy, once: making
    // the next year again cannot mend it.
    if (damaged) {
      ModCommon::TellDamage(QStringLiteral("frmCreateNew.CreateNew"));
      return Outcome::Failed;
    }
    if (ModCommon::ToldDamage(QStringLiteral("frmCreateNew.CreateNew"))) return Outcome::Failed;
    if (!refusal.isEmpty()) {
      ModCommon::ShowMsg(refusal, Msg::OKOnly + Msg::Exclamation);
      return Outcome::Refused;
    }
    ModCommon::ShowMsg(InTheWay::Under(QStringLiteral("生成新年度账套失败，没有生成新年度账套。"), inTheWay),
                       Msg::OKOnly + Msg::Exclamation);
    return Outcome::Failed;
  }
  // The year it replaced is a listed backup now: the user is told where, to find it again.
  QStringList lines;
  if (!kept.isEmpty()) {
    lines << (keptApart.isEmpty() ? QStringLiteral("被覆盖的年度账套已备份为：") + kept : keptApart);
  }
  // A year after the one made keeps the openings it was carried with, from a year no longer there
  // as it stood: nothing carries them again unless the user makes that year anew.
  const int made = OpenYear() + 1;
  const bool afterStays = QFileInfo::exists(ProgramFolder::WrapFilePath(ModCommon::CurrentWrap()->Named, made + 1));
  lines << ModYearsApart::Lines(ModYearsApart::ReplacedBy::NewYear, made, false, afterStays);
  ModCommon::ShowMsg(InTheWay::Under(QStringLiteral("已生成新年度账套，请重新登录系统。"), lines.join(QLatin1Char('\n'))),
                     Msg::OKOnly + Msg::Information);
  return Outcome::Created;
}

}  // namespace ModNewYear
