#include "windows_seen.h"

#include <utility>

namespace {

BOOL CALLBACK CollectWindowOfProcess(HWND window, LPARAM lParam)
{
    auto* search = reinterpret_cast<std::pair<DWORD, std::vector<HWND>>*>(lParam);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (processId == search->first) search->second.push_back(window);
    return TRUE;
}

// The program's top-level window of a class, owned by `owner` unless that is nullptr; nullptr if there is none.
HWND FindWindowOfClass(const Program& program, const char* className, HWND owner)
{
    for (HWND window : TopLevelWindowsOf(program)) {
        if (ClassOf(window) == className && (owner == nullptr || GetWindow(window, GW_OWNER) == owner)) return window;
    }
    return nullptr;
}

BOOL CALLBACK CollectChild(HWND child, LPARAM lParam)
{
    auto* children = reinterpret_cast<std::vector<HWND>*>(lParam);
    children->push_back(child);
    return TRUE;
}

}  // namespace

std::vector<HWND> TopLevelWindowsOf(const Program& program)
{
    std::pair<DWORD, std::vector<HWND>> search = {program.process.dwProcessId, {}};
    EnumWindows(CollectWindowOfProcess, reinterpret_cast<LPARAM>(&search));
    return search.second;
}

std::vector<HWND> Children(HWND parent)
{
    std::vector<HWND> children;
    EnumChildWindows(parent, CollectChild, reinterpret_cast<LPARAM>(&children));
    return children;
}

std::string WindowsOf(const Program& program)
{
    std::string list;
    for (HWND window : TopLevelWindowsOf(program)) {
        if (!list.empty()) list += ", ";
        list += ClassOf(window) + " \"" + TextOf(window) + "\"" + (IsWindowVisible(window) ? "" : " (hidden)");
    }
    return list.empty() ? "none" : list;
}

std::string ClassOf(HWND window)
{
    char name[256] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

std::string TextOf(HWND window)
{
    char text[1024] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

namespace {

// A message box's text is its static control with text; its icon, when it has one, a visible static control of the icon
// type holding an icon. The icon's control id differs between Windows (20) and Wine, so it is found by its type.
void ReadMessageBox(MessageBoxSeen& seen)
{
    seen.caption = TextOf(seen.box);
    seen.text.clear();
    seen.showsIcon = false;
    for (HWND child : Children(seen.box)) {
        if (ClassOf(child) != "Static") continue;
        const LONG_PTR type = GetWindowLongPtrA(child, GWL_STYLE) & SS_TYPEMASK;
        if (type == SS_ICON) {
            if (IsWindowVisible(child) && SendMessageA(child, STM_GETICON, 0, 0) != 0) seen.showsIcon = true;
        } else if (seen.text.empty()) {
            seen.text = TextOf(child);
        }
    }
}

}  // namespace

MessageBoxSeen SeeMessageBox(HWND box)
{
    MessageBoxSeen seen;
    seen.box = box;
    ReadMessageBox(seen);
    return seen;
}

bool WaitForMessageBox(const Program& program, MessageBoxSeen& seen, std::string& why, bool anyOwner)
{
    seen = MessageBoxSeen();
    const bool up = WaitUntil([&] {
        // A dialog turns visible only once WM_INITDIALOG has set its texts and icon, so everything is read after that.
        seen.box = FindWindowOfClass(program, "#32770", anyOwner ? nullptr : program.window);
        if (seen.box == nullptr || !IsWindowVisible(seen.box)) return false;
        ReadMessageBox(seen);
        return !seen.caption.empty() && !seen.text.empty();
    });
    if (up) return true;
    const std::string none = anyOwner ? "no message box" : "no message box owned by the settings window";
    why = seen.box == nullptr ? none + "; the program's windows: " + WindowsOf(program)
                              : "the message box never came up whole; last seen: " +
                                    (IsWindowVisible(seen.box) ? "visible, caption \"" + seen.caption + "\", text \"" +
                                                                     seen.text + "\""
                                                               : std::string("hidden"));
    return false;
}

bool DismissMessageBox(HWND box, std::string& why)
{
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    if (WaitUntil([&] { return !IsWindow(box); })) return true;
    why = "the message box is still there after OK";
    return false;
}

std::vector<ChildControl> ChildControls(HWND parent)
{
    std::vector<ChildControl> controls;
    for (HWND child : Children(parent)) {
        ChildControl control;
        control.id = GetDlgCtrlID(child);
        control.className = ClassOf(child);
        control.style = GetWindowLongPtrA(child, GWL_STYLE);
        GetWindowRect(child, &control.rect);
        MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&control.rect), 2);
        control.caption = TextOf(child);
        control.check = SendMessageA(child, BM_GETCHECK, 0, 0);
        controls.push_back(control);
    }
    return controls;
}

HWND ChildById(HWND parent, int id)
{
    for (HWND child : Children(parent)) {
        if (GetDlgCtrlID(child) == id) return child;
    }
    return nullptr;
}

std::vector<HWND> MessageBoxesOf(const Program& program)
{
    std::vector<HWND> boxes;
    for (HWND window : TopLevelWindowsOf(program)) {
        if (ClassOf(window) == "#32770" && IsWindowVisible(window)) boxes.push_back(window);
    }
    return boxes;
}

namespace {

GUITHREADINFO ThreadInfoOf(const Program& program)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(program.process.dwThreadId, &info)) info = GUITHREADINFO{};
    return info;
}

}  // namespace

HWND FocusOf(const Program& program) { return ThreadInfoOf(program).hwndFocus; }

HWND CaptureOf(const Program& program) { return ThreadInfoOf(program).hwndCapture; }

namespace {

LRESULT HitTest(HWND window, int x, int y)
{
    DWORD_PTR result = HTNOWHERE;
    SendMessageTimeoutA(window, WM_NCHITTEST, 0, MAKELPARAM(x, y), SMTO_ABORTIFHUNG, WaitLimitMs, &result);
    return static_cast<LRESULT>(result);
}

}  // namespace

bool FindCloseBox(HWND window, POINT& at)
{
    // Down the title bar from its top; along each row from the right edge
    // until the first run of HTCLOSE ends. Its middle is the place to click.
    RECT outer;
    GetWindowRect(window, &outer);
    for (int y = outer.top + 1; y < outer.top + 40; y += 2) {
        int right = -1;
        for (int x = outer.right - 1; x > outer.right - 80; --x) {
            const bool close = HitTest(window, x, y) == HTCLOSE;
            if (close && right < 0) right = x;
            if (!close && right >= 0) {
                at = {(x + 1 + right) / 2, y};
                return true;
            }
        }
    }
    return false;
}

std::string Describe(HWND window)
{
    if (window == nullptr) return "none";
    return ClassOf(window) + " \"" + TextOf(window) + "\" (id " + std::to_string(GetDlgCtrlID(window)) + ")";
}

