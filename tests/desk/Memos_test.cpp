// The memos' rules: the time box's normalisation and stored form, the editor's checks in order,
// add, change and delete with their messages and their failures, a list that belongs to the
// user's key (not his name), and the table reaching a configuration database made before it.

#include <QFile>
#include <gtest/gtest.h>

#include "data/DbConnection.h"
#include "data/ProgramFolder.h"
#include "desk/Memos.h"
#include "MemoFixture.h"

namespace {

// Runs the memo rules against a real configuration database. Input() builds what the editor would
// hand over, SaveMemory, AddMemory and DeleteMemory write it, and the result is read back through
// UserMemos() or directly from the table with the fixture's Stored() and MemoCount(). The
// logged-on user decides whose memos are listed, so tests switch users with LogOn(). The prompter
// collects the messages and supplies the answers; tests clear it between steps so that each step
// sees its own messages only.
class MemosTest : public MemoFixture {
 protected:
  // Days and time stay text, because judging unreadable ones is part of the checks.
  static ModMemory::MemoInput Input(const char* days, const char* time, const QString& content,
                                    const QDate& start = QDate(2009, 4, 1)) {
    return {start, QString::fromLatin1(days), QString::fromLatin1(time), content};
  }
  // A failed read is recorded as a test failure here, so an empty result expected by a caller
  // means a list that was read and holds nothing.
  static QStringList Listed() {
    QStringList rows;
    const std::optional<std::vector<ModMemory::Memo>> memos = ModMemory::UserMemos();
    EXPECT_TRUE(memos.has_value());
    if (!memos) return rows;
    for (const ModMemory::Memo& memo : *memos) {
      rows << memo.startDay.toString(Qt::ISODate) + u'|' + memo.content + u'|' + QString::number(memo.exeDays);
    }
    return rows;
  }
};

// Hour and minutes are judged apart, and each falls back to 00 alone: "24:15" loses its hour but
// keeps 15, "12:5_" loses its minutes but keeps 12. The limits are compared as text before the
// underscores go, which is why "1_" passes and becomes 01 while "2_" is already past "23".
TEST(MemoTime, LeavingTheTimeBoxNormalisesWhatItHolds) {
  struct Case {
    const char* box;
    const char* shown;
  };
  const Case cases[] = {
      {"1_:3_", "01:30"},  // underscores dropped from the hour, read as 0 in the minutes
      {"12:5_", "12:00"},  // "5_" sorts after "59": the minutes fall back
      {"2_:__", "00:00"},  // "2_" sorts after "23"
      {"24:15", "00:15"},
      {"9_:45", "00:45"},
      {"07:6_", "07:00"},
      {"23:59", "23:59"},
      {"00:00", "00:00"},
      {"__:__", "00:00"},
      {"0_:0_", "00:00"},
      {"_1:3_", "00:30"},  // "_" sorts after the digits
      {"1:5", "01:05"},    // a text without the mask reads by its value
      {"ab:cd", "00:00"},
      {"", "00:00"},
      {"12", "12:00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ModMemory::CheckTimeRight(QString::fromLatin1(c.box)), QString::fromLatin1(c.shown)) << c.box;
  }
}

TEST(MemoTime, TheStoredTimeDropsTheHoursLeadingZeroAndReadsBackWithTwoDigits) {
  struct Case {
    const char* box;
    const char* stored;
    const char* shownAgain;
  };
  const Case cases[] = {
      {"00:00", "0:00", "00:00"}, {"09:05", "9:05", "09:05"}, {"10:30", "10:30", "10:30"},
      {"00:15", "0:15", "00:15"}, {"1_:3_", "1:30", "01:30"}, {"23:59", "23:59", "23:59"},
  };
  for (const Case& c : cases) {
    // The box text is normalised on the way: "1_:3_" is stored as "1:30", not with its
    // underscores.
    const QString stored = ModMemory::TimeToStore(QString::fromLatin1(c.box));
    EXPECT_EQ(stored, QString::fromLatin1(c.stored)) << c.box;
    EXPECT_EQ(ModMemory::ShownTime(stored), QString::fromLatin1(c.shownAgain)) << c.box;
  }
  // A stored time that cannot be read falls back as a whole. "9:60" gives 00:00 and does not keep
  // its hour, unlike the box, where only the bad half is dropped.
  for (const char* unreadable : {"", "25:00", "9:60", "x"}) {
    EXPECT_EQ(ModMemory::ShownTime(QString::fromLatin1(unreadable)), QStringLiteral("00:00")) << unreadable;
  }
}

TEST_F(MemosTest, TheChecksRunInOrderAndStopAtTheFirstWithItsMessage) {
  struct Case {
    const char* days;
    const char* time;
    const char* content;
    ModMemory::Field focus;
    const char* message;
  };
  // The first row fails all three checks and still reports the days alone. Empty, unreadable and
  // too large a number of days share one message, blanks do not count as content, and "0" days is
  // accepted although such a memo is already spent.
  const Case cases[] = {
      {"", "", "", ModMemory::Field::Days, "请输入执行天数！"},
      {"", "09:30", "开会", ModMemory::Field::Days, "请输入执行天数！"},
      {"abc", "09:30", "开会", ModMemory::Field::Days, "请输入执行天数！"},
      {"100", "09:30", "开会", ModMemory::Field::Days, "请输入执行天数！"},
      {"3", "", "", ModMemory::Field::Time, "请输入提示时间！"},
      {"3", "09:30", "", ModMemory::Field::Content, "请输入备忘录内容！"},
      {"3", "09:30", "   ", ModMemory::Field::Content, "请输入备忘录内容！"},
      {"3", "09:30", "开会", ModMemory::Field::None, nullptr},
      {"0", "09:30", "开会", ModMemory::Field::None, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.days) + "/" + c.time + "/" + c.content);
    // Messages pile up in the prompter. Without this, the count of one below would include those
    // of earlier rows.
    prompter.Clear();
    EXPECT_EQ(ModMemory::CheckInput(Input(c.days, c.time, QString::fromUtf8(c.content))), c.focus);
    if (c.message) {
      ASSERT_EQ(prompter.Messages().size(), 1u);
      EXPECT_EQ(prompter.Messages()[0].text, QString::fromUtf8(c.message));
      EXPECT_EQ(prompter.Messages()[0].caption, QStringLiteral("提示信息"));
      EXPECT_EQ(prompter.Messages()[0].icon, Msg::Information);
    } else {
      EXPECT_TRUE(prompter.Messages().empty());
    }
  }
}

TEST_F(MemosTest, AMemoIsAddedForTheCurrentUserWithItsTextUnchangedAndTheTimeInItsStoredForm) {
  // The quotes, the semicolon and the comment dashes would change the statement if the content
  // were pasted into it. Here they must come back as plain text.
  const QString content = QStringLiteral("给'张三'回电话; DROP TABLE TBL_Memory; --");
  const ModMemory::SaveOutcome outcome = ModMemory::SaveMemory(QStringLiteral("NEW"), 0, Input("00", "09:05", content));
  EXPECT_TRUE(outcome.saved);
  EXPECT_TRUE(prompter.Messages().empty()) << prompter.Texts().join(u'\n').toStdString();
  const std::vector<ModMemory::Memo> memos = ModMemory::UserMemos().value();
  ASSERT_EQ(memos.size(), 1u);
  // "00" days is stored as the number 0 and "09:05" as "9:05"; the closing 4 is the key of 主管.
  EXPECT_EQ(Stored(memos[0].id), QStringLiteral("2009-04-01|0|") + content + QStringLiteral("|9:05|4"));
  // The fixture's own inserts leave this name empty, so here it can only have been filled in by
  // SaveMemory.
  EXPECT_EQ(ConfigValue(QStringLiteral("SELECT Me_UserNM FROM TBL_Memory")).ToString(), QStringLiteral("主管"));
}

TEST_F(MemosTest, TheListHoldsTheUsersMemosLatestStartFirstWithSpentOnesAndNobodyElses) {
  Store(QDate(2009, 3, 1), 2, QStringLiteral("9:30"), QStringLiteral("三月"));
  Store(QDate(2009, 5, 1), 0, QStringLiteral("9:30"), QStringLiteral("五月，已用完"));
  Store(QDate(2009, 4, 1), 1, QStringLiteral("9:30"), QStringLiteral("四月甲"));
  Store(QDate(2009, 4, 1), 1, QStringLiteral("9:30"), QStringLiteral("四月乙"));
  StoreFor(QStringLiteral("2"), QDate(2009, 6, 1), 5, QStringLiteral("9:30"), QStringLiteral("输入员的"));
  // Both April memos start on the same day, and the one written later comes first. The spent memo
  // of May is listed too, unlike in the reminder.
  EXPECT_EQ(Listed(), (QStringList{QStringLiteral("2009-05-01|五月，已用完|0"), QStringLiteral("2009-04-01|四月乙|1"),
                                   QStringLiteral("2009-04-01|四月甲|1"), QStringLiteral("2009-03-01|三月|2")}));

  LogOn(QStringLiteral("输入员"));
  EXPECT_EQ(Listed(), QStringList{QStringLiteral("2009-06-01|输入员的|5")});
  ModCommon::ClearCurrentUser();
  // With nobody logged on the list is empty but still a successful read, or Listed() would record
  // a failure.
  EXPECT_TRUE(Listed().isEmpty());
}

TEST_F(MemosTest, ARenamedUserKeepsHisMemosAndANameWithAQuoteChangesNothing) {
  ClsUser clerk;
  clerk.UserName = QStringLiteral("张三");
  clerk.UserAuth = ClsUser::Enterer;
  ASSERT_TRUE(clerk.Save());
  ModCommon::SetCurrentUser(clerk);
  ASSERT_TRUE(ModMemory::SaveMemory(QStringLiteral("NEW"), 0, Input("3", "14:05", QStringLiteral("对账"))).saved);

  clerk.UserName = QStringLiteral("O'Brien");
  ASSERT_TRUE(clerk.UpData());
  ModCommon::SetCurrentUser(clerk);
  // The memo was written under the old name and is found under the new one, so the lookup goes by
  // the key. The quote in the new name must get through this read and the save below.
  EXPECT_EQ(Listed(), QStringList{QStringLiteral("2009-04-01|对账|3")});
  EXPECT_TRUE(ModMemory::SaveMemory(QStringLiteral("NEW"), 0, Input("1", "14:05", QStringLiteral("再对账"))).saved);
  EXPECT_EQ(Listed().size(), 2);
}

TEST_F(MemosTest, OneMemoIsReadOnlyForItsOwner) {
  const qint64 mine = Store(QDate(2009, 3, 1), 2, QStringLiteral("9:30"), QStringLiteral("主管的"));
  const qint64 theirs = StoreFor(QStringLiteral("2"), QDate(2009, 3, 2), 1, QStringLiteral("14:05"), QStringLiteral("输入员的"));
  const struct {
    const char* user;  // nullptr: nobody logged on
    qint64 id;
    // Another user's memo and a key that does not exist give the same answer: no value.
    const char* content;  // nullptr: nothing read
  } cases[] = {{"主管", mine, "主管的"},     {"主管", theirs, nullptr}, {"输入员", theirs, "输入员的"},
               {"输入员", mine, nullptr}, {nullptr, mine, nullptr},   {"主管", theirs + 100, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.user ? c.user : "nobody") << " " << c.id);
    if (c.user) {
      LogOn(QString::fromUtf8(c.user));
    } else {
      ModCommon::ClearCurrentUser();
    }
    const std::optional<ModMemory::Memo> memo = ModMemory::GetMemory(c.id);
    // Has to be an ASSERT, so that a memo read where none is expected ends the test before its
    // content is compared with a null text.
    ASSERT_EQ(memo.has_value(), c.content != nullptr);
    if (memo) {
      EXPECT_EQ(memo->content, QString::fromUtf8(c.content));
    }
  }
}

TEST_F(MemosTest, AChangeRewritesTheMemoButNotItsOwner) {
  const qint64 id = Store(QDate(2009, 3, 1), 0, QStringLiteral("9:30"), QStringLiteral("旧"));
  // Whoever changes it (a memo opened before another logon), it stays its writer's.
  LogOn(QStringLiteral("输入员"));
  const ModMemory::SaveOutcome outcome =
      ModMemory::SaveMemory(QStringLiteral("Modify"), id, Input("7", "00:15", QStringLiteral("新"), QDate(2009, 4, 2)));
  EXPECT_TRUE(outcome.saved);
  EXPECT_TRUE(prompter.Messages().empty());
  // The last field is still 4, the key of 主管, although 输入员 made the change. Days go from 0 to 7,
  // so a spent memo can be given days again.
  EXPECT_EQ(Stored(id), QStringLiteral("2009-04-02|7|新|0:15|4"));
}

TEST_F(MemosTest, AWriteThatFailsOrFindsNoMemoSaysSoAndKeepsWhatWasStored) {
  const qint64 id = Store(QDate(2009, 3, 1), 2, QStringLiteral("9:30"), QStringLiteral("留着"));
  const QString before = Stored(id);
  struct Case {
    const char* mode;
    qint64 id;
    const char* refuse;  // statements made to fail; nullptr for none
    const char* message;
  };
  // Two kinds of failure end in the same message: a statement the trigger aborts, and an UPDATE
  // that runs but finds no row with that key.
  const Case cases[] = {
      {"NEW", 0, "INSERT", "出现异常，添加不成功。"},
      {"Modify", id, "UPDATE", "出现异常，修改不成功。"},
      {"Modify", id + 100, nullptr, "出现异常，修改不成功。"},  // deleted meanwhile
      {"Other", id + 100, nullptr, "出现异常，修改不成功。"},   // any mode but NEW changes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    prompter.Clear();
    if (c.refuse) RefuseOnMemos(c.refuse);
    const ModMemory::SaveOutcome outcome =
        ModMemory::SaveMemory(QString::fromLatin1(c.mode), c.id, Input("5", "10:00", QStringLiteral("写不进")));
    EXPECT_FALSE(outcome.saved);
    // No field is named, since the input was fine and only the write failed.
    EXPECT_EQ(outcome.focus, ModMemory::Field::None);
    // The whole list is compared, so a refused INSERT or UPDATE shows this one message, without
    // the internal error a refused DELETE adds.
    EXPECT_EQ(prompter.Texts(), QStringList{QString::fromUtf8(c.message)});
    EXPECT_EQ(MemoCount(), 1);
    EXPECT_EQ(Stored(id), before);
    // The trigger stays in the database until dropped and would refuse statements of later rows
    // too.
    if (c.refuse) ConfigExec(QStringLiteral("DROP TRIGGER refuse_") + QString::fromLatin1(c.refuse));
  }
}

TEST_F(MemosTest, TooLongAContentIsNotWritten) {
  // The character takes three bytes in UTF-8, so a limit counted in bytes would already refuse
  // this text.
  const QString longest(ModMemory::kContentMax, QChar(0x5b57));
  EXPECT_EQ(ModMemory::AddMemory(Input("1", "09:00", longest)), 1);
  // AddMemory is called directly and returns the number of memos written. One character too many
  // gives 0, and nothing is cut to fit.
  EXPECT_EQ(ModMemory::AddMemory(Input("1", "09:00", longest + QLatin1Char('x'))), 0);
  EXPECT_EQ(MemoCount(), 1);
}

TEST_F(MemosTest, DeletingAsksFirstAndReportsAFailure) {
  const qint64 id = Store(QDate(2009, 3, 1), 2, QStringLiteral("9:30"), QStringLiteral("删我"));
  const QString key = QString::number(id);

  // The answer is set before the call, because DeleteMemory asks its question while it runs.
  prompter.Answer(Msg::Cancel);
  EXPECT_EQ(ModMemory::DeleteMemory(key), ModMemory::DeleteResult::Cancelled);
  ASSERT_EQ(prompter.Messages().size(), 1u);
  EXPECT_EQ(prompter.Messages()[0].text, QStringLiteral("确定要删除该备忘录吗？"));
  EXPECT_EQ(prompter.Messages()[0].buttons, Msg::OKCancel);
  EXPECT_EQ(prompter.Messages()[0].caption, QStringLiteral("提示信息"));
  EXPECT_EQ(MemoCount(), 1);

  // A statement that fails is an internal error, and the delete has not happened.
  prompter.Clear();
  RefuseOnMemos("DELETE");
  prompter.Answer(Msg::OK);
  EXPECT_EQ(ModMemory::DeleteMemory(key), ModMemory::DeleteResult::Failed);
  // Three messages in this order: the question, the internal error for the failed statement, then
  // the delete's own failure.
  EXPECT_EQ(prompter.Texts(), (QStringList{QStringLiteral("确定要删除该备忘录吗？"), QStringLiteral("程序发生内部错误！"),
                                           QStringLiteral("出现异常，删除不成功。")}));
  EXPECT_EQ(MemoCount(), 1);
  ConfigExec(QStringLiteral("DROP TRIGGER refuse_DELETE"));

  prompter.Clear();
  prompter.Answer(Msg::OK);
  EXPECT_EQ(ModMemory::DeleteMemory(key), ModMemory::DeleteResult::Deleted);
  // Success adds no message of its own; only the question was shown.
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("确定要删除该备忘录吗？")});
  EXPECT_EQ(MemoCount(), 0);

  // Deleted meanwhile (from another list): nothing to delete is a failure too.
  prompter.Clear();
  prompter.Answer(Msg::OK);
  EXPECT_EQ(ModMemory::DeleteMemory(key), ModMemory::DeleteResult::Failed);
  // No internal error this time: the statement ran and merely found no row, so only the delete's
  // own message follows the question.
  EXPECT_EQ(prompter.Texts(), (QStringList{QStringLiteral("确定要删除该备忘录吗？"), QStringLiteral("出现异常，删除不成功。")}));
}

// A configuration database from before the memos: the users and the update list only.
TEST_F(MemosTest, AConfigurationDatabaseMadeBeforeTheMemosGetsTheirTableAtTheNextStart) {
  const QString path = ProgramFolder::ConfigDbPath();
  ModCommon::ClearCurrentUser();
  ASSERT_TRUE(QFile::remove(path));
  {
    // SQLite takes a file of no bytes as an empty database, so the old state is built up from
    // nothing.
    QFile empty(path);
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
  }
  {
    // The block ends this connection's life before Prepare works on the same file.
    DbConnection db;
    ASSERT_TRUE(db.Open(path, true));
    for (const char* script : {":/sql/config/001_users.sql", ":/sql/config/002_update_list.sql"}) {
      QFile file(QString::fromLatin1(script));
      ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << script;
      ASSERT_TRUE(db.ExecuteScript(QString::fromUtf8(file.readAll()))) << script;
    }
    // Marks the file as standing at the second script, which matches the two just run, so the memo
    // table is still to be added.
    ASSERT_GE(db.Execute(QStringLiteral("PRAGMA user_version=2")), 0);
    // A mark in the existing data. Finding it again after Prepare shows that the file was extended
    // and not replaced by a new one.
    ASSERT_GE(db.Execute(QStringLiteral("UPDATE TBL_User SET USR_Desc = 'kept' WHERE USR_Id = 4")), 0);
  }
  // Without this the check after Prepare would prove nothing, as the table might have been there
  // all along.
  ASSERT_FALSE(Database::HasTable(*Database::GetTemplateConnect(Database::ConfigKind), QStringLiteral("TBL_Memory")));

  QString error;
  ASSERT_TRUE(ProgramFolder::Prepare(&error)) << error.toStdString();
  EXPECT_TRUE(Database::HasTable(*Database::GetTemplateConnect(Database::ConfigKind), QStringLiteral("TBL_Memory"),
                                 QStringLiteral("Memory_Time")));
  EXPECT_EQ(ConfigValue(QStringLiteral("SELECT USR_Desc FROM TBL_User WHERE USR_Id = 4")).ToString(),
            QStringLiteral("kept"));
  // The logon was cleared before the file was replaced. The user is now read from the upgraded
  // database, and the save below needs one.
  LogOn(QStringLiteral("主管"));
  EXPECT_TRUE(ModMemory::SaveMemory(QStringLiteral("NEW"), 0, Input("1", "08:00", QStringLiteral("升级后"))).saved);
}

}  // namespace
