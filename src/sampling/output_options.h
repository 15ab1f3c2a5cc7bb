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
    bool sheet_code = true; // PDF: each sheet carries a QR code naming its page
};

// Every font size, in the order the Output page offers them (and keeps the
// chosen one by its place), with the name it shows and its points.
struct FontSizeChoice {
    FontSize size;
    const char* name;
    int points;
};
inline constexpr FontSizeChoice kFontSizeChoices[] = {
    {FontSize::Pt8, "8 pt", 8}, {FontSize::Pt10, "10 pt", 10}, {FontSize::Pt12, "12 pt", 12}};
constexpr int kFontSizeCount = 3;

// The place of `size` among kFontSizeChoices.
constexpr int font_size_place(FontSize size) {
    for (int k = 0; k < kFontSizeCount; ++k)
        if (kFontSizeChoices[k].size == size)
            return k;
    return 1;
}

// 8, 10 or 12.
constexpr int font_points(FontSize size) {
    return kFontSizeChoices[font_size_place(size)].points;
}

// The name the Output page and the PDF's record give it: "8 pt" and so on.
constexpr const char* font_size_name(FontSize size) {
    return kFontSizeChoices[font_size_place(size)].name;
}
