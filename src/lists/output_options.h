#pragma once

// The Output page's five radio boxes, as their selection positions.
struct OutputOptions {
    int page_layout = 0;   // 0 "Portrait", 1 "Landscape"
    int color_text = 0;    // 0 "Yes", 1 "No"
    int writing_space = 0; // 0 "Yes", 1 "No" (3P lists only)
    int font_size = 1;     // 0 "8 pt", 1 "10 pt", 2 "12 pt"
    int obscure = 0;       // 0 "Yes", 1 "No"
};
