#pragma once

#include <cerrno>
#include <cstddef>
#include <ostream>
#include <streambuf>
#include <vector>

// The stream buffer of the safe writers, over a platform's file descriptor
// or handle: bytes are gathered and handed to `write_out` a buffer at a
// time, and the first failure is kept, so a full disk or a closed pipe
// cannot pass for success. Each platform gives only `write_out`.
class DescriptorBuffer : public std::streambuf {
public:
    DescriptorBuffer(const DescriptorBuffer&) = delete;
    DescriptorBuffer& operator=(const DescriptorBuffer&) = delete;

    // The errno of the first failure, or 0.
    int error() const { return m_error; }
    // Writes out what is gathered; false once anything has failed.
    bool flush_all() { return drain(); }

protected:
    DescriptorBuffer() : m_buffer(1 << 16) { reset(); }
    ~DescriptorBuffer() override = default;

    // Writes all of `size` bytes at `data`, which it may change first;
    // 0, or the errno of the failure.
    virtual int write_out(char* data, size_t size) = 0;

    int_type overflow(int_type c) override {
        if (!drain())
            return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override { return drain() ? 0 : -1; }

private:
    bool drain() {
        if (m_error)
            return false;
        if (pptr() > pbase()) {
            m_error = write_out(pbase(), static_cast<size_t>(pptr() - pbase()));
            if (m_error)
                return false;
        }
        reset();
        return true;
    }
    void reset() { setp(m_buffer.data(), m_buffer.data() + m_buffer.size()); }

    std::vector<char> m_buffer;
    int m_error = 0;
};

// Ends a writer's run into `out`, a stream over `buffer`: true when the
// writer finished (`written`) and every byte went out. `err` is the errno of
// the first failed write (EIO when the stream failed without one), or 0 when
// the writer gave up on its own.
inline bool flush_written(std::ostream& out, DescriptorBuffer& buffer, bool written, int& err) {
    out.flush();
    const bool flushed = buffer.flush_all() && out.good();
    err = buffer.error();
    if (!written)
        return false;
    if (!flushed && err == 0)
        err = EIO;
    return flushed;
}
