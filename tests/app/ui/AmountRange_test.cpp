// Every amount cell and box of the program, typed into past the largest figure it holds: the digit
// that would not fit is refused and said with that figure, and what was typed before it stays. A
// comma in a figure gets the same treatment wherever it does not stand as a thousands separator.

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QMimeData>
#include <QDropEvent>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <vector>

#include "widgets/NumberBox.h"
#include "data/FigureText.h"
#include "app/ui/WindowRoadsFixture.h"
#include "data/Messages.h"
#include "accounts/LeafAccountCache.h"
#include "masterdata/ui/frmRateEdit.h"

namespace {

using AmountCol = VoucherSheet::Column;

struct AmountCase {
  const char* window;  // the form that holds it
  const char* box;     // the box, or the grid whose cell is typed into
  const char* typed;
  const char* largest;  // as the refusal says it
  double kept;          // the figure once the cell or box is left
  std::function<void(const WindowRoadsFixture::Step&)> open;
  // Puts the focus where the figure is typed; the box whose text then holds it, or nothing for a
  // grid cell (read from the cell once it is left).
  std::function<QWidget*(QWidget* window)> focus;
  bool asksOnClose = false;  // the window asks before it drops what was typed
};

class AmountRange : public WindowRoadsFixture {
 protected:
  // A text box of the window, given the focus as a click would.
  static std::function<QWidget*(QWidget*)> Box(const char* name) {
    return [name](QWidget* window) -> QWidget* {
      auto* box = window->findChild<QLineEdit*>(QString::fromLatin1(name));
      EXPECT_TRUE(box && box->isVisible() && box->isEnabled()) << name;
      if (!box) return nullptr;
      QTest::mouseClick(box, Qt::LeftButton);
      box->selectAll();
      return box;
    };
  }
  // The line-detail dialog of a voucher line on 1002, kept in US dollars, opened by Ctrl+O in
  // its debit.
  std::function<void(const Step&)> LineDetailDialog() {
    return [this](const Step& step) {
      Exec(QStringLiteral("UPDATE TBL_Account SET ACC_WBHS = 1, ACC_BZ = 'USD' WHERE ACC_Code = '1002'"));
      Exec(QStringLiteral("INSERT OR IGNORE INTO TBL_Rate (Rat_Code, RAT_Type, RAT_Date, RAT_Rate) "
                          "VALUES ('USD', '美元', '2009-01-01', 6.8)"));
      ModAccountCache::TimAccount_Timer();
      auto* bill = static_cast<frmBillNew*>(MenuChild("MenuBillNew", "frmBillNew")());
      ASSERT_NE(bill, nullptr);
      VoucherSheet::SetLineAccount(bill->Sheet(), 1, QStringLiteral("1002"), false);
      bill->Grid()->setFocus();
      bill->Grid()->SetCurrentCell(1, AmountCol::kDebit);
      Modal([] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::ControlModifier); })(step);
      bill->SetIsChanged(false);
    };
  }
  // A new asset card from the list's 新增.
  std::function<void(const Step&)> NewCard() {
    return Shown([this] {
      Click(OpenList(), "cmdGDZCAdd");
      return ModWindows::FindLoaded(QStringLiteral("frmGDZCEdit"));
    });
  }
  // A figure box of the card's second page, once the card has its category.
  static std::function<QWidget*(QWidget*)> CardBox(const char* name) {
    return [name](QWidget* card) {
      auto* kind = card->findChild<QComboBox*>(QStringLiteral("ComboGDZCType"));
      EXPECT_NE(kind, nullptr);
      if (kind) {
        kind->setCurrentIndex(kind->findText(QStringLiteral("机器设备")));
        Q_EMIT kind->activated(kind->currentIndex());
      }
      card->findChild<QTabWidget*>(QStringLiteral("SSTabGDZC"))->setCurrentIndex(1);
      QApplication::processEvents();
      return Box(name)(card);
    };
  }
  // Types into the focus widget key by key, as the user does.
  static void Type(const char* text) {
    for (const char* c = text; *c; ++c) {
      QWidget* target = QApplication::focusWidget();
      ASSERT_NE(target, nullptr);
      QTest::keyClick(target, *c);
    }
  }

  // Every amount cell and box, each with what it holds at most.
  std::vector<AmountCase> Cases(const char* typed) {
    const char* const twelve = typed;
    return {
      {"frmBillNew", "WorkSheet", twelve, "99,999,999,999.99", 99999999999.0,
       Shown(MenuChild("MenuBillNew", "frmBillNew")),
       [](QWidget* window) -> QWidget* {
         auto* bill = static_cast<frmBillNew*>(window);
         bill->Grid()->setFocus();
         bill->Grid()->SetCurrentCell(1, AmountCol::kDebit);
         return nullptr;
       }},
      {"frmBillSimple", "txtAmount", twelve, "99,999,999,999.99", 99999999999.0,
       Shown(MenuChild("MenuBillOffen", "frmBillSimple")), Box("txtAmount")},
      {"frmRateEdit", "txtRatRate", twelve, "99,999,999,999.9999", 99999999999.0,
       Modal([this] { frmRateEdit::Open(QStringLiteral("NEW"), QString(), QStringLiteral("新增汇率"), main); }),
       Box("txtRatRate")},
      {"frmBankBill", "txtAmountDebit", twelve, "99,999,999,999.99", 99999999999.0, Shown([] {
         QWidget* window = ModWindows::Create(QStringLiteral("frmBankBill"), nullptr);
         window->show();
         return window;
       }),
       Box("txtAmountDebit")},
      {"frmAssistantCheck", "txtLocalCurrency", twelve, "99,999,999,999.99", 99999999999.0, LineDetailDialog(),
       Box("txtLocalCurrency")},
      {"frmAssistantCheck", "txtRate", twelve, "99,999,999,999.9999", 99999999999.0, LineDetailDialog(),
       Box("txtRate")},
      {"frmGDZCEdit", "txtRZYZ", twelve, "99,999,999,999.99", 99999999999.0, NewCard(), CardBox("txtRZYZ"), true},
      {"frmGDZCEdit", "txtLJZJ", twelve, "99,999,999,999.99", 99999999999.0, NewCard(), CardBox("txtLJZJ"), true},
    };
  }
};

// A key no figure holds is refused at once with the same word in every amount cell and box, and
// a full-width digit is the digit: never a key dropped to leave another figure without a word.
TEST_F(AmountRange, AKeyNoFigureHoldsIsRefusedWithTheSameWordEverywhere) {
  const struct {
    const char* typed;
    double kept;
    const char* said;
  } keys[] = {
      {"1o00", 100, "“1o”不是数字，键入的“o”没有采用。"},
      {"12 34", 1234, "“12 ”不是数字，键入的空格没有采用。"},
      {"1 000", 1000, "“1 ”不是数字，键入的空格没有采用。"},
      {"１２３", 123, ""},
  };
  for (const AmountCase& c : Cases("")) {
    SCOPED_TRACE(std::string(c.window) + "." + c.box);
    c.open([&](QWidget* window) {
      for (const auto& k : keys) {
        SCOPED_TRACE(k.typed);
        QWidget* box = c.focus(window);
        // Selected as a user selects it, by the keys: the box notes where its caret stands.
        if (box != nullptr) QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        prompter.Clear();
        for (const QChar ch : QString::fromUtf8(k.typed)) {
          QWidget* target = QApplication::focusWidget();
          ASSERT_NE(target, nullptr);
          const int key = ch.unicode() < 0x80 ? QKeySequence(QString(ch))[0].key() : Qt::Key_unknown;
          QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
          QApplication::sendEvent(target, &press);
          QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
          QApplication::sendEvent(target, &release);
        }
        EXPECT_EQ(prompter.Texts().join(u'|'), QString::fromUtf8(k.said));
        if (box == nullptr) {
          auto* bill = static_cast<frmBillNew*>(window);
          QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
          EXPECT_EQ(bill->Sheet().Value(1, AmountCol::kDebit), k.kept);
          bill->SetIsChanged(false);
        } else {
          const QString text = static_cast<QLineEdit*>(box)->text();
          EXPECT_EQ(ModCommon::BoxValue(text).value_or(0), k.kept) << text.toStdString();
        }
      }
      if (c.asksOnClose) prompter.Answer(Msg::Yes);
    });
    MainWindowAfresh();
  }
}

TEST_F(AmountRange, AFigurePastTheLargestIsRefusedAndSaidWhatWasTypedBeforeStays) {
  for (const AmountCase& c : Cases("999999999999")) {
    SCOPED_TRACE(std::string(c.window) + "." + c.box);
    c.open([&](QWidget* window) {
      ASSERT_EQ(window->objectName(), QString::fromLatin1(c.window));
      prompter.Clear();
      QWidget* box = c.focus(window);
      Type(c.typed);
      AppWindows::Screenshot(window->window(), QStringLiteral("AmountRange_%1_%2").arg(c.window, c.box));
      EXPECT_EQ(prompter.Texts(),
                QStringList{QStringLiteral("输入的数字超出范围，最大为%1。").arg(QLatin1String(c.largest))});
      if (box == nullptr) {
        // The voucher's cell: left, it holds the eleven digits typed before the refusal.
        auto* bill = static_cast<frmBillNew*>(window);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(bill->Sheet().Value(1, AmountCol::kDebit), c.kept);
        bill->SetIsChanged(false);
      } else {
        const QString text = static_cast<QLineEdit*>(box)->text();
        EXPECT_EQ(ModCommon::BoxValue(text).value_or(0), c.kept) << text.toStdString();
      }
      if (c.asksOnClose) prompter.Answer(Msg::Yes);
    });
    MainWindowAfresh();
  }
}

// The clipboard is another way into a figure: pasted by Ctrl+V, Shift+Insert or a context menu,
// a figure past what the cell or box holds never gets in. A box takes only what is typed (its keys
// are judged one by one); the voucher's cell judges the paste and says why.
TEST_F(AmountRange, AFigurePastedPastTheLargestNeverGetsIn) {
  QApplication::clipboard()->setText(QStringLiteral("1234567890123"));
  for (const AmountCase& c : Cases("12")) {
    SCOPED_TRACE(std::string(c.window) + "." + c.box);
    c.open([&](QWidget* window) {
      QWidget* box = c.focus(window);
      Type("12");
      auto* line = qobject_cast<QLineEdit*>(box != nullptr ? box : QApplication::focusWidget());
      ASSERT_NE(line, nullptr);
      const QString said = box == nullptr ? QStringLiteral("输入的数字超出范围，最大为%1。").arg(QLatin1String(c.largest))
                                          : QString();
      for (const auto& [key, shifts] :
           {std::pair(Qt::Key_V, Qt::ControlModifier), std::pair(Qt::Key_Insert, Qt::ShiftModifier)}) {
        SCOPED_TRACE(key == Qt::Key_V ? "Ctrl+V" : "Shift+Insert");
        prompter.Clear();
        line->selectAll();
        QTest::keyClick(line, key, shifts);
        EXPECT_EQ(ModCommon::BoxValue(line->text()).value_or(0), 12.0) << line->text().toStdString();
        EXPECT_EQ(prompter.Texts().join(u'\n'), said);
      }
      // A box has no menu to paste from; a cell's open editor has one, whose 粘贴 is judged as the
      // keys' paste is.
      prompter.Clear();
      line->selectAll();
      QStringList offered;
      QTimer::singleShot(0, [&offered] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (popup == nullptr) return;
        for (QAction* action : popup->actions()) offered << action->text();
        if (!popup->actions().isEmpty()) popup->actions().first()->trigger();
        popup->close();
      });
      QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(2, 2), line->mapToGlobal(QPoint(2, 2)));
      QApplication::sendEvent(line, &menu);
      QApplication::processEvents();
      EXPECT_EQ(offered, box == nullptr ? QStringList{QStringLiteral("粘贴")} : QStringList{});
      EXPECT_EQ(ModCommon::BoxValue(line->text()).value_or(0), 12.0) << line->text().toStdString();
      EXPECT_EQ(prompter.Texts().join(u'\n'), said);
      AppWindows::Screenshot(window->window(), QStringLiteral("AmountPaste_%1_%2").arg(c.window, c.box));
      if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
      if (auto* bill = qobject_cast<frmBillNew*>(window)) bill->SetIsChanged(false);
      if (c.asksOnClose) prompter.Answer(Msg::Yes);
    });
    MainWindowAfresh();
  }
}

// A digit past the decimals a cell or box holds is one rule everywhere: refused and said, as a
// digit past the largest figure is, never dropped without a word (the voucher's cell) nor rounded
// away (the boxes); the figure typed before it stays.
TEST_F(AmountRange, ADigitPastTheDecimalsIsRefusedAndSaidWhatWasTypedBeforeStays) {
  for (const AmountCase& c : Cases("")) {
    SCOPED_TRACE(std::string(c.window) + "." + c.box);
    const QString largest = QString::fromLatin1(c.largest);
    const qsizetype decimals = largest.size() - largest.indexOf(QLatin1Char('.')) - 1;
    // Two decimals: 12.34 then a 5; four: 1.2345 then a 6.
    const QByteArray typed = decimals == 2 ? QByteArrayLiteral("12.345") : QByteArrayLiteral("1.23456");
    const double kept = decimals == 2 ? 12.34 : 1.2345;
    c.open([&](QWidget* window) {
      prompter.Clear();
      QWidget* box = c.focus(window);
      Type(typed.constData());
      AppWindows::Screenshot(window->window(), QStringLiteral("AmountDecimals_%1_%2").arg(c.window, c.box));
      EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("输入的数字最多只能有%1位小数。").arg(decimals)});
      if (box == nullptr) {
        auto* bill = static_cast<frmBillNew*>(window);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(bill->Sheet().Value(1, AmountCol::kDebit), kept);
        bill->SetIsChanged(false);
      } else {
        const QString text = static_cast<QLineEdit*>(box)->text();
        EXPECT_EQ(ModCommon::BoxValue(text).value_or(0), kept) << text.toStdString();
      }
      if (c.asksOnClose) prompter.Answer(Msg::Yes);
    });
    MainWindowAfresh();
  }
}

}  // namespace

namespace {

// A comma the user types or pastes is a thousands separator where it stands as one, and refused by
// name anywhere else: never dropped so that "1,5" comes out as 15.
struct CommaCase {
  const char* text;
  std::vector<const char*> said;  // each refusal names the figure as it would have stood
  std::optional<double> kept;     // nothing: the figure is not taken
};

QStringList CommaRefusals(const std::vector<const char*>& figures) {
  QStringList texts;
  for (const char* figure : figures) texts << FigureText::MisplacedCommaText(QString::fromLatin1(figure));
  return texts;
}

// The figure a cell or box holds once it is left: the voucher's cell is read from the sheet (0
// when it kept nothing), a box from its text.
std::optional<double> Taken(QWidget* window, QWidget* box) {
  if (box == nullptr) {
    auto* bill = static_cast<frmBillNew*>(window);
    const double value = bill->Sheet().Value(1, AmountCol::kDebit);
    bill->SetIsChanged(false);
    return value == 0 ? std::nullopt : std::optional(value);
  }
  return ModCommon::BoxValue(static_cast<QLineEdit*>(box)->text());
}

TEST_F(AmountRange, ACommaTypedStandsOnlyAsAThousandsSeparator) {
  const CommaCase cases[] = {
      {"1,5", {"1,5"}, std::nullopt},
      {"12,34", {"12,34"}, std::nullopt},
      // The comma alone is refused as it is typed; the 5 after it is a figure of its own.
      {",5", {","}, 5.0},
      {"1,,2", {"1,,", "1,2"}, std::nullopt},
      {"1,234.5", {}, 1234.5},
  };
  for (const AmountCase& c : Cases("")) {
    for (const CommaCase& comma : cases) {
      SCOPED_TRACE(std::string(c.window) + "." + c.box + " typed " + comma.text);
      c.open([&](QWidget* window) {
        prompter.Clear();
        QWidget* box = c.focus(window);
        Type(comma.text);
        AppWindows::Screenshot(window->window(), QStringLiteral("AmountComma_%1_%2_%3")
                                                     .arg(c.window, c.box, QString::fromLatin1(comma.text)));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(prompter.Texts(), CommaRefusals(comma.said));
        EXPECT_EQ(Taken(window, box), comma.kept);
        if (c.asksOnClose) prompter.Answer(Msg::Yes);
      });
      MainWindowAfresh();
    }
  }
}

// The voucher's cell is the one that takes a paste; the figure pasted is judged whole.
TEST_F(AmountRange, ACommaPastedIntoTheVoucherStandsOnlyAsAThousandsSeparator) {
  const CommaCase cases[] = {
      {"1,5", {"1,5"}, std::nullopt}, {"12,34", {"12,34"}, std::nullopt}, {",5", {",5"}, std::nullopt},
      {"1,,2", {"1,,2"}, std::nullopt}, {"1,234.5", {}, 1234.5},
  };
  const AmountCase voucher = Cases("").front();
  for (const CommaCase& comma : cases) {
    SCOPED_TRACE(std::string("pasted ") + comma.text);
    QApplication::clipboard()->setText(QString::fromLatin1(comma.text));
    voucher.open([&](QWidget* window) {
      voucher.focus(window);
      Type("0");
      auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
      ASSERT_NE(line, nullptr);
      line->selectAll();
      prompter.Clear();
      QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      const QStringList said = comma.said.empty() ? QStringList() : QStringList{FigureText::MisplacedCommaText(
                                                                         QString::fromLatin1(comma.text))};
      EXPECT_EQ(prompter.Texts(), said);
      EXPECT_EQ(Taken(window, nullptr), comma.kept);
    });
    MainWindowAfresh();
  }
}

}  // namespace

namespace {

// Text dropped on a box comes in as a paste does, past the keys that judge a figure: "12,34,5"
// would be regrouped into 1,212,345 and "abc" into 0 without a word. A box takes only what is
// typed.
TEST_F(AmountRange, TextDroppedOnABoxNeverGetsIn) {
  for (const AmountCase& c : Cases("")) {
    c.open([&](QWidget* window) {
      QWidget* box = c.focus(window);
      if (box == nullptr) {  // the voucher's cell judges its figure when it is left
        static_cast<frmBillNew*>(window)->SetIsChanged(false);
        return;
      }
      SCOPED_TRACE(std::string(c.window) + "." + c.box);
      Type("12");
      for (const char* text : {"12,34,5", "abc", "1,,234"}) {
        SCOPED_TRACE(text);
        QMimeData dropped;
        dropped.setText(QString::fromLatin1(text));
        const QPoint at = box->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &enter);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &drop);
        EXPECT_EQ(ModCommon::BoxValue(static_cast<QLineEdit*>(box)->text()), std::optional(12.0))
            << static_cast<QLineEdit*>(box)->text().toStdString();
      }
      if (c.asksOnClose) prompter.Answer(Msg::Yes);
    });
    MainWindowAfresh();
  }
}

}  // namespace

namespace {

// The largest figure typed with its separators: the digit that would take it past the largest is
// refused and said as it is without them, and no box or cell ever holds more. A group the user's
// comma keeps open still counts its digits.
TEST_F(AmountRange, AFigurePastTheLargestTypedWithSeparatorsIsRefusedAndSaid) {
  for (const AmountCase& c : Cases("")) {
    SCOPED_TRACE(std::string(c.window) + "." + c.box);
    c.open([&](QWidget* window) {
      prompter.Clear();
      QWidget* box = c.focus(window);
      Type("999,999,999,999");
      ASSERT_FALSE(prompter.Texts().isEmpty());
      EXPECT_EQ(prompter.Texts().front(), QStringLiteral("输入的数字超出范围，最大为%1。").arg(QLatin1String(c.largest)));
      const QString text = box ? static_cast<QLineEdit*>(box)->text() : static_cast<frmBillNew*>(window)->Grid()->EditorText();
      EXPECT_LE(ModCommon::BoxValue(QString(text).remove(QLatin1Char(','))).value_or(0), c.kept) << text.toStdString();
      // What is left is a figure the window may close over.
      if (box) {
        static_cast<QLineEdit*>(box)->selectAll();
        Type("1");
      } else {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
      }
      if (auto* bill = qobject_cast<frmBillNew*>(window)) {
        bill->SetIsChanged(false);
      } else if (c.asksOnClose) {
        prompter.Answer(Msg::Yes);
      }
    });
    MainWindowAfresh();
  }
}

}  // namespace
