// The month's end windows, driven as the user drives them, on a year damaged while the program has
// it open: the transfer schemes' list, the exchange adjustment and the voucher's review tell the
// damage once, with its remedy, show no list or table the damage left empty, and write nothing.

#include <QCheckBox>

#include "support/DamagedFiles.h"
#include "support/PristineYear.h"
#include "transfers/ui/FrmFormula.h"
#include "transfers/ui/TransferFixture.h"

namespace {

class DamagedMonthEndWindows : public TransferFixture {
 protected:
  void SetUp() override {
    TransferFixture::SetUp();
    if (HasFatalFailure()) return;
    StoreScheme(QStringLiteral("甲"));
    Exec(QStringLiteral("INSERT INTO TBL_Account (ACC_Code, ACC_Name, ACC_JC, ACC_WBHS, ACC_BZ, ACC_JD) "
                        "VALUES ('100201', '美元户', 2, 2, 'USD', 1)"));
    Exec(QStringLiteral("INSERT INTO TBL_Rate (Rat_Code, RAT_Type, RAT_Date, RAT_Rate) "
                        "VALUES ('USD', '美元', '2009-01-01', 6.9)"));
    Exec(QStringLiteral("INSERT INTO TBL_Rest (RST_AccId, RST_Range, RST_CurrencyDebitQM, RST_DebitAmountQM) "
                        "VALUES ('100201', 0, 100, 680)"));
    voucher_ = StoreVoucher(1);
    year_ = std::make_unique<PristineYear>(PathOf(QStringLiteral("DB/星光/星光_2009.qzr")));
  }

  // Each case opens its window on the year as it stood.
  void Restore() const { year_->Restore(); }

  void Damage(const char* object) {
    year_->Damage(QString::fromLatin1(object));
    before_ = FileDigest(year_->Path());
    prompter.Clear();
  }

  // Told once after the `asked` questions, and the year file as it was.
  void ExpectToldOnce(qsizetype asked = 0) const {
    ::ExpectDamageToldOnce(prompter.Texts().mid(asked), QStringLiteral("星光"), year_->Path());
    EXPECT_EQ(FileDigest(year_->Path()), before_) << "written";
  }

  qint32 voucher_ = 0;

 private:
  std::unique_ptr<PristineYear> year_;
  QByteArray before_;
};

// 自动转账 opened over a schemes' table it cannot read shows no list of no schemes.
TEST_F(DamagedMonthEndWindows, TheSchemeListOverAnUnreadTableTellsTheDamageAndListsNothing) {
  for (const char* object : {"TBL_AutoBillMaster"}) {
    SCOPED_TRACE(object);
    Damage(object);
    bool shown = false;
    WhenModal([&](QWidget* modal) {
      shown = modal->objectName() == QStringLiteral("frmAutoBill");
      modal->close();
    });
    main->MenuAction(QStringLiteral("MenuAutoBill"))->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(shown) << "an empty list of schemes";
    ExpectToldOnce();
  }
}

// The list's delete and its generation over a scheme the damage hides after the list was shown.
TEST_F(DamagedMonthEndWindows, TheSchemeListsCommandsOverADamagedSchemeTellItOnce) {
  struct Case {
    const char* object;
    const char* button;
    qsizetype asked;
  };
  const Case cases[] = {
      {"TBL_AutoBillMaster", "cmdDelete", 1},
      {"TBL_AutoBillDetail", "cmdCreate", 0},
      {"IX_AutoBillDetail_MasterId", "cmdCreate", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object);
    Restore();
    OnList([&](frmAutoBill* list) {
      ASSERT_EQ(list->List().RowCount(), 1);
      ClickCell(list->Grid(), 1, frmAutoBill::kColMark);
      list->Grid()->SetCurrentCell(1, frmAutoBill::kColName);
      Damage(c.object);
      prompter.Answer(Msg::Yes);
      Click(list, c.button);
      prompter.ClearAnswers();
      ExpectToldOnce(c.asked);
    });
  }
}

// The list read again after a scheme was saved, over the damage: told once, and the list stays as
// it was shown, never emptied as if the set had no schemes.
TEST_F(DamagedMonthEndWindows, TheSchemeListReadAgainAfterASaveOverTheDamageKeepsTheListAsShown) {
  for (const char* object : {"TBL_AutoBillMaster"}) {
    SCOPED_TRACE(object);
    Restore();
    OnList([&](frmAutoBill* list) {
      ASSERT_EQ(list->List().RowCount(), 1);
      list->Grid()->SetCurrentCell(1, frmAutoBill::kColName);
      WhenModal([&](QWidget* modal) {
        auto* editor = qobject_cast<frmAutoBillEdit*>(modal);
        ASSERT_NE(editor, nullptr) << modal->objectName().toStdString();
        Damage(object);
        Q_EMIT editor->saved();
        editor->reject();
      });
      Click(list, "cmdUpdate");
      ExpectToldOnce();
      ASSERT_EQ(list->List().RowCount(), 1);
      EXPECT_EQ(list->List().Text(1, frmAutoBill::kColName), QStringLiteral("甲"));
    });
  }
}

// The formula dialog over kinds to fetch it cannot read: not shown offering none, as if the set had
// no kind to fetch; the damage is told once and no formula comes back.
TEST_F(DamagedMonthEndWindows, TheFormulaDialogOverKindsItCannotReadTellsTheDamageAndIsNotShown) {
  const std::optional<ClsAccount> account = ModAccount::GetAccount(QStringLiteral("1001"));
  ASSERT_TRUE(account.has_value());
  for (const char* object : {"TBL_Kind"}) {
    SCOPED_TRACE(object);
    Damage(object);
    bool shown = false;
    WhenModal([&](QWidget* modal) {
      shown = modal->objectName() == QStringLiteral("FrmFormula");
      modal->close();
    });
    EXPECT_EQ(FrmFormula::CreateFormula(*account), QString());
    QApplication::processEvents();
    EXPECT_FALSE(shown) << "a dialog without kinds to fetch";
    ExpectToldOnce();
  }
}

// 期末调汇 over balances or rates it cannot read: no adjustment table, no voucher.
TEST_F(DamagedMonthEndWindows, TheExchangeAdjustmentOverUnreadFiguresTellsTheDamageAndShowsNoTable) {
  for (const char* object : {"TBL_Rest", "TBL_Rate"}) {
    SCOPED_TRACE(object);
    Restore();
    bool reported = false;
    WhenModal([&](QWidget* dialog) {
      ASSERT_EQ(dialog->objectName(), QStringLiteral("frmAdjustRate"));
      Child<QLineEdit>(dialog, "txtAccCode")->setText(QStringLiteral("550302"));
      Damage(object);
      WhenModal([&](QWidget* report) {
        reported = report->objectName() == QStringLiteral("frmPrintAdjustRate");
        report->close();
      });
      Child<QPushButton>(dialog, "cmdOK")->click();
      QApplication::processEvents();
      if (dialog->isVisible()) QTest::keyClick(dialog, Qt::Key_Escape);
    });
    main->MenuAction(QStringLiteral("MenuAdjustRate"))->trigger();
    QApplication::processEvents();
    EXPECT_FALSE(reported) << "a table the damage left empty";
    ExpectToldOnce();
  }
}

// 审核 (F9) on a stored voucher whose table the damage hides after it was shown.
TEST_F(DamagedMonthEndWindows, TheReviewOfAVoucherOverADamagedTableTellsItOnceAndReviewsNothing) {
  for (const char* object : {"TBL_BillMaster", "TBL_BillDetail"}) {
    SCOPED_TRACE(object);
    Restore();
    frmBillNew* bill = OpenStored(voucher_, QStringLiteral("CHECK"));
    ASSERT_NE(bill, nullptr);
    Damage(object);
    bill->Grid()->setFocus();
    Key(Qt::Key_F9);
    QApplication::processEvents();
    ExpectToldOnce();
    EXPECT_NE(Child<QLineEdit>(bill, "txtCheck")->text(), QStringLiteral("主管"));
    ModWindows::Unload(bill);
    QApplication::processEvents();
  }
}

}  // namespace
