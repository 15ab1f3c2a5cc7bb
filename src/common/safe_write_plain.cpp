#include "common/safe_write.h"

// The same on every platform: most callers report a failure, not how the
// write went.
SafeWriteResult write_file_safely(const std::string& path, const StreamWriter& write,
                                  std::string& error) {
    SafeWriteDetails details;
    return write_file_safely(path, write, error, details);
}
