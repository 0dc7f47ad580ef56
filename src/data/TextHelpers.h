#pragma once

#include <QString>

namespace ModCommon {

// The last day of the month as two characters ("28".."31"). A year or month that does not read as
// a number, or a month outside 1..12, is reported as an internal error and gives "".
QString GetLastDay(int year, int month);
QString GetLastDay(const QString& year, const QString& month);

// Length in bytes of the Chinese code page (GBK): characters from 128 up count two, others one.
int GetByteLength(const QString& text);

// Collapses doubled slashes after the scheme ("abcd://host//dir" -> "abcd://host/dir"): the first
// six characters are left alone, the rest gets one left-to-right pass of "//" -> "/".
QString FixUrl(const QString& address);

// As ECMAScript's encodeURI: unreserved and reserved characters stay, everything else becomes
// the upper-case %XX escapes of its UTF-8 bytes.
QString EncodeUri(const QString& text);

// Whether the text reads as a date in any of the forms users type.
bool IsDateText(const QString& text);

}  // namespace ModCommon
