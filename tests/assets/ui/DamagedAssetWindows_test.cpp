// The asset list's delete and the disposal's confirm on a year whose cards, their charges or their
// vouchers were damaged while the list was open: the damage is told once, with its remedy, and
// nothing is deleted, confirmed or written; never a bare "删除失败。", never a confirm judged on
// charges it could not read.

#include <QFile>

#include "AssetListFixture.h"
#include "data/Database.h"
#include "support/DamagedFiles.h"

namespace {

class DamagedAssetWindows : public AssetListFixture {
 protected:
  void SetUp() override {
    AssetListFixture::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Database::GetValue(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")).has_value());
    Database::CloseConnection();
    pristine_ = ReadBytes(Year());
  }

  QString Year() const { return PathOf(QStringLiteral("DB/星光/星光_2009.qzr")); }

  // The year as it stood after the fixture, then the page of `object` zeroed under the open set.
  void Damage(const char* object) {
    Database::CloseConnection();
    {
      QFile file(Year());
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      ASSERT_EQ(file.write(pristine_), pristine_.size());
    }
    ZeroRootPage(QString::fromLatin1(object));
    prompter.Clear();
  }

  void ExpectToldOnce() const {
    const QStringList told = prompter.Texts();
    ASSERT_EQ(told.size(), 1) << told.join(QStringLiteral("\n--\n")).toStdString();
    EXPECT_TRUE(told.first().contains(QStringLiteral("账套【星光】的年度文件已损坏，无法读取：") + Year()))
        << told.first().toStdString();
    EXPECT_FALSE(told.first().contains(QStringLiteral("程序发生内部错误"))) << told.first().toStdString();
  }

 private:
  QByteArray pristine_;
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
