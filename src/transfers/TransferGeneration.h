#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <vector>

class ClsAutoBillMaster;

// Generation of the transfer vouchers of the open set's current period: one voucher per scheme,
// replacing the one the scheme made earlier in the month. Each scheme is one transaction: its old
// voucher goes (with the gap in its type's numbers closed) and its new voucher comes together, or
// nothing of that scheme changes. The figures are read inside that transaction, after the
// removal, so a scheme sees the books without its own earlier voucher and with the vouchers the
// schemes before it made in this run.
namespace ModAutoBill {

// What became of one scheme.
struct SchemeResult {
  enum class Outcome {
    OutsidePeriod,  // its months do not hold the current period: nothing changed
    NoAmount,       // fewer than two lines carry an amount: its earlier voucher is removed, none made
    Generated,      // the new voucher is saved in place of the earlier one
    SaveFailed,     // the database refused a step: nothing changed
    PeriodMoved,    // another copy closed or reopened a month since the run read the period:
                    // nothing changed
    Failed,         // lines without an amount, or an earlier voucher that is reversed (Errors):
                    // nothing changed
  };

  qint32 SchemeId = 0;
  QString Name;
  Outcome Result = Outcome::Failed;
  // What the result box shows for the scheme: one line, or one line per error.
  QString Text;
  // "第n条分录发生错误:<reason>" per failing line, or the scheme's own reason; empty unless Failed.
  QStringList Errors;
  qint32 RemovedNo = 0;  // the number the earlier voucher of the month had; 0 when there was none
  qint32 VoucherId = 0;  // the voucher made (Generated)
  qint32 VoucherNo = 0;
};

struct GenerationResult {
  std::vector<SchemeResult> Schemes;
  // The user's role may not generate transfers: no scheme ran, nothing changed.
  bool NotAllowed = false;
  // The set's period or year could not be read, which has been shown: no scheme ran, nothing to say.
  bool Told = false;
  // The result box's text: the schemes' texts in order, joined with CR LF.
  QString Text() const;
};

// Generates the schemes in order (each loaded with its lines; their computed members are filled).
// With autoPost the vouchers are saved posted (status 2) with the current user as reviewer and
// poster, dated the last day of the period. A scheme that fails is rolled back alone, its texts
// written to the error log, and the others go on. Shows nothing: the caller shows Text().
GenerationResult GenerateAutoBills(std::vector<ClsAutoBillMaster>& schemes, bool autoPost);

}  // namespace ModAutoBill
