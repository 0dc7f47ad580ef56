// Ending the program from the main window while the opening-balance window holds figures no
// summarise has stored: the window is closed first, the way its own close does it, so the figures
// are stored, or the program keeps running when the user keeps a window whose store refused.

#include "OpeningWindowFixture.h"
#include "assets/GLInfo.h"
#include "data/Messages.h"

namespace {

class OpeningWindowExit : public OpeningWindowFixture {
 protected:
  // 是否退出程序? answered OK, then whatever the window asks answered from `answers`.
  void EndProgram(std::initializer_list<int> answers) {
    prompter.Clear();
    prompter.Answer(Msg::OK);
    for (int answer : answers) prompter.Answer(answer);
    main->close();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
};

TEST_F(OpeningWindowExit, FiguresTypedOrLeftUnsummarisedAreStoredBeforeTheProgramEnds) {
  Start(QStringLiteral("2009-04-01"));
  const struct {
    const char* name;
    bool leaveRow;  // the row is stored; only its parent waits for the summarise
  } cases[] = {{"the editor still open", false}, {"the row left", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Exec(QStringLiteral("DELETE FROM TBL_Rest WHERE RST_Range = 3"));
    frmInitialData* window = OpenFromPage();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->property("IsChanged").toBool()) << "loading is not the user's work";
    TypeInto(window, QStringLiteral("100201"), 7, QStringLiteral("300"));
    if (c.leaveRow) {
      Key(Qt::Key_Down);
      ASSERT_EQ(Stored(QStringLiteral("RST_DebitAmountQM"), QStringLiteral("100201"), 3).toDouble(), 300);
      ASSERT_EQ(Stored(QStringLiteral("RST_DebitAmountQM"), QStringLiteral("1002"), 3), QString());
    }
    EXPECT_TRUE(window->property("IsChanged").toBool());
    const int endsBefore = endRequests;

    EndProgram({});
    EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("是否退出程序?")});
    EXPECT_EQ(endRequests, endsBefore + 1);
    EXPECT_EQ(ModWindows::FindLoaded(QStringLiteral("frmInitialData")), nullptr);
    EXPECT_EQ(Stored(QStringLiteral("RST_DebitAmountQM"), QStringLiteral("100201"), 3).toDouble(), 300);
    EXPECT_EQ(Stored(QStringLiteral("RST_DebitAmountQM"), QStringLiteral("1002"), 3).toDouble(), 300)
        << "the window's close summarises";
  }
}

// A card saved in the card editor puts its sums into the first sheet's asset rows; they reach the
// opening rows with the summarise of the window's close.
TEST_F(OpeningWindowExit, CardSumsPutOnTheFirstSheetAreStoredBeforeTheProgramEnds) {
  Start(QStringLiteral("2009-04-01"));
  frmInitialData* window = OpenFromPage();
  ASSERT_NE(window, nullptr);
  ASSERT_FALSE(window->property("IsChanged").toBool());
  Exec(QStringLiteral("DELETE FROM TBL_Kind WHERE KND_Index = 2"));
  Exec(QStringLiteral("INSERT INTO TBL_Kind (KND_ID, KND_Index, KND_Name, KND_Value, KND_Ext) VALUES "
                      "(901, 2, '机器设备', '5', '10')"));
  ClsGLInfo card;
  card.GDZCId = QStringLiteral("M1");
  card.GDZCName = QStringLiteral("车床");
  card.GDZCType = 901;
  card.GDZCAccCode = QStringLiteral("1501");
  card.LJZJAccCode = QStringLiteral("1502");
  card.GDZCAmountNC = card.GDZCAmountQC = 1000;
  ASSERT_TRUE(card.Save(ClsGLInfo::SaveMode::AddNew));
  // What the card editor does after its save.
  ASSERT_TRUE(QMetaObject::invokeMethod(window, "SetSpread5Data"));
  EXPECT_TRUE(window->property("IsChanged").toBool());
  ASSERT_EQ(Stored(QStringLiteral("RST_DebitAmountQM"), QStringLiteral("1501"), 3), QString());

  EndProgram({});
  EXPECT_EQ(endRequests, 1);
  EXPECT_EQ(Stored(QStringLiteral("RST_DebitAmountQM"), QStringLiteral("1501"), 3).toDouble(), 1000);
}

// The store refuses: the window asks whether to let the figures go, as its own close does. No keeps
// the window, its figures and the program; Yes lets both go.
TEST_F(OpeningWindowExit, AWindowWhoseStoreRefusesKeepsTheProgramUnlessTheUserLetsItGo) {
  Start(QStringLiteral("2009-04-01"));
  const QString question = QStringLiteral("初始数据没有保存，关闭后将丢失。是否仍然关闭？");
  const struct {
    const char* name;
    int answer;
    bool ends;
  } cases[] = {{"No keeps it", Msg::No, false}, {"Yes lets it go", Msg::Yes, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Exec(QStringLiteral("DELETE FROM TBL_Rest WHERE RST_Range = 3"));
    frmInitialData* window = OpenFromPage();
    ASSERT_NE(window, nullptr);
    const int bank = TypeInto(window, QStringLiteral("100201"), 7, QStringLiteral("300"));
    Exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON TBL_Rest BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const int endsBefore = endRequests;

    EndProgram({Msg::OK /* 保存出错！ */, c.answer});
    EXPECT_EQ(prompter.Texts(),
              (QStringList{QStringLiteral("是否退出程序?"), QStringLiteral("保存出错！"), question}));
    EXPECT_EQ(endRequests, endsBefore + (c.ends ? 1 : 0));
    EXPECT_EQ(main->IsClose(), c.ends);
    QWidget* left = ModWindows::FindLoaded(QStringLiteral("frmInitialData"));
    EXPECT_EQ(left != nullptr, !c.ends);
    if (left) {
      EXPECT_EQ(Grid(left, "fpSpread1")->Model().Text(bank, 7), QStringLiteral("300.00"));
    }
    EXPECT_EQ(Stored(QStringLiteral("RST_DebitAmountQM"), QStringLiteral("100201"), 3), QString());
    Exec(QStringLiteral("DROP TRIGGER refuse"));
    // The window kept closes for good now that the store takes its figures.
    if (left) {
      prompter.Clear();
      left->close();
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(u'|').toStdString();
      EXPECT_EQ(Stored(QStringLiteral("RST_DebitAmountQM"), QStringLiteral("100201"), 3).toDouble(), 300);
    }
  }
}

}  // namespace
