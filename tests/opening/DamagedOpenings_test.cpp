// The openings on a year damaged while it is open: the check of the items against their accounts
// and the end of initialisation tell the damage once, in the program's words, and give no verdict
// worked out on rows that could not be read.

#include <gtest/gtest.h>

#include "data/Database.h"
#include "opening/EndInitialisation.h"
#include "opening/ItemBalanceCheck.h"
#include "support/DamagedBooks.h"
#include "support/DamagedFiles.h"

namespace {

class DamagedOpenings : public DamagedBooks {
 protected:
  void SetUp() override {
    DamagedBooks::SetUp();
    // A set under preparation whose 应收账款 is kept by party, its one party's opening agreeing.
    ASSERT_TRUE(Database::ExecuteBatch(QStringList{
        QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_StartStatus = 0"),
        QStringLiteral("UPDATE TBL_Account SET ACC_FZHS = '1000' WHERE ACC_Code = '1131'"),
        QStringLiteral("INSERT INTO tbl_Customer (CTM_Id, CTM_Type, CTM_Name) VALUES ('C01', '1', '甲公司')"),
        QStringLiteral("INSERT INTO TBL_FZHSRest (CSR_AccCode, CSR_HSType, CSR_HSId, CSR_Range, CSR_DebitAmountQC, "
                       "CSR_DebitAmountQM) VALUES ('1131', 1, 'C01', 0, 3000, 3000)"),
    })) << Database::LastError().toStdString();
  }
};

TEST_F(DamagedOpenings, TheItemCheckAndTheEndOfInitialisationGiveNoVerdictOnRowsUnread) {
  const auto itemCheck = [] {
    QString account;
    bool currency = false;
    const bool balanced = Opening::checkBalance(&account, &currency);
    return balanced ? QStringLiteral("平衡") : account;
  };
  const auto end = [] {
    const Opening::EndOutcome outcome = Opening::EndInitialisation({});
    return outcome == Opening::EndOutcome::Refused ? QString() : QStringLiteral("结束初始化");
  };
  const WalkRoad roads[] = {
      {"TBL_FZHSRest", "the items' check", itemCheck},
      {"TBL_AccountWrapInfo", "the items' check", itemCheck},
      {"TBL_FZHSRest", "the end of initialisation", end},
  };
  for (const WalkRoad& road : roads) {
    SCOPED_TRACE(std::string(road.object) + ", " + road.name);
    Damage(QString::fromUtf8(road.object));
    EXPECT_EQ(road.shown().toStdString(), "");
    ExpectToldOnce();
  }
}

// The end of initialisation over openings it cannot read, damaged before it starts or while its
// confirmation is up: rows it cannot read are neither a failed save nor an unbalanced trial balance.
TEST_F(DamagedOpenings, TheEndOfInitialisationOverOpeningsItCannotReadGivesNoOtherReason) {
  struct Case {
    const char* object;
    bool atConfirmation;  // damaged as the user is asked to confirm, past the items' check
  };
  for (const Case& c : {Case{"TBL_Rest", false}, Case{"TBL_Account", false}, Case{"TBL_Rest", true},
                        Case{"TBL_Account", true}, Case{"sqlite_autoindex_TBL_Account_1", true},
                        Case{"UX_Rest_AccRange", true}}) {
    SCOPED_TRACE(std::string(c.object) + (c.atConfirmation ? " at the confirmation" : ""));
    if (c.atConfirmation) {
      Restore();
      prompter.Clear();
      prompter.OnShow([&c](const ScriptedPrompter::Shown& shown) {
        if (shown.text.startsWith(QStringLiteral("是否结束初始化？"))) ZeroRootPage(QString::fromUtf8(c.object));
      });
    } else {
      Damage(QString::fromUtf8(c.object));
    }
    prompter.Answer(Msg::Yes);
    const Opening::EndOutcome outcome = Opening::EndInitialisation({});
    prompter.ClearAnswers();
    prompter.OnShow({});
    EXPECT_NE(outcome, Opening::EndOutcome::Started);
    for (const QString& text : prompter.Texts()) {
      EXPECT_FALSE(text.contains(QStringLiteral("不平衡")) || text.contains(QStringLiteral("保存出错"))) << text.toStdString();
    }
    ExpectToldOnce(c.atConfirmation ? 1 : 0);
  }
}

}  // namespace
