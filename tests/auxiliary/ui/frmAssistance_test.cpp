// The item analysis window over vouchers stored straight into the set: what the grid shows for
// each dimension, the export's own headings, the print refusal with no rows, and its picture.

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QMdiSubWindow>

#include "app/ui/AppWindows.h"
#include "auxiliary/Dimensions.h"
#include "auxiliary/ui/frmAssistance.h"
#include "auxiliary/ui/frmAssistanceSearch.h"
#include "report/DesktopPorts.h"
#include "report/GridModel.h"
#include "report/XlsxReader.h"
#include "support/DamagedFiles.h"
#include "support/PristineYear.h"
#include "vouchers/ui/BillEditorFixture.h"

namespace {

using Auxiliary::Dimension;
using Auxiliary::kDimensions;

class AssistanceWindow : public BillEditorFixture {
 protected:
  void SetUp() override {
    BillEditorFixture::SetUp();
    if (HasFatalFailure()) return;
    Exec(QStringLiteral("DELETE FROM TBL_BillMaster"));
    Exec(QStringLiteral("DELETE FROM TBL_BillDetail"));
    for (const Dimension& d : kDimensions) {
      const QString sql = QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)")
                              .arg(QLatin1String(d.masterTable), QLatin1String(d.idColumn), QLatin1String(d.nameColumn));
      Exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(d.masterTable)));
      Exec(sql, {QStringLiteral("A1"), QString::fromUtf16(d.label) + QStringLiteral("甲")});
      Exec(sql, {QStringLiteral("B2"), QString::fromUtf16(d.label) + QStringLiteral("乙")});
    }
  }

  void TearDown() override {
    DesktopPorts::SetSaveFileChooser({});
    DesktopPorts::SetFileOpener({});
    BillEditorFixture::TearDown();
  }

  // A voucher of `date` in `status` with one line on 1001 carrying `item` in the dimension's column.
  void Line(const char* date, int status, double debit, double credit, const Dimension& d, const char* item) {
    ++lastId_;
    Exec(QStringLiteral("INSERT INTO TBL_BillMaster (VCH_MasterId, VCH_No, VCH_EnterDate, VCH_Status) VALUES (?, ?, ?, ?)"),
         {lastId_, lastId_, QString::fromLatin1(date), status});
    Exec(QStringLiteral("INSERT INTO TBL_BillDetail (DTL_MasterId, DTL_AccountCode, DTL_DebitAmount, DTL_CreditAmount, %1) "
                        "VALUES (?, ?, ?, ?, ?)")
             .arg(QLatin1String(d.lineColumn)),
         {lastId_, QStringLiteral("1001"), debit, credit, QString::fromLatin1(item)});
  }

  // The window with its properties set, opened as the opener opens it.
  frmAssistance* Open(const Dimension& d, int billStatus = 0) {
    auto* window = new frmAssistance;
    window->setFZHSType(QLatin1String(d.code));
    window->setAccCode(QStringLiteral("1001"));
    window->setStDate(QStringLiteral("2009-01-01"));
    window->setEndDate(QStringLiteral("2009-01-31"));
    window->setBillStatus(billStatus);
    EXPECT_EQ(BookWindow::Open(window), window);
    QApplication::processEvents();
    return window;
  }

  static QStringList Row(const GridModel& grid, int row) {
    QStringList texts;
    for (int col = 1; col <= grid.ColumnCount(); ++col) texts << grid.Text(row, col).trimmed();
    return texts;
  }

  int lastId_ = 0;
};

// Each dimension reads its own column and names; one-sided items leave the other amount blank;
// lines outside the range, of other dimensions or unposted (when posted only is asked) give nothing.
TEST_F(AssistanceWindow, EachDimensionShowsItsItemsWithZeroAmountsBlank) {
  for (const Dimension& d : kDimensions) {
    Line("2009-01-05", 2, 100, 0, d, "A1");
    Line("2009-01-31", 1, 50.5, 0, d, "A1");
    Line("2009-01-20", 2, 0, 30, d, "B2");
    Line("2009-02-01", 2, 999, 0, d, "B2");  // after the range
  }
  for (const Dimension& d : kDimensions) {
    SCOPED_TRACE(d.code);
    for (const int status : {0, 2}) {
      frmAssistance* window = Open(d, status);
      const GridModel& grid = window->Sheet();
      EXPECT_EQ(grid.HeaderText(1, 1), QString::fromUtf16(d.codeHeading));
      EXPECT_EQ(grid.HeaderText(1, 2), QString::fromUtf16(d.nameHeading));
      ASSERT_EQ(grid.RowCount(), 2);
      QStringList rows{Row(grid, 1).join(u'|'), Row(grid, 2).join(u'|')};
      rows.sort();
      const QString label = QString::fromUtf16(d.label);
      EXPECT_EQ(rows, (QStringList{QStringLiteral("A1|%1甲|%2|").arg(label, status == 2 ? "100.00" : "150.50"),
                                   QStringLiteral("B2|%1乙||30.00").arg(label)}));
      EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("LabelStartDateToEndDate"))->text(),
                QStringLiteral("会计期间：2009-01-01—2009-01-31"));
      EXPECT_TRUE(window->findChild<QLabel*>(QStringLiteral("LabelACCName"))->text().startsWith(QStringLiteral("（1001）")));
      ASSERT_TRUE(ModWindows::Unload(window));
    }
  }
}

// The year damaged under the open books: the damage is told once and the window shows no items,
// neither under an account without its name nor in place of lines it could not read.
TEST_F(AssistanceWindow, AYearDamagedUnderItIsToldOnceAndNoItemsAreShown) {
  const Dimension& party = kDimensions[0];
  Line("2009-01-05", 2, 100, 0, party, "A1");
  PristineYear pristine;
  for (const char* object : {"TBL_Account", "TBL_BillDetail", "tbl_Customer"}) {
    SCOPED_TRACE(object);
    pristine.Damage(QString::fromUtf8(object));
    prompter.Clear();
    auto* window = new frmAssistance;
    window->setFZHSType(QLatin1String(party.code));
    window->setAccCode(QStringLiteral("1001"));
    window->setStDate(QStringLiteral("2009-01-01"));
    window->setEndDate(QStringLiteral("2009-01-31"));
    if (BookWindow::Open(window)) {
      QApplication::processEvents();
      EXPECT_EQ(window->Sheet().RowCount(), 0);
      ModWindows::Unload(window);
    }
    QApplication::processEvents();
    ExpectDamageToldOnce();
  }
}

// The workbook heads the columns with the dimension's own headings, not the party's.
TEST_F(AssistanceWindow, ExportHeadsColumnsByDimension) {
  DesktopPorts::SetFileOpener([](const QString&) { return true; });
  for (const Dimension& d : kDimensions) {
    SCOPED_TRACE(d.code);
    Line("2009-01-05", 2, 100, 0, d, "A1");
    frmAssistance* window = Open(d);
    const QString path = PathOf(QLatin1String(d.code) + QStringLiteral(".xlsx"));
    DesktopPorts::SetSaveFileChooser([&](const QString&, const QString&, const QString&) { return path; });
    Child<QPushButton>(window, "cmdCopyData")->click();
    XlsxReader reader;
    ASSERT_TRUE(reader.Open(path)) << reader.Error().toStdString();
    const auto sheet = reader.ReadSheet(0);
    ASSERT_TRUE(sheet.has_value());
    EXPECT_EQ(sheet->Value(1, 1), QStringLiteral("辅助核算分析结果"));
    EXPECT_EQ((QStringList{sheet->Value(4, 1), sheet->Value(4, 2), sheet->Value(4, 3), sheet->Value(4, 4)}),
              (QStringList{QString::fromUtf16(d.codeHeading), QString::fromUtf16(d.nameHeading),
                           QStringLiteral("借方金额"), QStringLiteral("贷方金额")}));
    EXPECT_EQ(sheet->Value(5, 1), QStringLiteral("A1"));
    ASSERT_TRUE(ModWindows::Unload(window));
  }
}

// No line in the range: no rows, and the print preview refuses.
TEST_F(AssistanceWindow, NothingInRangePrintsNothing) {
  frmAssistance* window = Open(kDimensions[1]);
  EXPECT_EQ(window->Sheet().RowCount(), 0);
  prompter.Clear();
  Child<QPushButton>(window, "cmdPrint")->click();
  ASSERT_EQ(prompter.Messages().size(), 1u);
  EXPECT_EQ(prompter.Messages()[0].text, QStringLiteral("对不起，没有要打印的数据!"));
}

// The return closes the window and brings the query dialog back with the window's dimension, days
// and voucher status; 2 means posted vouchers only, any other value every voucher.
TEST_F(AssistanceWindow, ReturnRestoresTheQueryChoices) {
  for (const int status : {2, 3}) {
    SCOPED_TRACE(status);
    frmAssistance* window = Open(kDimensions[1], status);
    QString dimension;
    QDate first;
    QDate last;
    int option = -1;
    bool seen = false;
    WhenModal([&](QWidget* modal) {
      if (auto* dialog = qobject_cast<frmAssistanceSearch*>(modal)) {
        seen = true;
        dimension = Child<QComboBox>(dialog, "ComboAssistance")->currentText();
        first = dialog->StartDate()->date();
        last = dialog->EndDate()->date();
        option = dialog->BillStatus()->checkedId();
      }
      modal->close();
    });
    Child<QPushButton>(window, "cmdReturnSearchPage")->click();
    QApplication::processEvents();
    EXPECT_EQ(ModWindows::FindLoaded(QStringLiteral("frmAssistance")), nullptr);
    ASSERT_TRUE(seen);
    EXPECT_EQ(dimension, QStringLiteral("部门"));
    EXPECT_EQ(first, QDate(2009, 1, 1));
    EXPECT_EQ(last, QDate(2009, 1, 31));
    EXPECT_EQ(option, status == 2 ? 0 : 1);
  }
}

TEST_F(AssistanceWindow, Screenshot) {
  const Dimension& d = kDimensions[0];
  Line("2009-01-05", 2, 12345.6, 0, d, "A1");
  Line("2009-01-06", 2, 0, 800, d, "B2");
  frmAssistance* window = Open(d);
  if (QMdiSubWindow* frame = ModWindows::FrameOf(window)) frame->showMaximized();
  QApplication::processEvents();
  AppWindows::Screenshot(main, QStringLiteral("frmAssistance"));
  SUCCEED();
}

}  // namespace
