#include "sampling/page_shape.h"

namespace {

// By layout and font size: portrait 8, 10, 12 pt, then landscape.
struct ShapeRow {
    int32_t srs_per_line;
    int32_t srs_lines;
    int32_t three_p_per_line_with_space;
    int32_t three_p_per_line_without;
    int32_t three_p_lines;
    int32_t rule_length;
};

// Landscape 10 pt with writing space takes 5 entries a line: 7 of 19
// characters would not fit the sheet.
constexpr ShapeRow kShapes[6] = {
    {12, 60, 4, 9, 66, 88},   {10, 50, 3, 7, 52, 70},   {8, 40, 2, 6, 41, 58},
    {18, 43, 6, 14, 46, 125}, {14, 33, 5, 11, 36, 100}, {12, 26, 4, 9, 29, 84},
};

} // namespace

PageShape page_shape(ListKind kind, const OutputOptions& options) {
    const int font = font_size_place(options.font_size);
    const ShapeRow& row = kShapes[(options.layout == PageLayout::Portrait ? 0 : 3) + font];
    PageShape shape;
    if (kind == ListKind::Srs) {
        shape.entries_per_line = row.srs_per_line;
        shape.lines_per_page = row.srs_lines;
    } else {
        shape.entries_per_line =
            options.writing_space ? row.three_p_per_line_with_space : row.three_p_per_line_without;
        shape.lines_per_page = row.three_p_lines;
    }
    shape.entries_per_page = shape.entries_per_line * shape.lines_per_page;
    shape.rule_length = row.rule_length;
    return shape;
}
