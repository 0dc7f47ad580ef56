#pragma once

#include <QString>
#include <QtGlobal>

// One line of a transfer scheme (a row of TBL_AutoBillDetail): the account, the side and the way
// its amount is found. A plain record; the last seven members are worked out by a generation run
// and mean something only within it.
class ClsAutoBillDetail {
 public:
  // Transfer modes (ABD_Kind).
  static constexpr qint16 TransferIn = 1;          // "转入": a share of the scheme's transfer total
  static constexpr qint16 OutOfBalance = 2;        // "按比例转出余额": a share of the closing balance
  static constexpr qint16 OutOfMovement = 3;       // "按比例转出发生额": a share of the period's net movement
  static constexpr qint16 OutByFormula = 4;        // "按公式转出": the value of BaseStatment
  // Sides (ABD_Direct).
  static constexpr qint16 Debit = 1;
  static constexpr qint16 Credit = 2;

  // The mode's label as the editor's list shows it; "" for a number that is no mode.
  static QString KindLabel(int kind) {
    switch (kind) {
      case TransferIn: return QStringLiteral("转入");
      case OutOfBalance: return QStringLiteral("按比例转出余额");
      case OutOfMovement: return QStringLiteral("按比例转出发生额");
      case OutByFormula: return QStringLiteral("按公式转出");
      default: return QString();
    }
  }
  static bool IsTransferOut(int kind) { return kind == OutOfBalance || kind == OutOfMovement || kind == OutByFormula; }

  qint32 ID = 0;        // ABD_ID; 0 until stored
  qint32 MasterId = 0;  // the scheme's ABM_ID
  QString Explanation;
  QString AccountCode;
  qint16 Direct = 0;  // Debit or Credit
  qint16 Kind = 0;
  bool Include = true;  // stored, read by nothing
  // Percent of the balance, movement or transfer total. The editor takes whole numbers; a
  // fraction (a third of the total, say) is kept as it is.
  double Present = 0;
  qint16 RateID = 0;  // stored, read by nothing
  QString BaseStatment;      // the formula of an OutByFormula line
  QString DefaultStatment;   // kept and shown, never evaluated
  QString QuantityStatment;  // the quantity formula; "" or "0" for none
  QString ProjectID;
  QString CustomerID;
  QString ClerkID;
  QString DepartID;

  // Worked out by a generation run, on the line's side only.
  double DebitAmount = 0;
  double CreditAmount = 0;
  double QuanDebitAmount = 0;
  double QuanCreditAmount = 0;
  double CurrDebitAmount = 0;
  double CurrCreditAmount = 0;
  double RateAmount = 0;
};
