/*
 * Takes the arguments from the process's wide command line instead of argv, switches standard
 * output to binary, and compares files by the volume serial number and file index read from an
 * open handle.
 */
#include "cli/cli_platform.h"

#include <cstdio>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

// Needs the types of windows.h.
#include <shellapi.h>

#include "common/windows_files.h"

std::vector<std::string> program_arguments(int, char**) {
    std::vector<std::string> arguments;
    int count = 0;
    LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (!wide)
        return arguments;
    for (int k = 1; k < count; ++k)
        arguments.push_back(utf8_from_wide(wide[k]));
    ::LocalFree(wide);
    return arguments;
}

// In text mode the C runtime would write each \n byte as \r\n and so alter the document.
void prepare_standard_streams() {
    ::_setmode(::_fileno(stdout), _O_BINARY);
}

namespace {

bool identify(const std::string& path, BY_HANDLE_FILE_INFORMATION& info) {
    // Access 0 is enough to ask for a file's identity without reading it, and
    // FILE_FLAG_BACKUP_SEMANTICS lets a folder be opened too.
    const HANDLE file = ::CreateFileW(wide_path(path).c_str(), 0,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const bool ok = ::GetFileInformationByHandle(file, &info) != 0;
    ::CloseHandle(file);
    return ok;
}

} // namespace

bool same_file(const std::string& a, const std::string& b) {
    BY_HANDLE_FILE_INFORMATION ia, ib;
    return identify(a, ia) && identify(b, ib) &&
           ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber &&
           ia.nFileIndexHigh == ib.nFileIndexHigh && ia.nFileIndexLow == ib.nFileIndexLow;
}
