// The new-set dialog's main road: its defaults, the cascading region lists, the currency rule,
// and a creation through OK.

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QRadioButton>
#include <gtest/gtest.h>

#include "accountsets/WrapFiles.h"
#include "accountsets/ui/frmCreateWrap.h"
#include "support/AccountSetFolder.h"

namespace {

// Opens the new-set dialog on the account folder fixture and works its widgets through the
// references in Form(). Changes made to a field run the dialog's own handlers, so the checks read
// the dependent fields straight afterwards. Creation goes through the OK button, with the question
// answered from the prompter's queue and the result read back from the list of years.
class NewSetDialogTest : public AccountSetFolder {};

TEST_F(NewSetDialogTest, StartsWithTheDefaultsAndTheFirstRegionOfEachList) {
  frmCreateWrap dialog;
  const WrapInfoForm& f = dialog.Form();
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("新建账套"));
  EXPECT_EQ(f.txtAccLen->text(), QStringLiteral("4-2-2-2"));
  EXPECT_EQ(f.DTPickerZTQYRQ->date(), QDate(2009, 3, 1));
  EXPECT_EQ(f.txtKJND->text(), QStringLiteral("2009"));
  EXPECT_EQ(f.ComboIndustry->currentText(), QStringLiteral("餐饮服务业"));
  EXPECT_TRUE(f.lblIndustryRemark->text().startsWith(QStringLiteral("行业说明：饭店")));
  EXPECT_EQ(f.comProvince->currentText(), QStringLiteral("北京市"));
  EXPECT_EQ(f.comArea->currentText(), QStringLiteral("东城区"));
  // Changing the province refills the city and area lists beneath it, and each goes back to its
  // first entry.
  f.comProvince->setCurrentIndex(f.comProvince->findText(QStringLiteral("河北省")));
  EXPECT_EQ(f.comCity->currentText(), QStringLiteral("石家庄市"));
  EXPECT_EQ(f.comArea->currentIndex(), 0);

  EXPECT_EQ(f.txtBWBName->text(), QStringLiteral("人民币"));
  EXPECT_FALSE(f.txtBWBName->isEnabled());
  // The code is matched by case: "usd" is unknown, so the name is emptied and opened for typing,
  // while "USD" fills in the name itself.
  f.ComboBWBCode->setEditText(QStringLiteral("usd"));
  EXPECT_TRUE(f.txtBWBName->text().isEmpty());
  EXPECT_TRUE(f.txtBWBName->isEnabled());
  f.ComboBWBCode->setEditText(QStringLiteral("USD"));
  EXPECT_EQ(f.txtBWBName->text(), QStringLiteral("美元"));

  // Of the seven keys typed, the asterisk, the apostrophe and the full stop are dropped, which
  // leaves abcd.
  QTest::keyClicks(f.txtWrapName, QStringLiteral("a*b'c.d"));
  EXPECT_EQ(f.txtWrapName->text(), QStringLiteral("abcd"));
}

// The network's way to the templates is chosen, and offered, only while a service is set up:
// offline the templates come from the template folder.
TEST_F(NewSetDialogTest, TheNetworkTemplatesAreOfferedOnlyWithAService) {
  for (const bool online : {false, true}) {
    SCOPED_TRACE(online ? "online" : "offline");
    // Must come before the dialog is built, and each round builds a new one to take up the
    // setting.
    ConfigureService(online ? QStringLiteral("http://127.0.0.1:9/") : QString());
    frmCreateWrap dialog;
    EXPECT_EQ(dialog.Form().optNet->isChecked(), online);
    EXPECT_EQ(dialog.Form().optNet->isEnabled(), online);
  }
  // The loop ends with a service set up, so it is cleared again here.
  ConfigureService(QString());
}

TEST_F(NewSetDialogTest, OkCreatesTheSetAndCloses) {
  frmCreateWrap dialog;
  const WrapInfoForm& f = dialog.Form();
  f.txtWrapName->setText(QStringLiteral("新公司"));
  f.DTPickerZTQYRQ->setDate(QDate(2009, 4, 1));
  // Queued before the click, because the question is asked while the click is being handled.
  prompter.Answer(Msg::Yes);  // the start date is right
  QTest::mouseClick(f.cmdDone, Qt::LeftButton);
  EXPECT_EQ(prompter.Texts(),
            (QStringList{QStringLiteral("当前默认日期是否为建帐日期？"), QStringLiteral("新建账套成功。")}));
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(ModAccountWrap::GetWrapYears(QStringLiteral("新公司")), QStringList{QStringLiteral("2009")});
}

}  // namespace
