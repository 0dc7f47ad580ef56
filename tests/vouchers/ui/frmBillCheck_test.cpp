// The voucher query from the menu to the result list: conditions, the lines and colours listed,
// the editor opened from the list and the re-query after its save, batch review, the conditions
// handed back, printing, the preview and the copy to a workbook.

#include <QDir>
#include <QFile>
#include <QPrinter>

#include "BillQueryFixture.h"
#include "grid/ui/PrintDevice.h"
#include "grid/ui/frmPrintPreview.h"
#include "report/DesktopPorts.h"
#include "report/XlsxReader.h"
#include "support/DamagedFiles.h"
#include "support/PdfText.h"
#include "vouchers/VoucherNotice.h"

namespace {

using namespace BillResultGrid;

// Drives the voucher query through its real windows and checks what the user would see: grid text
// and styles, the messages the scripted prompter collected, the database and the files written. A
// test gets its list either through the search dialog (SearchFromMenu, a click on btnQuery,
// OpenList) or straight from ListOf with a mode and a date range. The vouchers first, second,
// reversal and february come from the fixture, as do prompter and main. A handler for a modal
// dialog must be set with WhenModal before the action that opens it, because that action returns
// only once the dialog has closed.
class BillList : public BillQueryFixture {
 protected:
  // The desktop ports, the printer probe and the printer are shared by the whole process, so what
  // one test sets would reach the next. The file chooser of the copy test also holds a reference
  // to a local variable of that test, which is gone once the test body ends.
  void TearDown() override {
    DesktopPorts::SetSaveFileChooser({});
    DesktopPorts::SetFileOpener({});
    PrintDevice::SetPrinterProbe({});
    PrintDevice::Printer().setOutputFormat(QPrinter::NativeFormat);
    PrintDevice::Printer().setOutputFileName(QString());
    BillQueryFixture::TearDown();
  }
};

TEST_F(BillList, TheMenusQueryListsTheMonthsWholeVouchersYellowAtTheirHeadAndTheReversalRed) {
  frmBillSearch* search = SearchFromMenu();
  ASSERT_NE(search, nullptr);
  EXPECT_EQ(search->windowTitle(), QStringLiteral("查询修改"));
  EXPECT_FALSE(search->isModal()) << "the menu's 查询修改 leaves the main window usable";
  Click(search, "btnQuery");
  EXPECT_EQ(ModWindows::FindLoaded(QStringLiteral("frmBillSearch")), nullptr);
  frmBillCheck* list = OpenList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->windowTitle(), QStringLiteral("凭证查询结果"));
  EXPECT_EQ(Child<QLabel>(list, "lblTip")->text(), QStringLiteral("查询修改"));
  EXPECT_FALSE(Child<QPushButton>(list, "btnCheck")->isVisible());
  EXPECT_TRUE(Child<QPushButton>(list, "btnPrint")->isVisible());

  // January only (the default dates), in book order; within a voucher the larger debit first.
  EXPECT_EQ(Rows(list),
            "记账|1|1001|100.00||初始\n"
            "||1002||100.00|初始\n"
            "记账|2|550204|300.00||初始\n"
            "||1002||200.00|初始\n"
            "||1001||100.00|初始\n"
            "记账|3|1002||-100.00|初始\n"
            "||1001|-100.00||初始");
  // The label counts vouchers, not rows: the seven lines above belong to three vouchers.
  EXPECT_EQ(Child<QLabel>(list, "lblBillCount")->text(), QStringLiteral("凭证张数：3"));
  const GridModel& grid = list->List();
  for (int row = 1; row <= grid.RowCount(); ++row) {
    SCOPED_TRACE(row);
    // The vouchers have 2, 3 and 2 lines, so they begin at rows 1, 3 and 6. Only these rows carry
    // the yellow type cell and the check box, which gives one check box per voucher.
    const bool head = row == 1 || row == 3 || row == 6;
    const Grid::CellStyle& type = grid.Style(row, kColType);
    // The colour counts only where the style says it has one, so a cell without its own back
    // colour is compared as not highlighted, whatever value the unused field holds.
    EXPECT_EQ(type.hasBackColor && type.backColor == kFirstRowBack, head);
    EXPECT_EQ(grid.CellTypeOf(row, kColCheck) == Grid::CellType::Check, head);
    const Grid::CellStyle& amount = grid.Style(row, kColExplanation);
    EXPECT_EQ(amount.hasForeColor && amount.foreColor == kRed, row >= 6) << "only the reversal is red";
  }
}

TEST_F(BillList, EachConditionOfTheDialogNarrowsTheListToWholeVouchers) {
  // A condition that matches one line still lists the whole voucher. Account 5502 matches 550204
  // on the first line of voucher 2, yet all three of its rows are expected, the 1002 and 1001
  // lines included. Continuation rows have no number, hence the empty strings.
  const struct {
    const char* box;  // the control set, "" for none
    QString value;
    QStringList numbers;  // the voucher numbers listed, one per line
  } cases[] = {
      {"", {}, {"1", "", "2", "", "", "3", ""}},
      {"txtAccountCode", QStringLiteral("5502"), {"2", "", ""}},
      {"txtDepartmentID", QStringLiteral("01"), {"2", "", ""}},
      {"txtNo", QStringLiteral("3"), {"3", ""}},
      {"cbStatus", QStringLiteral("3"), {}},  // 记账: none in January
      {"txtAccName", QStringLiteral("办公"), {"2", "", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box);
    frmBillSearch* search = SearchFromMenu();
    ASSERT_NE(search, nullptr);
    const QString box = QString::fromLatin1(c.box);
    // The type of the control found under the name decides how the value is used: a combo box
    // takes it as an index, so "3" picks the fourth entry, and a line edit takes it as text.
    if (auto* combo = search->findChild<QComboBox*>(box)) combo->setCurrentIndex(c.value.toInt());
    if (auto* edit = search->findChild<QLineEdit*>(box)) edit->setText(c.value);
    prompter.Clear();
    Click(search, "btnQuery");
    frmBillCheck* list = OpenList();
    ASSERT_NE(list, nullptr);
    // The list of the round before was never closed by the test, so a count of one shows that the
    // query itself removed it.
    EXPECT_EQ(LoadedLists(), 1) << "a new query replaces the open list";
    QStringList numbers;
    for (int row = 1; row <= list->List().RowCount(); ++row) numbers << list->List().Text(row, kColNo);
    EXPECT_EQ(numbers, c.numbers);
    // A query that finds nothing still brings up its list, empty, together with the notice. That
    // differs from a query that fails, where no list appears. With rows found, no message at all
    // may be shown.
    EXPECT_EQ(prompter.Texts(), c.numbers.isEmpty() ? QStringList{QStringLiteral("没有可以操作的凭证。")} : QStringList{});
  }
}

TEST_F(BillList, ADoubleClickOpensTheVoucherForChangeAndTheSavedChangeShowsInTheList) {
  frmBillCheck* list = ListOf(QStringLiteral("SEARCH"), QStringLiteral("2009-01-01"), QStringLiteral("2009-01-31"));
  ASSERT_NE(list, nullptr);
  DoubleClick(list, 4);  // a line of 记账-2
  // Row 4 is the second of the three rows of voucher 2, so this also shows that a row without a
  // number leads to its own voucher.
  auto* bill = qobject_cast<frmBillNew*>(list->Editor());
  ASSERT_NE(bill, nullptr);
  EXPECT_EQ(bill->Mode(), QStringLiteral("UPDATE"));
  EXPECT_EQ(bill->MasterId(), second);
  EXPECT_EQ(bill->windowTitle(), QStringLiteral("凭证修改"));

  // A second opening replaces the editor: one at a time.
  QPointer<frmBillNew> previous(bill);
  DoubleClick(list, 1);
  // An editor closed with a deferred delete stays in memory until that event is delivered, so it
  // is delivered here by hand. The check below accepts either outcome, the object destroyed or
  // merely no longer registered.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(previous.isNull() || !ModWindows::IsRegistered(previous));
  bill = qobject_cast<frmBillNew*>(list->Editor());
  ASSERT_NE(bill, nullptr);
  EXPECT_EQ(bill->MasterId(), first);

  bill->Sheet().SetText(1, VoucherSheet::kExplanation, QStringLiteral("备用金"));
  // The text was written straight into the sheet and not typed, so the changed flag is set by hand
  // before F3 saves.
  bill->SetIsChanged(true);
  bill->Grid()->setFocus();
  Key(Qt::Key_F3);
  // First the closed editor is really removed, then the remaining events run, among them the
  // activation of the list that starts its new query. Reading the grid before both steps could
  // still show the old explanation.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("凭证修改保存成功。")});
  // Back in front, the list has run its query again.
  EXPECT_EQ(list->List().Text(1, kColExplanation), QStringLiteral("备用金"));
  // The re-query must also take the refresh flag down, or each later activation would query again.
  EXPECT_FALSE(list->IsRefresh());
}

TEST_F(BillList, EnterOpensTheVoucherOfTheRowAndAVoucherDeletedMeanwhileIsSaidToBeGone) {
  frmBillCheck* list = ListOf(QStringLiteral("UNPOST"), QStringLiteral("2009-01-01"), QStringLiteral("2009-01-31"));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(Child<QLabel>(list, "lblTip")->text(), QStringLiteral("凭证冲销"));
  list->Grid()->setFocus();
  list->Grid()->SetCurrentCell(6, kColExplanation);
  QTest::keyClick(list->Grid(), Qt::Key_Return);
  auto* bill = qobject_cast<frmBillNew*>(list->Editor());
  ASSERT_NE(bill, nullptr);
  EXPECT_EQ(bill->Mode(), QStringLiteral("UNPOST"));
  EXPECT_EQ(bill->MasterId(), reversal);

  // The row is deleted behind the list's back, so rows 3 to 5 still show a voucher that no longer
  // exists. The message list compared below starts with the test, so it also proves that opening
  // the reversal said nothing.
  Exec(QStringLiteral("DELETE FROM TBL_BillMaster WHERE VCH_MasterId = ?"), {second});
  DoubleClick(list, 3);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("该凭证不存在，可能已被删除。")});
  EXPECT_EQ(list->Editor(), nullptr);
}

// A list longer than the window: the rows further down are shown, and open their own voucher,
// however the user gets there.
TEST_F(BillList, RowsFarDownTheListShowAndOpenTheirOwnVoucher) {
  std::vector<qint32> ids{first, second, reversal};  // 记账-1 to 记账-3: rows 1 to 7
  // Each added voucher uses its own number as its amount, so a row can be recognised by its
  // amount: voucher 150 ends with a credit of 150.00.
  for (qint32 no = 4; no <= 150; ++no)
    ids.push_back(Store(no, QDate(2009, 1, 25), {{"1001", double(no), 0}, {"1002", 0, double(no)}}));
  // Row 8 on: two rows for each voucher from 记账-4.
  const auto voucherOfRow = [&ids](int row) { return ids[size_t(3 + (row - 8) / 2)]; };
  frmBillCheck* list = ListOf(QStringLiteral("SEARCH"), QStringLiteral("2009-01-01"), QStringLiteral("2009-01-31"));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(Child<QLabel>(list, "lblBillCount")->text(), QStringLiteral("凭证张数：150"));
  SpreadGrid* grid = list->Grid();
  const int last = list->List().RowCount();
  ASSERT_EQ(last, 7 + 2 * 147);

  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
  ASSERT_EQ(grid->CurrentRow(), last);
  // Being the current row is not enough: the row must also have been scrolled into the visible
  // part of the grid.
  EXPECT_TRUE(grid->viewport()->rect().intersects(grid->visualRect(grid->currentIndex())));
  // The Qt model counts rows and columns from 0 while the list counts from 1, hence the two
  // subtractions.
  EXPECT_EQ(grid->model()->data(grid->model()->index(last - 1, kColCredit - 1)).toString(), QStringLiteral("150.00"));
  QTest::keyClick(grid, Qt::Key_Return);
  ASSERT_NE(list->Editor(), nullptr);
  EXPECT_EQ(list->Editor()->property("MasterId").toInt(), ids.back());

  // Back up a few pages, and a double click on a row shown there.
  for (int page = 0; page < 3; ++page) QTest::keyClick(grid, Qt::Key_PageUp);
  // How far three pages go depends on the height of the window, so the row is read from the grid.
  // The two bounds make sure that the cursor left the end and that voucherOfRow may be used.
  const int row = grid->CurrentRow();
  ASSERT_GT(row, 8);
  ASSERT_LT(row, last);
  DoubleClick(list, row);
  ASSERT_NE(list->Editor(), nullptr);
  EXPECT_EQ(list->Editor()->property("MasterId").toInt(), voucherOfRow(row));
  // From row 8 on, vouchers begin on even rows and only that row shows the number, so an odd row
  // looks one row up. Row 205 reads 102 from row 204, and both ids[101] and voucherOfRow(205) name
  // the same voucher. This ties the number on screen to the voucher opened.
  const int no = list->List().Text(row % 2 == 0 ? row : row - 1, kColNo).toInt();
  EXPECT_EQ(ids[size_t(no - 1)], voucherOfRow(row));
  const std::string rows = Rows(list);
  EXPECT_EQ(rows.substr(rows.rfind('\n') + 1), "||1002||150.00|初始");
}

TEST_F(BillList, InReviewModeTheListReviewsItsVouchersAndShowsTheNewStates) {
  bool seen = false;
  WhenModal([&](QWidget* dialog) {
    seen = true;
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("凭证审核"));
    Click(dialog, "btnQuery");
  });
  main->MenuAction(QStringLiteral("MenuBillCheck"))->trigger();
  // Without this check the expectations inside the handler would pass unnoticed if the dialog
  // never came up.
  ASSERT_TRUE(seen);
  frmBillCheck* list = OpenList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(Child<QLabel>(list, "lblTip")->text(), QStringLiteral("凭证审核"));
  Click(list, "btnCheck");
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("审核结束，成功审核3张凭证。")});
  // Status and reviewer are joined into one text per voucher, so "1主管" means status 1 set by 主管.
  // The date limit keeps the later voucher of the fixture out of the result.
  EXPECT_EQ(Value(QStringLiteral("SELECT group_concat(VCH_Status || VCH_Checked, ',') FROM TBL_BillMaster "
                                 "WHERE VCH_EnterDate < '2009-02-01'")),
            QStringLiteral("1主管,1主管,1主管"));
  EXPECT_EQ(list->List().Text(1, kColState), QStringLiteral("已审核"));

  prompter.Clear();
  Click(list, "btnCancelCheck");
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("取审结束，成功取审3张凭证。")});
  EXPECT_EQ(list->List().Text(1, kColState), QStringLiteral("初始"));
}

TEST_F(BillList, BackToTheConditionsHandsEveryConditionBack) {
  frmBillSearch* search = SearchFromMenu();
  ASSERT_NE(search, nullptr);
  Click(search, "btnHightSelect");
  Child<QComboBox>(search, "cbBillType")->setCurrentIndex(1);
  Child<QDateEdit>(search, "DTPickerDateFrom")->setDate(QDate(2009, 1, 5));
  Child<QDateEdit>(search, "DTPickerDateTo")->setDate(QDate(2009, 2, 20));
  Child<QComboBox>(search, "cbStatus")->setCurrentIndex(1);
  const std::pair<const char*, QString> boxes[] = {
      {"txtAccountCode", QStringLiteral("1002")}, {"txtNo", QStringLiteral("2")},
      {"txtEnter", QStringLiteral("adm")},        {"txtPost", QStringLiteral("李")},
      {"txtDepartmentID", QStringLiteral("01")},  {"txtClerkID", QStringLiteral("C1")},
      {"txtCustomerID", QStringLiteral("K9")},    {"txtProjectID", QStringLiteral("P3")},
      {"txtAccName", QStringLiteral("银行")}};
  for (const auto& [box, text] : boxes) Child<QLineEdit>(search, box)->setText(text);
  // The conditions are copied before the query is started, since the dialog is unloaded by it and
  // could not be asked afterwards.
  const BillQuery::BillFilter asked = search->Filter();
  Click(search, "btnQuery");
  frmBillCheck* list = OpenList();
  ASSERT_NE(list, nullptr);

  BillQuery::BillFilter handedBack;
  QString caption;
  // The values are copied out while the dialog is open, and it is then rejected so that the click
  // on btnResearch can return without starting another query.
  WhenModal([&](QWidget* dialog) {
    auto* again = qobject_cast<frmBillSearch*>(dialog);
    ASSERT_NE(again, nullptr);
    handedBack = again->Filter();
    caption = again->windowTitle();
    again->reject();
  });
  Click(list, "btnResearch");
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(LoadedLists(), 0) << "the list went when the conditions came back";
  EXPECT_EQ(caption, QStringLiteral("查询修改"));
  // The filter is flattened to texts so that a mismatch prints its values. A condition added to
  // BillFilter must be added here too, or losing it on the way back would go unnoticed.
  const auto fields = [](const BillQuery::BillFilter& f) {
    return QStringList{f.mode,        QString::number(f.billTypeIndex), f.billType,     f.dateFrom,
                       f.dateTo,      f.accountCode, f.accName,   f.projectId,    f.departmentId,
                       f.customerId,  f.clerkId,     f.no,        f.enter,        f.post,
                       QString::number(f.status)};
  };
  EXPECT_EQ(fields(handedBack), fields(asked));
  // Comparing the two filters alone would also pass if the dialog had dropped a condition both
  // times, so the values themselves are pinned as well.
  EXPECT_EQ(fields(asked).join(u'|'),
            QStringLiteral("SEARCH|1|记账|2009-01-05|2009-02-20|1002|银行|P3|01|K9|C1|2|adm|李|1"));
}

TEST_F(BillList, TheCopyWritesTheTwentyTwoColumnsOfEveryLineToAWorkbook) {
  const QString path = PathOf(QStringLiteral("凭证.xlsx"));
  // The two ports stand in for the save dialog and for opening the finished file, so the test
  // neither waits for a user nor starts another program.
  DesktopPorts::SetSaveFileChooser([&](const QString&, const QString&, const QString&) { return path; });
  DesktopPorts::SetFileOpener([](const QString&) { return true; });
  frmBillCheck* list = ListOf(QStringLiteral("SEARCH"), QStringLiteral("2009-01-01"), QStringLiteral("2009-01-31"));
  ASSERT_NE(list, nullptr);
  Click(list, "cmdCopyData");

  XlsxReader reader;
  ASSERT_TRUE(reader.Open(path)) << reader.Error().toStdString();
  const auto sheet = reader.ReadSheet(0);
  ASSERT_TRUE(sheet.has_value());
  EXPECT_EQ(sheet->Value(1, 1), QStringLiteral("查询修改"));
  EXPECT_EQ(sheet->Value(2, 1), QStringLiteral("凭证张数：3"));
  QStringList header;
  for (int col = 1; col <= sheet->maxColumn; ++col) header << sheet->Value(4, col);
  EXPECT_EQ(header.join(u','),
            QStringLiteral("凭证类型,凭证号,制表日期,摘要,科目编号,科目名称,借方金额,贷方金额,外币借方金额,外币贷方金额,"
                           "汇率,数量借方,数量贷方,单价,部门编号,人员编号,项目编号,往来编号,附单据,制表,记账,状态"));
  // The caption, the count and the column heads take up the first four rows, so line n of the list
  // is row n + 4 of the sheet: row 7 is list row 3, the head of voucher 2. Amounts are read back
  // as 100, not as the 100.00 shown in the grid.
  EXPECT_EQ(sheet->maxRow, 4 + 7) << "one row per voucher line";
  const auto row = [&](int r) {
    QStringList cells;
    for (const int col : {1, 2, 3, 5, 7, 8, 15, 20, 22}) cells << sheet->Value(r, col);
    return cells.join(u'|');
  };
  EXPECT_EQ(row(5).toStdString(), "记账|1|2009-01-10|1001|100|||admin|初始");
  EXPECT_EQ(row(7).toStdString(), "记账|2|2009-01-12|550204|300||01|admin|初始");
  EXPECT_EQ(row(8).toStdString(), "||2009-01-12|1002||200||admin|初始") << "the date stands on every line";
}

// Three voucher pages (2 + 1), two of them to a printed sheet.
TEST_F(BillList, ThePreviewOfVouchersOfSevenAndThreeLinesHasThreePages) {
  std::vector<Line> seven;
  for (int k = 0; k < 6; ++k) seven.push_back({"550204", 10, 0, "01"});
  seven.push_back({"1002", 0, 60});
  Store(2, QDate(2009, 2, 10), seven);
  Store(3, QDate(2009, 2, 11), {{"1001", 5, 0}, {"1002", 0, 3}, {"1002", 0, 2}});
  // The fixture's own February voucher would add to the count and the pages, so only the two
  // stored above are left.
  Exec(QStringLiteral("DELETE FROM TBL_BillMaster WHERE VCH_MasterId = ?"), {february});
  frmBillCheck* list = ListOf(QStringLiteral("PRINT"), QStringLiteral("2009-02-01"), QStringLiteral("2009-02-28"));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(Child<QLabel>(list, "lblBillCount")->text(), QStringLiteral("凭证张数：2"));
  QString pages;
  WhenModal([&](QWidget* preview) {
    pages = Child<QLabel>(preview, "lblPage")->text();
    preview->close();
  });
  Click(list, "btnPrintView");
  // The preview is already closed here. Its sheet can still be read because it is a child of the
  // list, as the next check confirms.
  const GridModel* sheet = frmPrintPreview::SheetPrint();
  ASSERT_EQ(sheet, list->findChild<GridModel*>(QStringLiteral("SheetPrint")));
  QStringList numbers;
  for (int row = 1; row <= sheet->RowCount(); ++row) {
    for (int col = 1; col <= sheet->ColumnCount(); ++col) {
      if (sheet->Text(row, col).contains(QStringLiteral("凭证号："))) numbers << sheet->Text(row, col).simplified();
    }
  }
  EXPECT_EQ(numbers.join(u'|').toStdString(), "凭证号： 002--1/2|凭证号： 002--2/2|凭证号： 003--1/1");
  // Three voucher pages at two to a sheet need two sheets, the second half filled.
  EXPECT_EQ(pages, QStringLiteral("1/2"));
  const Grid::PrintSettings& print = sheet->Print();
  EXPECT_EQ(std::vector<double>({print.marginTop, print.marginLeft, print.marginRight, print.marginBottom}),
            std::vector<double>(4, 0.0));
}

TEST_F(BillList, DirectPrintSaysHowManyVouchersWentOutOrWhereItStopped) {
  frmBillCheck* list = ListOf(QStringLiteral("PRINT"), QStringLiteral("2009-01-01"), QStringLiteral("2009-01-31"));
  ASSERT_NE(list, nullptr);
  PrintDevice::SetPrinterProbe([] { return false; });
  Click(list, "btnPrint");
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("请先连接打印机。")});

  PrintDevice::SetPrinterProbe([] { return true; });
  PrintDevice::Printer().setOutputFormat(QPrinter::PdfFormat);
  // In the second case the first voucher fails, so the message must account for all three: 0
  // printed, 1 failed and 2 left.
  const struct {
    QString file;
    QString message;
  } cases[] = {
      {PathOf(QStringLiteral("voucher.pdf")), QStringLiteral("打印结束，共打印3张凭证。")},
      {PathOf(QStringLiteral("no-such-folder/voucher.pdf")),
       QStringLiteral("打印中止：已打印0张凭证，2009-01期间的记账-1凭证打印失败（无法在文件夹中写入文件：") +
           QDir::toNativeSeparators(PathOf(QStringLiteral("no-such-folder"))) +
           QStringLiteral("），其后2张凭证未打印。")},
      // A file the program keeps is refused before the first voucher, as the refusal it is.
      {PathOf(QStringLiteral("DB/Config/Config.qzr")),
       QStringLiteral("所选文件是本程序的配置数据库，用户和密码都在其中，不能用别的文件替换它：\n") +
           QDir::toNativeSeparators(PathOf(QStringLiteral("DB/Config/Config.qzr"))) + QStringLiteral("\n请选择其它位置。")},
  };
  for (const auto& c : cases) {
    prompter.Clear();
    PrintDevice::Printer().setOutputFileName(c.file);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_F11);  // F11 as the button does
    EXPECT_EQ(prompter.Texts(), QStringList{c.message});
  }
  // The printer's output file holds every voucher, not the last one alone.
  const auto pages = PdfText::Pages(PathOf(QStringLiteral("voucher.pdf")));
  ASSERT_TRUE(pages.has_value());
  const QString text = pages->join(QLatin1Char('\n'));
  for (const char* number : {"凭证号： 001", "凭证号： 002", "凭证号： 003"}) {
    EXPECT_TRUE(text.contains(QString::fromUtf8(number))) << number << "\n" << text.toStdString();
  }
}

TEST_F(BillList, AQueryThatFailsSaysWhyInsteadOfReportingAnEmptyList) {
  // The file itself stays sound and only the query breaks, because a table it reads has lost its
  // name. This keeps the case apart from the damaged years tested below.
  Exec(QStringLiteral("ALTER TABLE TBL_Account RENAME TO TBL_Account_Gone"));
  // No list comes up to stand for vouchers that could not be read.
  EXPECT_EQ(ListOf(QStringLiteral("SEARCH"), QStringLiteral("2009-01-01"), QStringLiteral("2009-01-31")), nullptr);
  EXPECT_EQ(LoadedLists(), 0);
  ASSERT_EQ(prompter.Texts().size(), 1);
  // Only the beginning is compared, since what follows carries the detail of the failure. The log
  // is where the failing function and the table must be named, both in the same entry.
  EXPECT_TRUE(prompter.Texts().front().startsWith(QStringLiteral("凭证查询失败。\r\n读取账套数据文件")))
      << prompter.Texts().front().toStdString();
  EXPECT_NE(prompter.Texts().front(), QStringLiteral("没有可以操作的凭证。"));
  const QStringList log = ReadLines(QStringLiteral("Logs/20090331.log"));
  ASSERT_FALSE(log.isEmpty());
  EXPECT_TRUE(log.last().contains(QStringLiteral("BillQuery.Run")) && log.last().contains(QStringLiteral("TBL_Account")))
      << log.last().toStdString();
}

// The year's file damaged under the running program: 查询 tells the damage and its remedy once, and
// no list comes up that reads as none of the vouchers.
TEST_F(BillList, AQueryOfADamagedYearTellsTheDamageAndOpensNoList) {
  ZeroRootPage(QStringLiteral("TBL_BillDetail"));
  frmBillSearch* search = SearchFromMenu();
  ASSERT_NE(search, nullptr);
  auto* query = Child<QPushButton>(search, "btnQuery");
  ASSERT_NE(query, nullptr);
  // What stands behind the message as it shows.
  prompter.OnShow([this](const ScriptedPrompter::Shown&) { AppWindows::Screenshot(main, QStringLiteral("damaged-query")); });
  QTest::mouseClick(query, Qt::LeftButton);
  QApplication::processEvents();
  prompter.OnShow({});
  EXPECT_EQ(LoadedLists(), 0);
  const QString set = QStringLiteral("星光");
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("凭证查询失败。\r\n账套【星光】的年度文件已损坏，无法读取：") +
                                          PathOf(QStringLiteral("DB/星光/星光_2009.qzr")) +
                                          QStringLiteral("\n账套【星光】的备份文件在文件夹：") + PathOf(QStringLiteral("Back/星光")) +
                                          QStringLiteral("\n请重新登录，在账套管理中选择这个年度，从备份恢复。")});
  // Every label under the main window is searched, so a result list left showing would be found
  // even if it were no longer registered as loaded.
  for (const QLabel* label : main->findChildren<QLabel*>()) {
    EXPECT_FALSE(label->isVisible() && label->text().startsWith(QStringLiteral("凭证张数"))) << label->text().toStdString();
  }
}

// A year damaged under a list already shown: the voucher of a row is neither said to be deleted
// nor said to be missing when its editor opens; the damage is told once and no editor stays open.
TEST_F(BillList, OpeningAVoucherOfAYearDamagedUnderTheListTellsTheDamageAndOpensNoEditor) {
  const QString damaged = QStringLiteral("账套【星光】的年度文件已损坏，无法读取：") +
                          PathOf(QStringLiteral("DB/星光/星光_2009.qzr")) +
                          QStringLiteral("\n账套【星光】的备份文件在文件夹：") + PathOf(QStringLiteral("Back/星光")) +
                          QStringLiteral("\n请重新登录，在账套管理中选择这个年度，从备份恢复。");
  // An editor needs both the voucher and its lines, so each table is damaged in turn and must lead
  // to the same single message.
  for (const char* object : {"TBL_BillMaster", "TBL_BillDetail"}) {
    SCOPED_TRACE(object);
    frmBillCheck* list = ListOf(QStringLiteral("SEARCH"), QStringLiteral("2009-01-01"), QStringLiteral("2009-01-31"));
    ASSERT_NE(list, nullptr);
    // The file as the list read it, its log folded in.
    ASSERT_TRUE(Database::GetValue(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")).has_value());
    const QByteArray pristine = [this]() -> QByteArray {
      QFile file(PathOf(QStringLiteral("DB/星光/星光_2009.qzr")));
      return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    ZeroRootPage(QString::fromUtf8(object));
    prompter.Clear();
    DoubleClick(list, 1);
    QApplication::processEvents();
    const QStringList told = prompter.Texts();
    ASSERT_EQ(told.size(), 1) << told.join(QStringLiteral("\n--\n")).toStdString();
    EXPECT_TRUE(told.first().endsWith(damaged)) << told.first().toStdString();
    EXPECT_EQ(ModWindows::FindLoaded(QStringLiteral("frmBillNew")), nullptr);
    ModWindows::Unload(list);
    QApplication::processEvents();
    // The connection is closed before the file is overwritten, so that no open handle or cached
    // page of the damaged file lasts into the next round, which needs a sound year again.
    Database::CloseConnection();
    QFile file(PathOf(QStringLiteral("DB/星光/星光_2009.qzr")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(pristine), pristine.size());
  }
}

// The editor opened on a stored voucher whose lines the damage keeps from being read never says
// there is no such voucher.
TEST_F(BillList, TheEditorOfAVoucherWhoseLinesCannotBeReadTellsTheDamageNotAMissingVoucher) {
  ZeroRootPage(QStringLiteral("TBL_BillDetail"));
  prompter.Clear();
  // Opened this way the editor does come back, even though its lines are unreadable. What matters
  // is that its one message names the damage.
  ASSERT_NE(OpenStored(second, QStringLiteral("UPDATE")), nullptr);
  QApplication::processEvents();
  const QStringList told = prompter.Texts();
  ASSERT_EQ(told.size(), 1) << told.join(QStringLiteral("\n--\n")).toStdString();
  EXPECT_TRUE(told.first().startsWith(QStringLiteral("凭证无法打开。\r\n账套【星光】的年度文件已损坏，无法读取：")))
      << told.first().toStdString();
}

// A list already shown, queried again over a year damaged under it: the damage is told once, and
// no list stays up emptied of its vouchers, as if the query had found none.
TEST_F(BillList, AListQueriedAgainOverADamagedYearIsNeverLeftEmpty) {
  // The failed re-query may close the list, so a guarded pointer is used: it turns null then and
  // can be tested at the end.
  QPointer<frmBillCheck> list = ListOf(QStringLiteral("CHECK"), QStringLiteral("2009-01-01"), QStringLiteral("2009-01-31"));
  ASSERT_TRUE(list);
  const int rows = list->List().RowCount();
  ASSERT_GT(rows, 0);
  // The list queries again only when it is activated. A second window is put in front so that
  // closing it later brings the list back.
  QWidget* other = OpenStored(second, QStringLiteral("CHECK"));
  ASSERT_NE(other, nullptr);
  ASSERT_TRUE(Database::GetValue(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")).has_value());
  ZeroRootPage(QStringLiteral("TBL_BillDetail"));
  prompter.Clear();
  list->setProperty("IsRefresh", true);
  ModWindows::Unload(other);
  // The second pass handles events that the first one posts, so a repeated message would be
  // counted too.
  QApplication::processEvents();
  QApplication::processEvents();
  const QStringList told = prompter.Texts();
  ASSERT_EQ(told.size(), 1) << told.join(QStringLiteral("\n--\n")).toStdString();
  EXPECT_TRUE(told.first().contains(QStringLiteral("账套【星光】的年度文件已损坏，无法读取："))) << told.first().toStdString();
  // Three outcomes are accepted: the list is gone, it is hidden, or it still shows all its former
  // rows.
  EXPECT_TRUE(!list || !list->isVisible() || list->List().RowCount() == rows) << "an emptied list";
}

TEST_F(BillList, TheListQueriesAgainWhenAWindowSaysVouchersChanged) {
  frmBillCheck* list = ListOf(QStringLiteral("CHECK"), QStringLiteral("2009-01-01"), QStringLiteral("2009-01-31"));
  ASSERT_NE(list, nullptr);
  // The status is changed directly in the database, so the list cannot know of it until it is
  // told.
  Exec(QStringLiteral("UPDATE TBL_BillMaster SET VCH_Status = 1 WHERE VCH_MasterId = ?"), {first});
  // Another window tells it through the registry; the next activation re-queries.
  ModWindows::FindLoaded(QStringLiteral("frmBillCheck"))->setProperty("IsRefresh", true);
  QWidget* other = OpenStored(second, QStringLiteral("CHECK"));
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(list->List().Text(1, kColState), QStringLiteral("初始")) << "not before it is shown";
  ModWindows::Unload(other);
  QApplication::processEvents();
  EXPECT_EQ(list->List().Text(1, kColState), QStringLiteral("已审核"));

  // The vouchers-changed notice does the same.
  Exec(QStringLiteral("UPDATE TBL_BillMaster SET VCH_Status = 0 WHERE VCH_MasterId = ?"), {first});
  other = OpenStored(second, QStringLiteral("CHECK"));
  // The notice is given while the other window is in front, so the list must remember it until its
  // own activation.
  VoucherNotice::Announce();
  ModWindows::Unload(other);
  QApplication::processEvents();
  EXPECT_EQ(list->List().Text(1, kColState), QStringLiteral("初始"));
}

TEST_F(BillList, ThePrintQueryOfTheMainWindowListsForPrintingAndOpensVouchersForReview) {
  bool seen = false;
  WhenModal([&](QWidget* dialog) {
    seen = true;
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("凭证打印"));
    Click(dialog, "btnQuery");
  });
  main->OpenVoucherPrintQuery();
  ASSERT_TRUE(seen);
  frmBillCheck* list = OpenList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(Child<QLabel>(list, "lblTip")->text(), QStringLiteral("凭证打印"));
  EXPECT_TRUE(Child<QPushButton>(list, "btnPrint")->isVisible());
  EXPECT_FALSE(Child<QPushButton>(list, "btnCheck")->isVisible());
  DoubleClick(list, 1);
  ASSERT_NE(list->Editor(), nullptr);
  // The mode of the list decides the mode of the editor: a list for printing opens vouchers in
  // CHECK, while SEARCH opens them in UPDATE and UNPOST in UNPOST.
  EXPECT_EQ(list->Editor()->property("Mode").toString(), QStringLiteral("CHECK"));
}

}  // namespace
