// The next year made from a year damaged while the program has it open: the damage is told once,
// in the program's words with its remedy, no next year is made from it, and the year is left as
// it stands.

#include <gtest/gtest.h>

#include <QFile>

#include "accountsets/NewYear.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "support/DamagedBooks.h"
#include "support/DamagedFiles.h"

namespace {

// The books' year with every voucher posted and every month closed: undamaged, the next year is
// made from it.
class NewYearFromDamagedYear : public DamagedBooks {
 protected:
  void SetUp() override {
    DamagedBooks::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_GE(Database::ExecuteSql(QStringLiteral("UPDATE TBL_BillMaster SET VCH_Status = 2, VCH_Post = '主管'")), 0);
    CloseThrough(12);
  }
};

TEST_F(NewYearFromDamagedYear, TheDamageIsToldOnceAndNoNextYearIsMade) {
  const QString next = PathOf(QStringLiteral("DB/账簿/账簿_2010.qzr"));
  // Tables the making of the next year reads and empties, and tables it carries as they stand.
  const char* objects[] = {"TBL_Range",          "TBL_Rest",         "UX_Rest_AccRange", "TBL_BillMaster",
                           "TBL_BillDetail",     "TBL_Account",      "sqlite_autoindex_TBL_Account_1",
                           "TBL_AccountWrapInfo", "TBL_BillType",    "TBL_Rate"};
  for (const char* object : objects) {
    SCOPED_TRACE(object);
    QFile::remove(next);
    Damage(QString::fromUtf8(object));
    const QByteArray before = FileDigest(YearFile());
    EXPECT_NE(ModNewYear::Confirm(QStringLiteral("账簿")), ModNewYear::Outcome::Created);
    ExpectToldOnce();
    EXPECT_FALSE(QFile::exists(next));
    EXPECT_EQ(FileDigest(YearFile()), before);
    EXPECT_LE(QFile(YearFile() + QStringLiteral("-wal")).size(), 0);
    prompter.ClearAnswers();
  }
}

// Carried into the next year on file, the closing the damage keeps from being read is told as
// the damage, and the next year is left as it stands.
TEST_F(NewYearFromDamagedYear, ACarryIntoTheNextYearTellsTheDamageOnceAndLeavesThatYearAsItStands) {
  const QString next = PathOf(QStringLiteral("DB/账簿/账簿_2010.qzr"));
  ASSERT_TRUE(ModNewYear::CreateNew(QStringLiteral("账簿"), false));
  const QByteArray nextBefore = FileDigest(next);
  for (const char* object : {"TBL_Range", "TBL_Rest", "UX_Rest_AccRange", "TBL_AccountWrapInfo"}) {
    SCOPED_TRACE(object);
    Damage(QString::fromUtf8(object));
    prompter.Answer(Msg::Yes);
    EXPECT_NE(ModNewYear::Confirm(QStringLiteral("账簿")), ModNewYear::Outcome::Carried);
    // The question reads the next year only; what follows it tells the damage, once.
    QStringList told = prompter.Texts();
    told.removeIf([](const QString& text) { return text.startsWith(QStringLiteral("2010年度账套已经存在")); });
    ASSERT_EQ(told.size(), 1) << told.join(QStringLiteral("\n--\n")).toStdString();
    EXPECT_TRUE(told.first().endsWith(WalkDamageText())) << told.first().toStdString();
    EXPECT_EQ(FileDigest(next), nextBefore);
    prompter.ClearAnswers();
  }
}

}  // namespace
