#include "app/project_grid_table_ui.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

// Row labels are never narrower than this (pixels at 96 dpi).
constexpr int kRowLabelMinWidth = 20;
// The grid draws a label's text this many pixels inside its edges, both
// sides together, and a pixel more keeps a digit off the border line.
constexpr int kRowLabelMargin = 6;
// The same for a cell's text.
constexpr int kCellMargin = 8;
// A column holds at most this many characters before the rest scrolls out
// of sight: an ID of hundreds of characters would push the figures off.
constexpr size_t kWidestCell = 40;

} // namespace

int ProjectGridTable::GetNumberRows() {
    return static_cast<int>(m_project.row_count());
}

int ProjectGridTable::GetNumberCols() {
    return LIST_COLUMN_COUNT;
}

wxString ProjectGridTable::GetValue(int row, int col) {
    if (row < 0 || static_cast<size_t>(row) >= m_project.row_count() || col < 0 ||
        col >= LIST_COLUMN_COUNT)
        return wxString();
    return wxString::FromUTF8(m_project.row(static_cast<size_t>(row))[static_cast<size_t>(col)]);
}

void ProjectGridTable::SetValue(int row, int col, const wxString& value) {
    if (row < 0 || col < 0)
        return;
    m_project.set_cell(static_cast<size_t>(row), static_cast<size_t>(col), value.utf8_string());
    FitColumns(static_cast<size_t>(row), static_cast<size_t>(row) + 1);
}

wxString ProjectGridTable::GetColLabelValue(int col) {
    return col >= 0 && col < LIST_COLUMN_COUNT ? wxString(kListColumnLabels[col]) : wxString();
}

bool ProjectGridTable::AppendRows(size_t count) {
    m_project.append_empty_rows(count);
    TellGrid(wxGRIDTABLE_NOTIFY_ROWS_APPENDED, static_cast<int>(count), 0);
    FitRowLabels();
    return true;
}

bool ProjectGridTable::DeleteRows(size_t pos, size_t count) {
    if (pos >= m_project.row_count())
        return false;
    count = std::min(count, m_project.row_count() - pos);
    std::vector<int> rows;
    for (size_t row = pos; row < pos + count; ++row)
        rows.push_back(static_cast<int>(row));
    DeleteRowsAt(rows);
    return true;
}

void ProjectGridTable::AppendRow(const ListDefinition& row) {
    m_project.append_row(row);
    TellGrid(wxGRIDTABLE_NOTIFY_ROWS_APPENDED, 1, 0);
    FitRowLabels();
    FitColumns(m_project.row_count() - 1, m_project.row_count());
}

bool ProjectGridTable::AppendLoaded(LoadedProject&& loaded,
                                    const ProjectModel::LoadProgress& progress) {
    const size_t before = m_project.row_count();
    if (!m_project.append_loaded(std::move(loaded), progress))
        return false;
    if (m_project.row_count() > before) {
        TellGrid(wxGRIDTABLE_NOTIFY_ROWS_APPENDED, static_cast<int>(m_project.row_count() - before),
                 0);
        FitRowLabels();
        FitColumns(before, m_project.row_count());
    }
    return true;
}

void ProjectGridTable::DeleteRowsAt(const std::vector<int>& rows) {
    if (rows.empty())
        return;
    std::vector<size_t> indices(rows.begin(), rows.end());
    m_project.delete_rows(indices);
    // The grid keeps per-row state (heights the user dragged, selection):
    // each run of adjacent rows is its own message, from the bottom up, so
    // that the places still to tell stay valid.
    for (size_t end = rows.size(); end > 0;) {
        size_t begin = end - 1;
        while (begin > 0 && rows[begin - 1] == rows[begin] - 1)
            --begin;
        TellGrid(wxGRIDTABLE_NOTIFY_ROWS_DELETED, rows[begin], static_cast<int>(end - begin));
        end = begin;
    }
    FitRowLabels();
}

void ProjectGridTable::TellGrid(wxGridTableRequest request, int pos, int count) {
    if (wxGrid* grid = GetView()) {
        wxGridTableMessage message(this, request, pos, count);
        grid->ProcessTableMessage(message);
    }
}

void ProjectGridTable::FitRowLabels() {
    wxGrid* grid = GetView();
    const int digits = static_cast<int>(std::to_string(m_project.row_count()).size());
    if (!grid || digits == m_label_digits)
        return;
    m_label_digits = digits;
    const wxFont font = grid->GetLabelFont();
    int digit = 0;
    for (char c = '0'; c <= '9'; ++c) {
        int width = 0, height = 0;
        grid->GetTextExtent(wxString(c), &width, &height, nullptr, nullptr, &font);
        digit = std::max(digit, width);
    }
    grid->SetRowLabelSize(std::max(grid->FromDIP(kRowLabelMinWidth),
                                   digit * digits + grid->FromDIP(kRowLabelMargin)));
}

void ProjectGridTable::FitColumns(size_t first, size_t end) {
    wxGrid* grid = GetView();
    end = std::min(end, m_project.row_count());
    if (!grid || first >= end)
        return;
    // The longest text of each column is measured, not every cell: a
    // project of a million rows is read once.
    std::array<std::string, LIST_COLUMN_COUNT> longest;
    for (size_t row = first; row < end; ++row) {
        const ListDefinition cells = m_project.row(row);
        for (size_t col = 0; col < cells.size(); ++col)
            if (cells[col].size() > longest[col].size())
                longest[col] = cells[col].substr(0, kWidestCell);
    }
    const wxFont font = grid->GetDefaultCellFont();
    for (int col = 0; col < LIST_COLUMN_COUNT; ++col) {
        const std::string& text = longest[static_cast<size_t>(col)];
        if (text.empty())
            continue;
        int width = 0, height = 0;
        grid->GetTextExtent(wxString::FromUTF8(text), &width, &height, nullptr, nullptr, &font);
        const int wanted = width + grid->FromDIP(kCellMargin);
        if (wanted > grid->GetColSize(col))
            grid->SetColSize(col, wanted);
    }
}
