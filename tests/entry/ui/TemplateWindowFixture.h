#pragma once

#include <QAbstractButton>
#include <QTreeWidget>

#include "accounts/ui/frmAccountSelect.h"
#include "vouchers/ui/BillEditorFixture.h"

// The steps the template windows' tests share: a button pressed as the user presses it, and the
// account picker answered.
class TemplateWindowFixture : public BillEditorFixture {
 protected:
  static void Click(QWidget* window, const char* button) {
    auto* b = Child<QAbstractButton>(window, button);
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->isVisible() && b->isEnabled()) << button;
    b->click();
    QApplication::processEvents();
  }
  // The next account picker takes the leaf of that code, or is cancelled for nullptr.
  static void WhenPicker(const char* code) {
    WhenModal([code](QWidget* modal) {
      auto* picker = qobject_cast<frmAccountSelect*>(modal);
      ASSERT_NE(picker, nullptr) << modal->objectName().toStdString();
      if (!code) {
        picker->reject();
        return;
      }
      auto* tree = Child<QTreeWidget>(picker, "TreeView1");
      QTreeWidgetItem* item =
          tree->findItems(QString::fromLatin1(code), Qt::MatchStartsWith | Qt::MatchRecursive).value(0);
      ASSERT_NE(item, nullptr) << code;
      tree->setCurrentItem(item);
      picker->Submit();
    });
  }
};
