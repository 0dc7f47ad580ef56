// The management end's queue in the configuration database, while another program writes to it.

#include "admin/UpdataList.h"

#include <gtest/gtest.h>

#include "data/Database.h"
#include "data/ProgramFolder.h"
#include "support/MomentaryLock.h"
#include "support/TempProgramFolder.h"

namespace {

using UpdataListTest = TempProgramFolder;

int Queued(const QString& statement) {
  auto config = Database::GetTemplateConnect(Database::ConfigKind);
  return config ? Database::GetTemplateValue(QStringLiteral("SELECT count(*) FROM TBL_UpdateList WHERE UPL_SQL=?"),
                                             *config, {DbValue(statement)})
                      .ToInt()
                : -1;
}

// Queueing reads the queue before it adds to it; a lock another connection holds for a moment
// is waited for, not taken for a failure (a close would otherwise leave its statement behind).
TEST_F(UpdataListTest, AMomentaryLockIsWaitedForWhetherTheQueueIsReadFirstOrNot) {
  const struct {
    const char* name;
    std::optional<qint64> heldAbove;
  } cases[] = {{"read first", qint64{0}}, {"written at once", std::nullopt}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString statement = QStringLiteral("delete from TBL_Accountant_Stat where ACC_Month=") + QLatin1String(c.name);
    const MomentaryLock lock(ProgramFolder::ConfigDbPath(), std::chrono::milliseconds(300));
    ASSERT_TRUE(lock.Held());
    const auto ids = ModUpdataList::QueueUpdateSqls({statement}, c.heldAbove);
    ASSERT_TRUE(ids) << Database::LastError().toStdString();
    EXPECT_EQ(ids->size(), 1u);
    EXPECT_EQ(Queued(statement), 1);
  }
}

}  // namespace
