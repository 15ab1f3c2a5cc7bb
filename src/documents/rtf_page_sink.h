#pragma once

#include <iosfwd>
#include <string>

#include <fmt/format.h>

#include "sampling/page_events.h"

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
    std::string m_project_id;  // escaped
    std::string m_list_id;     // escaped
    fmt::memory_buffer m_page; // kept between pages, so its room is made once
};
