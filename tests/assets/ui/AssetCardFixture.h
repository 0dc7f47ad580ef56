#pragma once

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>

#include "assets/GLInfo.h"
#include "data/Amount.h"
#include "widgets/ui/WindowHelpers.h"
#include "assets/ui/frmGDZCEdit.h"
#include "data/Messages.h"
#include "vouchers/ui/BillEditorFixture.h"

// The editor's set (星光 2009, started on 2009-01-01, current period 1) with the template's code
// lists, for the asset card window as its openers show it.
class AssetCardFixture : public BillEditorFixture {
 protected:
  void SetUp() override {
    BillEditorFixture::SetUp();
    if (HasFatalFailure()) return;
    ModAccount::FillAccountFullNames();
  }

  // The card window as the asset list and the opening sheet open it: by name, with its properties.
  static frmGDZCEdit* Open(const QString& mode, const QString& caption, const QString& code = QString()) {
    QWidget* editor = ModWindows::Create(QStringLiteral("frmGDZCEdit"), nullptr);
    EXPECT_NE(editor, nullptr);
    if (!editor) return nullptr;
    editor->setProperty("Mode", mode);
    editor->setProperty("FrmCaption", caption);
    editor->setProperty("GDZCId", code);
    editor->setWindowTitle(caption);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->show();
    QApplication::processEvents();
    return qobject_cast<frmGDZCEdit*>(ModWindows::FindLoaded(QStringLiteral("frmGDZCEdit")));
  }

  static QLineEdit* BoxOf(QWidget* card, const char* name) { return Child<QLineEdit>(card, name); }

  // Chooses the entry of a list as a click does.
  static void Choose(QWidget* card, const char* list, const QString& text) {
    auto* combo = Child<QComboBox>(card, list);
    ASSERT_NE(combo, nullptr);
    int index = combo->findText(text);
    if (index < 0) {
      for (int i = 0; i < combo->count() && index < 0; ++i) {
        if (combo->itemText(i).startsWith(text)) index = i;
      }
    }
    ASSERT_GE(index, 0) << list << " " << text.toStdString();
    combo->setCurrentIndex(index);
    Q_EMIT combo->activated(index);
  }

  // Types into a box as the user does: the box takes the focus, the keys arrive, Tab leaves it.
  static void TypeInto(QWidget* card, const char* box, const QString& text) {
    QWidget* target = card->findChild<QWidget*>(QString::fromLatin1(box));
    ASSERT_NE(target, nullptr) << box;
    target->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    // What Tab into a box does: the old text is selected, so typing replaces it.
    if (auto* line = qobject_cast<QLineEdit*>(target)) line->selectAll();
    Type(text);
    Key(Qt::Key_Tab);
    QApplication::processEvents();
  }

  // Everything a new card needs, from the code to the expense account.
  static void FillNewCard(QWidget* card, const QString& code, const QString& cost) {
    TypeInto(card, "txtGDZCId", code);
    TypeInto(card, "txtGDZCName", QStringLiteral("车床"));
    Choose(card, "ComboGDZCType", QStringLiteral("机器设备"));
    Choose(card, "ComboGDZCAddType", QStringLiteral("购入"));
    Choose(card, "ComboGDZCUseType", QStringLiteral("在用"));
    Choose(card, "ComboGDZCAccCode", QStringLiteral("1501"));
    Choose(card, "ComboLJZJAccCode", QStringLiteral("1502"));
    Child<QTabWidget>(card, "SSTabGDZC")->setCurrentIndex(1);
    if (!cost.isEmpty()) TypeInto(card, "txtRZYZ", cost);
    TypeInto(card, "txtAccCode", QStringLiteral("550101"));
  }

  static QString Stored(const QString& code, const QString& columns) {
    return Value(QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM TBL_GLInfo WHERE GLI_GDZCId = ?"),
                 {DbValue(code)});
  }
  static int Cards() { return Value(QStringLiteral("SELECT count(*) FROM TBL_GLInfo")).toInt(); }

  static void StoreCard(const QString& id, const QString& in, double cost, int addBill) {
    ClsGLInfo card;
    card.GDZCId = id;
    card.GDZCName = QStringLiteral("货车");
    card.GDZCType = Value(QStringLiteral("SELECT KND_ID FROM TBL_Kind WHERE KND_Name = '运输设备'")).toInt();
    card.GDZCAddType = Value(QStringLiteral("SELECT KND_ID FROM TBL_Kind WHERE KND_Name = '购入'")).toInt();
    card.GDZCUseType = Value(QStringLiteral("SELECT KND_ID FROM TBL_Kind WHERE KND_Name = '在用'")).toInt();
    card.GDZCInDate = in;
    card.GDZCAccCode = QStringLiteral("1501");
    card.LJZJAccCode = QStringLiteral("1502");
    card.ZJFYAccCode = QStringLiteral("550101");
    // 运输设备's 5 % over four years, with the figures the card window works out from them.
    card.RZYZ = cost;
    card.YJJCZL = QStringLiteral("5");
    card.UseMonth = 48;
    card.YJJCZ = Amount::Round(cost * 0.05);
    card.MonthZJE = Amount::Round(cost * 0.95 / 48);
    card.LastMonthZJE = Amount::Round(cost - 47 * card.MonthZJE - card.YJJCZ);
    card.MonthZJL = QStringLiteral("1.9792");
    ASSERT_TRUE(card.Save(ClsGLInfo::SaveMode::AddNew));
    Exec(QStringLiteral("UPDATE TBL_GLInfo SET GLI_GDZCAddBillId = ? WHERE GLI_GDZCId = ?"), {addBill, id});
  }
};
