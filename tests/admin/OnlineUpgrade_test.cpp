// The online upgrade against a loopback web service that answers the update query, serves the
// update list and the files: files staged into <p>/Update whole or not at all, unsafe list names
// refused, the marker written last, the silent form comparing versions by number, and every
// failure or cancel leaving no marker behind.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <algorithm>

#include "admin/OnlineUpgrade.h"
#include "admin/PendingUpgrade.h"
#include "admin/UpdateFolder.h"
#include "admin/UpgradeService.h"
#include "admin/ExternalPrograms.h"
#include "admin/Version.h"
#include "data/Database.h"
#include "data/ProgramFolder.h"
#include "support/AccountSetFolder.h"

namespace {

using ModOnlineUpgrade::Stager;
using ModOnlineUpgrade::UpdateOffer;
using ModOnlineUpgrade::UpgradeRun;
using UpgradeTesting::kBinary;
using UpgradeTesting::UpgradeService;

// The major part 9 beats the 0 of the running 0.0001.0000, so the silent form goes on to download.
// It is also a path segment: files are served under /files/9.0001.0000/.
const QString kNewer = QStringLiteral("9.0001.0000");

// Each test gets a fresh service and fresh recorders. A test offers a list, fills
// service.documents, queues the answers to the expected questions and then calls Run. What the run
// showed is read from lines, progress and the inherited prompter.
class OnlineUpgradeTest : public AccountSetFolder {
 protected:
  // The base set-up comes first, since the set is opened and the service address configured on top
  // of it. The zero pause keeps runs from waiting, and the launcher records a program instead of
  // starting it, returning true as if it had started.
  void SetUp() override {
    AccountSetFolder::SetUp();
    OpenNewSet(QStringLiteral("华达"), 2009);
    ConfigureService(service.BaseUrl());
    UpgradeRun::SetPauseMs(0);
    ModProcess::SetLauncher([this](const QString& program, const QStringList& arguments) {
      started.emplace_back(program, arguments);
      return true;
    });
  }
  // The launcher and the pause are static and outlive the test. The launcher also captures this,
  // so it has to be dropped before the fixture is destroyed.
  void TearDown() override {
    ModProcess::SetLauncher({});
    UpgradeRun::SetPauseMs(1000);
    AccountSetFolder::TearDown();
  }

  static bool MarkerExists() { return QFileInfo::exists(ProgramFolder::PendingUpgradeMarker()); }
  // The "<missing>" text keeps a file that cannot be opened apart from one that is there but
  // empty.
  static QByteArray Staged(const QString& name) {
    QFile file(ModUpdateFolder::Path() + QLatin1Char('/') + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
  }
  // Names in <p>/Update, the staging leftovers included.
  static QStringList UpdateEntries() {
    // Hidden entries are included so that a hidden leftover would fail a comparison. The name
    // order lets tests compare whole lists. A folder that does not exist gives an empty list, the
    // same as an empty folder.
    return QDir(ModUpdateFolder::Path())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
  }

  // One run, with what it showed.
  UpgradeRun::Result Run(UpgradeRun::Form form, const QString& passport = QStringLiteral("P-123")) {
    // Lines and progress are added to what earlier calls in the same test left; nothing is cleared
    // here.
    UpgradeRun run(form, passport);
    UpgradeRun::Observer observer;
    observer.resultLine = [this](const QString& line) {
      // Empty result lines are dropped, so a test that compares lines says nothing about them.
      if (!line.isEmpty()) lines << line;
    };
    observer.progress = [this](int percent) { progress << percent; };
    run.SetObserver(observer);
    // Published for the time of the run so that a request handler can call Stop on it. It must be
    // null again before run goes out of scope, or a later request would reach a dead object.
    current = &run;
    const UpgradeRun::Result result = run.Run();
    current = nullptr;
    return result;
  }

  UpgradeService service;
  QStringList lines;
  QList<int> progress;
  // Null outside Run, so handlers test it before use.
  UpgradeRun* current = nullptr;
  std::vector<std::pair<QString, QStringList>> started;
};

TEST(OnlineUpgradeReply, TheStatusDecidesAndAnythingButANumberIsNoAnswer) {
  const struct {
    const char* reply;
    UpdateOffer::Kind kind;
    const char* text;
  } cases[] = {
      {"000http://host/list.txt", UpdateOffer::Kind::ListAddress, "http://host/list.txt"},
      {"001http://host/list.txt", UpdateOffer::Kind::ListAddress, "http://host/list.txt"},
      {"-01请先注册", UpdateOffer::Kind::Refused, "请先注册"},
      {"-1", UpdateOffer::Kind::Refused, ""},
      {"", UpdateOffer::Kind::NoAnswer, ""},
      {"abchttp://host/list.txt", UpdateOffer::Kind::NoAnswer, ""},
      {"   ", UpdateOffer::Kind::NoAnswer, ""},
  };
  for (const auto& c : cases) {
    const UpdateOffer offer = ModOnlineUpgrade::ReadUpdateReply(QString::fromUtf8(c.reply));
    EXPECT_EQ(offer.kind, c.kind) << c.reply;
    EXPECT_EQ(offer.text, QString::fromUtf8(c.text)) << c.reply;
  }
}

TEST(OnlineUpgradeList, LinesAreSplitAtCrLfOnlyAndNamesThatLeaveTheFolderAreRefused) {
  // The first line is the base address, the second the version, and what follows are the file
  // names.
  const auto list = ModOnlineUpgrade::ParseUpdateList(QStringLiteral("http://h/v\r\n1.0002.0000\r\na.dll\r\n\r\nb.exe\r\n"));
  ASSERT_TRUE(list.has_value());
  EXPECT_EQ(list->base, QStringLiteral("http://h/v"));
  EXPECT_EQ(list->version, QStringLiteral("1.0002.0000"));
  // Blank lines are kept as empty entries, and the closing CR LF yields one more: "a.dll", "",
  // "b.exe", "". They must survive parsing because they count in the progress.
  EXPECT_EQ(list->entries, (QStringList{QStringLiteral("a.dll"), QString(), QStringLiteral("b.exe"), QString()}));
  EXPECT_EQ(ModOnlineUpgrade::FileAddress(*list, QStringLiteral("a.dll")), QStringLiteral("http://h/v/1.0002.0000/a.dll"));
  // A name is one path segment: what would start a query or a fragment is part of the name.
  EXPECT_EQ(ModOnlineUpgrade::FileAddress(*list, QStringLiteral("a#b?.dll")),
            QStringLiteral("http://h/v/1.0002.0000/a%23b%3F.dll"));
  // Without CR LF the whole text is one line, so the version is absent and there is no list.
  EXPECT_FALSE(ModOnlineUpgrade::ParseUpdateList(QStringLiteral("http://h/v\n1.0002.0000\na.dll")).has_value());
  // Two lines are enough for a list. It has no entries, which is not the same as an incomplete
  // list.
  EXPECT_TRUE(ModOnlineUpgrade::ParseUpdateList(QStringLiteral("http://h/v\r\n1.0002.0000"))->entries.isEmpty());

  // Refused are both kinds of slash, a colon as in a drive prefix, the two dot names, blanks alone
  // and a control character. A leading dot alone is no reason to refuse, so ".config" passes, and
  // so does a name outside ASCII.
  const struct {
    const char* name;
    bool safe;
  } names[] = {
      {"Quorvane", true},   {"帐套.qzr", true},      {".config", true},    {"../x", false},
      {"..", false},        {".", false},            {"sub/x.dll", false}, {"sub\\x.dll", false},
      {"C:x.dll", false},   {"/etc/passwd", false},  {"  ", false},       {"a\tb", false},
  };
  for (const auto& n : names) EXPECT_EQ(ModOnlineUpgrade::IsSafeFileName(QString::fromUtf8(n.name)), n.safe) << n.name;
}

TEST(OnlineUpgradeVersion, OfferedVersionsAreComparedByNumberNotByText) {
  // Every row below is relative to this version, so the test stops here if the version changes and
  // the table has to be revised with it.
  ASSERT_EQ(ModInet::GetVersion(), QStringLiteral("0.0001.0000"));
  // The first part that differs decides. "0.0000.9999" is older because its minor 0 is below 1,
  // whatever comes last, and "1" is newer on its major part alone, with the other parts left out.
  const struct {
    const char* offered;
    bool newer;
  } cases[] = {
      {"0.0001.0000", false},
      {"0.1.0", false},       // the same version; as text it sorts above
      {"0.00002.0000", true}, // minor 2; as text it sorts below
      {"0.0001.0001", true},
      {"0.0000.9999", false},
      {"1", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ModOnlineUpgrade::IsNewerThanRunning(QString::fromLatin1(c.offered)), c.newer) << c.offered;
  }
}

TEST_F(OnlineUpgradeTest, TheSilentFormStagesTheFilesWritesTheMarkerAndStartsTheUpdater) {
  // Four entries, two of them blank: two downloads but four steps of the bar, each worth 25.
  service.OfferList(service.ListOf(kNewer, {QStringLiteral("Quorvane.bin"), QString(), QStringLiteral("说明.txt"),
                                            QString()}));
  service.documents["/files/" + kNewer.toUtf8() + "/Quorvane.bin"] = kBinary;
  // The key is the path as it is requested, so the name is written here as percent-encoded UTF-8.
  service.documents["/files/" + kNewer.toUtf8() + "/%E8%AF%B4%E6%98%8E.txt"] = QByteArray("新版本说明");

  EXPECT_EQ(Run(UpgradeRun::Form::Silent), UpgradeRun::Result::Staged);
  EXPECT_TRUE(prompter.Messages().empty());
  EXPECT_EQ(lines, (QStringList{QStringLiteral("已下载  Quorvane.bin"), QStringLiteral("已下载  说明.txt")}));
  EXPECT_EQ(progress, (QList<int>{25, 50, 75, 100})) << "blank lines advance the bar too";
  EXPECT_EQ(Staged(QStringLiteral("Quorvane.bin")), kBinary);
  EXPECT_EQ(Staged(QStringLiteral("说明.txt")), QByteArray("新版本说明"));
  // "download" is the folder that holds the marker. Nothing else stands beside the two files, so
  // the staging folder is gone. Capital Q sorts before small d.
  EXPECT_EQ(UpdateEntries(), (QStringList{QStringLiteral("Quorvane.bin"), QStringLiteral("download"),
                                          QStringLiteral("说明.txt")}));
  EXPECT_TRUE(MarkerExists());
  // The query carried the running version and the caller's passport.
  const auto query = std::find_if(service.Requests().begin(), service.Requests().end(),
                                  [](const auto& r) { return r.soapAction.contains("SystemUpdate"); });
  // Stops the test before the end iterator would be dereferenced below.
  ASSERT_NE(query, service.Requests().end());
  EXPECT_TRUE(query->body.contains("<version>0.0001.0000</version>"));
  EXPECT_TRUE(query->body.contains("<passport>P-123</passport>"));
  EXPECT_EQ(service.Paths().filter("/files/").size(), 2) << "no request for a blank line";

  // The restart: no question in the silent form.
  UpgradeRun silent(UpgradeRun::Form::Silent, QString());
  EXPECT_TRUE(silent.AskRestart());
  EXPECT_TRUE(prompter.Messages().empty());
}

// Files a drive left waiting run with whatever is downloaded over them: the restart, silent or
// not, asks about that drive by name first, and 否 leaves both waiting with the drive's record.
TEST_F(OnlineUpgradeTest, TheRestartAfterADownloadAsksAboutADrivesFilesStillWaiting) {
  ASSERT_TRUE(ModPendingUpgrade::RecordDriveOrigin({QStringLiteral("/media/stick"), QStringLiteral("9.0001.0000")}));
  for (const UpgradeRun::Form form : {UpgradeRun::Form::Silent, UpgradeRun::Form::Interactive}) {
    // Cleared in each pass so that the count of one below belongs to this form alone.
    prompter.Clear();
    prompter.Answer(Msg::No);
    EXPECT_FALSE(UpgradeRun(form, QString()).AskRestart());
    ASSERT_EQ(prompter.Texts().size(), 1);
    EXPECT_TRUE(prompter.Texts()[0].contains(QStringLiteral("/media/stick"))) << prompter.Texts()[0].toStdString();
    // The second pass depends on this too: if the first No had removed the record, the interactive
    // form would have no drive to ask about.
    EXPECT_TRUE(QFile::exists(ModPendingUpgrade::DriveOriginPath()));
  }
}

TEST_F(OnlineUpgradeTest, AListNameThatLeavesTheFolderIsRefusedAndNothingIsStaged) {
  // The unsafe names come after a good one. The run reports each of them as a failed download and
  // goes on to the next, so three lines appear before the single question.
  service.OfferList(service.ListOf(kNewer, {QStringLiteral("a.bin"), QStringLiteral("../x"), QStringLiteral("C:y")}));
  service.documents["/files/" + kNewer.toUtf8() + "/a.bin"] = kBinary;
  // This is where /files/9.0001.0000/../x leads once the dots are resolved. If the name were
  // requested after all, the download would succeed and the checks below would notice.
  service.documents["/files/x"] = QByteArray("escaped");
  prompter.Answer(Msg::No);

  EXPECT_EQ(Run(UpgradeRun::Form::Silent), UpgradeRun::Result::CloseWindow);
  EXPECT_EQ(lines, (QStringList{QStringLiteral("已下载  a.bin"), QStringLiteral("下载失败  ../x"),
                                QStringLiteral("下载失败  C:y")}));
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("升级文件下载失败，是否重试？  错误代码：53")});
  EXPECT_EQ(service.Paths().filter("/files/").size(), 1) << "only a.bin was asked for";
  // <p>/Update/../x would land here, directly in the program folder.
  EXPECT_FALSE(QFileInfo::exists(ProgramFolder::Path() + QStringLiteral("/x")));
  EXPECT_FALSE(MarkerExists());
  EXPECT_TRUE(UpdateEntries().isEmpty()) << "a.bin waits for a complete set: " << UpdateEntries().join(',').toStdString();
}

// Three rounds of downloads: b.bin is missing in the first two, each ending in a question answered
// Yes, and is found in the third. A retry after a failed download repeats the downloads and not
// the query.
TEST_F(OnlineUpgradeTest, AFailedDownloadLeavesNoMarkerUntilARetrySucceeds) {
  const QByteArray folder = "/files/" + kNewer.toUtf8() + "/";
  service.OfferList(service.ListOf(kNewer, {QStringLiteral("a.bin"), QStringLiteral("b.bin")}));
  service.documents[folder + "a.bin"] = kBinary;  // b.bin answers 404
  // The first question is answered Yes with the file still missing; the repeated downloads fail
  // again and ask without the gap; then the file is there.
  prompter.Answer(Msg::Yes);
  prompter.Answer(Msg::Yes);
  // The handler runs while a question is on show, and that question is already counted in
  // Messages(). Size 2 therefore means the second question, just before its Yes starts the third
  // round.
  prompter.OnShow([&](const ScriptedPrompter::Shown&) {
    EXPECT_FALSE(MarkerExists());
    if (prompter.Messages().size() == 2) service.documents[folder + "b.bin"] = QByteArray("b");
  });

  EXPECT_EQ(Run(UpgradeRun::Form::Silent), UpgradeRun::Result::Staged);
  // The two texts differ in the two spaces before 错误代码: the first failure has them, a failure in
  // the repeated downloads does not.
  EXPECT_EQ(prompter.Texts(), (QStringList{QStringLiteral("升级文件下载失败，是否重试？  错误代码：53"),
                                           QStringLiteral("升级文件下载失败，是否重试？错误代码：53")}));
  EXPECT_EQ(prompter.Messages()[0].style, Msg::YesNo + Msg::Question);
  EXPECT_EQ(prompter.Messages()[0].caption, QStringLiteral("提示信息"));
  EXPECT_EQ(lines.count(QStringLiteral("下载失败  b.bin")), 2);
  EXPECT_EQ(lines.last(), QStringLiteral("已下载  b.bin"));
  EXPECT_EQ(progress.last(), 100);
  EXPECT_EQ(service.Queries(), 1) << "the query is not repeated";
  EXPECT_EQ(Staged(QStringLiteral("b.bin")), QByteArray("b"));
  EXPECT_TRUE(MarkerExists());
}

TEST_F(OnlineUpgradeTest, ACancelDuringTheDownloadsLeavesNoMarkerAndNoFiles) {
  service.OfferList(service.ListOf(kNewer, {QStringLiteral("a.bin"), QStringLiteral("b.bin"), QStringLiteral("c.bin")}));
  for (const char* name : {"a.bin", "b.bin", "c.bin"}) {
    service.documents["/files/" + kNewer.toUtf8() + "/" + name] = kBinary;
  }
  // The user presses 取消 while b.bin is on its way.
  service.onRequest = [this](const LoopbackHttpServer::Request& r) {
    // The handler is called for every request, the query and the list included, so the path is
    // checked before the run is stopped.
    if (r.path.endsWith("/b.bin") && current) current->Stop();
  };

  EXPECT_EQ(Run(UpgradeRun::Form::Silent), UpgradeRun::Result::Stopped);
  // The interrupted b.bin is reported neither as downloaded nor as failed, and a cancel asks no
  // retry question.
  EXPECT_EQ(lines, QStringList{QStringLiteral("已下载  a.bin")});
  EXPECT_FALSE(service.Paths().contains(QStringLiteral("/files/") + kNewer + QStringLiteral("/c.bin")));
  EXPECT_FALSE(MarkerExists());
  // a.bin had arrived complete and is discarded as well, since the set was not.
  EXPECT_TRUE(UpdateEntries().isEmpty());
  EXPECT_TRUE(prompter.Messages().empty());
}

TEST_F(OnlineUpgradeTest, AMarkerThatCannotBeWrittenIsAFailureOfTheRun) {
  service.OfferList(service.ListOf(kNewer, {QStringLiteral("a.bin")}));
  service.documents["/files/" + kNewer.toUtf8() + "/a.bin"] = kBinary;
  // A file where the marker's folder belongs.
  ASSERT_TRUE(QDir().mkpath(ModUpdateFolder::Path()));
  // A plain file cannot hold entries, so no marker can be created beneath this path. The download
  // itself has nothing in its way, which leaves the marker as the step that fails.
  QFile blocker(ModUpdateFolder::Path() + QStringLiteral("/download"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  prompter.Answer(Msg::No);

  EXPECT_EQ(Run(UpgradeRun::Form::Silent), UpgradeRun::Result::CloseWindow);
  // The marker has its own message and code, so the user can tell this from a failed download.
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("无法写入升级标记，是否重试？  错误代码：75")});
  EXPECT_FALSE(MarkerExists());
}

TEST_F(OnlineUpgradeTest, AFileThatCannotBeMovedIntoPlaceStopsTheUpgradeWithoutAMarker) {
  service.OfferList(service.ListOf(kNewer, {QStringLiteral("a.bin"), QStringLiteral("b.bin")}));
  service.documents["/files/" + kNewer.toUtf8() + "/a.bin"] = kBinary;
  service.documents["/files/" + kNewer.toUtf8() + "/b.bin"] = QByteArray("new");
  // A folder that is not empty stands where a.bin goes. The moves go in name order, so the
  // blocked a.bin stops them before b.bin is replaced.
  ASSERT_TRUE(QDir().mkpath(ModUpdateFolder::Path() + QStringLiteral("/a.bin/keep")));
  // The old content is the witness: if it were "new" afterwards, the moves would have gone on past
  // the blocked a.bin.
  QFile old(ModUpdateFolder::Path() + QStringLiteral("/b.bin"));
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("old");
  old.close();
  prompter.Answer(Msg::No);

  EXPECT_EQ(Run(UpgradeRun::Form::Silent), UpgradeRun::Result::CloseWindow);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("无法复制升级文件，是否重试？  错误代码：75")});
  EXPECT_EQ(Staged(QStringLiteral("b.bin")), QByteArray("old"));
  EXPECT_FALSE(MarkerExists());
  EXPECT_EQ(UpdateEntries(), (QStringList{QStringLiteral("a.bin"), QStringLiteral("b.bin")})) << "no staging left";
}

TEST_F(OnlineUpgradeTest, TheSilentFormDoesNothingForAVersionThatIsNotNewer) {
  // The row that is staged has to stay last. Its marker remains in the folder, and a later row
  // that expects none would find it.
  const struct {
    QString version;
    UpgradeRun::Result result;
  } cases[] = {
      {ModInet::GetVersion(), UpgradeRun::Result::CloseWindow},
      {QStringLiteral("0.1.0"), UpgradeRun::Result::CloseWindow},  // the running version, written shorter
      {QStringLiteral("0.00002.0000"), UpgradeRun::Result::Staged},
  };
  for (const auto& c : cases) {
    service.OfferList(service.ListOf(c.version, {QStringLiteral("a.bin")}));
    service.documents["/files/" + c.version.toUtf8() + "/a.bin"] = kBinary;
    // The service keeps its requests from one row to the next, so the count taken here marks where
    // this run's own paths begin.
    const size_t before = service.Requests().size();
    EXPECT_EQ(Run(UpgradeRun::Form::Silent), c.result) << c.version.toStdString();
    const bool downloaded = service.Paths().mid(static_cast<int>(before)).filter("/files/").size() == 1;
    EXPECT_EQ(downloaded, c.result == UpgradeRun::Result::Staged) << c.version.toStdString();
    EXPECT_EQ(MarkerExists(), c.result == UpgradeRun::Result::Staged) << c.version.toStdString();
  }
  EXPECT_TRUE(prompter.Messages().empty());
}

TEST_F(OnlineUpgradeTest, ARunRepeatedFromTheStartAsksWithTheGapEvenWhenItFailsInTheDownloads) {
  // The base address ends with a slash, so the list is requested as /list.txt, the key used below.
  service.queryReply = QStringLiteral("000") + service.BaseUrl() + QStringLiteral("list.txt");
  service.documents["/list.txt"] = QByteArray("http://h\n9.0\na.bin");  // incomplete: line feeds only
  prompter.Answer(Msg::Yes);
  prompter.Answer(Msg::No);
  // Retried from the start, the list is whole now but its file is missing.
  prompter.OnShow([&](const ScriptedPrompter::Shown&) {
    // The good list replaces the broken one while the first question is on show, in time for the
    // retry. No document is set for a.bin, so the second attempt gets past the list and fails in
    // the downloads.
    if (prompter.Messages().size() == 1) service.OfferList(service.ListOf(kNewer, {QStringLiteral("a.bin")}));
  });

  EXPECT_EQ(Run(UpgradeRun::Form::Silent), UpgradeRun::Result::CloseWindow);
  // The second text keeps its two spaces because the whole run was repeated. They are dropped when
  // just the downloads are repeated.
  EXPECT_EQ(prompter.Texts(), (QStringList{QStringLiteral("升级文件列表不完整，是否重试？  错误代码：9"),
                                           QStringLiteral("升级文件下载失败，是否重试？  错误代码：53")}));
  EXPECT_FALSE(MarkerExists());
}

TEST_F(OnlineUpgradeTest, WhatTheServiceAnswersDecidesTheMessageAndTheWindow) {
  // In the silent form a missing answer, an unreadable one and a refusal close the window without
  // a word. A list that is blank or cannot be fetched is reported as being up to date, and one
  // that arrives but cannot be split offers a retry.
  const struct {
    const char* name;
    QString reply;    // "" with `down`: the query fails
    QByteArray list;  // served at /list.txt
    UpgradeRun::Form form;
    UpgradeRun::Result result;
    QStringList texts;
  } cases[] = {
      {"no answer", QString(), {}, UpgradeRun::Form::Silent, UpgradeRun::Result::CloseWindow, {}},
      {"not a number", QStringLiteral("abcdef"), {}, UpgradeRun::Form::Silent, UpgradeRun::Result::CloseWindow, {}},
      {"refused, silent", QStringLiteral("-01请先注册"), {}, UpgradeRun::Form::Silent, UpgradeRun::Result::CloseWindow,
       {}},
      {"empty list", QStringLiteral("000") + service.BaseUrl() + QStringLiteral("list.txt"), QByteArray(" \r\n "),
       UpgradeRun::Form::Silent, UpgradeRun::Result::CloseWindow, {QStringLiteral("当前版本已是最新版本。")}},
      {"missing list", QStringLiteral("000") + service.BaseUrl() + QStringLiteral("none.txt"), {},
       UpgradeRun::Form::Silent, UpgradeRun::Result::CloseWindow, {QStringLiteral("当前版本已是最新版本。")}},
      {"line feeds only", QStringLiteral("000") + service.BaseUrl() + QStringLiteral("list.txt"),
       QByteArray("http://h\n9.0\na.bin"), UpgradeRun::Form::Silent, UpgradeRun::Result::CloseWindow,
       {QStringLiteral("升级文件列表不完整，是否重试？  错误代码：9")}},
  };
  for (const auto& c : cases) {
    prompter.Clear();
    service.queryReply = c.reply;
    // Removed for each row, so that a list served to an earlier row cannot answer for this one.
    service.documents.erase("/list.txt");
    if (!c.list.isEmpty()) service.documents["/list.txt"] = c.list;
    // An answer is queued just for a retry question; the other texts are plain notices. value(0)
    // gives an empty string for a row that expects no text.
    if (c.texts.value(0).contains(QStringLiteral("重试"))) prompter.Answer(Msg::No);
    EXPECT_EQ(Run(c.form), c.result) << c.name;
    EXPECT_EQ(prompter.Texts(), c.texts) << c.name;
    EXPECT_FALSE(MarkerExists()) << c.name;
  }
}

// The interactive form first refreshes the set's industry template.
class InteractiveUpgradeTest : public OnlineUpgradeTest {
 protected:
  // The count comes back as text, so callers compare it with "0" or "1".
  static QString Accounts(const QString& code) {
    return Scalar(Database::ConnectString(), QStringLiteral("select count(*) from TBL_Account where ACC_Code='") + code +
                                                 QLatin1Char('\''));
  }
};

// One first-level account followed by one definition. Tests below derive broken templates by
// replacing exact pieces of this text; if the attributes or their order change here, those
// replacements match nothing and the tests run on a good template.
const QByteArray kTemplate(
    "<definitions><account Code='9999' Name='升级科目' JC='1' Type='1' JD='1'/>"
    "<definition ID='1' Content='升级业务' Kind='1' BusType='01'>"
    "<def ID='1' AccCode='1001' Direct='1' IsDisp='1' PrefixDes='' SuffixDes=''/></definition></definitions>");

TEST_F(InteractiveUpgradeTest, TheTemplateIsRefreshedThenTheServiceIsAsked) {
  service.documents["/templates/04.xml"] = kTemplate;
  // A refusal ends the run right after the template step, so no list or files are needed. Unlike
  // the silent form, the interactive one shows the refusal's text.
  service.queryReply = QStringLiteral("-01请先注册");

  EXPECT_EQ(Run(UpgradeRun::Form::Interactive), UpgradeRun::Result::CloseWindow);
  EXPECT_EQ(lines, QStringList{QStringLiteral("已更新智能模板")});
  ASSERT_EQ(prompter.Messages().size(), 1u);
  EXPECT_EQ(prompter.Messages()[0].text, QStringLiteral("请先注册"));
  EXPECT_EQ(prompter.Messages()[0].icon, Msg::Information);
  EXPECT_EQ(prompter.Messages()[0].caption, QStringLiteral("提示信息"));
  // The account stays although the service then refused: the refresh is complete before the query
  // is sent.
  EXPECT_EQ(Accounts(QStringLiteral("9999")), QStringLiteral("1"));
  // The interactive form sends the installation's own passport, not the caller's.
  const auto query = std::find_if(service.Requests().begin(), service.Requests().end(),
                                  [](const auto& r) { return r.soapAction.contains("SystemUpdate"); });
  ASSERT_NE(query, service.Requests().end());
  // P-123 is what the fixture's Run passes by default.
  EXPECT_FALSE(query->body.contains("P-123"));
}

TEST_F(InteractiveUpgradeTest, ATemplateThatFailsHalfWayImportsNothingAndTheWindowStays) {
  // The account comes before the definition whose kind is not a number.
  service.documents["/templates/04.xml"] = QByteArray(kTemplate).replace("Kind='1'", "Kind='x'");
  // A good offer is in place, so a run that went on after the failure would show up as a query.
  service.OfferList(service.ListOf(kNewer, {}));

  EXPECT_EQ(Run(UpgradeRun::Form::Interactive), UpgradeRun::Result::KeepWindow);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("导入模板失败，请稍候重试。")});
  EXPECT_EQ(Accounts(QStringLiteral("9999")), QStringLiteral("0"));
  EXPECT_EQ(service.Queries(), 0) << "no query after a failed refresh";
}

TEST_F(InteractiveUpgradeTest, ATemplateAccountTheChartCannotTakeIsNamedAndNothingComesIn) {
  // A second-level account whose parent neither the chart nor the template holds.
  service.documents["/templates/04.xml"] =
      QByteArray(kTemplate).replace("Code='9999' Name='升级科目' JC='1'", "Code='999901' Name='升级科目' JC='2'");
  service.OfferList(service.ListOf(kNewer, {}));

  EXPECT_EQ(Run(UpgradeRun::Form::Interactive), UpgradeRun::Result::KeepWindow);
  ASSERT_EQ(prompter.Messages().size(), 1u);
  // This failure names the account and the missing parent, where the broken definition above gets
  // just a general message.
  EXPECT_EQ(prompter.Messages()[0].text, QStringLiteral("导入失败：科目999901（升级科目）的上级科目9999不存在。"));
  EXPECT_EQ(prompter.Messages()[0].icon, Msg::Exclamation);
  EXPECT_EQ(Accounts(QStringLiteral("999901")), QStringLiteral("0"));
  // The definition is valid in itself, yet it is not imported either: one bad account holds back
  // the whole template.
  EXPECT_EQ(Scalar(Database::ConnectString(),
                   QStringLiteral("select count(*) from TBL_Service where SVC_Content='升级业务'")),
            QStringLiteral("0"));
  EXPECT_EQ(service.Queries(), 0);
}

TEST_F(InteractiveUpgradeTest, AnAccountTheTemplateBroughtHasItsFullName) {
  service.documents["/templates/04.xml"] = kTemplate;
  service.queryReply = QStringLiteral("-01请先注册");
  EXPECT_EQ(Run(UpgradeRun::Form::Interactive), UpgradeRun::Result::CloseWindow);
  // The template gives just a Name, so the full name is worked out during the import. For a
  // first-level account it equals the name.
  EXPECT_EQ(Scalar(Database::ConnectString(),
                   QStringLiteral("select ACC_Name_Detail from TBL_Account where ACC_Code='9999'")),
            QStringLiteral("升级科目"));
}

TEST_F(InteractiveUpgradeTest, NetworkFailuresSayNetworkConnectionFailed) {
  // No service at all: the template address is missing, and the window stays open.
  ConfigureService(QString());
  EXPECT_EQ(Run(UpgradeRun::Form::Interactive), UpgradeRun::Result::KeepWindow);
  ASSERT_EQ(prompter.Messages().size(), 1u);
  EXPECT_EQ(prompter.Messages()[0].text, QStringLiteral("网络连接失败。"));
  EXPECT_EQ(prompter.Messages()[0].icon, 0);

  // The template arrives but the update query answers nothing: a network message, no retry
  // question about a number.
  prompter.Clear();
  ConfigureService(service.BaseUrl());
  service.documents["/templates/04.xml"] = kTemplate;
  service.queryReply = QString();
  // The same message as above, but the window closes: a failure in the refresh keeps it open, a
  // failure in the query does not.
  EXPECT_EQ(Run(UpgradeRun::Form::Interactive), UpgradeRun::Result::CloseWindow);
  EXPECT_EQ(prompter.Texts(), QStringList{QStringLiteral("网络连接失败。")});
}

TEST_F(InteractiveUpgradeTest, TheRestartQuestionCanLeaveTheUpgradeForTheNextStart) {
  service.documents["/templates/04.xml"] = kTemplate;
  // 0.0000.0001 is below the running 0.0001.0000, and the silent form would stop at that.
  service.OfferList(service.ListOf(QStringLiteral("0.0000.0001"), {}));  // older: the interactive form asks nobody

  // The run is built here and not through the fixture's Run, because AskRestart is called on the
  // same object afterwards.
  UpgradeRun run(UpgradeRun::Form::Interactive, QString());
  EXPECT_EQ(run.Run(), UpgradeRun::Result::Staged);
  EXPECT_TRUE(MarkerExists()) << "a list of two lines stages nothing and still writes the marker";
  // One answer is queued for each call. The notice that follows a Cancel is the second of the
  // three texts and takes no answer.
  prompter.Answer(Msg::Cancel);
  EXPECT_FALSE(run.AskRestart());
  // The question can be put again on the same run, and OK now returns true without a further
  // notice.
  prompter.Answer(Msg::OK);
  EXPECT_TRUE(run.AskRestart());
  EXPECT_EQ(prompter.Texts(),
            (QStringList{QStringLiteral("已成功下载升级文件。点击 【确定】 重新启动Quorvane后，系统自动升级到最新版本。"),
                         QStringLiteral("系统将在下次启动时自动升级到最新版本。"),
                         QStringLiteral("已成功下载升级文件。点击 【确定】 重新启动Quorvane后，系统自动升级到最新版本。")}));
  EXPECT_EQ(prompter.Messages()[0].style, Msg::OKCancel + Msg::Information);
  EXPECT_EQ(prompter.Messages()[0].caption, QStringLiteral("系统升级"));
  // Neither answer removes the marker; AskRestart leaves it in place for the upgrade.
  EXPECT_TRUE(MarkerExists());
}

}  // namespace
