#include "common/safe_write_buffer.h"

#include <ostream>

namespace safe_write_posix {

bool write_through(FdOutBuf& buffer, const StreamWriter& write, int& err) {
    FileSizeSignalIgnored file_size_signal;
    std::ostream out(&buffer);
    const bool written = write(out);
    // What is still buffered of a file written in place is dropped, so a
    // writer that gives up early leaves the file as it was.
    if (!written && buffer.in_place()) {
        err = buffer.error();
        return false;
    }
    return flush_written(out, buffer, written, err);
}

} // namespace safe_write_posix
