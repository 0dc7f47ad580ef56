#pragma once

#include <QMetaType>
#include <QString>

// One opening current-account item on its way from the opening-balance window to the item dialog:
// the twelve texts of a sheet row as shown there (the four dimensions as "id - name", amounts
// blank for 0). The dialog takes each dimension's id back as the text before the first hyphen.
class ClsWL {
 public:
  QString WLID;
  QString WLAccId;
  QString WLAccName;
  QString WLCode;
  QString WLExplanation;
  QString WLDate;
  QString WLCustomer;
  QString WLDepartment;
  QString WLClerk;
  QString WLProject;
  QString WLDebitAmount;
  QString WLCreditAmount;
};

Q_DECLARE_METATYPE(ClsWL)
