#include "input.h"

POINT ScreenPoint(HWND window, int clientX, int clientY)
{
    POINT point = {clientX, clientY};
    ClientToScreen(window, &point);
    return point;
}

namespace {

// Each event carries the point itself. A program handles the X server's report of an earlier pointer move when it gets
// to it, and that moves the pointer back; a button event without a place would land there.
INPUT MouseInput(POINT screen, DWORD button)
{
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    INPUT input = {};
    input.type = INPUT_MOUSE;
    // 0 to 65535 across the screen, rounded to the nearest pixel's value.
    input.mi.dx = (screen.x * 65535 + (width - 1) / 2) / (width - 1);
    input.mi.dy = (screen.y * 65535 + (height - 1) / 2) / (height - 1);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | button;
    return input;
}

}  // namespace

void ClickAt(POINT screen)
{
    INPUT inputs[3] = {MouseInput(screen, 0), MouseInput(screen, MOUSEEVENTF_LEFTDOWN),
                       MouseInput(screen, MOUSEEVENTF_LEFTUP)};
    SendInput(3, inputs, sizeof(INPUT));
}

void LeftButtonAt(POINT screen, bool down)
{
    INPUT input = MouseInput(screen, down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP);
    SendInput(1, &input, sizeof(INPUT));
}

namespace {

INPUT KeyInput(WORD virtualKey, bool down)
{
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    return input;
}

}  // namespace

void PressKey(WORD virtualKey)
{
    INPUT inputs[2] = {KeyInput(virtualKey, true), KeyInput(virtualKey, false)};
    SendInput(2, inputs, sizeof(INPUT));
}

void PressWithAlt(WORD virtualKey)
{
    INPUT inputs[4] = {KeyInput(VK_MENU, true), KeyInput(virtualKey, true), KeyInput(virtualKey, false),
                       KeyInput(VK_MENU, false)};
    SendInput(4, inputs, sizeof(INPUT));
}

