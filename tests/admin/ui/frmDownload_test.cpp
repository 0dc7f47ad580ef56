// 系统升级 as the accountant meets it: opened from the menu as a window of its own, the template
// refreshed and the files staged with each step shown, 取消(ESC) stopping a run, the restart into
// the updater or the upgrade left for the next start, and the statistics passed on when it loads.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QWindow>

#include "admin/OnlineUpgrade.h"
#include "admin/UpdateFolder.h"
#include "admin/UpgradeService.h"
#include "admin/DriveUpgrade.h"
#include "admin/WrapStatistics.h"
#include "admin/ui/frmDownload.h"
#include "admin/ExternalPrograms.h"
#include "admin/Version.h"
#include "app/ui/AppWindows.h"
#include "app/ui/RealMessages.h"
#include "widgets/ui/WindowHelpers.h"
#include "data/ProgramFolder.h"
#include "support/FakeVolumes.h"
#include "vouchers/ui/BillEditorFixture.h"

namespace {

using ModOnlineUpgrade::UpgradeRun;
using UpgradeTesting::kBinary;
using UpgradeTesting::UpgradeService;

// Serve() puts this document at /templates/04.xml. A run that gets as far as the file list has
// imported it first, which is where the line 已更新智能模板 comes from.
const QByteArray kTemplate(
    "<definitions><account Code='9999' Name='升级科目' JC='1' Type='1' JD='1'/>"
    "<definition ID='1' Content='升级业务' Kind='1' BusType='01'>"
    "<def ID='1' AccCode='1001' Direct='1' IsDisp='1' PrefixDes='' SuffixDes=''/></definition></definitions>");
// The silent test stages this version and skips ModInet::GetVersion(), so it must stay above the
// program's own. The same string is part of the served paths, as in /files/9.0001.0000/a.bin, and
// of the label 升级到[9.0001.0000]版.
const QString kNewer = QStringLiteral("9.0001.0000");
// Compared as a whole, and also used to pick the restart question out of the other messages, so it
// must match the window's text character for character.
const QString kRestart =
    QStringLiteral("已成功下载升级文件。点击 【确定】 重新启动Quorvane后，系统自动升级到最新版本。");

// The tests prepare the service, trigger the menu action and then let events run, because the run
// only goes on inside the event loop. The window may destroy itself during that time, so they look
// it up again through Loaded() instead of keeping the pointer from OpenFromMenu().
class DownloadWindow : public BillEditorFixture {
 protected:
  // The pause is a static setting of UpgradeRun and outlives the fixture. It is zero here so that
  // the runs do not wait, and TearDown() puts 1000 ms back for whatever test comes next.
  void SetUp() override {
    BillEditorFixture::SetUp();
    UpgradeRun::SetPauseMs(0);
  }
  void TearDown() override {
    UpgradeRun::SetPauseMs(1000);
    BillEditorFixture::TearDown();
  }

  // The Config folder must already exist, since opening the file does not create it. A failed
  // ASSERT here leaves only this helper, not the calling test.
  static void WriteConfig(const QString& relative, const QByteArray& text) {
    const QString path = ProgramFolder::DbFolder() + QStringLiteral("/Config/") + relative;
    QFile::remove(path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }
  // Points the program at the loopback service through config.txt and offers the template alone.
  // Without OfferList() there is no update to download.
  void Serve() {
    WriteConfig(QStringLiteral("config.txt"), service.BaseUrl().toUtf8());
    service.documents["/templates/04.xml"] = kTemplate;
  }
  // An update offering two files.
  void OfferTwoFiles() {
    // The list names the files and the two documents supply their contents. Each path carries the
    // version, so both must use kNewer.
    Serve();
    service.OfferList(service.ListOf(kNewer, {QStringLiteral("a.bin"), QStringLiteral("b.bin")}));
    service.documents["/files/" + kNewer.toUtf8() + "/a.bin"] = kBinary;
    service.documents["/files/" + kNewer.toUtf8() + "/b.bin"] = QByteArray("b");
  }
  // Puts an empty file with execute permission where the program looks for its updater. A test
  // that skips this gets the message that the updater was not found, as in
  // WithoutTheUpdaterTheRestartIsToldAndTheProgramGoesOn.
  static void MakeUpdater() {
    QFile updater(ExternalPrograms::Updater());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(updater).absolutePath()));
    ASSERT_TRUE(updater.open(QIODevice::WriteOnly));
    updater.close();
    ASSERT_TRUE(updater.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  }

  // Null when no window of that name is loaded, which is what Gone() tests for.
  frmDownload* Loaded() const {
    return qobject_cast<frmDownload*>(ModWindows::FindLoaded(QStringLiteral("frmDownload")));
  }
  // A function that returns a value cannot use ASSERT, so a missing action is recorded as a
  // failure and returned as null; the tests then stop on their own ASSERT_NE.
  frmDownload* OpenFromMenu() {
    QAction* action = main->MenuAction(QStringLiteral("MenuSystemUpgrade"));
    EXPECT_TRUE(action && action->isEnabled());
    if (!action) return nullptr;
    EXPECT_EQ(action->text(), QStringLiteral("系统升级(&D)"));
    action->trigger();  // the run itself starts once events run
    return Loaded();
  }
  // Lets the run go on until the condition holds; what follows checks it.
  static void RunUntil(const std::function<bool()>& done) { static_cast<void>(QTest::qWaitFor(done, 20000)); }
  // A closed window may still be waiting for its deferred deletion. Delivering those events first,
  // for all objects, makes the lookup see the window as destroyed, so a pointer kept from before
  // must not be used after this call.
  bool Gone() const {
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return Loaded() == nullptr;
  }
  static QStringList Lines(QWidget* window) {
    QStringList lines;
    auto* list = Child<QListWidget>(window, "listFile");
    for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
    return lines;
  }
  static QString Text(QWidget* window, const char* label) { return Child<QLabel>(window, label)->text(); }
  // The marker file is what makes a staged upgrade wait for the next start, so the tests take its
  // presence as proof of staging.
  static bool MarkerExists() { return QFileInfo::exists(ProgramFolder::PendingUpgradeMarker()); }

  // GoogleTest builds a new fixture for each test, so documents, replies and call counts start
  // afresh.
  UpgradeService service;
};

TEST_F(DownloadWindow, TheMenuOpensItModelessAndChoosingItAgainStartsNoSecondRun) {
  // A service set up that does not answer: the template refresh cannot reach it and the window
  // stays open.
  WriteConfig(QStringLiteral("config.txt"), "http://127.0.0.1:9/");
  frmDownload* window = OpenFromMenu();
  ASSERT_NE(window, nullptr);
  // RunUntil() gives up after 20 seconds without failing, so the expectations below are what
  // report a message that never came.
  RunUntil([this] { return !prompter.Messages().empty(); });
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("网络连接失败。")});
  EXPECT_EQ(prompter.Messages()[0].caption, QStringLiteral("提示信息"));
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(window->isModal());
  EXPECT_EQ(window->windowTitle(), QStringLiteral("系统升级"));
  EXPECT_FALSE(window->property("IsNotShowMessage").toBool());
  // The labels stay as they were when the run stopped: the first step is ticked, the template
  // import is still named, and the download step has no tick.
  EXPECT_EQ(Text(window, "lblUpdateInfoICO"), QStringLiteral("√"));
  EXPECT_EQ(Text(window, "lblVersion"), QStringLiteral("正在导入模板"));
  EXPECT_EQ(Text(window, "lblDownLoadICO"), QString());
  EXPECT_EQ(Child<QPushButton>(window, "cmdCancel")->text(), QStringLiteral("取消(ESC)"));
  AppWindows::Screenshot(window, QStringLiteral("frmDownloadUnanswered"));

  EXPECT_EQ(OpenFromMenu(), window);
  // A second run would start only once events run, so they get 50 ms before the count is checked
  // to be still one.
  QTest::qWait(50);
  EXPECT_EQ(prompter.Messages().size(), 1u);

  QTest::keyClick(window, Qt::Key_Escape);
  RunUntil([this] { return Gone(); });
  EXPECT_TRUE(Gone());
}

// With a service that does not answer, the window's message is a real box over the main window;
// once it is answered the window stays in front of the main window it belongs to, with the keys,
// and not behind it.
TEST_F(DownloadWindow, AfterItsMessageTheWindowStaysInFrontOfTheMainWindow) {
  WriteConfig(QStringLiteral("config.txt"), "http://127.0.0.1:9/");
  // Maximized, the main window would cover a download window that fell behind it.
  main->showMaximized();
  QApplication::processEvents();
  // In place before the run starts, so that the message is already met by it when it appears.
  RealMessages messages;
  frmDownload* window = OpenFromMenu();
  ASSERT_NE(window, nullptr);
  RunUntil([&messages] { return !messages.Texts().isEmpty(); });
  messages.Settle();
  EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("网络连接失败。")});
  ASSERT_TRUE(window->isVisible());
  // Its owner is the main window: the window manager keeps it above it.
  EXPECT_EQ(window->parentWidget(), main);
  // A widget has no window handle until its native window is created, and the next line
  // dereferences it.
  ASSERT_NE(window->windowHandle(), nullptr);
  EXPECT_EQ(window->windowHandle()->transientParent(), main->windowHandle());
  EXPECT_TRUE(AppWindows::WaitActive(window));
  EXPECT_EQ(QApplication::activeWindow(), window);
  AppWindows::Screenshot(window, QStringLiteral("frmDownloadOfflineAfterItsMessage"));
  QTest::keyClick(window, Qt::Key_Escape);
  RunUntil([this] { return Gone(); });
}

TEST_F(DownloadWindow, AStagedUpgradeShowsEachFileAndRestartsIntoTheUpdater) {
  OfferTwoFiles();
  MakeUpdater();
  // The window is gone by the time the run has ended, so its final state is checked from inside
  // the restart question, while it is still up.
  prompter.OnShow([this](const ScriptedPrompter::Shown& shown) {
    if (shown.text != kRestart) return;
    QWidget* window = Loaded();
    EXPECT_EQ(Lines(window), (QStringList{QStringLiteral("已更新智能模板"), QStringLiteral("已下载  a.bin"),
                                          QStringLiteral("已下载  b.bin")}));
    EXPECT_EQ(Child<QProgressBar>(window, "ProgressBar1")->value(), 100);
    EXPECT_EQ(Text(window, "lblVersion"), QStringLiteral("升级到[") + kNewer + QStringLiteral("]版"));
    EXPECT_EQ(Text(window, "lblDownLoadICO"), QStringLiteral("√"));
    EXPECT_EQ(Text(window, "lblFileName"), QString());
    EXPECT_TRUE(MarkerExists());
    AppWindows::Screenshot(window, QStringLiteral("frmDownloadStaged"));
  });
  // OK accepts the restart: the updater is started, the database closed and the program asked to
  // end.
  prompter.Answer(Msg::OK);

  ASSERT_NE(OpenFromMenu(), nullptr);
  // Waits for the request to end rather than for the window, since that request is the outcome of
  // a restart.
  RunUntil([this] { return endRequests > 0; });
  EXPECT_EQ(prompter.Texts(), QStringList{kRestart});
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].first, ExternalPrograms::Updater());
  EXPECT_EQ(endRequests, 1);
  EXPECT_FALSE(Database::Connection().IsOpen());
  EXPECT_TRUE(Gone());
}

// The same run and the same answer as above, but without MakeUpdater(). The failed restart must
// leave the program usable, so the connection stays open and no end is requested.
TEST_F(DownloadWindow, WithoutTheUpdaterTheRestartIsToldAndTheProgramGoesOn) {
  OfferTwoFiles();
  prompter.Answer(Msg::OK);
  ASSERT_NE(OpenFromMenu(), nullptr);
  RunUntil([this] { return Gone(); });
  EXPECT_EQ(prompter.Texts(), (QStringList{kRestart, QStringLiteral("没有找到升级程序") + ExternalPrograms::Updater() +
                                                         QStringLiteral("。升级文件已保存，装好升级程序后重新启动即可升级。")}));
  EXPECT_TRUE(started.empty());
  EXPECT_EQ(endRequests, 0);
  EXPECT_TRUE(Database::Connection().IsOpen());
  EXPECT_TRUE(MarkerExists()) << "the staged upgrade waits for the next start";
}

TEST_F(DownloadWindow, TheUpgradeCanWaitForTheNextStartAndTheNextOpeningIsFresh) {
  OfferTwoFiles();
  prompter.Answer(Msg::Cancel);
  ASSERT_NE(OpenFromMenu(), nullptr);
  RunUntil([this] { return Gone(); });
  EXPECT_EQ(prompter.Texts(), (QStringList{kRestart, QStringLiteral("系统将在下次启动时自动升级到最新版本。")}));
  EXPECT_TRUE(Gone());
  EXPECT_TRUE(MarkerExists());
  EXPECT_TRUE(started.empty());
  EXPECT_EQ(endRequests, 0);

  // Opened again, the window starts from nothing; this time the service turns the upgrade down.
  prompter.Clear();
  // The reply starts with a code and the window shows only what follows it: "-01本机未注册" is told as
  // 本机未注册.
  service.queryReply = QStringLiteral("-01本机未注册");
  QStringList seenLines;
  // Starts at -1, so the 0 expected below can only have been read from the window while its
  // message was up.
  int seenProgress = -1;
  prompter.OnShow([&](const ScriptedPrompter::Shown&) {
    seenLines = Lines(Loaded());
    seenProgress = Child<QProgressBar>(Loaded(), "ProgressBar1")->value();
  });
  ASSERT_NE(OpenFromMenu(), nullptr);
  RunUntil([this] { return Gone(); });
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("本机未注册")});
  // The first run left three lines and a full bar. One line and a progress of 0 show that nothing
  // was carried over.
  EXPECT_EQ(seenLines, QStringList{QStringLiteral("已更新智能模板")});
  EXPECT_EQ(seenProgress, 0);
}

TEST_F(DownloadWindow, EscDuringTheDownloadsClosesTheWindowAndLeavesNoMarker) {
  OfferTwoFiles();
  // Called while the request for b.bin is being served, so Esc arrives in the middle of a
  // download, with a.bin already finished.
  service.onRequest = [this](const LoopbackHttpServer::Request& r) {
    if (!r.path.endsWith("/b.bin")) return;
    QWidget* window = Loaded();
    if (!window) return;
    EXPECT_EQ(Text(window, "lblFileName"), QStringLiteral("正在下载： b.bin"));
    EXPECT_EQ(Lines(window).last(), QStringLiteral("已下载  a.bin"));
    AppWindows::Screenshot(window, QStringLiteral("frmDownloadDownloading"));
    QTest::keyClick(window, Qt::Key_Escape);
  };
  ASSERT_NE(OpenFromMenu(), nullptr);
  RunUntil([this] { return Gone(); });
  EXPECT_TRUE(Gone());
  QTest::qWait(200);  // the run has unwound; nothing more may come
  EXPECT_TRUE(prompter.Messages().empty());
  EXPECT_FALSE(MarkerExists());
  // a.bin had been downloaded completely, yet a cancelled run leaves it out of the update folder
  // too.
  EXPECT_FALSE(QFileInfo::exists(ModUpdateFolder::Path() + QStringLiteral("/a.bin")));
  EXPECT_EQ(endRequests, 0);
}

TEST_F(DownloadWindow, TheSilentFormShownModallyRestartsWithoutAskingOnlyForANewerVersion) {
  // The passport and the silent flag are set by property name before the form is shown, because
  // the run starts from showing it. The call returns only after the form has closed, so no
  // RunUntil() is needed.
  const auto runModal = [] {
    QWidget* window = ModWindows::Create(QStringLiteral("frmDownload"), nullptr);
    ASSERT_NE(window, nullptr);
    window->setProperty("SetPassport", QStringLiteral("P-7"));
    window->setProperty("IsNotShowMessage", true);
    ModCommon::ShowModalAndUnload(window);
  };
  OfferTwoFiles();
  MakeUpdater();
  // Offers the running version first, while no marker exists yet; after the second run the marker
  // would be there anyway. The document for a.bin stays under kNewer for that later run.
  service.OfferList(service.ListOf(ModInet::GetVersion(), {QStringLiteral("a.bin")}));
  runModal();
  EXPECT_FALSE(MarkerExists()) << "the running version is not staged again";
  EXPECT_EQ(endRequests, 0);

  service.OfferList(service.ListOf(kNewer, {QStringLiteral("a.bin")}));
  runModal();
  EXPECT_TRUE(MarkerExists());
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].first, ExternalPrograms::Updater());
  EXPECT_EQ(endRequests, 1);
  EXPECT_TRUE(prompter.Messages().empty());
  EXPECT_EQ(service.Calls("IndustryTempOut"), 0) << "no template refresh in the silent form";
  EXPECT_TRUE(Gone());
}

TEST_F(DownloadWindow, LoadingPassesTheStatisticsOnByNetworkOrOnTheUpdateDrive) {
  Serve();
  // A refusal code with no text after it.
  service.queryReply = QStringLiteral("-01");
  ASSERT_TRUE(ModUpdateWrapInfo::UpdateWrapStatistics(QStringLiteral("AccountWrapInfo")));
  const auto shown = [this](bool silent) {
    auto* window = qobject_cast<frmDownload*>(ModWindows::Create(QStringLiteral("frmDownload"), nullptr));
    ASSERT_NE(window, nullptr);
    // Makes closing destroy the window, without which Gone() would not become true.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->SetIsNotShowMessage(silent);
    window->SetPassport(QStringLiteral("P-9"));
    window->show();
    RunUntil([this] { return Gone(); });
  };

  // The usual modes send the unsent rows to the statistics service.
  shown(false);
  EXPECT_EQ(service.Calls("SubmitAccountStat"), 1);

  // From a drive, the statistics travel on the drive instead; the silent form says nothing.
  ASSERT_TRUE(ModUpdateWrapInfo::UpdateWrapStatistics(QStringLiteral("AccountWrapInfo")));
  WriteConfig(QStringLiteral("UpdateMethod.txt"), "2");
  // Declared before the volumes, so the folder outlives the fake volume that points to it.
  QTemporaryDir drive;
  ASSERT_TRUE(QDir().mkpath(drive.filePath(QStringLiteral("Update/Client"))));
  QFile version(drive.filePath(QStringLiteral("Update/version.txt")));
  ASSERT_TRUE(version.open(QIODevice::WriteOnly));
  version.write("9.0001.0000");
  version.close();
  FakeVolumes volumes;
  volumes.Add(drive.path(), FakeVolumes::Kind::RemovablePartition);
  prompter.Clear();
  shown(true);
  EXPECT_TRUE(QFileInfo::exists(drive.filePath(QStringLiteral("Config/AccountWrapInfo.qzr"))));
  // Still 1: the second batch went to the drive and not to the service as well.
  EXPECT_EQ(service.Calls("SubmitAccountStat"), 1);
  EXPECT_TRUE(prompter.Messages().empty());
  // The silent form asked with the caller's passport.
  EXPECT_TRUE(service.Requests().back().body.contains("<passport>P-9</passport>"));
}

}  // namespace
