// The editor's command state: which toolbar entries are offered and whether the voucher may be
// typed into, by mode, stored voucher and its state, closed year and month, user and role, and
// the machine tag; and the store's answers the rule reads.

#include <gtest/gtest.h>

#include "data/User.h"
#include "vouchers/BillStore.h"
#include "vouchers/EditorCommands.h"
#include "vouchers/VoucherFixture.h"

namespace {

using namespace EditorCommands;

// One character per entry, grouped as the toolbar is: '+' offered, '-' visible but disabled,
// 'h' hidden (enabled), 'x' hidden and disabled.
// NewBill Save DeleteBill | sp1 | First Previous Next Last | sp2 | Insert Delete | sp3 | Check |
// sp4 | Modify | sp5 | Print Close
QString Signature(const Toolbar& t) {
  // Each number is the count of entries up to the end of a group, and a separator is a group of
  // its own. Eighteen entries and ten spaces make 28 characters, which the tests cut by place: 2
  // is DeleteBill, 6 to 9 the navigation, 13 and 14 Insert and Delete, 18 Check. Regrouping the
  // entries moves these places and breaks those tests.
  static constexpr int kGroupEnds[] = {3, 4, 8, 9, 11, 12, 13, 14, 15, 16, 18};
  QString text;
  int group = 0;
  for (int i = 0; i < kEntryCount; ++i) {
    const EntryState& e = t.entries[size_t(i)];
    text += e.visible ? (e.enabled ? u'+' : u'-') : (e.enabled ? u'h' : u'x');
    // The second condition leaves out a space after the last entry and keeps group from passing
    // 10, the last index of kGroupEnds.
    if (i + 1 == kGroupEnds[group] && i + 1 < kEntryCount) {
      text += u' ';
      ++group;
    }
  }
  return text;
}

// State 0 is entered, 1 reviewed and 2 posted. The default preparer is the same name that Make
// gives the current user, so unless a case says otherwise the user is looking at a voucher of
// their own. A relatedId other than 0 makes it the reversal of another voucher.
ClsBillMaster Stored(qint16 status, const char* enter = "张三", const char* checked = "", qint32 relatedId = 0) {
  ClsBillMaster bill;
  bill.MasterId = 5;
  bill.Status = status;
  bill.Enter = QString::fromUtf8(enter);
  bill.Checked = QString::fromUtf8(checked);
  bill.RelatedID = relatedId;
  return bill;
}

// A stored voucher 5 between others, or (without `stored`) a new voucher 9 after the last one.
Facts Make(const char* mode, std::optional<ClsBillMaster> stored, bool yearClosed = false) {
  Facts facts;
  facts.mode = QString::fromLatin1(mode);
  facts.stored = std::move(stored);
  // From here on facts.stored is read, not the parameter, whose content has been moved away.
  facts.shownId = facts.stored ? 5 : 9;
  facts.enterText = facts.stored ? facts.stored->Enter : QStringLiteral("张三");
  facts.checkText = facts.stored ? facts.stored->Checked : QString();
  facts.userName = QStringLiteral("张三");
  facts.userAuth = ClsUser::Enterer;
  facts.yearClosed = yearClosed;
  facts.monthClosed = false;
  facts.firstId = 1;
  // -1 means that no later voucher exists. Stored voucher 5 thus lies between 1 and 6 and can move
  // both ways, while the new voucher 9 can only move back, which gives ++-- in its signatures.
  facts.nextId = facts.stored ? 6 : -1;
  return facts;
}

TEST(EditorCommandsTest, TheToolbarLoadsWithItsDesignedEntries) {
  const Toolbar t = InitialToolbar();
  // Insert and Delete start disabled and all else is offered. The later tests begin from this
  // toolbar, so an entry that Refresh leaves alone appears in their signatures as it does here.
  EXPECT_EQ(Signature(t), QStringLiteral("+++ + ++++ + -- + + + + + ++"));
  EXPECT_EQ(Key(Entry::NewBill), QStringLiteral("NewBill"));
  EXPECT_EQ(Key(Entry::Sp4), QStringLiteral("sp4"));
  EXPECT_EQ(Key(Entry::Close), QStringLiteral("Close"));
  EXPECT_TRUE(IsSeparator(Entry::Sp1));
  EXPECT_FALSE(IsSeparator(Entry::Check));
  EXPECT_EQ(t[Entry::NewBill].caption, QStringLiteral("新增(F2)"));
  EXPECT_EQ(t[Entry::Delete].caption, QStringLiteral("删行(F10)"));
  EXPECT_EQ(t[Entry::Delete].tooltip, QStringLiteral("F10"));
  EXPECT_EQ(t[Entry::Check].caption, QStringLiteral("审核(F9)"));
  EXPECT_EQ(t[Entry::Close].caption, QStringLiteral("关闭(F12)"));
  EXPECT_TRUE(t[Entry::Sp2].caption.isEmpty());
}

TEST(EditorCommandsTest, EntryModesFollowTheStoredStateAndTheClosedYear) {
  // A closed year refuses a voucher not yet stored but not the editing of a stored one: the
  // unsaved case gives --- and no typing, while state 0 gives -++ and stays editable. A reversing
  // voucher in state 0 may be deleted but neither saved nor typed into, hence +-+. The mode
  // written as "new" must work like "NEW".
  const struct {
    const char* name;
    Facts facts;
    const char* signature;
    const char* newCaption;
    bool editable;
    // Empty is an answer of its own: it is expected for reviewed and posted vouchers, whereas a
    // new voucher in a closed year, a reversing voucher and the POST mode expect false. Comparing
    // the optionals keeps the two apart, though editable is false in both.
    std::optional<bool> isEditable;
  } cases[] = {
      {"NEW, unsaved", Make("NEW", std::nullopt), "++- + ++-- + ++ + h h h h -+", "清除(F2)", true, true},
      {"NEW, unsaved, year closed", Make("NEW", std::nullopt, true), "--- + ++-- + -- + h h h h ++", "新增(F2)", false,
       false},
      {"NEW, state 0", Make("NEW", Stored(0)), "+++ + ++++ + ++ + h h h h ++", "新建(F2)", true, true},
      {"NEW, state 0, year closed", Make("new", Stored(0), true), "-++ + ++++ + ++ + h h h h ++", "新增(F2)", true, true},
      {"NEW, reversing state 0", Make("NEW", Stored(0, "张三", "", 3)), "+-+ + ++++ + ++ + h h h h ++", "新建(F2)",
       false, false},
      {"NEW, state 1", Make("NEW", Stored(1, "张三", "李四")), "+-- + ++++ + -- + h h h h ++", "新建(F2)", false,
       std::nullopt},
      {"NEW, state 2, year closed", Make("NEW", Stored(2, "张三", "李四"), true), "--- + ++++ + -- + h h h h ++",
       "新增(F2)", false, std::nullopt},
      {"UPDATE, state 0", Make("UPDATE", Stored(0)), "h++ + ++++ + ++ + h h h h ++", "新增(F2)", true, true},
      {"UPDATE, state 2", Make("UPDATE", Stored(2, "张三", "李四")), "h-- + ++++ + -- + h h h h ++", "新增(F2)", false,
       std::nullopt},
      // Opened from the current-account statement: the UPDATE rules, not every command offered.
      {"UPDATEA, state 1", Make("UPDATEA", Stored(1, "张三", "李四")), "h-- + ++++ + -- + h h h h ++", "新增(F2)",
       false, std::nullopt},
      {"UPDATEA, state 0", Make("UPDATEA", Stored(0)), "h++ + ++++ + ++ + h h h h ++", "新增(F2)", true, true},
      // Nothing stored under the id: the entries stay as they were, navigation and editability follow.
      {"UPDATE, unsaved", Make("UPDATE", std::nullopt), "+++ + ++-- + -- + + + + + ++", "新增(F2)", true, true},
      {"POST, state 0", Make("POST", Stored(0)), "+++ + ++++ + -- + + + + + ++", "新增(F2)", false, false},
  };
  for (const auto& c : cases) {
    const State s = Refresh(c.facts, InitialToolbar());
    EXPECT_EQ(Signature(s.toolbar), QString::fromLatin1(c.signature)) << c.name;
    EXPECT_EQ(s.toolbar[Entry::NewBill].caption, QString::fromUtf8(c.newCaption)) << c.name;
    EXPECT_EQ(s.editable, c.editable) << c.name;
    EXPECT_EQ(s.isEditable, c.isEditable) << c.name;
    EXPECT_EQ(s.toolbar[Entry::Check].caption, QStringLiteral("审核(F9)")) << c.name;
    // No voucher in this table has the machine tag, and the deletion test below expects the move
    // to the first cell only with that tag.
    EXPECT_FALSE(s.moveToFirstCell) << c.name;
  }
}

TEST(EditorCommandsTest, TheReviewEntryFollowsPreparerReviewerRoleAndMachineTag) {
  // In state 0 a preparer may not review their own voucher unless they are a supervisor. In state
  // 1 the entry turns into taking the review back, open to the reviewer named on the voucher or to
  // a supervisor. A machine tag in the checked text hides the entry even from a supervisor, but
  // leaves it enabled, hence h and not x.
  const struct {
    const char* name;
    qint16 state;
    const char* checked;
    const char* user;
    int role;
    const char* entry;  // the Check entry's character, as in Signature
    const char* caption;
  } cases[] = {
      {"the preparer", 0, "", "张三", ClsUser::Reviewer, "x", "审核(F9)"},
      {"another user", 0, "", "李四", ClsUser::Reviewer, "+", "审核(F9)"},
      {"the preparer as supervisor", 0, "", "张三", ClsUser::Supervisor, "+", "审核(F9)"},
      {"a machine voucher", 0, "机制 结转损益", "李四", ClsUser::Supervisor, "h", "审核(F9)"},
      {"the reviewer", 1, "李四", "李四", ClsUser::Reviewer, "+", "取审(F10)"},
      {"not the reviewer", 1, "李四", "王五", ClsUser::Reviewer, "x", "取审(F10)"},
      {"a supervisor", 1, "李四", "王五", ClsUser::Supervisor, "+", "取审(F10)"},
      {"a reviewed machine voucher", 1, "机制 期末调汇", "王五", ClsUser::Supervisor, "h", "取审(F10)"},
      {"posted", 2, "李四", "李四", ClsUser::Reviewer, "-", "冲销?"},  // caption kept, see below
  };
  for (const auto& c : cases) {
    Facts facts = Make("CHECK", Stored(c.state, "张三", c.checked));
    facts.userName = QString::fromUtf8(c.user);
    facts.userAuth = c.role;
    Toolbar before = InitialToolbar();
    // A caption the rule would not produce shows whether Refresh writes one: states 0 and 1 must
    // replace it, and state 2 must leave it.
    before[Entry::Check].caption = QStringLiteral("冲销?");
    const State s = Refresh(facts, before);
    EXPECT_EQ(Signature(s.toolbar).mid(18, 1), QString::fromLatin1(c.entry)) << c.name;
    EXPECT_EQ(s.toolbar[Entry::Check].caption, QString::fromUtf8(c.caption)) << c.name;
    EXPECT_EQ(s.editable, false) << c.name;
  }
  // Around it: only navigation, printing and closing, never an entry command.
  const State s = Refresh(Make("CHECK", Stored(0)), InitialToolbar());
  // Check is x here because Make's user is both the preparer and a mere Enterer. Insert and Delete
  // are x since they were disabled from the start, while the three hidden entries at the front
  // keep their enabled flag and show h.
  EXPECT_EQ(Signature(s.toolbar), QStringLiteral("hhh + ++++ + xx h x + h h ++"));
  EXPECT_EQ(s.toolbar[Entry::Check].tooltip, QStringLiteral("F9"));
  EXPECT_EQ(s.isEditable, false);
}

TEST(EditorCommandsTest, ReversalIsOfferedForPostedVouchersOnly) {
  // The rows differ in one character, Modify at place 22: it stays visible in all three states and
  // is enabled only in state 2.
  const struct {
    qint16 state;
    const char* signature;
  } cases[] = {
      {0, "hhh + ++++ + xx h h h - + ++"},
      {1, "hhh + ++++ + xx h h h - + ++"},
      {2, "hhh + ++++ + xx h h h + + ++"},
  };
  for (const auto& c : cases) {
    const State s = Refresh(Make("UNPOST", Stored(c.state, "张三", "李四")), InitialToolbar());
    EXPECT_EQ(Signature(s.toolbar), QString::fromLatin1(c.signature)) << c.state;
  }
}

TEST(EditorCommandsTest, NavigationFollowsThePlaceOfTheShownVoucher) {
  // The shown voucher is 5. A first id of 5 means nothing comes before it, so First and Previous
  // go off; a next id of -1 turns off Next and Last. With -1 for both, all four are off.
  const struct {
    qint32 first, next;
    const char* navigation;
  } cases[] = {{5, 6, "--++"}, {1, -1, "++--"}, {-1, -1, "----"}, {1, 6, "++++"}};
  for (const auto& c : cases) {
    // The same four places are tried in five modes, since navigation must not depend on the mode.
    for (const char* mode : {"NEW", "UPDATE", "CHECK", "UNPOST", "UPDATEA"}) {
      Facts facts = Make(mode, Stored(0));
      facts.firstId = c.first;
      facts.nextId = c.next;
      EXPECT_EQ(Signature(Refresh(facts, InitialToolbar()).toolbar).mid(6, 4), QString::fromLatin1(c.navigation))
          << mode << " " << c.first << " " << c.next;
    }
  }
}

TEST(EditorCommandsTest, MachineAndAssetVouchersDecideDeletion) {
  // With the machine tag a voucher can be deleted even when reviewed or posted, as long as its
  // month is open. Being an asset voucher rules deletion out in each case here, with the tag or in
  // state 0. Without the tag, review alone is enough to refuse it. The move to the first cell
  // follows the tag, not whether deletion is offered.
  const struct {
    const char* name;
    qint16 state;
    const char* checked;
    bool monthClosed;
    bool asset;
    const char* entry;  // DeleteBill
    bool firstCell;
  } cases[] = {
      {"machine voucher, month open", 1, "机制 结转损益", false, false, "+", true},
      {"machine voucher, month closed", 1, "机制 结转损益", true, false, "-", true},
      {"depreciation, month open", 2, "机制 计提折旧", false, false, "+", true},
      {"machine asset voucher", 1, "机制 计提折旧", false, true, "-", true},
      {"asset voucher, state 0", 0, "", false, true, "-", false},
      {"reviewed voucher", 1, "李四", false, false, "-", false},
  };
  for (const auto& c : cases) {
    Facts facts = Make("UPDATE", Stored(c.state, "张三", c.checked));
    facts.monthClosed = c.monthClosed;
    facts.assetBill = c.asset;
    const State s = Refresh(facts, InitialToolbar());
    EXPECT_EQ(Signature(s.toolbar).mid(2, 1), QString::fromLatin1(c.entry)) << c.name;
    EXPECT_EQ(s.moveToFirstCell, c.firstCell) << c.name;
    // In state 0 the lines may still be open to change, so only reviewed and posted vouchers are
    // held to disabled line entries.
    if (c.state != 0) {
      EXPECT_EQ(Signature(s.toolbar).mid(13, 2), QStringLiteral("--")) << c.name;  // Insert, Delete
    }
  }
}

class EditorCommandsStoreTest : public VoucherFixture {};

TEST_F(EditorCommandsStoreTest, TheRuleReadsTheStoredVoucherAndTheClosedPeriods) {
  ASSERT_TRUE(ModBill::InsertBill(Voucher(3, kReceipt, 1, QDate(2009, 1, 5))));
  ASSERT_TRUE(ModBill::InsertBill(Voucher(4, kReceipt, 2, QDate(2009, 1, 6))));

  // Without fixed-asset cards no voucher is an asset voucher; with them, the ones they name.
  EXPECT_FALSE(IsGDZCBill(3));
  // The table is made again without constraints so that it can hold the NULL in the next insert.
  // Voucher 3 is named in the add column and 4 in the cut column, so either one must count, and
  // the NULL beside 3 must not spoil the match.
  Exec(QStringLiteral("DROP TABLE TBL_GLInfo"));  // a register of nulls, as older files may hold
  Exec(QStringLiteral("CREATE TABLE TBL_GLInfo (GLI_GDZCId TEXT, GLI_GDZCAddBillId INTEGER, GLI_GDZCCutBillId INTEGER)"));
  Exec(QStringLiteral("INSERT INTO TBL_GLInfo VALUES ('A', 3, NULL), ('B', 7, 4)"));
  EXPECT_TRUE(IsGDZCBill(3));
  EXPECT_TRUE(IsGDZCBill(4));
  EXPECT_FALSE(IsGDZCBill(5));

  // A month is closed up to the last period that has balance rows; with none, every month counts
  // as closed.
  EXPECT_TRUE(IsMonthClosed(QDate(2009, 5, 1)));
  // The highest period is now 3, so 31 March is closed and 1 April is open. The year stays open,
  // as its last period has no rows.
  Exec(QStringLiteral("INSERT INTO TBL_Rest (RST_AccId, RST_Range) VALUES ('1001', 0), ('1001', 3)"));
  EXPECT_TRUE(IsMonthClosed(QDate(2009, 3, 31)));
  EXPECT_FALSE(IsMonthClosed(QDate(2009, 4, 1)));
  EXPECT_FALSE(IsYearClosed());

  ClsUser user;
  user.UserName = QStringLiteral("李四");
  user.UserAuth = ClsUser::Reviewer;
  // The text "admin" stands for what the form shows, and the user name must come from the user
  // object instead. The month counts as closed because January lies before period 3, and voucher 3
  // is an asset voucher through the register filled above.
  const Facts facts = Read(QStringLiteral("UPDATE"), 3, QStringLiteral("admin"), QString(), QDate(2009, 1, 5), user);
  ASSERT_TRUE(facts.stored);
  EXPECT_EQ(facts.stored->MasterId, 3);
  EXPECT_EQ(facts.firstId, 3);
  EXPECT_EQ(facts.nextId, 4);
  EXPECT_TRUE(facts.assetBill);
  EXPECT_TRUE(facts.monthClosed);
  EXPECT_EQ(facts.userName, QStringLiteral("李四"));
  // Nothing is stored under 5 and the last voucher is 4, so there is neither a stored voucher nor
  // a next one.
  const Facts unsaved = Read(QStringLiteral("NEW"), 5, QStringLiteral("admin"), QString(), QDate(2009, 1, 5), user);
  EXPECT_FALSE(unsaved.stored);
  EXPECT_EQ(unsaved.nextId, -1);

  // Lines change on an entered voucher and on one not yet stored, never on a reviewed one.
  Exec(QStringLiteral("UPDATE TBL_BillMaster SET VCH_Status = 1, VCH_Checked = '李四' WHERE VCH_MasterId = 4"));
  // Voucher 3 passes although its month is closed and it is an asset voucher: MayChangeLines is
  // narrower than the toolbar rule and does not refuse for either.
  EXPECT_TRUE(MayChangeLines(3));
  EXPECT_FALSE(MayChangeLines(4));
  EXPECT_TRUE(MayChangeLines(5));
}

class EditorCommandsClosedYearTest : public VoucherFixture {
 protected:
  // Closing through period 12 is what makes the whole year count as closed, unlike the set above,
  // which stopped at 3.
  SetState State() const override {
    SetState state;
    state.closedThrough = 12;
    return state;
  }
};

TEST_F(EditorCommandsClosedYearTest, AClosedYearTakesNoNewVoucherLines) {
  EXPECT_TRUE(IsYearClosed());
  // An id with nothing stored was accepted in the open year above; here the closed year alone
  // turns the answer to false.
  EXPECT_FALSE(MayChangeLines(1));  // no voucher is stored under 1
}

}  // namespace
