// A record whose stored texts are longer than its edit dialog's boxes take by typing (kept by an
// earlier version, imported, or written by another window) opens whole in the dialog, and the
// save either refuses it with its own length rule or writes it back whole: never a cut text, and
// never an update aimed at a cut id.

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

#include "accounts/ChartFixture.h"
#include "app/ui/AppWindows.h"
#include "masterdata/ui/frmClerkShow.h"
#include "masterdata/ui/frmCustomerInfo.h"
#include "masterdata/ui/frmDepartmentInfo.h"
#include "masterdata/ui/frmProjectShow.h"
#include "masterdata/ui/frmRateShow.h"
#include "masterdata/ui/ItemWidgets.h"
#include "ModalSteps.h"

namespace {

// With a piece of one character, `times` is the length of the result: Repeat("名", 31) has 31
// characters, although each takes three bytes in UTF-8.
QString Repeat(const char* piece, int times) { return QString::fromUtf8(piece).repeated(times); }

// Twelve to fifteen characters where the id boxes take ten; names and notes past their boxes.
const QString kDepartmentId = QStringLiteral("D1234567890AB");
const QString kClerkId = QStringLiteral("C12345678901234");
const QString kPartyId = QStringLiteral("K12345678901");
const QString kProjectId = QStringLiteral("P12345678901234");
const QString kOtherProjectId = QStringLiteral("Q12345678901234");
// One character more than the 30 that the name rules of clerks and projects allow, so it is the
// shortest name they refuse.
const QString kName31 = Repeat("名", 31);
// Used for a department and a party, whose saves are expected to take all 35 characters.
const QString kName35 = Repeat("名", 35);
const QString kNote60 = Repeat("注", 60);

// Opens the editor of `id` from its master-data list with 修改(&E), as the user does.
template <typename List>
void EditFromItemList(const char* grid, const QString& id) {
  // The list lives only as long as this call. That is enough, because the click below returns only
  // after the modal editor has closed.
  List list;
  auto* view = list.template findChild<QTableView*>(QString::fromLatin1(grid));
  ASSERT_NE(view, nullptr);
  // A failed ASSERT leaves this helper only, not the test that called it; the caller notices
  // through its `opened` flag that no editor came up.
  ASSERT_TRUE(ModItemWindows::SelectRowOf(view, id));
  QTest::mouseClick(list.template findChild<QPushButton*>(QStringLiteral("cmdUpdate")), Qt::LeftButton);
}

void EditProject(const QString& id) {
  frmProjectShow list;
  auto* tree = list.findChild<QTreeWidget*>(QStringLiteral("tvwProject"));
  ASSERT_NE(tree, nullptr);
  // The blank after the id keeps a longer id from matching: "A1 " does not find a node that starts
  // with "A101 ". The recursive flag is needed to reach projects below the top level.
  const auto found = tree->findItems(id + QLatin1Char(' '), Qt::MatchStartsWith | Qt::MatchRecursive);
  ASSERT_FALSE(found.isEmpty());
  tree->setCurrentItem(found.first());
  QTest::keyClick(tree, Qt::Key_Return);
}

void EditRate(const QString& code) {
  frmRateShow list;
  auto* grid = list.findChild<QTableWidget*>(QStringLiteral("dgRate"));
  ASSERT_NE(grid, nullptr);
  // The search covers the cells of all columns and wants the whole text, so a code of 22 letters
  // is found only if the grid shows it uncut. Just the row of the hit is used.
  const auto found = grid->findItems(code, Qt::MatchExactly);
  ASSERT_FALSE(found.isEmpty());
  grid->setCurrentCell(found.first()->row(), 0);
  QTest::keyClick(grid, Qt::Key_Return);
}

// Enters text as key presses, so the box applies its typing limit to each character, which is what
// a test of overlong texts needs.
void TypeAtEnd(QWidget* editor, const char* box, const QString& text) {
  auto* edit = editor->findChild<QLineEdit*>(QString::fromLatin1(box));
  ASSERT_NE(edit, nullptr);
  edit->setFocus();
  // Besides moving the cursor, end(false) drops a selection, so the typed text is added to the
  // stored one and does not replace it.
  edit->end(false);
  for (const QChar c : text) {
    // QTest::keyClicks() passes characters through Latin-1, which has no Chinese ones. The event
    // therefore carries the character as its text, with 0 for the key code.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(edit, &press);
  }
}

// One stored record and its way through the dialog. The test uses the fields from top to bottom:
// it inserts, opens, compares `shown` inside the dialog, applies `edit`, saves, and then checks
// the messages and the stored value.
struct StoredCase {
  const char* label;
  QString insert;                                  // the stored record
  std::function<void()> open;                      // shows the editor modally
  std::vector<std::pair<const char*, QString>> shown;  // box → the whole stored text
  std::function<void(QWidget*)> edit;              // what the user changes before F3, if anything
  QStringList messages;                            // what the save says
  QString stored;                                  // query of the record after the save
  QString expected;
};

class StoredLongTexts : public ChartFixture {};

TEST_F(StoredLongTexts, EditDialogsShowStoredTextsWholeAndSaveThemUncut) {
  // The cases run one after another without a new set-up between them, so earlier records stay in
  // the tables. A new case needs an id of its own, as the two project ids show.
  const std::vector<StoredCase> cases{
      {"a department is written back whole under its whole id",
       QStringLiteral("INSERT INTO TBL_Department (Dpt_Id, Dpt_Name, Dpt_Mome) VALUES ('%1', '%2', '%3')")
           .arg(kDepartmentId, kName35, kNote60),
       [] { EditFromItemList<frmDepartmentInfo>("dgDepartment", kDepartmentId); },
       {{"txtDpt_Id", kDepartmentId}, {"txtDpt_Name", kName35}, {"txtDpt_Mome", kNote60}},
       nullptr,
       {},
       QStringLiteral("SELECT Dpt_Name || '|' || Dpt_Mome FROM TBL_Department WHERE Dpt_Id = '%1'").arg(kDepartmentId),
       kName35 + QLatin1Char('|') + kNote60},
      {"a clerk's description within its rule is saved whole with the change made to the name",
       QStringLiteral("INSERT INTO TBL_Clerk (CLK_Id, CLK_Name, CLK_Desc) VALUES ('%1', '张三', '%2')")
           .arg(kClerkId, kNote60),
       [] { EditFromItemList<frmClerkShow>("dgClerk", kClerkId); },
       {{"txtClkId", kClerkId}, {"txtClkDesc", kNote60}},
       [](QWidget* editor) { TypeAtEnd(editor, "txtClkName", QStringLiteral("丰")); },
       {},
       QStringLiteral("SELECT CLK_Name || '|' || CLK_Desc FROM TBL_Clerk WHERE CLK_Id = '%1'").arg(kClerkId),
       QStringLiteral("张三丰|") + kNote60},
      {"a clerk's name past its rule is refused by the rule",
       QStringLiteral("INSERT INTO TBL_Clerk (CLK_Id, CLK_Name, CLK_Desc) VALUES ('C2', '%1', '')").arg(kName31),
       [] { EditFromItemList<frmClerkShow>("dgClerk", QStringLiteral("C2")); },
       {{"txtClkName", kName31}},
       nullptr,
       {QStringLiteral("职员姓名长度不能超过30。")},
       QStringLiteral("SELECT CLK_Name FROM TBL_Clerk WHERE CLK_Id = 'C2'"),
       kName31},
      {"a party is written back whole under its whole id",
       QStringLiteral("INSERT INTO tbl_Customer (CTM_Id, CTM_Type, CTM_Name) VALUES ('%1', '1', '客户:%2')")
           .arg(kPartyId, kName35),
       [] { EditFromItemList<frmCustomerInfo>("dgCustomer", kPartyId); },
       {{"txtCTM_Id", kPartyId}, {"txtCTM_Name", kName35}},
       [](QWidget* editor) {
         // Choosing the supplier type has to swap the stored 客户: for 供应商: while the 35 characters
         // behind it stay whole. The box shows the name without that word, as `shown` states.
         QTest::mouseClick(editor->findChild<QRadioButton*>(QStringLiteral("optCTM_Type2")), Qt::LeftButton);
       },
       {},
       QStringLiteral("SELECT CTM_Name FROM tbl_Customer WHERE CTM_Id = '%1'").arg(kPartyId),
       QStringLiteral("供应商:") + kName35},
      {"a project's id within its rule is kept and its name past the rule refused",
       QStringLiteral("INSERT INTO TBL_Project VALUES ('%1', '%2', 1, '0')").arg(kProjectId, kName31),
       [] { EditProject(kProjectId); },
       {{"txtPrjId", kProjectId}, {"txtPrjName", kName31}},
       nullptr,
       {QStringLiteral("项目名称长度不能超过30！")},
       QStringLiteral("SELECT PRJ_Name FROM TBL_Project WHERE PRJ_Id = '%1'").arg(kProjectId),
       kName31},
      {"a project renamed under its whole id",
       QStringLiteral("INSERT INTO TBL_Project VALUES ('%1', '地基', 1, '0')").arg(kOtherProjectId),
       [] { EditProject(kOtherProjectId); },
       {{"txtPrjId", kOtherProjectId}},
       [](QWidget* editor) { TypeAtEnd(editor, "txtPrjName", QStringLiteral("工程")); },
       {},
       QStringLiteral("SELECT PRJ_Name FROM TBL_Project WHERE PRJ_Id = '%1'").arg(kOtherProjectId),
       QStringLiteral("地基工程")},
      {"a currency code past its rule is refused, not rewritten cut",
       QStringLiteral("INSERT INTO TBL_Rate (Rat_Code, RAT_Type, RAT_Date, RAT_Rate) "
                      "VALUES ('%1', '美元', '2009-01-01', 6.8)")
           .arg(Repeat("U", 22)),
       [] { EditRate(Repeat("U", 22)); },
       {{"txtRatCode", Repeat("U", 22)}},
       nullptr,
       {QStringLiteral("币种代码长度不能超过20！")},
       QStringLiteral("SELECT Rat_Code FROM TBL_Rate WHERE RAT_Type = '美元'"),
       Repeat("U", 22)},
      {"a currency name past its rule is refused until it is shortened",
       QStringLiteral("INSERT INTO TBL_Rate (Rat_Code, RAT_Type, RAT_Date, RAT_Rate) VALUES ('USD', '美利坚合众国元', "
                      "'2009-01-01', 6.8)"),
       [] { EditRate(QStringLiteral("USD")); },
       {{"txtRatType", QStringLiteral("美利坚合众国元")}},
       nullptr,
       {QStringLiteral("币种名称长度不能超过4！")},
       QStringLiteral("SELECT RAT_Type FROM TBL_Rate WHERE Rat_Code = 'USD'"),
       QStringLiteral("美利坚合众国元")},
  };
  // Where a refusal is expected, `expected` repeats the inserted text, which shows that the failed
  // save changed nothing.
  for (const StoredCase& c : cases) {
    SCOPED_TRACE(c.label);
    // The insert must report exactly one row; without the record the rest of the case would have
    // nothing to open.
    ASSERT_EQ(Database::ExecuteSql(c.insert), 1) << Database::LastError().toStdString();
    // Texts() is compared as a whole below, so messages of the previous case must be gone.
    prompter.Clear();
    bool opened = false;
    // The step has to be queued before c.open(), which does not return while the editor is open.
    // It runs inside that call, so the captured references are still alive.
    OnModal([&c, &opened](QWidget* editor) {
      ASSERT_NE(editor, nullptr);
      opened = true;
      for (const auto& [box, text] : c.shown) {
        auto* edit = editor->findChild<QLineEdit*>(QString::fromLatin1(box));
        ASSERT_NE(edit, nullptr) << box;
        // A box that cut the stored text on loading is caught here, before the save could write
        // the cut text back.
        EXPECT_EQ(edit->text(), text) << box;
      }
      AppWindows::Screenshot(editor, editor->objectName() + QStringLiteral("-stored-long"));
      // An empty std::function converts to false, so cases with nullptr go straight to the save.
      if (c.edit) c.edit(editor);
      QTest::keyClick(editor, Qt::Key_F3);
      // A refused save leaves the dialog open for the correction.
      if (editor->isVisible()) QTest::keyClick(editor, Qt::Key_Escape);
    });
    c.open();
    // Stays false if a list helper gave up early, for example because the record was not in its
    // grid.
    EXPECT_TRUE(opened);
    EXPECT_EQ(prompter.Texts(), c.messages);
    // Read from the table after the dialog has closed. The query names the whole id, so an update
    // aimed at a shortened id would leave the old values here.
    EXPECT_EQ(Scalar(c.stored), c.expected);
  }
}

TEST_F(StoredLongTexts, AStoredCurrencyNameShortenedByTheUserIsSaved) {
  ASSERT_EQ(Database::ExecuteSql(QStringLiteral("INSERT INTO TBL_Rate (Rat_Code, RAT_Type, RAT_Date, RAT_Rate) "
                                                "VALUES ('USD', '美利坚合众国元', '2009-01-01', 6.8)")),
            1);
  OnModal([](QWidget* editor) {
    auto* name = editor->findChild<QLineEdit*>(QStringLiteral("txtRatType"));
    ASSERT_NE(name, nullptr);
    // The stored name has seven characters against a limit of four, so a further one must be
    // dropped without disturbing those already in the box.
    TypeAtEnd(editor, "txtRatType", QStringLiteral("币"));  // longer than the box takes: refused
    EXPECT_EQ(name->text(), QStringLiteral("美利坚合众国元"));
    // Three of the seven characters go, leaving 美利坚合: exactly four, the longest name the rule
    // accepts.
    for (int i = 0; i < 3; ++i) QTest::keyClick(name, Qt::Key_Backspace);
    QTest::mouseClick(editor->findChild<QPushButton*>(QStringLiteral("cmdSave")), Qt::LeftButton);
  });
  EditRate(QStringLiteral("USD"));
  // No message at all means the length rule let four characters pass; the stored value is then
  // checked separately.
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(Scalar(QStringLiteral("SELECT RAT_Type FROM TBL_Rate WHERE Rat_Code = 'USD'")), QStringLiteral("美利坚合"));
}

}  // namespace
