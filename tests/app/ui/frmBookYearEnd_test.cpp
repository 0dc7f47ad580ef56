// The year-end steps of 账务处理 (自动转账, 期末调汇, 结转损益) once period 12 is closed: off, and
// drawn as off, by every road the page and the close can take.

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#include "AppWindows.h"
#include "app/ui/frmBook.h"
#include "app/ui/frmLogon.h"
#include "app/ui/frmMain.h"
#include "app/ui/MenuFocus.h"
#include "app/ui/Skin.h"
#include "app/ui/WindowCatalog.h"
#include "widgets/ui/WindowRegistry.h"
#include "data/Database.h"
#include "support/AppTestFolder.h"

namespace {

const char* const kYearEnd[] = {"lblAutoBill", "lblRate", "lblProfit"};

// Stands in for 本月结账: shown, it closes the last period, as the close of December does.
class ClosingDecember : public QDialog {
 public:
  int exec() override {
    Database::ExecuteSql(QStringLiteral("UPDATE TBL_Range SET Flag = 1"));
    return QDialog::Accepted;
  }
};

class YearEndLabels : public AppTestFolder {
 protected:
  void SetUp() override {
    AppTestFolder::SetUp();
    ModWindowCatalog::RegisterAll();
    ModWindows::RegisterFactory(QStringLiteral("frmClose"), [](QWidget*) { return new ClosingDecember; });
    frmLogon::Reset();
    ModSkin::EnsureSkinFiles();
  }
  void TearDown() override {
    AppWindows::CloseAll();
    ModWindowCatalog::RegisterAll();
    AppTestFolder::TearDown();
  }

  // The main window over the set 星光 2009, periods 1..closedThrough closed, 主管 logged on.
  frmMain* ShowMain(int closedThrough) {
    OpenSet(QStringLiteral("星光"), 2009, SetState{true, QStringLiteral("2009-01-01"), 2, closedThrough});
    LogOn(QStringLiteral("主管"));
    return frmMain::ShowNew();
  }

  static frmBook* Book() { return qobject_cast<frmBook*>(ModWindows::FindLoaded(QStringLiteral("frmBook"))); }

  static QLabel* Label(QWidget* page, const char* name) {
    return page->findChild<QLabel*>(QString::fromLatin1(name));
  }

  // The accountant's mouse passes over the labels, as it does on the way to the year-end steps.
  static void PointAt(QWidget* w) {
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w, &move);
  }
  static void PointAtTheYearEndSteps(frmBook* page) {
    PointAt(Label(page, "lblRate"));
    PointAt(Label(page, "lblProfit"));
    PointAt(page);
  }

  // Each year-end label is disabled and its text drawn in the colour of a disabled label, not
  // in the colour of one that can be clicked.
  static void ExpectOff(frmBook* page) {
    ASSERT_NE(page, nullptr);
    QLabel reference(page);
    reference.setEnabled(false);
    const QColor grey = reference.palette().color(QPalette::Disabled, QPalette::WindowText);
    for (const char* name : kYearEnd) {
      QLabel* label = Label(page, name);
      EXPECT_FALSE(label->isEnabled()) << name;
      const QPalette palette = label->palette();
      EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::WindowText), grey) << name << " is drawn as if enabled";
      EXPECT_NE(palette.color(QPalette::Disabled, QPalette::WindowText),
                palette.color(QPalette::Active, QPalette::WindowText))
          << name;
    }
  }
  static void ExpectOn(frmBook* page) {
    ASSERT_NE(page, nullptr);
    for (const char* name : kYearEnd) EXPECT_TRUE(Label(page, name)->isEnabled()) << name;
  }
};

TEST_F(YearEndLabels, AClosedDecemberTakesTheYearEndStepsByEveryRoad) {
  struct Road {
    const char* name;
    int closedThrough;                       // before the main window is shown
    std::function<void(frmMain*)> close;     // closes the year, or brings the page after it
  };
  const auto clickOnPage = [](frmMain*) { QTest::mouseClick(Label(Book(), "lblBillFinish"), Qt::LeftButton); };
  const Road roads[] = {
      {"closed from the page's 本月结账", 11, clickOnPage},
      {"closed from the main menu while the page is open", 11,
       [](frmMain* main) { main->MenuAction(QStringLiteral("MenuClose"))->trigger(); }},
      {"the page opened again after the close", 11,
       [clickOnPage](frmMain* main) {
         clickOnPage(main);
         ASSERT_TRUE(ModWindows::Unload(Book()));
         ModWindows::ShowChildFront(QStringLiteral("frmBook"));
       }},
      {"the first page after logging on into a closed year", 12, [](frmMain*) {}},
      {"the role given again after the close", 11,
       [clickOnPage](frmMain* main) {
         clickOnPage(main);
         Book()->SetMenu();
       }},
      {"the page brought to the front again after another window", 11,
       [clickOnPage](frmMain* main) {
         clickOnPage(main);
         auto* other = new QWidget;
         other->setObjectName(QStringLiteral("frmOther"));
         other->setWindowTitle(QStringLiteral("其他"));
         ModWindows::AddChild(other);
         ModWindows::ShowChildFront(QStringLiteral("frmOther"));
         ModWindows::ShowChildFront(QStringLiteral("frmBook"));
         ASSERT_TRUE(ModWindows::Unload(other));
       }},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    frmMain* main = ShowMain(road.closedThrough);
    frmBook* page = Book();
    ASSERT_NE(page, nullptr) << "the first page";
    if (road.closedThrough < 12) {
      ExpectOn(page);
      PointAtTheYearEndSteps(page);
    }
    road.close(main);
    ExpectOff(Book());
    AppWindows::Screenshot(main, QStringLiteral("frmBook-year-closed"));
    AppWindows::CloseAll();
  }
}

TEST_F(YearEndLabels, AReopenedDecemberBringsThemBack) {
  ModWindows::RegisterFactory(QStringLiteral("frmClose"), [](QWidget*) {
    struct Reopening : QDialog {
      int exec() override {
        Database::ExecuteSql(QStringLiteral("UPDATE TBL_Range SET Flag = 0 WHERE Range = 12"));
        return QDialog::Accepted;
      }
    };
    return new Reopening;
  });
  frmMain* main = ShowMain(12);
  ExpectOff(Book());
  main->MenuAction(QStringLiteral("MenuClose"))->trigger();
  ExpectOn(Book());
}

}  // namespace
