// The posting dialog opened from the menu: it posts the reviewed vouchers of the current period
// and closes, refuses before the period's month and stays open, and offers nothing once every
// period is closed. The normal pointer is back whatever happened.

#include "BillEditorFixture.h"
#include "platform/Clock.h"

namespace {

class CertificatePosting : public BillEditorFixture {
 protected:
  void TearDown() override {
    Platform::SetClock({});
    BillEditorFixture::TearDown();
  }

  // Opens the dialog from the menu and runs `step` on it while it is shown.
  void OnDialog(const std::function<void(QWidget*)>& step) {
    bool seen = false;
    WhenModal([&](QWidget* dialog) {
      seen = true;
      EXPECT_EQ(dialog->objectName(), QStringLiteral("frmCertificatePosting"));
      EXPECT_EQ(dialog->windowTitle(), QStringLiteral("凭证过账"));
      step(dialog);
    });
    QAction* action = main->MenuAction(QStringLiteral("MenuPostBill"));
    ASSERT_TRUE(action && action->isEnabled());
    action->trigger();
    EXPECT_TRUE(seen);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the normal pointer is back";
  }

  static QString Status(qint32 id) {
    return Value(QStringLiteral("SELECT VCH_Status || '/' || ifnull(VCH_Post, '') FROM TBL_BillMaster "
                                "WHERE VCH_MasterId = ?"),
                 {id});
  }
};

TEST_F(CertificatePosting, PostsTheReviewedVouchersTellsWhatIsLeftAndCloses) {
  const qint32 reviewed = StoreVoucher(1, 1);
  const qint32 entered = StoreVoucher(2, 0);
  bool stillOpenAtMessage = false;
  prompter.OnShow([&](const ScriptedPrompter::Shown&) {
    stillOpenAtMessage = ModWindows::FindLoaded(QStringLiteral("frmCertificatePosting")) != nullptr;
  });
  OnDialog([](QWidget* dialog) {
    auto* post = Child<QPushButton>(dialog, "cmdPosting");
    ASSERT_TRUE(post->isEnabled());
    EXPECT_EQ(post->text(), QStringLiteral("过 账(&O)"));
    post->click();
  });
  EXPECT_EQ(prompter.Texts(),
            QStringList{QStringLiteral("2009年1期所有已审核凭证过账完成。\n\n提示：本期还有1张凭证未审核。")});
  EXPECT_TRUE(stillOpenAtMessage);
  EXPECT_EQ(ModWindows::FindLoaded(QStringLiteral("frmCertificatePosting")), nullptr);
  EXPECT_EQ(Status(reviewed), QStringLiteral("2/主管"));
  EXPECT_EQ(Status(entered), QStringLiteral("0/"));
}

TEST_F(CertificatePosting, BeforeThePeriodsMonthItRefusesAndStaysOpenUntilEsc) {
  const qint32 reviewed = StoreVoucher(1, 1);
  Platform::SetClock([] { return QDateTime(QDate(2008, 12, 31), QTime(9, 0)); });
  bool openAfterRefusal = false;
  OnDialog([&](QWidget* dialog) {
    Child<QPushButton>(dialog, "cmdPosting")->click();
    openAfterRefusal = dialog->isVisible();
    QTest::keyClick(dialog, Qt::Key_Escape);
  });
  EXPECT_TRUE(openAfterRefusal);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("由于本日在当前会计期间起始日期之前，所以无法进行过账。")});
  EXPECT_EQ(Status(reviewed), QStringLiteral("1/"));
}

TEST_F(CertificatePosting, WithEveryPeriodClosedThereIsNothingToPost) {
  const qint32 reviewed = StoreVoucher(1, 1);
  Exec(QStringLiteral("UPDATE TBL_Range SET Flag = 1"));
  OnDialog([](QWidget* dialog) {
    EXPECT_FALSE(Child<QPushButton>(dialog, "cmdPosting")->isEnabled());
    // Enter does not post either; Esc is the way out.
    QTest::keyClick(dialog, Qt::Key_Return);
    QTest::keyClick(dialog, Qt::Key_Escape);
  });
  EXPECT_TRUE(prompter.Texts().isEmpty());
  EXPECT_EQ(Status(reviewed), QStringLiteral("1/"));
}

}  // namespace
