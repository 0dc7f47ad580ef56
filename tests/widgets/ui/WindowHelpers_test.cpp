/*
 * Runs the window helpers against a live main window with an MDI area inside it. The fixture
 * registers both with ModWindows; the tests open named children through Child, call a ModCommon
 * helper and read the result back from the registry, the frame or the widget. TearDown unloads
 * whatever a test left open before it takes the main window off the registry.
 */
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>
#include <gtest/gtest.h>

#include "widgets/TabManager.h"
#include "app/ui/Skin.h"
#include "app/ui/TabHost.h"
#include "data/ProgramFolder.h"
#include "widgets/ui/WindowHelpers.h"
#include "widgets/ui/WindowRegistry.h"
#include "support/AppTestFolder.h"

namespace {

class WindowHelpers : public AppTestFolder {
 protected:
  void SetUp() override {
    AppTestFolder::SetUp();
    main.setObjectName(QStringLiteral("frmMain"));
    main.setCentralWidget(area);
    main.resize(1000, 700);
    main.show();
    ModWindows::Register(&main);
    ModWindows::SetMdiArea(area);
    ModTabHost::Install();
  }
  void TearDown() override {
    for (QWidget* w : ModWindows::LoadedWindows()) {
      if (w != &main) ModWindows::Unload(w);
    }
    // main is a member of the fixture and not on the heap, so the loop above skips it and it is
    // just taken off the registry.
    ModWindows::Unregister(&main);
    ModWindows::SetMdiArea(nullptr);
    AppTestFolder::TearDown();
  }
  QWidget* Child(const QString& name, const QString& caption = QString()) {
    auto* w = new QWidget;
    w->setObjectName(name);
    w->setWindowTitle(caption.isEmpty() ? name : caption);
    ModWindows::AddChild(w);
    // Records the name when the widget is destroyed, which can be later than its unloading. The
    // name is held by value, as Child has returned by then.
    closed.connect(w, &QObject::destroyed, [this, name] { order << name; });
    return w;
  }

  QMainWindow main;
  QMdiArea* area = new QMdiArea;
  QStringList order;
  QObject closed;
};

TEST_F(WindowHelpers, DataWindowsAreChildrenOtherThanThePages) {
  Child(QStringLiteral("frmBook"));
  EXPECT_FALSE(ModCommon::HasDataWindow());
  Child(QStringLiteral("frmBillNew"));
  EXPECT_TRUE(ModCommon::HasDataWindow());
}

TEST_F(WindowHelpers, UnloadChildrenClosesTheOpeningBalancesLast) {
  // Opened first, so closing in plain opening order would destroy it first and fail the last
  // check.
  Child(QStringLiteral("frmInitialData"));
  Child(QStringLiteral("frmA"));
  Child(QStringLiteral("frmB"));
  QStringList unloaded;
  EXPECT_TRUE(ModCommon::UnloadChildren());
  for (QWidget* w : ModWindows::LoadedWindows()) unloaded << w->objectName();
  EXPECT_EQ(unloaded, QStringList{QStringLiteral("frmMain")});
  EXPECT_TRUE(ModTabManager::Instance().Tabs().isEmpty());
  // Delivers deletions still waiting from deleteLater: order is filled by destruction, and last()
  // needs a list that is not empty.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(order.last(), QStringLiteral("frmInitialData"));
}

TEST_F(WindowHelpers, NamesCountCaseButUnloadFormsDoesNot) {
  Child(QStringLiteral("frmBillNew"), QStringLiteral("凭证输入"));
  EXPECT_TRUE(ModCommon::IsFormLoaded(QStringLiteral("frmBillNew")));
  EXPECT_FALSE(ModCommon::IsFormLoaded(QStringLiteral("frmbillnew")));
  EXPECT_TRUE(ModCommon::IsChildOpen(QStringLiteral("凭证输入")));
  // The name matches whatever its case, but a caption that differs keeps the window open; the call
  // without a caption then closes it.
  ModCommon::UnloadForms(QStringLiteral("FRMBILLNEW"), QStringLiteral("别的标题"));
  EXPECT_TRUE(ModCommon::IsFormLoaded(QStringLiteral("frmBillNew")));
  ModCommon::UnloadForms(QStringLiteral("FRMBILLNEW"));
  EXPECT_FALSE(ModCommon::IsFormLoaded(QStringLiteral("frmBillNew")));
}

TEST_F(WindowHelpers, MaximisedChildrenOfOtherNames) {
  QWidget* a = Child(QStringLiteral("frmA"));
  Child(QStringLiteral("frmB"));
  ModWindows::FrameOf(a)->showMaximized();
  // The name passed is the one left out: frmA is maximised, so asking with frmA finds no other,
  // while asking with frmB finds it.
  EXPECT_FALSE(ModCommon::HasMaximizedChild(QStringLiteral("frmA")));
  EXPECT_TRUE(ModCommon::HasMaximizedChild(QStringLiteral("frmB")));
}

TEST_F(WindowHelpers, KeepMinSizeStretchesSmallChildren) {
  QWidget* a = Child(QStringLiteral("frmA"));
  QWidget* other = Child(QStringLiteral("frmB"));  // keeps a from being the only, maximised, child
  (void)other;
  QMdiSubWindow* frame = ModWindows::FrameOf(a);
  frame->showNormal();
  // At 15 twips to a pixel this is 266 by 200 pixels, below the expected 5400 by 6800 twips (360
  // by about 453) both ways.
  frame->resize(4000 / 15, 3000 / 15);
  auto* line = new QWidget(a);
  line->resize(10, 2);
  ModCommon::KeepMinSize(a, line, false);
  EXPECT_EQ(frame->size(), QSize(ModCommon::TwipsToPixels(5400), ModCommon::TwipsToPixels(6800)));
  EXPECT_EQ(line->width(), a->width());
  frame->resize(200, 200);
  ModCommon::KeepMinSize(a, nullptr, true);
  EXPECT_EQ(frame->width(), ModCommon::TwipsToPixels(10800));
}

TEST_F(WindowHelpers, ContextMenusCanBeSwitchedOffAndBack) {
  QWidget grid;
  // Not Qt's default policy, so an unhook that merely reset the default would fail.
  grid.setContextMenuPolicy(Qt::CustomContextMenu);
  ModCommon::HookNoContextMenu(&grid);
  EXPECT_EQ(grid.contextMenuPolicy(), Qt::NoContextMenu);
  ModCommon::UnhookNoContextMenu(&grid);
  EXPECT_EQ(grid.contextMenuPolicy(), Qt::CustomContextMenu);
}

// The icon file is the user's to give; without one that reads, a window still wears the program's
// own icon, which the shell hands to the kit at start.
TEST_F(WindowHelpers, WithoutAReadableIconFileFixedDialogsWearTheProgramsOwnIcon) {
  struct IconFileCase {
    const char* name;
    const char* content;  // nullptr: no file
  };
  const IconFileCase cases[] = {{"no file", nullptr}, {"a file that is no picture", "not an icon"}};
  const QImage own = ModSkin::ProgramIcon().pixmap(32).toImage();
  // Two null images compare equal, so without this the cases could pass with no icon at all.
  ASSERT_FALSE(own.isNull());
  for (const IconFileCase& c : cases) {
    const QString path = ProgramFolder::Path() + QStringLiteral("/Wpl.ico");
    QFile::remove(path);
    if (c.content) {
      // Goes out of scope before the dialog is made, which closes the file and writes its content
      // out.
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << c.name;
      file.write(c.content);
    }
    QDialog dialog;
    ModCommon::MakeFixedDialog(&dialog);
    EXPECT_EQ(dialog.windowIcon().pixmap(32).toImage(), own) << c.name;
  }
}

}  // namespace
