// Keeps a suite's Wine desktop in use while its tests run. Wine closes a desktop a second after the last program on
// it has gone, and the next program then waits over a second for a new one: with one program a test and a pause
// between tests, that would be nearly every test. The suite's first fixture starts this; the last one, stopping the
// wineserver, ends it. It shows nothing: its window is never visible.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    // A window makes this thread a user of the desktop.
    if (!CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr)) return 1;
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
    return 0;
}
