#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace ModCommon {

// The form in which any text goes between single quotes in SQL: every "'" doubled.
QString SqlEncode(const QString& text);
// Undoes SqlEncode: every "''" back to "'".
QString SqlDecode(const QString& text);

// Makes user text safe inside the quotes of a LIKE pattern: quotes doubled, and the backslash and
// the wildcards % and _ escaped with a backslash. The argument is replaced by the result as well.
// The pattern literal must be followed by LikeEscape for SQLite to honour the escapes, e.g.
//   "... LIKE '%" + SqlLikeEncode(t) + "%'" + LikeEscape
QString SqlLikeEncode(QString& text);
inline const QString LikeEscape = QStringLiteral(" ESCAPE '\\'");
// The whole pattern for "contains the typed text": '%<text>%' ESCAPE '\', ready to follow LIKE.
QString LikeContains(const QString& text);

// The whole pattern for "begins with the typed text": '<text>%' ESCAPE '\', ready to follow LIKE.
QString LikePrefix(const QString& text);

// Fills positional placeholders: the template is cut at every "{", and each cut after the first
// takes the next value in turn, dropping the placeholder's digits and closing brace. The number
// inside the braces only tells how many characters to drop, so values go in order of appearance.
// Nothing when there are fewer values than placeholders or a placeholder is cut short.
std::optional<QString> FormatText(const QString& tmpl, const QStringList& values);

}  // namespace ModCommon
