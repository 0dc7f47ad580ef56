// Maintaining the asset code lists: which list a key names, when a card holds on to an entry, what
// an entry's name and a category's figures must be, the boxes' texts, and the delete command.

#include <gtest/gtest.h>

#include "assets/CommonKind.h"
#include "assets/KindChecks.h"
#include "data/Database.h"
#include "support/TempProgramFolder.h"

namespace {

using ModKindChecks::DeleteOutcome;

// Checks the upkeep of the asset code lists in TBL_Kind and their ties to the cards in TBL_GLInfo.
// The tests follow an entry's life: finding its list by key or index, checking and formatting the
// typed texts, storing it, asking whether a card still refers to it, and deleting it. Helpers
// store entries and cards directly in the demo set that SetUp opens, and the key returned by
// StoreKind is what links a card to an entry. KindDeleteTest builds on this fixture with its own
// small category list.
class KindChecksTest : public TempProgramFolder {
 protected:
  void SetUp() override {
    TempProgramFolder::SetUp();
    ASSERT_TRUE(OpenDemoSet());
  }

  // A fatal assertion returns only from the function it stands in, so after a failure here the
  // calling test still goes on; the error and the statement are printed to show where it began.
  static void Exec(const QString& sql, const DbParams& params = {}) {
    ASSERT_GE(Database::ExecuteSql(sql, params), 0) << Database::LastError().toStdString() << " " << sql.toStdString();
  }
  static int Count(const QString& sql, const DbParams& params = {}) {
    const auto value = Database::GetValue(sql, params);
    // -1 can't be a count, so a failed query is not mistaken for "no rows".
    return value ? value->ToInt() : -1;
  }
  static int StoredKinds(int index, const QString& name) {
    return Count(QStringLiteral("SELECT count(*) FROM TBL_Kind WHERE KND_Index = ? AND KND_Name = ?"), {index, name});
  }
  // A new entry of a list, stored; its key.
  static int StoreKind(int index, const QString& name) {
    ClsCommonKind kind;
    // The last argument is the entry's ID. 0 marks a new entry, and Save puts the key of the
    // stored row into the object, which is why ID is read only afterwards.
    kind.Create(index, name, QString(), QString(), 0);
    EXPECT_TRUE(kind.Save());
    return kind.ID;
  }
  // A card that refers to the entry in the given column (disposed when asked).
  static void StoreCard(const QString& id, const QString& column, int kindId, bool disposed = false) {
    // A column name can't be a bound value, so it is put into the text with arg, while the card's
    // own values stay bound.
    Exec(QStringLiteral("INSERT INTO TBL_GLInfo (GLI_GDZCId, GLI_GDZCName, %1, GLI_IsClean) VALUES (?, ?, ?, ?)")
             .arg(column),
         {id, QStringLiteral("设备"), kindId, disposed ? 1 : 0});
  }
};

TEST_F(KindChecksTest, EachKeyNamesItsListCaptionsAndCardColumnAndNoOtherKeyNamesOne) {
  const struct {
    const char* key;
    int index;
    const char* frame;
    const char* add;
    const char* change;
    const char* column;
  } cases[] = {
      {"GDZCType", 2, "固定资产类别", "新增固定资产类别", "修改固定资产类别", "GLI_GDZCType"},
      {"GDZCAddType", 3, "固定资产增加方式", "新增固定资产增加方式", "修改固定资产增加方式", "GLI_GDZCAddType"},
      {"GDZCUseType", 4, "使用状况", "新增使用状况", "修改使用状况", "GLI_GDZCUseType"},
      {"GDZCCutType", 5, "固定资产减少方式", "新增固定资产减少方式", "修改固定资产减少方式", "GLI_GDZCCutType"},
  };
  for (const auto& c : cases) {
    const ModKindChecks::KindListInfo* list = ModKindChecks::ListOfKey(QString::fromLatin1(c.key));
    ASSERT_NE(list, nullptr) << c.key;
    EXPECT_EQ(list->index, c.index);
    EXPECT_EQ(list->frameCaption, QString::fromUtf8(c.frame));
    EXPECT_EQ(list->addCaption, QString::fromUtf8(c.add));
    EXPECT_EQ(list->changeCaption, QString::fromUtf8(c.change));
    EXPECT_EQ(list->usedColumn, QString::fromLatin1(c.column));
    // Both lookups must return the same object, not merely equal ones, so index and key can't
    // drift apart.
    EXPECT_EQ(ModKindChecks::ListOfIndex(c.index), list);
  }
  for (const char* other : {"", "gdzctype", "GDZCType ", "Industry"}) {
    EXPECT_EQ(ModKindChecks::ListOfKey(QString::fromLatin1(other)), nullptr) << other;
  }
  // The valid indexes run from 2 to 5; 1 and 6 are the neighbours just outside.
  for (const int index : {0, 1, 6}) EXPECT_EQ(ModKindChecks::ListOfIndex(index), nullptr) << index;
}

TEST_F(KindChecksTest, AnEntryIsInUseOnlyThroughItsOwnListsColumnDisposedCardsIncluded) {
  const struct {
    int index;
    const char* column;
  } lists[] = {{2, "GLI_GDZCType"}, {3, "GLI_GDZCAddType"}, {4, "GLI_GDZCUseType"}, {5, "GLI_GDZCCutType"}};
  for (const auto& list : lists) {
    // Each list gets one entry that a card refers to and one that none does, so an answer that
    // ignored the key would fail on one of the two.
    const int used = StoreKind(list.index, QStringLiteral("甲") + QString::number(list.index));
    const int unused = StoreKind(list.index, QStringLiteral("乙") + QString::number(list.index));
    // A disposal method is held by disposed cards: those count as much as cards in use.
    StoreCard(QStringLiteral("C") + QString::number(list.index), QString::fromLatin1(list.column), used,
              list.index == 5);
    // Comparing with a filled optional keeps "no" apart from "no answer": an empty optional equals
    // neither true nor false.
    EXPECT_EQ(ModKindChecks::CheckUsedKind(list.index, used), std::optional<bool>(true)) << list.column;
    EXPECT_EQ(ModKindChecks::CheckUsedKind(list.index, unused), std::optional<bool>(false)) << list.column;
  }
  // A key of one list held by a card in another list's column does not make it used in this one.
  const int category = StoreKind(2, QStringLiteral("丙"));
  // The card holds the category's key in the column of list 4. Keys are plain numbers, so only the
  // choice of column by list index keeps this from counting as use in list 2.
  StoreCard(QStringLiteral("X"), QStringLiteral("GLI_GDZCUseType"), category);
  EXPECT_EQ(ModKindChecks::CheckUsedKind(2, category), std::optional<bool>(false));
  // Outside the four lists any card counts.
  EXPECT_EQ(ModKindChecks::CheckUsedKind(0, 123456), std::optional<bool>(true));
}

TEST_F(KindChecksTest, AnInUseQuestionThatCannotBeAskedGivesNoAnswer) {
  Exec(QStringLiteral("DROP TABLE TBL_GLInfo"));
  // A failed query must not read as "unused", since the delete command relies on this answer
  // before it removes an entry.
  EXPECT_EQ(ModKindChecks::CheckUsedKind(2, 1), std::nullopt);
}

TEST_F(KindChecksTest, TheDialogChecksRefuseInTheirOrder) {
  ModCommonKind::KindList coll;
  // The two stored names are what the duplicate cases run into. The texts after the name are the
  // rate and the life in years, the last number the ID.
  coll.push_back(ClsCommonKind{}.Create(2, QStringLiteral("机器设备"), QStringLiteral("5"), QStringLiteral("10"), 11));
  coll.push_back(ClsCommonKind{}.Create(2, QStringLiteral("运输设备"), QStringLiteral("5"), QStringLiteral("4"), 12));
  const QString none = QString();
  const QString machines = QStringLiteral("机器设备");
  // Where two things are wrong, the row fixes which is reported: an empty name with life 0 gives
  // the name message. The life is judged by value, so "000" fails like "0", while "2.5" is refused
  // as not being a number. The rate has no upper limit, 150.5 passes, and it may be empty.
  const struct {
    const char* what;
    QString name, rate, years;
    // Switches on the rate and life checks. When false, empty texts in those two boxes are
    // accepted.
    bool category;
    // The name the entry had before editing, empty for a new one. A name equal to it is accepted
    // although the list contains it; without this an entry could not be saved under its own name.
    QString original;
    const char* message;  // nullptr: accepted
    // For accepted rows this and focus are placeholders, since the loop moves on before comparing
    // them.
    ModKindChecks::Field field;
    bool focus;
  } cases[] = {
      {"blank name", QStringLiteral("   "), QStringLiteral("5"), QStringLiteral("3"), false, none, "请输入名称。",
       ModKindChecks::Field::Name, true},
      {"name before the life", QString(), QStringLiteral("5"), QStringLiteral("0"), true, none, "请输入名称。",
       ModKindChecks::Field::Name, true},
      {"full-width spaces are a name", QStringLiteral("\u3000\u3000"), QString(), QString(), false, none, nullptr,
       ModKindChecks::Field::Name, false},
      {"a new entry repeats a name", machines, QString(), QString(), false, none, "已存在相同名称，请重新输入名称。",
       ModKindChecks::Field::Name, true},
      {"spaces around do not hide it", QStringLiteral(" 机器设备  "), QString(), QString(), false, none,
       "已存在相同名称，请重新输入名称。", ModKindChecks::Field::Name, true},
      {"an entry keeps its own name", machines, QStringLiteral("5"), QStringLiteral("10"), true, machines, nullptr,
       ModKindChecks::Field::Name, false},
      {"an entry takes another's", QStringLiteral("运输设备"), QStringLiteral("5"), QStringLiteral("10"), true,
       machines, "已存在相同名称，请重新输入名称。", ModKindChecks::Field::Name, true},
      {"letter case makes a new name", QStringLiteral("PC"), QString(), QString(), false, QStringLiteral("pc"), nullptr,
       ModKindChecks::Field::Name, false},
      {"half-width is not full-width", QStringLiteral("机器设备1"), QString(), QString(), false, none, nullptr,
       ModKindChecks::Field::Name, false},
      {"empty life", QStringLiteral("电脑"), QStringLiteral("5"), QStringLiteral("  "), true, none,
       "使用年限不能为空！", ModKindChecks::Field::Years, false},
      {"life 0", QStringLiteral("电脑"), QStringLiteral("5"), QStringLiteral("0"), true, none, "使用年限应该要大于0！",
       ModKindChecks::Field::Years, false},
      {"life 000", QStringLiteral("电脑"), QStringLiteral("5"), QStringLiteral("000"), true, none,
       "使用年限应该要大于0！", ModKindChecks::Field::Years, false},
      {"pasted life", QStringLiteral("电脑"), QStringLiteral("5"), QStringLiteral("2.5"), true, none, "请输入数字!",
       ModKindChecks::Field::Years, true},
      {"pasted rate", QStringLiteral("电脑"), QStringLiteral("5%"), QStringLiteral("3"), true, none, "请输入数字!",
       ModKindChecks::Field::Rate, true},
      {"a rate of 100 and more", QStringLiteral("电脑"), QStringLiteral("150.5"), QStringLiteral("3"), true, none,
       nullptr, ModKindChecks::Field::Name, false},
      {"an emptied rate box", QStringLiteral("电脑"), QString(), QStringLiteral("3"), true, none, nullptr,
       ModKindChecks::Field::Name, false},
      {"the life is not asked of a method", QStringLiteral("电脑"), QString(), QString(), false, none, nullptr,
       ModKindChecks::Field::Name, false},
  };
  for (const auto& c : cases) {
    const auto refusal =
        ModKindChecks::CheckData({c.name, c.rate, c.years}, c.category, c.original, coll);
    // An accepted row has no refusal to look into, so the loop must continue before the
    // comparisons below dereference it.
    if (!c.message) {
      EXPECT_FALSE(refusal.has_value()) << c.what << ": " << refusal->message.toStdString();
      continue;
    }
    ASSERT_TRUE(refusal.has_value()) << c.what;
    EXPECT_EQ(refusal->message, QString::fromUtf8(c.message)) << c.what;
    EXPECT_EQ(refusal->field, c.field) << c.what;
    EXPECT_EQ(refusal->focus, c.focus) << c.what;
    // The name and number checks warn; the life checks only inform.
    EXPECT_EQ(Msg::IconOf(refusal->style), c.focus ? Msg::Exclamation : 0) << c.what;
  }
}

TEST_F(KindChecksTest, TheSavedEntryTakesTheTrimmedTextsAndAMethodKeepsItsValues) {
  ClsCommonKind stored;
  stored.Create(3, QStringLiteral("购入"), QStringLiteral("x"), QStringLiteral("y"), 7);
  // With the category flag off, the typed "9" texts are ignored and the stored x and y survive;
  // only the name is replaced, trimmed. ID 7 stays, so a later Save still concerns the same entry.
  const ClsCommonKind method =
      ModKindChecks::Applied(stored, 3, {QStringLiteral("  外购 "), QStringLiteral("9"), QStringLiteral("9")}, false);
  EXPECT_EQ(method.ID, 7);
  EXPECT_EQ(method.Index, 3);
  EXPECT_EQ(method.KeyName, QStringLiteral("外购"));
  EXPECT_EQ(method.VALUE, QStringLiteral("x"));
  EXPECT_EQ(method.Ext, QStringLiteral("y"));

  // Trimming takes half-width spaces only: the leading U+3000 remains, in line with CheckData,
  // which accepts such spaces as a name. The life is kept as text, so "03 " becomes "03" and not
  // "3".
  const ClsCommonKind category = ModKindChecks::Applied(
      ClsCommonKind{}, 2, {QStringLiteral("\u3000电脑 "), QStringLiteral(" 12.5 "), QStringLiteral("03 ")}, true);
  EXPECT_EQ(category.ID, 0);
  EXPECT_EQ(category.Index, 2);
  EXPECT_EQ(category.KeyName, QStringLiteral("\u3000电脑"));
  EXPECT_EQ(category.VALUE, QStringLiteral("12.5"));
  EXPECT_EQ(category.Ext, QStringLiteral("03"));
}

TEST_F(KindChecksTest, TheRateAndLifeBoxesWriteTheirPatterns) {
  // The rate is written with four decimals, so 0.12346 becomes 0.1235. The life is rounded to a
  // whole number with halves going up, so 12.5 becomes 13. YearsTyped and YearsText differ only at
  // zero: 0.12346 rounds to 0, which the first shows as an empty box and the second as "0".
  const struct {
    const char* typed;
    const char* rate;
    const char* yearsTyped;
    const char* years;
  } cases[] = {
      {"", "0.0000", "", "0"},          {"0", "0.0000", "", "0"},       {"5", "5.0000", "5", "5"},
      {"05", "5.0000", "5", "5"},       {"12.5", "12.5000", "13", "13"}, {"0.12346", "0.1235", "", "0"},
      {"100", "100.0000", "100", "100"}, {" 7 ", "7.0000", "7", "7"},
  };
  for (const auto& c : cases) {
    const QString typed = QString::fromLatin1(c.typed);
    EXPECT_EQ(ModKindChecks::RateText(typed), QString::fromLatin1(c.rate)) << c.typed;
    EXPECT_EQ(ModKindChecks::YearsTyped(typed), QString::fromLatin1(c.yearsTyped)) << c.typed;
    EXPECT_EQ(ModKindChecks::YearsText(typed), QString::fromLatin1(c.years)) << c.typed;
  }
}

// A card copies its category's rate, and the asset list and the depreciation report show a card's
// rate as stored: the categories a set starts with carry their rate as the category dialog writes
// one, so that theirs and the user's read alike ("5.0000%" beside "4.0000%").
TEST_F(KindChecksTest, TheCategoriesASetStartsWithCarryTheirRateAsTheDialogWritesIt) {
  const ModCommonKind::KindList categories = ModCommonKind::GetKindColl(2).value();
  // Without this an empty list would pass, as the loop would have nothing to compare.
  ASSERT_FALSE(categories.empty());
  for (const ClsCommonKind& category : categories) {
    SCOPED_TRACE(category.KeyName.toStdString());
    // Formatting a text that already has the dialog's form must not change it: "5.0000" stays as
    // it is, whereas a stored "5" would turn into "5.0000" and fail.
    EXPECT_EQ(category.VALUE.toStdString(), ModKindChecks::RateText(category.VALUE).toStdString());
  }
}

TEST_F(KindChecksTest, AnEntryWithAnApostropheIsStoredAndChangedAsTyped) {
  ClsCommonKind kind;
  kind.Create(4, QStringLiteral("O'Neil's"), QStringLiteral("a'b"), QString(), 0);
  ASSERT_TRUE(kind.Save());
  ASSERT_GT(kind.ID, 0);
  EXPECT_EQ(StoredKinds(4, QStringLiteral("O'Neil's")), 1);
  // The ID is set by now, so this Save changes the existing row. The name would end the statement
  // and start another if it were pasted into the SQL; as a bound value it is stored like any other
  // text.
  kind.KeyName = QStringLiteral("'); DELETE FROM TBL_Kind; --");
  ASSERT_TRUE(kind.Save());
  EXPECT_EQ(StoredKinds(4, kind.KeyName), 1);
  // The categories were not touched by this test, so their survival shows that the DELETE inside
  // the name did not run.
  EXPECT_GT(Count(QStringLiteral("SELECT count(*) FROM TBL_Kind WHERE KND_Index = 2")), 0);
}

// Replaces the categories with three entries, two of them sharing a name. The delete command is
// given a name rather than a key, so the twins show which entry that name picks out.
class KindDeleteTest : public KindChecksTest {
 protected:
  void SetUp() override {
    KindChecksTest::SetUp();
    // A fatal failure in the base SetUp returns only from that function, so without this check the
    // statements below would run with no set open.
    if (HasFatalFailure()) return;
    // Clears the categories the set came with, so that Kinds() starts at exactly 3.
    Exec(QStringLiteral("DELETE FROM TBL_Kind WHERE KND_Index = 2"));
    first_ = StoreKind(2, QStringLiteral("机器设备"));
    StoreKind(2, QStringLiteral("运输设备"));
    twin_ = StoreKind(2, QStringLiteral("机器设备"));
  }
  static DeleteOutcome Delete(const QString& name) {
    // The list is read anew for each call, so a deletion is seen by the next one. The caption goes
    // into the refusal text shown when a card holds the entry.
    return ModKindChecks::DeleteKind(name, ModCommonKind::GetKindColl(2).value(), 2, QStringLiteral("固定资产类别"));
  }
  static int Kinds() { return Count(QStringLiteral("SELECT count(*) FROM TBL_Kind WHERE KND_Index = 2")); }
  // Looks the entry up by key, because the name can't tell the twins apart.
  static bool Stored(int id) { return Count(QStringLiteral("SELECT count(*) FROM TBL_Kind WHERE KND_ID = ?"), {id}) == 1; }

  int first_ = 0;
  int twin_ = 0;
};

TEST_F(KindDeleteTest, NothingIsDeletedWithoutASelectionOrWhileACardHoldsTheEntry) {
  EXPECT_EQ(Delete(QString()), DeleteOutcome::NoSelection);
  // The card is a disposed one, which holds its category as firmly as a card in use.
  StoreCard(QStringLiteral("A1"), QStringLiteral("GLI_GDZCType"), first_, true);
  EXPECT_EQ(Delete(QStringLiteral("机器设备")), DeleteOutcome::Used);
  // One message per refused call, and no question in between: both refusals come before the user
  // is asked to confirm.
  ASSERT_EQ(prompter.Messages().size(), 2u);
  EXPECT_EQ(prompter.Messages()[0].text, QStringLiteral("请选择要删除的记录。"));
  EXPECT_EQ(prompter.Messages()[0].icon, Msg::Information);
  EXPECT_EQ(prompter.Messages()[1].text, QStringLiteral("该固定资产类别已被使用，不能删除。"));
  EXPECT_EQ(prompter.Messages()[1].icon, Msg::Exclamation);
  EXPECT_EQ(Kinds(), 3);
}

TEST_F(KindDeleteTest, AFailedInUseCheckRefusesTheDelete) {
  // Renaming the card table makes the in-use query fail while TBL_Kind stays intact, so the
  // entries can still be counted afterwards.
  Exec(QStringLiteral("ALTER TABLE TBL_GLInfo RENAME TO TBL_GLInfoAway"));
  EXPECT_EQ(Delete(QStringLiteral("运输设备")), DeleteOutcome::CheckFailed);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("程序发生内部错误！")});
  EXPECT_EQ(Kinds(), 3);
}

TEST_F(KindDeleteTest, TheQuestionDecidesAndATwinNameDeletesTheFirstEntry) {
  // The answer has to be set before the call, because the question is put and answered inside
  // DeleteKind.
  prompter.Answer(Msg::Cancel);
  EXPECT_EQ(Delete(QStringLiteral("机器设备")), DeleteOutcome::Cancelled);
  EXPECT_EQ(Kinds(), 3);
  prompter.Answer(Msg::OK);
  EXPECT_EQ(Delete(QStringLiteral("机器设备")), DeleteOutcome::Deleted);
  // The name matches two entries and only the first in the list goes; its twin keeps its row.
  EXPECT_FALSE(Stored(first_));
  EXPECT_TRUE(Stored(twin_));
  // Two calls, two questions: a successful delete shows no further message, so index 1 is the
  // question of the confirmed call.
  ASSERT_EQ(prompter.Messages().size(), 2u);
  EXPECT_EQ(prompter.Messages()[1].text, QStringLiteral("确定删除该记录吗？"));
  EXPECT_EQ(prompter.Messages()[1].icon, Msg::Question);
  EXPECT_EQ(prompter.Messages()[1].buttons, Msg::OKCancel);
}

}  // namespace
