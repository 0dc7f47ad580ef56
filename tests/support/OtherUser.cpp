/*
 * Forks a child that gives up root and then serves requests over two pipes, one for each
 * direction, a line per message. Ask() sends a request and waits for its reply. Run() builds on
 * this to execute one test body in the child and carry its failures back, and RunAsColleague()
 * hands the folder over before doing so.
 */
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
#include <QStringList>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// Reads one byte at a time so that nothing after the newline is taken from the pipe. The minute's
// wait starts anew for each byte; a timeout, an error or a closed pipe gives false.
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

// Base64 holds no newline, so the one added here marks the end whatever the text contains. An
// empty text travels as a bare newline.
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
  // Close-on-exec keeps the pipe ends out of programs started later, which would hold them open
  // and hide the end of file from the reader.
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
    // The groups and the gid go first, since after setuid() the process no longer has the right to
    // change them. If a step fails, `answer` is not run at all and the reply is "still root".
    const bool dropped = ::setgroups(account.groups.size(), account.groups.data()) == 0 &&
                         ::setgid(account.gid) == 0 && ::setuid(account.uid) == 0 && ::geteuid() != 0;
    QByteArray request;
    // Ends when the parent closes its end, and also after a minute without a request.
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
  // Closing the request pipe first gives the child its end of file, so that it leaves its loop and
  // waitpid() need not sit out the child's own timeout.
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
  // Keeps the destructor from waiting for the same child again.
  pid_ = -1;
}

bool OtherUser::GiveTree(const QString& folder, uid_t uid, gid_t gid) {
  bool all = ::chown(QFile::encodeName(folder).constData(), uid, gid) == 0;
  // Hidden and System bring in dot files and broken links. lchown() changes a link itself, not its
  // target, which may lie outside the tree. A failure makes the result false but does not stop the
  // walk.
  QDirIterator below(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                     QDirIterator::Subdirectories);
  while (below.hasNext()) all = ::lchown(QFile::encodeName(below.next()).constData(), uid, gid) == 0 && all;
  return all;
}

const OtherUser::Account OtherUser::kColleague{4242, 4343, {}};

// A failure recorded in the child would die with it, so the child collects its failures, sends
// them as one reply, and they are raised again here.
QString OtherUser::Run(const Account& account, const std::function<void()>& body) {
  // Each failure as file, line and message, apart by characters no message holds.
  const QChar field(0x1f);
  const QChar record(0x1e);
  OtherUser user(account, [&](const QByteArray&) {
    ::testing::TestPartResultArray failures;
    {
      const ::testing::ScopedFakeTestPartResultReporter catcher(
          ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
      body();
    }
    // The leading "ran" tells a body that came to its end from an empty reply or "still root".
    QStringList told{QStringLiteral("ran")};
    for (int i = 0; i < failures.size(); ++i) {
      const ::testing::TestPartResult& failure = failures.GetTestPartResult(i);
      if (!failure.failed()) continue;
      told << QString::fromUtf8(failure.file_name() ? failure.file_name() : "") + field +
                  QString::number(failure.line_number()) + field + QString::fromUtf8(failure.message());
    }
    return told.join(record);
  });
  if (!user.Unavailable().isEmpty()) return user.Unavailable();
  const QStringList told = user.Ask("run").split(record);
  if (told.first() != QStringLiteral("ran")) {
    ADD_FAILURE() << "the part run as user " << account.uid << " did not end: " << told.first().toStdString();
    return {};
  }
  for (const QString& failure : told.mid(1)) {
    const QStringList parts = failure.split(field);
    // Reported at the place in the body where the check failed, not at this line.
    ADD_FAILURE_AT(parts.value(0).toStdString().c_str(), parts.value(1).toInt())
        << "(as user " << account.uid << ") " << parts.value(2).toStdString();
  }
  return {};
}

void OtherUser::RunAsColleague(const QString& folder, const std::function<void()>& body) {
  // Without root, mode bits already bind the running user.
  if (::geteuid() != 0) {
    body();
    return;
  }
  ASSERT_TRUE(GiveTree(folder, kColleague.uid, kColleague.gid)) << folder.toStdString();
  const QString unavailable = Run(kColleague, body);
  EXPECT_TRUE(unavailable.isEmpty()) << unavailable.toStdString();
}
