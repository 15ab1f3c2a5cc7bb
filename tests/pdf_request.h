/*
 * Builds a ready PDF request from plain rows of cells, so that a test states just its project, its
 * lists and, where they matter, its options.
 */
#pragma once

#include <string>
#include <vector>

#include "documents/document.h"

// A PDF's request of seed 5000 for the lists given, rows numbered from 1.
inline DocumentRequest pdf_request_of(const std::string& project,
                                      const std::vector<ListDefinition>& rows,
                                      const OutputOptions& options = {}) {
    DocumentRequest request;
    request.project_id = project;
    request.seed = 5000;
    request.format = DocumentFormat::Pdf;
    request.options = options;
    int row = 1;
    // With no rows given, nothing is added to the request's lists.
    for (const ListDefinition& cells : rows)
        request.lists.push_back(DocumentList{row++, cells});
    return request;
}
