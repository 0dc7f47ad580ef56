#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

#include "widgets/TabManager.h"
#include "app/ui/MenuFocus.h"
#include "app/ui/Skin.h"
#include "app/ui/TabHost.h"
#include "widgets/ui/WindowRegistry.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "app/ui/frmReport.h"
#include "support/AppTestFolder.h"

namespace {

const char* const kLabels[] = {"lblAsset",   "lblProfit", "lblTax",      "lblAssistant", "lblReceive",
                               "lblPay",     "lblManage", "lblBusiness", "lblFinance"};
const char* const kWindows[] = {"frmFinanceReport", "frmAssistanceSearch", "frmAccountReceivableSearch"};

// What a label click should lead to: a refusal, or one dialog with what it was given.
struct Expect {
  const char* label;
  const char* message;  // the refusal; nullptr when a dialog opens
  const char* window;
  const char* title;    // nullptr: the dialog keeps its own caption
  int report;           // "Report" of the chooser; -1 when not set
  const char* mode;     // "Mode" of the analysis dialog; nullptr when not set
};

class ReportPage : public AppTestFolder {
 protected:
  // What a stand-in dialog was given by the time it was shown.
  struct Shown {
    QString window;
    QString title;
    // Stays an invalid QVariant when the page sets no such property, which tells a missing value
    // from a report number of 0.
    QVariant report;
    QString tip;
    QVariant mode;
    QWidget* parent = nullptr;
  };

  void SetUp() override {
    AppTestFolder::SetUp();
    main.setObjectName(QStringLiteral("frmMain"));
    main.setCentralWidget(area);
    main.resize(1000, 760);
    ModWindows::Register(&main);
    ModWindows::SetMdiArea(area);
    ModTabHost::Install();
    for (const char* name : kWindows) Fake(name);
    // The page loads its picture and pointer through the skin file, as at start-up.
    ASSERT_TRUE(ModSkin::EnsureSkinFiles());
  }

  // The order matters: the highlight goes before the pages whose label it may hold, and main is
  // only unregistered, since it is a fixture member and not a window for the registry to unload.
  // The factories hold this fixture's address, so they must go before it does.
  void TearDown() override {
    ModMenuFocus::ResetHighlight();
    for (QWidget* w : ModWindows::LoadedWindows()) {
      if (w != &main) ModWindows::Unload(w);
    }
    ModWindows::Unregister(&main);
    ModWindows::SetMdiArea(nullptr);
    for (const char* name : kWindows) ModWindows::RemoveFactory(QString::fromLatin1(name));
    AppTestFolder::TearDown();
  }

  // A query dialog that notes what it was given as it shows and closes at once.
  void Fake(const char* name) {
    // The lambda outlives this call, so it keeps its own copy of the name.
    const QString window = QString::fromLatin1(name);
    ModWindows::RegisterFactory(window, [this, window](QWidget* parent) {
      auto* dialog = new QDialog(parent);
      dialog->setWindowTitle(window);
      auto* tip = new QLabel(dialog);
      tip->setObjectName(QStringLiteral("lblTip"));
      // The timer fires in the dialog's own event loop, after the page has set the title,
      // properties and tip, so what is read here is what a user would see. Passing the dialog as
      // context drops the call if the dialog is deleted first.
      QTimer::singleShot(0, dialog, [this, dialog, tip, window] {
        shown.push_back({window, dialog->windowTitle(), dialog->property("Report"), tip->text(),
                         dialog->property("Mode"), dialog->parentWidget()});
        dialog->reject();
      });
      return dialog;
    });
  }

  static QLabel* Label(QWidget* page, const char* name) {
    QLabel* label = page->findChild<QLabel*>(QString::fromLatin1(name));
    // EXPECT and not ASSERT: gtest's ASSERT macros return without a value, which a function
    // returning a pointer cannot do.
    EXPECT_NE(label, nullptr) << name;
    return label;
  }
  static void Hover(QWidget* w) {
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w, &move);
  }

  // Clears both records first, so that rows do not affect each other. A failed ASSERT leaves only
  // this function, and a caller looping over rows goes on with the next one.
  void Check(QWidget* page, const Expect& e) {
    SCOPED_TRACE(e.label);
    prompter.Clear();
    shown.clear();
    QTest::mouseClick(Label(page, e.label), Qt::LeftButton);
    if (e.message) {
      ASSERT_EQ(prompter.Texts(), QStringList{QString::fromUtf8(e.message)});
      EXPECT_EQ(prompter.Messages()[0].caption, QStringLiteral("提示信息"));
      EXPECT_EQ(prompter.Messages()[0].icon, Msg::Information);
      EXPECT_TRUE(shown.empty());
      return;
    }
    EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(shown.size(), 1u);
    const Shown& s = shown[0];
    const QString window = QString::fromLatin1(e.window);
    EXPECT_EQ(s.window, window);
    EXPECT_EQ(s.parent, &main) << "modal over the main window";
    EXPECT_EQ(s.title, e.title ? QString::fromUtf8(e.title) : window);
    // 0 is a real report number, so the test is for below 0: lblAsset expects QVariant(0), while
    // -1 expects an invalid QVariant.
    EXPECT_EQ(s.report, e.report < 0 ? QVariant() : QVariant(e.report));
    EXPECT_EQ(s.mode, e.mode ? QVariant(QString::fromLatin1(e.mode)) : QVariant());
    // The analyses repeat their caption in the dialog's tip line.
    EXPECT_EQ(s.tip, e.mode ? QString::fromUtf8(e.title) : QString());
    EXPECT_EQ(ModWindows::FindLoaded(window), nullptr) << "unloaded once closed";
  }

  QMainWindow main;
  // Allocated on the heap because setCentralWidget in SetUp hands it to main, which then deletes
  // it.
  QMdiArea* area = new QMdiArea;
  std::vector<Shown> shown;
};

TEST_F(ReportPage, BeforeInitialisationEndsOnlyTheAuxiliaryBalanceOpens) {
  OpenSet(QStringLiteral("星光"), 2009, SetState{false, QStringLiteral("2009-01-01"), 2, 0});
  frmReport page;
  EXPECT_EQ(page.windowTitle(), QStringLiteral("报表分析"));
  EXPECT_TRUE(prompter.Texts().isEmpty()) << "loads quietly";
  for (const char* label : kLabels) {
    if (QLatin1String(label) == QLatin1String("lblAssistant")) {
      Check(&page, {label, nullptr, "frmAssistanceSearch", nullptr, -1, nullptr});
    } else {
      Check(&page, {label, "请先结束初始化。", nullptr, nullptr, -1, nullptr});
    }
  }
}

TEST_F(ReportPage, WithNoPeriodClosedTheStatementsOpenTheChooserAndTheAnalysesAskForTheClose) {
  OpenSet(QStringLiteral("星光"), 2009, SetState{true, QStringLiteral("2009-01-01"), 2, 0});
  frmReport page;
  // The three statements share one chooser and differ in its caption and in the report number, 0
  // to 2.
  const Expect cases[] = {
      {"lblAsset", nullptr, "frmFinanceReport", "资产负债表", 0, nullptr},
      {"lblProfit", nullptr, "frmFinanceReport", "利润表", 1, nullptr},
      {"lblTax", nullptr, "frmFinanceReport", "主要税金应交明细表", 2, nullptr},
      {"lblAssistant", nullptr, "frmAssistanceSearch", nullptr, -1, nullptr},
      {"lblReceive", "请先进行期末结账，再查看应收账款分析表。", nullptr, nullptr, -1, nullptr},
      {"lblPay", "请先进行期末结账，再查看应付账款分析表。", nullptr, nullptr, -1, nullptr},
      {"lblManage", "请先进行期末结账，再查看管理费用分析表。", nullptr, nullptr, -1, nullptr},
      {"lblBusiness", "请先进行期末结账，再查看营业费用分析表。", nullptr, nullptr, -1, nullptr},
      {"lblFinance", "请先进行期末结账，再查看财务费用分析表。", nullptr, nullptr, -1, nullptr},
  };
  for (const Expect& e : cases) Check(&page, e);
}

TEST_F(ReportPage, AfterTheFirstCloseTheAnalysesOpenTheirQueryPreset) {
  // The set starts in March: the opening row at period 2 alone is no close, period 3 is.
  OpenSet(QStringLiteral("星光"), 2009, SetState{true, QStringLiteral("2009-03-01"), 2, 3});
  ASSERT_EQ(Database::ExecuteSql(QStringLiteral("INSERT INTO TBL_Rest (RST_AccId, RST_Range) VALUES ('1001', 2)")), 1);
  frmReport page;
  Check(&page, {"lblFinance", "请先进行期末结账，再查看财务费用分析表。", nullptr, nullptr, -1, nullptr});
  // The page already exists when this row is added, and its next clicks succeed, so the close is
  // looked up at the click and not kept from construction.
  ASSERT_EQ(Database::ExecuteSql(QStringLiteral("INSERT INTO TBL_Rest (RST_AccId, RST_Range) VALUES ('1001', 3)")), 1);
  const Expect cases[] = {
      {"lblReceive", nullptr, "frmAccountReceivableSearch", "应收账款分析表查询条件", -1, "AccountReceivable"},
      {"lblPay", nullptr, "frmAccountReceivableSearch", "应付账款分析表查询条件", -1, "AccountPayable"},
      {"lblManage", nullptr, "frmAccountReceivableSearch", "管理费用分析表查询条件", -1, "OverheadCharge"},
      {"lblBusiness", nullptr, "frmAccountReceivableSearch", "营业费用分析表查询条件", -1, "BusinessExpense"},
      {"lblFinance", nullptr, "frmAccountReceivableSearch", "财务费用分析表查询条件", -1, "FinancialExpense"},
  };
  for (const Expect& e : cases) Check(&page, e);
}

TEST_F(ReportPage, TheTaxStatementIsNotOfferedToIndustriesOneAndThree) {
  const struct {
    int industry;
    bool offered;
  } cases[] = {{1, false}, {2, true}, {3, false}, {4, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.industry);
    OpenSet(QStringLiteral("行业%1").arg(c.industry), 2009, SetState{true, QStringLiteral("2009-01-01"), c.industry, 1});
    frmReport page;
    page.resize(800, 660);
    page.show();
    QLabel* tax = Label(&page, "lblTax");
    EXPECT_EQ(tax->isEnabled(), c.offered);
    EXPECT_TRUE(Label(&page, "lblProfit")->isEnabled());
    if (c.offered) continue;
    // Greyed: neither the mouse nor a click reaches it.
    Hover(tax);
    EXPECT_NE(ModMenuFocus::Highlighted(), tax);
    EXPECT_FALSE(tax->font().underline());
    prompter.Clear();
    shown.clear();
    QTest::mouseClick(tax, Qt::LeftButton);
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(prompter.Texts().isEmpty());
  }
}

TEST_F(ReportPage, ALabelIsOfferedOnlyOnceTheWindowItOpensExists) {
  OpenSet(QStringLiteral("星光"), 2009);
  const struct {
    const char* missing;
    QStringList disabled;
  } cases[] = {
      {"frmFinanceReport", {"lblAsset", "lblProfit", "lblTax"}},
      {"frmAssistanceSearch", {"lblAssistant"}},
      {"frmAccountReceivableSearch", {"lblReceive", "lblPay", "lblManage", "lblBusiness", "lblFinance"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.missing);
    // Puts back the window removed in the round before, so that exactly one is missing at a time.
    for (const char* name : kWindows) Fake(name);
    ModWindows::RemoveFactory(QString::fromLatin1(c.missing));
    frmReport page;
    for (const char* label : kLabels) {
      // With frmFinanceReport missing, three labels are disabled and the other six must stay
      // enabled; the three rows together cover all nine.
      EXPECT_EQ(Label(&page, label)->isEnabled(), !c.disabled.contains(QString::fromLatin1(label))) << label;
    }
  }
}

TEST_F(ReportPage, TheHighlightFollowsTheMouseFromNameToNameAndLeavesOverThePage) {
  OpenSet(QStringLiteral("星光"), 2009);
  frmReport page;
  page.resize(800, 660);
  page.show();
  QLabel* asset = Label(&page, "lblAsset");
  QLabel* pay = Label(&page, "lblPay");
  Hover(asset);
  EXPECT_EQ(ModMenuFocus::Highlighted(), asset);
  EXPECT_EQ(asset->palette().color(QPalette::WindowText), QColor(255, 143, 2));
  Hover(pay);
  EXPECT_EQ(ModMenuFocus::Highlighted(), pay);
  EXPECT_FALSE(asset->font().underline());
  EXPECT_TRUE(pay->font().underline());
  Hover(&page);
  EXPECT_EQ(ModMenuFocus::Highlighted(), nullptr);
  EXPECT_EQ(pay->palette().color(QPalette::WindowText), QColor(0, 0, 0));
}

TEST_F(ReportPage, ThePageTakesTheFocusOnceAndItsTabGoesWithIt) {
  OpenSet(QStringLiteral("星光"), 2009);
  main.show();
  // No widget has the focus while its window is inactive, so the focus checks below need this.
  QApplication::setActiveWindow(&main);
  auto* other = new QLineEdit;
  other->setWindowTitle(QStringLiteral("凭证输入"));
  ModWindows::AddChild(other);
  auto* page = new frmReport;
  ModWindows::AddChild(page);
  EXPECT_EQ(ModTabManager::Instance().Tabs(), (QStringList{QStringLiteral("凭证输入"), QStringLiteral("报表分析")}));

  page->OnActivated();
  EXPECT_TRUE(page->hasFocus());
  // Later activations leave the focus where the user put it.
  other->setFocus();
  page->OnActivated();
  EXPECT_TRUE(other->hasFocus());
  // Leaving the focus alone still makes the page's tab the current one.
  EXPECT_EQ(ModTabManager::Instance().CurrentCaption, QStringLiteral("报表分析"));

  Hover(Label(page, "lblManage"));
  ASSERT_NE(ModMenuFocus::Highlighted(), nullptr);
  ModWindows::FrameOf(page)->close();
  // Closing only schedules the deletion, and no event loop runs here to carry it out, so the
  // pending deletes are sent by hand.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(ModMenuFocus::Highlighted(), nullptr);
  EXPECT_EQ(ModTabManager::Instance().Tabs(), QStringList{QStringLiteral("凭证输入")});
  EXPECT_EQ(ModTabManager::Instance().CurrentCaption, QStringLiteral("凭证输入"));
  EXPECT_EQ(ModWindows::FindLoaded(QStringLiteral("frmReport")), nullptr);
}

TEST_F(ReportPage, AnErrorInAClickEndsItWithAPlainMessage) {
  OpenSet(QStringLiteral("星光"), 2009);
  ModWindows::RegisterFactory(QStringLiteral("frmFinanceReport"), [](QWidget*) -> QWidget* {
    throw std::runtime_error("no chooser");
  });
  frmReport page;
  QTest::mouseClick(Label(&page, "lblProfit"), Qt::LeftButton);
  // The exception has to be caught within the click, as exceptions must not pass through Qt's
  // event handling.
  ASSERT_EQ(prompter.Messages().size(), 1u) << prompter.Texts().join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(prompter.Messages()[0].text, QStringLiteral("程序发生未知错误。"));
  EXPECT_EQ(prompter.Messages()[0].caption, ModCommon::AppTitle);
  EXPECT_EQ(prompter.Messages()[0].style, Msg::OKOnly) << "OK only, no icon";
}

// Each icon of the picture stands right above its name, and no two names run into each other or
// off the picture, in whatever font this system gives the names.
TEST_F(ReportPage, EachIconStandsRightAboveItsName) {
  OpenSet(QStringLiteral("星光"), 2009);
  frmReport page;
  page.resize(800, 660);
  page.show();
  // Image pixels are read with page coordinates below, so one logical pixel has to be one pixel of
  // the image.
  const QImage shot = page.grab().toImage();
  const QString folder = qEnvironmentVariable("QUORVANE_SCREENSHOTS");
  if (!folder.isEmpty()) {
    QDir().mkpath(folder);
    shot.save(folder + QStringLiteral("/frmReport.png"));
  }
  const QLabel* picture = Label(&page, "imgReport");
  const QRect frame(picture->mapTo(&page, QPoint(0, 0)), picture->size());
  std::vector<QRect> names;
  for (const char* name : kLabels) {
    SCOPED_TRACE(name);
    const QLabel* label = Label(&page, name);
    const QRect box(label->mapTo(&page, QPoint(0, 0)), label->size());
    const int line = label->fontMetrics().lineSpacing();
    // The name is the last line of the label, with blank lines above it. QRect::bottom is the last
    // row inside the box, hence the + 1: a box from row 100 to 159 with 15-pixel lines gives a
    // strip from 145 to 159.
    const QRect text(box.left(), box.bottom() + 1 - line, box.width(), line);
    EXPECT_TRUE(frame.contains(box)) << "inside the picture";
    for (const QRect& before : names) EXPECT_FALSE(before.intersects(text));
    names.push_back(text);
    // The icon's coloured face fills the blank lines over the name.
    bool coloured = false;
    // Walks down one column, 20 pixels left of the centre, until it meets a strong colour; the
    // limits pass over white, grey and near-black.
    for (int y = box.top(); y < text.top() && !coloured; ++y) {
      const QColor c = shot.pixelColor(box.center().x() - 20, y);
      coloured = c.saturation() > 90 && c.value() > 60;
    }
    EXPECT_TRUE(coloured);
    // ...and ends above the name.
    for (int x = text.left(); x <= text.right(); ++x) {
      // Black and grey have a saturation of 0, so the name's own black text passes and a strong
      // colour here counts as the icon.
      const QColor c = shot.pixelColor(x, text.top() + 1);
      EXPECT_LT(c.saturation(), 90) << "icon reaches into the name at x " << x;
      // One coloured pixel is enough; going on would report the same overlap again at further x
      // positions.
      if (c.saturation() >= 90) break;
    }
  }
}

}  // namespace
