#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class QTemporaryDir;

// The online upgrade: the open set's industry template refreshed from the web service, the update
// query, the update list, its files downloaded into a run folder of our own, moved into
// <p>/Update, and the marker <p>/Update/download/update.txt written last, so that a staged
// upgrade never looks complete when it is not. The window drives an UpgradeRun and shows what it
// reports; every question and message goes through the prompter.
namespace ModOnlineUpgrade {

// ---- the steps, each on its own --------------------------------------------------------------

enum class TemplateRefresh { Refreshed, NoAddress, ImportFailed, Refused };
// Fetches the open set's industry template and imports it into the open year file in one
// transaction: all of it or nothing. Refused, with `refusal` naming the account and why, when an
// account it brings may not join the set's chart.
TemplateRefresh RefreshIndustryTemplate(QString* refusal = nullptr);

// How the update query answered.
struct UpdateOffer {
  enum class Kind {
    ListAddress,  // a status of zero or more: `text` is the update list's address
    Refused,      // a status below zero: `text` is the service's message for the user
    NoAnswer,     // nothing, or a status that is not a number: the service was not reached
  };
  Kind kind = Kind::NoAnswer;
  QString text;
};
UpdateOffer ReadUpdateReply(const QString& reply);
// Asks the service about the running version with the passport.
UpdateOffer QueryUpdate(const QString& passport);

// The update list: lines separated by CR LF.
struct UpdateList {
  QString base;         // line 0: the address under which each version has its folder
  QString version;      // line 1: the offered version, also its folder's name
  QStringList entries;  // lines 2 and on, as they are (blank ones included)
};
// Nothing when the text has fewer than two lines.
std::optional<UpdateList> ParseUpdateList(const QString& text);
// The list's text at the address; "" when it could not be fetched.
QString FetchUpdateList(const QString& address);

// True when the offered version is newer than the running one, the versions compared numerically
// by their dotted parts (1.10 is newer than 1.9).
bool IsNewerThanRunning(const QString& offered);

// A list line names one file in the version's folder. A name that could reach outside the run
// folder or <p>/Update (a "/" or "\", "..", a drive such as "C:") or that is no name ("." or
// blanks) is refused.
bool IsSafeFileName(const QString& name);
// base/version/name with doubled slashes after the scheme collapsed.
QString FileAddress(const UpdateList& list, const QString& name);

// The transfer states the window keeps in its hidden state label.
QString StateText(int state);

// ---- the files -------------------------------------------------------------------------------

// Downloads the list's files into a temporary run folder (removed with the stager) and moves a
// complete set of them into <p>/Update.
class Stager {
 public:
  enum class Outcome { Skipped, Downloaded, Failed, Refused, Cancelled };

  explicit Stager(UpdateList list);
  ~Stager();
  Stager(const Stager&) = delete;
  Stager& operator=(const Stager&) = delete;

  const UpdateList& List() const { return list_; }
  int EntryCount() const { return static_cast<int>(list_.entries.size()); }

  // Fetches entry `index` (bytes as they come) into the run folder. Other events run while it
  // waits, so a click on the window's cancel can end it through Cancel.
  Outcome Download(int index);
  // Ends the transfer under way, and every later one, as Cancelled.
  void Cancel();
  // Forgets the outcomes of an earlier pass, for a retry.
  void Restart();
  // Every named entry of this pass was downloaded.
  bool Complete() const;
  // Puts the downloads into <p>/Update (ModUpdateFolder::Install). False, with the reason, when
  // the downloads are not complete or the update folder refused them.
  bool Install(QString* why = nullptr);

  // "已下载  <name>" or "下载失败  <name>"; "" for a skipped line or a cancelled transfer.
  static QString ResultLine(Outcome outcome, const QString& name);

  // How long a transfer may stall before it counts as failed.
  static void SetTimeoutMs(int milliseconds);

 private:
  UpdateList list_;
  std::unique_ptr<QTemporaryDir> runFolder_;
  std::unique_ptr<QNetworkAccessManager> network_;
  QNetworkReply* current_ = nullptr;
  QStringList downloaded_;
  bool failed_ = false;
  bool cancelled_ = false;
};

// ---- the whole run ---------------------------------------------------------------------------

// One run of the upgrade, interactive (template refresh, messages, restart question) or silent
// (the caller's passport, no template refresh, nothing done for a version that is not newer,
// restart without asking). Errors of the run ask "…，是否重试？" and repeat the stage reached.
class UpgradeRun {
 public:
  enum class Form { Interactive, Silent };
  enum class Result {
    Staged,       // files in <p>/Update, marker written: offer the restart
    CloseWindow,  // done without an upgrade (up to date, refused, not newer, retry declined)
    KeepWindow,   // the template refresh failed; the window stays open
    Stopped,      // cancelled; the window is already closing
  };

  // What the window shows as the run goes on; every member may be empty.
  struct Observer {
    std::function<void(int stage)> stage;              // 1 query, 2 downloads, 3 finish
    std::function<void(const QString&)> versionText;   // "正在导入模板", "升级到[…]版"
    std::function<void(const QString&)> fileText;      // "正在下载： …", "" at the end
    std::function<void(const QString&)> resultLine;    // one line of the file list
    std::function<void(int percent)> progress;         // 0..100
    std::function<void(const QString&)> state;         // the transfer's state text
  };

  UpgradeRun(Form form, QString passport);
  ~UpgradeRun();

  void SetObserver(Observer observer) { observer_ = std::move(observer); }
  // The short pause after the version is shown (tests make it 0).
  static void SetPauseMs(int milliseconds);

  Result Run();
  // Stops the run at its next check and ends a transfer under way.
  void Stop();

  // The question after the files are staged (the silent form takes OK): true to restart now.
  // On Cancel it tells the user that the upgrade waits for the next start.
  bool AskRestart() const;

 private:
  struct Failure {
    QString text;
    int code = 0;
  };
  // nullopt: the stage ran to one of its ends (in `result`); a failure asks the retry question.
  std::optional<Failure> RunFromStart(Result& result);
  std::optional<Failure> RunDownloads(Result& result);
  void ShowVersion();
  void Pause() const;
  void Tell(const QString& text, int style) const;

  Form form_;
  QString passport_;
  Observer observer_;
  std::unique_ptr<Stager> stager_;
  int stage_ = 1;
  double progress_ = 0;
  bool stopped_ = false;
};

}  // namespace ModOnlineUpgrade
