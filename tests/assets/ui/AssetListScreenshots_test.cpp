// Pictures of the asset list and the disposal window, saved when QUORVANE_SCREENSHOTS names a
// folder: the list with its cards, and the disposal window once confirmed, with its voucher
// buttons and its red hint. They are for looking at, not assertions.

#include "AssetListFixture.h"
#include "app/ui/AppWindows.h"

namespace {

class AssetListScreenshots : public AssetListFixture {};

TEST_F(AssetListScreenshots, ListAndDisposal) {
  frmGDZCList* list = OpenList();
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(AppWindows::Resize(main, QSize(1100, 700)));
  AppWindows::Screenshot(main, QStringLiteral("frmGDZCList"));

  Select(list, QStringLiteral("K01"));
  Click(list, "cmdGDZCCut");
  frmGDZCCut* cut = Disposal();
  ASSERT_NE(cut, nullptr);
  QApplication::processEvents();
  AppWindows::Screenshot(cut, QStringLiteral("frmGDZCCut"));
  Click(cut, "cmdConfirm");
  Child<QLabel>(cut, "Label3")->show();
  QApplication::processEvents();
  AppWindows::Screenshot(cut, QStringLiteral("frmGDZCCutConfirmed"));
  SUCCEED();
}

}  // namespace
