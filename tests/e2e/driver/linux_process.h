// The Linux process behind the launched program under Wine, looked at in /proc: Wine tells nothing of another
// process's threads or processor time, and no GDI object count.
#pragma once

#include "program.h"

#include <string>

// The one whose first argument is the program's Windows path (Wine shows the Windows command line) and whose
// WINEPREFIX is this process's. 0, with the reason in `why`, if there is none.
int LinuxProcessOf(const Program& program, std::string& why);

// How many threads of a Linux process are running or waiting for a processor (state R) right now; -1 if its threads
// cannot be listed.
int RunnableThreadsOf(int linuxProcess);

// The memory a Linux process holds of its own (resident, not pages of files), in KiB; -1 if it cannot be read.
long OwnMemoryKiBOf(int linuxProcess);
