// The window as designed: its class, title, style, size, cursor and icon, its thirteen controls, radio groups that
// each keep one choice, and a program file that carries the SPANNER icon and nothing else.
#include "driver/screen.h"
#include "steps.h"

#include <vector>

namespace {

// The cursor the program sets as the pointer moves over the part of its window that `hitTest` names. Its cursor
// handles are its own, so they are compared with each other only.
HCURSOR CursorFor(HWND window, WORD hitTest)
{
    DWORD_PTR ignored = 0;
    SendMessageTimeoutA(window, WM_SETCURSOR, WPARAM(window), MAKELPARAM(hitTest, WM_MOUSEMOVE), SMTO_ABORTIFHUNG,
                        WaitLimitMs, &ignored);
    CURSORINFO info = {};
    info.cbSize = sizeof info;
    GetCursorInfo(&info);  // the foreground thread's: the program's
    return info.hCursor;
}

TEST(WindowDesign, WindowAndControlsAsDesigned)
{
    const std::string folder = EmptyFolder("design");
    Program program;
    LAUNCH(program, CommandLineWithTail(folder), folder);
    HWND w = program.window;

    EXPECT_EQ("SET_first", ClassOf(w));
    EXPECT_EQ(TitleBytes, TextOf(w));
    // Windows adds WS_CLIPSIBLINGS and WS_EX_WINDOWEDGE to every captioned top-level window.
    EXPECT_EQ(0x10CA0000, GetWindowLongPtrA(w, GWL_STYLE) & ~LONG_PTR{WS_CLIPSIBLINGS});
    EXPECT_EQ(0, GetWindowLongPtrA(w, GWL_EXSTYLE) & ~LONG_PTR{WS_EX_WINDOWEDGE});
    RECT outer;
    GetWindowRect(w, &outer);
    EXPECT_EQ(400, outer.right - outer.left);
    EXPECT_EQ(370, outer.bottom - outer.top);
    EXPECT_EQ(CS_HREDRAW | CS_VREDRAW, GetClassLongPtrA(w, GCL_STYLE));
    EXPECT_EQ(nullptr, GetMenu(w));
    // Over the client area the pointer takes the class's cursor, the arrow the title bar shows too; a class without
    // one leaves it the shape it came in with, here the sizing arrows of an edge.
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == w; })) << "the window is not in the foreground";
    const HCURSOR overEdge = CursorFor(w, HTLEFT);
    const HCURSOR overClient = CursorFor(w, HTCLIENT);
    EXPECT_NE(overEdge, overClient) << "the client area keeps the cursor the pointer came in with";
    EXPECT_EQ(CursorFor(w, HTCAPTION), overClient) << "the client area's cursor is not the title bar's arrow";
    // The class's icon shows in the title bar as the SPANNER icon's 16x16 image.
    const ClientPixels icon = SmallSpannerIcon();
    ASSERT_EQ(16, icon.width) << "the program file has no SPANNER icon";
    EXPECT_TRUE(WaitUntil([&] { return Contains(CaptureWindow(w), icon); }))
        << "the title bar does not show the SPANNER icon";

    const std::vector<ChildControl> children = ChildControls(w);
    ASSERT_EQ(std::size(Controls), children.size());
    for (const ChildControl& child : children) {
        const ControlRow* row = RowOfId(child.id);
        ASSERT_NE(nullptr, row) << "unexpected control id " << child.id;
        SCOPED_TRACE("control id " + std::to_string(child.id));
        EXPECT_EQ("Button", child.className);
        // A radio button gives itself WS_TABSTOP while it is checked.
        const LONG_PTR tabStop = row->group != 0 && child.check == BST_CHECKED ? WS_TABSTOP : 0;
        EXPECT_EQ(row->style | tabStop, child.style & 0xFFFFFFFF);
        EXPECT_EQ(row->at.x, child.rect.left);
        EXPECT_EQ(row->at.y, child.rect.top);
        EXPECT_EQ(row->at.width, child.rect.right - child.rect.left);
        EXPECT_EQ(row->at.height, child.rect.bottom - child.rect.top);
        EXPECT_EQ(std::string(row->caption), child.caption);
        if (row->group != 0) {
            EXPECT_EQ(row->checkedAtStart ? BST_CHECKED : BST_UNCHECKED, child.check);
        }
    }

    PostCommand(program, 1);
    EXPECT_EQ(0u, WaitForExit(program));
}

TEST(WindowDesign, EachClickChangesOnlyItsOwnGroupAndWritesNothing)
{
    const std::string folder = EmptyFolder("groups");
    Program program;
    LAUNCH(program, CommandLineWithTail(folder), folder);
    // What should be checked: starts at the defaults, follows every click.
    std::vector<int> checkedOfGroup(6, 0);
    for (const ControlRow& row : Controls) {
        if (row.checkedAtStart) checkedOfGroup[size_t(row.group)] = row.id;
    }
    for (int clicked : {10, 11, 20, 21, 22, 30, 31, 40, 41, 50, 51, 21, 10}) {
        ClickRadio(program, clicked);
        checkedOfGroup[size_t(RowOfId(clicked)->group)] = clicked;
        for (const ChildControl& child : ChildControls(program.window)) {
            const ControlRow* row = RowOfId(child.id);
            if (row == nullptr || row->group == 0) continue;
            const bool expected = checkedOfGroup[size_t(row->group)] == child.id;
            EXPECT_EQ(expected ? BST_CHECKED : BST_UNCHECKED, child.check)
                << "after clicking " << clicked << ", control " << child.id;
        }
    }
    EXPECT_FALSE(FileExists(folder + "\\pyxet.ini"));
    PostCommand(program, 1);
    EXPECT_EQ(0u, WaitForExit(program));
    EXPECT_FALSE(FileExists(folder + "\\pyxet.ini"));
}

// The program file's resources: the SPANNER icon group in Japanese with a 32x32 image on a transparent ground and an
// opaque 16x16 one, and nothing else.
BOOL CALLBACK CollectType(HMODULE, LPSTR type, LONG_PTR list)
{
    reinterpret_cast<std::vector<ULONG_PTR>*>(list)->push_back(reinterpret_cast<ULONG_PTR>(type));
    return TRUE;
}

BOOL CALLBACK CollectName(HMODULE, LPCSTR, LPSTR name, LONG_PTR list)
{
    reinterpret_cast<std::vector<std::string>*>(list)->push_back(IS_INTRESOURCE(name) ? "#" : name);
    return TRUE;
}

#pragma pack(push, 2)
struct GroupEntry { BYTE width, height, colours, reserved; WORD planes, bitCount; DWORD bytes; WORD id; };
struct GroupHeader { WORD reserved, type, count; GroupEntry entries[2]; };
#pragma pack(pop)

TEST(WindowDesign, ProgramFileCarriesOnlyTheSpannerIcon)
{
    HMODULE module = LoadLibraryExA(WindowsPath(PYXET_PROGRAM).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, module);
    std::vector<ULONG_PTR> types;
    EnumResourceTypesA(module, CollectType, reinterpret_cast<LONG_PTR>(&types));
    EXPECT_EQ((std::vector<ULONG_PTR>{3, 14}), types) << "RT_ICON and RT_GROUP_ICON only: no manifest, no version";
    std::vector<std::string> groups;
    EnumResourceNamesA(module, MAKEINTRESOURCEA(14), CollectName, reinterpret_cast<LONG_PTR>(&groups));
    EXPECT_EQ(std::vector<std::string>{"SPANNER"}, groups);

    HRSRC group = FindResourceExA(module, MAKEINTRESOURCEA(14), "SPANNER", MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT));
    ASSERT_NE(nullptr, group) << "no Japanese SPANNER group";
    ASSERT_EQ(sizeof(GroupHeader), SizeofResource(module, group));
    const auto* header = static_cast<const GroupHeader*>(LockResource(LoadResource(module, group)));
    ASSERT_EQ(2, header->count);
    struct Expected { int size; bool cornerMasked; };
    const Expected expected[] = {{32, true}, {16, false}};
    for (int i = 0; i < 2; ++i) {
        const GroupEntry& entry = header->entries[i];
        SCOPED_TRACE("image " + std::to_string(i));
        EXPECT_EQ(expected[i].size, entry.width);
        EXPECT_EQ(expected[i].size, entry.height);
        EXPECT_EQ(16, entry.colours);
        EXPECT_EQ(4, entry.bitCount);
        HRSRC image = FindResourceA(module, MAKEINTRESOURCEA(entry.id), MAKEINTRESOURCEA(3));
        ASSERT_NE(nullptr, image);
        const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(module, image)));
        const auto* info = reinterpret_cast<const BITMAPINFOHEADER*>(bytes);
        ASSERT_EQ(expected[i].size * 2, info->biHeight);
        ASSERT_EQ(4, info->biBitCount);
        // Colour rows, then AND-mask rows (1 bit a pixel, rows padded to 4 bytes).
        const int size = expected[i].size;
        const BYTE* mask = bytes + info->biSize + 16 * 4 + (size / 2 + 3) / 4 * 4 * size;
        const int maskRow = (size / 8 + 3) / 4 * 4;
        int masked = 0;
        for (int b = 0; b < maskRow * size; ++b) masked += mask[b] != 0;
        EXPECT_EQ(expected[i].cornerMasked, (mask[0] & 0x80) != 0);
        if (expected[i].cornerMasked) {
            EXPECT_GT(masked, 0);
        } else {
            EXPECT_EQ(0, masked) << "the 16x16 image must be opaque";
        }
    }
    FreeLibrary(module);
}

}  // namespace
