#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <vector>

// One fixed-asset card in memory: a plain record of the register's columns, named as the columns
// without their prefix. Dates and the two rate figures are texts, as stored. A new card holds
// empty texts and zeros.
class ClsGLInfo {
 public:
  enum class SaveMode { AddNew, Update };
  // Where the accumulated depreciation comes from (GLI_LJZJTyped).
  enum class Typed {
    No = 0,        // the program's: the months depreciated times the monthly amount, following every
                   // correction of cost, life, residual rate and in-date
    Yes = 1,       // typed by the user from the old books: it stays through every correction, the
                   // months left of the life sharing out what it leaves
    Standing = 2,  // typed with no month of the life left after it: it stands for good, and no
                   // month (the life's last came before it) takes anything more
  };

  QString GDZCId;
  QString GDZCName;
  int GDZCType = 0;     // category (asset category list entry)
  int GDZCAddType = 0;  // acquisition method
  int GDZCUseType = 0;  // use status
  QString GDZCInDate;   // yyyy-MM-dd
  QString GDZCEndDate;  // yyyy-MM-dd
  QString GDZCAccCode;  // under 1501
  QString LJZJAccCode;  // under 1502
  double RZYZ = 0;
  double LJZJ = 0;
  double JZ = 0;
  QString YJJCZL;
  double YJJCZ = 0;
  int UseMonth = 0;
  int UsedMonth = 0;
  QString MonthZJL;
  double MonthZJE = 0;
  double LastMonthZJE = 0;
  QString ZJFYAccCode;
  double GDZCAmountNC = 0;
  double GDZCAmountAdd = 0;
  double GDZCAmountCut = 0;
  double GDZCAmountQC = 0;
  double LJZJAmountNC = 0;
  double LJZJAmountAdd = 0;
  double LJZJAmountCut = 0;
  double LJZJAmountQC = 0;
  // The accumulated depreciation beyond its months' worth: after n months of its life the card has
  // depreciated n × MonthZJE + LJZJOffset (CardFigures::AccumulatedCents). 0 on the straight line;
  // the figure typed from the old books makes it another.
  double LJZJOffset = 0;
  Typed LJZJTyped = Typed::No;
  // Written by the disposal and the vouchers, never by Save.
  int GDZCCutType = 0;
  int IsClean = 0;
  QString GDZCCutDate;  // empty while not disposed
  int GDZCAddBillId = 0;
  int GDZCCutBillId = 0;

  // AddNew inserts the card, Update rewrites the row of its code; neither touches the disposal and
  // voucher columns. True when one row was written; false when none was (an update of a code no
  // row has, silently; a refused statement after the database layer's message).
  bool Save(SaveMode mode) const;
  // A card is deleted with its voucher, by ModAssetList::DeleteCardWithBill.
};

namespace ModGLInfo {

// Cards are shared: a list holds references, and FindGLInfo gives back the list's own card.
using CardPtr = std::shared_ptr<ClsGLInfo>;
using CardList = std::vector<CardPtr>;

// Every card, by category and then code; empty when there are none. Nothing when the register
// cannot be read or a row lacks a value it must have.
std::optional<CardList> GetGLInfoColl();
// The first card whose code equals `code` exactly (case and blanks count); null when none does.
CardPtr FindGLInfo(const QString& code, const CardList& cards);

}  // namespace ModGLInfo
