/*
 * Plays random steps on the chart of accounts and on the master data: parties, departments,
 * clerks, currencies and projects. Each step draws what to do, picks a row or makes up an id,
 * fills an entry as the editor would and hands it to the module's own save or delete. The answer
 * comes back as text in a StepResult that counts as a change only on success. Picks are made by
 * row number from ordered queries, so the same draws on the same data land on the same rows.
 */
#include "walk/WalkChart.h"

#include "accounts/AccountCode.h"
#include "accounts/AccountDelete.h"
#include "accounts/AccountEntry.h"
#include "accounts/AccountLookups.h"
#include "accounts/ClsAccount.h"
#include "data/Database.h"
#include "data/Recordset.h"

namespace WalkChart {
namespace {

using Walk::StepResult;
using Walk::WalkRng;

const char* SaveName(ModAccountEntry::SaveResult r) {
  // Indexed by the enum's value: the texts must keep the order of SaveResult and cover each of its
  // values.
  static const char* names[] = {"saved", "refused", "declined", "failed"};
  return names[static_cast<int>(r)];
}

// The editor's entry for an account as it stands, as the window fills it when opened to edit.
AccountEntry EntryOf(const ClsAccount& account) {
  AccountEntry e;
  e.mode = QStringLiteral("EDIT");
  e.code = account.AccountCode();
  e.name = account.AccountName();
  // Worked out from the code, not read from the account.
  e.categoryIndex = ModAccountEntry::CategoryIndexOfCode(account.AccountCode());
  // Blank fields get the editor's values: no currency becomes RMB, rate type 0 becomes 3, and any
  // side other than 2 becomes 1.
  e.currencyCode = account.CurrencyType().isEmpty() ? QStringLiteral("RMB") : account.CurrencyType();
  e.rateType = account.RateType() == 0 ? 3 : account.RateType();
  e.side = account.DebitCredit() == 2 ? 2 : 1;
  e.quantity = account.IsQuantityCheck();
  e.unit = account.Unit();
  e.customer = account.IsCustomerCheck();
  e.department = account.IsDepartmentCheck();
  e.employee = account.IsEmployeeCheck();
  e.project = account.IsProjectCheck();
  e.currentAccount = account.IsWLHS();
  return e;
}

// A leaf of the chart: mostly one that carries voucher lines.
QString PickLeaf(WalkRng& rng, bool used) {
  // The two queries differ in more than scope: the first lists codes found on voucher lines, the
  // second lists accounts with none below them. There a longer code sorts after its own beginning
  // ('100101' after '1001'), so the > test keeps an account from matching itself.
  const auto rows = Database::GetRecordset(
      used ? QStringLiteral("SELECT DISTINCT DTL_AccountCode FROM TBL_BillDetail ORDER BY 1")
           : QStringLiteral("SELECT a.ACC_Code FROM TBL_Account a WHERE NOT EXISTS (SELECT 1 FROM TBL_Account c "
                            "WHERE c.ACC_Code > a.ACC_Code AND substr(c.ACC_Code, 1, length(a.ACC_Code)) = a.ACC_Code) "
                            "ORDER BY 1"));
  if (!rows || rows->RecordCount() == 0) return {};
  // Between includes both ends, hence the count less one.
  return rows->Value(static_cast<int>(rng.Between(0, rows->RecordCount() - 1)), 0).ToString();
}

// A sub-account under `parent`: the next free code of the level below, named after it.
StepResult AddChild(WalkRng& rng, const QString& parent) {
  const std::vector<int> lengths = ModAccount::LevelLengths();
  // Adds up level lengths until they cover the parent's code. With lengths 4, 2, 2 a parent of 6
  // digits stops at reach 6 and level 2, so the child gets 2 more digits. A parent of 5 digits
  // overshoots to 6, and one of 8 has used up the levels; both are turned away.
  int reach = 0;
  size_t level = 0;
  while (level < lengths.size() && reach < parent.size()) reach += lengths[level++];
  if (reach != parent.size() || level >= lengths.size()) return {parent, QStringLiteral("no level below"), false, {}};
  const int width = lengths[level];
  QString code;
  // Takes the lowest free number from 1 to 99: under 1001, with 100101 taken, it gives 100102.
  for (int n = 1; n < 100 && code.isEmpty(); ++n) {
    const QString candidate = parent + QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0'));
    if (!ModAccount::AccountExists(candidate)) code = candidate;
  }
  if (code.isEmpty()) return {parent, QStringLiteral("no free code"), false, {}};
  const std::optional<ClsAccount> above = ModAccount::GetAccount(parent);
  // Starts from the parent's settings, or from a blank entry when the parent cannot be read; mode,
  // code and name are then replaced.
  AccountEntry e = above ? EntryOf(*above) : AccountEntry{};
  e.mode = QStringLiteral("NEW");
  e.code = code;
  // The digits of the new level and a drawn number: child 100102 with draw 57 ends in 0257.
  e.name = QStringLiteral("漫步") + code.right(width) + QString::number(rng.Between(0, 99));
  // Mostly as the user leaves the editor's defaults; the program keeps the child as the parent is.
  if (rng.Chance(70)) {
    // Clears what was copied from the parent. In the other cases the copied flags, unit and
    // currency stay; category and side stay in both.
    e.customer = e.department = e.employee = e.project = e.currentAccount = false;
    e.quantity = false;
    e.unit.clear();
    e.rateType = 3;
    e.currencyCode = QStringLiteral("RMB");
  }
  const ModAccountEntry::Save saved = ModAccountEntry::SaveEntry(e);
  return {QStringLiteral("child %1 under %2").arg(code, parent), QString::fromLatin1(SaveName(saved.result)),
          saved.result == ModAccountEntry::SaveResult::Saved, {}};
}

// Changes one thing and leaves the rest of the entry as the account has it, so a refusal can be
// put down to that one change.
StepResult Edit(WalkRng& rng, const QString& code) {
  const std::optional<ClsAccount> account = ModAccount::GetAccount(code);
  if (!account) return {code, QStringLiteral("not found"), false, {}};
  AccountEntry e = EntryOf(*account);
  QString what;
  switch (rng.Between(0, 2)) {
    case 0:
      // Builds on the present name, so an account renamed several times gains a digit each time.
      e.name = account->AccountName() + QString::number(rng.Between(0, 9));
      what = QStringLiteral("renamed");
      break;
    case 1:
      e.currencyCode = QStringLiteral("USD");
      // Either of the two rate types other than 3, which goes with RMB in this file's entries.
      e.rateType = rng.Chance(50) ? 2 : 1;
      what = QStringLiteral("made foreign");
      break;
    default:
      e.quantity = true;
      e.unit = QStringLiteral("件");
      what = QStringLiteral("kept by quantity");
      break;
  }
  const ModAccountEntry::Save saved = ModAccountEntry::SaveEntry(e);
  return {code + QLatin1Char(' ') + what, QString::fromLatin1(SaveName(saved.result)),
          saved.result == ModAccountEntry::SaveResult::Saved, {}};
}

}  // namespace

StepResult Account(WalkRng& rng, Walk::Session&) {
  // 1..40 adds a sub-account, 41..75 edits, 76..100 deletes.
  const qint64 road = rng.Between(1, 100);
  if (road <= 40) {
    // Mostly a code that has voucher lines, so the child often goes under an account already in
    // use.
    const QString parent = PickLeaf(rng, rng.Chance(85));
    if (parent.isEmpty()) return {QString(), QStringLiteral("no leaf"), false, {}};
    return AddChild(rng, parent);
  }
  if (road <= 75) {
    const QString code = PickLeaf(rng, rng.Chance(50));
    if (code.isEmpty()) return {QString(), QStringLiteral("no leaf"), false, {}};
    return Edit(rng, code);
  }
  // Leans the other way, to leaves of the whole chart, though codes with voucher lines still come
  // up and test the refusal.
  const QString code = PickLeaf(rng, rng.Chance(30));
  if (code.isEmpty()) return {QString(), QStringLiteral("no leaf"), false, {}};
  const ModAccount::DeleteResult r = ModAccount::DeleteAccount(code, rng.Chance(50));
  static const char* names[] = {"deleted", "cancelled", "refused"};
  return {code + QStringLiteral(" deleted"), QString::fromLatin1(names[static_cast<int>(r)]),
          r == ModAccount::DeleteResult::Deleted, {}};
}

}  // namespace WalkChart

#include "masterdata/ClerkEntry.h"
#include "masterdata/CustomerEntry.h"
#include "masterdata/DepartmentEntry.h"
#include "masterdata/ProjectDelete.h"
#include "masterdata/ProjectEntry.h"
#include "masterdata/RateEntry.h"

namespace WalkChart {
namespace {

const char* SavedName(ModMasterData::SaveResult r) {
  static const char* names[] = {"saved", "refused", "failed"};
  return names[static_cast<int>(r)];
}

const char* DeletedName(ModMasterData::DeleteResult r) {
  static const char* names[] = {"deleted", "in use", "declined", "failed", "not allowed"};
  return names[static_cast<int>(r)];
}

// An id of the table, or a new one of the same form.
QString PickId(WalkRng& rng, const QString& sql, const QString& fresh, bool existing) {
  // With an empty or unreadable table the fresh id comes back even when an existing one was asked
  // for. The caller then renames or deletes an id that is not there, and the module has to answer
  // for it. A number is drawn only when a row is picked.
  const auto rows = Database::GetRecordset(sql);
  if (existing && rows && rows->RecordCount() > 0)
    return rows->Value(static_cast<int>(rng.Between(0, rows->RecordCount() - 1)), 0).ToString();
  return fresh;
}

}  // namespace

// The account itself counts when no longer code begins with its own: 1701 with nothing below gives
// 1701, while 1002 with 100201 and 100202 below gives 100201. If the query fails, the code passed
// in is given back.
QString LeafUnder(const QString& code) {
  const auto leaf = Database::GetValue(
      QStringLiteral("SELECT a.ACC_Code FROM TBL_Account a WHERE substr(a.ACC_Code, 1, length(?1)) = ?1 AND NOT EXISTS "
                     "(SELECT 1 FROM TBL_Account c WHERE c.ACC_Code > a.ACC_Code AND "
                     "substr(c.ACC_Code, 1, length(a.ACC_Code)) = a.ACC_Code) ORDER BY a.ACC_Code LIMIT 1"),
      {code});
  return leaf && !leaf->IsNull() ? leaf->ToString() : code;
}

StepResult MasterData(WalkRng& rng, Walk::Session&) {
  // Parties get 4 draws in 10; departments, clerks and currencies get 2 each. Action and suffix
  // are drawn before the kind is looked at, so currencies use up those draws too, though they only
  // ever add.
  const qint64 kind = rng.Between(1, 10);
  const qint64 action = rng.Between(1, 100);  // 1..40 add, 41..75 rename, 76..100 delete
  const bool existing = action > 40;
  const QString suffix = QString::number(rng.Between(1, 40));
  if (kind <= 4) {
    CustomerEntry e;
    // Fresh ids run from K1001 to K1040, so suffix 7 gives K1007. Few ids mean that an add can
    // meet one already stored, still passed to SaveCustomer as new.
    e.id = PickId(rng, QStringLiteral("SELECT CTM_Id FROM tbl_Customer ORDER BY 1"),
                  QStringLiteral("K1%1").arg(suffix.toInt(), 3, 10, QLatin1Char('0')), existing);
    if (action > 75) {
      const ModMasterData::DeleteResult r = ModCustomer::DeleteAfterChecks(e.id);
      return {QStringLiteral("party %1 deleted").arg(e.id), QString::fromLatin1(DeletedName(r)),
              r == ModMasterData::DeleteResult::Deleted, {}};
    }
    e.name = QStringLiteral("漫步单位") + e.id + suffix;
    e.type = rng.Chance(50) ? 1 : 2;
    const ModMasterData::SaveOutcome r = ModCustomer::SaveCustomer(e, !existing);
    return {QStringLiteral("party %1 %2").arg(e.id, existing ? QStringLiteral("renamed") : QStringLiteral("added")),
            QString::fromLatin1(SavedName(r.result)), r.result == ModMasterData::SaveResult::Saved, {}};
  }
  if (kind <= 6) {
    DepartmentEntry e;
    // Adding 10 gives D11 to D50, two digits throughout.
    e.id = PickId(rng, QStringLiteral("SELECT Dpt_Id FROM TBL_Department ORDER BY 1"),
                  QStringLiteral("D%1").arg(suffix.toInt() + 10, 2, 10, QLatin1Char('0')), existing);
    if (action > 75) {
      const ModMasterData::DeleteResult r = ModDepartment::DeleteAfterChecks(e.id);
      return {QStringLiteral("department %1 deleted").arg(e.id), QString::fromLatin1(DeletedName(r)),
              r == ModMasterData::DeleteResult::Deleted, {}};
    }
    e.name = QStringLiteral("漫步部门") + suffix;
    const ModMasterData::SaveOutcome r = ModDepartment::SaveDepartment(e, !existing);
    return {QStringLiteral("department %1 %2").arg(e.id, existing ? QStringLiteral("renamed") : QStringLiteral("added")),
            QString::fromLatin1(SavedName(r.result)), r.result == ModMasterData::SaveResult::Saved, {}};
  }
  if (kind <= 8) {
    ClerkEntry e;
    // Adding 100 gives E101 to E140, three digits throughout.
    e.id = PickId(rng, QStringLiteral("SELECT CLK_Id FROM TBL_Clerk ORDER BY 1"),
                  QStringLiteral("E%1").arg(suffix.toInt() + 100, 3, 10, QLatin1Char('0')), existing);
    if (action > 75) {
      const ModMasterData::DeleteResult r = ModClerk::DeleteAfterChecks(e.id);
      return {QStringLiteral("clerk %1 deleted").arg(e.id), QString::fromLatin1(DeletedName(r)),
              r == ModMasterData::DeleteResult::Deleted, {}};
    }
    e.name = QStringLiteral("漫步职员") + suffix;
    const ModMasterData::SaveOutcome r = ModClerk::SaveClerk(e, !existing);
    return {QStringLiteral("clerk %1 %2").arg(e.id, existing ? QStringLiteral("renamed") : QStringLiteral("added")),
            QString::fromLatin1(SavedName(r.result)), r.result == ModMasterData::SaveResult::Saved, {}};
  }
  // A new currency with its rate, as the rate editor adds one.
  RateEntry e;
  e.mode = QStringLiteral("NEW");
  const char* codes[] = {"EUR", "JPY", "GBP"};
  const char* names[] = {"欧元", "日元", "英镑"};
  // One index serves both arrays, so a code keeps its own name; the two must stay in step. The
  // names need fromUtf8, as fromLatin1 would garble them.
  const int c = static_cast<int>(rng.Between(0, 2));
  e.code = QString::fromLatin1(codes[c]);
  e.name = QString::fromUtf8(names[c]);
  // The date is fixed, so drawing a currency again offers the same code and day a second time.
  e.date = QDate(2009, 1, 1);
  // Drawn apart from the currency, so any of the three rates can go with any code.
  e.rate = rng.Pick(std::vector<QString>{QStringLiteral("7.8"), QStringLiteral("0.0712"), QStringLiteral("9.1")});
  const ModRateEntry::Save saved = ModRateEntry::SaveRate(e);
  return {QStringLiteral("currency %1 at %2").arg(e.code, e.rate), saved.saved ? QStringLiteral("saved") : QStringLiteral("refused"),
          saved.saved, {}};
}

StepResult Project(WalkRng& rng, Walk::Session&) {
  const qint64 action = rng.Between(1, 100);  // 1..40 add, 41..75 rename, 76..100 delete
  const QString suffix = QString::number(rng.Between(1, 40));
  const auto ids = Database::GetRecordset(QStringLiteral("SELECT PRJ_Id FROM TBL_Project ORDER BY 1"));
  // Picked before the action is looked at, so adding uses up this draw as well. With no projects
  // yet it stays empty, and a rename or delete turns into an add below.
  const QString existing = ids && ids->RecordCount() > 0 ? ids->Value(static_cast<int>(rng.Between(0, ids->RecordCount() - 1)), 0).ToString() : QString();
  if (action > 75 && !existing.isEmpty()) {
    // As the list sees it: a project with sub-projects shows them under it.
    const auto children = Database::GetValue(QStringLiteral("SELECT count(*) FROM TBL_Project WHERE PRJ_ParentId = ?"), {existing});
    // A count that cannot be read is taken as no sub-projects.
    const bool hasSub = children && children->ToInt64() > 0;
    const ModProjectDelete::Result r = ModProjectDelete::DeleteProject(existing, hasSub);
    static const char* names[] = {"deleted", "refused", "cancelled", "failed"};
    return {QStringLiteral("project %1 deleted").arg(existing), QString::fromLatin1(names[static_cast<int>(r)]),
            r == ModProjectDelete::Result::Deleted, {}};
  }
  ProjectEntry e;
  if (action > 40 && !existing.isEmpty()) {
    e.mode = QStringLiteral("EDIT");
    e.id = existing;
  } else {
    e.mode = QStringLiteral("NEW");
    const QStringList parents = ModProjectEntry::ParentNames().value_or(QStringList());
    // With no parents to offer, the chance is not drawn and the project goes to the top level;
    // otherwise some still go there.
    e.parentName = parents.isEmpty() || rng.Chance(30) ? ModProjectEntry::kNoParent : parents[static_cast<int>(rng.Between(0, parents.size() - 1))];
    // PW01 to PW40, so an add can meet an id already taken, and the save decides.
    e.id = QStringLiteral("PW%1").arg(suffix.toInt(), 2, 10, QLatin1Char('0'));
  }
  e.name = QStringLiteral("漫步项目") + suffix;
  const ModProjectEntry::Save r = ModProjectEntry::SaveProject(e);
  return {QStringLiteral("project %1 %2").arg(e.id, e.mode == QLatin1String("NEW") ? QStringLiteral("added under ") + e.parentName
                                                                                  : QStringLiteral("renamed")),
          r.saved ? QStringLiteral("saved") : QStringLiteral("refused"), r.saved, {}};
}

}  // namespace WalkChart
