// A person's input: the pointer and the keyboard as the desktop gets them, so a click goes through hit-testing,
// z-order, activation and focus, and lands on whatever window shows at the point. Each call returns once the input
// is queued; the program handles it later.
#pragma once

#include <windows.h>

// The screen point of a point in a window's client area.
POINT ScreenPoint(HWND window, int clientX, int clientY);

// Moves the pointer to the point and presses and releases the left button.
void ClickAt(POINT screen);

// Moves the pointer to the point and presses, or releases, the left button.
void LeftButtonAt(POINT screen, bool down);

void PressKey(WORD virtualKey);
void PressWithAlt(WORD virtualKey);
