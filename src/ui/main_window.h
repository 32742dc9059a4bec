// The settings window: its procedure and its radio buttons.
#pragma once

#include <windows.h>

const int RadioButtonCount = 11;

// The radio buttons, indexed 0 to 10 in creation order: QC on/off, NW
// all/non/first, Title all/quick, Movie on/off, PrintP on/off.
extern HWND RadioButtons[RadioButtonCount];

LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
