// Files and folders the tests make and read, and text between the ANSI code page and UTF-16.
#pragma once

#include <string>
#include <vector>

// UTF-16 from this process's ANSI code page (932: Shift_JIS), and back, with Windows' best-fit look-alikes and "?".
std::wstring Wide(const std::string& ansi);
std::string Ansi(const std::wstring& wide);

// Bytes of a file, and whether it exists; paths in the ANSI code page or in UTF-16.
bool FileExists(const std::string& path);
std::string ReadBytes(const std::string& path);
std::string ReadBytes(const std::wstring& path);
void WriteBytes(const std::string& path, const std::string& bytes);

// Every file below a folder, and with `remove` deleted, folders and all.
std::vector<std::wstring> FilesBelow(const std::wstring& folder, bool remove = false);

// A fresh, empty folder for one test, below the e2e scratch folder: what an earlier run left there is removed first.
// Returns "" if it cannot be made empty. `name` may hold Shift_JIS bytes.
std::string FreshFolder(const std::string& name);
