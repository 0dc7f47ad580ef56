// A book or statement window whose reading met a year damaged while the program has it open: its
// print preview and its workbook never carry the book as if it were empty or partial, and each
// press tells the damage once with its remedy.

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "auxiliary/ui/frmAccFZHS.h"
#include "auxiliary/ui/frmCurrentAccountReport.h"
#include "books/ui/frmDetail.h"
#include "books/ui/frmGenLed.h"
#include "books/ui/frmRest.h"
#include "books/ui/frmTrialBalance.h"
#include "grid/ui/PrintDevice.h"
#include "report/DesktopPorts.h"
#include "statements/ui/frmAsset.h"
#include "statements/ui/frmprofit.h"
#include "support/DamagedBooks.h"
#include "support/PreviewPrint.h"

namespace {

class DamagedBookOutput : public DamagedBooks {
 protected:
  void TearDown() override {
    DesktopPorts::SetSaveFileChooser({});
    DesktopPorts::SetFileOpener({});
    PrintDevice::SetPrinterProbe({});
    DamagedBooks::TearDown();
  }

  // A new act of the user: the damage may be told again.
  void NextAct() {
    QApplication::processEvents();
    prompter.Clear();
  }

  static void Press(QWidget* window, const char* button) {
    auto* control = window->findChild<QPushButton*>(QString::fromLatin1(button));
    ASSERT_NE(control, nullptr) << button;
    control->click();
    QApplication::processEvents();
  }

  // 打印预览(&P): whether a preview came up.
  static bool Previewed(QWidget* window) {
    PrintDevice::SetPrinterProbe([] { return true; });
    bool previewed = false;
    PreviewPrint::WhenPreview([&previewed](QWidget* preview) {
      previewed = true;
      preview->close();
    });
    Press(window, "cmdPrint");
    // A preview that never came up leaves its watch behind; it must not meet a later one.
    for (QTimer* watch : qApp->findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly)) watch->deleteLater();
    return previewed;
  }

  // 复制数据到Excel(&C) to `path`: whether a workbook was written there.
  static bool Exported(QWidget* window, const QString& path) {
    QFile::remove(path);
    DesktopPorts::SetFileOpener([](const QString&) { return true; });
    DesktopPorts::SetSaveFileChooser([path](const QString&, const QString&, const QString&) { return path; });
    Press(window, "cmdCopyData");
    return QFile::exists(path);
  }
};

struct DamagedBook {
  const char* object;  // the table or index whose page is zeroed
  const char* name;
  std::function<BookWindow*()> make;
};

TEST_F(DamagedBookOutput, ABookWhoseReadMetTheDamageIsNeitherPreviewedNorExported) {
  const DamagedBook books[] = {
      {"TBL_BillDetail", "科目余额表",
       [] {
         Books::BalanceTableQuery query;
         query.EndMonth = 4;
         return new frmRest(query);
       }},
      {"TBL_BillDetail", "试算平衡表",
       [] {
         Books::TrialBalanceQuery query;
         query.stDate = QDate(2009, 1, 1);
         query.EndDate = QDate(2009, 1, 31);
         return new frmTrialBalance(query);
       }},
      {"TBL_BillDetail", "总分类账",
       [] {
         Books::GeneralLedgerQuery query;
         query.EndMonth = 4;
         return new frmGenLed(query);
       }},
      {"TBL_BillDetail", "明细账",
       [] {
         Books::LedgerQuery query;
         query.AccCode = QStringLiteral("1001");
         query.acccodeto = QStringLiteral("1002");
         query.EndMonth = 4;
         query.SelectedDate = QStringLiteral("2009-01-01");
         query.AccountRange = QStringList{QStringLiteral("1001"), QStringLiteral("100201")};
         return new frmDetail(query);
       }},
      {"TBL_Account", "资产负债表",
       [] {
         auto* sheet = new frmAsset;
         sheet->SetRange(QStringLiteral("4"));
         return sheet;
       }},
      {"TBL_Account", "利润表",
       [] {
         auto* sheet = new frmprofit;
         sheet->SetRange(QStringLiteral("4"));
         return sheet;
       }},
      {"TBL_AccountWrapInfo", "辅助核算余额表",
       [] {
         AuxiliaryChoice choice;
         choice.mintSort = 1;
         choice.mstrAccCode = QStringLiteral("1131");
         return new frmAccFZHS(choice);
       }},
      {"TBL_Account", "往来对帐单",
       [] {
         auto* statement = new frmCurrentAccountReport;
         statement->setAccCode(QStringLiteral("1131"));
         statement->setBType(QStringLiteral("往来单位"));
         statement->setRange(QDate(2009, 4, 30));
         return statement;
       }},
  };
  const QString workbook = PathOf(QStringLiteral("book.xlsx"));
  for (const DamagedBook& book : books) {
    SCOPED_TRACE(std::string(book.object) + ", " + book.name);
    // The window is made as its dialog makes it, and the page is damaged before the window reads.
    const std::unique_ptr<BookWindow> window(book.make());
    Damage(QString::fromUtf8(book.object));
    EXPECT_FALSE(window->Load());
    ExpectToldOnce();
    NextAct();
    EXPECT_FALSE(Previewed(window.get()));
    ExpectToldOnce();
    NextAct();
    EXPECT_FALSE(Exported(window.get(), workbook));
    ExpectToldOnce();
    NextAct();
  }
}

// The detail ledger prints every account of its query, each read again for the print: an account
// the damage keeps from being read leaves no preview of the others.
TEST_F(DamagedBookOutput, TheDetailLedgersPrintOfEveryAccountMeetingTheDamageShowsNoPreview) {
  Books::LedgerQuery query;
  query.AccCode = QStringLiteral("1001");
  query.acccodeto = QStringLiteral("1002");
  query.EndMonth = 4;
  query.SelectedDate = QStringLiteral("2009-01-01");
  query.AccountRange = QStringList{QStringLiteral("1001"), QStringLiteral("100201")};
  frmDetail window(query);
  ASSERT_TRUE(window.Load());
  ASSERT_GT(window.Sheet().RowCount(), 0);
  Damage(QStringLiteral("TBL_BillDetail"));
  EXPECT_FALSE(Previewed(&window));
  ExpectToldOnce();
}

// The set's record damaged before the book is made: the window reads the year as it is built and
// again as it fills, all in one act of the user, which tells the damage once.
TEST_F(DamagedBookOutput, ABookMadeOverADamagedSetRecordTellsTheDamageOnce) {
  const DamagedBook books[] = {
      {"TBL_AccountWrapInfo", "辅助核算余额表",
       [] {
         AuxiliaryChoice choice;
         choice.mintSort = 1;
         choice.mstrAccCode = QStringLiteral("1131");
         return new frmAccFZHS(choice);
       }},
      {"TBL_AccountWrapInfo", "资产负债表",
       [] {
         auto* sheet = new frmAsset;
         sheet->SetRange(QStringLiteral("4"));
         return sheet;
       }},
  };
  for (const DamagedBook& book : books) {
    SCOPED_TRACE(std::string(book.object) + ", " + book.name);
    Damage(QString::fromUtf8(book.object));
    prompter.Clear();
    const std::unique_ptr<BookWindow> window(book.make());
    EXPECT_FALSE(window->Load());
    ExpectToldOnce();
    NextAct();
  }
}

// The statement's print names its account in its header: a chart the damage keeps from being read
// leaves no preview headed by an empty name.
TEST_F(DamagedBookOutput, TheStatementsPrintOfAnAccountTheDamageKeepsUnreadShowsNoPreview) {
  frmCurrentAccountReport statement;
  statement.setAccCode(QStringLiteral("1131"));
  statement.setBType(QStringLiteral("往来单位"));
  statement.setRange(QDate(2009, 4, 30));
  ASSERT_TRUE(statement.Load());
  Damage(QStringLiteral("TBL_Account"));
  prompter.Clear();
  EXPECT_FALSE(Previewed(&statement));
  ExpectToldOnce();
}

}  // namespace
