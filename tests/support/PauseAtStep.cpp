/*
 * Two pipes join the copies: the child writes a byte to one when it reaches the step, and the
 * parent lets it go on by closing the other. The constructor forks and waits for that byte;
 * Finish() collects the exit code.
 */
#include "support/PauseAtStep.h"

#include <cstring>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/StepPoints.h"

PausedChild::PausedChild(const char* step, int holdMs, const std::function<int()>& work) {
  int channel[2];
  if (pipe(channel) != 0) return;
  int release[2];
  if (pipe(release) != 0) {
    close(channel[0]);
    close(channel[1]);
    return;
  }
  child_ = fork();
  if (child_ == 0) {
    close(channel[0]);
    // While the child held this end itself, the parent's close would not wake its poll().
    close(release[1]);
    Platform::SetStepObserver([step, holdMs, &channel, &release](const char* reached) {
      // Stops only the first time: afterwards channel[1] is -1 and the step is passed straight
      // through.
      if (std::strcmp(reached, step) != 0 || channel[1] < 0) return;
      const ssize_t ignored = write(channel[1], "R", 1);
      (void)ignored;
      close(channel[1]);
      channel[1] = -1;
      // The parent's end closing wakes the wait: it has acted.
      pollfd released{release[0], POLLIN, 0};
      poll(&released, 1, holdMs);
    });
    const int answer = work();
    _exit(answer);  // no destructors: the parent owns every object the child inherited
  }
  close(release[0]);
  release_ = release[1];
  // With this copy closed, read() returns 0 if the child ends without reaching the step, instead
  // of waiting for ever.
  close(channel[1]);
  char byte = 0;
  reached_ = child_ > 0 && read(channel[0], &byte, 1) == 1;
  close(channel[0]);
}

PausedChild::~PausedChild() { Finish(); }

void PausedChild::Release() {
  if (release_ < 0) return;
  close(release_);
  release_ = -1;
}

int PausedChild::Finish() {
  Release();
  if (child_ <= 0) return -1;
  int status = 0;
  waitpid(child_, &status, 0);
  // A second call, such as the destructor's, then returns at once.
  child_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
