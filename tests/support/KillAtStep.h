#pragma once

#include <QStringList>
#include <functional>

// Runs work in a child process that is killed with SIGKILL the moment it passes its n-th step
// point (counted from 1), as a power cut or `kill -9` would stop the program. The parent keeps
// its own state; close any open set before calling, since a database connection must not be used
// on both sides of a fork.
struct KillOutcome {
  bool killed = false;    // the child died at step n
  bool finished = false;  // the work ran to its end before step n
  QString step;           // the name of the step it died after
};
KillOutcome RunKilledAtStep(int n, const std::function<void()>& work);
// The same, killed the first time it passes the step of that name.
KillOutcome RunKilledAtStep(const char* name, const std::function<void()>& work);

// For n = 1, 2, ...: arrange() puts the starting state in place, the work runs in a child killed
// at its n-th step, and check(step) looks at what a restart finds; it stops at the first run that
// reaches the end without being killed (that run's complete state is left for the caller). Returns
// the names of the steps killed at, in order; empty when the work passed no step point.
QStringList KillAtEveryStep(const std::function<void()>& arrange, const std::function<void()>& work,
                            const std::function<void(const QString& step)>& check);

// KillAtEveryStep, and after each kill the start that settles what it left (`settle`) killed in
// turn at each of its own steps and started once more: check(what) looks at what each of these
// last starts leaves, and at what the start that settles a kill without being killed leaves. The
// steps the work was killed at.
QStringList KillTheWorkAndItsSettling(const std::function<void()>& arrange, const std::function<void()>& work,
                                      const std::function<void()>& settle,
                                      const std::function<void(const QString& what)>& check);
