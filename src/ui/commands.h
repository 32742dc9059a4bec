// What the window's two push buttons do, and the ids they report.
#pragma once

#include <windows.h>

// Ids of the push buttons, as WM_COMMAND reports them. The plain numbers 0
// and 1: they carry no IDOK/IDCANCEL meaning.
enum : WORD { SaveCommandId = 0, CancelCommandId = 1 };

// Set at start from the command line (main.cpp): false when it named a
// folder that could not be entered, and saving then fails instead of writing
// into some other folder.
extern bool WorkingFolderEntered;

// "設定": copies the checked buttons into Setting, writes pyxet.ini, reports
// the outcome and, on success, quits.
void SaveCommand(HWND window);

// "キャンセル": quits without writing anything.
void CancelCommand();
