// Every page the left bar of the main window opens, swept point by point with real mouse events in
// a 1440 x 900 and a 1000 x 667 window, at each end of the page's scroll bars: a point runs a
// label's work only over that label's caption or icon as the page draws them, every drawn point of
// them runs it, and the pointing hand and the orange highlight stand on the same points. What is
// drawn is read from the pixels (the caption's ink, the icon's coloured square and the disc behind
// it), not from the area a label answers over. The work itself never runs: each clickable's click
// signal is taken from the page and counted.

#include <QAbstractButton>
#include <QApplication>
#include <QMdiArea>
#include <QScrollBar>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <deque>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

#include "AppWindows.h"
#include "MainWindowFixture.h"
#include "app/MenuRules.h"
#include "widgets/ui/ClickLabel.h"
#include "app/ui/MenuFocus.h"
#include "app/ui/Skin.h"
#include "app/ui/WindowCatalog.h"
#include "widgets/ui/WindowRegistry.h"
#include "support/AppTestFolder.h"

namespace {

// How far past its drawn pixels a clickable may answer: a pixel or two around the glyphs as the eye
// takes them, and the edge of an antialiased shape.
constexpr int kSlack = 5;
constexpr int kStep = 5;

QRect Grown(const QRect& r) { return r.isEmpty() ? r : r.adjusted(-kSlack, -kSlack, kSlack, kSlack); }

// One thing on the page that runs work when clicked, with what the page draws of it, in the page's
// coordinates.
struct Clickable {
  QWidget* widget = nullptr;
  QString name;
  QRect caption;  // the text's ink, or the button as drawn
  QRegion icon;   // the icon drawn above the caption, with its disc; empty when none
  bool Allows(const QPoint& p) const { return Grown(caption).contains(p) || Grown(icon.boundingRect()).contains(p); }
  bool Owns(const QPoint& p) const { return caption.contains(p) || icon.contains(p); }
  // A label of the picture, drawn with an icon: it is highlighted while the mouse is over it.
  bool Highlights() const { return !icon.isEmpty(); }
};

// The bounding box of what a widget paints itself, its children left out: a label over the page is
// transparent but for its text, a button is its drawn bevel.
QRect InkOf(QWidget* w) {
  QImage image(w->size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  w->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::IgnoreMask);
  QRect ink;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qAlpha(image.pixel(x, y)) > 40) ink |= QRect(x, y, 1, 1);
    }
  }
  return ink;
}

int Difference(QRgb a, QRgb b) {
  return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// The icon the page draws right above a caption: the first strongly coloured pixel straight above
// the text, grown over every pixel that stands out from the ground beside the text (the icon's
// square and the disc behind it). Empty when the text stands on a coloured band or nothing coloured
// is drawn above it.
QRegion IconAbove(const QImage& page, const QRect& caption) {
  const QColor ground(page.pixel(caption.left() - 6, caption.center().y()));
  if (ground.valueF() < 0.85 || ground.hsvSaturationF() > 0.15) return {};
  const QRect window(caption.center().x() - 70, caption.top() - 130, 141, 130);
  QPoint seed(-1, -1);
  for (int y = caption.top() - 1; y >= caption.top() - 60 && seed.x() < 0; --y) {
    const QColor c(page.pixel(caption.center().x(), y));
    if (c.hsvSaturationF() > 0.35 && c.valueF() > 0.2) seed = QPoint(caption.center().x(), y);
  }
  if (seed.x() < 0) return {};
  QRegion icon;
  std::vector<bool> seen(size_t(window.width()) * size_t(window.height()), false);
  std::deque<QPoint> next{seed};
  while (!next.empty()) {
    const QPoint p = next.front();
    next.pop_front();
    if (!window.contains(p)) continue;
    const size_t at = size_t(p.y() - window.top()) * size_t(window.width()) + size_t(p.x() - window.left());
    if (seen[at]) continue;
    seen[at] = true;
    if (Difference(page.pixel(p), ground.rgb()) <= 8) continue;
    icon += QRect(p, QSize(1, 1));
    for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) next.push_back(p + d);
  }
  return icon;
}

struct Case {
  int width, height;
  bool started;
  const char* user;
  const char* name;
};

class PageSweep : public MainWindowFixture, public ::testing::WithParamInterface<Case> {
 protected:
  PageSweep() {
    state.started = GetParam().started;
    user = QString::fromUtf8(GetParam().user);
  }
  void SetUp() override {
    MainWindowFixture::SetUp();
    main->showNormal();
    main->setGeometry(QRect(QPoint(0, 0), QSize(GetParam().width, GetParam().height)));
    QApplication::processEvents();
  }

  // The pages of the bar's visible buttons, each opened with a click on its button.
  std::vector<QWidget*> Pages() {
    std::vector<QWidget*> pages;
    for (int button = 0; button < 5; ++button) {
      auto* picture = main->findChild<QWidget*>(QStringLiteral("picMenu%1").arg(button));
      if (!picture || !picture->isVisible() || !picture->isEnabled()) continue;
      QTest::mouseClick(picture, Qt::LeftButton, Qt::NoModifier, picture->rect().center());
      QApplication::processEvents();
      QWidget* page = ModWindows::FindLoaded(ModMenuRules::PageForm(button));
      EXPECT_NE(page, nullptr) << button;
      if (page) pages.push_back(page);
    }
    return pages;
  }
  // Brings an opened page to the front again, as its button does.
  void Front(QWidget* page) {
    for (int button = 0; button < 5; ++button) {
      if (ModMenuRules::PageForm(button) != page->objectName()) continue;
      auto* picture = main->findChild<QWidget*>(QStringLiteral("picMenu%1").arg(button));
      QTest::mouseClick(picture, Qt::LeftButton, Qt::NoModifier, picture->rect().center());
      QApplication::processEvents();
    }
  }

  // Every clickable of the page, its click signal taken from the page's work and counted instead.
  std::vector<Clickable> TakeClicks(QWidget* page) {
    std::vector<Clickable> found;
    for (QWidget* w : page->findChildren<QWidget*>()) {
      if (!w->isVisibleTo(page)) continue;
      if (auto* label = qobject_cast<ClickLabel*>(w)) {
        // A label whose click runs nothing (the calendar's title) is not one of them.
        if (!QObject::disconnect(label, &ClickLabel::clicked, nullptr, nullptr)) continue;
        QObject::connect(label, &ClickLabel::clicked, label, [this, label] { fired.push_back(label); });
      } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        QObject::disconnect(button, &QAbstractButton::clicked, nullptr, nullptr);
        QObject::connect(button, &QAbstractButton::clicked, button, [this, button] { fired.push_back(button); });
      } else {
        continue;
      }
      found.push_back({w, w->objectName(), {}, {}});
    }
    ModMenuFocus::ResetHighlight();
    const QImage drawn = page->grab().toImage();
    for (Clickable& c : found) {
      c.caption = InkOf(c.widget).translated(c.widget->mapTo(page, QPoint(0, 0)));
      if (qobject_cast<ClickLabel*>(c.widget)) c.icon = IconAbove(drawn, c.caption);
    }
    return found;
  }

  QPoint InMain(QWidget* page, const QPoint& p) const { return page->mapTo(main, p); }
  void Press(QWidget* page, const QPoint& p) {
    QTest::mousePress(main->windowHandle(), Qt::LeftButton, {}, InMain(page, p));
  }
  void Release(QWidget* page, const QPoint& p) {
    QTest::mouseRelease(main->windowHandle(), Qt::LeftButton, {}, InMain(page, p));
  }

  // The page's points in sight at every scroll position its bars allow (both ends of each), a step
  // apart; `visit` gets each point with the scroll position.
  template <typename Visit>
  void EachPointInSight(QWidget* page, Visit visit) {
    QMdiArea* area = main->MdiArea();
    std::vector<QPoint> positions;
    for (int h : {0, area->horizontalScrollBar()->maximum()}) {
      for (int v : {0, area->verticalScrollBar()->maximum()}) {
        if (std::find(positions.begin(), positions.end(), QPoint(h, v)) == positions.end())
          positions.emplace_back(h, v);
      }
    }
    for (const QPoint& scroll : positions) {
      area->horizontalScrollBar()->setValue(scroll.x());
      area->verticalScrollBar()->setValue(scroll.y());
      QApplication::processEvents();
      const QRect visible = page->visibleRegion().boundingRect().adjusted(1, 1, -1, -1);
      for (int y = visible.top(); y <= visible.bottom(); y += kStep) {
        for (int x = visible.left(); x <= visible.right(); x += kStep) visit(QPoint(x, y), scroll);
      }
    }
    area->horizontalScrollBar()->setValue(0);
    area->verticalScrollBar()->setValue(0);
    QApplication::processEvents();
  }

  static std::string Where(QWidget* page, const QPoint& p, const QPoint& scroll) {
    return page->objectName().toStdString() + " at " + std::to_string(p.x()) + "," + std::to_string(p.y()) +
           (scroll.isNull() ? std::string()
                            : " scrolled " + std::to_string(scroll.x()) + "," + std::to_string(scroll.y())) +
           ": ";
  }
  static void Report(const std::vector<std::string>& faults) {
    std::string first;
    for (size_t i = 0; i < faults.size() && i < 12; ++i) first += "\n  " + faults[i];
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:" << first;
  }
  static const Clickable* Find(const std::vector<Clickable>& clickables, const QWidget* w) {
    const auto it =
        std::find_if(clickables.begin(), clickables.end(), [w](const Clickable& c) { return c.widget == w; });
    return it == clickables.end() ? nullptr : &*it;
  }

  std::vector<QWidget*> fired;
};

TEST_P(PageSweep, EachPointRunsOnlyTheClickableDrawnThere) {
  const std::vector<QWidget*> pages = Pages();
  ASSERT_FALSE(pages.empty());
  for (QWidget* page : pages) {
    Front(page);
    SCOPED_TRACE(page->objectName().toStdString());
    const std::vector<Clickable> clickables = TakeClicks(page);
    ASSERT_FALSE(clickables.empty());
    std::vector<std::string> faults;
    std::map<QString, int> seen;
    QWindow* window = main->windowHandle();
    EachPointInSight(page, [&](const QPoint& p, const QPoint& scroll) {
      const Clickable* owner = nullptr;
      for (const Clickable& c : clickables) {
        if (c.Owns(p)) owner = &c;
      }
      ModMenuFocus::ResetHighlight();
      QTest::mouseMove(window, InMain(page, p));
      const QLabel* highlighted = ModMenuFocus::Highlighted();
      const Qt::CursorShape pointer = window->cursor().shape();
      fired.clear();
      Press(page, p);
      Release(page, p);
      const Clickable* ran = fired.empty() ? nullptr : Find(clickables, fired.front());
      const std::string at = Where(page, p, scroll);
      if (fired.size() > 1) faults.push_back(at + "one click ran " + std::to_string(fired.size()) + " times");
      if (ran && !ran->Allows(p)) faults.push_back(at + ran->name.toStdString() + " ran off its caption and icon");
      if (!ran && owner && owner->widget->isEnabled())
        faults.push_back(at + "nothing ran over " + owner->name.toStdString());
      if (owner && ran == owner) ++seen[owner->name];
      // The highlight and the hand follow the points that run a label, and only those.
      const QLabel* expected =
          ran && ran->Highlights() ? static_cast<const QLabel*>(qobject_cast<QLabel*>(ran->widget)) : nullptr;
      if (highlighted != expected) {
        faults.push_back(at + (highlighted ? highlighted->objectName().toStdString() : std::string("nothing")) +
                         " highlighted, " + (expected ? expected->objectName().toStdString() : std::string("none")) +
                         " runs");
      }
      const bool hand = pointer == Qt::BitmapCursor || pointer == Qt::PointingHandCursor;
      const bool label = ran && qobject_cast<ClickLabel*>(ran->widget);
      if (hand != label && !(ran && qobject_cast<QAbstractButton*>(ran->widget))) {
        faults.push_back(
            at + (hand ? "the pointing hand where no label runs" : "no pointing hand over " + ran->name.toStdString()));
      }
    });
    for (const Clickable& c : clickables) {
      if (c.widget->isEnabled()) {
        EXPECT_GT(seen[c.name], 0) << c.name.toStdString() << " never ran over its own drawing";
      }
    }
    Report(faults);
  }
}

// Pressed on its caption and let go anywhere off its caption and icon, a label runs nothing.
TEST_P(PageSweep, ALabelLetGoOffItsDrawingRunsNothing) {
  for (QWidget* page : Pages()) {
    Front(page);
    SCOPED_TRACE(page->objectName().toStdString());
    const std::vector<Clickable> clickables = TakeClicks(page);
    std::vector<std::string> faults;
    for (const Clickable& c : clickables) {
      if (!c.widget->isEnabled() || !qobject_cast<ClickLabel*>(c.widget)) continue;
      // Around the label's box and its drawing, where a release could still reach it.
      const QRect around =
          (QRect(c.widget->mapTo(page, QPoint()), c.widget->size()) | Grown(c.caption) | Grown(c.icon.boundingRect()))
              .adjusted(-10, -10, 10, 10) &
          page->visibleRegion().boundingRect();
      if (!page->visibleRegion().contains(c.caption.center())) continue;
      for (int y = around.top(); y <= around.bottom(); y += kStep) {
        for (int x = around.left(); x <= around.right(); x += kStep) {
          const QPoint p(x, y);
          if (c.Allows(p)) continue;
          fired.clear();
          Press(page, c.caption.center());
          Release(page, p);
          if (!fired.empty())
            faults.push_back(Where(page, p, {}) + c.name.toStdString() + " let go here ran " +
                             fired.front()->objectName().toStdString());
        }
      }
    }
    Report(faults);
  }
}

// A double click on a clickable is the clickable's: the page behind it does not take it (the
// accounting page's right strip and the left bar fold away on a double click of their own), and no
// more runs than the two clicks it is made of.
TEST_P(PageSweep, ADoubleClickStaysWithTheClickable) {
  auto* bar = main->findChild<QWidget*>(QStringLiteral("picMenuBar"));
  const int barWidth = bar->width();
  for (int button = 0; button < 5; ++button) {
    auto* picture = main->findChild<QWidget*>(QStringLiteral("picMenu%1").arg(button));
    if (!picture->isVisible() || !picture->isEnabled()) continue;
    QTest::mouseDClick(picture, Qt::LeftButton, {}, picture->rect().center());
    QApplication::processEvents();
    EXPECT_EQ(bar->width(), barWidth) << "the bar folded on a double click of its button " << button;
  }
  for (QWidget* page : Pages()) {
    Front(page);
    SCOPED_TRACE(page->objectName().toStdString());
    const std::vector<Clickable> clickables = TakeClicks(page);
    for (const Clickable& c : clickables) {
      if (!c.widget->isEnabled() || !page->visibleRegion().contains(c.caption.center())) continue;
      fired.clear();
      QTest::mouseDClick(main->windowHandle(), Qt::LeftButton, {}, InMain(page, c.caption.center()));
      EXPECT_LE(fired.size(), 2u) << c.name.toStdString();
      EXPECT_TRUE(std::all_of(fired.begin(), fired.end(), [&](QWidget* w) { return w == c.widget; }))
          << c.name.toStdString();
      for (const Clickable& other : clickables) {
        EXPECT_TRUE(other.widget->isVisible() &&
                    other.widget->visibleRegion().contains(other.widget->mapFrom(page, other.caption.center())) ==
                        page->visibleRegion().contains(other.caption.center()))
            << other.name.toStdString() << " went out of sight after a double click on " << c.name.toStdString();
      }
    }
  }
}

// The labels take no keys: Tab never stops on one and Enter or Space on the page runs nothing; the
// buttons of a page run each its own with Space once Tab reached it.
TEST_P(PageSweep, TheKeysReachNoLabelAndEachButtonRunsItsOwn) {
  for (QWidget* page : Pages()) {
    Front(page);
    SCOPED_TRACE(page->objectName().toStdString());
    const std::vector<Clickable> clickables = TakeClicks(page);
    page->activateWindow();
    page->setFocus();
    std::vector<QWidget*> reached;
    for (int i = 0; i < 2 * int(clickables.size()) + 4; ++i) {
      fired.clear();
      QWidget* focus = QApplication::focusWidget();
      if (focus && page->isAncestorOf(focus)) {
        const Clickable* own = Find(clickables, focus);
        EXPECT_FALSE(qobject_cast<ClickLabel*>(focus)) << focus->objectName().toStdString() << " took the focus";
        QTest::keyClick(focus, Qt::Key_Space);
        EXPECT_EQ(fired, own ? std::vector<QWidget*>{focus} : std::vector<QWidget*>{})
            << focus->objectName().toStdString();
        fired.clear();
        QTest::keyClick(focus, Qt::Key_Return);
        EXPECT_TRUE(fired.empty()) << "Enter on " << focus->objectName().toStdString();
        if (own) reached.push_back(focus);
      }
      QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : page, Qt::Key_Tab);
    }
    for (const Clickable& c : clickables) {
      if (qobject_cast<QAbstractButton*>(c.widget) && c.widget->isEnabled()) {
        EXPECT_NE(std::find(reached.begin(), reached.end(), c.widget), reached.end()) << c.name.toStdString();
      }
    }
  }
}

// A picture page scrolls only where what it draws does not fit the work area (its canvas keeps
// the size of its design, much of it blank), and what it draws stands in the middle of the page
// where it fits.
TEST_P(PageSweep, APictureScrollsOnlyWhereItsDrawingDoesNotFit) {
  QMdiArea* area = main->MdiArea();
  for (QWidget* page : Pages()) {
    if (!page->findChild<QWidget*>(QStringLiteral("canvas"))) continue;
    Front(page);
    SCOPED_TRACE(page->objectName().toStdString());
    const QImage picture = page->grab().toImage();
    QRect drawn;
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x) {
        if (QColor(picture.pixel(x, y)) != Qt::white) drawn |= QRect(x, y, 1, 1);
      }
    }
    const QSize room = area->viewport()->size();
    if (area->horizontalScrollBar()->maximum() > 0) {
      EXPECT_GT(drawn.width(), room.width() - 40) << "scrolls across for a drawing " << drawn.width() << " wide";
    } else {
      EXPECT_NEAR(drawn.left(), page->width() - 1 - drawn.right(), 2);
    }
    if (area->verticalScrollBar()->maximum() > 0) {
      EXPECT_GT(drawn.height(), room.height() - 40) << "scrolls down for a drawing " << drawn.height() << " high";
    } else {
      EXPECT_NEAR(drawn.top(), page->height() - 1 - drawn.bottom(), 2);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, PageSweep,
                         ::testing::Values(Case{1440, 900, true, "主管", "1440x900"},
                                           Case{1000, 667, true, "主管", "1000x667"},
                                           Case{1000, 667, true, "审核员", "1000x667Reviewer"},
                                           Case{1440, 900, false, "主管", "1440x900NotStarted"},
                                           Case{1000, 667, false, "主管", "1000x667NotStarted"}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Pictures of every page of the bar as the user sees it on the screen the test runs on (1440 x 900
// and 1000 x 667 under Xvfb with a window manager), scrolled to the far end too where the page
// scrolls, saved when QUORVANE_SCREENSHOTS names a folder. For looking at, not assertions.
class PagePictures : public MainWindowFixture, public ::testing::WithParamInterface<bool> {
 protected:
  PagePictures() { state.started = GetParam(); }
};

TEST_P(PagePictures, EveryPageOfTheBar) {
  const QString size = QString::number(main->screen()->size().width()) + QLatin1Char('x') +
                       QString::number(main->screen()->size().height());
  if (QGuiApplication::platformName() != QLatin1String("xcb")) main->setGeometry(main->screen()->availableGeometry());
  QMdiArea* area = main->MdiArea();
  for (int button = 0; button < 5; ++button) {
    auto* picture = main->findChild<QWidget*>(QStringLiteral("picMenu%1").arg(button));
    if (!picture->isVisible() || !picture->isEnabled()) continue;
    QTest::mouseClick(picture, Qt::LeftButton, Qt::NoModifier, picture->rect().center());
    QApplication::processEvents();
    const QString name = QStringLiteral("page-") + ModMenuRules::PageForm(button) + QLatin1Char('-') + size;
    ASSERT_NE(ModWindows::FindLoaded(ModMenuRules::PageForm(button)), nullptr) << button;
    AppWindows::Screenshot(main, name);
    if (area->horizontalScrollBar()->maximum() > 0 || area->verticalScrollBar()->maximum() > 0) {
      area->horizontalScrollBar()->setValue(area->horizontalScrollBar()->maximum());
      area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
      AppWindows::Screenshot(main, name + QStringLiteral("-scrolled"));
      area->horizontalScrollBar()->setValue(0);
      area->verticalScrollBar()->setValue(0);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(SetStates, PagePictures, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Started" : "NotStarted");
                         });

}  // namespace
