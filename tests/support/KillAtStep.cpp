/*
 * Runs work in a forked child that kills itself at a chosen step, so that tests can check what an
 * interrupted run leaves behind. The child's changes in memory are lost with it; only what it
 * wrote outside the process, such as files, reaches the parent.
 */
#include "support/KillAtStep.h"

#include <csignal>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/StepPoints.h"

namespace {

KillOutcome RunKilledWhen(const std::function<bool(const char* step)>& kill, const std::function<void()>& work) {
  // The step name travels back through a pipe, written just before the child dies.
  int channel[2];
  if (pipe(channel) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    Platform::SetStepObserver([&kill, &channel](const char* step) {
      if (!kill(step)) return;
      const ssize_t ignored = write(channel[1], step, std::strlen(step));
      (void)ignored;
      raise(SIGKILL);
    });
    work();
    _exit(0);  // no destructors: the parent owns every object the child inherited
  }
  // While the parent held this end open, the read below would never see the end of the pipe.
  close(channel[1]);
  KillOutcome outcome;
  char buffer[256];
  ssize_t got = 0;
  QByteArray name;
  while ((got = read(channel[0], buffer, sizeof buffer)) > 0) name.append(buffer, static_cast<int>(got));
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  outcome.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  outcome.finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  outcome.step = QString::fromUtf8(name);
  return outcome;
}

}  // namespace

// The count rises in the child's copy of memory; the parent's stays 0.
KillOutcome RunKilledAtStep(int n, const std::function<void()>& work) {
  int count = 0;
  return RunKilledWhen([&count, n](const char*) { return ++count == n; }, work);
}

KillOutcome RunKilledAtStep(const char* name, const std::function<void()>& work) {
  return RunKilledWhen([name](const char* step) { return std::strcmp(step, name) == 0; }, work);
}

// Work with three steps is killed at n = 1, 2 and 3; the run for n = 4 is not killed and ends the
// loop. Each round needs `arrange` to undo what the last one left.
QStringList KillAtEveryStep(const std::function<void()>& arrange, const std::function<void()>& work,
                            const std::function<void(const QString& step)>& check) {
  QStringList steps;
  for (int n = 1; n < 1000; ++n) {
    arrange();
    const KillOutcome outcome = RunKilledAtStep(n, work);
    if (!outcome.killed) break;
    steps << outcome.step;
    check(outcome.step);
  }
  return steps;
}

QStringList KillTheWorkAndItsSettling(const std::function<void()>& arrange, const std::function<void()>& work,
                                      const std::function<void()>& settle,
                                      const std::function<void(const QString& what)>& check) {
  int killedAt = 0;
  return KillAtEveryStep(arrange, work, [&](const QString& step) {
    ++killedAt;
    KillAtEveryStep(
        [&] {
          // Each settling needs the same half-done state again, as the one before has altered it.
          arrange();
          RunKilledAtStep(killedAt, work);
        },
        settle,
        [&](const QString& settleStep) {
          // The killed settling is followed by a full one, here in the parent.
          settle();
          check(step + QStringLiteral(", the start killed at ") + settleStep);
        });
    check(step);  // the last settling above ran to its end
  });
}
