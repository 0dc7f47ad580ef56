#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include "app/ui/AppWindows.h"
#include "auxiliary/ui/frmAccFZHS.h"
#include "auxiliary/ui/frmAssistanceSearch.h"
#include "grid/ui/PrintDevice.h"
#include "grid/ui/PrintPreviewPane.h"
#include "grid/ui/frmPrintPreview.h"
#include "report/DesktopPorts.h"
#include "report/GridModel.h"
#include "report/XlsxReader.h"
#include "support/ForeignReceivableYears.h"
#include "support/PdfText.h"
#include "support/PreviewPrint.h"
#include "support/DamagedFiles.h"
#include "support/PristineYear.h"
#include "vouchers/ui/BillEditorFixture.h"

namespace {

// The editor's set (start January 2009) with January closed, and per-item rows of 550204 办公费 by
// department: the opening (period 0), January and an all-zero row of department 02, which has no
// master row.
class AuxiliaryReportWindow : public BillEditorFixture {
 protected:
  void SetUp() override {
    BillEditorFixture::SetUp();
    if (HasFatalFailure()) return;
    Exec(QStringLiteral("DELETE FROM TBL_Rest"));
    Exec(QStringLiteral("INSERT INTO TBL_Rest (RST_AccId, RST_Range) VALUES ('550204', 0), ('550204', 1)"));
    const QString row = QStringLiteral(
        "INSERT INTO TBL_FZHSRest (CSR_AccCode, CSR_HSType, CSR_HSId, CSR_Range, CSR_DebitAmountQC, "
        "CSR_CreditAmountQC, CSR_DebitAmountBQ, CSR_CreditAmountBQ, CSR_DebitAmountQM, CSR_CreditAmountQM) "
        "VALUES ('550204', 2, ?, ?, ?, 0, ?, 0, ?, 0)");
    Exec(row, {QStringLiteral("01"), 1, 100.0, 300.0, 400.0});
    Exec(row, {QStringLiteral("01"), 0, 0.0, 0.0, 100.0});
    Exec(row, {QStringLiteral("02"), 1, 0.0, 0.0, 0.0});
  }

  void TearDown() override {
    PrintDevice::SetPrinterProbe({});
    BillEditorFixture::TearDown();
  }

  static QString Text(const char* text) { return QString::fromUtf8(text); }

  // 辅助核算余额表(&H) from the main menu, `step` run on its dialog.
  void FromMenu(std::function<void(frmAssistanceSearch*)> step) {
    WhenModal([step = std::move(step)](QWidget* modal) {
      auto* dialog = qobject_cast<frmAssistanceSearch*>(modal);
      EXPECT_NE(dialog, nullptr) << modal->objectName().toStdString();
      if (dialog) step(dialog);
      if (modal->isVisible()) modal->close();
    });
    QAction* action = main->MenuAction(QStringLiteral("MenuAssitCheck"));
    ASSERT_TRUE(action && action->isEnabled());
    action->trigger();
    QApplication::processEvents();
  }

  // The department dimension, 550204 and the first period to the last, as the user picks them.
  static void Choose(frmAssistanceSearch* dialog, bool hideZero = true) {
    Child<QComboBox>(dialog, "ComboAssistance")->setCurrentIndex(1);
    auto* accounts = Child<QComboBox>(dialog, "ComboAccCode");
    const int at = accounts->findText(QStringLiteral("550204-"), Qt::MatchStartsWith);
    ASSERT_GE(at, 0);
    accounts->setCurrentIndex(at);
    Child<QComboBox>(dialog, "ComboStartMonth")->setCurrentIndex(0);
    Child<QCheckBox>(dialog, "CheckDisplay")->setChecked(hideZero);
  }

  static frmAccFZHS* Report() {
    return qobject_cast<frmAccFZHS*>(ModWindows::FindLoaded(QStringLiteral("frmAccFZHS")));
  }

  static QStringList Rows(const GridModel& grid) {
    QStringList rows;
    for (int r = 1; r <= grid.RowCount(); ++r) {
      QStringList cells;
      for (int c = 1; c <= 9; ++c) cells << grid.Text(r, c).trimmed();
      rows << cells.join(QLatin1Char('|'));
    }
    return rows;
  }
};

TEST_F(AuxiliaryReportWindow, MenuOpensDialogAndConfirmShowsRows) {
  QStringList periods;
  FromMenu([&](frmAssistanceSearch* dialog) {
    EXPECT_EQ(dialog->windowTitle(), Text("辅助核算余额表查询条件"));
    auto* dimension = Child<QComboBox>(dialog, "ComboAssistance");
    EXPECT_EQ(dimension->currentIndex(), -1);
    EXPECT_EQ(Child<QComboBox>(dialog, "ComboAccCode")->count(), 0);
    auto* start = Child<QComboBox>(dialog, "ComboStartMonth");
    for (int k = 0; k < start->count(); ++k) periods << start->itemText(k);
    EXPECT_EQ(start->currentIndex(), start->count() - 1);
    Choose(dialog);
    EXPECT_TRUE(dialog->Confirm());
  });
  // Periods from the start month to the first one not yet closed.
  EXPECT_EQ(periods, (QStringList{QStringLiteral("1"), QStringLiteral("2")}));

  frmAccFZHS* report = Report();
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->windowTitle(), Text("辅助核算余额表"));
  // The start month also shows the opening position stored before it; the all-zero row is hidden
  // and zero amounts stand blank.
  // A year that starts in January opens each item with the balance it closes its opening row with.
  EXPECT_EQ(Rows(report->Sheet()), (QStringList{Text("0|01|财务部|100.00||||100.00|"),
                                                Text("1|01|财务部|100.00||300.00||400.00|")}));
  EXPECT_TRUE(report->AccountCaption().startsWith(Text("会计科目：(550204)")));
  EXPECT_EQ(report->PeriodCaption(), Text("会计期间：2009年1期—2009年2期"));
  EXPECT_TRUE(report->Sheet().IsColumnHidden(10));
}

TEST_F(AuxiliaryReportWindow, AllZeroRowsAndItemsWithoutMasterShowWhenNotHidden) {
  FromMenu([](frmAssistanceSearch* dialog) {
    Choose(dialog, false);
    dialog->Confirm();
  });
  ASSERT_NE(Report(), nullptr);
  const QStringList rows = Rows(Report()->Sheet());
  EXPECT_TRUE(rows.contains(Text("1|02|||||||"))) << rows.join(u'\n').toStdString();
}

TEST_F(AuxiliaryReportWindow, RefusalsKeepTheDialogOpen) {
  struct Case {
    const char* name;
    std::function<void(frmAssistanceSearch*)> pick;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"no dimension", [](frmAssistanceSearch*) {}, "请选择辅助核算。"},
      {"no account",
       [](frmAssistanceSearch* d) {
         Child<QComboBox>(d, "ComboAssistance")->setCurrentIndex(1);
         Child<QComboBox>(d, "ComboAccCode")->setCurrentIndex(-1);
       },
       "请选择会计科目。"},
      {"start after end",
       [](frmAssistanceSearch* d) {
         Choose(d);
         Child<QComboBox>(d, "ComboStartMonth")->setCurrentIndex(1);
         Child<QComboBox>(d, "ComboEndMonth")->setCurrentIndex(0);
       },
       "您输入的开始期间大于结束期间，请确认后重新输入。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prompter.Clear();
    FromMenu([&](frmAssistanceSearch* dialog) {
      c.pick(dialog);
      EXPECT_FALSE(dialog->Confirm());
      EXPECT_TRUE(dialog->isVisible());
    });
    EXPECT_EQ(prompter.Texts(), QStringList{Text(c.message)});
    EXPECT_EQ(Report(), nullptr);
  }
}

TEST_F(AuxiliaryReportWindow, ReturnBringsTheDialogBackAsItWas) {
  FromMenu([](frmAssistanceSearch* dialog) {
    Choose(dialog, false);
    dialog->Confirm();
  });
  frmAccFZHS* report = Report();
  ASSERT_NE(report, nullptr);
  const AuxiliaryChoice choice = report->Choice();
  // The account vanishes from the chart meanwhile: the dialog comes back usable all the same.
  Exec(QStringLiteral("UPDATE TBL_Account SET ACC_FZHS = '0000' WHERE ACC_Code = '550204'"));
  bool seen = false;
  WhenModal([&](QWidget* modal) {
    auto* dialog = qobject_cast<frmAssistanceSearch*>(modal);
    ASSERT_NE(dialog, nullptr);
    seen = true;
    EXPECT_EQ(Child<QComboBox>(dialog, "ComboAssistance")->currentIndex(), choice.ComboAssistanceIndex);
    EXPECT_EQ(Child<QComboBox>(dialog, "ComboStartMonth")->currentIndex(), choice.ComboStartMonth);
    EXPECT_EQ(Child<QComboBox>(dialog, "ComboEndMonth")->currentIndex(), choice.ComboEndMonth);
    EXPECT_FALSE(Child<QCheckBox>(dialog, "CheckDisplay")->isChecked());
    EXPECT_EQ(Child<QComboBox>(dialog, "ComboAccCode")->findText(QStringLiteral("550204-"), Qt::MatchStartsWith), -1);
    prompter.Clear();
    EXPECT_FALSE(dialog->Confirm());
    EXPECT_EQ(prompter.Texts(), QStringList{Text("请选择会计科目。")});
    dialog->close();
  });
  Child<QAbstractButton>(report, "cmdReturnSearchPage")->click();
  QApplication::processEvents();
  EXPECT_TRUE(seen);
  EXPECT_EQ(Report(), nullptr);
}

TEST_F(AuxiliaryReportWindow, PrintOfAnEmptyReportRefuses) {
  Exec(QStringLiteral("DELETE FROM TBL_FZHSRest"));
  FromMenu([](frmAssistanceSearch* dialog) {
    Choose(dialog);
    dialog->Confirm();
  });
  ASSERT_NE(Report(), nullptr);
  EXPECT_EQ(Report()->Sheet().RowCount(), 0);
  prompter.Clear();
  Child<QAbstractButton>(Report(), "cmdPrint")->click();
  EXPECT_EQ(prompter.Texts(), QStringList{Text("对不起，没有要打印的数据!")});
}

// Balances the damage kept from being read are not "no data to print": the report tells the damage
// as it opens, and again when it is asked to print.
TEST_F(AuxiliaryReportWindow, ThePrintOfBalancesTheDamageKeptFromBeingReadTellsTheDamageNotAnEmptyReport) {
  PristineYear pristine;
  FromMenu([&](frmAssistanceSearch* dialog) {
    Choose(dialog);
    pristine.Damage(QStringLiteral("TBL_FZHSRest"));
    prompter.Clear();
    dialog->Confirm();
  });
  QApplication::processEvents();
  ExpectDamageToldOnce();
  if (Report()) {
    EXPECT_EQ(Report()->Sheet().RowCount(), 0);
    prompter.Clear();
    Child<QAbstractButton>(Report(), "cmdPrint")->click();
    ExpectDamageToldOnce();
  }
  pristine.Restore();
}

// Periods the damage kept from being read leave the lists empty: 确定 is no choice of all periods.
// It tells the damage again and runs no report.
TEST_F(AuxiliaryReportWindow, ConfirmWithPeriodsTheDamageKeptFromBeingReadRunsNoReport) {
  PristineYear pristine;
  pristine.Damage(QStringLiteral("UX_Rest_AccRange"));
  prompter.Clear();
  FromMenu([&](frmAssistanceSearch* dialog) {
    ExpectDamageToldOnce();
    EXPECT_EQ(Child<QComboBox>(dialog, "ComboStartMonth")->count(), 0);
    Child<QComboBox>(dialog, "ComboAssistance")->setCurrentIndex(1);
    auto* accounts = Child<QComboBox>(dialog, "ComboAccCode");
    accounts->setCurrentIndex(accounts->findText(QStringLiteral("550204-"), Qt::MatchStartsWith));
    QApplication::processEvents();
    prompter.Clear();
    EXPECT_FALSE(dialog->Confirm());
    ExpectDamageToldOnce();
  });
  QApplication::processEvents();
  EXPECT_EQ(Report(), nullptr);
  pristine.Restore();
}

// Between the report's side margins (0.2 and 0.1 inch) portrait A4 has a little less room than
// the nine columns take: they print shrunk onto one page, the closing credit included, instead of
// leaving 期末余额 贷方 to a second page of its own.
TEST_F(AuxiliaryReportWindow, ThePrintHoldsAllNineColumnsOnOnePage) {
  FromMenu([](frmAssistanceSearch* dialog) {
    Choose(dialog);
    dialog->Confirm();
  });
  frmAccFZHS* report = Report();
  ASSERT_NE(report, nullptr);
  PrintDevice::SetPrinterProbe([] { return true; });
  const QString pdf = PathOf(QStringLiteral("aux.pdf"));
  QString counter;
  bool previewed = false;
  PreviewPrint::WhenPreview([&](QWidget* modal) {
    previewed = true;
    auto* preview = qobject_cast<frmPrintPreview*>(modal);
    ASSERT_NE(preview, nullptr);
    EXPECT_FALSE(frmPrintPreview::SheetPrint()->Print().Landscape());
    counter = Child<QLabel>(preview, "lblPage")->text();
    PreviewPrint::SheetToPdf(pdf);
    const QString folder = qEnvironmentVariable("QUORVANE_SCREENSHOTS");
    if (!folder.isEmpty()) preview->Preview()->RenderPage(1, 96).save(folder + QStringLiteral("/frmAccFZHS_print.png"));
    AppWindows::Screenshot(preview, QStringLiteral("frmAccFZHS_preview"));
    preview->close();
  });
  Child<QAbstractButton>(report, "cmdPrint")->click();
  ASSERT_TRUE(previewed);
  EXPECT_EQ(counter, QStringLiteral("1/1"));
  const auto pages = PdfText::Pages(pdf);
  ASSERT_TRUE(pages.has_value());
  ASSERT_EQ(pages->size(), 1);
  QString page = pages->front();
  page.remove(QLatin1Char(' '));
  for (const char* text : {"辅助核算分析", "期初余额", "本期发生额", "期末余额", "财务部", "400.00"}) {
    EXPECT_TRUE(page.contains(Text(text))) << text;
  }
  EXPECT_EQ(page.count(Text("贷方")), 3) << page.toStdString();
}

TEST_F(AuxiliaryReportWindow, ExportWritesTheTwoRowHeaderAndNineColumns) {
  FromMenu([](frmAssistanceSearch* dialog) {
    Choose(dialog);
    dialog->Confirm();
  });
  frmAccFZHS* report = Report();
  ASSERT_NE(report, nullptr);
  const QString path = PathOf(QStringLiteral("aux.xlsx"));
  DesktopPorts::SetFileOpener([](const QString&) { return true; });
  DesktopPorts::SetSaveFileChooser([&](const QString&, const QString&, const QString&) { return path; });
  Child<QAbstractButton>(report, "cmdCopyData")->click();
  QApplication::processEvents();
  DesktopPorts::SetSaveFileChooser({});
  DesktopPorts::SetFileOpener({});

  XlsxReader reader;
  ASSERT_TRUE(reader.Open(path)) << reader.Error().toStdString();
  const auto sheet = reader.ReadSheet(0);
  ASSERT_TRUE(sheet.has_value());
  EXPECT_EQ(sheet->Value(1, 1), Text("辅助核算余额表") + report->AccountCaption());
  EXPECT_EQ(sheet->Value(2, 1), report->PeriodCaption());
  QStringList first;
  QStringList second;
  for (int col = 1; col <= 9; ++col) {
    first << sheet->Value(4, col);
    second << sheet->Value(5, col);
  }
  EXPECT_EQ(first.mid(0, 4), (QStringList{Text("期间"), Text("项目代码"), Text("项目名称"), Text("期初余额")}));
  EXPECT_EQ(second.mid(3), (QStringList{Text("借方"), Text("贷方"), Text("借方"), Text("贷方"), Text("借方"), Text("贷方")}));
  EXPECT_EQ(sheet->Value(7, 3), Text("财务部"));
  EXPECT_EQ(sheet->maxRow, 5 + 2);
  EXPECT_EQ(sheet->maxColumn, 9);
}

TEST_F(AuxiliaryReportWindow, Screenshots) {
  FromMenu([](frmAssistanceSearch* dialog) {
    Choose(dialog, false);
    QApplication::processEvents();
    AppWindows::Screenshot(dialog, QStringLiteral("frmAssistanceSearch"));
    dialog->Confirm();
  });
  ASSERT_NE(Report(), nullptr);
  ASSERT_TRUE(AppWindows::Resize(main, QSize(1100, 700)));
  AppWindows::Screenshot(main, QStringLiteral("frmAccFZHS"));
  SUCCEED();
}

// The report of the second year's January after its adjustment at 7.30, the set taken there as a
// user takes it (first year from November 2025 with parties opening on the dollar receivable 1131,
// November and December revalued and closed, the new year made): each party opens the year with
// December's balance and no movement, and ends January at its own dollars at 7.30.
class SecondYearReportWindow : public AuxiliaryReportWindow {
 protected:
  void SetUp() override {
    AuxiliaryReportWindow::SetUp();
    if (HasFatalFailure()) return;
    years.MakeFirstYear(MakeSetFile(ForeignReceivableYears::kSet, 2025), {{"C01", 500, 3550}, {"C02", 1500, 10650}});
    years.November(prompter);
    years.December(prompter);
    years.MakeSecondYear();
    years.January(prompter);
    prompter.Clear();
    ModAccountCache::TimAccount_Timer();
  }
  ForeignReceivableYears years;
};

TEST_F(SecondYearReportWindow, PartiesOpenWithoutMovementAndEndAtTheirDollars) {
  FromMenu([](frmAssistanceSearch* dialog) {
    Child<QComboBox>(dialog, "ComboAssistance")->setCurrentIndex(0);
    auto* accounts = Child<QComboBox>(dialog, "ComboAccCode");
    accounts->setCurrentIndex(accounts->findText(QStringLiteral("1131-"), Qt::MatchStartsWith));
    Child<QComboBox>(dialog, "ComboStartMonth")->setCurrentIndex(0);
    EXPECT_TRUE(dialog->Confirm());
  });
  frmAccFZHS* report = Report();
  ASSERT_NE(report, nullptr);
  // C01 650, C02 1,200 and C03 200 dollars at 7.30. The adjustment's gains stand as negative
  // credits: its voucher turns its lines over when the gain-and-loss line would be negative.
  EXPECT_EQ(Rows(report->Sheet()).join(QLatin1Char('\n')).toStdString(),
            Text("0|C01|甲公司|4,290.00||||4,290.00|\n1|C01|甲公司|4,290.00||362.00|-93.00|4,745.00|\n"
                 "0|C02|乙公司|8,580.00||||8,580.00|\n1|C02|乙公司|8,580.00|||-180.00|8,760.00|\n"
                 "0|C03|丙公司|2,145.00||||2,145.00|\n1|C03|丙公司|2,145.00|||685.00|1,460.00|")
                .toStdString());
  EXPECT_EQ(report->PeriodCaption(), Text("会计期间：2026年1期—2026年2期"));
  ASSERT_TRUE(AppWindows::Resize(main, QSize(1100, 700)));
  AppWindows::Screenshot(main, QStringLiteral("frmAccFZHS_second_year"));
}

}  // namespace
