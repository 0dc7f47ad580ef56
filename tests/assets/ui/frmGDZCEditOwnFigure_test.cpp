// An opening asset whose accumulated depreciation the accountant types from the old books, in the
// card window: typed and stored while the set is prepared, opened and stored again with only its
// name changed, the set started, and the months run: the card, the depreciation report and the
// ledger's 1502 say the same every month.

#include "AssetCardFixture.h"
#include "app/ui/AppWindows.h"
#include "accountsets/AccountWrap.h"
#include "assets/CardYearStart.h"
#include "assets/Depreciation.h"
#include "assets/DepreciationReport.h"

namespace {

class AssetCardOwnFigure : public AssetCardFixture {
 protected:
  // Every figure the card stores, as one text.
  static QString Figures() {
    return Stored(QStringLiteral("0001"),
                  QStringLiteral("printf('%.2f|%.2f|%.2f|%.2f|%.2f|%.2f|%.2f|%s', GLI_LJZJ, GLI_JZ, GLI_MonthZJE, "
                                 "GLI_LastMonthZJE, GLI_LJZJOffset, GLI_LJZJAmountNC, GLI_LJZJAmountQC, "
                                 "GLI_MonthZJL)"));
  }
  // 1502 in the ledger: the opening the sheet took from the cards when the set started, plus what
  // the depreciation vouchers credited it.
  static double Ledger(double opening) {
    return opening + Value(QStringLiteral("SELECT total(d.DTL_CreditAmount) - total(d.DTL_DebitAmount) FROM "
                                          "TBL_BillDetail d JOIN TBL_BillMaster m ON m.VCH_MasterId = d.DTL_MasterId "
                                          "WHERE d.DTL_AccountCode = '1502' AND m.VCH_Checked = '机制 计提折旧'"))
                         .toDouble();
  }
  static void Confirm(frmGDZCEdit* card) {
    Child<QPushButton>(card, "cmdConfirm")->click();
    QApplication::processEvents();
  }
  static frmGDZCEdit* OpenStored() {
    return Open(QStringLiteral("Update"), QStringLiteral("修改固定资产"), QStringLiteral("0001"));
  }
  static void Picture(frmGDZCEdit* card, const QString& name) {
    Child<QTabWidget>(card, "SSTabGDZC")->setCurrentIndex(1);
    QWidget* frame = ModWindows::FrameOf(card) ? static_cast<QWidget*>(ModWindows::FrameOf(card)) : card;
    frame->resize(760, 380);
    QApplication::processEvents();
    AppWindows::Screenshot(card, name);
  }
};

// The set starts 2009-01-01; the lathe entered the books 2008-01-20: 机器设备, 5 %, 120 months,
// cost 24,000.00, 190.00 a month, 11 months (February to December 2008) = 2,090.00 worked out.
// The old books say 2,500.00. By hand: net value 21,500.00; 1502 opens at 2,500.00; what is left
// down to the residual 1,200.00 is 20,300.00 over the 109 months left: 186.24 a month (rate
// 20,300 / 109 / 24,000 = 0.7760 %), the last month (January 2018) 20,300 - 108 x 186.24 =
// 186.08, the offset 2,500 - 11 x 186.24 = 451.36. After the run of 2009 month p the ledger holds
// 2,500 + p x 186.24 and the net value is 24,000 less that:
//   January 2,686.24 / 21,313.76, February 2,872.48 / 21,127.52, March 3,058.72 / 20,941.28,
//   December 4,734.88 / 19,265.12.
TEST_F(AssetCardOwnFigure, TypedStoredStartedAndRunTheCardTheReportAndTheLedgerAgree) {
  Exec(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_StartStatus = 0"));
  frmGDZCEdit* card = Open(QStringLiteral("AddNew"), QStringLiteral("新增固定资产"));
  ASSERT_NE(card, nullptr);
  FillNewCard(card, QStringLiteral("0001"), QStringLiteral("24000"));
  Child<QDateEdit>(card, "DTPickerGDZCInDate")->setDate(QDate(2008, 1, 20));
  ASSERT_EQ(BoxOf(card, "txtUsedMonth")->text(), "11");
  ASSERT_EQ(BoxOf(card, "txtLJZJ")->text(), "2090.00");
  TypeInto(card, "txtLJZJ", QStringLiteral("2500"));
  EXPECT_EQ(BoxOf(card, "txtLJZJ")->text(), "2500.00");
  EXPECT_EQ(BoxOf(card, "txtJZ")->text(), "21500.00");
  EXPECT_EQ(BoxOf(card, "txtMonthZJE")->text(), "186.24");
  EXPECT_EQ(BoxOf(card, "txtMonthZJL")->text(), "0.7760");
  EXPECT_EQ(BoxOf(card, "txtYJJCZ")->text(), "1200.00");
  EXPECT_EQ(BoxOf(card, "txtLJZJAmountNC")->text(), "2500.00");
  EXPECT_EQ(BoxOf(card, "txtLJZJAmountQC")->text(), "2500.00");
  Picture(card, QStringLiteral("frmGDZCEditOwnFigureBeforeStart"));
  Confirm(card);
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(u'|').toStdString();
  EXPECT_EQ(ModWindows::FindLoaded(QStringLiteral("frmGDZCEdit")), nullptr);
  const QString typed = QStringLiteral("2500.00|21500.00|186.24|186.08|451.36|2500.00|2500.00|0.7760");
  EXPECT_EQ(Figures(), typed);

  // Opened again before the start, only the name changed: the figures stay as typed.
  card = OpenStored();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(BoxOf(card, "txtLJZJ")->text(), "2500.00");
  EXPECT_EQ(BoxOf(card, "txtJZ")->text(), "21500.00");
  EXPECT_EQ(BoxOf(card, "txtMonthZJE")->text(), "186.24");
  TypeInto(card, "txtGDZCName", QStringLiteral("立式车床"));
  Confirm(card);
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(u'|').toStdString();
  EXPECT_EQ(Stored(QStringLiteral("0001"), QStringLiteral("GLI_GDZCName")), "立式车床");
  EXPECT_EQ(Figures(), typed);

  // The set started: 1502 opens with what the opening sheet sums from the cards.
  const double opening =
      ModGLInfo::SumsOf(*ModGLInfo::CardsAtYearStart(), QString(), QStringLiteral("1502")).LJZJAmountQC;
  ASSERT_EQ(opening, 2500);
  Exec(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_StartStatus = 1"));

  const double byHand[] = {2686.24, 2872.48, 3058.72};
  for (int period = 1; period <= 12; ++period) {
    prompter.Clear();
    ASSERT_EQ(ModDepreciation::Generate().outcome, ModDepreciation::RunResult::Outcome::Stored) << period;
    ModAccountWrap::AccountWrap().SetRangeTrue(period);
    const double ledger = Ledger(opening);
    const double expected = period <= 3 ? byHand[period - 1] : 2500 + period * 186.24;
    EXPECT_EQ(CardFigures::Money(ledger), CardFigures::Money(expected)) << period;

    const auto rows = ModDepreciationReport::Rows(2009, period);
    ASSERT_TRUE(rows && rows->size() == 1u) << period;
    EXPECT_EQ(CardFigures::Money(rows->front().charge), "186.24") << period;
    EXPECT_EQ(CardFigures::Money(rows->front().takenBefore + rows->front().charge), CardFigures::Money(ledger))
        << period;
    EXPECT_EQ(CardFigures::Money(rows->front().net), CardFigures::Money(24000 - ledger)) << period;

    if (period == 12) break;  // the year is closed: no later period to open the card in
    card = OpenStored();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(BoxOf(card, "txtLJZJ")->text(), CardFigures::Money(ledger)) << period;
    EXPECT_EQ(BoxOf(card, "txtJZ")->text(), CardFigures::Money(24000 - ledger)) << period;
    EXPECT_EQ(BoxOf(card, "txtMonthZJE")->text(), "186.24") << period;
    EXPECT_EQ(BoxOf(card, "txtLJZJAmountQC")->text(), "2500.00") << period;
    EXPECT_EQ(BoxOf(card, "txtLJZJAmountNC")->text(), "2500.00") << period;
    if (period == 3) {
      // After the start, only the name changed: what the set opened with stays on the card.
      Picture(card, QStringLiteral("frmGDZCEditOwnFigureAfterStart"));
      TypeInto(card, "txtGDZCName", QStringLiteral("车床"));
      prompter.Clear();
      Confirm(card);
      EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(u'|').toStdString();
      EXPECT_EQ(Figures(), QStringLiteral("3058.72|20941.28|186.24|186.08|451.36|2500.00|2500.00|0.7760"));
    } else {
      ModWindows::Unload(card);
    }
    QApplication::processEvents();
    ASSERT_EQ(ModWindows::FindLoaded(QStringLiteral("frmGDZCEdit")), nullptr) << period;
  }
  EXPECT_EQ(CardFigures::Money(Ledger(opening)), "4734.88");
}

// The card of the test above as it was stored, opened again before the start and given another
// cost: the typed 2,500.00 stays the card's figure and what it leaves is shared out anew. By hand:
// cost 30,000.00, residual 1,500.00, 28,500 - 2,500 = 26,000 over 109 months = 238.53 a month,
// the last 26,000 - 108 x 238.53 = 238.76, the offset 2,500 - 11 x 238.53 = -123.83, the net value
// 27,500.00, the rate 26,000 / 109 / 30,000 = 0.7951 %.
TEST_F(AssetCardOwnFigure, AChangedCostSharesOutWhatTheTypedFigureLeaves) {
  Exec(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_StartStatus = 0"));
  StoreCard(QStringLiteral("0001"), QStringLiteral("2008-01-20"), 24000, 0);
  Exec(QStringLiteral("UPDATE TBL_GLInfo SET GLI_GDZCType = (SELECT KND_ID FROM TBL_Kind WHERE KND_Name = '机器设备'), "
                      "GLI_UseMonth = 120, GLI_YJJCZ = 1200, GLI_LJZJ = 2500, GLI_JZ = 21500, GLI_MonthZJE = 186.24, "
                      "GLI_LastMonthZJE = 186.08, GLI_LJZJOffset = 451.36, GLI_MonthZJL = '0.7760', "
                      "GLI_LJZJAmountNC = 2500, GLI_LJZJAmountQC = 2500, GLI_GDZCAmountNC = 24000, "
                      "GLI_GDZCAmountQC = 24000"));
  frmGDZCEdit* card = OpenStored();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(BoxOf(card, "txtLJZJ")->text(), "2500.00");
  EXPECT_EQ(BoxOf(card, "txtMonthZJE")->text(), "186.24");
  Child<QTabWidget>(card, "SSTabGDZC")->setCurrentIndex(1);
  TypeInto(card, "txtRZYZ", QStringLiteral("30000"));
  EXPECT_EQ(BoxOf(card, "txtLJZJ")->text(), "2500.00");
  EXPECT_EQ(BoxOf(card, "txtJZ")->text(), "27500.00");
  EXPECT_EQ(BoxOf(card, "txtMonthZJE")->text(), "238.53");
  prompter.Answer(Msg::Yes);
  Confirm(card);
  EXPECT_EQ(prompter.Texts().size(), 1) << "the question about the cost";
  EXPECT_EQ(Figures(), QStringLiteral("2500.00|27500.00|238.53|238.76|-123.83|2500.00|2500.00|0.7951"));
}

}  // namespace
