#pragma once

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QMdiSubWindow>

#include "assets/GLInfo.h"
#include "assets/ui/frmGDZCCut.h"
#include "assets/ui/frmGDZCList.h"
#include "vouchers/VoucherSheet.h"
#include "vouchers/ui/BillEditorFixture.h"

// The editor's set (星光 2009, current period 1) with four cards:
//   K01 车床   entered 2008-06-15, in use           (an earlier year: may be disposed of)
//   K02 货车   entered 2009-01-10, acquisition voucher 20 (this period: may be deleted)
//   K03 电脑   entered 2009-02-01                  (a later period: not listed)
//   K04 空调   entered 2008-03-01, disposed
class AssetListFixture : public BillEditorFixture {
 protected:
  void SetUp() override {
    BillEditorFixture::SetUp();
    if (HasFatalFailure()) return;
    ModAccount::FillAccountFullNames();
    StoreCard(QStringLiteral("K01"), QStringLiteral("车床"), QStringLiteral("2008-06-15"), 6000);
    StoreCard(QStringLiteral("K02"), QStringLiteral("货车"), QStringLiteral("2009-01-10"), 80000);
    StoreCard(QStringLiteral("K03"), QStringLiteral("电脑"), QStringLiteral("2009-02-01"), 5000);
    StoreCard(QStringLiteral("K04"), QStringLiteral("空调"), QStringLiteral("2008-03-01"), 3000);
    Exec(QStringLiteral("UPDATE TBL_GLInfo SET GLI_IsClean = 1, GLI_GDZCCutDate = '2008-12-31' WHERE GLI_GDZCId = 'K04'"));
    acquisition = StoreVoucher(1, 0, QStringLiteral("admin"), 80000);
    Exec(QStringLiteral("UPDATE TBL_GLInfo SET GLI_GDZCAddBillId = ? WHERE GLI_GDZCId = 'K02'"), {acquisition});
  }

  static void StoreCard(const QString& id, const QString& name, const QString& in, double cost) {
    ClsGLInfo card;
    card.GDZCId = id;
    card.GDZCName = name;
    card.GDZCType = 2;
    card.GDZCInDate = in;
    card.GDZCEndDate = QStringLiteral("2013-12-31");
    card.GDZCAccCode = QStringLiteral("1501");
    card.LJZJAccCode = QStringLiteral("1502");
    card.ZJFYAccCode = QStringLiteral("550101");
    card.RZYZ = cost;
    card.YJJCZL = QStringLiteral("5");
    card.UseMonth = 60;
    ASSERT_TRUE(card.Save(ClsGLInfo::SaveMode::AddNew));
  }

  // 固定资产清单 as the menu opens it.
  frmGDZCList* OpenList() {
    QAction* action = main->MenuAction(QStringLiteral("MenuGDZCList"));
    EXPECT_TRUE(action && action->isEnabled());
    if (action) action->trigger();
    QApplication::processEvents();
    return qobject_cast<frmGDZCList*>(ModWindows::FindLoaded(QStringLiteral("frmGDZCList")));
  }

  static SpreadGrid* Grid(QWidget* list) { return Child<SpreadGrid>(list, "fpSpread1"); }

  // The grid's rows, the cells trimmed and joined by "|".
  static QStringList Rows(QWidget* list) {
    const GridModel& grid = Grid(list)->Model();
    QStringList rows;
    for (int r = 1; r <= grid.RowCount(); ++r) {
      QStringList cells;
      for (int c = 1; c <= grid.ColumnCount(); ++c) cells << grid.Text(r, c).trimmed();
      rows << cells.join(QLatin1Char('|'));
    }
    return rows;
  }

  // The row of the card made the active row.
  static void Select(QWidget* list, const QString& code) {
    SpreadGrid* grid = Grid(list);
    for (int r = 1; r <= grid->Model().RowCount(); ++r) {
      if (grid->Model().Text(r, 1).trimmed() == code) {
        grid->SetCurrentCell(r, 1);
        return;
      }
    }
    ADD_FAILURE() << "no row for " << code.toStdString();
  }

  static void Click(QWidget* window, const char* button) {
    auto* b = Child<QPushButton>(window, button);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->isEnabled()) << button;
    b->click();
    QApplication::processEvents();
  }

  static frmGDZCCut* Disposal() {
    return qobject_cast<frmGDZCCut*>(ModWindows::FindLoaded(QStringLiteral("frmGDZCCut")));
  }

  // 资产减少 on the card's row: the disposal window it opened.
  static frmGDZCCut* OpenDisposal(QWidget* list, const QString& code) {
    Select(list, code);
    Click(list, "cmdGDZCCut");
    return Disposal();
  }

  static QString CardState(const QString& id) {
    return Value(QStringLiteral("SELECT GLI_IsClean || '|' || ifnull(GLI_GDZCCutDate, '') || '|' || GLI_GDZCCutType || "
                                "'|' || GLI_GDZCCutBillId FROM TBL_GLInfo WHERE GLI_GDZCId = ?"),
                 {id});
  }

  qint32 acquisition = 0;
};
