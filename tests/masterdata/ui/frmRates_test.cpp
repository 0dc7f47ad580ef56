/*
 * Works the exchange-rate list and its editor by keys and clicks and compares the boxes, the grid,
 * the prompts and TBL_Rate. The list starts with a single RMB row of serial 1, so a rate inserted
 * by a test gets serial 2. Tests of the list queue a step with OnModal before opening the editor;
 * the others show the editor themselves, after SetMode and, for an existing rate, SetSendId. The
 * prompter gathers texts until it is cleared, so a test clears it before checking the prompts of
 * the next action alone.
 */
#include <QApplication>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "accounts/ChartFixture.h"
#include "app/ui/AppWindows.h"
#include "masterdata/ui/frmRateEdit.h"
#include "masterdata/ui/frmRateShow.h"
#include "ModalSteps.h"

namespace {

template <typename T>
T* Find(QWidget* window, const char* name) {
  // Type and object name must both match; a miss is reported under its name and null is returned,
  // since EXPECT_NE does not stop the caller.
  T* child = window ? window->findChild<T*>(QString::fromLatin1(name)) : nullptr;
  EXPECT_NE(child, nullptr) << name;
  return child;
}

// Reads the first column from top to bottom, so a comparison checks the order of the rows as well
// as which ones are listed.
QStringList Codes(QWidget* list) {
  auto* grid = Find<QTableWidget>(list, "dgRate");
  QStringList codes;
  for (int row = 0; row < grid->rowCount(); ++row) codes << grid->item(row, 0)->text();
  return codes;
}

class RateWindows : public ChartFixture {
 protected:
  // setText goes around the key checks of the boxes, so texts that typing would refuse can be put
  // in. The date is left for the caller to set.
  static void Fill(QWidget* editor, const QString& code, const QString& name, const QString& rate) {
    Find<QLineEdit>(editor, "txtRatCode")->setText(code);
    Find<QLineEdit>(editor, "txtRatType")->setText(name);
    Find<QLineEdit>(editor, "txtRatRate")->setText(rate);
  }
};

TEST_F(RateWindows, TheListAddsThroughTheEditorAndSearchesAgainWhenActivated) {
  frmRateShow list;
  EXPECT_EQ(Codes(&list), QStringList{QStringLiteral("RMB")});
  EXPECT_EQ(list.SelectedSerial(), QStringLiteral("1"));
  EXPECT_EQ(Find<QDateEdit>(&list, "DTRate")->date(), QDate(2009, 1, 1));

  // The checks inside the step prove nothing if the step never runs; this flag shows that F2 did
  // open the editor.
  bool seen = false;
  OnModal([&seen](QWidget* editor) {
    ASSERT_NE(qobject_cast<frmRateEdit*>(editor), nullptr);
    seen = true;
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("新增汇率"));
    EXPECT_FALSE(Find<QLineEdit>(editor, "txtRatSerial")->isEnabled());
    EXPECT_TRUE(Find<QLineEdit>(editor, "txtRatCode")->isEnabled());
    EXPECT_EQ(Find<QDateEdit>(editor, "DTPickerRat")->date(), QDate(2009, 1, 1));
    // The blanks around the code and the name are deliberate input: " USD" must be listed as "USD"
    // below.
    Fill(editor, QStringLiteral(" USD"), QStringLiteral("美元 "), QStringLiteral("6.8"));
    Find<QDateEdit>(editor, "DTPickerRat")->setDate(QDate(2009, 3, 31));
    QTest::keyClick(editor, Qt::Key_F3);
  });
  QTest::keyClick(Find<QTableWidget>(&list, "dgRate"), Qt::Key_F2);
  EXPECT_TRUE(seen);
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(Codes(&list), (QStringList{QStringLiteral("RMB"), QStringLiteral("USD")}));
  // Column 3 shows the rate with four decimals, so 6.8 reads 6.8000; column 2 holds the date.
  EXPECT_EQ(Find<QTableWidget>(&list, "dgRate")->item(1, 3)->text(), QStringLiteral("6.8000"));
  EXPECT_EQ(Find<QTableWidget>(&list, "dgRate")->item(1, 2)->text(), QStringLiteral("2009-03-31"));
  // The save leaves this flag set, and the activation below searches again because of it.
  EXPECT_TRUE(list.IsChang());

  // After a save every activation applies the criteria on screen, the picker's day included.
  list.OnActivated();
  // The list's picker still stands on 2009-01-01, so the new USD rate of 2009-03-31 drops out
  // until the criteria are cleared.
  EXPECT_EQ(Codes(&list), QStringList{QStringLiteral("RMB")});
  Find<QPushButton>(&list, "cmdClear")->click();
  EXPECT_EQ(Codes(&list), (QStringList{QStringLiteral("RMB"), QStringLiteral("USD")}));
}

TEST_F(RateWindows, EditingLoadsTheRowAndKeepsItsCode) {
  ASSERT_EQ(Database::ExecuteSql(QStringLiteral("INSERT INTO TBL_Rate (Rat_Code, RAT_Type, RAT_Date, RAT_Rate) "
                                                "VALUES ('USD', '美元', '2009-03-31', 1234.5)")),
            1);
  frmRateShow list;
  auto* grid = Find<QTableWidget>(&list, "dgRate");
  grid->setCurrentCell(1, 0);
  // The insert names no serial, so this also confirms that the new row was given 2, the number the
  // query below looks for.
  ASSERT_EQ(list.SelectedSerial(), QStringLiteral("2"));
  OnModal([](QWidget* editor) {
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("修改汇率"));
    EXPECT_FALSE(Find<QLineEdit>(editor, "txtRatCode")->isEnabled());
    EXPECT_EQ(Find<QLineEdit>(editor, "txtRatCode")->text(), QStringLiteral("USD"));
    EXPECT_EQ(Find<QLineEdit>(editor, "txtRatType")->text(), QStringLiteral("美元"));
    EXPECT_EQ(Find<QDateEdit>(editor, "DTPickerRat")->date(), QDate(2009, 3, 31));
    // The box shows 1234.5 with a thousands separator and four decimals. Only the name is changed,
    // so the save has to read this text back to the same number.
    EXPECT_EQ(Find<QLineEdit>(editor, "txtRatRate")->text(), QStringLiteral("1,234.5000"));
    Find<QLineEdit>(editor, "txtRatType")->setText(QStringLiteral("美金"));
    QTest::keyClick(editor, Qt::Key_F3);
  });
  QTest::keyClick(grid, Qt::Key_Return);
  // Column joins the fields of a row with a bar, so one text checks that the code and the rate
  // stayed while the name changed.
  EXPECT_EQ(Column(QStringLiteral("SELECT Rat_Code, RAT_Type, RAT_Rate FROM TBL_Rate WHERE RAT_Serial = 2")),
            QStringList{QStringLiteral("USD|美金|1234.5")});
  EXPECT_EQ(grid->item(1, 1)->text(), QStringLiteral("美金"));
}

// One editor goes through a refused key, a refused save, a failed write and at last a good save;
// what each step leaves in the rate box is the input of the next.
TEST_F(RateWindows, TheEditorStaysOpenOnARefusalOrAFailedSave) {
  frmRateEdit editor;
  editor.SetMode(QStringLiteral("NEW"));
  editor.show();
  // Focus is only real in an active window, and the later steps depend on which box has it.
  ASSERT_TRUE(AppWindows::WaitActive(&editor));
  auto* rate = Find<QLineEdit>(&editor, "txtRatRate");
  Fill(&editor, QStringLiteral("USD"), QStringLiteral("美元"), QString());
  rate->setFocus();
  // A fifth decimal is no key of the box: refused and said as it is typed.
  QTest::keyClicks(rate, QStringLiteral("6.82651"));
  // The last 1 would be the fifth decimal; it alone is dropped and the digits before it stay.
  EXPECT_EQ(rate->text(), QStringLiteral("6.8265"));
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("输入的数字最多只能有4位小数。")});
  prompter.Clear();
  int requests = 0;
  // The signal counts attempts, not successes: it stands at 1 after the refused F3 and at 2 after
  // the write that fails.
  QObject::connect(&editor, &frmRateEdit::saveRequested, [&requests] { ++requests; });

  // F3 with the focus in the rate box takes the text as it stands: one no key typed is judged too.
  rate->setText(QStringLiteral("6.82651"));
  // F3 does not move the focus, so the box is not rewritten to four decimals first and 6.82651
  // reaches the check as it stands.
  QTest::keyClick(&editor, Qt::Key_F3);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("汇率的小数位数不能大于4！")});
  EXPECT_EQ(prompter.Messages()[0].icon, Msg::Exclamation);
  EXPECT_TRUE(rate->hasFocus());
  EXPECT_FALSE(editor.Saved());
  EXPECT_EQ(requests, 1);

  // A write the database refuses keeps the dialog open with what was typed.
  ASSERT_GE(Database::ExecuteSql(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON TBL_Rate BEGIN SELECT RAISE(ABORT, 'no'); END")), 0);
  prompter.Clear();
  // A mouse click moves the focus to the button, which a plain click() would not do. Leaving the
  // box turns 6.82651 into 6.8265, so the decimals now pass and the trigger is what stops the
  // save.
  QTest::mouseClick(Find<QPushButton>(&editor, "cmdSave"), Qt::LeftButton);
  EXPECT_EQ(rate->text(), QStringLiteral("6.8265"));  // leaving the box wrote it to four decimals
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("执行数据库操作时程序发生内部错误！")});
  EXPECT_FALSE(editor.Saved());
  EXPECT_TRUE(editor.isVisible());
  EXPECT_EQ(requests, 2);

  ASSERT_GE(Database::ExecuteSql(QStringLiteral("DROP TRIGGER refuse")), 0);
  prompter.Clear();
  // With the trigger gone, the same input goes through untouched: the failed attempt has lost
  // nothing.
  Find<QPushButton>(&editor, "cmdSave")->click();
  EXPECT_TRUE(editor.Saved());
  EXPECT_FALSE(editor.isVisible());
  EXPECT_EQ(Scalar(QStringLiteral("SELECT RAT_Rate FROM TBL_Rate WHERE Rat_Code = 'USD'")), QStringLiteral("6.8265"));
}

TEST_F(RateWindows, BoxesTakeOnlyWhatTheyHold) {
  frmRateEdit editor;
  editor.SetMode(QStringLiteral("NEW"));
  editor.show();
  auto* code = Find<QLineEdit>(&editor, "txtRatCode");
  auto* name = Find<QLineEdit>(&editor, "txtRatType");
  auto* rate = Find<QLineEdit>(&editor, "txtRatRate");
  // The dollar sign, the hyphen and the blank are dropped and the letters keep their case, leaving
  // usd1.
  QTest::keyClicks(code, QStringLiteral("u$s-d 1"));
  EXPECT_EQ(code->text(), QStringLiteral("usd1"));
  QTest::keyClicks(name, QStringLiteral("a'b"));
  EXPECT_EQ(name->text(), QStringLiteral("ab"));
  // The minus and the x are dropped, so the digits close up to 12.5.
  QTest::keyClicks(rate, QStringLiteral("-1x2.5"));
  EXPECT_EQ(rate->text(), QStringLiteral("12.5"));
  QTest::keyClick(code, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(code->text(), QStringLiteral("usd1"));
  // The standard menu of a QLineEdit offers Paste, a way into the box that goes past the typed
  // keys.
  EXPECT_EQ(code->contextMenuPolicy(), Qt::NoContextMenu);
}

// A new rate typed over the old one: select all in the box, type, and the old digits are gone.
TEST_F(RateWindows, SelectAllInTheRateBoxAndTheTypedRateReplacesTheOld) {
  ASSERT_EQ(Database::ExecuteSql(QStringLiteral("INSERT INTO TBL_Rate (Rat_Code, RAT_Type, RAT_Date, RAT_Rate) "
                                                "VALUES ('USD', '美元', '2009-03-31', 7)")),
            1);
  frmRateEdit editor;
  editor.SetMode(QStringLiteral("EDIT"));
  // Serial 2 is the row just inserted; the mode and the serial are set before the window is shown.
  editor.SetSendId(QStringLiteral("2"));
  editor.show();
  ASSERT_TRUE(AppWindows::WaitActive(&editor));
  auto* rate = Find<QLineEdit>(&editor, "txtRatRate");
  ASSERT_EQ(rate->text(), QStringLiteral("7.0000"));
  QTest::mouseClick(rate, Qt::LeftButton, Qt::NoModifier, rate->rect().center());
  ASSERT_TRUE(rate->hasFocus());
  // Without the selection the typed digits would go in among those of 7.0000 instead of replacing
  // them.
  QTest::keyClick(rate, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(rate, QStringLiteral("7.2"));
  EXPECT_EQ(rate->text(), QStringLiteral("7.2"));
  QTest::keyClick(rate, Qt::Key_Tab);
  // While the focus is in the box the text stays as typed; leaving it with Tab writes the four
  // decimals.
  EXPECT_EQ(rate->text(), QStringLiteral("7.2000"));
  QTest::keyClick(&editor, Qt::Key_F3);
  EXPECT_TRUE(editor.Saved()) << prompter.Texts().join(QLatin1Char('\n')).toStdString();
  // The table holds the number 7.2, not the padded text of the box.
  EXPECT_EQ(Scalar(QStringLiteral("SELECT RAT_Rate FROM TBL_Rate WHERE Rat_Code = 'USD'")), QStringLiteral("7.2"));
}

// A rate typed by keys: each key kept or refused with the word every figure box says, full-width
// digits read as theirs, and F3 saves the rate the box shows or says why not.
TEST_F(RateWindows, ATypedRateIsReadAsTheBoxShowsIt) {
  // Prompts are compared as one text joined by bars. In "1o00" the o is refused as it is typed, so
  // 100 is saved. In "7,2" the comma gets into the box and the whole text is refused at F3, so
  // nothing is saved.
  const struct {
    const char* typed;
    const char* said;    // while typing and at F3, in turn
    const char* stored;  // "" when nothing is saved
  } cases[] = {
      {"１２３", "", "123"},
      {"7,2", "“7,2”中的逗号只能用作千位分隔符（如1,234.50），没有采用。", ""},
      {"1o00", "“1o”不是数字，键入的“o”没有采用。", "100"},
      {"6 5", "“6 ”不是数字，键入的空格没有采用。", "65"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // Each case uses the code EUR, so a rate saved by the case before must go first or it would be
    // read as this one's.
    ASSERT_GE(Database::ExecuteSql(QStringLiteral("DELETE FROM TBL_Rate WHERE Rat_Code = 'EUR'")), 0);
    frmRateEdit editor;
    editor.SetMode(QStringLiteral("NEW"));
    editor.show();
    ASSERT_TRUE(AppWindows::WaitActive(&editor));
    Fill(&editor, QStringLiteral("EUR"), QStringLiteral("欧元"), QString());
    auto* rate = Find<QLineEdit>(&editor, "txtRatRate");
    rate->setFocus();
    // Cleared after the boxes are filled, so only what typing and F3 say is compared.
    prompter.Clear();
    for (const QChar ch : QString::fromUtf8(c.typed)) {
      // QTest::keyClicks passes characters on as Latin-1, which cannot hold full-width digits.
      // These events carry the character itself as their text, with Key_unknown beyond ASCII, as
      // for the １ of "１２３".
      QKeyEvent press(QEvent::KeyPress, ch.unicode() < 0x80 ? QKeySequence(QString(ch))[0].key() : Qt::Key_unknown,
                      Qt::NoModifier, QString(ch));
      QApplication::sendEvent(rate, &press);
      QKeyEvent release(QEvent::KeyRelease, press.key(), Qt::NoModifier, QString(ch));
      QApplication::sendEvent(rate, &release);
    }
    QTest::keyClick(&editor, Qt::Key_F3);
    EXPECT_EQ(prompter.Texts().join(u'|'), QString::fromUtf8(c.said));
    EXPECT_EQ(editor.Saved(), *c.stored != '\0');
    EXPECT_EQ(Scalar(QStringLiteral("SELECT RAT_Rate FROM TBL_Rate WHERE Rat_Code = 'EUR'")), QString::fromUtf8(c.stored));
  }
}

TEST_F(RateWindows, DeletingFromTheListIsRefusedForACurrencyInUse) {
  ASSERT_EQ(Database::ExecuteSql(QStringLiteral("INSERT INTO TBL_Rate (Rat_Code, RAT_Type, RAT_Date, RAT_Rate) "
                                                "VALUES ('USD', '美元', '2009-01-01', 6.8)")),
            1);
  frmRateShow list;
  auto* grid = Find<QTableWidget>(&list, "dgRate");
  // No cell has been chosen yet, so F4 acts on the first row. The refusal comes without a
  // question, and no answer is queued for one.
  QTest::keyClick(grid, Qt::Key_F4);  // RMB: the chart's accounts carry it
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("该币种已被使用,不可以删除。")});
  // No account carries the USD inserted above, so this row gets the question and then goes.
  grid->setCurrentCell(1, 0);
  prompter.Answer(Msg::OK);
  Find<QPushButton>(&list, "cmdDelete")->click();
  // The earlier refusal is still among the texts, so only the last one is looked at.
  EXPECT_EQ(prompter.Texts().last(), QStringLiteral("确定删除这条记录吗？"));
  EXPECT_EQ(Codes(&list), QStringList{QStringLiteral("RMB")});
  // F4 with Ctrl held is no command.
  prompter.Clear();
  QTest::keyClick(grid, Qt::Key_F4, Qt::ControlModifier);
  EXPECT_TRUE(prompter.Texts().isEmpty());
}

}  // namespace
