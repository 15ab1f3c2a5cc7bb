#pragma once

// How the lists go on paper, as the forester chose it. The window turns its
// radio boxes into this record, and the command line its flags, each in one
// place; the core reads names, never a control's position.

enum class PageLayout { Portrait, Landscape };
enum class FontSize { Pt8, Pt10, Pt12 };

// Sheets of the PDF form; "Landscape" turns them. The RTF's paper follows
// the layout alone.
enum class Paper { Letter, A4 };

struct OutputOptions {
    PageLayout layout = PageLayout::Portrait;
    FontSize font_size = FontSize::Pt10;
    bool coloured = true;      // the figures red as well as bold
    bool writing_space = true; // 3P entries carry a blank to write on
    bool obscured = true;      // entries not selected (SRS) or not marked (3P) show "X"
    Paper paper = Paper::Letter;
};

// 8, 10 or 12.
constexpr int font_points(FontSize size) {
    switch (size) {
    case FontSize::Pt8:
        return 8;
    case FontSize::Pt12:
        return 12;
    case FontSize::Pt10:
        break;
    }
    return 10;
}
