// Pictures of the code-list window over the asset categories and of the category dialog changing
// one, saved when QUORVANE_SCREENSHOTS names a folder. They are for looking at, not assertions.

#include <QApplication>
#include <QListWidget>
#include <gtest/gtest.h>

#include "app/ui/AppWindows.h"
#include "assets/CommonKind.h"
#include "assets/ui/frmType.h"
#include "assets/ui/KindEditDialog.h"
#include "support/TempProgramFolder.h"

namespace {

class CodeListScreenshots : public TempProgramFolder {};

TEST_F(CodeListScreenshots, TheCategoryListAndItsDialog) {
  ASSERT_TRUE(OpenDemoSet());
  frmType window;
  window.setTypeValue(QStringLiteral("GDZCType"));
  window.show();
  window.findChild<QListWidget*>(QStringLiteral("ListType"))->setCurrentRow(1);
  QApplication::processEvents();
  AppWindows::Screenshot(&window, QStringLiteral("frmType"));

  const ModCommonKind::KindList coll = ModCommonKind::GetKindColl(ClsCommonKind::AssetCategories).value();
  ASSERT_FALSE(coll.empty());
  frmGDZCTypeEdit editor;
  editor.SetColl(coll);
  editor.SetKind(coll.front());
  editor.Load();
  editor.setWindowTitle(QStringLiteral("修改固定资产类别"));
  editor.show();
  QApplication::processEvents();
  AppWindows::Screenshot(&editor, QStringLiteral("frmGDZCTypeEdit"));

  frmGDZCAddTypeEdit method;
  method.SetColl(ModCommonKind::GetKindColl(ClsCommonKind::AcquisitionMethods).value());
  method.Load();
  method.setWindowTitle(QStringLiteral("新增固定资产增加方式"));
  method.show();
  QApplication::processEvents();
  AppWindows::Screenshot(&method, QStringLiteral("frmGDZCAddTypeEdit"));
  SUCCEED();
}

}  // namespace
