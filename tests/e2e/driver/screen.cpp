#include "screen.h"

#include "program.h"

namespace {

// Screen pixels of a rectangle, as the user sees them.
ClientPixels CaptureScreen(int left, int top, int width, int height)
{
    ClientPixels pixels;
    pixels.width = width;
    pixels.height = height;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, left, top, SRCCOPY);
    GdiFlush();
    const DWORD* data = static_cast<const DWORD*>(bits);
    pixels.rgb.assign(data, data + size_t(width) * size_t(height));
    for (DWORD& p : pixels.rgb) p &= 0xFFFFFF;
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

}  // namespace

ClientPixels CaptureClient(HWND window)
{
    // The screen, not what the window would draw on request: the window's own painting is what is tested.
    RECT client;
    GetClientRect(window, &client);
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    return CaptureScreen(origin.x, origin.y, client.right, client.bottom);
}

ClientPixels CaptureWindow(HWND window)
{
    RECT outer;
    GetWindowRect(window, &outer);
    return CaptureScreen(outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top);
}

ClientPixels SmallSpannerIcon()
{
    ClientPixels pixels;
    HMODULE module = LoadLibraryExA(WindowsPath(PYXET_PROGRAM).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (module == nullptr) return pixels;
    HRSRC group = FindResourceA(module, "SPANNER", MAKEINTRESOURCEA(14));
    if (group != nullptr) {
        auto* groupBytes = static_cast<BYTE*>(LockResource(LoadResource(module, group)));
        const int id = LookupIconIdFromDirectoryEx(groupBytes, TRUE, 16, 16, LR_DEFAULTCOLOR);
        HRSRC image = FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(3));
        if (image != nullptr) {
            auto* bytes = static_cast<BYTE*>(LockResource(LoadResource(module, image)));
            HICON icon = CreateIconFromResourceEx(bytes, SizeofResource(module, image), TRUE, 0x00030000, 16, 16,
                                                  LR_DEFAULTCOLOR);
            if (icon != nullptr) {
                HDC screen = GetDC(nullptr);
                HDC memory = CreateCompatibleDC(screen);
                HBITMAP bitmap = CreateCompatibleBitmap(screen, 16, 16);
                HGDIOBJ previous = SelectObject(memory, bitmap);
                PatBlt(memory, 0, 0, 16, 16, BLACKNESS);
                DrawIconEx(memory, 0, 0, icon, 16, 16, 0, nullptr, DI_NORMAL);
                pixels.width = pixels.height = 16;
                for (int y = 0; y < 16; ++y) {
                    for (int x = 0; x < 16; ++x) {
                        const COLORREF c = GetPixel(memory, x, y);
                        pixels.rgb.push_back(DWORD(GetRValue(c)) << 16 | DWORD(GetGValue(c)) << 8 | GetBValue(c));
                    }
                }
                SelectObject(memory, previous);
                DeleteObject(bitmap);
                DeleteDC(memory);
                ReleaseDC(nullptr, screen);
                DestroyIcon(icon);
            }
        }
    }
    FreeLibrary(module);
    return pixels;
}

bool Contains(const ClientPixels& whole, const ClientPixels& part)
{
    if (part.width == 0) return false;
    for (int top = 0; top + part.height <= whole.height; ++top) {
        for (int left = 0; left + part.width <= whole.width; ++left) {
            bool same = true;
            for (int y = 0; same && y < part.height; ++y) {
                for (int x = 0; same && x < part.width; ++x) same = whole.at(left + x, top + y) == part.at(x, y);
            }
            if (same) return true;
        }
    }
    return false;
}

