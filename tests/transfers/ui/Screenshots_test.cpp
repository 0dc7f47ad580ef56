// Pictures of the transfer windows, saved when QUORVANE_SCREENSHOTS names a folder: the scheme
// list, a stored scheme in the editor with its period chooser open, and 公式定义 for an account
// that keeps quantities. They are for looking at, not assertions.

#include "TransferFixture.h"

namespace {

class TransferScreenshots : public TransferFixture {};

TEST_F(TransferScreenshots, ListEditorAndFormula) {
  StoreScheme(QStringLiteral("结转办公费"));
  StoreScheme(QStringLiteral("结转管理费用"));
  OnList([](frmAutoBill* list) {
    QApplication::processEvents();
    AppWindows::Screenshot(list, QStringLiteral("frmAutoBillList"));
  });

  auto editor = Editor(QStringLiteral("修改自动转账"), 1);
  Child<QLineEdit>(editor.get(), "txtRanges")->setFocus();
  QApplication::processEvents();
  AppWindows::Screenshot(editor.get(), QStringLiteral("frmAutoBillEditChooser"));
  editor.reset();

  Exec(QStringLiteral("UPDATE TBL_Account SET ACC_Quantity = 1 WHERE ACC_Code = '1243'"));
  const std::optional<ClsAccount> account = ModAccount::GetAccount(QStringLiteral("1243"));
  ASSERT_TRUE(account.has_value());
  FrmFormula formula(*account);
  formula.SetFormulas(QStringLiteral("<1243.QM>*0.5"), QStringLiteral("10"));
  formula.show();
  QApplication::processEvents();
  AppWindows::Screenshot(&formula, QStringLiteral("FrmFormulaQuantity"));
  SUCCEED();
}

}  // namespace
