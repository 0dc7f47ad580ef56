#include "accountsets/WrapHome.h"

#include <QDate>
#include <vector>

#include "accountsets/AccountWrap.h"
#include "data/Amount.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "data/ModLog.h"
#include "data/SqlText.h"

namespace ModWrapHome {

bool ReadCorInfo(QStringList* values) {
  values->clear();
  const auto rows = Database::GetRecordset(QStringLiteral("SELECT * FROM TBL_ConCorInfo"));
  if (!rows) {
    ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("frmAccountWrapInfo.ShowCorInfo"), Database::LastError()));
    ModCommon::ShowInternalError();
    return false;
  }
  if (rows->RecordCount() < 1) return true;
  static const char* const columns[] = {
      "CON_CoName", "CON_CoCorporation", "CON_CoRegisterMoney", "CON_CoRegisterAdress", "CON_CoSetUpDate",
      "CON_CoCode", "CON_CoRegNumber",   "CON_CoType",          "CON_CoBank",           "CON_CoBankAdress",
      "CON_CoFax",  "CON_CoPostCode",    nullptr,               "CON_CoNaturalMoney",   "CON_CoGetPerson",
      "CON_CoGetAdress"};
  for (const char* column : columns) {
    if (!column) {
      // The set's own start date, whatever the unit's row says; unread, it leaves no facts to show.
      const std::optional<QString> start = ModAccountWrap::AccountWrap().ReadStartDate();
      if (!start) {
        values->clear();
        return false;
      }
      *values << *start;
      continue;
    }
    // A fact never filled in reads as not filled, whether it is an empty text or no value at all.
    const QString text = rows->Value(0, QString::fromLatin1(column)).ToString();
    *values << (text.isEmpty() ? kNotFilled : text);
  }
  return true;
}

QString GetCaption(const QString& text, int length) {
  if (length < 4 || text.size() <= length) return text;
  return text.left(length - 4) + QStringLiteral("......");
}

namespace {

// The rows of one period made from the vouchers dated before `before`: per account, the lines on it
// and on every account below it, netted to one side. The period's old rows go first.
bool AppendOpeningRows(const Recordset& accounts, const QString& before, int period,
                       std::vector<DbStatement>* statements) {
  statements->emplace_back(QStringLiteral("DELETE FROM TBL_Rest WHERE RST_Range=?"), DbParams{period});
  for (int r = 0; r < accounts.RecordCount(); ++r) {
    const QString code = accounts.Value(r, 0).ToString();
    QString pattern = code;
    const auto sums = Database::GetRecordset(
        QStringLiteral("SELECT sum(A.DTL_DebitAmount),sum(A.DTL_CreditAmount),sum(A.DTL_CurrencyDebit),"
                       "sum(A.DTL_CurrencyCredit),sum(A.DTL_QuantityDebit),sum(A.DTL_QuantityCredit) "
                       "FROM TBL_BillDetail A,TBL_BillMaster B WHERE A.DTL_AccountCode LIKE ? ESCAPE '\\' "
                       "AND B.VCH_EnterDate<? AND A.DTL_MasterId=B.VCH_MasterId"),
        {ModCommon::SqlLikeEncode(pattern) + QLatin1Char('%'), before});
    if (!sums) return false;
    DbParams values{code};
    for (int pair = 0; pair < 3; ++pair) {
      // Amounts to the cent; quantities as they are, fractions and size kept.
      const int digits = pair == 2 ? 6 : 2;
      const double debit = Amount::Round(sums->Value(0, pair * 2).ToDouble(), digits);
      const double credit = Amount::Round(sums->Value(0, pair * 2 + 1).ToDouble(), digits);
      values.push_back(debit > credit ? Amount::Round(debit - credit, digits) : 0.0);
      values.push_back(credit > debit ? Amount::Round(credit - debit, digits) : 0.0);
    }
    values.push_back(period);
    statements->emplace_back(
        QStringLiteral("INSERT INTO TBL_Rest(RST_AccId,RST_DebitAmountQM,RST_CreditAmountQM,RST_CurrencyDebitQM,"
                       "RST_CurrencyCreditQM,RST_QuantityDebitQM,RST_QuantityCreditQM,RST_Range) VALUES(?,?,?,?,?,?,?,?)"),
        std::move(values));
  }
  return true;
}

}  // namespace

bool startWrap(const StartWrapOptions& options) {
  const ClsAccountWrap& set = ModAccountWrap::AccountWrap();
  const QString startText = set.GetStartDate();
  const QDate start = QDate::fromString(startText, QStringLiteral("yyyy-MM-dd"));
  auto fail = [](const QString& why) {
    ModLog::WriteErrorLog(ModLog::ErrorLine(QStringLiteral("frmAccountWrapInfo.startWrap"), why));
    ModCommon::ShowInternalError();
    return false;
  };
  if (!start.isValid()) return fail(QStringLiteral("the set has no start date"));
  const auto accounts = Database::GetRecordset(QStringLiteral("SELECT ACC_Code FROM TBL_Account ORDER BY ACC_Code"));
  if (!accounts) return fail(Database::LastError());

  const int period = start.month() - 1;
  std::vector<DbStatement> statements;
  if (!AppendOpeningRows(*accounts, startText, period, &statements)) return fail(Database::LastError());
  if (options.fromOpeningVouchers && period > 0) {
    // The year opening is made once: rows of period 0 that exist (typed, imported or carried from
    // the year before) stay as they are.
    const auto yearOpening = Database::GetRecordset(QStringLiteral("SELECT RST_AccId FROM TBL_Rest WHERE RST_Range=0 LIMIT 1"));
    if (!yearOpening) return fail(Database::LastError());
    if (yearOpening->RecordCount() == 0 &&
        !AppendOpeningRows(*accounts, QDate(start.year(), 1, 1).toString(QStringLiteral("yyyy-MM-dd")), 0, &statements)) {
      return fail(Database::LastError());
    }
  }
  // The balances, the started mark, the closed periods and the posting go together or not at all.
  statements.emplace_back(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_StartStatus=TRUE"));
  statements.emplace_back(QStringLiteral("UPDATE TBL_Range SET Flag=TRUE WHERE Range<?"), DbParams{start.month()});
  if (options.fromOpeningVouchers) {
    statements.emplace_back(QStringLiteral("UPDATE TBL_BillMaster SET VCH_Status=2 WHERE VCH_EnterDate<?"),
                            DbParams{startText});
  }
  if (!Database::ExecuteBatch(statements)) return fail(Database::LastError());
  ModCommon::MsgBox(QStringLiteral("已结束初始化。"), Msg::OKOnly + Msg::Information, QStringLiteral("提示信息"));
  return true;
}

}  // namespace ModWrapHome
