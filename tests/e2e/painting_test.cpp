// The window's own painting as the screen shows it: a grey client area with the five headings, painted again after a
// restore, each paint validating the window and keeping no GDI object.
#include "driver/linux_process.h"
#include "driver/screen.h"
#include "steps.h"

#include <algorithm>

namespace {

// Light grey (200, 200, 200) under the headings; the headings' text in the default black, drawn without background
// boxes.
void ExpectPaintedClient(const ClientPixels& pixels)
{
    // Background only: right of the shorter headings, and around the push buttons.
    const RECT plain[] = {{200, 62, 390, 74}, {200, 182, 390, 194}, {0, 292, 45, 298}, {310, 300, 390, 320}};
    for (const RECT& r : plain) {
        for (int y = r.top; y < r.bottom && y < pixels.height; ++y) {
            for (int x = r.left; x < r.right && x < pixels.width; ++x) {
                ASSERT_EQ(BackgroundGrey, pixels.at(x, y)) << "background at (" << x << ", " << y << ")";
            }
        }
    }
    // Each heading's band: some dark text, nothing lighter than the grey.
    for (int top : {0, 60, 120, 180, 240}) {
        int dark = 0, lighter = 0;
        for (int y = top; y < top + 16; ++y) {
            for (int x = 0; x < 390 && x < pixels.width; ++x) {
                const DWORD p = pixels.at(x, y);
                const int r = int(p >> 16), g = int(p >> 8 & 0xFF), b = int(p & 0xFF);
                if (r < 100 && g < 100 && b < 100) ++dark;
                if (r > 200 || g > 200 || b > 200) ++lighter;
            }
        }
        EXPECT_GT(dark, 20) << "no heading text at y " << top;
        // Where the text stands: from the heading's y down, at the left edge, above its own buttons 18 pixels below.
        int first = -1, last = -1, left = pixels.width;
        for (int y = std::max(0, top - 6); y < top + 18; ++y) {
            for (int x = 0; x < 390 && x < pixels.width; ++x) {
                const DWORD p = pixels.at(x, y);
                if (int(p >> 16) < 100 && int(p >> 8 & 0xFF) < 100 && int(p & 0xFF) < 100) {
                    if (first < 0) first = y;
                    last = y;
                    left = std::min(left, x);
                }
            }
        }
        EXPECT_TRUE(first >= top && first <= top + 3 && last >= top + 10 && last <= top + 16)
            << "the heading at y " << top << " has its text on rows " << first << " to " << last;
        EXPECT_LE(left, 3) << "the heading at y " << top << " starts at x " << left;
        EXPECT_EQ(0, lighter) << "a background box behind the heading at y " << top;
    }
}

// Painted, and then left alone: a paint that does not validate the window brings the next one at once, without end.
void ExpectPaintedOnce(HWND window)
{
    ExpectPaintedClient(CaptureWhenPainted(window));
    EXPECT_TRUE(WaitUntil([&] { return !GetUpdateRect(window, nullptr, FALSE); }))
        << "the window still waits for a paint " << WaitLimitMs << " ms after one: its paints never validate it";
}

TEST(Painting, GreyWithHeadingsAndAgainAfterRestore)
{
    const std::string folder = EmptyFolder("paint");
    Program program;
    LAUNCH(program, CommandLineWithTail(folder), folder);
    {
        SCOPED_TRACE("first paint");
        ExpectPaintedOnce(program.window);
    }
    SendMessageA(program.window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(IsIconic(program.window));
    SendMessageA(program.window, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(IsIconic(program.window));
    {
        SCOPED_TRACE("after minimise and restore");
        ExpectPaintedOnce(program.window);
    }
    {
        // Why the wait above means painted: GetUpdateRect sees the pending paint of a program whose thread is held.
        SCOPED_TRACE("invalidated while the program's thread is held");
        ASSERT_NE(DWORD(-1), SuspendThread(program.process.hThread));
        InvalidateRect(program.window, nullptr, FALSE);
        const BOOL pending = GetUpdateRect(program.window, nullptr, FALSE);
        ResumeThread(program.process.hThread);
        ASSERT_TRUE(pending) << "GetUpdateRect does not see the pending paint of another process's window";
        ExpectPaintedOnce(program.window);
    }
    PostCommand(program, 1);
    EXPECT_EQ(0u, WaitForExit(program));
}

// Paints the window `count` times, as a window under others being dragged is repainted; false, with the reason in
// `why`, if a paint went unhandled.
bool Repaint(const Program& program, int count, std::string& why)
{
    for (int i = 0; i < count; ++i) {
        InvalidateRect(program.window, nullptr, FALSE);
        DWORD_PTR result = 0;
        if (!SendMessageTimeoutA(program.window, WM_PAINT, 0, 0, SMTO_ABORTIFHUNG, WaitLimitMs, &result)) {
            why = "paint " + std::to_string(i + 1) + " was not handled";
            return false;
        }
    }
    return true;
}

// Each paint makes a brush and a pen; one it keeps would go unseen, as the window still looks right, until a window
// repainted while others are dragged over it reaches Windows' 10,000 GDI objects and paints white. Wine tells no GDI
// object count (GetGuiResources answers 0), but keeps each object in the program's own memory: objects kept grow the
// memory its Linux process holds by a few hundred bytes a paint, while paints that keep nothing leave it as it is
// once the first ones have filled Wine's caches.
TEST(Painting, RepaintsKeepNoGdiObject)
{
    const std::string folder = EmptyFolder("gdi");
    Program program;
    LAUNCH(program, CommandLineWithTail(folder), folder);
    std::string why;
    const int linuxProcess = LinuxProcessOf(program, why);
    ASSERT_NE(0, linuxProcess) << why;
    ASSERT_TRUE(Repaint(program, 200, why)) << why;
    const long before = OwnMemoryKiBOf(linuxProcess);
    const int paints = 1500;
    ASSERT_TRUE(Repaint(program, paints, why)) << why;
    const long after = OwnMemoryKiBOf(linuxProcess);
    ASSERT_GT(before, 0) << "cannot read the memory of Linux process " << linuxProcess << " before the paints";
    ASSERT_GT(after, 0) << "cannot read the memory of Linux process " << linuxProcess << " after the paints";
    // Measured with a busy loop on each core: a brush and pen kept a paint added 252 to 260 KiB (3 runs); the same
    // paints keeping nothing, 0 to 4 KiB (8 runs), and stayed under this bound in 20 soak rounds.
    EXPECT_LT(after - before, 128) << "Linux process " << linuxProcess << " had " << before << " KiB of its own before "
                                   << paints << " paints and " << after << " KiB after them: the paints kept objects";
    PostCommand(program, 1);
    EXPECT_EQ(0u, WaitForExit(program));
}

}  // namespace
