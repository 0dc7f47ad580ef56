#include "periodend/AdjustRateInput.h"

#include "accounts/AccountLookups.h"
#include "data/BusyText.h"
#include "vouchers/ModBillType.h"

namespace AdjustRateInput {
namespace {

Refusal Unread() {
  return {ModCommon::ReadFailureText(QStringLiteral("调汇失败，请重试。"), QStringLiteral("AdjustRateInput")),
          Field::AccountCode};
}

}  // namespace

bool IsGainLossCode(const QString& code) {
  // The leading digits as a number: "05503" counts as 5503, and text after the digits is ignored.
  const QString head = code.trimmed().left(4);
  qsizetype digits = 0;
  while (digits < head.size() && head.at(digits).isDigit()) ++digits;
  const int value = head.left(digits).toInt();
  return value == 5503 || value == 1901;
}

std::optional<Refusal> Check(const Options& options) {
  const QString code = options.accountCode.trimmed();
  if (!options.makeVouchers && !options.showReport) return Refusal{QStringLiteral("请选择操作项目。"), Field::None};
  if (options.makeVouchers && options.accountCode.isEmpty()) {
    return Refusal{QStringLiteral("请输入汇兑损益科目代码。"), Field::AccountCode};
  }
  if (!(options.accountCode.isEmpty() && !options.makeVouchers) && !IsGainLossCode(options.accountCode)) {
    return Refusal{QStringLiteral("请输入汇兑损益科目代码，合法的损益科目代码为（5503，1901）或者该科目的明细科目。"),
                   Field::AccountCode};
  }
  if (!options.makeVouchers) return std::nullopt;
  // A chart that cannot be read tells nothing of the account: said as what it is.
  const std::optional<bool> exists = ModAccount::AccountExistsChecked(code);
  if (!exists) return Unread();
  if (!*exists) return Refusal{QStringLiteral("该汇兑损益科目代码不存在，请重新输入。"), Field::AccountCode};
  const std::optional<bool> leaf = ModAccount::IsLeafAccountChecked(code);
  if (!leaf) return Unread();
  if (!*leaf) return Refusal{QStringLiteral("请选择明细科目。"), Field::AccountCode};
  if (options.summary.trimmed().isEmpty()) return Refusal{QStringLiteral("请输入凭证摘要。"), Field::Summary};
  return std::nullopt;
}

std::optional<QString> CheckBillType(const QString& typeName) {
  if (ModBillType::GetBillTypeCode(typeName, 0) >= 0) return std::nullopt;
  // The code lookup answers alike for every kind of failure; the user needs to know which one.
  const std::optional<QStringList> names = ModBillType::GetBillTypeNames();
  if (!names) return QStringLiteral("凭证类型无法读取。");
  if (names->isEmpty()) return QStringLiteral("本账套没有设置凭证类型。");
  if (typeName.trimmed().isEmpty()) return QStringLiteral("请选择凭证类型。");
  return QStringLiteral("凭证类型：") + typeName + QStringLiteral("不存在，请重新选择。");
}

}  // namespace AdjustRateInput
