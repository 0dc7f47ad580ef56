// Another copy of the program renamed or deleted the set while this one had it open: each write
// this copy then tries says its own text with the set's fate on a second line, once, and writes
// nothing into the file the set's name no longer leads to.
#include <gtest/gtest.h>

#include <QDir>
#include <functional>

#include "vouchers/Posting.h"
#include "data/ProgramFolder.h"
#include "data/User.h"
#include "periodend/MonthClose.h"
#include "support/CaseNames.h"
#include "support/TwoLineVoucher.h"
#include "vouchers/BillActions.h"
#include "vouchers/EditorSaveFixture.h"

namespace {

const QString kGone = QStringLiteral("账套【演示】的数据文件已被其它程序更名、删除或替换，请重新打开账套。");

class GoneSetTest : public EditorSaveFixture {
 public:
  void SetUp() override {
    EditorSaveFixture::SetUp();
    LogOn(ClsUser::Supervisor);  // who posts and closes the months
  }
  using VoucherFixture::Exec;
  void TypeVoucher() { TwoLines(); }
  void AnswerNext(int answer) { prompter.Answer(answer); }
  bool SaveTyped() { return Save().Saved(); }
  static QString Folder() { return ProgramFolder::WrapFolder(QStringLiteral("演示")); }
  // The year file the renamed folder holds, read on a connection of its own.
  static QString VouchersIn(const QString& folder) {
    DbConnection file;
    if (!file.Open(folder + QStringLiteral("/演示_2009.qzr"))) return QStringLiteral("unreadable");
    const auto rows = file.Query(QStringLiteral("SELECT group_concat(VCH_MasterId || ':' || VCH_Status, ' ') FROM "
                                                "(SELECT * FROM TBL_BillMaster ORDER BY VCH_MasterId)"));
    return rows && rows->RecordCount() == 1 ? rows->Value(0, 0).ToString() : QStringLiteral("unreadable");
  }
};

struct GoneCase {
  const char* what;
  std::function<void(GoneSetTest&)> arrange;  // while the set is where it was
  std::function<void(GoneSetTest&)> run;      // after it has gone
  const char* text;                           // the operation's own text; the set's fate follows
  const char* before = nullptr;               // what the operation asks first
  const char* vouchers = "7:0";               // what the renamed file still holds afterwards
};

struct Removal {
  const char* what;
  bool renamed;
};

void PrintTo(const GoneCase& c, std::ostream* os) { *os << c.what; }
void PrintTo(const Removal& r, std::ostream* os) { *os << r.what; }

class GoneRefusal : public GoneSetTest, public ::testing::WithParamInterface<std::tuple<GoneCase, Removal>> {};

TEST_P(GoneRefusal, SaysTheSetIsGoneOnItsSecondLineAndWritesNothing) {
  const auto& [c, removal] = GetParam();
  StoreTwoLineVoucher(7, kTransfer, 7, QDate(2009, 1, 20), "1131", "5101", 100);
  c.arrange(*this);
  const QString aside = Folder() + QStringLiteral("改");
  ASSERT_TRUE(removal.renamed ? QDir().rename(Folder(), aside) : QDir(Folder()).removeRecursively());
  prompter.Clear();
  c.run(*this);

  QStringList expected;
  if (c.before) expected << QString::fromUtf8(c.before);
  expected << QString::fromUtf8(c.text) + QStringLiteral("\r\n") + kGone;
  EXPECT_EQ(prompter.Texts(), expected) << prompter.Texts().join(u'|').toStdString();
  Database::CloseConnection();
  if (removal.renamed) {
    EXPECT_EQ(VouchersIn(aside), QString::fromLatin1(c.vouchers));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Gone, GoneRefusal,
    ::testing::Combine(
        ::testing::Values(
            GoneCase{"a new voucher's save", [](GoneSetTest& t) { t.TypeVoucher(); },
                     [](GoneSetTest& t) { EXPECT_FALSE(t.SaveTyped()); }, "新建保存失败，请重试。"},
            GoneCase{"the posting", [](GoneSetTest&) { GoneSetTest::Exec(QStringLiteral("UPDATE TBL_BillMaster SET VCH_Status = 1")); },
                     [](GoneSetTest&) {
                       EXPECT_EQ(ModPosting::PostCurrentPeriod(ModPosting::ClosedYear::PostTwelve), ModPosting::Result::Failed);
                     },
                     "数据库错误。", nullptr, "7:1"},
            GoneCase{"a voucher's delete", [](GoneSetTest&) {},
                     [](GoneSetTest& t) {
                       t.AnswerNext(Msg::OK);
                       EXPECT_EQ(BillActions::DeleteBill(7), BillActions::Outcome::Failed);
                     },
                     "凭证删除失败，请重试。", "删除凭证后将无法恢复,确定删除吗?"},
            GoneCase{"the month close", [](GoneSetTest&) { GoneSetTest::Exec(QStringLiteral("UPDATE TBL_BillMaster SET VCH_Status = 2")); },
                     [](GoneSetTest&) { EXPECT_EQ(MonthClose::Close(1).Status, MonthClose::Outcome::Failed); },
                     "数据库错误。", nullptr, "7:2"}),
        ::testing::Values(Removal{"renamed", true}, Removal{"deleted", false})),
    [](const auto& info) {
      return CaseNames::Readable(std::string(std::get<0>(info.param).what) + " " + std::get<1>(info.param).what,
                                 info.index);
    });

}  // namespace
