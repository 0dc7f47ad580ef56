// The asset list's delete and the disposal's confirm on a year whose cards, their charges or their
// vouchers were damaged while the list was open: the damage is told once, with its remedy, and
// nothing is deleted, confirmed or written; never a bare "删除失败。", never a confirm judged on
// charges it could not read.

#include "AssetListFixture.h"
#include "assets/ui/frmType.h"
#include "data/Database.h"
#include "support/DamagedFiles.h"
#include "support/PristineYear.h"

namespace {

class DamagedAssetWindows : public AssetListFixture {
 protected:
  void SetUp() override {
    AssetListFixture::SetUp();
    if (HasFatalFailure()) return;
    year_ = std::make_unique<PristineYear>(PathOf(QStringLiteral("DB/星光/星光_2009.qzr")));
  }

  QString Year() const { return year_->Path(); }

  // The year as it stood after the fixture, then the page of `object` zeroed under the open set.
  void Damage(const char* object) {
    year_->Damage(QString::fromLatin1(object));
    prompter.Clear();
  }

  void ExpectToldOnce() const { ::ExpectDamageToldOnce(prompter.Texts(), QStringLiteral("星光"), Year()); }

 protected:
  std::unique_ptr<PristineYear> year_;
};

TEST_F(DamagedAssetWindows, TheListsDeleteOfACardItCannotJudgeTellsTheDamageOnceAndDeletesNothing) {
  frmGDZCList* list = OpenList();
  ASSERT_NE(list, nullptr);
  const QStringList rows = Rows(list);
  // The card, its charges carried in or booked, and its acquisition voucher.
  for (const char* object : {"TBL_GLInfo", "UX_GLInfo_Id", "IX_GLICharge_Card", "TBL_BillMaster"}) {
    SCOPED_TRACE(object);
    Damage(object);
    const QByteArray before = FileDigest(Year());
    Select(list, QStringLiteral("K02"));
    prompter.Answer(Msg::OK);
    Click(list, "cmdDelete");
    prompter.ClearAnswers();
    ExpectToldOnce();
    EXPECT_EQ(FileDigest(Year()), before);
    EXPECT_EQ(Rows(list), rows);
  }
}

TEST_F(DamagedAssetWindows, TheDisposalsConfirmOverChargesItCannotReadTellsTheDamageAndConfirmsNothing) {
  frmGDZCList* list = OpenList();
  ASSERT_NE(list, nullptr);
  for (const char* object : {"IX_GLICharge_Card"}) {
    SCOPED_TRACE(object);
    frmGDZCCut* cut = OpenDisposal(list, QStringLiteral("K01"));
    ASSERT_NE(cut, nullptr);
    Child<QDateEdit>(cut, "DTPickerGDZCCutDate")->setDate(QDate(2009, 1, 20));
    auto* method = Child<QComboBox>(cut, "ComboGDZCCutType");
    method->setCurrentIndex(method->findText(QStringLiteral("报废")));
    Damage(object);
    const QByteArray before = FileDigest(Year());
    Click(cut, "cmdConfirm");
    ExpectToldOnce();
    EXPECT_TRUE(Child<QPushButton>(cut, "cmdCreateBill")->isHidden()) << "confirmed";
    EXPECT_EQ(FileDigest(Year()), before);
    Click(cut, "cmdCancel");
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// 修改 on a card whose register the damage hides: no card window opens on a blank card, as if the
// card were not on file; the damage is told once.
TEST_F(DamagedAssetWindows, TheCardWindowOfACardItCannotReadTellsTheDamageAndShowsNoCard) {
  frmGDZCList* list = OpenList();
  ASSERT_NE(list, nullptr);
  for (const char* object : {"TBL_GLInfo"}) {
    SCOPED_TRACE(object);
    Damage(object);
    const QByteArray before = FileDigest(Year());
    Select(list, QStringLiteral("K02"));
    Click(list, "cmdUpdate");
    ExpectToldOnce();
    QWidget* card = ModWindows::FindLoaded(QStringLiteral("frmGDZCEdit"));
    EXPECT_TRUE(!card || !card->isVisible()) << Child<QLineEdit>(card, "txtGDZCId")->text().toStdString();
    if (card) ModWindows::Unload(card);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(FileDigest(Year()), before);
  }
}

// The disposal and the card over code lists the damage hides: no window opens on an empty list of
// methods or categories, to be refused later as if the user had chosen none; the damage is told once.
TEST_F(DamagedAssetWindows, TheDisposalAndTheCardOverCodeListsTheyCannotReadTellTheDamageAndOpenNoWindow) {
  frmGDZCList* list = OpenList();
  ASSERT_NE(list, nullptr);
  struct Case {
    const char* button;
    const char* code;
    const char* window;
  };
  for (const Case& road : {Case{"cmdGDZCCut", "K01", "frmGDZCCut"}, Case{"cmdUpdate", "K02", "frmGDZCEdit"}}) {
    for (const char* object : {"TBL_Kind", "IX_Kind_Index"}) {
      SCOPED_TRACE(std::string(road.button) + " " + object);
      Damage(object);
      const QByteArray before = FileDigest(Year());
      Select(list, QString::fromLatin1(road.code));
      Click(list, road.button);
      QApplication::processEvents();
      ExpectToldOnce();
      QWidget* window = ModWindows::FindLoaded(QString::fromLatin1(road.window));
      EXPECT_TRUE(!window || !window->isVisible()) << "opened";
      if (window) ModWindows::Unload(window);
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      EXPECT_EQ(FileDigest(Year()), before);
    }
  }
}

// A code list read again after its editor closed, over the damage: the list stays as it was shown,
// the choice made in it kept, and the damage is told once; never emptied under the user's choice.
TEST_F(DamagedAssetWindows, ACodeListReadAgainOverTheDamageTellsItOnceAndKeepsTheListAsShown) {
  frmGDZCList* list = OpenList();
  ASSERT_NE(list, nullptr);
  struct Case {
    const char* button;
    const char* code;
    const char* window;
    const char* key;
    const char* box;
  };
  for (const Case& road : {Case{"cmdGDZCCut", "K01", "frmGDZCCut", "GDZCCutType", "ComboGDZCCutType"},
                           Case{"cmdUpdate", "K02", "frmGDZCEdit", "GDZCType", "ComboGDZCType"}}) {
    SCOPED_TRACE(road.button);
    year_->Restore();
    Database::CloseConnection();
    Select(list, QString::fromLatin1(road.code));
    Click(list, road.button);
    QWidget* window = ModWindows::FindLoaded(QString::fromLatin1(road.window));
    ASSERT_NE(window, nullptr);
    auto* box = Child<QComboBox>(window, road.box);
    ASSERT_GT(box->count(), 1);
    box->setCurrentIndex(1);
    QStringList shown;
    for (int i = 0; i < box->count(); ++i) shown << box->itemText(i);
    Damage("TBL_Kind");
    QMetaObject::invokeMethod(window, "getComboTypeItem", Q_ARG(QString, QString::fromLatin1(road.key)));
    ExpectToldOnce();
    QStringList now;
    for (int i = 0; i < box->count(); ++i) now << box->itemText(i);
    EXPECT_EQ(now, shown);
    EXPECT_EQ(box->currentIndex(), 1);
    ModWindows::Unload(window);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// The code-list window over a list it cannot read: told once, and closed, not shown empty.
TEST_F(DamagedAssetWindows, TheCodeListWindowOverAListItCannotReadTellsTheDamageAndShowsNoList) {
  for (const char* key : {"GDZCType", "GDZCCutType"}) {
    SCOPED_TRACE(key);
    Damage("TBL_Kind");
    const QByteArray before = FileDigest(Year());
    frmType window;
    window.setTypeValue(QString::fromLatin1(key));
    window.show();
    QApplication::processEvents();
    ExpectToldOnce();
    EXPECT_FALSE(window.isVisible()) << "shown";
    EXPECT_EQ(FileDigest(Year()), before);
  }
}

// A voucher saved from the disposal or the card, and the card read again over the damage: told
// once, and the window closes instead of offering the voucher again on the card as it stood.
TEST_F(DamagedAssetWindows, ACardReadAgainAfterItsVoucherOverTheDamageIsToldAndItsWindowCloses) {
  frmGDZCList* list = OpenList();
  ASSERT_NE(list, nullptr);
  {
    SCOPED_TRACE("disposal");
    frmGDZCCut* cut = OpenDisposal(list, QStringLiteral("K01"));
    ASSERT_NE(cut, nullptr);
    Child<QDateEdit>(cut, "DTPickerGDZCCutDate")->setDate(QDate(2009, 1, 20));
    auto* method = Child<QComboBox>(cut, "ComboGDZCCutType");
    method->setCurrentIndex(method->findText(QStringLiteral("报废")));
    Click(cut, "cmdConfirm");
    ASSERT_FALSE(Child<QPushButton>(cut, "cmdCreateBill")->isHidden());
    Click(cut, "cmdCreateBill");
    QPointer<frmBillNew> bill = cut->BillWindow();
    ASSERT_TRUE(bill);
    QPointer<frmGDZCCut> watched = cut;
    Damage("TBL_GLInfo");
    Q_EMIT bill->billSaved(acquisition);
    QApplication::processEvents();
    ExpectToldOnce();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!watched || !watched->isVisible()) << "the disposal stays on the card as it stood";
    prompter.Answer(Msg::No);
    if (bill) ModWindows::Unload(bill);
    prompter.ClearAnswers();
    if (watched) ModWindows::Unload(watched);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  {
    SCOPED_TRACE("card");
    year_->Restore();
    QMetaObject::invokeMethod(list, "SetSpread1Data");
    Select(list, QStringLiteral("K02"));
    Click(list, "cmdUpdate");
    QPointer<QWidget> card = ModWindows::FindLoaded(QStringLiteral("frmGDZCEdit"));
    ASSERT_TRUE(card);
    Damage("TBL_GLInfo");
    QMetaObject::invokeMethod(card, "OnAcquisitionSaved");
    QApplication::processEvents();
    ExpectToldOnce();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(!card || !card->isVisible()) << "the card stays as it stood";
    if (card) ModWindows::Unload(card);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// The asset list over a register it cannot read: opened, it shows no list of no cards; read again
// after a card window changed a card, it stays as it was shown. The damage is told once.
TEST_F(DamagedAssetWindows, TheAssetListOverARegisterItCannotReadIsNeverShownEmpty) {
  for (const char* object : {"TBL_GLInfo"}) {
    SCOPED_TRACE(object);
    {
      SCOPED_TRACE("opened");
      Damage(object);
      QPointer<frmGDZCList> list = OpenList();
      ExpectToldOnce();
      EXPECT_TRUE(!list || !list->isVisible()) << "an empty list of cards";
      if (list) ModWindows::Unload(list);
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    {
      SCOPED_TRACE("read again");
      year_->Restore();
      frmGDZCList* list = OpenList();
      ASSERT_NE(list, nullptr);
      const QStringList rows = Rows(list);
      ASSERT_FALSE(rows.isEmpty());
      Damage(object);
      QMetaObject::invokeMethod(list, "SetSpread1Data");
      ExpectToldOnce();
      EXPECT_EQ(Rows(list), rows);
      ModWindows::Unload(list);
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }
}

}  // namespace
