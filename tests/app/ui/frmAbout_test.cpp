/*
 * Checks two small windows through their labels, the window registry and simulated input: the
 * about box is a local object driven by keys and clicks, while the wait box is created by its own
 * static calls and found by name.
 */
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include "AppWindows.h"
#include "admin/Version.h"
#include "app/ui/frmAbout.h"
#include "widgets/ui/frmLoading.h"
#include "widgets/ui/WindowHelpers.h"
#include "support/AppTestFolder.h"

namespace {

class SmallWindows : public AppTestFolder {};

TEST_F(SmallWindows, TheAboutBoxShowsTheBuildAndClosesOnEscOrClick) {
  frmAbout box;
  box.show();
  EXPECT_EQ(box.findChild<QLabel*>(QStringLiteral("lblVersionDetail"))->text(), ModInet::BuildNumber(ModInet::GetVersion()));
  EXPECT_EQ(box.findChild<QLabel*>(QStringLiteral("lblUpdateDate"))->text(), QStringLiteral("更新日期：2009.04.09"));
  // isVisibleTo asks whether the label itself is hidden, whatever the state of the box.
  EXPECT_FALSE(box.findChild<QLabel*>(QStringLiteral("lblWPL"))->isVisibleTo(&box));
  AppWindows::Screenshot(&box, QStringLiteral("frmAbout"));
  // Esc with Shift held must leave the box open; only the plain key closes it.
  QTest::keyClick(&box, Qt::Key_Escape, Qt::ShiftModifier);
  EXPECT_TRUE(box.isVisible());
  QTest::keyClick(&box, Qt::Key_Escape);
  EXPECT_FALSE(box.isVisible());
  box.show();
  QTest::mouseClick(box.findChild<QLabel*>(QStringLiteral("lblCopyRight")), Qt::LeftButton);
  EXPECT_FALSE(box.isVisible());
}

TEST_F(SmallWindows, TheWaitBoxClosesAfterTheLoad) {
  QString shown;
  frmLoading::ShowForm([&shown] {
    // The box is looked up from inside the load, while it is still up; if it were missing, shown
    // would stay empty and the comparison below would fail.
    QWidget* box = ModWindows::FindLoaded(QStringLiteral("frmLoading"));
    shown = box ? box->findChild<QLabel*>(QStringLiteral("Label1"))->text() : QString();
  });
  EXPECT_EQ(shown, QStringLiteral("读取数据中,请稍候. . . . . ."));
  EXPECT_FALSE(ModCommon::IsFormLoaded(QStringLiteral("frmLoading")));
  frmLoading::ShowMessage(QStringLiteral("连接网络中，请稍候........"));
  EXPECT_TRUE(ModCommon::IsFormLoaded(QStringLiteral("frmLoading")));
  // ShowMessage runs no load that would end the wait, so the box stays until it is unloaded by
  // name.
  ModCommon::UnloadForms(QStringLiteral("frmLoading"));
  EXPECT_FALSE(ModCommon::IsFormLoaded(QStringLiteral("frmLoading")));
}

}  // namespace
