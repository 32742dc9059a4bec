// The steps that most end-to-end tests take: a fresh folder, the program launched on it, a radio button clicked,
// "設定" pressed and its box read.
#pragma once

#include "driver/files.h"
#include "driver/screen.h"
#include "driver/program.h"
#include "driver/windows_seen.h"
#include "expected.h"
#include "row_name.h"

#include <gtest/gtest.h>

#include <string>

// Launches the program with a command line, in a start folder; fails the test if it does not come up.
#define LAUNCH(program, commandLine, startFolder)                               \
    do {                                                                       \
        std::string why_;                                                      \
        ASSERT_TRUE(Launch(program, commandLine, startFolder, why_)) << why_;  \
    } while (0)

// A folder for one test, made empty.
std::string EmptyFolder(const std::string& name);

// Presses "設定" and expects a plain message box owned by the window with the given text; dismisses it.
void SaveAndExpectBox(const Program& program, const std::string& text);

// Clicks a radio button through its messages and expects it checked.
void ClickRadio(const Program& program, int id);

// The screen shows the window painted once a spot that only the background covers is grey and two captures in a row
// agree: X draws a moment after the program paints, and not all at once.
ClientPixels CaptureWhenPainted(HWND window);
