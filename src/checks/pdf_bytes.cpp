/*
 * Serves pieces of a file from one buffered window, which is refilled from the asked offset
 * whenever a request falls even partly outside it.
 */
#include "checks/pdf_bytes.h"

#include <algorithm>
#include <filesystem>

namespace {

// Read ahead of what is asked: the proof asks for small pieces one after
// another.
constexpr size_t kReadAhead = 1 << 20;

} // namespace

bool PdfBytesInFile::open(const std::string& path) {
    const auto name = std::filesystem::u8path(path);
    std::error_code error;
    const auto size = std::filesystem::file_size(name, error);
    m_in.open(name, std::ios::binary);
    if (error || !m_in)
        return false;
    m_size = size;
    return true;
}

std::string_view PdfBytesInFile::view(uint64_t at, size_t length) {
    if (at >= m_size)
        return {};
    length = static_cast<size_t>(std::min<uint64_t>(length, m_size - at));
    if (at < m_buffer_at || at + length > m_buffer_at + m_buffer.size()) {
        // A request for 11 bytes at 5000 in a 3 MB file loads 1048576 bytes, so later ones ending
        // by 1053576 need no read.
        const size_t wanted =
            static_cast<size_t>(std::min<uint64_t>(std::max(length, kReadAhead), m_size - at));
        m_buffer.resize(wanted);
        // An earlier short read leaves the stream failed, and seekg would then do nothing.
        m_in.clear();
        m_in.seekg(static_cast<std::streamoff>(at));
        m_in.read(m_buffer.data(), static_cast<std::streamsize>(wanted));
        m_buffer.resize(static_cast<size_t>(std::max<std::streamsize>(m_in.gcount(), 0)));
        m_buffer_at = at;
    }
    // After a refill the offset is 0, so substr cannot throw even when nothing was read.
    return std::string_view(m_buffer).substr(static_cast<size_t>(at - m_buffer_at), length);
}
