#include "project/list_rows.h"

ListRows::ListRows(std::initializer_list<DocumentList> lists) {
    for (const DocumentList& list : lists)
        push_back(list);
}

void ListRows::push_back(const DocumentList& list) {
    std::string_view cells[LIST_COLUMN_COUNT];
    for (size_t col = 0; col < LIST_COLUMN_COUNT; ++col)
        cells[col] = list.cells[col];
    append(list.row_number, cells, LIST_COLUMN_COUNT);
}

void ListRows::append(int row_number, const std::string_view* cells, size_t count) {
    if (count > LIST_COLUMN_COUNT)
        count = LIST_COLUMN_COUNT;
    while (count > 0 && cells[count - 1].empty())
        --count;
    const size_t index = size();
    // Numbers are kept from the first row that is not its index + 1 on; a
    // first row numbered otherwise must not pass for row 1.
    const bool numbered =
        !m_numbers.empty() || static_cast<int64_t>(row_number) != static_cast<int64_t>(index) + 1;
    if (numbered && m_numbers.empty()) {
        m_numbers.reserve(index + 1);
        for (size_t k = 0; k < index; ++k)
            m_numbers.push_back(static_cast<int32_t>(k + 1));
    }
    if (numbered)
        m_numbers.push_back(row_number);
    m_starts.push_back(m_text.size());
    m_text += static_cast<char>(count);
    for (size_t col = 0; col < count; ++col) {
        uint64_t length = cells[col].size();
        do {
            const unsigned char group = length & 0x7F;
            length >>= 7;
            m_text += static_cast<char>(length ? group | 0x80 : group);
        } while (length);
        m_text.append(cells[col].data(), cells[col].size());
    }
}

ListDefinition ListRows::cells(size_t index) const {
    ListDefinition row;
    size_t pos = static_cast<size_t>(m_starts[index]);
    const size_t count = static_cast<unsigned char>(m_text[pos++]);
    for (size_t col = 0; col < count; ++col) {
        uint64_t length = 0;
        for (int shift = 0;; shift += 7) {
            const unsigned char group = static_cast<unsigned char>(m_text[pos++]);
            length |= static_cast<uint64_t>(group & 0x7F) << shift;
            if (!(group & 0x80))
                break;
        }
        row[col].assign(m_text, pos, static_cast<size_t>(length));
        pos += static_cast<size_t>(length);
    }
    return row;
}

int ListRows::row_number(size_t index) const {
    return m_numbers.empty() ? static_cast<int>(index + 1) : m_numbers[index];
}

DocumentList ListRows::operator[](size_t index) const {
    return DocumentList{row_number(index), cells(index)};
}

std::vector<ListDefinition> ListRows::definitions() const {
    std::vector<ListDefinition> rows;
    rows.reserve(size());
    for (size_t k = 0; k < size(); ++k)
        rows.push_back(cells(k));
    return rows;
}

bool ListRows::operator==(const ListRows& other) const {
    if (size() != other.size())
        return false;
    for (size_t k = 0; k < size(); ++k)
        if (row_number(k) != other.row_number(k) || cells(k) != other.cells(k))
            return false;
    return true;
}
