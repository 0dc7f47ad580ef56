// The roles each kept operation admits, and the operations themselves refusing every other role
// with nothing written, whichever road called them.

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

#include "accounts/AccountDelete.h"
#include "accounts/AccountEntry.h"
#include "auxiliary/InitialItems.h"
#include "auxiliary/Verification.h"
#include "entry/SimpleEntry.h"
#include "entry/SimpleTemplateList.h"
#include "entry/SimpleTemplateRecord.h"
#include "entry/SmartVoucher.h"
#include "entry/SummaryEditing.h"
#include "entry/SummaryRowSet.h"
#include "entry/VoucherTemplateList.h"
#include "masterdata/ClerkEntry.h"
#include "masterdata/CustomerEntry.h"
#include "masterdata/DepartmentEntry.h"
#include "masterdata/ProjectDelete.h"
#include "masterdata/ProjectEntry.h"
#include "masterdata/RateEntry.h"
#include "opening/CurrentItems.h"
#include "opening/ItemOpenings.h"
#include "opening/OpeningGuard.h"
#include "opening/OpeningRollUp.h"
#include "opening/OpeningRows.h"
#include "report/GridModel.h"
#include "vouchers/BatchReview.h"
#include "vouchers/EditorSave.h"
#include "vouchers/VoucherSheet.h"
#include "accountsets/AccountWrap.h"
#include "accountsets/NewYear.h"
#include "accountsets/WrapCreation.h"
#include "accountsets/WrapDelete.h"
#include "accountsets/WrapRename.h"
#include "admin/Backup.h"
#include "admin/Restore.h"
#include "admin/Rights.h"
#include "admin/Users.h"
#include "app/MenuRules.h"
#include "vouchers/Posting.h"
#include "assets/Depreciation.h"
#include "data/Database.h"
#include "data/DbConnection.h"
#include "data/Messages.h"
#include "data/ProgramFolder.h"
#include "data/User.h"
#include "opening/EndInitialisation.h"
#include "periodend/AdjustRateRun.h"
#include "periodend/CloseProcedure.h"
#include "periodend/MonthClose.h"
#include "periodend/ProfitLoss.h"
#include "support/AppTestFolder.h"
#include "transfers/ClsAutoBillMaster.h"
#include "transfers/TransferGeneration.h"
#include "vouchers/BillActions.h"

namespace {

using ModRights::Operation;

// Whether every menu item of `controls` is enabled for the role, as the main window sets them.
bool MenusOn(int role, bool started, const QStringList& controls) {
  // A fresh state for each call keeps what one role's menus were set to from reaching the next
  // role's answer.
  ModMenuRules::MenuState state;
  ModMenuRules::ApplySetMenu(state, role, started, 2);
  // A command counts as reachable only when its top menu and its own item are both enabled, so the
  // lists name the whole path. One closed entry settles the answer, and an empty list would give
  // true.
  for (const QString& control : controls) {
    if (!state.IsEnabled(control)) return false;
  }
  return true;
}

// The rights table against the menu table it was read from: a role reaches an operation through
// its menus exactly when the operation admits it. The period-end commands and what hangs on them
// are reached only once the set is started; the initialisation's words only before.
TEST(Rights, EachOperationAdmitsTheRolesItsMenusOffer) {
  const QStringList system{QStringLiteral("MainMenuSystem")};
  const QStringList users{QStringLiteral("MainMenuSystem"), QStringLiteral("MenuSystemUser")};
  // Seven operations share this one item, so the menus cannot tell them apart: the rights table
  // must give all seven the same answer for a role.
  const QStringList periodEnd{QStringLiteral("MenuYearEndHandle")};
  const QStringList reversal{QStringLiteral("MainMenuBill"), QStringLiteral("MenuBillModify")};
  const QStringList depreciation{QStringLiteral("MainMenuGDZC"), QStringLiteral("MenuGDZCJTZJ")};
  // The rows hold pointers to the lists above, so the lists must stay in scope as long as the
  // table is used. Operations that depend on the set being started appear with the one value of
  // `started` under which their menus mean something.
  const struct {
    Operation operation;
    const QStringList* menus;
    bool started;
  } cases[] = {
      {Operation::ManageUsers, &users, true},      {Operation::ManageUsers, &users, false},
      {Operation::BackupRestore, &system, true},   {Operation::BackupRestore, &system, false},
      {Operation::Post, &periodEnd, true},         {Operation::CloseMonth, &periodEnd, true},
      {Operation::ReopenMonth, &periodEnd, true},  {Operation::CarryForward, &periodEnd, true},
      {Operation::AdjustRate, &periodEnd, true},   {Operation::Transfer, &periodEnd, true},
      {Operation::NewYear, &periodEnd, true},      {Operation::Reverse, &reversal, true},
      {Operation::Depreciate, &depreciation, true},
  };
  // Each row is tried with roles 1 to 4, so a row with two menu names asks MenusOn about both for
  // every role.
  for (const auto& c : cases) {
    for (int role = 1; role <= 4; ++role) {
      // The equality works both ways: it fails when an operation is admitted that the menus hide,
      // and when the menus offer one the operation would refuse. EXPECT lets the other
      // combinations still run, and the message names the one that failed.
      EXPECT_EQ(ModRights::Allows(c.operation, role, c.started), MenusOn(role, c.started, *c.menus))
          << "operation " << static_cast<int>(c.operation) << " role " << role << " started " << c.started;
    }
  }
  for (int role = 1; role <= 4; ++role) {
    // Asked with `started` false, because ending the initialisation belongs to a set still under
    // preparation.
    EXPECT_EQ(ModRights::Allows(Operation::EndInitialisation, role, false), ModMenuRules::InitialPageLabelsEnabled(role))
        << role;
    // The set chooser: the enterer and the supervisor create, only the supervisor renames and deletes.
    EXPECT_EQ(ModRights::Allows(Operation::CreateSet, role, true), role == 2 || role == 4) << role;
    EXPECT_EQ(ModRights::Allows(Operation::RenameSet, role, true), role == 4) << role;
    EXPECT_EQ(ModRights::Allows(Operation::DeleteSet, role, true), role == 4) << role;
    // The user label outside the menus follows the same right, so this ties a second enabling rule
    // to ManageUsers. A change to either one has to be matched in the other.
    EXPECT_EQ(ModMenuRules::SystemUserLabelEnabled(role), ModRights::Allows(Operation::ManageUsers, role, true)) << role;
  }
  // The operations every role reaches through some menu or page: every role passes the check, and
  // the menus narrow them further.
  for (Operation operation : {Operation::EnterVoucher, Operation::ReviewVoucher, Operation::DeleteVoucher,
                              Operation::Verify, Operation::MasterData, Operation::Openings}) {
    for (int role = 1; role <= 4; ++role) {
      EXPECT_TRUE(ModRights::Allows(operation, role, true)) << static_cast<int>(operation) << " role " << role;
    }
    // 0 and 5 lie just outside the roles 1 to 4, so both edges of the range are tried.
    for (int role : {0, 5}) EXPECT_FALSE(ModRights::Allows(operation, role, true)) << static_cast<int>(operation);
  }
  // A role no user can be given is no supervisor.
  for (int role : {0, 5, -1}) {
    // Both values of `started` are tried, since some rights change with it: an unknown role must
    // not gain through the looser rule of an unstarted set.
    for (Operation operation : {Operation::ManageUsers, Operation::BackupRestore, Operation::Post, Operation::DeleteSet}) {
      EXPECT_FALSE(ModRights::Allows(operation, role, false)) << role;
      EXPECT_FALSE(ModRights::Allows(operation, role, true)) << role;
    }
  }
}

// A started set with January closed, a posted January voucher and a reviewed February one, in a
// program folder with the four users named after the roles and one of a role nobody can be given.
class RightsRefused : public AppTestFolder {
 protected:
  // The base fixture is set up before the set is opened and rows are inserted. The order of the
  // two vouchers matters little, but their dates do: one lies in the closed month and one in the
  // month after it.
  void SetUp() override {
    AppTestFolder::SetUp();
    SetState state;
    state.closedThrough = 1;
    OpenSet(kSet, 2009, state);
    Voucher(1, QStringLiteral("2009-01-20"), 2);
    Voucher(2, QStringLiteral("2009-02-10"), 1);
    // The user is saved through ClsUser itself and not through ModUsers::SaveUser, which is one of
    // the roads under test and is expected to refuse.
    ClsUser stray;
    stray.UserName = QStringLiteral("无角色");
    stray.UserAuth = 0;
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without this
    // user.
    ASSERT_TRUE(stray.Save());
  }

  // Writes one master row and two detail lines straight into the tables, past the operations under
  // test. `id` serves as both the key and the voucher number. The function returns void because
  // ASSERT needs that, and a failed ASSERT leaves this helper only, not the test that called it.
  static void Voucher(int id, const QString& date, int status) {
    ASSERT_EQ(Database::ExecuteSql(QStringLiteral("INSERT INTO TBL_BillMaster (VCH_MasterId, VCH_No, VCH_EnterDate, "
                                                  "VCH_Status, VCH_Enter, VCH_Checked) VALUES (?, ?, ?, ?, '输入员', '审核员')"),
                                   {id, id, date, status}),
              1);
    // Each line reads account, debit, credit. "1001|100|0" splits into account 1001 with 100 debit
    // and 0 credit, and the second line credits 5101 with 100, so the voucher balances.
    for (const char* line : {"1001|100|0", "5101|0|100"}) {
      const QStringList f = QString::fromLatin1(line).split(QLatin1Char('|'));
      ASSERT_EQ(Database::ExecuteSql(QStringLiteral("INSERT INTO TBL_BillDetail (DTL_MasterId, DTL_AccountCode, "
                                                    "DTL_DebitAmount, DTL_CreditAmount) VALUES (?, ?, ?, ?)"),
                                     {id, f[0], f[1].toDouble(), f[2].toDouble()}),
                1);
    }
  }

  // The road run as its window would, every question it asks answered yes were it not refused:
  // the refusal is the one thing said, and nothing below the program folder changes.
  void ExpectRefusedAndNothingChanged(const std::function<void()>& run) {
    // The snapshot is taken after the caller has logged the user on, so whatever a log-on may
    // write is not counted against the road.
    const std::string before = Everything();
    prompter.Clear();
    // The answers are queued after Clear and before the run. With Yes waiting, a road that asked
    // first would go on towards its write, and the comparisons below would show it.
    for (int i = 0; i < 5; ++i) prompter.Answer(Msg::Yes);
    run();
    // The whole list is compared, so a refusal given twice fails as well. That matters for roads
    // where one guarded operation calls another, or where the caller shows the answer of an
    // operation that has already spoken.
    EXPECT_EQ(prompter.Texts(), QStringList{ModRights::kRefusal});
    EXPECT_EQ(Everything(), before);
  }

  // Everything the program keeps below its folder: every row of every database, every other file's
  // bytes. The companions of an open database only hold what its rows show.
  std::string Everything() const {
    // Paths, hashes and database rows go into one list of texts, so two states can be compared as
    // a single string.
    QStringList parts;
    // Hidden files and subfolders are included, so a stray temporary file or a new set's folder
    // would show as a difference.
    QDirIterator files(Root(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
      const QString path = files.next();
      if (path.endsWith(QLatin1String("-wal")) || path.endsWith(QLatin1String("-shm")) ||
          path.endsWith(QLatin1String(".lock"))) {
        continue;
      }
      // The path is kept relative to the root and is added before the content is read. A file that
      // was created, removed or renamed therefore shows even if it is empty or cannot be opened.
      parts << path.mid(Root().size());
      // Databases are compared by their rows and not by their bytes, because SQLite can rewrite a
      // file, for instance when it moves its log into it, without changing any row.
      if (path.endsWith(QLatin1String(".qzr"), Qt::CaseInsensitive)) {
        parts << Rows(path);
        continue;
      }
      QFile file(path);
      if (file.open(QIODevice::ReadOnly)) {
        // A hash stands in for the content, which keeps the failure text short while any change of
        // the bytes still shows.
        parts << QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex());
      }
    }
    // QDirIterator promises no order, so without sorting two equal states could give different
    // strings.
    parts.sort();
    return parts.join(QLatin1Char('\n')).toStdString();
  }

  // Reads a database through a connection of its own, leaving the program's open one alone.
  // Failures come back as marker texts instead of an empty string, so a file that becomes
  // unreadable during a run differs from its earlier snapshot.
  static QString Rows(const QString& path) {
    DbConnection db;
    if (!db.Open(path)) return QStringLiteral("<cannot open>");
    QStringList rows;
    // The tables are taken from SQLite's own catalogue, so a table added later is covered without
    // touching this test. Ordering by name keeps the two snapshots comparable.
    const auto tables = db.Query(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"));
    for (int t = 0; tables && t < tables->RecordCount(); ++t) {
      const QString table = tables->Value(t, 0).ToString();
      // A table name cannot be bound as a parameter, so it is put into the statement in quotes.
      const auto content = db.Query(QStringLiteral("SELECT * FROM \"") + table + QStringLiteral("\""));
      if (!content) return QStringLiteral("<cannot read ") + table + QLatin1Char('>');
      for (int r = 0; r < content->RecordCount(); ++r) {
        // The table's name leads each line, so equal values in two tables stay apart: a row with a
        // and b in table T reads "T|a|b". A table without rows adds no line.
        QStringList values{table};
        for (int c = 0; c < content->FieldCount(); ++c) values << content->Value(r, c).ToString();
        rows << values.join(QLatin1Char('|'));
      }
    }
    return rows.join(QLatin1Char('\n'));
  }

  // Being a member with an initialiser, the name is ready before SetUp opens the set with it.
  const QString kSet = QStringLiteral("星光");
};

// Each kept operation, by every road a window or a generator calls it, run by every role it does
// not admit: the refusal is the one thing said, and not a byte below the program folder changes.
TEST_F(RightsRefused, EveryKeptOperationRefusesTheOtherRolesAndWritesNothing) {
  // Name and year match the set opened in SetUp, so renaming and deleting aim at a set that
  // exists.
  const ClsWrap set(kSet, 2009);
  // The lambdas for closing and reopening hold this by reference, so it must outlive the loops
  // below.
  ModClose::NoCloseView view;
  // A caller that shows what a silent operation answers, as its window does.
  const auto show = [](const QString& text) {
    if (!text.isEmpty()) ModCommon::ShowMsg(text);
  };
  const struct {
    const char* road;
    Operation operation;
    std::function<void()> run;
  } cases[] = {
      {"凭证过账", Operation::Post, [] { ModPosting::PostCurrentPeriod(ModPosting::ClosedYear::PostTwelve); }},
      {"posting a generator's vouchers", Operation::Post, [] { ModPosting::PostTagged(QStringLiteral("机制 结转损益")); }},
      {"结账", Operation::CloseMonth, [&view] { ModClose::RunClose(view); }},
      {"closing the period's rows", Operation::CloseMonth, [] { MonthClose::Close(2); }},
      {"反结账", Operation::ReopenMonth, [&view] { ModClose::RunReopen(view, 2); }},
      {"reopening the period's rows", Operation::ReopenMonth, [] { MonthClose::Reopen(1); }},
      {"结转损益", Operation::CarryForward, [] { ModProfitLoss::Run({}); }},
      {"期末调汇", Operation::AdjustRate,
       [] { AdjustRateRun::Generate({QStringLiteral("5503"), QStringLiteral("调汇"), QStringLiteral("记账")}); }},
      {"自动转账", Operation::Transfer,
       [show] {
         // One named scheme is handed over, so the list is not empty when the generator is called.
         std::vector<ClsAutoBillMaster> schemes(1);
         schemes[0].Name = QStringLiteral("结转成本");
         show(ModAutoBill::GenerateAutoBills(schemes, true).Text());
       }},
      {"生成新年度账套", Operation::NewYear, [this] { ModNewYear::Confirm(kSet); }},
      {"the new year's copy", Operation::NewYear,
       [this, show] {
         // The reason is read only when CreateNew returns false. The operation says nothing itself
         // here, so the refusal has to arrive through `why`.
         QString why;
         if (!ModNewYear::CreateNew(kSet, true, &why)) show(why);
       }},
      {"凭证冲销", Operation::Reverse, [] { BillActions::DoModify(1, *ModCommon::CurrentUser()); }},
      {"计提折旧", Operation::Depreciate, [] { ModDepreciation::Generate(); }},
      {"结束初始化", Operation::EndInitialisation, [] { Opening::EndInitialisation({}); }},
      {"备份", Operation::BackupRestore, [this] { ModBackup::Backup(Root() + QStringLiteral("/备份.bak")); }},
      {"恢复", Operation::BackupRestore,
       [this] { ModRestore::Restore(ProgramFolder::WrapFilePath(kSet, 2009)); }},
      {"a user made 主管", Operation::ManageUsers,
       [] {
         // A copy of the logged-on user, with name, password and description kept and only the
         // role raised: a user trying to promote himself.
         ClsUser self = *ModCommon::CurrentUser();
         ModUsers::SaveUser(self, {self.UserName, self.UserPwd, ClsUser::Supervisor, self.UserDesc});
       }},
      {"a new user", Operation::ManageUsers,
       [] {
         ClsUser fresh;
         ModUsers::SaveUser(fresh, {QStringLiteral("赵六"), QStringLiteral("pw"), ClsUser::Supervisor, QString()});
       }},
      {"删除用户", Operation::ManageUsers, [] { ModUsers::DeleteUser(QStringLiteral("4")); }},
      {"新建账套", Operation::CreateSet,
       [] {
         // The entries carry usable values because a complaint about a missing one would be a
         // different text from the refusal and would fail the comparison.
         ModCreateWrap::Entries e;
         e.name = QStringLiteral("月光");
         e.startDate = QDate(2009, 1, 1);
         e.industryName = QStringLiteral("商品流通企业");
         e.areaText = QStringLiteral("东城区");
         e.areaCode = QStringLiteral("110101");
         e.currencyCode = QStringLiteral("RMB");
         e.currencyName = QStringLiteral("人民币");
         ModCreateWrap::CreateWrap(e);
       }},
      {"账套更名", Operation::RenameSet,
       [set] {
         QString renamed;
         ModAccountWrap::RenameSet(QStringLiteral("月光"), set, &renamed);
       }},
      {"删除账套", Operation::DeleteSet, [set] { ModAccountWrap::DeleteWrap(set); }},
  };
  // The four role users and the stray one from SetUp. The names are UTF-8 literals, hence the
  // fromUtf8 when logging on.
  const char* users[] = {"管理员", "输入员", "审核员", "主管", "无角色"};
  for (const auto& c : cases) {
    for (const char* name : users) {
      // Logging on comes first because both the rights question below and the roads themselves
      // read the current user.
      LogOn(QString::fromUtf8(name));
      // An admitted role is skipped, since its run would really write. `started` is true here as
      // the fixture's set is started. Deleting a set, for example, admits the supervisor alone, so
      // it runs for the other four users.
      if (ModRights::Allows(c.operation, ModCommon::CurrentUser()->UserAuth, true)) continue;
      SCOPED_TRACE(std::string(c.road) + " as " + name);
      // The cases can share one set because a refused run leaves it as it was. Each run still
      // takes its own snapshot, so one failure is not counted again in the next case.
      ExpectRefusedAndNothingChanged(c.run);
    }
  }
}

// A user whose role is none of the four (0, as a NULL reads; 5, from a year file made elsewhere)
// takes each road of the operations every role has, as a window would call it: the refusal is
// the one thing said, and not a byte below the program folder changes.
TEST_F(RightsRefused, EveryRoadOfTheEveryRoleOperationsRefusesAUserOfNoRole) {
  // Role 0 is already there from SetUp, so only 5 has to be added.
  for (int role : {5}) {
    ClsUser stray;
    stray.UserName = QStringLiteral("外来角色");
    stray.UserAuth = role;
    ASSERT_TRUE(stray.Save());
  }
  // Status 0 gives the deleting and reviewing roads a voucher not yet reviewed, dated in February,
  // after the closed month.
  Voucher(3, QStringLiteral("2009-02-12"), 0);
  // An item carried by voucher 3, so that the verifying roads have a row they could change.
  ASSERT_EQ(Database::ExecuteSql(QStringLiteral("INSERT INTO TBL_Business (DTL_MasterId, DTL_AccountCode, "
                                                "DTL_DebitAmount, DTL_CustomerID, DTL_No, DTL_Status) "
                                                "VALUES (3, '1131', 100, 'K1', 'A1', 0)")),
            1);
  // These rows are the targets of the deleting roads below. The project is inserted without column
  // names, so its values must cover the table's columns in their order.
  for (const char* sql : {"INSERT INTO TBL_Department (Dpt_Id, Dpt_Name) VALUES ('D1', '财务部')",
                          "INSERT INTO TBL_Clerk (CLK_Id, CLK_Name) VALUES ('Z1', '张三')",
                          "INSERT INTO tbl_Customer (CTM_Id, CTM_Type, CTM_Name) VALUES ('K1', '1', '甲')",
                          "INSERT INTO TBL_Project VALUES ('P1', '一期', 1, '0')"}) {
    ASSERT_EQ(Database::ExecuteSql(QString::fromUtf8(sql)), 1) << sql;
  }
  const auto show = [](const QString& text) {
    if (!text.isEmpty()) ModCommon::ShowMsg(text);
  };
  // The user is read when a road runs, not when the table is built. The log-on happens later, in
  // the loop, so a copy taken here would be the wrong user.
  const auto user = [] { return *ModCommon::CurrentUser(); };
  const struct {
    const char* road;
    std::function<void()> run;
  } cases[] = {
      {"凭证输入's save",
       [] {
         // The sheet is prepared, then filled, then totalled, so UpdateTotals sees both lines.
         // They balance at 100 debit on 1001 and 100 credit on 1002.
         GridModel sheet;
         VoucherSheet::Prepare(sheet);
         const struct {
           int row;
           const char* account;
           const char* debit;
           const char* credit;
         } lines[] = {{1, "1001", "100", ""}, {2, "1002", "", "100"}};
         for (const auto& l : lines) {
           sheet.SetText(l.row, VoucherSheet::kExplanation, QStringLiteral("提现"));
           sheet.SetText(l.row, VoucherSheet::kAccountCode, QString::fromLatin1(l.account));
           sheet.SetText(l.row, VoucherSheet::kDebit, QString::fromLatin1(l.debit));
           sheet.SetText(l.row, VoucherSheet::kCredit, QString::fromLatin1(l.credit));
         }
         VoucherSheet::UpdateTotals(sheet);
         VoucherSheet::Header header;
         // Number 4 is free after vouchers 1 to 3, and the date lies in February, past the closed
         // January, so neither clashes with the fixture's data.
         header.masterId = QStringLiteral("4");
         header.typeName = QStringLiteral("记");
         header.no = QStringLiteral("4");
         header.enterDate = QDate(2009, 2, 20);
         header.enter = QStringLiteral("外来");
         EditorSave::Save(sheet, header, {});
       }},
      {"简易输入's save", [] {
         // The form is left as constructed. The refusal must therefore come before any complaint
         // about its entries, which would be a different text.
         SimpleEntry::Form form;
         SimpleEntry::Save(form);
       }},
      {"智能输入's save", [] { SmartVoucher::Save({}); }},
      {"删除凭证", [] { BillActions::DeleteBill(3); }},
      {"审核 in the voucher window", [user] { BillActions::DoCheck(3, user()); }},
      {"审核 of the listed vouchers",
       [user, show] {
         // The listed values repeat voucher 3 as stored, with status 0, as a result grid would
         // hold it.
         BillResultGrid::ListedVoucher listed;
         listed.masterId = 3;
         listed.no = 3;
         listed.status = 0;
         show(BatchReview::Review({listed}, user()).message);
       }},
      {"取消审核 of the listed vouchers",
       [user, show] {
         // Voucher 2 as SetUp stored it: status 1 and checked by 审核员, which makes it the one with
         // a review to take back.
         BillResultGrid::ListedVoucher listed;
         listed.masterId = 2;
         listed.no = 2;
         listed.status = 1;
         listed.checked = QStringLiteral("审核员");
         show(BatchReview::Unreview({listed}, user()).message);
       }},
      {"核销 of one item",
       [] {
         // The key is looked up because the insert above did not choose it. If the lookup gives
         // nothing, 0 is passed instead of dereferencing an empty result.
         const auto id = Database::GetValue(QStringLiteral("SELECT max(DTL_DetailId) FROM TBL_Business"));
         ModItemLedger::SetItemVerified(id ? id->ToInt64() : 0, true);
       }},
      {"自动核销", [] { ModItemLedger::AutoVerify({QStringLiteral("1131"), 1, QStringLiteral("K1"), false}); }},
      {"a new department",
       [] { ModDepartment::SaveDepartment({QStringLiteral("D2"), QStringLiteral("销售部"), {}}, true); }},
      {"a department deleted", [] { ModDepartment::DeleteAfterChecks(QStringLiteral("D1")); }},
      {"a new clerk", [] { ModClerk::SaveClerk({QStringLiteral("Z2"), QStringLiteral("李四"), {}}, true); }},
      {"a clerk deleted", [] { ModClerk::DeleteAfterChecks(QStringLiteral("Z1")); }},
      {"a new party", [] { ModCustomer::SaveCustomer({QStringLiteral("K2"), QStringLiteral("乙"), 1}, true); }},
      {"a party deleted", [] { ModCustomer::DeleteAfterChecks(QStringLiteral("K1")); }},
      {"a new project",
       [] {
         ModProjectEntry::SaveProject({QStringLiteral("NEW"), QStringLiteral("P2"), QStringLiteral("二期"), {}});
       }},
      {"a project deleted", [] { ModProjectDelete::DeleteProject(QStringLiteral("P1"), false); }},
      {"a new currency",
       [] {
         ModRateEntry::SaveRate({QStringLiteral("NEW"), {}, QStringLiteral("USD"), QStringLiteral("美元"),
                                 QDate(2009, 2, 1), QStringLiteral("6.8")});
       }},
      {"a currency deleted",
       [] {
         // The currency is named by the lowest serial in the table, read at run time, so the test
         // does not depend on a fixed number.
         const auto serial = Database::GetValue(QStringLiteral("SELECT min(RAT_Serial) FROM TBL_Rate"));
         ModRateEntry::DeleteCurrency(serial ? serial->ToString() : QString());
       }},
      {"a new account",
       [] {
         AccountEntry entry;
         entry.mode = QStringLiteral("NEW");
         entry.code = QStringLiteral("100101");
         entry.name = QStringLiteral("零用金");
         ModAccountEntry::SaveEntry(entry);
       }},
      {"an account deleted", [] { ModAccount::DeleteAccount(QStringLiteral("1001"), true); }},
      {"a voucher template saved",
       [] {
         // The row set is left as constructed, so here too the refusal has to come ahead of any
         // objection to the rows.
         SummaryRowSet rows;
         SummaryEditing::Save({QStringLiteral("01"), QStringLiteral("提现"), true}, rows);
       }},
      {"a simple template saved",
       [] {
         SimpleTemplateRecord::Save({QStringLiteral("NEW"), 0, QStringLiteral("提现"), QStringLiteral("1001"),
                                     QStringLiteral("1002")},
                                    QStringLiteral("转"), QString());
       }},
      {"a simple template deleted", [] { SimpleTemplateList::DeleteAsked(QStringLiteral("提现")); }},
      {"a voucher template deleted", [] { ModVoucherTemplates::DeleteAsked(QStringLiteral("01")); }},
  };
  // One user for each stray role, 0 and 5. The user is the outer loop, so each logs on once and
  // then takes all the roads.
  for (const char* name : {"无角色", "外来角色"}) {
    LogOn(QString::fromUtf8(name));
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.road) + " as " + name);
      ExpectRefusedAndNothingChanged(c.run);
    }
  }
}

// The openings of a set under preparation: each road that writes them, as its window calls it and
// tells what went wrong, refuses a user of no role and writes nothing.
TEST_F(RightsRefused, TheOpeningsRefuseAUserOfNoRole) {
  // A second set is opened that is not started, because the fixture's own set is already past its
  // openings.
  SetState state;
  state.started = false;
  OpenSet(QStringLiteral("月光"), 2009, state);
  // This item names no voucher, unlike the one in the test before, and gives the deleting road a
  // row to aim at.
  ASSERT_EQ(Database::ExecuteSql(QStringLiteral("INSERT INTO TBL_Business (DTL_AccountCode, DTL_DebitAmount, "
                                                "DTL_CustomerID, DTL_No) VALUES ('1131', 50, 'K1', 'A0')")),
            1);
  const auto show = [](const QString& text) {
    if (!text.isEmpty()) ModCommon::ShowMsg(text);
  };
  // Called only after a write has failed. For a refused user the text it builds must be the
  // refusal alone, not the general saving error passed in.
  const auto failedText = [] {
    return Opening::SaveFailedText(QStringLiteral("保存出错！"), QStringLiteral("test"));
  };
  const struct {
    const char* road;
    std::function<void()> run;
  } cases[] = {
      {"an opening balance row",
       [show, failedText] {
         Opening::RowWrite row;
         row.accId = QStringLiteral("1001");
         Opening::Figures figures;
         figures.qc.debit = 500;
         row.amount = figures;
         if (!Opening::SaveRow(row, 0)) show(failedText());
       }},
      {"汇总",
       [show, failedText] {
         // Any result other than Done counts as a failure and is put into words.
         if (Opening::Summarise({true, {}}) != Opening::SummariseResult::Done) show(failedText());
       }},
      {"an opening item's lines",
       [show, failedText] {
         Opening::ItemLine line;
         line.dimension = 1;
         line.id = QStringLiteral("K1");
         line.figures.yearOpening = 50;
         if (!Opening::SaveItemLines(QStringLiteral("1131"), true, 0, {line})) show(failedText());
       }},
      {"an opening current-account item",
       [] {
         // No text is shown by the caller here, so SaveInitialItem has to say the refusal itself.
         ModItemLedger::InitialItem item;
         item.accountCode = QStringLiteral("1131");
         item.explanation = QStringLiteral("期初");
         item.debit = 80;
         ModItemLedger::SaveInitialItem(item, {});
       }},
      {"an opening current-account item deleted",
       [show, failedText] {
         // Only a negative result is a failure; 0 is not reported as one.
         const auto id = Database::GetValue(QStringLiteral("SELECT max(DTL_DetailId) FROM TBL_Business"));
         if (Opening::DeleteCurrentItem(id ? id->ToString() : QString()) < 0) show(failedText());
       }},
  };
  // The supervisor runs the same roads as a counter-check, so a refusal that hit everyone would
  // not pass. He comes second, as his runs may write.
  for (const char* name : {"无角色", "主管"}) {
    LogOn(QString::fromUtf8(name));
    // Worked out once for each user and then used to choose between the two sets of expectations
    // below.
    const bool refused = !ModRights::IsRole(ModCommon::CurrentUser()->UserAuth);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.road) + " as " + name);
      // The steps are spelled out instead of using the shared helper, because the supervisor's
      // runs need other expectations. No answers are queued here.
      const std::string before = Everything();
      prompter.Clear();
      c.run();
      if (refused) {
        EXPECT_EQ(prompter.Texts(), QStringList{ModRights::kRefusal});
        EXPECT_EQ(Everything(), before);
      } else {
        // This checks only that the refusal is absent. Other messages are allowed, and whether the
        // write succeeded is not tested.
        EXPECT_FALSE(prompter.Texts().contains(ModRights::kRefusal));
      }
    }
  }
}

// The enterer keeps the openings of a set that is not started, and may back it up and restore it
// then, as his 系统管理 menu offers; once the set is started that menu is closed to him.
TEST_F(RightsRefused, TheEntererBacksUpOnlyASetNotStarted) {
  LogOn(QStringLiteral("输入员"));
  // Asked while the fixture's started set is open, and asked again below with the same user after
  // another set is opened: the answer follows the open set as well as the role.
  EXPECT_FALSE(ModRights::CurrentUserMay(Operation::BackupRestore));
  SetState state;
  state.started = false;
  OpenSet(QStringLiteral("月光"), 2009, state);
  EXPECT_TRUE(ModRights::CurrentUserMay(Operation::BackupRestore));
  // Earlier messages are dropped so the list below holds the backup's own text alone.
  prompter.Clear();
  // The right is also exercised, not just asked for: the backup must report success and say its
  // one closing message.
  EXPECT_TRUE(ModBackup::Backup(Root() + QStringLiteral("/月光.bak")));
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("备份完成。")});
}

}  // namespace
