// The screen as the user sees it: pixels of the program's window, and the icon its title bar should show.
#pragma once

#include <windows.h>

#include <vector>

// Screen pixels of a window's client area, as 0xRRGGBB, row by row.
struct ClientPixels {
    int width = 0, height = 0;
    std::vector<DWORD> rgb;
    DWORD at(int x, int y) const { return rgb[size_t(y) * size_t(width) + size_t(x)]; }
};
ClientPixels CaptureClient(HWND window);

// The same for the whole window, title bar included.
ClientPixels CaptureWindow(HWND window);

// The 16x16 image of the program file's SPANNER icon, drawn as the title bar draws it; empty if the file has none.
ClientPixels SmallSpannerIcon();

// Whether `part` appears somewhere inside `whole`, pixel for pixel.
bool Contains(const ClientPixels& whole, const ClientPixels& part);
