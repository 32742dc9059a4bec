// The driver's core: launches a real SettingPyxet.exe from another Windows process and waits, always with a bound,
// for its window, its end and its exit code.
#pragma once

#include <windows.h>

#include <string>

// How long any one wait may take before the test gives up. A program's first window on a new prefix waits for Wine's
// desktop and font set-up: longer.
const DWORD WaitLimitMs = 10000;
const DWORD FirstWindowLimitMs = 60000;

// Polls `ready` every 20 ms until it holds or `limitMs` has passed.
template <typename Ready>
bool WaitUntil(Ready ready, DWORD limitMs = WaitLimitMs)
{
    const ULONGLONG end = GetTickCount64() + limitMs;
    while (!ready()) {
        if (GetTickCount64() > end) return false;
        Sleep(20);
    }
    return true;
}

// A launched program; ended by force if a test leaves it running.
struct Program {
    PROCESS_INFORMATION process = {};
    HWND window = nullptr;  // the settings window, once found
    ~Program();
};

// "Z:\..." for a path of the Linux side, which Wine shows as drive Z:.
std::string WindowsPath(const std::string& unixPath);

// Starts the program with the whole command line given (program name included) in startFolder, and waits for its
// window with all 13 controls. Returns false, with the reason in `why`, if either does not happen. Gives up at once
// when the program ends first or shows a window of another class, and names the windows it did make.
bool Launch(Program& program, const std::string& commandLine, const std::string& startFolder, std::string& why);

// The same with the command line in UTF-16, as Explorer and shortcuts pass it: the program's ANSI copy is then the
// one the system makes.
bool Launch(Program& program, const std::wstring& commandLine, const std::string& startFolder, std::string& why);

// The command line that names the program the usual way: quoted path, blank, tail.
std::string CommandLineWithTail(const std::string& tail);

// Posts the push button's command as a click of it would; does not wait.
void PostCommand(const Program& program, WORD id);

// Whether the process has ended.
bool Ended(const Program& program);

// Waits for the process to end; returns its exit code, or STILL_ACTIVE.
DWORD WaitForExit(const Program& program);

// Whether the process is still running after `ms` milliseconds.
bool StillRunningAfter(const Program& program, DWORD ms);
