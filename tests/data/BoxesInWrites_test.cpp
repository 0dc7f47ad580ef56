// A message box waits for the user; shown inside a write it would keep every other copy of the
// program from writing until answered. None is shown there: a notice waits for the write's end, a
// question is answered by no button, and both are logged and reported as the program's fault.

#include <gtest/gtest.h>

#include "data/Database.h"
#include "data/DbConnection.h"
#include "data/Messages.h"
#include "support/TempProgramFolder.h"

namespace {

class BoxesInWritesTest : public SupervisorOnDemoSet {
 protected:
  void SetUp() override {
    SupervisorOnDemoSet::SetUp();
    ModCommon::WatchBoxesInWrites([this](const QString& text) { caught_ << text; });
  }
  void TearDown() override {
    // As the test program watches everywhere else.
    ModCommon::WatchBoxesInWrites([](const QString& text) {
      ADD_FAILURE() << "a message box inside a write transaction: " << text.toStdString();
    });
    SupervisorOnDemoSet::TearDown();
  }

  QStringList caught_;
};

TEST_F(BoxesInWritesTest, ANoticeWaitsForTheWritesEndAndAQuestionIsAnsweredByNoButton) {
  DbConnection& db = Database::Connection();
  for (const bool commit : {true, false}) {
    SCOPED_TRACE(commit ? "committed" : "rolled back");
    prompter.Clear();
    caught_.clear();
    ASSERT_TRUE(db.Begin());
    ASSERT_GE(db.Execute(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_CmpAdress = '写入中'")), 0);
    prompter.Answer(Msg::Yes);
    EXPECT_EQ(ModCommon::MsgBox(QStringLiteral("写入中的问题？"), Msg::YesNo), 0);
    EXPECT_EQ(ModCommon::MsgBox(QStringLiteral("写入中的提示。"), Msg::OKOnly), 0);
    EXPECT_TRUE(prompter.Texts().isEmpty()) << "nothing is shown while the write is held";
    EXPECT_EQ(caught_, (QStringList{QStringLiteral("写入中的问题？"), QStringLiteral("写入中的提示。")}));
    ASSERT_TRUE(commit ? db.Commit() : db.Rollback());
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("写入中的提示。")}) << "the notice, once the write is over";
    prompter.ClearAnswers();
  }
}

}  // namespace
