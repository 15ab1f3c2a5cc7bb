/*
 * Packs rows into one text buffer and unpacks them on request. Adding a row notes where its
 * encoding starts and writes it at the buffer's end; reading decodes from that start. Changing or
 * erasing rows only moves or drops starts and counts the bytes left behind, until compaction
 * copies the live rows into a fresh buffer. Callers must pass indices below size().
 */
#include "project/list_rows.h"

namespace {

// A cell's length: 7-bit groups, lowest first, the high bit marking one more.
uint64_t read_length(const std::string& text, size_t& pos) {
    uint64_t length = 0;
    for (int shift = 0;; shift += 7) {
        const unsigned char group = static_cast<unsigned char>(text[pos++]);
        // A length of 300 is stored as the bytes AC 02: the first gives 44, then 2 << 7 adds 256.
        length |= static_cast<uint64_t>(group & 0x7F) << shift;
        if (!(group & 0x80))
            return length;
    }
}

} // namespace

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
    const size_t index = size();
    // Numbers are kept from the first row that is not its index + 1 on; a
    // first row numbered otherwise must not pass for row 1.
    const bool numbered =
        !m_numbers.empty() || static_cast<int64_t>(row_number) != static_cast<int64_t>(index) + 1;
    // The first number out of step fills in those of the rows before it: two rows numbered by
    // place, followed by number 7, give 1, 2, 7.
    if (numbered && m_numbers.empty()) {
        m_numbers.reserve(index + 1);
        for (size_t k = 0; k < index; ++k)
            m_numbers.push_back(static_cast<int32_t>(k + 1));
    }
    if (numbered)
        m_numbers.push_back(row_number);
    m_starts.push_back(m_text.size());
    encode(cells, count);
}

void ListRows::encode(const std::string_view* cells, size_t count) {
    if (count > LIST_COLUMN_COUNT)
        count = LIST_COLUMN_COUNT;
    // A row of nothing takes a single zero byte. An empty cell before a filled one keeps its place
    // as a length of 0, written because the loop below runs at least once.
    while (count > 0 && cells[count - 1].empty())
        --count;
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

size_t ListRows::encoded_size(size_t start) const {
    size_t pos = start;
    const size_t count = static_cast<unsigned char>(m_text[pos++]);
    for (size_t col = 0; col < count; ++col)
        pos += static_cast<size_t>(read_length(m_text, pos));
    return pos - start;
}

void ListRows::set_cells(size_t index, const ListDefinition& cells) {
    std::string_view views[LIST_COLUMN_COUNT];
    for (size_t col = 0; col < LIST_COLUMN_COUNT; ++col)
        views[col] = cells[col];
    // Measured while the start still points at the old text.
    m_unused += encoded_size(static_cast<size_t>(m_starts[index]));
    // The new text goes at the end; the old stays behind until compacted.
    m_starts[index] = m_text.size();
    encode(views, LIST_COLUMN_COUNT);
    compact_if_wasteful();
}

// Erasing indices 1 and 3 of five rows moves row 2 to place 1 and row 4 to place 2, leaving three.
// An index out of ascending order would be passed over and its row kept.
void ListRows::erase(const std::vector<size_t>& indices) {
    if (indices.empty())
        return;
    size_t kept = indices.front();
    size_t next = 0;
    for (size_t k = indices.front(); k < size(); ++k) {
        if (next < indices.size() && indices[next] == k) {
            m_unused += encoded_size(static_cast<size_t>(m_starts[k]));
            ++next;
            continue;
        }
        m_starts[kept] = m_starts[k];
        if (!m_numbers.empty())
            m_numbers[kept] = m_numbers[k];
        ++kept;
    }
    m_starts.resize(kept);
    if (!m_numbers.empty())
        m_numbers.resize(kept);
    compact_if_wasteful();
}

void ListRows::compact_if_wasteful() {
    // With no rows left the numbers go too, so rows added next can count by place from 1 again.
    if (m_starts.empty()) {
        m_text.clear();
        m_text.shrink_to_fit();
        m_numbers.clear();
        m_unused = 0;
        return;
    }
    // Rewrites only when at least 4096 bytes and half the buffer are unused, so that small edits
    // do not each copy everything: 10000 bytes of text wait until 5000 are unused.
    if (m_unused < 4096 || m_unused < m_text.size() / 2)
        return;
    std::string text;
    text.reserve(m_text.size() - m_unused);
    for (uint64_t& start : m_starts) {
        const size_t from = static_cast<size_t>(start);
        start = text.size();
        // encoded_size still reads the old buffer here, so the swap waits until every start has
        // moved.
        text.append(m_text, from, encoded_size(from));
    }
    m_text.swap(text);
    m_unused = 0;
}

ListDefinition ListRows::cells(size_t index) const {
    ListDefinition row;
    size_t pos = static_cast<size_t>(m_starts[index]);
    const size_t count = static_cast<unsigned char>(m_text[pos++]);
    for (size_t col = 0; col < count; ++col) {
        const size_t length = static_cast<size_t>(read_length(m_text, pos));
        row[col].assign(m_text, pos, length);
        pos += length;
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

// Compares decoded rows, since equal lists may differ in the bytes left behind and in the order of
// their text.
bool ListRows::operator==(const ListRows& other) const {
    if (size() != other.size())
        return false;
    for (size_t k = 0; k < size(); ++k)
        if (row_number(k) != other.row_number(k) || cells(k) != other.cells(k))
            return false;
    return true;
}
