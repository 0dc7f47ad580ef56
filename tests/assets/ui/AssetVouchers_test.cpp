// The vouchers an asset card names, seen from the windows: the list keeps a card whose vouchers the
// books still need, and the voucher editor does not reverse a card's voucher.

#include <QAbstractItemView>

#include "AssetListFixture.h"

namespace {

class AssetVouchers : public AssetListFixture {
 protected:
  // What the user may do in the editor: every toolbar entry and every header box, on or off.
  static QStringList Controls(QWidget* bill) {
    QStringList states;
    for (const QAction* action : bill->findChildren<QAction*>()) {
      if (action->objectName().isEmpty()) continue;
      states << action->objectName() + QLatin1Char(':') + QString::number(action->isEnabled()) +
                    QString::number(action->isVisible());
    }
    for (const QWidget* box : bill->findChildren<QWidget*>()) {
      if (!box->inherits("QLineEdit") && !box->inherits("QComboBox") && !box->inherits("QDateEdit")) continue;
      if (box->objectName().isEmpty() || box->objectName().startsWith(QLatin1String("qt_"))) continue;
      states << box->objectName() + QLatin1Char(':') + QString::number(box->isEnabled());
    }
    if (const auto* grid = bill->findChild<QAbstractItemView*>(QStringLiteral("WorkSheet"))) {
      states << QStringLiteral("WorkSheet:") + QString::number(int(grid->editTriggers()));
    }
    return states;
  }

  // Every voucher "id:no:status", the cards "code:clean:acquisition:disposal".
  static QString Books() {
    return Value(QStringLiteral(
        "SELECT (SELECT group_concat(v, ' ') FROM (SELECT VCH_MasterId || ':' || VCH_No || ':' || VCH_Status AS v FROM "
        "TBL_BillMaster ORDER BY VCH_MasterId)) || ' | ' || (SELECT group_concat(c, ' ') FROM (SELECT GLI_GDZCId || ':' "
        "|| GLI_IsClean || ':' || GLI_GDZCAddBillId || ':' || GLI_GDZCCutBillId AS c FROM TBL_GLInfo ORDER BY "
        "GLI_GDZCId))"));
  }
};

// The list keeps a card whose vouchers the books still need: refused before the question, with
// nothing to confirm; and where another copy of the program makes it such a card while the
// question is open, refused after it in the same words, by the delete's judgement inside its write.
TEST_F(AssetVouchers, TheListKeepsACardWhoseVouchersTheBooksStillNeed) {
  frmGDZCList* list = OpenList();
  ASSERT_NE(list, nullptr);
  // A second voucher of the month: the reversal of the acquisition voucher, or the card's disposal.
  const qint32 other = StoreVoucher(2, 2);
  struct Case {
    const char* name;
    const char* apply;  // %1 the acquisition voucher, %2 the other voucher
    const char* undo;
    bool atQuestion;  // applied while the question is open, else before the click
    const char* message;
    int icon;
  };
  const char* reverse = "UPDATE TBL_BillMaster SET VCH_RelatedID = %1, VCH_RedBlue = 1 WHERE VCH_MasterId = %2";
  const char* unreverse = "UPDATE TBL_BillMaster SET VCH_RelatedID = NULL, VCH_RedBlue = 0 WHERE VCH_MasterId = %2";
  const char* dispose = "UPDATE TBL_GLInfo SET GLI_IsClean = 1, GLI_GDZCCutBillId = %2 WHERE GLI_GDZCId = 'K02'";
  const char* undispose = "UPDATE TBL_GLInfo SET GLI_IsClean = 0, GLI_GDZCCutBillId = 0 WHERE GLI_GDZCId = 'K02'";
  const char* reversed = "凭证[记账-001]已被冲销，请先删除冲销凭证。";
  const char* disposed = "该固定资产已清理，不能删除。";
  const Case cases[] = {
      {"acquisition voucher reversed", reverse, unreverse, false, reversed, Msg::Exclamation},
      {"disposed after a reopened month", dispose, undispose, false, disposed, Msg::Exclamation},
      {"the card unread", "ALTER TABLE TBL_GLInfo RENAME COLUMN GLI_GDZCCutBillId TO Unread",
       "ALTER TABLE TBL_GLInfo RENAME COLUMN Unread TO GLI_GDZCCutBillId", false, "删除失败。", Msg::Information},
      {"reversed while asked", reverse, unreverse, true, reversed, Msg::Exclamation},
      {"disposed of while asked", dispose, undispose, true, disposed, Msg::Exclamation},
      {"its month closed while asked", "UPDATE TBL_Range SET Flag = 1 WHERE Range = 1",
       "UPDATE TBL_Range SET Flag = 0 WHERE Range = 1", true, "该固定资产的凭证所在期间已结账，不能删除。",
       Msg::Exclamation},
  };
  const QString question = QStringLiteral("确定删除该记录吗？");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString before = Books();
    const QStringList rows = Rows(list);
    const auto run = [&](const char* sql) {
      QString text = QString::fromLatin1(sql);
      Exec(text.replace(QLatin1String("%1"), QString::number(acquisition))
               .replace(QLatin1String("%2"), QString::number(other)));
    };
    if (c.atQuestion) {
      prompter.OnShow([&](const ScriptedPrompter::Shown& shown) {
        if (shown.text == question) run(c.apply);
      });
    } else {
      run(c.apply);
    }
    Select(list, QStringLiteral("K02"));
    prompter.Clear();
    prompter.Answer(Msg::OK);
    Click(list, "cmdDelete");
    prompter.OnShow({});
    prompter.ClearAnswers();
    run(c.undo);
    QStringList told;
    if (c.atQuestion) told << question;
    told << QString::fromUtf8(c.message);
    EXPECT_EQ(prompter.Texts().join(QLatin1Char('\n')).toStdString(), told.join(QLatin1Char('\n')).toStdString());
    EXPECT_EQ(prompter.Messages().back().icon, c.icon);
    EXPECT_EQ(Books().toStdString(), before.toStdString());
    EXPECT_EQ(Rows(list).join(QLatin1Char('\n')).toStdString(), rows.join(QLatin1Char('\n')).toStdString());
  }
}

TEST_F(AssetVouchers, TheEditorSaysOnceThatItDoesNotReverseAnAssetVoucherAndChangesNothing) {
  Exec(QStringLiteral("UPDATE TBL_BillMaster SET VCH_Status = 2, VCH_Checked = '张三', VCH_Post = '李四' "
                      "WHERE VCH_MasterId = ?"),
       {acquisition});
  frmBillNew* bill = OpenStored(acquisition, QStringLiteral("UNPOST"));
  ASSERT_NE(bill, nullptr);
  QAction* modify = Entry(bill, "Modify");
  ASSERT_TRUE(modify && modify->isEnabled() && modify->isVisible());
  const QStringList controls = Controls(bill);
  const QStringList shown = Everything(bill);
  const QString books = Books();
  prompter.Clear();

  bill->Grid()->setFocus();
  Key(Qt::Key_F10);
  QApplication::processEvents();

  EXPECT_EQ(prompter.Texts().join(QLatin1Char('\n')).toStdString(), "该凭证是固定资产凭证，不能冲销。");
  EXPECT_EQ(Controls(bill).join(QLatin1Char(' ')).toStdString(), controls.join(QLatin1Char(' ')).toStdString());
  EXPECT_EQ(Everything(bill).join(QLatin1Char('\n')).toStdString(), shown.join(QLatin1Char('\n')).toStdString());
  EXPECT_EQ(Books().toStdString(), books.toStdString());
  EXPECT_FALSE(bill->IsChanged());
}

}  // namespace
