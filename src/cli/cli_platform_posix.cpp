/*
 * Leaves the arguments as they came, turns a write to a closed pipe into an ordinary error, and
 * tells files apart by device and inode number.
 */
#include "cli/cli_platform.h"

#include <csignal>

#include <sys/stat.h>

std::vector<std::string> program_arguments(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

void prepare_standard_streams() {
    std::signal(SIGPIPE, SIG_IGN);
}

bool same_file(const std::string& a, const std::string& b) {
    struct stat sa, sb;
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}
