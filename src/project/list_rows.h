#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "project/list_definition.h"

// One row and the 1-based number the user knows it by (the table row in the
// window, the data line in marlowen-cli), used only to name it in messages.
struct DocumentList {
    int row_number = 0;
    ListDefinition cells;
};

// Rows of list definitions held compactly: a file of a million short lines
// must not cost a ListDefinition's eight strings per row. Rows are read back
// by value and changed only whole (set_cells, erase).
class ListRows {
public:
    class const_iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = DocumentList;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = DocumentList;

        const_iterator(const ListRows* rows, size_t index) : m_rows(rows), m_index(index) {}
        DocumentList operator*() const { return (*m_rows)[m_index]; }
        const_iterator& operator++() {
            ++m_index;
            return *this;
        }
        bool operator==(const const_iterator& other) const { return m_index == other.m_index; }
        bool operator!=(const const_iterator& other) const { return m_index != other.m_index; }

    private:
        const ListRows* m_rows;
        size_t m_index;
    };

    ListRows() = default;
    ListRows(std::initializer_list<DocumentList> lists);

    size_t size() const { return m_starts.size(); }
    bool empty() const { return m_starts.empty(); }
    DocumentList operator[](size_t index) const;
    ListDefinition cells(size_t index) const;
    int row_number(size_t index) const;
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    void push_back(const DocumentList& list);
    // Cells beyond `count` are empty.
    void append(int row_number, const std::string_view* cells, size_t count);
    // The row keeps its number and place.
    void set_cells(size_t index, const ListDefinition& cells);
    // Removes the rows at `indices` (ascending, each once); the others keep
    // their order. Rows numbered by place (each number its index + 1) stay
    // numbered by place; numbers given otherwise stay with their rows.
    void erase(const std::vector<size_t>& indices);

    std::vector<ListDefinition> definitions() const;
    bool operator==(const ListRows& other) const;
    bool operator!=(const ListRows& other) const { return !(*this == other); }

private:
    void encode(const std::string_view* cells, size_t count);
    size_t encoded_size(size_t start) const;
    // Drops the text of rows changed or erased once it outweighs the rest.
    void compact_if_wasteful();

    // Per row: the number of cells kept (trailing empty cells are dropped),
    // then each cell as its length in 7-bit groups followed by its bytes.
    std::string m_text;
    std::deque<uint64_t> m_starts;  // a deque grows without copying what it holds
    std::vector<int32_t> m_numbers; // empty while every row number is its index + 1
    size_t m_unused = 0;            // bytes of m_text no row points to
};
