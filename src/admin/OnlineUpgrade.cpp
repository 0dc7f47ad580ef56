/*
 * Runs an upgrade over the network, from the query to the staged files. UpgradeRun drives it:
 * RunFromStart refreshes the industry template in the interactive form, asks the service for a
 * list address, parses the list and gives it to a Stager; RunDownloads has the Stager fetch the
 * files into a temporary folder, then installs them and writes the marker once the set is
 * complete. A returned Failure means the user may retry; nothing means the run is over and
 * `result` says how. Stop can arrive while an event loop runs, so stopped_ is tested again between
 * steps.
 */
#include "admin/OnlineUpgrade.h"

#include <QDir>
#include <QDomDocument>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <iterator>

#include "accountsets/WrapFiles.h"
#include "admin/PendingUpgrade.h"
#include "admin/Soap.h"
#include "admin/UpdateFolder.h"
#include "admin/Installation.h"
#include "admin/Version.h"
#include "assets/CommonKind.h"
#include "data/FileHelpers.h"
#include "data/Messages.h"
#include "data/ModLog.h"
#include "data/ProgramFolder.h"
#include "data/SharedTransaction.h"
#include "data/TextHelpers.h"
#include "entry/DefinitionFiles.h"
#include "entry/Document.h"

namespace ModOnlineUpgrade {
namespace {

const QString kTitle = QStringLiteral("提示信息");
const QString kLogSource = QStringLiteral("frmDownload");

// Returned by reference so that SetTimeoutMs can change it; the value is shared by all Stagers.
int& TimeoutMs() {
  static int timeout = 30000;
  return timeout;
}

int& PauseMs() {
  static int pause = 1000;
  return pause;
}

bool IsBlank(const QString& line) { return line.trimmed().isEmpty(); }

void Log(const QString& description) { ModLog::WriteErrorLog(ModLog::ErrorLine(kLogSource, description)); }

}  // namespace

// ---- the steps -------------------------------------------------------------------------------

TemplateRefresh RefreshIndustryTemplate(QString* refusal) {
  const QString address = ModSoap::GetIndustryTemplateUrl(ModCommonKind::GetWrapIndustryValue());
  if (address.isEmpty()) return TemplateRefresh::NoAddress;
  // A failed fetch goes on as empty text and has no result of its own: what comes of it is what
  // ImportDocument makes of the document.
  const QDomDocument document = ModDocument::LoadXmlText(ModServer::HttpGetText(address).value_or(QString()));
  // The import stores accounts, then each definition; a failure half-way must not leave the
  // accounts of a template that was never imported.
  SharedTransaction transaction;
  if (!transaction.IsOpen()) return TemplateRefresh::ImportFailed;
  QString refused;
  if (!DefinitionFiles::ImportDocument(document, ModDocument::Untyped::Skip, &refused)) {
    // Only a refusal that comes with a text is passed on as Refused, since the caller shows that
    // text; without one the general failure message is used.
    if (refused.isEmpty()) return TemplateRefresh::ImportFailed;
    if (refusal) *refusal = refused;
    return TemplateRefresh::Refused;
  }
  if (!transaction.Commit()) return TemplateRefresh::ImportFailed;
  // Comes after the commit, so a failed or refused import does not reach it.
  DefinitionFiles::RefreshChartAfterImport();
  return TemplateRefresh::Refreshed;
}

UpdateOffer ReadUpdateReply(const QString& reply) {
  bool isNumber = false;
  // The first three characters are the status and the rest is the text: "000" plus an address
  // gives status 0 and the address, "-01" plus a message gives -1 and a refusal with that message.
  // "abc" is no number and counts as no answer.
  const int status = reply.left(3).trimmed().toInt(&isNumber);
  // An empty reply is how every failure of the call shows; it is no status at all.
  if (!isNumber) return {UpdateOffer::Kind::NoAnswer, QString()};
  return {status < 0 ? UpdateOffer::Kind::Refused : UpdateOffer::Kind::ListAddress, reply.mid(3)};
}

UpdateOffer QueryUpdate(const QString& passport) {
  return ReadUpdateReply(ModSoap::QuerySystemUpdate(ModInet::GetVersion(), passport));
}

std::optional<UpdateList> ParseUpdateList(const QString& text) {
  // The first line is the base address, the second the version, and the rest are file names. A
  // closing line break leaves one blank entry, which the downloads skip. A text broken by "\n"
  // alone stays one piece and is rejected by the size test.
  QStringList lines = text.split(QStringLiteral("\r\n"));
  if (lines.size() < 2) return std::nullopt;
  // A byte-order mark would otherwise become part of the base address.
  if (lines[0].startsWith(QChar(0xFEFF))) lines[0].remove(0, 1);
  UpdateList list;
  list.base = lines.takeFirst();
  list.version = lines.takeFirst();
  list.entries = lines;
  return list;
}

QString FetchUpdateList(const QString& address) { return ModServer::HttpGetText(address).value_or(QString()); }

bool IsNewerThanRunning(const QString& offered) {
  return ModAccountWrap::CompareVersions(offered, ModInet::GetVersion()) > 0;
}

// The name comes from the fetched list and is joined to the run folder's path, so it must stay a
// single plain file name. The test for ".." is a broad one: "a..b" is refused as well.
bool IsSafeFileName(const QString& name) {
  if (IsBlank(name) || name == QLatin1String(".")) return false;
  if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QLatin1String(".."))) {
    return false;
  }
  if (name.contains(QLatin1Char(':'))) return false;  // a drive, or another stream of a file
  return std::none_of(name.cbegin(), name.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

// With version "2.1" the name "a#1.bin" gives an address ending in "/2.1/a%231.bin" before FixUrl
// sees it.
QString FileAddress(const UpdateList& list, const QString& name) {
  // The name is one path segment: "#", "?" or "%" in it must not turn into another address.
  const QString segment = QString::fromLatin1(QUrl::toPercentEncoding(name));
  return ModCommon::FixUrl(list.base + QLatin1Char('/') + list.version + QLatin1Char('/') + segment);
}

// The state number is the index into the table, so the order of the texts must not change.
// RunDownloads uses 3 for connecting, 8 for a response received and 11 for an error.
QString StateText(int state) {
  static const char* const kTexts[] = {
      "无状态可报告。",
      "正在查询所指定的服务器的 IP 地址。",
      "已成功地找到所指定的服务器的 IP 地址。",
      "正在与服务器连接。",
      "已与服务器连接成功。",
      "正在向服务器发送请求。",
      "发送请求已成功。",
      "正在接收服务器的响应。",
      "已成功地接收到服务器的响应。",
      "正在解除与服务器的连接。",
      "已成功地与服务器解除了连接。",
      "与服务器通讯时出现了错误。",
  };
  if (state >= 0 && state < static_cast<int>(std::size(kTexts))) return QString::fromUtf8(kTexts[state]);
  if (state == 12) return QString();
  return QStringLiteral("状态不明。");
}

// ---- Stager ----------------------------------------------------------------------------------

Stager::Stager(UpdateList list)
    : list_(std::move(list)),
      runFolder_(std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/quorvane-upgrade-XXXXXX"))),
      network_(std::make_unique<QNetworkAccessManager>()) {}

Stager::~Stager() {
  // The reply belongs to the network manager, which is destroyed with this object, so a transfer
  // still running is ended first.
  if (current_) current_->abort();
}

void Stager::SetTimeoutMs(int milliseconds) { TimeoutMs() = milliseconds > 0 ? milliseconds : 30000; }

Stager::Outcome Stager::Download(int index) {
  // value() gives an empty text for an index outside the list, so such a call ends as Skipped.
  const QString name = list_.entries.value(index);
  if (IsBlank(name)) return Outcome::Skipped;
  if (cancelled_) return Outcome::Cancelled;
  // A file fetched again loses its earlier success first, so a failed second attempt cannot count
  // as downloaded.
  downloaded_.removeAll(name);
  if (!IsSafeFileName(name)) {
    failed_ = true;
    return Outcome::Refused;
  }
  const QUrl url(FileAddress(list_, name));
  const bool web = url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
  const QString target = QDir(runFolder_->path()).filePath(name);
  QFile file(target);
  // The constructor cannot report that the temporary folder was not made, so that is tested here.
  // Only http and https are fetched, and opening the file empties what an earlier attempt left.
  if (!runFolder_->isValid() || !url.isValid() || !web || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    failed_ = true;
    return Outcome::Failed;
  }

  QNetworkRequest request(url);
  // The limit is on time without any data moving, not on the whole transfer, so a large file may
  // take longer. The redirect policy forbids going from https to http.
  request.setTransferTimeout(TimeoutMs());
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  QNetworkReply* reply = network_->get(request);
  current_ = reply;
  bool writeFailed = false;
  QEventLoop loop;
  // Bytes go to the file as they arrive: upgrade files are binary and may be large.
  QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
    const QByteArray chunk = reply->readAll();
    // A short write usually means a full disk. Aborting makes the reply emit finished, which ends
    // the loop below.
    if (file.write(chunk) != chunk.size()) {
      writeFailed = true;
      reply->abort();
    }
  });
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  // Every event runs while waiting, the user's clicks included: that is how cancel reaches here.
  if (!reply->isFinished()) loop.exec();
  current_ = nullptr;
  // Picks up what arrived after the last readyRead. An aborted reply is closed and cannot be read.
  const QByteArray rest = reply->isOpen() ? reply->readAll() : QByteArray();
  if (!writeFailed && file.write(rest) != rest.size()) writeFailed = true;
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  // A reply without a network error is still no file unless the status is 200; an empty 204, for
  // one, counts as a failure.
  const bool received = reply->error() == QNetworkReply::NoError && status == 200;
  // The readyRead handler refers to local variables here, so it must be cut off before the reply
  // outlives this call through deleteLater.
  reply->disconnect();
  reply->deleteLater();
  // QFile buffers its writes, so a full disk may show only at the flush.
  const bool written = !writeFailed && file.flush();
  file.close();
  if (cancelled_ || !received || !written) {
    file.remove();
    // A cancel does not set failed_; Complete looks at cancelled_ on its own.
    if (cancelled_) return Outcome::Cancelled;
    failed_ = true;
    return Outcome::Failed;
  }
  downloaded_ << name;
  return Outcome::Downloaded;
}

void Stager::Cancel() {
  cancelled_ = true;
  if (current_) current_->abort();
}

// The list and the run folder are kept, and every file is fetched again. cancelled_ is not reset,
// so a cancelled Stager stays cancelled.
void Stager::Restart() {
  failed_ = false;
  downloaded_.clear();
}

// Entries "a", "" and "b" need "a" and "b" downloaded; the blank one asks for nothing. One failure
// since the last Restart is enough for false.
bool Stager::Complete() const {
  if (failed_ || cancelled_) return false;
  return std::all_of(list_.entries.cbegin(), list_.entries.cend(),
                     [this](const QString& entry) { return IsBlank(entry) || downloaded_.contains(entry); });
}

bool Stager::Install(QString* why) {
  // Tested here as well as by the caller, so a partial set cannot reach the update folder through
  // this method.
  if (!Complete()) {
    if (why) *why = QStringLiteral("the downloads are not complete");
    return false;
  }
  return ModUpdateFolder::Install(runFolder_->path(), why);
}

QString Stager::ResultLine(Outcome outcome, const QString& name) {
  switch (outcome) {
    case Outcome::Downloaded:
      return QStringLiteral("已下载  ") + name;
    case Outcome::Failed:
    case Outcome::Refused:
      return QStringLiteral("下载失败  ") + name;
    case Outcome::Skipped:
    case Outcome::Cancelled:
      break;
  }
  return QString();
}

// ---- UpgradeRun ------------------------------------------------------------------------------

UpgradeRun::UpgradeRun(Form form, QString passport)
    : form_(form), passport_(form == Form::Silent ? std::move(passport) : ModInstallation::Passport()) {}

UpgradeRun::~UpgradeRun() = default;

void UpgradeRun::SetPauseMs(int milliseconds) { PauseMs() = std::max(0, milliseconds); }

// The flag is set before the cancel, so it is already true when the aborted download returns to
// RunDownloads.
void UpgradeRun::Stop() {
  stopped_ = true;
  if (stager_) stager_->Cancel();
}

UpgradeRun::Result UpgradeRun::Run() {
  Result result = Result::CloseWindow;
  std::optional<Failure> failure = RunFromStart(result);
  // A failure of the downloads repeated on their own is asked about without the gap before its
  // code; one of a run from the start (even when it reached the downloads) with it.
  bool downloadsAlone = false;
  while (failure && !stopped_) {
    const QString question = failure->text + QStringLiteral("，是否重试？") +
                             (downloadsAlone ? QStringLiteral("错误代码：") : QStringLiteral("  错误代码：")) +
                             QString::number(failure->code);
    const int answer = ModCommon::MsgBox(question, Msg::YesNo + Msg::Question, kTitle);
    // The message box runs events, so Stop may have come while it was open; the answer then no
    // longer counts.
    if (stopped_) break;
    if (answer != Msg::Yes) return Result::CloseWindow;
    // Stage 2 means the list is parsed and the Stager exists, so only the downloads are repeated.
    // A failure in stage 1, such as an incomplete list (code 9), starts over, template included.
    downloadsAlone = stage_ == 2;
    failure = downloadsAlone ? RunDownloads(result) : RunFromStart(result);
  }
  return stopped_ ? Result::Stopped : result;
}

std::optional<UpgradeRun::Failure> UpgradeRun::RunFromStart(Result& result) {
  stage_ = 1;
  if (observer_.stage) observer_.stage(1);
  if (observer_.versionText) observer_.versionText(QStringLiteral("正在导入模板"));
  // Set beforehand so that the early returns on stopped_ need not set it. After the query it
  // becomes CloseWindow, and a later stop has to set it back.
  result = Result::Stopped;
  if (stopped_) return std::nullopt;

  if (form_ == Form::Interactive) {
    QString refusal;
    switch (RefreshIndustryTemplate(&refusal)) {
      case TemplateRefresh::NoAddress:
        Tell(QStringLiteral("网络连接失败。"), Msg::OKOnly);
        result = Result::KeepWindow;
        return std::nullopt;
      case TemplateRefresh::ImportFailed:
        Tell(QStringLiteral("导入模板失败，请稍候重试。"), Msg::OKOnly);
        result = Result::KeepWindow;
        return std::nullopt;
      case TemplateRefresh::Refused:
        Tell(refusal, Msg::OKOnly + Msg::Exclamation);
        result = Result::KeepWindow;
        return std::nullopt;
      case TemplateRefresh::Refreshed:
        if (observer_.resultLine) observer_.resultLine(QStringLiteral("已更新智能模板"));
        break;
    }
    if (stopped_) return std::nullopt;
  }

  const UpdateOffer offer = QueryUpdate(passport_);
  if (stopped_) return std::nullopt;
  result = Result::CloseWindow;
  switch (offer.kind) {
    case UpdateOffer::Kind::NoAnswer:
      // Nothing came back: the service was not reached, whatever the form. Asking to retry a
      // failed number conversion would tell the user nothing.
      if (form_ == Form::Interactive) {
        Tell(QStringLiteral("网络连接失败。"), Msg::OKOnly);
      } else {
        Log(QStringLiteral("网络连接失败。"));
      }
      return std::nullopt;
    case UpdateOffer::Kind::Refused:
      if (form_ == Form::Interactive) Tell(offer.text, Msg::Information);
      return std::nullopt;
    case UpdateOffer::Kind::ListAddress:
      break;
  }

  const QString text = FetchUpdateList(offer.text);
  if (stopped_) {
    result = Result::Stopped;
    return std::nullopt;
  }
  if (IsBlank(text)) {
    Tell(QStringLiteral("当前版本已是最新版本。"), Msg::Information);
    return std::nullopt;
  }
  std::optional<UpdateList> list = ParseUpdateList(text);
  if (!list) return Failure{QStringLiteral("升级文件列表不完整"), 9};
  // The silent form goes on only for a newer version: offered "2.1" while "2.1" runs ends here
  // without a word. The interactive form takes whatever the list holds.
  if (form_ == Form::Silent && !IsNewerThanRunning(list->version)) return std::nullopt;
  // A run repeated from the start gets a new Stager with its own temporary folder, and the
  // previous one is dropped.
  stager_ = std::make_unique<Stager>(std::move(*list));
  return RunDownloads(result);
}

std::optional<UpgradeRun::Failure> UpgradeRun::RunDownloads(Result& result) {
  result = Result::Stopped;
  stage_ = 2;
  if (observer_.stage) observer_.stage(2);
  ShowVersion();
  Pause();
  // Done before the first download, so a folder that cannot be made is reported before anything is
  // fetched.
  if (!ModCommon::CreateFolder(ModUpdateFolder::Path())) return Failure{QStringLiteral("无法创建升级文件夹"), 75};

  // Clears the marks of an earlier attempt; otherwise its failure would keep Complete false after
  // a good retry.
  stager_->Restart();
  const int count = stager_->EntryCount();
  for (int i = 0; i < count; ++i) {
    if (stopped_) return std::nullopt;
    const QString name = stager_->List().entries.at(i);
    if (!IsBlank(name)) {
      if (observer_.fileText) observer_.fileText(QStringLiteral("正在下载： ") + name);
      if (observer_.state) observer_.state(StateText(3));
      const Stager::Outcome outcome = stager_->Download(i);
      if (stopped_ || outcome == Stager::Outcome::Cancelled) return std::nullopt;
      if (observer_.state) {
        observer_.state(StateText(outcome == Stager::Outcome::Downloaded ? 8 : 11));
      }
      if (observer_.resultLine) observer_.resultLine(Stager::ResultLine(outcome, name));
    }
    // Blank lines advance the bar too, so that it reaches the end with the last line.
    progress_ += 100.0 / count;
    // Three lines add 33.3 each and show as 33, 67 and 100. The cap keeps the shown value within
    // range when the sum goes past 100.
    if (observer_.progress) observer_.progress(static_cast<int>(std::lround(std::min(progress_, 100.0))));
  }
  if (stopped_) return std::nullopt;
  // A failed or refused file stops the upgrade here: <p>/Update gets all of the files or none.
  if (!stager_->Complete()) return Failure{QStringLiteral("升级文件下载失败"), 53};
  QString why;
  if (!stager_->Install(&why)) {
    Log(why);
    return Failure{QStringLiteral("无法复制升级文件"), 75};
  }
  if (stopped_) return std::nullopt;
  // Written last, so a copy that fails or is stopped before this point does not get a marker for a
  // finished set.
  if (!ModUpdateFolder::WriteMarker(&why)) {
    Log(why);
    return Failure{QStringLiteral("无法写入升级标记"), 75};
  }
  stage_ = 3;
  if (observer_.fileText) observer_.fileText(QString());
  if (observer_.stage) observer_.stage(3);
  result = Result::Staged;
  return std::nullopt;
}

void UpgradeRun::ShowVersion() {
  if (observer_.versionText && stager_) {
    observer_.versionText(QStringLiteral("升级到[") + stager_->List().version + QStringLiteral("]版"));
  }
}

void UpgradeRun::Pause() const {
  // A pause of 0, which SetPauseMs also makes of negative values, skips the event loop altogether.
  if (PauseMs() <= 0) return;
  // The window repaints meanwhile, so the new step can be read; the user's input waits.
  QEventLoop loop;
  QTimer::singleShot(PauseMs(), &loop, &QEventLoop::quit);
  loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void UpgradeRun::Tell(const QString& text, int style) const { ModCommon::MsgBox(text, style, kTitle); }

bool UpgradeRun::AskRestart() const {
  // A download replaces only the files it brings: what a drive left beside them runs with them, so
  // the restart waits for the user's word on that drive, in the silent form as well.
  if (QFileInfo::exists(ModPendingUpgrade::DriveOriginPath())) return ModPendingUpgrade::AgreeToRun(false);
  // With no drive on record the silent form restarts without asking, and the interactive one asks
  // the user.
  return form_ == Form::Silent || ModUpdateFolder::AskRestart();
}

}  // namespace ModOnlineUpgrade
