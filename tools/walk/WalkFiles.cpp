#include "walk/WalkFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <map>
#include <set>

#include "accountsets/AccountWrap.h"
#include "accountsets/WrapDelete.h"
#include "accountsets/WrapFiles.h"
#include "accountsets/WrapOpen.h"
#include "accountsets/WrapRename.h"
#include "admin/Backup.h"
#include "admin/BackupTarget.h"
#include "admin/Restore.h"
#include "accountsets/SetIdentity.h"
#include "admin/SetTransfer.h"
#include "data/DamagedYear.h"
#include "data/ProgramFolder.h"
#include "tools/BookInvariants.h"

namespace WalkFiles {

using Walk::Session;
using Walk::StepResult;
using Walk::WalkRng;

namespace {

const QString kRecovered = QStringLiteral("损坏恢复");
const QString kImported = QStringLiteral("导入");
const QString kExported = QStringLiteral("导出");

QString Stem(const QString& set, int year) { return set + QLatin1Char('_') + QString::number(year); }

// A backup of the open year, kept by the walk; false when the backup failed.
bool TakeBackup(const QString& path, Session& session) {
  const QString digest = BookInvariants::ContentDigest();
  if (!ModBackup::Backup(path)) return false;
  session.backups.push_back({path, session.Year(), digest, session.SetName(), ModAccountWrap::SetIdInside(path)});
  return true;
}

// Where the walk goes on once its set or year is gone: another year of its set, else the last
// year of the first set left.
void StayOnAYearLeft(Session& session) {
  if (QFileInfo::exists(ProgramFolder::WrapFilePath(session.SetName(), session.Year()))) return;
  QStringList years = ModAccountWrap::GetWrapYears(session.SetName());
  if (years.isEmpty()) {
    const QStringList sets = ModAccountWrap::GetWrapList();
    if (sets.isEmpty()) return;
    session.SetSet(sets.first());
    years = ModAccountWrap::GetWrapYears(sets.first());
  }
  if (!years.isEmpty()) session.SetYear(years.last().toInt());
}

// The program's questions on the way are answered by the step's draws, a no now and then: the
// user who said no asks again, as one who wants the year back does.
ModRestore::Outcome RestoreUntilAnswered(const ClsWrap& wrap, const QString& backup) {
  ModRestore::Outcome r = ModRestore::Outcome::Cancelled;
  for (int tries = 0; tries < 20 && r == ModRestore::Outcome::Cancelled; ++tries) {
    r = ModRestore::RestoreUnopened(wrap, ModBackup::ChosenTarget(backup));
  }
  return r;
}

const char* RestoredName(ModRestore::Outcome r) {
  static const char* names[] = {"not allowed", "refused", "cancelled", "in use", "failed", "restored"};
  return names[static_cast<int>(r)];
}

}  // namespace

StepResult Recover(WalkRng& rng, Session& session) {
  const QString set = session.SetName();
  const int year = session.Year();
  // The set's own backups: those of the identity its years carry, where both say one. A set deleted
  // leaves its backups behind under its name, and a set later given that name (renamed to it, or
  // imported beside the set it became and given an identity of its own) is not that set: the
  // program refuses them as another set's, as it told the user.
  const QString setId = ModAccountWrap::SetIdOfOtherYears(set, 0);
  const auto own = [&](const Session::Backup& b) {
    return setId.isEmpty() || b.id.isEmpty() ? b.set == set : b.id == setId;
  };
  std::vector<Session::Backup> kept;
  for (const Session::Backup& b : session.backups)
    if (own(b) && b.year == year && QFileInfo::exists(b.path)) kept.push_back(b);
  StepResult result{QStringLiteral("%1 %2").arg(set).arg(year), QString(), true, {}};
  if (kept.empty() || rng.Chance(10)) {
    if (!TakeBackup(ModBackup::DefaultBackupPath(set), session)) {
      result.outcome = QStringLiteral("no backup");
      result.changes = false;
      return result;
    }
    kept.push_back(session.backups.back());
  }
  const Session::Backup chosen = rng.Chance(70) ? kept.back() : rng.Pick(kept);
  result.what += QStringLiteral(" from ") + QFileInfo(chosen.path).fileName();

  session.Close();
  const QString file = ProgramFolder::WrapFilePath(set, year);
  const qint64 how = rng.Between(1, 3);
  {
    QFile damaged(file);
    if (!damaged.open(QIODevice::ReadWrite)) {
      result.faults << kRecovered + QStringLiteral(": 年度文件无法打开来损坏: ") + file;
      return result;
    }
    if (how == 1) damaged.resize(damaged.size() / 3);
    if (how == 2) damaged.resize(0);
    if (how == 3) damaged.write(QByteArray(100, 'Z'));
  }
  static const char* hows[] = {"", "cut short", "emptied", "header overwritten"};
  result.what += QStringLiteral(", ") + QString::fromLatin1(hows[how]);

  const ClsWrap wrap(set, year);
  {
    // The opening, as the chooser makes it: the damaged year is kept for the offer of its restore.
    const Database::DamagedYearCatch caught;
    if (ModAccountWrap::OpenWrap(wrap)) {
      result.faults << kRecovered + QStringLiteral(": 损坏(%1)的年度文件照样打开了: ").arg(QString::fromLatin1(hows[how])) + file;
      return result;
    }
    if (caught.Path().isEmpty()) {
      result.faults << kRecovered + QStringLiteral(": 损坏(%1)的年度文件打不开，却没有说它已损坏").arg(QString::fromLatin1(hows[how]));
    }
  }
  const ModRestore::Outcome r = RestoreUntilAnswered(wrap, chosen.path);
  result.outcome = QString::fromLatin1(RestoredName(r));
  if (r != ModRestore::Outcome::Restored) {
    result.faults << kRecovered + QStringLiteral(": 从它自己的备份恢复没有成功(%1): ").arg(result.outcome) + chosen.path;
    return result;
  }
  if (!session.Open()) {
    result.faults << kRecovered + QStringLiteral(": 恢复后账套无法打开");
  } else if (BookInvariants::ContentDigest() != chosen.digest) {
    result.faults << kRecovered + QStringLiteral(": 恢复后的年度与备份时的内容不同: ") + chosen.path;
  }
  return result;
}

StepResult BackupElsewhere(WalkRng& rng, Session& session) {
  const QString folder = ProgramFolder::Path() + (rng.Chance(50) ? QStringLiteral("/别处/U盘") : QStringLiteral("/别处/我的 备份"));
  QDir().mkpath(folder);
  const QString path = ModBackup::FreshBackupPath(folder, session.SetName());
  const bool ok = TakeBackup(path, session);
  return {path.mid(ProgramFolder::Path().size() + 1), ok ? QStringLiteral("done") : QStringLiteral("failed"), false, {}};
}

StepResult RenameSet(WalkRng& rng, Session& session) {
  const QString typed = rng.Pick(std::vector<QString>{QStringLiteral("漫步账套"), QStringLiteral("漫步账套乙"),
                                                      QStringLiteral(" 漫步账套丙 "), QStringLiteral("漫步'账套"),
                                                      QString(), QStringLiteral("漫步/账套")});
  const bool inUse = rng.Chance(15);
  const QString from = session.SetName();
  if (!inUse) session.Close();
  QString renamed;
  const bool ok = ModAccountWrap::RenameSet(typed, ClsWrap(from, session.Year()), &renamed);
  if (ok) session.Rename(renamed);
  if (!session.IsOpen()) session.Open();
  return {QStringLiteral("%1 to \"%2\"%3").arg(from, typed, inUse ? QStringLiteral(" (open)") : QString()),
          ok ? QStringLiteral("renamed") : QStringLiteral("refused"), ok, {}};
}

StepResult DeleteYear(WalkRng& rng, Session& session) {
  const QStringList sets = ModAccountWrap::GetWrapList();
  if (sets.isEmpty()) return {QString(), QStringLiteral("no set"), false, {}};
  QStringList others = sets;
  others.removeAll(session.SetName());
  const QString set = !others.isEmpty() && rng.Chance(70) ? others[static_cast<int>(rng.Between(0, others.size() - 1))]
                                                          : sets[static_cast<int>(rng.Between(0, sets.size() - 1))];
  const QStringList years = ModAccountWrap::GetWrapYears(set);
  if (years.isEmpty() || (sets.size() == 1 && years.size() == 1)) return {set, QStringLiteral("the last year left"), false, {}};
  const int year = years[static_cast<int>(rng.Between(0, years.size() - 1))].toInt();
  const bool inUse = set == session.SetName() && rng.Chance(20);
  if (!inUse) session.Close();
  const ModAccountWrap::DeleteResult r = ModAccountWrap::DeleteWrap(ClsWrap(set, year));
  static const char* names[] = {"refused", "cancelled", "year deleted", "set deleted", "failed"};
  const bool deleted = r == ModAccountWrap::DeleteResult::YearDeleted || r == ModAccountWrap::DeleteResult::SetDeleted;
  if (deleted) {
    // A year gone is no longer one of a pair of years the rules compare.
    std::erase_if(session.openingsApart, [&](const Session::YearOf& y) {
      return y.first == set && (r == ModAccountWrap::DeleteResult::SetDeleted || y.second == year || y.second == year - 1);
    });
    StayOnAYearLeft(session);
  }
  if (!session.IsOpen()) session.Open();
  return {QStringLiteral("%1 %2%3").arg(set).arg(year).arg(inUse ? QStringLiteral(" (open)") : QString()),
          QString::fromLatin1(names[static_cast<int>(r)]), deleted, {}};
}

StepResult Export(WalkRng&, Session& session) {
  const QString folder = ProgramFolder::Path() + QStringLiteral("/导出/") + QString::number(session.exports.size() + 1);
  QString why;
  QString held;
  if (!ModSetTransfer::ExportData(folder, &why, &held)) return {folder, QStringLiteral("failed: ") + why, false, {}};
  StepResult result{QStringLiteral("into ") + QFileInfo(folder).fileName(), QStringLiteral("exported"), false, {}};
  Session::Export e;
  e.folder = folder;
  e.openingsApart = session.openingsApart;
  for (const QString& set : ModAccountWrap::GetWrapList()) {
    for (const QString& year : ModAccountWrap::GetWrapYears(set)) {
      const QString stem = Stem(set, year.toInt());
      const QString copy = BookInvariants::FileDigest(folder + QLatin1Char('/') + set + QLatin1Char('/') + stem + QStringLiteral(".qzr"));
      if (copy.isEmpty() || copy != BookInvariants::FileDigest(ProgramFolder::WrapFilePath(set, year.toInt()))) {
        result.faults << kExported + QStringLiteral(": 导出的 %1 与账套里的不同").arg(stem);
      }
      e.digests[stem] = copy;
    }
  }
  session.exports.push_back(e);
  return result;
}

namespace {

// The content of each year file of the set, by year.
std::map<int, QString> YearDigests(const QString& set) {
  std::map<int, QString> digests;
  for (const QString& year : ModAccountWrap::GetWrapYears(set))
    digests[year.toInt()] = BookInvariants::FileDigest(ProgramFolder::WrapFilePath(set, year.toInt()));
  return digests;
}

// The years before each year the program said, in the lines under an import's outcome, no longer
// carry their openings into it: where the year after stays, and where the year before does.
std::set<int> SaidApart(const QStringList& lines) {
  static const QRegularExpression said[] = {
      QRegularExpression(QStringLiteral("\\d{4}年度账套已经存在，它的期初余额是生成新年度账套时从当时的(\\d{4})年度结转的")),
      QRegularExpression(QStringLiteral("\\d{4}年度账套的期初余额是导入的年度文件中的期初余额，它们是生成新年度账套时从当时的(\\d{4})年度结转的"))};
  std::set<int> years;
  for (const QString& text : lines) {
    for (const QRegularExpression& line : said) {
      for (auto it = line.globalMatch(text); it.hasNext();) years.insert(it.next().captured(1).toInt());
    }
  }
  return years;
}

// The import puts the export's year files over the set's file by file and leaves the set's other
// years as they are. A year and the next stand as they stood when both are unchanged, as they stood
// at the export when both came from it, and apart from each other when one is of the export and
// the other of another time: nothing made one from the other, and the program must have said so.
QStringList NoteImportedApart(const QString& set, const QStringList& stems, const std::map<int, QString>& before,
                              const Session::Export& e, const QStringList& told, Session& session) {
  const std::map<int, QString> after = YearDigests(set);
  const std::set<int> said = SaidApart(told);
  const auto unchanged = [&](int year) {
    const auto b = before.find(year);
    const auto a = after.find(year);
    return b != before.end() && a != after.end() && b->second == a->second;
  };
  const auto exported = [&](int year) { return stems.contains(Stem(set, year)); };
  QStringList faults;
  for (const auto& [year, digest] : after) {
    if (!after.count(year + 1) || (unchanged(year) && unchanged(year + 1))) continue;
    const Session::YearOf pair{set, year};
    const bool both = exported(year) && exported(year + 1);
    const bool apart = both ? e.openingsApart.count(pair) > 0 : true;
    if (!both && !said.count(year)) {
      faults << kImported + QStringLiteral(": 导入后%1与%2年度不再相接，导入却没有说").arg(year).arg(year + 1);
    }
    if (apart) {
      session.openingsApart.insert(pair);
    } else {
      session.openingsApart.erase(pair);
    }
  }
  return faults;
}

}  // namespace

StepResult Import(WalkRng& rng, Session& session) {
  if (session.exports.empty()) return {QString(), QStringLiteral("nothing exported"), false, {}};
  const Session::Export& e = rng.Chance(60) ? session.exports.back() : rng.Pick(session.exports);
  QStringList sets;
  for (const auto& [stem, digest] : e.digests) {
    const QString set = ModSetTransfer::SetNameOfStem(stem);
    if (!sets.contains(set)) sets << set;
  }
  if (sets.isEmpty()) return {e.folder, QStringLiteral("no set in it"), false, {}};
  const QString set = sets[static_cast<int>(rng.Between(0, sets.size() - 1))];
  QStringList stems;
  for (const auto& [stem, digest] : e.digests)
    if (ModSetTransfer::SetNameOfStem(stem) == set) stems << stem;
  // The converter runs with no set open; now and then the walk's own set is still open, and in use.
  const bool inUse = set == session.SetName() && rng.Chance(15);
  if (!inUse) session.Close();
  const std::map<int, QString> before = YearDigests(set);
  // The years here carry another identity than the export's: the export is another set's (the set
  // this one was split from by an earlier import beside it), and is refused.
  const QString here = ModAccountWrap::SetIdOfOtherYears(set, 0);
  bool another = false;
  for (const QString& stem : stems) {
    const QString id = ModAccountWrap::SetIdInside(e.folder + QLatin1Char('/') + set + QLatin1Char('/') + stem + QStringLiteral(".qzr"));
    another = another || (!here.isEmpty() && !id.isEmpty() && id != here);
  }
  const ModSetTransfer::ImportOutcome r = ModSetTransfer::ImportSets(e.folder, stems);
  static const char* names[] = {"imported", "missing", "in use", "failed", "refused"};
  StepResult result{QStringLiteral("%1 from %2%3").arg(set, QFileInfo(e.folder).fileName(), inUse ? QStringLiteral(" (open)") : QString()),
                    QString::fromLatin1(names[static_cast<int>(r.result)]), r.result == ModSetTransfer::ImportResult::Done, {}};
  if (r.result == ModSetTransfer::ImportResult::Done) {
    for (const QString& stem : stems) {
      const int year = stem.right(4).toInt();
      const QString file = ProgramFolder::WrapFilePath(set, year);
      // Brought in beside the set it became, the set took an identity of its own: the file differs
      // from its export there, and no other set may carry what it carries.
      if (!r.identity.isEmpty()) {
        const QString other = ModAccountWrap::FindSetCarrying(ModAccountWrap::SetIdInside(file), set).set;
        if (!other.isEmpty()) result.faults << kImported + QStringLiteral(": 导入后的 %1 与账套 %2 带有同一账套标识").arg(stem, other);
        continue;
      }
      if (BookInvariants::FileDigest(file) != e.digests.at(stem)) {
        result.faults << kImported + QStringLiteral(": 导入后的 %1 与导出时的内容不同").arg(stem);
      }
    }
    result.faults << NoteImportedApart(set, stems, before, e, r.apart, session);
  } else if (another && r.result == ModSetTransfer::ImportResult::Refused) {
    result.changes = false;
  } else if (!inUse && r.result != ModSetTransfer::ImportResult::InUse) {
    result.faults << kImported + QStringLiteral(": 导出的账套导入不了(%1): %2").arg(result.outcome, r.why);
  }
  if (!session.IsOpen()) session.Open();
  return result;
}

}  // namespace WalkFiles
