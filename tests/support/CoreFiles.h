#pragma once
// Whether a process under test keeps its memory out of core files (the
// program and its tools hold the school's key in memory): what /proc shows of
// the running process, and where this machine lets it be seen, the
// experiment itself: the process ended by a signal that dumps core, and no
// core file where it would lie.
#include <QString>

#include <functional>

class QProcess;

namespace CoreFiles {

// In the child of a QProcess (setChildProcessModifier), before its program
// starts: core files allowed as far as the hard limit lets, QUIT and ABRT at
// their defaults and no signal blocked, as for a user who asked for core
// files. What the program then does at its start is its own.
void AllowInChild();

// Checks the running process `p`, started with AllowInChild() in the
// working folder `folder`:
// - /proc/<pid>/limits shows its core file size at 0, soft and hard;
// - where this process is not root, /proc/<pid> belongs to root: the process
//   is not dumpable (as root, the owner says nothing of that);
// - then `sig` ends it (`go` runs once the signal is sent: SIGCONT for a
//   stopped process), and where core files land in the crashing process's
//   working folder and a control process started the same way leaves one
//   there, it leaves none in `folder`.
void ExpectNoCoreFile(QProcess& p, const QString& folder, int sig, const std::function<void()>& go = {});

}  // namespace CoreFiles
