// 流水帐 through its hidden menu command: one month of the journal, one row per line, of one
// business or all; a double-click hands the row's record to the smart entry window by name, or is
// refused for a closed month; a return to the window shows what changed meanwhile; the list copies
// its three visible columns.

#include <QClipboard>
#include <QLabel>
#include <QMdiArea>
#include <vector>

#include "ServiceListFixture.h"
#include "app/MenuRules.h"

namespace {

// Stands in for the smart entry window: it keeps the records it is asked to open.
class InputServiceStandIn : public QWidget {
  Q_OBJECT

 public:
  explicit InputServiceStandIn(QWidget* parent = nullptr) : QWidget(parent) {
    setObjectName(QStringLiteral("frmInputService"));
    setWindowTitle(QStringLiteral("智能输入"));
  }
  Q_INVOKABLE void OpenRecord(qint32 id) { Opened().push_back(id); }

  static std::vector<qint32>& Opened() {
    static std::vector<qint32> opened;
    return opened;
  }
};

class ServiceListWindow : public ServiceListFixture {
 protected:
  void SetUp() override {
    ServiceListFixture::SetUp();
    InputServiceStandIn::Opened().clear();
    ModWindows::RegisterFactory(QStringLiteral("frmInputService"),
                                [](QWidget* parent) { return new InputServiceStandIn(parent); });
  }
  void TearDown() override {
    AppWindows::CloseAll();
    ModWindows::RemoveFactory(QStringLiteral("frmInputService"));
    ServiceListFixture::TearDown();
  }
  static std::vector<qint32> Opened() { return InputServiceStandIn::Opened(); }
};

const QString kMarch1 = QStringLiteral("2009-03-02|付'房租|支付工资费用     3,000.00");
const QString kMarch2 = QStringLiteral("||从银行存款付出");
const QString kMarch3 = QStringLiteral("2009-03-05|收货款|收到银行存款存入     999.50");
const QString kMarch4 = QStringLiteral("||手续费计入手续费     .50");
const QString kMarch5 = QStringLiteral("||冲减应收账款");
const QString kMarch6 = QStringLiteral("2009-03-18|收货款|收到银行存款存入     1,234,567.30");

TEST_F(ServiceListWindow, TheHiddenCommandOpensTheCurrentMonthOfAllBusinesses) {
  // Hidden, and offered by role as 简易输入 is.
  ModMenuRules::MenuState state;
  for (int role = 1; role <= 4; ++role) {
    ModMenuRules::ApplySetMenu(state, role, true, 2);
    EXPECT_EQ(state.IsEnabled(QStringLiteral("MenuBillFlow")), state.IsEnabled(QStringLiteral("MenuBillOffen")))
        << role;
  }
  frmServiceList* list = OpenList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->windowTitle(), QStringLiteral("流水帐"));
  EXPECT_EQ(Child<QLabel>(list, "lblTip")->text(), QStringLiteral("流水账"));
  EXPECT_TRUE(ModWindows::FrameOf(list)->isMaximized());
  EXPECT_EQ(Items(list, "ComboMonth"), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
  EXPECT_EQ(Child<QComboBox>(list, "ComboMonth")->currentText(), QStringLiteral("3"));
  EXPECT_EQ(Items(list, "ComboService"),
            (QStringList{QStringLiteral("所有业务"), QStringLiteral("收货款"), QStringLiteral("付'房租")}));
  EXPECT_EQ(Child<QComboBox>(list, "ComboService")->currentText(), QStringLiteral("所有业务"));
  EXPECT_EQ(Rows(list), (QStringList{kMarch1, kMarch2, kMarch3, kMarch4, kMarch5, kMarch6, kMarch4, kMarch5}));
  EXPECT_EQ(list->Grid()->Mode(), SpreadGrid::OperationMode::RowMode);
  EXPECT_EQ(FocusedWidget(), Child<QWidget>(list, "cmdReturnMenu"));

  // Brought forward again, not opened twice.
  EXPECT_EQ(OpenList(), list);
  int loaded = 0;
  for (QWidget* w : ModWindows::LoadedWindows()) loaded += w->objectName() == QLatin1String("frmServiceList");
  EXPECT_EQ(loaded, 1);
  EXPECT_TRUE(prompter.Texts().isEmpty()) << prompter.Texts().join(u'\n').toStdString();
}

TEST_F(ServiceListWindow, TheBoxesChooseMonthAndBusiness) {
  frmServiceList* list = OpenList();
  ASSERT_NE(list, nullptr);
  Pick(list, "ComboService", QStringLiteral("付'房租"));
  EXPECT_EQ(Rows(list), (QStringList{kMarch1, kMarch2}));
  Pick(list, "ComboMonth", QStringLiteral("1"));
  EXPECT_EQ(Rows(list), QStringList{});
  Pick(list, "ComboService", QStringLiteral("收货款"));
  EXPECT_EQ(Rows(list), (QStringList{QStringLiteral("2009-01-20|收货款|收到银行存款存入     799.50"),
                                     kMarch4, kMarch5}));
  EXPECT_TRUE(prompter.Texts().isEmpty());
}

TEST_F(ServiceListWindow, ADoubleClickOpensTheRowsRecordUnlessItsMonthIsClosed) {
  frmServiceList* list = OpenList();
  ASSERT_NE(list, nullptr);
  // Any line of a record opens that record.
  for (const int row : {1, 2, 5, 3}) DoubleClick(list, row);
  EXPECT_EQ(Opened(), (std::vector<qint32>{3, 3, 2, 2}));
  QWidget* entry = ModWindows::FindLoaded(QStringLiteral("frmInputService"));
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(ModWindows::IsChild(entry));
  EXPECT_EQ(ModWindows::MdiArea()->activeSubWindow(), ModWindows::FrameOf(entry));

  // January is closed: refused, and the entry window is not asked.
  ModWindows::ShowChildFront(QStringLiteral("frmServiceList"));
  Pick(list, "ComboMonth", QStringLiteral("1"));
  DoubleClick(list, 3);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("1月已经结账，不能修改1月的账目。")});
  EXPECT_EQ(prompter.Messages()[0].icon, Msg::Exclamation);
  EXPECT_EQ(Opened().size(), 4u);

  // March closed after the list was filled: refused at the double-click.
  Pick(list, "ComboMonth", QStringLiteral("3"));
  Exec(QStringLiteral("UPDATE TBL_Range SET Flag = 1 WHERE Range = 3"));
  prompter.Clear();
  DoubleClick(list, 6);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("3月已经结账，不能修改3月的账目。")});
  EXPECT_EQ(Opened().size(), 4u);
}

TEST_F(ServiceListWindow, WithoutTheEntryWindowADoubleClickSaysSo) {
  ModWindows::RemoveFactory(QStringLiteral("frmInputService"));
  frmServiceList* list = OpenList();
  ASSERT_NE(list, nullptr);
  DoubleClick(list, 1);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("程序发生内部错误！")});
}

TEST_F(ServiceListWindow, ComingBackToTheWindowShowsWhatChangedMeanwhile) {
  frmServiceList* list = OpenList();
  ASSERT_NE(list, nullptr);
  DoubleClick(list, 1);
  ASSERT_NE(ModWindows::MdiArea()->activeSubWindow(), ModWindows::FrameOf(list));
  // The entry window deletes the payment and changes the first receipt meanwhile.
  ASSERT_EQ(ModInputService::DeleteServiceMaster(3), ModInputService::Outcome::Written);
  std::optional<ClsServiceMaster> changed = ModInputService::LoadServiceMaster(2);
  ASSERT_TRUE(changed.has_value());
  changed->EnterDate = QDate(2009, 3, 25);
  ASSERT_EQ(ModInputService::UpdateServiceMaster(2, *changed), ModInputService::Outcome::Written);

  ModWindows::MdiArea()->setActiveSubWindow(ModWindows::FrameOf(list));
  QApplication::processEvents();
  EXPECT_EQ(Rows(list), (QStringList{kMarch6, kMarch4, kMarch5,
                                     QStringLiteral("2009-03-25|收货款|收到银行存款存入     999.50"), kMarch4,
                                     kMarch5}));
  EXPECT_TRUE(prompter.Texts().isEmpty());
}

TEST_F(ServiceListWindow, CopyPutsTheThreeVisibleColumnsOnTheClipboard) {
  frmServiceList* list = OpenList();
  ASSERT_NE(list, nullptr);
  Pick(list, "ComboService", QStringLiteral("付'房租"));
  QApplication::clipboard()->clear();
  Child<QPushButton>(list, "cmdCopyData")->click();
  EXPECT_EQ(QApplication::clipboard()->text().trimmed(),
            QStringLiteral("2009-03-02\t付'房租\t支付工资费用     3,000.00\n\t\t从银行存款付出"));
  EXPECT_EQ(list->Grid()->Mode(), SpreadGrid::OperationMode::Normal);
  // The next reload browses by rows again.
  Pick(list, "ComboMonth", QStringLiteral("2"));
  EXPECT_EQ(list->Grid()->Mode(), SpreadGrid::OperationMode::RowMode);
}

}  // namespace

#include "frmServiceList_test.moc"
