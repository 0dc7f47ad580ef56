#pragma once

#include <sys/types.h>

#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

// Another user of this system at work on the same files: a child process forked from the test, that
// drops from root to an account of its own (a bare number: no entry in the system's user list is
// needed) and answers the test's requests one by one, each by `answer`, until it is destroyed.
// Everything the test set up before it was made (the program folder, the prompter, the logged-on
// user) is the child's too. Mode bits keep nobody out of anything while tests run as root: the part
// of a test that needs them to count runs here.
class OtherUser {
 public:
  struct Account {
    uid_t uid;
    gid_t gid;                  // the account's own group
    std::vector<gid_t> groups;  // the further groups it is in
  };

  OtherUser(const Account& account, const std::function<QString(const QByteArray&)>& answer);
  ~OtherUser();
  OtherUser(const OtherUser&) = delete;
  OtherUser& operator=(const OtherUser&) = delete;

  // Why there is no such user here ("" when there is one): the tests do not run as root.
  const QString& Unavailable() const { return unavailable_; }
  // The answer to `request`; "" when none came within a minute, or the child is gone.
  QString Ask(const QByteArray& request);
  // Kills the child at once, wherever it is in its work, as a power cut or a kill would.
  void Kill();

  // Gives the folder and everything below it to `uid`:`gid` (-1 keeps one as it is).
  static bool GiveTree(const QString& folder, uid_t uid, gid_t gid);

  // A user with no more rights than the modes give him, in no group but his own.
  static const Account kColleague;
  // Runs `body` as `account` in a child process, whose test failures are reported here as the test's
  // own. "" when it ran; otherwise why it could not (the tests do not run as root).
  static QString Run(const Account& account, const std::function<void()>& body);
  // Gives the folder to the colleague and runs `body` as him: for the part of a test about what mode
  // bits keep a user from, which do not keep root from anything. As it is, where the tests do not run
  // as root.
  static void RunAsColleague(const QString& folder, const std::function<void()>& body);

 private:
  pid_t pid_ = -1;
  int to_ = -1;
  int from_ = -1;
  QString unavailable_;
};
