// The voucher editor's "是否保存当前凭证？" in the program's real box, met by a user who presses Esc:
// Esc chooses nothing, so the voucher stays as typed, unsaved, in its open window, until 是 or 否.

#include <QMessageBox>

#include "BillEditorFixture.h"
#include "app/ui/AppWindows.h"
#include "platform/ui/QtPrompter.h"

namespace {

using SheetColumn = VoucherSheet::Column;

// Runs the fixture with a real message box in place of the scripted prompter, since a scripted
// answer could not show what Esc does to the box.
class SaveQuestionEsc : public BillEditorFixture {
 protected:
  void SetUp() override {
    BillEditorFixture::SetUp();
    // Installed after the base set-up, so that this prompter is the one in force while the test
    // runs.
    Platform::InstallPrompter(&boxes);
  }
  void TearDown() override {
    // The scripted prompter goes back first, so the program no longer points at `boxes` when this
    // fixture and its member are destroyed.
    Platform::InstallPrompter(&prompter);
    BillEditorFixture::TearDown();
  }

  // Types the explanation of line 1 by keys, over whatever it held.
  static void TypeExplanation(frmBillNew* bill, const QString& text) {
    bill->Grid()->setFocus();
    bill->Grid()->SetCurrentCell(1, SheetColumn::kExplanation);
    QApplication::processEvents();
    // The keys replace the cell's old text, and Return ends the edit so that the text reaches the
    // sheet, where the test reads it back.
    Type(text);
    Key(Qt::Key_Return);
  }

  Platform::QtPrompter boxes;
};

TEST_F(SaveQuestionEsc, EscKeepsTheVoucherAsTypedUntilTheUserAnswers) {
  StoreVoucher(1);
  const qint32 second = StoreVoucher(2);
  const struct {
    const char* name;
    bool stored;  // the second stored voucher edited, else a new one typed
    Qt::Key key;
  } cases[] = {
      {"F12 over a new voucher", false, Qt::Key_F12},
      {"F6 over an edited voucher", true, Qt::Key_F6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    frmBillNew* bill = OpenFromMenu();
    ASSERT_NE(bill, nullptr);
    if (c.stored) {
      bill->Grid()->setFocus();
      Key(Qt::Key_F6);
      ASSERT_EQ(Child<QLineEdit>(bill, "txtMasterID")->text(), QString::number(second));
    }
    TypeExplanation(bill, QStringLiteral("tixian"));
    ASSERT_EQ(bill->Sheet().Text(1, SheetColumn::kExplanation), QStringLiteral("tixian"));
    ASSERT_TRUE(bill->IsChanged());
    // Both snapshots are taken before the question: `typed` is what the window shows, `stored`
    // what the database holds. After Esc each must be unchanged.
    const QStringList typed = Everything(bill);
    const QString stored = Value(QStringLiteral("SELECT group_concat(DTL_MasterId || DTL_Explanation, '/') FROM "
                                                "TBL_BillDetail"));
    // The answer may close and delete the window, after which `bill` would dangle, while this
    // pointer turns null.
    const QPointer<frmBillNew> window = bill;

    QString asked;
    bool upAfterEsc = false;
    bool openAfterEsc = false;
    QStringList seenAfterEsc;
    QString storedAfterEsc;
    // Queued before the key, because the key press does not return while the modal box is up. The
    // timer fires inside the box's own event loop.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      asked = box->text();
      QWidget* focus = QApplication::focusWidget();
      // A real key press lands on the focused button, so Esc goes there, or to the box itself when
      // nothing in it has the focus.
      QTest::keyClick(focus && box->isAncestorOf(focus) ? focus : box, Qt::Key_Escape);
      // Gives a box that Esc does close the time to disappear before its visibility is read.
      QTest::qWait(50);
      upAfterEsc = box->isVisible();
      openAfterEsc = window && window->isVisible() && ModWindows::IsRegistered(window);
      if (window) seenAfterEsc = Everything(window);
      storedAfterEsc = Value(QStringLiteral("SELECT group_concat(DTL_MasterId || DTL_Explanation, '/') FROM "
                                            "TBL_BillDetail"));
      AppWindows::Screenshot(box, QStringLiteral("save-question-after-esc"));
      // The user's own answer ends the question.
      for (QAbstractButton* button : box->buttons()) {
        if (button->text() == QStringLiteral("否")) button->click();
      }
    });
    bill->Grid()->setFocus();
    Key(c.key);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_EQ(asked, QStringLiteral("是否保存当前凭证？"));
    EXPECT_TRUE(upAfterEsc) << "Esc answered the question";
    EXPECT_TRUE(openAfterEsc);
    EXPECT_EQ(seenAfterEsc, typed);
    EXPECT_EQ(storedAfterEsc, stored);
    // A window that outlived the answer is unloaded with its changed flag cleared, so that no
    // second question waits for a user.
    if (window) {
      window->SetIsChanged(false);
      ModWindows::Unload(window);
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }
}

}  // namespace
