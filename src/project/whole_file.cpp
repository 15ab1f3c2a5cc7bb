/*
 * Reads a file into a string, and replaces a file by way of a temporary one beside it. The
 * replacement writes, flushes, syncs (except on Windows) and closes the temporary before renaming
 * it; a failure in these steps removes it.
 */
#include "project/whole_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

std::string failure(const std::string& path, int error) {
    return "The file " + path + " could not be written: " + std::strerror(error);
}

} // namespace

std::optional<std::string> read_whole_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad())
        return std::nullopt;
    return bytes.str();
}

std::string write_whole_file_replacing(const std::string& path, const std::string& bytes) {
    // "x": never reuse a file someone else left under the same name.
    std::string temporary;
    std::FILE* file = nullptr;
    // Tries path.saving, then path.saving1 up to path.saving99; only a name already taken leads to
    // another try.
    for (int attempt = 0; attempt < 100 && !file; ++attempt) {
        temporary = path + ".saving" + (attempt ? std::to_string(attempt) : std::string());
        errno = 0;
        file = std::fopen(temporary.c_str(), "wbx");
        if (!file && errno != EEXIST)
            return failure(path, errno);
    }
    if (!file)
        return failure(path, EEXIST);

    // fflush hands the buffered bytes to the system; fsync below cannot reach what is still in
    // stdio's buffer.
    bool written =
        std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
    int error = errno;
#ifndef _WIN32
    if (written) {
        // The replaced file keeps its permissions; a new one gets the usual ones.
        struct stat old_file;
        if (::stat(path.c_str(), &old_file) == 0) {
            (void)::fchmod(::fileno(file), old_file.st_mode & 07777);
        } else {
            // umask can be read only by setting it, so it is put back at once; a mask of 022 gives
            // a new file 0644.
            const mode_t mask = ::umask(0);
            ::umask(mask);
            (void)::fchmod(::fileno(file), 0666 & ~mask);
        }
        written = ::fsync(::fileno(file)) == 0;
        if (!written)
            error = errno;
    }
#endif
    // Closed even after a failure, but a close error counts only if nothing failed earlier, so the
    // first reason is reported.
    if (std::fclose(file) != 0 && written) {
        written = false;
        error = errno;
    }
    if (!written) {
        std::remove(temporary.c_str());
        return failure(path, error ? error : EIO);
    }

    std::error_code renamed;
    std::filesystem::rename(temporary, path, renamed);
    if (renamed) {
        std::remove(temporary.c_str());
        return "The file " + path + " could not be written: " + renamed.message();
    }
    return {};
}
