// The roles each kept operation admits, and the operations themselves refusing every other role
// with nothing written, whichever road called them.

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>

#include "accountsets/NewYear.h"
#include "accountsets/WrapCreation.h"
#include "accountsets/WrapDelete.h"
#include "accountsets/WrapRename.h"
#include "admin/Backup.h"
#include "admin/Restore.h"
#include "admin/Rights.h"
#include "admin/Users.h"
#include "app/MenuRules.h"
#include "app/Posting.h"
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
  ModMenuRules::MenuState state;
  ModMenuRules::ApplySetMenu(state, role, started, 2);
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
  const QStringList periodEnd{QStringLiteral("MenuYearEndHandle")};
  const QStringList reversal{QStringLiteral("MainMenuBill"), QStringLiteral("MenuBillModify")};
  const QStringList depreciation{QStringLiteral("MainMenuGDZC"), QStringLiteral("MenuGDZCJTZJ")};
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
  for (const auto& c : cases) {
    for (int role = 1; role <= 4; ++role) {
      EXPECT_EQ(ModRights::Allows(c.operation, role, c.started), MenusOn(role, c.started, *c.menus))
          << "operation " << static_cast<int>(c.operation) << " role " << role << " started " << c.started;
    }
  }
  for (int role = 1; role <= 4; ++role) {
    EXPECT_EQ(ModRights::Allows(Operation::EndInitialisation, role, false), ModMenuRules::InitialPageLabelsEnabled(role))
        << role;
    // The set chooser: the enterer and the supervisor create, only the supervisor renames and deletes.
    EXPECT_EQ(ModRights::Allows(Operation::CreateSet, role, true), role == 2 || role == 4) << role;
    EXPECT_EQ(ModRights::Allows(Operation::RenameSet, role, true), role == 4) << role;
    EXPECT_EQ(ModRights::Allows(Operation::DeleteSet, role, true), role == 4) << role;
    EXPECT_EQ(ModMenuRules::SystemUserLabelEnabled(role), ModRights::Allows(Operation::ManageUsers, role, true)) << role;
  }
  // A role no user can be given is no supervisor.
  for (int role : {0, 5, -1}) {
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
  void SetUp() override {
    AppTestFolder::SetUp();
    SetState state;
    state.closedThrough = 1;
    OpenSet(kSet, 2009, state);
    Voucher(1, QStringLiteral("2009-01-20"), 2);
    Voucher(2, QStringLiteral("2009-02-10"), 1);
    ClsUser stray;
    stray.UserName = QStringLiteral("无角色");
    stray.UserAuth = 0;
    ASSERT_TRUE(stray.Save());
  }

  static void Voucher(int id, const QString& date, int status) {
    ASSERT_EQ(Database::ExecuteSql(QStringLiteral("INSERT INTO TBL_BillMaster (VCH_MasterId, VCH_No, VCH_EnterDate, "
                                                  "VCH_Status, VCH_Enter, VCH_Checked) VALUES (?, ?, ?, ?, '输入员', '审核员')"),
                                   {id, id, date, status}),
              1);
    for (const char* line : {"1001|100|0", "5101|0|100"}) {
      const QStringList f = QString::fromLatin1(line).split(QLatin1Char('|'));
      ASSERT_EQ(Database::ExecuteSql(QStringLiteral("INSERT INTO TBL_BillDetail (DTL_MasterId, DTL_AccountCode, "
                                                    "DTL_DebitAmount, DTL_CreditAmount) VALUES (?, ?, ?, ?)"),
                                     {id, f[0], f[1].toDouble(), f[2].toDouble()}),
                1);
    }
  }

  // Everything the program keeps below its folder: every row of every database, every other file's
  // bytes. The companions of an open database only hold what its rows show.
  std::string Everything() const {
    QStringList parts;
    QDirIterator files(Root(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
      const QString path = files.next();
      if (path.endsWith(QLatin1String("-wal")) || path.endsWith(QLatin1String("-shm")) ||
          path.endsWith(QLatin1String(".lock"))) {
        continue;
      }
      parts << path.mid(Root().size());
      if (path.endsWith(QLatin1String(".qzr"), Qt::CaseInsensitive)) {
        parts << Rows(path);
        continue;
      }
      QFile file(path);
      if (file.open(QIODevice::ReadOnly)) {
        parts << QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex());
      }
    }
    parts.sort();
    return parts.join(QLatin1Char('\n')).toStdString();
  }

  static QString Rows(const QString& path) {
    DbConnection db;
    if (!db.Open(path)) return QStringLiteral("<cannot open>");
    QStringList rows;
    const auto tables = db.Query(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"));
    for (int t = 0; tables && t < tables->RecordCount(); ++t) {
      const QString table = tables->Value(t, 0).ToString();
      const auto content = db.Query(QStringLiteral("SELECT * FROM \"") + table + QStringLiteral("\""));
      if (!content) return QStringLiteral("<cannot read ") + table + QLatin1Char('>');
      for (int r = 0; r < content->RecordCount(); ++r) {
        QStringList values{table};
        for (int c = 0; c < content->FieldCount(); ++c) values << content->Value(r, c).ToString();
        rows << values.join(QLatin1Char('|'));
      }
    }
    return rows.join(QLatin1Char('\n'));
  }

  const QString kSet = QStringLiteral("星光");
};

// Each kept operation, by every road a window or a generator calls it, run by every role it does
// not admit: the refusal is the one thing said, and not a byte below the program folder changes.
TEST_F(RightsRefused, EveryKeptOperationRefusesTheOtherRolesAndWritesNothing) {
  const ClsWrap set(kSet, 2009);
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
         std::vector<ClsAutoBillMaster> schemes(1);
         schemes[0].Name = QStringLiteral("结转成本");
         show(ModAutoBill::GenerateAutoBills(schemes, true).Text());
       }},
      {"生成新年度账套", Operation::NewYear, [this] { ModNewYear::Confirm(kSet); }},
      {"the new year's copy", Operation::NewYear,
       [this, show] {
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
  const char* users[] = {"管理员", "输入员", "审核员", "主管", "无角色"};
  for (const auto& c : cases) {
    for (const char* name : users) {
      LogOn(QString::fromUtf8(name));
      if (ModRights::Allows(c.operation, ModCommon::CurrentUser()->UserAuth, true)) continue;
      SCOPED_TRACE(std::string(c.road) + " as " + name);
      const std::string before = Everything();
      prompter.Clear();
      // Were the operation not refused, every question it asks would be answered yes.
      for (int i = 0; i < 5; ++i) prompter.Answer(Msg::Yes);
      c.run();
      EXPECT_EQ(prompter.Texts(), QStringList{ModRights::kRefusal});
      EXPECT_EQ(Everything(), before);
    }
  }
}

// The enterer keeps the openings of a set that is not started, and may back it up and restore it
// then, as his 系统管理 menu offers; once the set is started that menu is closed to him.
TEST_F(RightsRefused, TheEntererBacksUpOnlyASetNotStarted) {
  LogOn(QStringLiteral("输入员"));
  EXPECT_FALSE(ModRights::CurrentUserMay(Operation::BackupRestore));
  SetState state;
  state.started = false;
  OpenSet(QStringLiteral("月光"), 2009, state);
  EXPECT_TRUE(ModRights::CurrentUserMay(Operation::BackupRestore));
  prompter.Clear();
  EXPECT_TRUE(ModBackup::Backup(Root() + QStringLiteral("/月光.bak")));
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("备份完成。")});
}

}  // namespace
