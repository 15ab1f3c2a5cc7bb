#include "checks/pdf_bounds.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <map>
#include <set>
#include <vector>

#include "documents/rtf_text.h"

namespace {

// A sheet of Marlowen's takes some 950 bytes of the file at the least (a
// list of one entry: its drawing, its page object and its resources).
constexpr uint64_t kLeastSheetBytes = 256;
// Its largest stream is a font file, which is never more than some 125 KB
// even whole; a sheet's drawing holds under 16 KB.
constexpr size_t kMostStreamBytes = 512 * 1024;
// All streams together inflate to about ten times the file at the most.
constexpr uint64_t kMostInflation = 64;
// A sheet's drawing saves and restores the graphics state one deep.
constexpr int kMostNesting = 16;

bool blank(unsigned char c) {
    return c == 0 || c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ';
}

bool delimiter(unsigned char c) {
    return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' ||
           c == '}' || c == '/' || c == '%';
}

// The name whose characters start at `at` (after its '/'), #xx escapes
// decoded as a reader decodes them; `end` gets the byte after it.
std::string name_at(const std::string& bytes, size_t at, size_t& end) {
    std::string name;
    while (at < bytes.size() && name.size() < 64) {
        const auto c = static_cast<unsigned char>(bytes[at]);
        if (blank(c) || delimiter(c))
            break;
        const auto digit = [&](size_t k) {
            return rtf_hex_digit(static_cast<unsigned char>(bytes[k]));
        };
        if (c == '#' && at + 2 < bytes.size() && digit(at + 1) >= 0 && digit(at + 2) >= 0) {
            name += static_cast<char>(digit(at + 1) * 16 + digit(at + 2));
            at += 3;
            continue;
        }
        name += static_cast<char>(c);
        ++at;
    }
    end = at;
    return name;
}

size_t skip_blanks(const std::string& bytes, size_t at) {
    while (at < bytes.size()) {
        if (bytes[at] == '%') {
            while (at < bytes.size() && bytes[at] != '\r' && bytes[at] != '\n')
                ++at;
        } else if (blank(static_cast<unsigned char>(bytes[at]))) {
            ++at;
        } else {
            break;
        }
    }
    return at;
}

bool number_at(const std::string& bytes, size_t& at, int64_t& value) {
    const size_t start = at;
    value = 0;
    while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9' && at - start < 12)
        value = value * 10 + (bytes[at++] - '0');
    return at > start;
}

// "N G R" at `at`: the object number N; `at` moves past it.
bool reference_at(const std::string& bytes, size_t& at, int64_t& number) {
    int64_t generation = 0;
    size_t p = at;
    if (!number_at(bytes, p, number))
        return false;
    p = skip_blanks(bytes, p);
    if (!number_at(bytes, p, generation))
        return false;
    p = skip_blanks(bytes, p);
    if (p >= bytes.size() || bytes[p] != 'R')
        return false;
    at = p + 1;
    return true;
}

// The references a name is given: one, or a direct array of them; false
// when it is given anything else.
bool references_after(const std::string& bytes, size_t at, std::vector<int64_t>& numbers) {
    numbers.clear();
    at = skip_blanks(bytes, at);
    int64_t number = 0;
    if (at < bytes.size() && bytes[at] != '[') {
        if (!reference_at(bytes, at, number))
            return false;
        numbers.push_back(number);
        return true;
    }
    for (at = skip_blanks(bytes, at + 1); at < bytes.size() && bytes[at] != ']';
         at = skip_blanks(bytes, at)) {
        if (!reference_at(bytes, at, number))
            return false;
        numbers.push_back(number);
    }
    return at < bytes.size();
}

// How deep a drawing saves the graphics state ("q", restored by "Q"), read
// as it is inflated, strings and comments aside.
class Nesting {
public:
    void feed(const unsigned char* data, size_t length) {
        for (size_t k = 0; k < length; ++k) {
            const unsigned char c = data[k];
            if (m_comment) {
                m_comment = c != '\r' && c != '\n';
            } else if (m_string > 0) {
                if (m_escape)
                    m_escape = false;
                else if (c == '\\')
                    m_escape = true;
                else if (c == '(')
                    ++m_string;
                else if (c == ')')
                    --m_string;
            } else if (m_hex) {
                m_hex = c != '>';
            } else if (blank(c) || delimiter(c)) {
                end_token();
                if (c == '(')
                    m_string = 1;
                else if (c == '%')
                    m_comment = true;
                else if (c == '<')
                    m_hex = true;
            } else {
                if (m_token_length++ == 0)
                    m_token = c;
            }
        }
    }
    void end_token() {
        if (m_token_length == 1 && m_token == 'q')
            m_deepest = std::max(m_deepest, ++m_depth);
        else if (m_token_length == 1 && m_token == 'Q' && m_depth > 0)
            --m_depth;
        m_token_length = 0;
    }
    int deepest() const { return m_deepest; }

private:
    bool m_comment = false;
    bool m_escape = false;
    bool m_hex = false;
    int m_string = 0;
    size_t m_token_length = 0;
    unsigned char m_token = 0;
    int m_depth = 0;
    int m_deepest = 0;
};

enum class Inflated { NotCompressed, Within, TooLarge, OverBudget, TooDeep };

// Inflates the stream whose data starts at `at`, keeping nothing but its
// size and nesting; stops as soon as either passes its bound or the whole
// file's inflation passes `budget`.
Inflated inflate_stream(const std::string& bytes, size_t at, uint64_t& budget, int& deepest) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return Inflated::NotCompressed;
    std::vector<unsigned char> out(64 * 1024);
    Nesting nesting;
    size_t produced = 0;
    Inflated result = Inflated::Within;
    size_t next = at;
    int status = Z_OK;
    while (status == Z_OK) {
        if (z.avail_in == 0 && next < bytes.size()) {
            const size_t chunk = std::min<size_t>(bytes.size() - next, 1 << 20);
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data() + next));
            z.avail_in = static_cast<uInt>(chunk);
            next += chunk;
        }
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        status = inflate(&z, Z_NO_FLUSH);
        const size_t got = out.size() - z.avail_out;
        if (status != Z_OK && status != Z_STREAM_END && produced == 0 && got == 0) {
            result = Inflated::NotCompressed;
            break;
        }
        produced += got;
        nesting.feed(out.data(), got);
        if (produced > budget) {
            result = Inflated::OverBudget;
            break;
        }
        if (produced > kMostStreamBytes) {
            result = Inflated::TooLarge;
            break;
        }
        if (nesting.deepest() > kMostNesting) {
            result = Inflated::TooDeep;
            break;
        }
        if (status == Z_BUF_ERROR && z.avail_in == 0 && next >= bytes.size())
            break; // cut short
        if (status == Z_BUF_ERROR)
            status = Z_OK;
    }
    inflateEnd(&z);
    nesting.end_token();
    deepest = nesting.deepest();
    if (result == Inflated::Within && deepest > kMostNesting)
        result = Inflated::TooDeep;
    if (result != Inflated::NotCompressed)
        budget -= std::min<uint64_t>(budget, produced);
    return result;
}

// Names that make a reader draw more than each sheet's own drawing, or hide
// objects where no scan of the file sees them, or unpack data by other means
// than the one compression Marlowen uses; it writes none of them.
const std::set<std::string>& foreign_names() {
    static const std::set<std::string> names = {
        "ObjStm",
        "XRef",
        "XObject",
        "Pattern",
        "Shading",
        "CharProcs",
        "Annots",
        "AcroForm",
        "LZWDecode",
        "LZW",
        "RunLengthDecode",
        "RL",
        "ASCIIHexDecode",
        "AHx",
        "ASCII85Decode",
        "A85",
        "CCITTFaxDecode",
        "CCF",
        "JBIG2Decode",
        "DCTDecode",
        "DCT",
        "JPXDecode",
        "Crypt",
        "DecodeParms",
    };
    return names;
}

} // namespace

int64_t pdf_most_sheets(uint64_t file_size) {
    return static_cast<int64_t>(file_size / kLeastSheetBytes) + 1;
}

bool pdf_within_bounds(const std::string& bytes, std::string& why) {
    // The names, wherever they lie: a name a reader would act on cannot hide.
    std::map<int64_t, int> drawings, kids;
    std::vector<int64_t> numbers;
    for (size_t at = bytes.find('/'); at != std::string::npos; at = bytes.find('/', at)) {
        size_t end = at + 1;
        const std::string name = name_at(bytes, at + 1, end);
        at = end;
        if (foreign_names().count(name)) {
            why = "it holds /" + name + ", which Marlowen never writes";
            return false;
        }
        if (name == "Filter") {
            const size_t value = skip_blanks(bytes, end);
            if (value >= bytes.size() || bytes[value] != '/') {
                why = "a stream is unpacked by more than the one filter Marlowen uses";
                return false;
            }
        } else if (name == "Contents" || name == "Kids") {
            const bool contents = name == "Contents";
            if (!references_after(bytes, end, numbers)) {
                why = contents ? "a sheet's drawing is given otherwise than Marlowen gives it"
                               : "its page tree is given otherwise than Marlowen gives it";
                return false;
            }
            for (const int64_t number : numbers)
                if (++(contents ? drawings : kids)[number] > 1) {
                    why = contents
                              ? "sheets share one drawing (object " + std::to_string(number) +
                                    "), and Marlowen gives each sheet its own"
                              : "its page tree lists object " + std::to_string(number) + " twice";
                    return false;
                }
        }
    }
    // A drawing given as an array object could repeat one stream without end.
    for (size_t at = bytes.find(" obj"); at != std::string::npos; at = bytes.find(" obj", at + 4)) {
        size_t start = at;
        while (start > 0 && (std::isdigit(static_cast<unsigned char>(bytes[start - 1])) ||
                             bytes[start - 1] == ' '))
            --start;
        size_t p = skip_blanks(bytes, start);
        int64_t number = 0;
        if (!number_at(bytes, p, number) || !drawings.count(number))
            continue;
        const size_t value = skip_blanks(bytes, at + 4);
        if (value < bytes.size() && bytes[value] == '[') {
            why = "a sheet's drawing is given otherwise than Marlowen gives it";
            return false;
        }
    }
    // Every stream, inflated as a reader would, its size and nesting counted.
    uint64_t budget = kMostInflation * static_cast<uint64_t>(bytes.size()) + kMostStreamBytes;
    for (size_t at = bytes.find("stream"); at != std::string::npos;
         at = bytes.find("stream", at + 6)) {
        if (at >= 3 && bytes.compare(at - 3, 3, "end") == 0)
            continue;
        size_t data = at + 6;
        if (data < bytes.size() && bytes[data] == '\r')
            ++data;
        if (data < bytes.size() && bytes[data] == '\n')
            ++data;
        if (data == at + 6)
            continue;
        int deepest = 0;
        switch (inflate_stream(bytes, data, budget, deepest)) {
        case Inflated::OverBudget:
            why = "its streams inflate to more than " + std::to_string(kMostInflation) +
                  " times its size, far more than Marlowen's do";
            return false;
        case Inflated::TooLarge:
            why = "a stream at byte " + std::to_string(data) + " inflates to more than " +
                  std::to_string(kMostStreamBytes) + " bytes, more than any Marlowen writes";
            return false;
        case Inflated::TooDeep:
            why = "a drawing at byte " + std::to_string(data) + " nests more than " +
                  std::to_string(kMostNesting) + " deep, and Marlowen's nest 1 deep";
            return false;
        case Inflated::NotCompressed:
        case Inflated::Within:
            break;
        }
    }
    return true;
}
