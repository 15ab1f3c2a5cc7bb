/*
 * Reads whole objects out of a compiled HTML help file with libchm: either the #SYSTEM record,
 * parsed into the book's title and file names, or one entry asked for by name, which is normalised
 * first. Both public readers open the archive afresh and close it through the owning handle on
 * return, so no state is kept between calls. Failures come back as nothing, with no message. The
 * name normaliser and the project text builder work on strings alone.
 */
#include "help/chm_archive.h"

#include <chm_lib.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

// unique_ptr skips its deleter for a null pointer, so a failed open never reaches chm_close.
struct ChmCloser {
    void operator()(chmFile* file) const { chm_close(file); }
};
using ChmHandle = std::unique_ptr<chmFile, ChmCloser>;

ChmHandle open_chm(const std::string& path) {
    return ChmHandle(chm_open(path.c_str()));
}

std::optional<std::string> read_object(chmFile* file, const std::string& name) {
    chmUnitInfo unit;
    if (chm_resolve_object(file, name.c_str(), &unit) != CHM_RESOLVE_SUCCESS)
        return std::nullopt;
    // A help file's pages are small; anything claiming more is damaged.
    if (unit.length > (64u << 20))
        return std::nullopt;
    // Allocated only after the limit of 64 << 20 = 67,108,864 bytes has passed, so the cast to
    // size_t loses nothing even where size_t has 32 bits.
    std::string bytes(static_cast<size_t>(unit.length), '\0');
    // An empty object still counts as found: the caller gets an empty string, not nothing.
    if (unit.length == 0)
        return bytes;
    const LONGINT64 got =
        chm_retrieve_object(file, &unit, reinterpret_cast<unsigned char*>(&bytes[0]), 0,
                            static_cast<LONGINT64>(unit.length));
    // A short read is a failure; otherwise the caller would get an object padded with the zero
    // bytes the string was filled with.
    if (got != static_cast<LONGINT64>(unit.length))
        return std::nullopt;
    return bytes;
}

// #SYSTEM strings carry their terminating NUL inside the record length.
std::string record_text(const std::string& data, size_t at, size_t length) {
    std::string text = data.substr(at, length);
    const size_t nul = text.find('\0');
    if (nul != std::string::npos)
        text.resize(nul);
    return text;
}

} // namespace

std::optional<ChmBookInfo> read_chm_book_info(const std::string& chm_path) {
    const ChmHandle file = open_chm(chm_path);
    if (!file)
        return std::nullopt;
    const std::optional<std::string> system = read_object(file.get(), "/#SYSTEM");
    if (!system)
        return std::nullopt;

    // A 4-byte version, then records of (code, length, data), little-endian.
    const std::string& data = *system;
    // The casts to unsigned char keep bytes from 0x80 up from being sign-extended; bytes 34 12
    // (hex) read as 0x1234. The caller must make sure that at + 1 lies inside the data.
    auto u16 = [&data](size_t at) {
        return static_cast<size_t>(static_cast<unsigned char>(data[at])) |
               static_cast<size_t>(static_cast<unsigned char>(data[at + 1])) << 8;
    };
    ChmBookInfo info;
    size_t at = 4;
    while (at + 4 <= data.size()) {
        const size_t code = u16(at);
        const size_t length = u16(at + 2);
        at += 4;
        // The loop condition keeps `at` within the data, so the subtraction cannot wrap. A record
        // that claims to run past the end stops the parse, and the fields read before it are kept.
        if (length > data.size() - at)
            break;
        switch (code) {
        case 0:
            info.contents_file = record_text(data, at, length);
            break;
        case 1:
            info.index_file = record_text(data, at, length);
            break;
        case 2:
            info.default_topic = record_text(data, at, length);
            break;
        case 3:
            info.title = record_text(data, at, length);
            break;
        default:
            break;
        }
        at += length;
    }
    return info;
}

std::optional<std::string> read_chm_entry(const std::string& chm_path, const std::string& name) {
    const ChmHandle file = open_chm(chm_path);
    if (!file)
        return std::nullopt;
    return read_object(file.get(), normalize_chm_name(name));
}

std::string chm_book_project_text(const ChmBookInfo& info) {
    std::string text = "[OPTIONS]\n";
    text += "Title=" + info.title + "\n";
    text += "Contents file=" + info.contents_file + "\n";
    if (!info.index_file.empty())
        text += "Index file=" + info.index_file + "\n";
    text += "Default topic=" + info.default_topic + "\n";
    text += "Charset=UTF-8\n";
    return text;
}

// Splits at either kind of slash, drops empty and "." parts, and lets ".." remove the part before
// it; a ".." at the root is ignored. "/x/./y/../z/" keeps x and z and gives "/x/z/".
std::string normalize_chm_name(const std::string& name) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = name.size();
        const std::string part = name.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string normal;
    for (const std::string& part : parts)
        normal += "/" + part;
    // A closing slash marks a directory and is kept; a name with no parts left becomes the root,
    // "/".
    if (normal.empty() || name.empty() || name.back() == '/' || name.back() == '\\')
        normal += "/";
    return normal;
}
