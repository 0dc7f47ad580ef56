#pragma once

#include <QString>

// What a writer tells when it meets another copy of the program at work on the same set: the one
// place of those texts, so that each writer names what the other copy did in the same words. The
// writer has written nothing (docs/writers.md lists each writer with its text).
namespace PeriodMoved {

// "账套【<set>】的<y>年<read>期已被其它程序结账" when the month read has been closed since (`now`
// later than `read`), "账套【<set>】的<y>年<now>期已被其它程序反结账" when a month before it has been
// reopened; the set is the open one.
QString What(int year, int read, int now);

// "由于<What>，所以无法<action>。"
QString Refusal(int year, int read, int now, const QString& action);

// "由于账套【<set>】的<y>年<period>期正由其它程序结账，所以无法<action>，请在结账完成后重试。": the month was
// being closed by another copy while this writer read it.
QString ClosingUnderWay(int year, int period, const QString& action);

// "账套【<set>】被其它程序使用，请关闭后重试。": another copy held the set's file longer than
// the wait for it.
QString InUse(const QString& set);
// The same for the set of the shared connection's file.
QString InUse();

// "该凭证已被其它程序删除。": the voucher the user acts on is no longer stored.
QString VoucherDeleted();

// "账套【<set>】正在被其它程序恢复，请在恢复完成后重试。": another copy is between the renames of a
// restore of the set.
QString RestoreUnderWay(const QString& set);

}  // namespace PeriodMoved
