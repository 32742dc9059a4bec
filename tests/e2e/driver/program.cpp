#include "program.h"

#include "files.h"
#include "windows_seen.h"

#include <vector>

Program::~Program()
{
    if (process.hProcess == nullptr) return;
    if (WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT) {
        TerminateProcess(process.hProcess, 99);
        WaitForSingleObject(process.hProcess, WaitLimitMs);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

std::string WindowsPath(const std::string& unixPath)
{
    std::string path = "Z:" + unixPath;
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    return path;
}

std::string CommandLineWithTail(const std::string& tail)
{
    return "\"" + WindowsPath(PYXET_PROGRAM) + "\" " + tail;
}

namespace {

// Waits for the launched program's window with all 13 controls.
bool WaitForWindow(Program& program, std::string& why)
{
    // The program makes its window and all its controls before it first waits for input, so a window of another class
    // means a wrong one, not a slow one. Only the first start on a new prefix takes long.
    enum { Waiting, Ready, Ended, OtherWindow } state = Waiting;
    WaitUntil([&] {
        // One look at all its windows, so that the window cannot appear
        // between finding none of its class and seeing another.
        program.window = nullptr;
        bool otherWindow = false;
        for (HWND window : TopLevelWindowsOf(program)) {
            if (ClassOf(window) == "SET_first") {
                program.window = window;
            } else if (IsWindowVisible(window)) {
                otherWindow = true;
            }
        }
        if (program.window != nullptr) {
            state = Children(program.window).size() == 13 ? Ready : Waiting;
        } else if (WaitForSingleObject(program.process.hProcess, 0) == WAIT_OBJECT_0) {
            state = Ended;
        } else {
            state = otherWindow ? OtherWindow : Waiting;
        }
        return state != Waiting;
    }, FirstWindowLimitMs);
    switch (state) {
    case Ready: return true;
    case Ended: {
        DWORD code = 0;
        GetExitCodeProcess(program.process.hProcess, &code);
        why = "the program ended with exit code " + std::to_string(long(code)) + " before its window appeared";
        return false;
    }
    case OtherWindow: why = "no SET_first window; the program's windows: " + WindowsOf(program); return false;
    case Waiting: break;
    }
    why = program.window == nullptr
              ? "no SET_first window within " + std::to_string(FirstWindowLimitMs / 1000) +
                    " s; the program's windows: " + WindowsOf(program)
              : "the window has " + std::to_string(Children(program.window).size()) + " controls, not 13";
    return false;
}

}  // namespace

bool Launch(Program& program, const std::string& commandLine, const std::string& startFolder, std::string& why)
{
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    if (!CreateProcessA(WindowsPath(PYXET_PROGRAM).c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        startFolder.c_str(), &startup, &program.process)) {
        why = "CreateProcessA failed, error " + std::to_string(GetLastError());
        return false;
    }
    return WaitForWindow(program, why);
}

bool Launch(Program& program, const std::wstring& commandLine, const std::string& startFolder, std::string& why)
{
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    std::vector<wchar_t> line(commandLine.begin(), commandLine.end());
    line.push_back(L'\0');
    if (!CreateProcessW(Wide(WindowsPath(PYXET_PROGRAM)).c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        Wide(startFolder).c_str(), &startup, &program.process)) {
        why = "CreateProcessW failed, error " + std::to_string(GetLastError());
        return false;
    }
    return WaitForWindow(program, why);
}

void PostCommand(const Program& program, WORD id)
{
    PostMessageA(program.window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(ChildById(program.window, id)));
}

bool Ended(const Program& program) { return WaitForSingleObject(program.process.hProcess, 0) == WAIT_OBJECT_0; }

DWORD WaitForExit(const Program& program)
{
    DWORD code = STILL_ACTIVE;
    if (WaitForSingleObject(program.process.hProcess, WaitLimitMs) == WAIT_OBJECT_0) {
        GetExitCodeProcess(program.process.hProcess, &code);
    }
    return code;
}

bool StillRunningAfter(const Program& program, DWORD ms)
{
    return WaitForSingleObject(program.process.hProcess, ms) == WAIT_TIMEOUT;
}

