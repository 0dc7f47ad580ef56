#pragma once

#include <QString>
#include <optional>

// Whether the voucher an asset card's window opened the editor for may still be stored for the
// card: the card must be on file, an acquisition needs a card without its voucher yet, and a
// disposal needs a card not disposed yet. Read inside the
// voucher's writing transaction, where no other copy of the program can delete or dispose of the
// card before the voucher names it.
namespace ModCardVoucher {

// Why the voucher of `gdzcMode` ("GDZCAdd" or "GDZCCut") may not be stored for card `cardId`, not
// shown; "" when it may, and for every other mode. Nothing when the card could not be read.
std::optional<QString> Refusal(const QString& gdzcMode, const QString& cardId);

}  // namespace ModCardVoucher
