#include "linux_process.h"

#include "files.h"

#include <vector>

namespace {

// The NUL-separated entries of a /proc file, such as cmdline or environ.
std::vector<std::string> ProcEntries(const std::string& unixPath)
{
    std::vector<std::string> entries;
    const std::string bytes = ReadBytes(WindowsPath(unixPath));
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\0', start);
        if (end == std::string::npos) end = bytes.size();
        entries.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    return entries;
}

std::string WinePrefixOf(const std::string& procFolder)
{
    for (const std::string& entry : ProcEntries(procFolder + "/environ")) {
        if (entry.rfind("WINEPREFIX=", 0) == 0) return entry.substr(11);
    }
    return "";
}

// The fields of /proc/N/stat after the command name, which may hold blanks
// and parentheses: field 3 (the state) comes first.
std::vector<std::string> StatFields(const std::string& unixPath)
{
    const std::string stat = ReadBytes(WindowsPath(unixPath));
    std::vector<std::string> fields;
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return fields;
    size_t start = close + 1;
    while (true) {
        start = stat.find_first_not_of(" \n", start);
        if (start == std::string::npos) break;
        const size_t end = stat.find_first_of(" \n", start);
        fields.push_back(stat.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end;
    }
    return fields;
}

bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, a.data(), int(a.size()),
                                                  b.data(), int(b.size())) == CSTR_EQUAL;
}

}  // namespace

int LinuxProcessOf(const Program& program, std::string& why)
{
    // Wine shows a program's Windows command line as its Linux one.
    const std::string path = WindowsPath(PYXET_PROGRAM);
    const std::string prefix = WinePrefixOf("/proc/self");
    if (prefix.empty()) {
        why = "this process has no WINEPREFIX in /proc/self/environ";
        return 0;
    }
    // Of several matches (one ending, one starting), the latest started.
    int found = 0, looked = 0;
    unsigned long long foundStart = 0;
    WIN32_FIND_DATAA entry;
    HANDLE find = FindFirstFileA(WindowsPath("/proc/*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) {
        why = "cannot list /proc";
        return 0;
    }
    do {
        const std::string name = entry.cFileName;
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        ++looked;
        const std::vector<std::string> arguments = ProcEntries("/proc/" + name + "/cmdline");
        if (arguments.empty() || !SameIgnoringCase(arguments[0], path)) continue;
        if (WinePrefixOf("/proc/" + name) != prefix) continue;
        const std::vector<std::string> fields = StatFields("/proc/" + name + "/stat");
        if (fields.size() < 20 || fields[0] == "Z") continue;  // field 22: the start time
        const unsigned long long start = std::stoull(fields[19]);
        if (found == 0 || start > foundStart) {
            found = std::stoi(name);
            foundStart = start;
        }
    } while (FindNextFileA(find, &entry));
    FindClose(find);
    if (found == 0 && WaitForSingleObject(program.process.hProcess, 0) == WAIT_OBJECT_0) {
        why = "the program has ended";
    } else if (found == 0) {
        why = "none of " + std::to_string(looked) + " Linux processes runs " + path + " with WINEPREFIX=" + prefix;
    }
    return found;
}

int RunnableThreadsOf(int linuxProcess)
{
    const std::string tasks = "/proc/" + std::to_string(linuxProcess) + "/task";
    WIN32_FIND_DATAA entry;
    HANDLE find = FindFirstFileA(WindowsPath(tasks + "/*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) return -1;
    int runnable = 0;
    do {
        const std::string name = entry.cFileName;
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::vector<std::string> fields = StatFields(tasks + "/" + name + "/stat");
        if (!fields.empty() && fields[0] == "R") ++runnable;
    } while (FindNextFileA(find, &entry));
    FindClose(find);
    return runnable;
}

long OwnMemoryKiBOf(int linuxProcess)
{
    // Its heaps and mappings (RssAnon, RssShmem), without the pages of its files (RssFile): Linux drops and reads
    // those again as other processes need memory, so a loaded machine moves them by hundreds of KiB.
    const std::string status = ReadBytes(WindowsPath("/proc/" + std::to_string(linuxProcess) + "/status"));
    const size_t anonymous = status.find("\nRssAnon:"), shared = status.find("\nRssShmem:");
    if (anonymous == std::string::npos || shared == std::string::npos) return -1;
    return std::atol(status.c_str() + anonymous + 9) + std::atol(status.c_str() + shared + 10);
}
