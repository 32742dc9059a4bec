#include "files.h"

#include "program.h"

#include <windows.h>

#include <fstream>

std::wstring Wide(const std::string& ansi)
{
    std::wstring wide(ansi.size(), L'\0');  // never more UTF-16 units than bytes
    wide.resize(size_t(MultiByteToWideChar(CP_ACP, 0, ansi.data(), int(ansi.size()), &wide[0], int(wide.size()))));
    return wide;
}

std::string Ansi(const std::wstring& wide)
{
    std::string ansi(wide.size() * 3, '\0');  // UTF-8, the widest, takes three bytes a unit
    ansi.resize(size_t(WideCharToMultiByte(CP_ACP, 0, wide.data(), int(wide.size()), &ansi[0], int(ansi.size()),
                                           nullptr, nullptr)));
    return ansi;
}

bool FileExists(const std::string& path) { return GetFileAttributesW(Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string ReadBytes(const std::string& path) { return ReadBytes(Wide(path)); }

std::string ReadBytes(const std::wstring& path)
{
    // Through Windows calls, not a stream: a /proc file whose process ends
    // while it is read fails the read, and the C++ stream then throws.
    std::string bytes;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return bytes;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0) bytes.append(buffer, got);
    CloseHandle(file);
    return bytes;
}

void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// In UTF-16 and through "\\?\": a test may leave names behind that Shift_JIS cannot spell, deeper than Windows enters.
std::vector<std::wstring> FilesBelow(const std::wstring& folder, bool remove)
{
    std::vector<std::wstring> files;
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW((L"\\\\?\\" + folder + L"\\*").c_str(), &entry);
    for (BOOL found = find != INVALID_HANDLE_VALUE; found; found = FindNextFileW(find, &entry)) {
        const std::wstring name = entry.cFileName, path = folder + L"\\" + name;
        if (name == L"." || name == L"..") continue;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            for (const std::wstring& file : FilesBelow(path, remove)) files.push_back(file);
        } else {
            files.push_back(path);
            if (remove) DeleteFileW((L"\\\\?\\" + path).c_str());
        }
    }
    if (find != INVALID_HANDLE_VALUE) FindClose(find);
    if (remove) RemoveDirectoryW((L"\\\\?\\" + folder).c_str());
    return files;
}

std::string FreshFolder(const std::string& name)
{
    const std::string root = WindowsPath(PYXET_E2E_DIR);
    CreateDirectoryA(root.c_str(), nullptr);
    const std::string folder = root + "\\" + name;
    // A test leaves its files behind for a look after a failure; the next run must not see them.
    FilesBelow(Wide(folder), true);
    return CreateDirectoryA(folder.c_str(), nullptr) ? folder : "";
}

