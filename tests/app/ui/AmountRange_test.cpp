// Every amount cell and box of the program, typed into past the largest figure it holds: the digit
// that would not fit is refused and said with that figure, and what was typed before it stays.

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <vector>

#include "app/NumberBox.h"
#include "app/ui/WindowRoadsFixture.h"
#include "data/Messages.h"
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
  // Types into the focus widget key by key, as the user does.
  static void Type(const char* text) {
    for (const char* c = text; *c; ++c) {
      QWidget* target = QApplication::focusWidget();
      ASSERT_NE(target, nullptr);
      QTest::keyClick(target, *c);
    }
  }
};

TEST_F(AmountRange, AFigurePastTheLargestIsRefusedAndSaidWhatWasTypedBeforeStays) {
  const char* const twelve = "999999999999";
  const std::vector<AmountCase> cases = {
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
  };
  for (const AmountCase& c : cases) {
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
    });
    MainWindowAfresh();
  }
}

}  // namespace
