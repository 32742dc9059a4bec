// Open and untouched, the program waits for input: none of its threads wants a processor. One that repaints without
// end (a paint that never validates the window) or polls for messages always does. Looked at in Linux's /proc, as
// Wine tells nothing of another process's threads; and counted as looks that find a thread running or waiting to
// run, which a loaded machine does not lower as it lowers the processor time a busy program gets.
#include "driver/linux_process.h"
#include "steps.h"

namespace {

TEST(Idle, NoThreadWantsAProcessorWhileOpen)
{
    const std::string folder = EmptyFolder("idle");
    Program program;
    LAUNCH(program, CommandLineWithTail(folder), folder);
    CaptureWhenPainted(program.window);
    std::string why;
    const int linuxProcess = LinuxProcessOf(program, why);
    ASSERT_NE(0, linuxProcess) << why;
    // Every 20 ms for 2 s: the idle time observed, not a wait for anything.
    int looks = 0, busyLooks = 0;
    for (const ULONGLONG end = GetTickCount64() + 2000; GetTickCount64() < end; Sleep(20)) {
        const int runnable = RunnableThreadsOf(linuxProcess);
        ASSERT_GE(runnable, 0) << "cannot list the threads of Linux process " << linuxProcess;
        ++looks;
        busyLooks += runnable > 0;
    }
    // A quarter: far above an idle program (none here), far below a busy one.
    EXPECT_LT(busyLooks * 4, looks) << "a thread of Linux process " << linuxProcess << " was running or waiting to run in "
                                    << busyLooks << " of " << looks
                                    << " looks over 2 s with its window open and nothing happening";
    PostCommand(program, 1);
    EXPECT_EQ(0u, WaitForExit(program));
}

}  // namespace
