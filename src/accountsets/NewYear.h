#pragma once

#include <QString>

class ClsWrap;

// Rolls the open set into its next fiscal year: <set>_<year+1>.qzr beside the open year file, a
// consistent copy of it with no vouchers and no balances but the closing figures of the year's
// last closed period as the new year's opening position (period 0), every period open, the year
// one higher and the start date the first of January. The open file is only read.
namespace ModNewYear {

// The open set's year as a number; 0 when no set is open or its year is not a number.
int OpenYear();

// <set>_<year+1>.qzr for the open set; "" when no set is open or its year is not a number.
QString NewYearFilePath();

enum class Outcome {
  Created,   // "已生成新年度账套，请重新登录系统。" has been shown (with where a replaced year was kept)
  Refused,   // the user's role, the name, the target file in use, or a month of the year open (the
             // year as it was copied): its message was shown; nothing written
  Declined,  // the user kept the existing year file
  Carried,   // the year's closing was carried into the existing next year, which kept its work; told
  Failed,    // nothing of the new year is left on disk; the user has been told
};

// What the new year, or its carry into a next year on file, tells when the year holds month `month`
// open: reopened by another copy meanwhile, or its close of December not yet committed.
QString OpenYearRefusal(int month);

// The confirm of the new-year window for the (trimmed) set name in the name box: the name check,
// the question when the next year's file exists (carry into it, make it anew, or neither), the copy
// or the carry, and the message.
Outcome Confirm(const QString& setName);

// The copy and its preparation alone. Builds under a temporary name and moves the finished file
// into place (over an existing one only when `overwrite`, which is first kept as a listed backup);
// on any failure (a role that may not make the new year among them, before anything is written,
// and a year whose copy holds a month open)
// the temporary file goes and the answer is false, with the reason in *error and,
// where a file stands in the way of that backup, the user's line naming it in *inTheWay. The
// replaced year's kept copy, where one was made, in *kept.
bool CreateNew(const QString& setName, bool overwrite, QString* error = nullptr, QString* inTheWay = nullptr,
               QString* kept = nullptr);

}  // namespace ModNewYear
