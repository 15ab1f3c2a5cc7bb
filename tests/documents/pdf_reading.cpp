/*
 * Runs command-line tools through the shell and turns their output into pages, words and lines
 * that a test can compare. A test puts PDF bytes into a TempFile and gives its path to
 * read_sheets, which calls pdftotext by way of run_command and parses the reply line by line;
 * lines_of then groups the words of one sheet. A tool that cannot be run is recorded as a test
 * failure and not thrown, so the caller goes on with an empty result.
 */
#include "pdf_reading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include <unistd.h>

namespace pdf_reading {

TempFile::TempFile(const std::string& suffix) {
    std::string templ = "/tmp/marlowen-pdf-XXXXXX" + suffix;
    // mkstemps fills in the six X's in place, leaves the suffix alone and creates the file, which
    // reserves the name; the descriptor itself is not needed.
    const int fd = ::mkstemps(templ.data(), static_cast<int>(suffix.size()));
    if (fd >= 0)
        ::close(fd);
    m_path = templ;
}

TempFile::~TempFile() {
    std::remove(m_path.c_str());
}

void TempFile::write(const std::string& bytes) const {
    // The unnamed stream is closed at the end of the statement, so the bytes are in the file
    // before a command reads it.
    std::ofstream(m_path, std::ios::binary) << bytes;
}

std::string run_command(const std::string& command, int* status) {
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        ADD_FAILURE() << "cannot run " << command;
        return output;
    }
    char buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, got);
    const int raw = ::pclose(pipe);
    // A command ended by a signal has no exit status and is reported as -1. If the pipe never
    // opened, `status` keeps its old value.
    if (status)
        *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return output;
}

namespace {

std::string unescape(std::string text) {
    // &amp; must come last: "&amp;lt;" stands for the text "&lt;", and decoding the ampersand
    // first would turn it into "<".
    static const std::pair<const char*, const char*> kEntities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto& [entity, plain] : kEntities) {
        for (size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
            text.replace(at, std::strlen(entity), plain);
    }
    return text;
}

} // namespace

std::vector<Sheet> read_sheets(const std::string& pdf_path) {
    int status = 0;
    const std::string html = run_command("pdftotext -bbox '" + pdf_path + "' - 2>&1", &status);
    EXPECT_EQ(status, 0) << html;
    std::vector<Sheet> sheets;
    // The value of attribute `name` in `line`, as a number.
    const auto number = [](const std::string& line, const std::string& name) {
        // The leading space makes the whole attribute name match. The 3 counts that space, the
        // equals sign and the quote; stod stops at the closing quote.
        const size_t at = line.find(" " + name + "=\"");
        return at == std::string::npos ? -1.0 : std::stod(line.substr(at + name.size() + 3));
    };
    size_t from = 0;
    while (from < html.size()) {
        size_t to = html.find('\n', from);
        if (to == std::string::npos)
            to = html.size();
        const std::string line = html.substr(from, to - from);
        from = to + 1;
        if (line.find("<page ") != std::string::npos) {
            sheets.emplace_back();
            sheets.back().width = number(line, "width");
            sheets.back().height = number(line, "height");
        } else if (line.find("<word ") != std::string::npos && !sheets.empty()) {
            const size_t open = line.find('>') + 1;
            const size_t close = line.rfind("</word>");
            sheets.back().words.push_back({number(line, "xMin"), number(line, "yMin"),
                                           number(line, "xMax"), number(line, "yMax"),
                                           unescape(line.substr(open, close - open))});
        }
    }
    return sheets;
}

std::vector<std::vector<Word>> lines_of(const Sheet& sheet) {
    std::vector<Word> words = sheet.words;
    std::sort(words.begin(), words.end(), [](const Word& a, const Word& b) {
        if (std::fabs(a.y_min - b.y_min) > 0.5)
            return a.y_min < b.y_min;
        return a.x_min < b.x_min;
    });
    std::vector<std::vector<Word>> lines;
    for (const Word& w : words) {
        // Each word is compared with the first of its line, so the tolerance cannot creep: words
        // arriving at 10.0, 10.4 and 10.8 make two lines.
        if (lines.empty() || std::fabs(lines.back().front().y_min - w.y_min) > 0.5)
            lines.emplace_back();
        lines.back().push_back(w);
    }
    return lines;
}

} // namespace pdf_reading
