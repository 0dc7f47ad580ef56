#include "assets/CardVoucher.h"

#include "assets/Disposal.h"
#include "data/Database.h"
#include "vouchers/BillStore.h"

namespace ModCardVoucher {

std::optional<QString> Refusal(const QString& gdzcMode, const QString& cardId, const QDate& cutDate) {
  const bool disposal = gdzcMode == ModBill::kAssetCutMode;
  if (!disposal && gdzcMode != ModBill::kAssetAddMode) return QString();
  const auto card = Database::GetRecordset(
      QStringLiteral("SELECT ifnull(GLI_IsClean, 0), ifnull(GLI_GDZCCutBillId, 0), ifnull(GLI_GDZCAddBillId, 0) "
                     "FROM TBL_GLInfo WHERE GLI_GDZCId = ?"),
      {cardId});
  if (!card) return std::nullopt;
  // Deleted meanwhile, with its acquisition voucher: a voucher now would move an asset the books
  // no longer hold.
  if (card->RecordCount() == 0) return QStringLiteral("该固定资产不存在，可能已被删除。");
  // Disposed meanwhile by another window: a second disposal would take the cost out twice and
  // leave the first voucher linked to nothing.
  if (disposal && (card->Value(0, 0).ToInt() == 1 || card->Value(0, 1).ToInt64() != 0)) {
    return QStringLiteral("该固定资产已清理，不能再减少。");
  }
  if (disposal) return ModDisposal::RunsRefusal(cardId, cutDate);
  // Given its acquisition voucher meanwhile by another window: a second one would bring the cost in
  // twice and leave the first voucher linked to nothing.
  if (!disposal && card->Value(0, 2).ToInt64() != 0) return QStringLiteral("该固定资产已生成凭证，不能重复生成。");
  return QString();
}

}  // namespace ModCardVoucher
