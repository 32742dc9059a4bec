// What the launched program shows, read from outside: its windows, their controls and message boxes, which of its
// windows has the focus or the mouse capture.
#pragma once

#include "program.h"

#include <string>
#include <vector>

std::vector<HWND> TopLevelWindowsOf(const Program& program);
std::vector<HWND> Children(HWND parent);

std::string ClassOf(HWND window);
std::string TextOf(HWND window);  // as bytes, through the A calls

// A window as a line of a failure message: class "text" (id N).
std::string Describe(HWND window);

// The program's top-level windows, as a line of a failure message: class "title" (hidden ones marked).
std::string WindowsOf(const Program& program);

struct ChildControl {
    int id;
    std::string className;
    LONG_PTR style;
    RECT rect;  // in the parent's client coordinates
    std::string caption;
    LRESULT check;
};
std::vector<ChildControl> ChildControls(HWND parent);
HWND ChildById(HWND parent, int id);

// A message box as the user sees it once it is up.
struct MessageBoxSeen {
    HWND box = nullptr;
    std::string caption;
    std::string text;
    bool showsIcon = false;
};

// Waits for a message box owned by the settings window to be visible with its caption and text set: Wine creates the
// dialog first and fills in its texts afterwards (WM_INITDIALOG). False, with what it last saw in `why`. With
// `anyOwner`, a box of the program that the window does not own counts too: what the person sees, whose clicks then
// show whether it is modal.
bool WaitForMessageBox(const Program& program, MessageBoxSeen& seen, std::string& why, bool anyOwner = false);

// What a message box shows now, whether or not it is up whole.
MessageBoxSeen SeeMessageBox(HWND box);

// Presses the box's OK and waits until the box is gone, so that the next box found is a new one.
bool DismissMessageBox(HWND box, std::string& why);

// The program's visible message boxes, whoever owns them.
std::vector<HWND> MessageBoxesOf(const Program& program);

// The window with the keyboard focus in the program's thread; nullptr if none.
HWND FocusOf(const Program& program);

// The window that has the mouse capture in the program's thread: a button takes it when the left button goes down on
// it and keeps it until it goes up, wherever the pointer is meanwhile.
HWND CaptureOf(const Program& program);

// Where the window's title bar answers HTCLOSE to hit-testing: the close box a person clicks. False if no point of
// the title bar does.
bool FindCloseBox(HWND window, POINT& at);
