#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

// Dates travel through SQL as 'yyyy-MM-dd' text; these read the date forms users and stored data
// carry ("2009-03-31", "2009-3-31", "2009/3/31", "2009.3.31", "2009年3月31日", optionally
// followed by a time "hh:mm[:ss]").
namespace DateText {

std::optional<QDateTime> ParseDateTime(const QString& text);
std::optional<QDate> ParseDate(const QString& text);
// 'yyyy-MM-dd', the form every date is written to SQL in.
QString Iso(const QDate& date);

}  // namespace DateText
