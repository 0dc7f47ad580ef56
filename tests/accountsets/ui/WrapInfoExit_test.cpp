// Ending the program from the main window with the entrusting-unit sheet edited: the sheet's own
// question comes first; Yes saves, No lets the edits go, and a save that is refused keeps the sheet
// and the program.

#include <QApplication>
#include <QPointer>
#include <gtest/gtest.h>

#include "accountsets/TemplateFiles.h"
#include "app/ui/MainWindowFixture.h"
#include "widgets/ui/WindowRegistry.h"
#include "data/Database.h"
#include "data/Messages.h"
#include "grid/ui/SpreadGrid.h"
#include "report/GridModel.h"

namespace {

class WrapInfoExit : public MainWindowFixture {
 protected:
  // The sheet is a copy of the template workbook, which the start-up puts in place.
  void SetUp() override {
    MainWindowFixture::SetUp();
    ASSERT_TRUE(ModTemplateFiles::Prepare());
  }
  static QString StoredName() {
    const std::optional<DbValue> value = Database::GetValue(QStringLiteral("SELECT CON_CoName FROM TBL_ConCorInfo"));
    return value && value->HasValue() ? value->ToString() : QString();
  }
};

TEST_F(WrapInfoExit, TheSheetsQuestionComesBeforeTheProgramEnds) {
  const QString question = QStringLiteral("是否保存委托信息？");
  const struct {
    const char* name;
    const char* date;  // the date cell as typed
    int answer;
    bool saved;
    bool ends;
    const char* after;  // what the answer brings
  } cases[] = {
      {"Yes saves", "2009-01-01", Msg::Yes, true, true, "保存成功。"},
      {"No lets the edits go", "2009-01-01", Msg::No, false, true, ""},
      {"a refused save keeps the sheet", "2009-13-45", Msg::Yes, false, false,
       "日期输入格式请参照YYYY-MM-DD或双击左键选取"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_GE(Database::ExecuteSql(QStringLiteral("UPDATE TBL_ConCorInfo SET CON_CoName = ''")), 0);
    QWidget* window = ModWindows::ShowChildFront(QStringLiteral("frmWrapInfo"));
    ASSERT_NE(window, nullptr);
    auto* grid = window->findChild<SpreadGrid*>(QStringLiteral("fpSpread1"));
    ASSERT_NE(grid, nullptr);
    grid->Model().SetText(1, 3, QStringLiteral("甲公司"));
    Q_EMIT grid->cellChanged(1, 3);
    grid->Model().SetText(6, 3, QString::fromLatin1(c.date));
    Q_EMIT grid->cellChanged(6, 3);
    grid->SetCurrentCell(1, 3);
    ASSERT_TRUE(window->property("IsChanged").toBool());
    const QPointer<QWidget> guard(window);
    const int endsBefore = endRequests;

    prompter.Clear();
    prompter.Answer(Msg::OK);
    prompter.Answer(c.answer);
    main->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList expected{QStringLiteral("是否退出程序?"), question};
    if (*c.after) expected << QString::fromUtf8(c.after);
    EXPECT_EQ(prompter.Texts(), expected);
    EXPECT_EQ(StoredName(), c.saved ? QStringLiteral("甲公司") : QString());
    EXPECT_EQ(endRequests, endsBefore + (c.ends ? 1 : 0));
    EXPECT_EQ(guard.isNull(), c.ends) << "a sheet that refused stays";
    if (guard) {
      EXPECT_EQ(grid->Model().Text(1, 3), QStringLiteral("甲公司"));
      prompter.Answer(Msg::No);  // let it go for the next case
      EXPECT_TRUE(ModWindows::Unload(guard));
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }
}

}  // namespace
