// The asset list's delete and the disposal's confirm on a year whose cards, their charges or their
// vouchers were damaged while the list was open: the damage is told once, with its remedy, and
// nothing is deleted, confirmed or written; never a bare "删除失败。", never a confirm judged on
// charges it could not read.

#include "AssetListFixture.h"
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

 private:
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

}  // namespace
