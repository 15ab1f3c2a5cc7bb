#pragma once

#include <cstddef>
#include <cstring>
#include <iosfwd>
#include <memory>
#include <string>

#include "lists/page_events.h"

// Text that grows as it is appended to; every append checks the room
// first. Inline, because a page is a few thousand appends of a few bytes.
class PageBuffer {
public:
    void clear() { m_size = 0; }
    void append(const char* text, size_t length) {
        if (length > m_capacity - m_size)
            grow(length);
        std::memcpy(m_data.get() + m_size, text, length);
        m_size += length;
    }
    void append_blanks(size_t count) {
        if (count > m_capacity - m_size)
            grow(count);
        std::memset(m_data.get() + m_size, ' ', count);
        m_size += count;
    }
    const char* data() const { return m_data.get(); }
    size_t size() const { return m_size; }

private:
    void grow(size_t length);

    std::unique_ptr<char[]> m_data;
    size_t m_size = 0;
    size_t m_capacity = 0;
};

// The RTF form of pages: each page is built in memory and handed to the
// stream in one write, since formatted printing per entry would dominate a
// long list. Cell texts are escaped for RTF once per list.
class RtfPageSink : public PageSink {
public:
    explicit RtfPageSink(std::ostream& out) : m_out(out) {}

    void begin_list(const ListHeading& heading) override;
    bool page(const PageEvents& page) override;

private:
    std::ostream& m_out;
    const ListHeading* m_heading = nullptr;
    std::string m_project_id; // escaped
    std::string m_list_id;    // escaped
    PageBuffer m_page;        // kept between pages, so its room is made once
};
