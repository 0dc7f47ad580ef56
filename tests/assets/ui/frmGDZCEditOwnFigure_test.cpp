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
#include "opening/AssetSheet.h"
#include "opening/OpeningPeriod.h"
#include "opening/OpeningRollUp.h"
#include "opening/OpeningSheets.h"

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
  // The set back in initialisation with no card, and the lathe (0001, 机器设备, 24,000.00, in
  // 2008-01-20) filled in a new card window.
  static frmGDZCEdit* NewLatheBeforeStart() {
    Exec(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_StartStatus = 0"));
    Exec(QStringLiteral("DELETE FROM TBL_GLInfo"));
    frmGDZCEdit* card = Open(QStringLiteral("AddNew"), QStringLiteral("新增固定资产"));
    if (!card) return nullptr;
    FillNewCard(card, QStringLiteral("0001"), QStringLiteral("24000"));
    Child<QDateEdit>(card, "DTPickerGDZCInDate")->setDate(QDate(2008, 1, 20));
    return card;
  }
  static frmGDZCEdit* OpenStored() {
    return Open(QStringLiteral("Update"), QStringLiteral("修改固定资产"), QStringLiteral("0001"));
  }
  // The figures the card stores for its accumulated depreciation, as one text.
  static QString Depreciation(const QString& code) {
    return Stored(code, QStringLiteral("printf('%.2f|%.2f|%.2f|%.2f|%.2f', GLI_LJZJ, GLI_JZ, GLI_MonthZJE, "
                                       "GLI_LastMonthZJE, GLI_LJZJOffset)"));
  }
  // 汇总 of the opening sheet: the first sheet with the card sums in its 1501 and 1502 rows, stored;
  // then 1502's opening as stored (-1 when the summarise failed).
  static double Summarised1502() {
    const auto sheets = Opening::SheetList();
    GridModel sheet(0, 0);
    if (!sheets || sheets->empty() || !Opening::FillSheet(sheet, Opening::SheetKind::Amount, sheets->front().ratCode) ||
        !Opening::SetGDZCAccountRows(sheet)) {
      return -1;
    }
    if (Opening::Summarise({false, Opening::SheetRowWrites(sheet, Opening::SheetKind::Amount)}) !=
        Opening::SummariseResult::Done) {
      return -1;
    }
    return Value(QStringLiteral("SELECT RST_CreditAmountQM - RST_DebitAmountQM FROM TBL_Rest WHERE RST_AccId = "
                                "'1502' AND RST_Range = ?"),
                 {Opening::OpeningPeriod().value_or(-1)})
        .toDouble();
  }
  // Digits typed over the in-date's month after a click on it, and Tab, as the user corrects it.
  static void TypeInDateMonth(frmGDZCEdit* card, const QString& digits) {
    auto* date = Child<QDateEdit>(card, "DTPickerGDZCInDate");
    auto* editor = date ? date->findChild<QLineEdit*>() : nullptr;
    ASSERT_NE(editor, nullptr);
    Child<QTabWidget>(card, "SSTabGDZC")->setCurrentIndex(0);
    QApplication::processEvents();
    QPoint inside(editor->width() / 2, editor->height() / 2);
    for (int x = 0; x < editor->width(); ++x) {
      if (editor->cursorPositionAt(QPoint(x, editor->height() / 2)) == 6) {  // inside "MM" of yyyy-MM-dd
        inside = QPoint(x, editor->height() / 2);
        break;
      }
    }
    QTest::mouseClick(editor, Qt::LeftButton, Qt::NoModifier, inside);
    QApplication::processEvents();
    Type(digits);
    Key(Qt::Key_Tab);
    QApplication::processEvents();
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
                      "GLI_LastMonthZJE = 186.08, GLI_LJZJOffset = 451.36, GLI_LJZJTyped = 1, GLI_MonthZJL = '0.7760', "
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

// The lathe of the tests above entered in the card window before the start (2009-01-01), stored,
// opened again and corrected twice, each time stored, and summarised into 1502: 机器设备 (5 %, 120
// months), in-date 2008-01-20, cost 24,000.00, so the window proposes 11 x 190.00 = 2,090.00.
// Corrected to a cost of 30,000.00 (residual 1,500.00), then to the in-date 2008-02-20 (10 months).
// By hand:
// - typed 2,090.00, the old books' figure that happens to be the straight line's: it stays. The
//   cost leaves 30,000 - 1,500 - 2,090 = 26,410.00 over the 109 months left: 242.2935.. = 242.29 a
//   month, the last 26,410 - 108 x 242.29 = 242.68, net 27,910.00, offset 2,090 - 11 x 242.29 =
//   -575.19. Over 110 months: 240.0909.. = 240.09, the last 26,410 - 109 x 240.09 = 240.19, offset
//   2,090 - 10 x 240.09 = -310.90. 1502 opens at 2,090.00.
// - typed 2,500.00: 26,000.00 over 109 months = 238.53, the last 26,000 - 108 x 238.53 = 238.76,
//   offset 2,500 - 11 x 238.53 = -123.83; over 110 months 236.36, the last 26,000 - 109 x 236.36
//   = 236.76, offset 2,500 - 10 x 236.36 = 136.40. 1502 opens at 2,500.00.
// - not typed: the program's figure follows the corrections: 28,500 / 120 = 237.50 a month, 11 x
//   237.50 = 2,612.50 (net 27,387.50, the last month 28,500 - 119 x 237.50 = 237.50), then 10 x
//   237.50 = 2,375.00 (net 27,625.00). 1502 opens at 2,375.00.
TEST_F(AssetCardOwnFigure, ATypedFigureStaysThroughEveryCorrectionAndOpens1502) {
  const struct {
    const char* what;
    const char* typed;  // nothing: the proposed figure is left as it is
    const char* afterCost;
    const char* afterInDate;
    double opening1502;
  } cases[] = {
      {"typed, the straight line's own", "2090", "2090.00|27910.00|242.29|242.68|-575.19",
       "2090.00|27910.00|240.09|240.19|-310.90", 2090},
      {"typed, another", "2500", "2500.00|27500.00|238.53|238.76|-123.83", "2500.00|27500.00|236.36|236.76|136.40",
       2500},
      {"not typed", nullptr, "2612.50|27387.50|237.50|237.50|0.00", "2375.00|27625.00|237.50|237.50|0.00", 2375},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    frmGDZCEdit* card = NewLatheBeforeStart();
    ASSERT_NE(card, nullptr);
    ASSERT_EQ(BoxOf(card, "txtLJZJ")->text(), "2090.00");
    if (c.typed) TypeInto(card, "txtLJZJ", QString::fromLatin1(c.typed));
    Confirm(card);
    ASSERT_EQ(ModWindows::FindLoaded(QStringLiteral("frmGDZCEdit")), nullptr);

    card = OpenStored();
    ASSERT_NE(card, nullptr);
    Child<QTabWidget>(card, "SSTabGDZC")->setCurrentIndex(1);
    TypeInto(card, "txtRZYZ", QStringLiteral("30000"));
    const QStringList afterCost = QString::fromLatin1(c.afterCost).split(u'|');
    EXPECT_EQ(BoxOf(card, "txtLJZJ")->text(), afterCost[0]);
    EXPECT_EQ(BoxOf(card, "txtJZ")->text(), afterCost[1]);
    EXPECT_EQ(BoxOf(card, "txtMonthZJE")->text(), afterCost[2]);
    if (c.typed && QLatin1String(c.typed) == QLatin1String("2090")) {
      Picture(card, QStringLiteral("frmGDZCEditTypedStraightFigureCorrected"));
    }
    prompter.Clear();
    prompter.Answer(Msg::Yes);
    Confirm(card);
    EXPECT_EQ(prompter.Texts().size(), 1) << "the question about the cost";
    EXPECT_EQ(Depreciation(QStringLiteral("0001")), QString::fromLatin1(c.afterCost))
        << Depreciation(QStringLiteral("0001")).toStdString();

    card = OpenStored();
    ASSERT_NE(card, nullptr);
    TypeInDateMonth(card, QStringLiteral("02"));
    EXPECT_EQ(Child<QDateEdit>(card, "DTPickerGDZCInDate")->date(), QDate(2008, 2, 20));
    EXPECT_EQ(BoxOf(card, "txtUsedMonth")->text(), "10");
    prompter.Clear();
    Confirm(card);
    EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(u'|').toStdString();
    EXPECT_EQ(Depreciation(QStringLiteral("0001")), QString::fromLatin1(c.afterInDate))
        << Depreciation(QStringLiteral("0001")).toStdString();

    EXPECT_EQ(Summarised1502(), c.opening1502);
  }
}

// A press past its life at the start: 机器设备 (5 %, residual 500.00, 120 months), cost 10,000.00,
// entered 1998-12-15, so its 120 months (January 1999 to December 2008) are all used by the start
// (2009-01-01) and the window proposes cost less residual, 9,500.00. The old books say 9,000.00.
// By hand: no month of the life is left after the start to charge the 500.00, so 9,000.00 stands:
// net value 1,000.00, nothing a month, nothing for a last month, the offset the figure itself;
// 1502 opens at 9,000.00. After the start the card, its opening page and the card sums of 1502
// stay at 9,000.00, and January's run charges it nothing.
TEST_F(AssetCardOwnFigure, ATypedFigurePastTheLifeStandsBeforeAndAfterTheStart) {
  Exec(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_StartStatus = 0"));
  frmGDZCEdit* card = Open(QStringLiteral("AddNew"), QStringLiteral("新增固定资产"));
  ASSERT_NE(card, nullptr);
  FillNewCard(card, QStringLiteral("0001"), QStringLiteral("10000"));
  Child<QDateEdit>(card, "DTPickerGDZCInDate")->setDate(QDate(1998, 12, 15));
  ASSERT_EQ(BoxOf(card, "txtUsedMonth")->text(), "120");
  ASSERT_EQ(BoxOf(card, "txtLJZJ")->text(), "9500.00");
  TypeInto(card, "txtLJZJ", QStringLiteral("9000"));
  EXPECT_EQ(BoxOf(card, "txtJZ")->text(), "1000.00");
  Confirm(card);
  ASSERT_EQ(ModWindows::FindLoaded(QStringLiteral("frmGDZCEdit")), nullptr);
  EXPECT_EQ(Depreciation(QStringLiteral("0001")), "9000.00|1000.00|0.00|0.00|9000.00")
      << Depreciation(QStringLiteral("0001")).toStdString();
  card = OpenStored();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(BoxOf(card, "txtLJZJ")->text(), "9000.00");
  EXPECT_EQ(BoxOf(card, "txtJZ")->text(), "1000.00");
  ModWindows::Unload(card);
  QApplication::processEvents();
  EXPECT_EQ(Summarised1502(), 9000);

  Exec(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_StartStatus = 1"));
  ASSERT_EQ(ModDepreciation::Generate().outcome, ModDepreciation::RunResult::Outcome::Stored);
  EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM TBL_BillDetail")), "0") << "nothing charged";
  ModAccountWrap::AccountWrap().SetRangeTrue(1);
  card = OpenStored();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(BoxOf(card, "txtLJZJ")->text(), "9000.00");
  EXPECT_EQ(BoxOf(card, "txtJZ")->text(), "1000.00");
  EXPECT_EQ(BoxOf(card, "txtLJZJAmountNC")->text(), "9000.00");
  EXPECT_EQ(BoxOf(card, "txtLJZJAmountQC")->text(), "9000.00");
  Picture(card, QStringLiteral("frmGDZCEditStandingFigureAfterStart"));
  ModWindows::Unload(card);
  QApplication::processEvents();
  EXPECT_EQ(ModGLInfo::SumsOf(*ModGLInfo::CardsAtYearStart(), QString(), QStringLiteral("1502")).LJZJAmountQC, 9000);
}

// The set is being prepared (its start 2009-01-01) when the card window opens; before its 确定
// another copy of the program ends the initialisation, which takes the cards' sums into 1501 and
// 1502 as the books' openings. A card of the opening stored now would part from those openings
// for good:
// - the lathe of the tests above, its figure not typed: 11 x 190.00 = 2,090.00, summed into 1502;
//   its in-date moved a month later, the window shows 10 x 190.00 = 1,900.00;
// - a new press, 10,000.00 entered 1998-12-15, the old books' 9,000.00 typed: in no opening at all.
// By hand: once the set has started, a card's in-date must lie in the current period (January
// 2009), so 确定 refuses both with "入账日期必须在当前会计期间之内。", as a window opened after the
// start refuses those dates; the register keeps the lathe at 2,090.00 and holds no press.
TEST_F(AssetCardOwnFigure, AnOpeningCardIsNotStoredOnceAnotherCopyHasStartedTheSet) {
  const struct {
    const char* what;
    const char* code;
    const char* stored;  // the card's figures on file after the refused 确定; nothing: no card
  } cases[] = {
      {"the lathe corrected", "0001", "2090.00|21910.00|190.00|190.00|0.00"},
      {"a new press typed", "0002", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    frmGDZCEdit* card = NewLatheBeforeStart();
    ASSERT_NE(card, nullptr);
    Confirm(card);
    ASSERT_EQ(ModWindows::FindLoaded(QStringLiteral("frmGDZCEdit")), nullptr);
    ASSERT_EQ(Summarised1502(), 2090);

    if (c.stored) {
      card = OpenStored();
      ASSERT_NE(card, nullptr);
      TypeInDateMonth(card, QStringLiteral("02"));
      ASSERT_EQ(BoxOf(card, "txtLJZJ")->text(), "1900.00");
    } else {
      card = Open(QStringLiteral("AddNew"), QStringLiteral("新增固定资产"));
      ASSERT_NE(card, nullptr);
      FillNewCard(card, QString::fromLatin1(c.code), QStringLiteral("10000"));
      Child<QDateEdit>(card, "DTPickerGDZCInDate")->setDate(QDate(1998, 12, 15));
      TypeInto(card, "txtLJZJ", QStringLiteral("9000"));
      ASSERT_EQ(BoxOf(card, "txtJZ")->text(), "1000.00");
    }
    Exec(QStringLiteral("UPDATE TBL_AccountWrapInfo SET AWI_StartStatus = 1"));
    prompter.Clear();
    Confirm(card);
    EXPECT_EQ(prompter.Texts().join(u'|').toStdString(), "入账日期必须在当前会计期间之内。");
    EXPECT_EQ(Depreciation(QString::fromLatin1(c.code)).toStdString(), c.stored ? c.stored : "");
    if (QWidget* open = ModWindows::FindLoaded(QStringLiteral("frmGDZCEdit"))) {
      prompter.Answer(Msg::Yes);
      ModWindows::Unload(open);
      QApplication::processEvents();
    }
  }
}

// The lathe (机器设备, 5 %, 120 months, in 2008-01-20) in the card window before the start
// (2009-01-01), its accumulated depreciation above its cost, both ways a user gets there:
// - new, cost 24,000.00 with 25,000.00 typed (net value -1,000.00);
// - stored with 2,090.00 typed, opened again and its cost corrected to 1,000.00 (net -1,090.00).
// By hand: no asset is worth less than nothing, so 确定 refuses either with both figures, stores
// nothing, and leaves the user on the 折旧信息 page at the box to correct: the accumulated
// depreciation on a new card, the cost on a stored one (its 累计折旧 is locked there).
TEST_F(AssetCardOwnFigure, AnAccumulatedDepreciationAboveTheCostIsRefusedNewAndStored) {
  const struct {
    const char* what;
    bool stored;
    const char* message;
    const char* focus;
    const char* onFile;  // the card's figures on file after the refusal; nothing: no card
  } cases[] = {
      {"new", false, "累计折旧（25000.00）不能大于入账原值（24000.00）。", "txtLJZJ", nullptr},
      {"stored, cost corrected", true, "累计折旧（2090.00）不能大于入账原值（1000.00）。", "txtRZYZ",
       "2090.00|21910.00|190.00|190.00|0.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    frmGDZCEdit* card = NewLatheBeforeStart();
    ASSERT_NE(card, nullptr);
    if (c.stored) {
      TypeInto(card, "txtLJZJ", QStringLiteral("2090"));
      Confirm(card);
      ASSERT_EQ(ModWindows::FindLoaded(QStringLiteral("frmGDZCEdit")), nullptr);
      card = OpenStored();
      ASSERT_NE(card, nullptr);
      Child<QTabWidget>(card, "SSTabGDZC")->setCurrentIndex(1);
      TypeInto(card, "txtRZYZ", QStringLiteral("1000"));
      ASSERT_EQ(BoxOf(card, "txtJZ")->text(), "-1090.00");
    } else {
      TypeInto(card, "txtLJZJ", QStringLiteral("25000"));
      ASSERT_EQ(BoxOf(card, "txtJZ")->text(), "-1000.00");
    }
    Child<QTabWidget>(card, "SSTabGDZC")->setCurrentIndex(0);
    prompter.Clear();
    Confirm(card);
    EXPECT_EQ(prompter.Texts(), QStringList{QString::fromUtf8(c.message)});
    EXPECT_EQ(Depreciation(QStringLiteral("0001")).toStdString(), c.onFile ? c.onFile : "");
    ASSERT_EQ(ModWindows::FindLoaded(QStringLiteral("frmGDZCEdit")), card);
    EXPECT_EQ(Child<QTabWidget>(card, "SSTabGDZC")->currentIndex(), 1);
    EXPECT_EQ(card->focusWidget(), BoxOf(card, c.focus));
    prompter.Answer(Msg::Yes);
    ModWindows::Unload(card);
    QApplication::processEvents();
  }
}

}  // namespace
