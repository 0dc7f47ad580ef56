#pragma once

#include <QString>
#include <QStringList>

// What is said once a year's file has been replaced by another copy of it (a restore, an import, a
// new year made again from the year before) while the set's neighbouring years stayed as they
// were: a year's openings are carried from the year before when the new year is made, and nothing
// carries them again afterwards. The year after keeps openings carried from the replaced year as it
// stood then; the replaced year keeps the openings its copy brought, carried from the year before
// as that year stood then. Each line names the years and the remedy: "生成新年度账套" from the
// earlier year.
namespace ModYearsApart {

enum class ReplacedBy { Restore, Import, NewYear };

// The remedy: "请在<year>年度[12期结账后]使用结账时的“生成新年度账套”功能，在问到<year+1>年度账套已经存在时
//选择“是”：…", which carries the year into the next one and keeps that year's work.
QString CarryAgainRemedy(int year, bool afterDecember);

// The lines for the replaced `year`: one where the year before stays (`yearBeforeStays`), one where
// the year after does (`nextYearStays`), in that order. A new year is carried from the year before
// as it stands, so only the year after it can stay apart. `setName` leads each line where given (an
// import of several sets); a restore speaks of the open set and gives none.
QStringList Lines(ReplacedBy by, int year, bool yearBeforeStays, bool nextYearStays,
                  const QString& setName = QString());

}  // namespace ModYearsApart
