#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "project/list_definition.h"
#include "project/list_rows.h"
#include "project/project_file.h"

// The project the window holds: its list definitions in table order, the
// Project ID and seed texts, and whether any of it is in no file yet. Every
// change goes through here, so that flag has one keeper. Rows are kept
// compactly (a million rows in some tens of megabytes); a row is known by
// its place, numbered from 1 as the table shows it.
class ProjectModel {
public:
    ProjectModel() = default;
    // Starts saved: the texts a new window shows are no work of the user's.
    ProjectModel(std::string project_id, std::string seed);

    size_t row_count() const { return m_rows.size(); }
    ListDefinition row(size_t index) const { return m_rows.cells(index); }
    const std::string& project_id() const { return m_project_id; }
    const std::string& seed() const { return m_seed; }

    // Each change marks the project unsaved; setting what is there already
    // is no change.
    void append_row(const ListDefinition& row);
    void append_empty_rows(size_t count);
    void set_cell(size_t row, size_t col, const std::string& text);
    void set_project_id(const std::string& text);
    void set_seed(const std::string& text);
    // `rows`: indices, ascending, each once.
    void delete_rows(const std::vector<size_t>& rows);

    // Called now and then with the rows done and the rows in all; false
    // stops.
    using LoadProgress = std::function<bool(size_t done, size_t total)>;
    // Appends the rows a project file gave and takes the Project ID and seed
    // it reached. The project then counts as saved when it held no rows
    // before (the file is the project) or the file gave none. When `progress` stops it, nothing has
    // changed and the result is false.
    bool append_loaded(LoadedProject&& loaded, const LoadProgress& progress = {});

    // The rows at `indices`, each numbered by its place, for an output run.
    ListRows lists(const std::vector<int>& indices) const;

    // Writes the whole project as a project file; false when a write
    // failed. Putting it into a file is up to the caller, who then calls
    // mark_saved.
    bool write_file(std::ostream& out, ProjectFileForm form) const;
    void mark_saved() { m_unsaved = false; }

    // Changed since created, saved or loaded.
    bool unsaved() const { return m_unsaved; }
    // Lists that closing the window now would lose: a Project ID or seed
    // typed into an empty project is not worth a question.
    bool has_unsaved_lists() const { return m_unsaved && row_count() > 0; }

private:
    std::string m_project_id;
    std::string m_seed;
    ListRows m_rows; // numbered by place
    bool m_unsaved = false;
};
