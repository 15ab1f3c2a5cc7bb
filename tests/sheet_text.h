#pragma once

// The sheets of a whole document run, and a sheet as text with its columns
// and emphasis, for comparing sheets found one at a time with them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "documents/document.h"
#include "documents/page_lines.h"

inline std::vector<TextPage> whole_run_sheets(const DocumentRequest& request,
                                              const PreparedDocument& prepared) {
    std::vector<TextPage> sheets;
    PageLinesSink lines([&](const TextPage& sheet) {
        sheets.push_back(sheet);
        return true;
    });
    bool cancelled = false;
    EXPECT_TRUE(write_document_pages(lines, request, prepared, {}, cancelled));
    lines.finish();
    return sheets;
}

inline std::string text_of(const TextPage& sheet) {
    std::string text;
    for (const TextLine& line : sheet) {
        for (const TextSpan& span : line.spans)
            text += std::to_string(span.column) +
                    (span.red    ? "r"
                     : span.bold ? "b"
                                 : "") +
                    ":" + span.text + "|";
        text += "\n";
    }
    return text;
}
