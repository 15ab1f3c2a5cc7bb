#include "common/document_bytes.h"

#include <algorithm>

namespace {

// Read ahead of what is asked: readers ask for small pieces one after
// another.
constexpr size_t kReadAhead = 1 << 20;

} // namespace

bool DocumentBytesInFile::open(const std::string& path, InputFileFailure& failure) {
    return m_file.open(path, failure);
}

std::string_view DocumentBytesInFile::view(uint64_t at, size_t length) {
    if (at >= size())
        return {};
    length = static_cast<size_t>(std::min<uint64_t>(length, size() - at));
    if (at < m_window_at || at + length > m_window_at + m_window.size()) {
        const size_t wanted =
            static_cast<size_t>(std::min<uint64_t>(std::max(length, kReadAhead), size() - at));
        m_window.resize(wanted);
        const int64_t n = m_file.read_at(at, m_window.data(), wanted);
        // A file cut short while it is read ends where it now ends.
        m_read_failed = m_read_failed || n < static_cast<int64_t>(wanted);
        m_window.resize(static_cast<size_t>(std::max<int64_t>(n, 0)));
        m_window_at = at;
    }
    return std::string_view(m_window).substr(
        static_cast<size_t>(std::min<uint64_t>(at - m_window_at, m_window.size())), length);
}
