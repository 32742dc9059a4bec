#include "steps.h"

#include "driver/screen.h"

const ControlRow* RowOfId(int id)
{
    for (const ControlRow& row : Controls) {
        if (row.id == id) return &row;
    }
    return nullptr;
}

std::string GoldenFile() { return ReadBytes(WindowsPath(PYXET_TEST_DATA "/pyxet-defaults.ini")); }

std::string FileWith(const std::string& from, const std::string& to)
{
    std::string file = GoldenFile();
    file.replace(file.find(from), from.size(), to);
    return file;
}

std::string EmptyFolder(const std::string& name)
{
    const std::string folder = FreshFolder(name);
    EXPECT_FALSE(folder.empty()) << "could not make an empty folder " << name;
    return folder;
}

void SaveAndExpectBox(const Program& program, const std::string& text)
{
    PostCommand(program, 0);
    MessageBoxSeen seen;
    std::string why;
    ASSERT_TRUE(WaitForMessageBox(program, seen, why)) << why;
    EXPECT_EQ("Setting Pyxet", seen.caption);
    EXPECT_EQ(text, seen.text);
    EXPECT_FALSE(seen.showsIcon) << "the box shows an icon";
    ASSERT_TRUE(DismissMessageBox(seen.box, why)) << why;
}

void ClickRadio(const Program& program, int id)
{
    HWND radio = ChildById(program.window, id);
    SendMessageA(radio, BM_CLICK, 0, 0);
    EXPECT_EQ(BST_CHECKED, SendMessageA(radio, BM_GETCHECK, 0, 0)) << "a click on radio " << id << " did not check it";
}

ClientPixels CaptureWhenPainted(HWND window)
{
    ClientPixels pixels, previous;
    WaitUntil([&] {
        previous = pixels;
        pixels = CaptureClient(window);
        return pixels.width > 300 && pixels.height > 70 && pixels.at(300, 68) == BackgroundGrey &&
               pixels.rgb == previous.rgb;
    });
    return pixels;
}
