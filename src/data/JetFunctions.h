#pragma once

struct sqlite3;

// The date and text functions the program's queries were written with (month, year, day, cdate,
// format, switch, mid, len, now), registered on every connection so that queries stay close to how
// they read. Three cannot be: ISNULL, LEFT and RIGHT are words of this SQL's own grammar. Write
// "x IS NULL" (ifnull(sum(x),0) for iif(isnull(sum(x)),0,sum(x))), substr(x,1,n) for left(x,n)
// and substr(x,-n) for right(x,n).
namespace JetFunctions {

bool Register(sqlite3* db);

}  // namespace JetFunctions
