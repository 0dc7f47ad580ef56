#include "support/OtherUser.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDirIterator>
#include <QFile>

namespace {

bool ReadLine(int fd, QByteArray* line) {
  line->clear();
  for (;;) {
    pollfd ready{fd, POLLIN, 0};
    if (::poll(&ready, 1, 60000) <= 0) return false;
    char c = 0;
    if (::read(fd, &c, 1) != 1) return false;
    if (c == '\n') return true;
    *line += c;
  }
}

bool WriteLine(int fd, const QByteArray& text) {
  const QByteArray line = text.toBase64() + '\n';
  return ::write(fd, line.constData(), static_cast<size_t>(line.size())) == line.size();
}

}  // namespace

OtherUser::OtherUser(const Account& account, const std::function<QString(const QByteArray&)>& answer) {
  if (::geteuid() != 0) {
    unavailable_ = QStringLiteral("needs root, to run a part of the test as another user");
    return;
  }
  int toChild[2];
  int fromChild[2];
  if (::pipe2(toChild, O_CLOEXEC) != 0) {
    unavailable_ = QStringLiteral("no pipe");
    return;
  }
  if (::pipe2(fromChild, O_CLOEXEC) != 0) {
    ::close(toChild[0]);
    ::close(toChild[1]);
    unavailable_ = QStringLiteral("no pipe");
    return;
  }
  pid_ = ::fork();
  if (pid_ == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    ::close(toChild[1]);
    ::close(fromChild[0]);
    const bool dropped = ::setgroups(account.groups.size(), account.groups.data()) == 0 &&
                         ::setgid(account.gid) == 0 && ::setuid(account.uid) == 0 && ::geteuid() != 0;
    QByteArray request;
    while (ReadLine(toChild[0], &request)) {
      const QString reply = dropped ? answer(QByteArray::fromBase64(request)) : QStringLiteral("still root");
      if (!WriteLine(fromChild[1], reply.toUtf8())) break;
    }
    ::_exit(0);
  }
  ::close(toChild[0]);
  ::close(fromChild[1]);
  if (pid_ < 0) {
    ::close(toChild[1]);
    ::close(fromChild[0]);
    unavailable_ = QStringLiteral("no child process");
    return;
  }
  to_ = toChild[1];
  from_ = fromChild[0];
}

OtherUser::~OtherUser() {
  if (to_ >= 0) ::close(to_);
  if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
  if (from_ >= 0) ::close(from_);
}

QString OtherUser::Ask(const QByteArray& request) {
  if (to_ < 0 || !WriteLine(to_, request)) return {};
  QByteArray reply;
  return ReadLine(from_, &reply) ? QString::fromUtf8(QByteArray::fromBase64(reply)) : QString();
}

void OtherUser::Kill() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

bool OtherUser::GiveTree(const QString& folder, uid_t uid, gid_t gid) {
  bool all = ::chown(QFile::encodeName(folder).constData(), uid, gid) == 0;
  QDirIterator below(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                     QDirIterator::Subdirectories);
  while (below.hasNext()) all = ::lchown(QFile::encodeName(below.next()).constData(), uid, gid) == 0 && all;
  return all;
}
