/*
 * Drives project master data against a test database: adding and renaming through the editor's
 * save, building the tree, and deleting. SaveProject either saves, hands back a refusal for the
 * caller to show, or fails in the database and tells the user itself. The tests tell these
 * outcomes apart by the returned struct, the stored rows and the messages the prompter recorded.
 * Failures are provoked in SQL, with aborting triggers and renamed tables, so the real code paths
 * run. Replies to a question have to be set on the prompter before the call that asks it.
 */
#include <gtest/gtest.h>

#include "accounts/ChartFixture.h"
#include "masterdata/ModProject.h"
#include "masterdata/ProjectDelete.h"
#include "masterdata/ProjectEntry.h"
#include "masterdata/ProjectTree.h"

namespace {

using ModProjectEntry::Field;
using DeleteResult = ModProjectDelete::Result;

const QString kDbError = QStringLiteral("执行数据库操作时程序发生内部错误！");

// A project entered without a parent is stored at layer 1 with parent id 0.
ProjectEntry Entry(const char* mode, const QString& id, const QString& name, const QString& parent = QString()) {
  return ProjectEntry{QString::fromLatin1(mode), id, name, parent};
}

// ChartFixture supplies the database, Column and the recording prompter. The project table holds
// no rows when a test starts, so the row counts below are exact.
class Projects : public ChartFixture {
 protected:
  // Adds through the editor's save; the refusal's words when it was refused.
  QString Add(const QString& id, const QString& name, const QString& parent = QString()) {
    const ModProjectEntry::Save save = ModProjectEntry::SaveProject(Entry("NEW", id, name, parent));
    // An empty result means saved. The marker covers the third outcome, neither saved nor refused,
    // as when the insert itself fails, so a comparison with QString() cannot pass by mistake.
    if (save.refusal) return save.refusal->message;
    return save.saved ? QString() : QStringLiteral("<not saved>");
  }
  // Fields are joined by '|' and sorted by id, so the expected lists do not depend on the order of
  // entry.
  QStringList Rows() {
    return Column(QStringLiteral("SELECT PRJ_Id, PRJ_Name, PRJ_Layer, PRJ_ParentId FROM TBL_Project ORDER BY PRJ_Id"));
  }
  // ASSERT_GE needs a void function and returns only from Exec, so after a failed statement the
  // calling test still runs on.
  static void Exec(const QString& sql) { ASSERT_GE(Database::ExecuteSql(sql), 0) << sql.toStdString(); }
};

TEST_F(Projects, ThreeLevelsAreAddedUnderTheirParentsAndBuildTheTreeInOrder) {
  // B1 goes in before A1, and A102 before A101, so the id order expected of the tree cannot come
  // from the order of entry. The list of parent names, by contrast, is expected in the order of
  // entry.
  EXPECT_EQ(Add(QStringLiteral("B1"), QStringLiteral("二期工程")), QString());
  // The word 无 as parent means the same as an empty one: A1 is stored at layer 1 with parent 0.
  EXPECT_EQ(Add(QStringLiteral("A1"), QStringLiteral("一期工程"), QStringLiteral("无")), QString());
  // The parent is given by name but stored by id: 一期工程 is looked up, gives A1, and the new row
  // gets layer 2, one more than its parent.
  EXPECT_EQ(Add(QStringLiteral("A102"), QStringLiteral("主楼"), QStringLiteral("一期工程")), QString());
  EXPECT_EQ(Add(QStringLiteral("A101"), QStringLiteral("地基"), QStringLiteral("一期工程")), QString());
  EXPECT_EQ(Add(QStringLiteral("A10101"), QStringLiteral("桩基"), QStringLiteral("地基")), QString());
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(Rows(), (QStringList{QStringLiteral("A1|一期工程|1|0"), QStringLiteral("A101|地基|2|A1"),
                                 QStringLiteral("A10101|桩基|3|A101"), QStringLiteral("A102|主楼|2|A1"),
                                 QStringLiteral("B1|二期工程|1|0")}));
  // Level-3 projects take no sub-projects.
  EXPECT_EQ(ModProjectEntry::ParentNames(),
            (QStringList{QStringLiteral("二期工程"), QStringLiteral("一期工程"), QStringLiteral("主楼"), QStringLiteral("地基")}));

  const ModProjectTree::Build build = ModProjectTree::BuildTree();
  ASSERT_TRUE(build.ok);
  const QString gap(12, QLatin1Char(' '));
  struct Expected {
    const char* key;
    const char* parentKey;
    QString text;
    int picture;
  };
  // A key is the id plus a letter for its layer, a, b or c, so A101 at layer 2 becomes A101b; a
  // top project has an empty parent key. Picture 3 goes to projects that have sub-projects (A1,
  // A101) and 6 to those that have none. Nodes come layer by layer, so a parent stands ahead of
  // its children.
  const Expected expected[] = {
      {"A1a", "", QStringLiteral("A1") + gap + QStringLiteral("一期工程"), 3},
      {"B1a", "", QStringLiteral("B1") + gap + QStringLiteral("二期工程"), 6},
      {"A101b", "A1a", QStringLiteral("A101") + gap + QStringLiteral("地基"), 3},
      {"A102b", "A1a", QStringLiteral("A102") + gap + QStringLiteral("主楼"), 6},
      {"A10101c", "A101b", QStringLiteral("A10101") + gap + QStringLiteral("桩基"), 6},
  };
  // Has to be fatal, since the loop indexes expected by the size of build.nodes.
  ASSERT_EQ(build.nodes.size(), std::size(expected));
  for (size_t i = 0; i < build.nodes.size(); ++i) {
    const ModProjectTree::Node& node = build.nodes[i];
    EXPECT_EQ(node.key, QString::fromLatin1(expected[i].key)) << i;
    EXPECT_EQ(node.parentKey, QString::fromLatin1(expected[i].parentKey)) << i;
    EXPECT_EQ(node.text, expected[i].text) << i;
    EXPECT_EQ(node.picture, expected[i].picture) << i;
    // IdOfKey undoes the key: A101b gives A101 again.
    EXPECT_EQ(node.id, ModProjectTree::IdOfKey(node.key)) << i;
  }

  const std::optional<ClsProject> leaf = ModProject::GetProject(QStringLiteral("a10101"));  // ids ignore case
  ASSERT_TRUE(leaf.has_value());
  // The stored spelling comes back, not the lower-case one that was asked for.
  EXPECT_EQ(leaf->ProjectID(), QStringLiteral("A10101"));
  EXPECT_EQ(leaf->ProjectName(), QStringLiteral("桩基"));
  EXPECT_EQ(leaf->ProjectLayer(), 3);
  EXPECT_EQ(leaf->ParentId(), QStringLiteral("A101"));
  EXPECT_FALSE(ModProject::GetProject(QStringLiteral("Z9")).has_value());
  EXPECT_FALSE(ModProject::GetProject(QString()).has_value());
}

TEST_F(Projects, ATreeWhoseParentIsMissingIsNotBuilt) {
  // An empty table builds successfully into no nodes, so a caller must read ok, not the node
  // count, to notice a failure.
  EXPECT_TRUE(ModProjectTree::BuildTree().ok);
  EXPECT_TRUE(ModProjectTree::BuildTree().nodes.empty());
  Exec(QStringLiteral("INSERT INTO TBL_Project VALUES ('A1', '一期', 1, '0'), ('X1', '孤儿', 2, 'GONE')"));
  // X1 names a parent that has no row. The whole build fails, although A1 alone would make a valid
  // tree, instead of dropping X1 silently.
  EXPECT_FALSE(ModProjectTree::BuildTree().ok);
}

TEST_F(Projects, EditorRefusesEntriesWithTheFirstBrokenRule) {
  ASSERT_EQ(Add(QStringLiteral("P1"), QStringLiteral("一期工程")), QString());
  ASSERT_EQ(Add(QStringLiteral("P2"), QStringLiteral("二期工程")), QString());
  // Both texts sit exactly on their limits, 20 and 30 characters; one more character, giving 21 or
  // 31, must be refused.
  const QString id20(20, QLatin1Char('9'));
  const QString name30(30, QChar(u'名'));
  // The order of the rules shows where an entry breaks two: with id and name both empty, the id is
  // reported. Comparison and length work on trimmed text, so " p1 " collides with P1, and 20
  // digits between two blanks still pass. On EDIT a project's own name is no duplicate, as the P1
  // row shows, while P2 may not take P1's name.
  const struct {
    ProjectEntry entry;
    const char* message;  // "" when the entry passes
    Field field;
  } cases[] = {
      {Entry("NEW", QString(), QString()), "项目编号不能为空！", Field::Id},
      {Entry("NEW", QStringLiteral("   "), QStringLiteral("新")), "项目编号不能为空！", Field::Id},
      {Entry("NEW", QStringLiteral("A1"), QStringLiteral("  ")), "项目名称不能为空！", Field::Name},
      {Entry("NEW", id20 + QLatin1Char('9'), QStringLiteral("新")), "项目编号长度不能超过20！", Field::Id},
      {Entry("NEW", QStringLiteral("A1"), name30 + QChar(u'名')), "项目名称长度不能超过30！", Field::Name},
      {Entry("NEW", QStringLiteral(" p1 "), QStringLiteral("新")), "该项目编号已存在，无法添加！", Field::Id},
      {Entry("NEW", QStringLiteral("A1"), QStringLiteral(" 一期工程")), "该项目名称已存在，无法添加！", Field::Name},
      {Entry("EDIT", QStringLiteral("P2"), QStringLiteral("一期工程")), "该项目名称已存在，无法保存！", Field::Name},
      {Entry("EDIT", QStringLiteral("P1"), QStringLiteral("一期工程")), "", Field::None},
      {Entry("NEW", QStringLiteral(" ") + id20 + QStringLiteral(" "), name30), "", Field::None},
  };
  for (const auto& c : cases) {
    const std::optional<ModProjectEntry::Refusal> refusal = ModProjectEntry::CheckProject(c.entry);
    const QString message = QString::fromUtf8(c.message);
    SCOPED_TRACE(c.entry.id.toStdString() + " " + c.entry.name.toStdString());
    if (message.isEmpty()) {
      // The streamed message is evaluated only when the expectation fails, which is when refusal
      // holds a value.
      EXPECT_FALSE(refusal.has_value()) << refusal->message.toStdString();
      continue;
    }
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->message, message);
    EXPECT_EQ(refusal->field, c.field);
    EXPECT_FALSE(refusal->internalError);
  }

  // A refused save writes nothing and leaves the telling to the dialog, which shows it thus.
  const ModProjectEntry::Save save = ModProjectEntry::SaveProject(Entry("NEW", QStringLiteral("P3"), QStringLiteral("二期工程")));
  ASSERT_TRUE(save.refusal.has_value());
  EXPECT_FALSE(save.saved);
  // Only P1 and P2 are there; the refused P3 was not written.
  EXPECT_EQ(Rows().size(), 2);
  EXPECT_TRUE(prompter.Texts().isEmpty());
  ModMasterData::ShowRefusal(*save.refusal);
  ASSERT_EQ(prompter.Messages().size(), 1u);
  EXPECT_EQ(prompter.Messages()[0].text, QStringLiteral("该项目名称已存在，无法添加！"));
  EXPECT_EQ(prompter.Messages()[0].icon, Msg::Exclamation);
  EXPECT_EQ(prompter.Messages()[0].caption, QStringLiteral("提示信息"));
}

TEST_F(Projects, NamesAreStoredAsTypedAndChangedAlone) {
  // The name mixes a quote, which would end an unescaped SQL literal, with the LIKE wildcards %
  // and _ and a bracket pair.
  const QString odd = QStringLiteral("O'Neil 50%_[x]");
  // Blanks around the id and the name are cut, while the one inside the name stays.
  ASSERT_EQ(Add(QStringLiteral(" Q1 "), QStringLiteral("  ") + odd + QStringLiteral(" ")), QString());
  EXPECT_EQ(Rows(), QStringList{QStringLiteral("Q1|") + odd + QStringLiteral("|1|0")});
  // The same name, not a pattern: a name that a wildcard would match is a different name.
  EXPECT_EQ(Add(QStringLiteral("Q2"), QStringLiteral("O'Neil 50%X[x]")), QString());
  // As a LIKE pattern this name would also match the X variant stored under Q2, so only an exact
  // comparison accepts that one and still refuses this one.
  EXPECT_EQ(Add(QStringLiteral("Q3"), odd), QStringLiteral("该项目名称已存在，无法添加！"));

  // EDIT finds the row by its id and replaces the name; the new name's quotes and brackets must
  // again be stored literally.
  const ModProjectEntry::Save renamed =
      ModProjectEntry::SaveProject(Entry("EDIT", QStringLiteral("Q1"), QStringLiteral("[新]'名'")));
  EXPECT_TRUE(renamed.saved);
  EXPECT_EQ(renamed.id, QStringLiteral("Q1"));
  EXPECT_EQ(ModProject::GetProject(QStringLiteral("Q1"))->ProjectName(), QStringLiteral("[新]'名'"));
  EXPECT_EQ(ModProject::GetProject(QStringLiteral("Q1"))->ProjectLayer(), 1);
}

TEST_F(Projects, AFailedWriteKeepsTheEditorOpenWithItsMessage) {
  // The trigger aborts the insert after the editor's checks have passed, so the failure comes from
  // the write itself.
  Exec(QStringLiteral("CREATE TRIGGER refuse_insert BEFORE INSERT ON TBL_Project BEGIN SELECT RAISE(ABORT, 'no'); END"));
  const ModProjectEntry::Save added = ModProjectEntry::SaveProject(Entry("NEW", QStringLiteral("A1"), QStringLiteral("一期")));
  EXPECT_FALSE(added.saved);
  // No refusal is returned, because the save has already told the user; a caller showing one as
  // well would report the failure twice.
  EXPECT_FALSE(added.refusal.has_value());
  EXPECT_EQ(prompter.Texts(), (QStringList{kDbError, QStringLiteral("数据库错误。")}));
  EXPECT_EQ(prompter.Messages().back().caption, QStringLiteral("错误提示"));
  EXPECT_EQ(prompter.Messages().back().icon, Msg::Exclamation);

  // The insert trigger has to go first, or the row needed for the update case could not be
  // written.
  Exec(QStringLiteral("DROP TRIGGER refuse_insert"));
  Exec(QStringLiteral("INSERT INTO TBL_Project VALUES ('A1', '一期', 1, '0')"));
  Exec(QStringLiteral("CREATE TRIGGER refuse_update BEFORE UPDATE ON TBL_Project BEGIN SELECT RAISE(ABORT, 'no'); END"));
  prompter.Clear();
  EXPECT_FALSE(ModProjectEntry::SaveProject(Entry("EDIT", QStringLiteral("A1"), QStringLiteral("新名"))).saved);
  EXPECT_EQ(prompter.Texts(), (QStringList{kDbError, QStringLiteral("数据库错误。")}));

  // Nothing is saved in a mode the editor does not know.
  prompter.Clear();
  EXPECT_FALSE(ModProjectEntry::SaveProject(Entry("VIEW", QStringLiteral("A2"), QStringLiteral("二期"))).saved);
  EXPECT_TRUE(prompter.Texts().isEmpty());
}

TEST_F(Projects, ALookupThatFailsRefusesTheEntry) {
  // With the table renamed, the duplicate lookup cannot run. A failed lookup must not count as "no
  // duplicate", so it comes back as a refusal marked internalError.
  Exec(QStringLiteral("ALTER TABLE TBL_Project RENAME TO TBL_ProjectAway"));
  const ModProjectEntry::Save save = ModProjectEntry::SaveProject(Entry("NEW", QStringLiteral("A1"), QStringLiteral("一期")));
  EXPECT_FALSE(save.saved);
  ASSERT_TRUE(save.refusal.has_value());
  EXPECT_TRUE(save.refusal->internalError);
  ModMasterData::ShowRefusal(*save.refusal);
  // One text in all: the save itself showed nothing and left the message to ShowRefusal.
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("程序发生内部错误！")});
  EXPECT_FALSE(ModProjectTree::BuildTree().ok);
}

TEST_F(Projects, DeletingAsksAndRefusesProjectsWithSubProjects) {
  Exec(QStringLiteral("INSERT INTO TBL_Project VALUES ('A1', '一期', 1, '0'), ('A101', '地基', 2, 'A1')"));
  // With true as the second argument the refusal comes at once, with no question asked. With false
  // the user is asked first, and the database is checked for sub-projects after the OK.
  EXPECT_EQ(ModProjectDelete::DeleteProject(QStringLiteral("A1"), true), DeleteResult::Refused);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("该项目存在下级项目，无法删除。")});
  EXPECT_EQ(prompter.Messages()[0].icon, Msg::Information);
  EXPECT_EQ(prompter.Messages()[0].caption, QStringLiteral("提示信息"));

  prompter.Clear();
  // Answer sets the reply for the coming question, so it has to stand before the delete.
  prompter.Answer(Msg::Cancel);
  EXPECT_EQ(ModProjectDelete::DeleteProject(QStringLiteral("A101"), false), DeleteResult::Cancelled);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("确定删除这条记录吗？")});
  EXPECT_EQ(prompter.Messages()[0].style, Msg::OKCancel | Msg::Question);
  EXPECT_EQ(Rows().size(), 2);

  prompter.Answer(Msg::OK);
  EXPECT_EQ(ModProjectDelete::DeleteProject(QStringLiteral("A101"), false), DeleteResult::Deleted);
  EXPECT_EQ(Rows(), QStringList{QStringLiteral("A1|一期|1|0")});

  // A sub-project the window's tree does not show yet still holds its parent.
  Exec(QStringLiteral("INSERT INTO TBL_Project VALUES ('a102', '主体', 2, 'a1')"));
  prompter.Clear();
  prompter.Answer(Msg::OK);
  // The sub-project stores its parent as 'a1', so the search for sub-projects has to ignore case
  // to find it under A1.
  EXPECT_EQ(ModProjectDelete::DeleteProject(QStringLiteral("A1"), false), DeleteResult::Refused);
  EXPECT_EQ(prompter.Texts(), (QStringList{QStringLiteral("确定删除这条记录吗？"), QStringLiteral("该项目存在下级项目，无法删除。")}));
  EXPECT_EQ(Rows().size(), 2);
  // Without its sub-project A1 passes that check, and the next delete gets as far as the trigger.
  Exec(QStringLiteral("DELETE FROM TBL_Project WHERE PRJ_Id = 'a102'"));

  // A delete the database refuses keeps the project and says so.
  Exec(QStringLiteral("CREATE TRIGGER refuse_delete BEFORE DELETE ON TBL_Project BEGIN SELECT RAISE(ABORT, 'no'); END"));
  prompter.Clear();
  prompter.Answer(Msg::OK);
  EXPECT_EQ(ModProjectDelete::DeleteProject(QStringLiteral("A1"), false), DeleteResult::Failed);
  // The order is the question, the database layer's message, then the delete's own.
  EXPECT_EQ(prompter.Texts(), (QStringList{QStringLiteral("确定删除这条记录吗？"), kDbError, QStringLiteral("记录删除失败！")}));
  EXPECT_EQ(Rows().size(), 1);
}

// Every table that names a project keeps it; an auxiliary balance names it only as type 4.
TEST_F(Projects, AProjectNamedAnywhereIsNotDeleted) {
  // The last case's detail line names this master row through ABD_MasterId 1.
  Exec(QStringLiteral("INSERT INTO TBL_AutoBillMaster (ABM_ID) VALUES (1)"));
  // used is what IsProjectUsed must return and, with it, whether the delete is refused. The first
  // row writes 'x1', so the match ignores case. The three TBL_FZHSRest rows differ in one thing at
  // a time: type 4 with a debit of 8 counts, type 2 with the same id and amount does not, and type
  // 4 without an amount does not either.
  const struct {
    const char* table;
    const char* insert;
    bool used;
  } cases[] = {
      {"TBL_BillDetail",
       "INSERT INTO TBL_BillMaster (VCH_MasterId, VCH_EnterDate) VALUES (90, '2009-02-10'); "
       "INSERT INTO TBL_BillDetail (DTL_MasterId, DTL_AccountCode, DTL_ProjectID) VALUES (90, '1001', 'x1')",
       true},
      {"TBL_Business", "INSERT INTO TBL_Business (DTL_ProjectID, DTL_No) VALUES ('X1', 'B-1')", true},
      {"TBL_FZHSRest",
       "INSERT INTO TBL_FZHSRest (CSR_AccCode, CSR_HSType, CSR_HSId, CSR_Range, CSR_DebitAmountBQ) "
       "VALUES ('1131', 4, 'X1', 0, 8)",
       true},
      {"TBL_FZHSRest",
       "INSERT INTO TBL_FZHSRest (CSR_AccCode, CSR_HSType, CSR_HSId, CSR_Range, CSR_DebitAmountBQ) "
       "VALUES ('1131', 2, 'X1', 0, 8)",
       false},
      // The empty row every month close writes for every project of an account kept by project.
      {"TBL_FZHSRest",
       "INSERT INTO TBL_FZHSRest (CSR_AccCode, CSR_HSType, CSR_HSId, CSR_Range) VALUES ('1131', 4, 'X1', 1)", false},
      {"TBL_AutoBillDetail", "INSERT INTO TBL_AutoBillDetail (ABD_MasterId, ABD_ProjectID) VALUES (1, 'X1')", true},
  };
  for (const auto& c : cases) {
    const QString table = QString::fromLatin1(c.table);
    SCOPED_TRACE(c.insert);
    Exec(QStringLiteral("DELETE FROM TBL_Project"));
    // The project is written afresh each time, because a case with used false has deleted it.
    Exec(QStringLiteral("INSERT INTO TBL_Project VALUES ('X1', '外包', 1, '0')"));
    // Each statement goes through its own Exec. The split is plain text, so no value in the table
    // may contain a semicolon followed by a blank.
    for (const QString& sql : QString::fromUtf8(c.insert).split(QStringLiteral("; "))) Exec(sql);
    prompter.Clear();
    // A project in use is refused before any question, so a reply is set only for the others. The
    // sub-project check differs: there the refusal follows the OK.
    if (!c.used) prompter.Answer(Msg::OK);
    EXPECT_EQ(ModProject::IsProjectUsed(QStringLiteral("X1")), c.used);
    EXPECT_EQ(ModProjectDelete::DeleteProject(QStringLiteral("X1"), false),
              c.used ? DeleteResult::Refused : DeleteResult::Deleted);
    if (c.used) {
      EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("该项目存已经被使用，无法删除。")});
      EXPECT_EQ(Rows().size(), 1);
    }
    // Emptying the table keeps cases apart: the type 4 row with its debit of 8 would otherwise
    // make the type 2 case count as used.
    Exec(QStringLiteral("DELETE FROM ") + table);
  }

  // Without the later tables only voucher lines count; a count that cannot be read keeps it.
  Exec(QStringLiteral("DROP TABLE TBL_Business"));
  Exec(QStringLiteral("DROP TABLE TBL_FZHSRest"));
  Exec(QStringLiteral("DROP TABLE TBL_AutoBillDetail"));
  // The loop has emptied TBL_BillDetail, so the one table left to count gives zero.
  EXPECT_FALSE(ModProject::IsProjectUsed(QStringLiteral("X1")));
  Exec(QStringLiteral("ALTER TABLE TBL_BillDetail RENAME TO TBL_BillDetailAway"));
  // The answer true blocks the delete, so doubt about the voucher lines costs a refusal and not a
  // project that is still referenced.
  EXPECT_TRUE(ModProject::IsProjectUsed(QStringLiteral("X1")));
}

}  // namespace
