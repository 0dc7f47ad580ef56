#pragma once

#include <QDate>
#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

// One line of a business journal record: the leaf account chosen for a definition row and its
// amount on the row's side.
class ClsServiceDetail {
 public:
  qint32 MasterId = 0;
  QString AccCode;        // the leaf chosen
  QString SelectAccCode;  // the definition row's account the leaf was chosen under
  double DebitAmount = 0;
  double CreditAmount = 0;
  QString FrontDes;
  QString AfterDes;
  qint16 AccJD = 1;      // 1 借, 2 贷
  qint16 IsDisplay = 1;  // 1 typed by the user, 2 the balancing line
  QString AllowDelete;   // "Allow" for a line added with 插行 before it was first stored
};

// One use of a business definition: its date, the business's name and its lines. The record's
// number is not a member; every operation takes it apart.
class ClsServiceMaster {
 public:
  qint16 BillType = 0;  // 1 收, 2 付, 3 转
  QDate EnterDate;
  QString Exp;
  std::vector<ClsServiceDetail> ServiceDetail;

  void AddServiceDetail(const ClsServiceDetail& detail) { ServiceDetail.push_back(detail); }
};

// The business journal (TBL_ServiceMaster, TBL_ServiceDetail) and the one voucher each record owns.
// A record, its lines and its voucher are written, changed and deleted together in one
// transaction: after a failure, or a stop at any point, everything is as it was before.
// A write refuses, before anything is written and with the reason shown, a record that does not
// balance and one with a line on an account that needs line details (SimpleEntry::NeedsLineDetails,
// "当前科目有辅助核算，请到一般凭证输入中输入！"), judged inside the write.
namespace ModInputService {

enum class Outcome {
  Written,
  Refused,  // nothing written; the reason has been shown (e.g. the voucher is reviewed or posted)
  Failed,   // nothing written; "保存失败，请重试。" has been shown
  Gone,     // another copy of the program deleted the record first: "该凭证已被其它程序删除。" shown
};

struct InsertResult {
  Outcome outcome = Outcome::Failed;
  qint32 recordId = 0;   // the new record's number when written
  qint32 voucherId = 0;  // its voucher's VCH_MasterId when written
};

// A new record under the next number with its voucher: enterer "业务自动生成", VCH_ServiceID the
// record's number, type 4 in a set of the single voucher type (else the record's kind), the next
// number of that type in the month of its date.
InsertResult InsertServiceMaster(const ClsServiceMaster& master);
// The record's date and lines replaced and its voucher rewritten to match; kind and name stay. A
// voucher moved to another month takes the next number there and closes the gap it leaves.
Outcome UpdateServiceMaster(qint32 id, const ClsServiceMaster& master);
// The record, its lines, its voucher and the voucher's lines.
Outcome DeleteServiceMaster(qint32 id);
// The record with its lines in stored order (no kind, no AllowDelete); nothing when it is missing
// or could not be read.
std::optional<ClsServiceMaster> LoadServiceMaster(qint32 id);

}  // namespace ModInputService
