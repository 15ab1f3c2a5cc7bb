#include "cli/output_target.h"

#include <cstring>

#include <unistd.h>

#include "common/safe_write.h"

bool write_output(const std::string& path, const std::function<bool(std::ostream&)>& write,
                  std::string& error) {
    if (path == "-") {
        int err = 0;
        if (write_to_descriptor(STDOUT_FILENO, write, err))
            return true;
        if (err)
            error = std::string("cannot write to standard output: ") + std::strerror(err);
        return false;
    }
    return write_file_safely(path, write, error) == SafeWriteResult::Written;
}
