#include "support/PauseAtStep.h"

#include <cstring>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/StepPoints.h"

PausedChild::PausedChild(const char* step, int holdMs, const std::function<int()>& work) {
  int channel[2];
  if (pipe(channel) != 0) return;
  child_ = fork();
  if (child_ == 0) {
    close(channel[0]);
    Platform::SetStepObserver([step, holdMs, &channel](const char* reached) {
      if (std::strcmp(reached, step) != 0 || channel[1] < 0) return;
      const ssize_t ignored = write(channel[1], "R", 1);
      (void)ignored;
      close(channel[1]);
      channel[1] = -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
    });
    const int answer = work();
    _exit(answer);  // no destructors: the parent owns every object the child inherited
  }
  close(channel[1]);
  char byte = 0;
  reached_ = child_ > 0 && read(channel[0], &byte, 1) == 1;
  close(channel[0]);
}

PausedChild::~PausedChild() { Finish(); }

int PausedChild::Finish() {
  if (child_ <= 0) return -1;
  int status = 0;
  waitpid(child_, &status, 0);
  child_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
