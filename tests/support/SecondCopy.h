#pragma once

// A second copy of the program at work on a set while the first is caught at one of its steps
// (PausedChild): it opens a year of the set and saves vouchers into it. And what is asked of a
// year file once both copies are done.

#include <QDate>
#include <QString>
#include <functional>

#include "accountsets/AccountWrap.h"
#include "accountsets/WrapOpen.h"
#include "data/DbCheck.h"
#include "data/DbConnection.h"
#include "support/TwoLineVoucher.h"

inline constexpr int kSecondCopyVouchers = 5;

// Opens the year as the chooser does and saves kSecondCopyVouchers vouchers into it one by one,
// then runs `meanwhile` (a wait for the other copy, say) with the set still open, and closes it.
// How many vouchers it was told saved; 0 when the set would not open.
inline int OpenAndSaveVouchers(const ClsWrap& wrap, const std::function<void()>& meanwhile = {}) {
  if (!ModAccountWrap::OpenWrap(wrap)) return 0;
  int saved = 0;
  for (qint32 id = 1; id <= kSecondCopyVouchers; ++id) {
    if (ModBill::InsertBill(TwoLineVoucher(id, 3, id, QDate(wrap.Yeared, 1, 15), "1001", "1002", 100))) ++saved;
  }
  if (meanwhile) meanwhile();
  ModAccountWrap::CloseWrap();
  return saved;
}

// The vouchers a year file holds; -1 when it cannot be read.
inline int VoucherCount(const QString& path) {
  DbConnection db;
  if (!db.Open(path)) return -1;
  const auto rows = db.Query(QStringLiteral("SELECT count(*) FROM TBL_BillMaster"));
  return rows && rows->RecordCount() == 1 ? rows->Value(0, 0).ToInt() : -1;
}

// Why the file fails the engine's integrity check or its foreign-key check; empty when it passes.
inline QString WhyUnsound(const QString& path) {
  DbConnection db;
  QString why;
  if (!DbCheck::IsSound(db, path, &why)) return why;
  const auto orphans = db.Query(QStringLiteral("PRAGMA foreign_key_check"));
  if (!orphans) return db.LastError();
  return orphans->RecordCount() == 0 ? QString() : QStringLiteral("rows refer to rows that are not there");
}
