#pragma once

#include <QDate>
#include <QString>
#include <optional>

// Whether the voucher an asset card's window opened the editor for may still be stored for the
// card: the card must be on file, an acquisition needs a card without its voucher yet, and a
// disposal needs a card not disposed yet and no run of a month after its date that charged the
// card, nor a month of its date whose run is still to charge it (ModDisposal::RunsRefusal). Read inside the
// voucher's writing transaction, where no other copy of the program can delete or dispose of the
// card before the voucher names it.
namespace ModCardVoucher {

// A card's acquisition and disposal voucher ids as the open year's file holds them, each an
// expression over a TBL_GLInfo row: 0 for a voucher made before the file's year began (the
// acquisition of a card that came in before it, the disposal of a card that came in and went out
// before it). Such a voucher is in an earlier year's file, and its id, the vouchers of this file
// numbering from 1 again, would name one that has nothing to do with the card. Files of older
// releases kept those ids into the next year.
#define QUORVANE_YEAR_START "(SELECT substr(ifnull(max(AWI_ZTQYRQ), ''), 1, 10) FROM TBL_AccountWrapInfo)"
inline constexpr const char* kOwnAddBillId =
    "(CASE WHEN substr(ifnull(GLI_GDZCInDate, ''), 1, 10) >= " QUORVANE_YEAR_START
    " THEN ifnull(GLI_GDZCAddBillId, 0) ELSE 0 END)";
inline constexpr const char* kOwnCutBillId =
    "(CASE WHEN substr(ifnull(GLI_GDZCInDate, ''), 1, 10) >= " QUORVANE_YEAR_START
    " OR substr(ifnull(GLI_GDZCCutDate, ''), 1, 10) >= " QUORVANE_YEAR_START
    " THEN ifnull(GLI_GDZCCutBillId, 0) ELSE 0 END)";
#undef QUORVANE_YEAR_START

// Why the voucher of `gdzcMode` ("GDZCAdd" or "GDZCCut") may not be stored for card `cardId`, a
// disposal taking the card out on `cutDate`; not shown; "" when it may, and for every other mode.
// Nothing when the card could not be read.
std::optional<QString> Refusal(const QString& gdzcMode, const QString& cardId, const QDate& cutDate);

}  // namespace ModCardVoucher
