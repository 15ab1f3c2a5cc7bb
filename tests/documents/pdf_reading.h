#pragma once

// Reads PDFs back with poppler's command-line tools (pdftotext, pdfinfo,
// pdffonts, pdftoppm), as a person checking a printout would.

#include <string>
#include <vector>

namespace pdf_reading {

// A temporary file, removed when it goes out of scope.
class TempFile {
public:
    explicit TempFile(const std::string& suffix);
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    const std::string& path() const { return m_path; }
    void write(const std::string& bytes) const;

private:
    std::string m_path;
};

// Runs a shell command and returns its standard output; `status` gets the exit status.
std::string run_command(const std::string& command, int* status = nullptr);

struct Word {
    double x_min, y_min, x_max, y_max;
    std::string text;
};

struct Sheet {
    double width = 0, height = 0;
    std::vector<Word> words;
};

// Every page of the PDF with its words and their boxes (pdftotext -bbox).
std::vector<Sheet> read_sheets(const std::string& pdf_path);

// The words of a sheet as lines: grouped by baseline, each in reading order.
std::vector<std::vector<Word>> lines_of(const Sheet& sheet);

} // namespace pdf_reading
