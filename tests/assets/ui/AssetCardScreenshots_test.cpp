// Pictures of the asset card window, saved when QUORVANE_SCREENSHOTS names a folder: a new card
// on each of its pages in a set being prepared, and a stored card of the current period with its
// voucher buttons. They are for looking at, not assertions.

#include "AssetCardFixture.h"

namespace {

class AssetCardScreenshots : public AssetCardFixture {};

TEST_F(AssetCardScreenshots, NewAndStoredCards) {
  Exec(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_StartStatus = 0, AWI_ZTQYRQ = '2009-04-01'"));
  frmGDZCEdit* card = Open(QStringLiteral("AddNew"), QStringLiteral("新增固定资产"));
  ASSERT_NE(card, nullptr);
  FillNewCard(card, QStringLiteral("0012"), QStringLiteral("1200"));
  Child<QDateEdit>(card, "DTPickerGDZCInDate")->setDate(QDate(2008, 12, 15));
  auto* pages = Child<QTabWidget>(card, "SSTabGDZC");
  QWidget* frame = ModWindows::FrameOf(card) ? static_cast<QWidget*>(ModWindows::FrameOf(card)) : card;
  frame->resize(760, 380);
  const char* names[] = {"frmGDZCEditBasic", "frmGDZCEditFigures", "frmGDZCEditOpening"};
  for (int page = 0; page < 3; ++page) {
    pages->setCurrentIndex(page);
    QApplication::processEvents();
    AppWindows::Screenshot(card, QString::fromLatin1(names[page]));
  }
  prompter.Answer(Msg::Yes);  // leave it unsaved
  ModWindows::Unload(card);
  QApplication::processEvents();

  Exec(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_StartStatus = 1, AWI_ZTQYRQ = '2009-01-01'"));
  StoreCard(QStringLiteral("A1"), QStringLiteral("2009-01-10"), 6000, 0);
  card = Open(QStringLiteral("Update"), QStringLiteral("修改固定资产"), QStringLiteral("A1"));
  ASSERT_NE(card, nullptr);
  Child<QTabWidget>(card, "SSTabGDZC")->setCurrentIndex(1);
  QApplication::processEvents();
  AppWindows::Screenshot(card, QStringLiteral("frmGDZCEditStored"));
  SUCCEED();
}

}  // namespace
