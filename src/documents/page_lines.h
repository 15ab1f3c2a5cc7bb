#pragma once

#include <functional>
#include <string>
#include <vector>

#include "sampling/page_events.h"

// Pages as the crew reads them: lines of text in one fixed-pitch font, each
// piece with its emphasis. The PDF and the printout draw these; a
// character's column is its place across the sheet.

// A piece of one line in one style; `column` counts characters (code
// points) from the start of the line.
struct TextSpan {
    int column = 0;
    std::string text; // UTF-8, blanks included
    bool bold = false;
    bool red = false;
};

struct TextLine {
    std::vector<TextSpan> spans;
    int columns = 0; // up to and including its last character that is not a blank
};

// One sheet: a page of a list, or the closing line of an empty SRS list.
using TextPage = std::vector<TextLine>;

// A sheet's text as a reader takes it: each line with blanks where the
// columns leave room, blanks at line ends and blank lines at the end
// dropped, and the blank that opens a list taken off its first line.
std::vector<std::string> text_page_lines(const TextPage& sheet);
// The same trimming for lines read otherwise (a PDF's sheet decoded).
void trim_as_read(std::vector<std::string>& lines);

// Turns page events into sheets of text lines and hands each sheet over as
// it is complete (at the page break that ends it). Blank lines at the end of
// a sheet are dropped, and a sheet without text is no sheet.
class PageLinesSink : public PageSink {
public:
    // Returns false to stop the run.
    using SheetDone = std::function<bool(const TextPage& sheet)>;

    explicit PageLinesSink(SheetDone sheet_done);

    void begin_list(const ListHeading& heading) override;
    bool page(const PageEvents& page) override;
    // Hands over what follows the last page break, if anything.
    bool finish();
    // The document's earlier pages were told to another sink (a printout
    // starting at a later list): the next list opens as it does after them.
    void after_earlier_pages() { m_anything_told = true; }

    // Code points of the IDs of the list being told, as shown on the sheet.
    const std::string& project_id() const { return m_project_id; }
    const std::string& list_id() const { return m_list_id; }

private:
    friend struct LinesForm;
    void text(std::string_view text);
    void line_end();
    bool page_break();

    SheetDone m_sheet_done;
    const ListHeading* m_heading = nullptr;
    std::string m_project_id; // UTF-8
    std::string m_list_id;    // UTF-8
    TextPage m_sheet;
    TextLine m_line;
    int m_column = 0;
    bool m_bold = false;
    bool m_red = false;
    bool m_anything_told = false;
    bool m_stopped = false;
};
