/*
 * Finds JPEG images in a PDF by searching its raw bytes for the filter's name, without reading the
 * file's object table. For each match it takes the dictionary around the name, settles where the
 * data starts and how long it is, copies the data out and hands it to `each`. The search then goes
 * on behind that data, so compressed bytes are not searched for names.
 */
#include "checks/scan_pdf.h"

#include <algorithm>
#include <cctype>

#include "checks/scan_image.h"

namespace {

// How far around "/DCTDecode" the image's dictionary and its "stream" are
// looked for: a scanner's dictionary is a few hundred bytes.
constexpr size_t kDictionaryReach = 4096;
constexpr size_t kPiece = size_t(1) << 20;

// The direct /Length of a dictionary, or -1 (none, or an indirect one).
int64_t direct_length(std::string_view dictionary) {
    const size_t at = dictionary.find("/Length");
    if (at == std::string_view::npos)
        return -1;
    size_t k = at + 7;
    while (k < dictionary.size() && std::isspace(static_cast<unsigned char>(dictionary[k])))
        ++k;
    int64_t value = 0;
    size_t digits = 0;
    // Twelve digits at most keep the value below 10^12. A thirteenth is then met by the reference
    // test below and gives -1 as well.
    for (; k < dictionary.size() && std::isdigit(static_cast<unsigned char>(dictionary[k])) &&
           digits < 12;
         ++k, ++digits)
        value = value * 10 + (dictionary[k] - '0');
    if (digits == 0)
        return -1;
    // "12 0 R" is a reference, not a length.
    size_t after = k;
    while (after < dictionary.size() && dictionary[after] == ' ')
        ++after;
    if (after < dictionary.size() && std::isdigit(static_cast<unsigned char>(dictionary[after])))
        return -1;
    return value;
}

} // namespace

bool each_pdf_scan(DocumentBytes& pdf,
                   const std::function<bool(const std::string& jpeg, size_t number)>& each,
                   std::string& error) {
    const uint64_t size = pdf.size();
    size_t number = 0;
    uint64_t at = 0;
    while (at < size) {
        // A copy of its own, so `dictionary`, a view into it, does not depend on the later calls
        // of pdf.view.
        const std::string piece(pdf.view(at, kPiece + kDictionaryReach));
        const size_t found = piece.find("/DCTDecode");
        if (found == std::string::npos || found >= kPiece) {
            at += kPiece;
            continue;
        }
        // The dictionary holding the filter, and the stream after it.
        const size_t open = piece.rfind("<<", found);
        const size_t stream = piece.find("stream", found);
        if (open == std::string::npos || found - open > kDictionaryReach ||
            stream == std::string::npos || stream - found > kDictionaryReach) {
            at += found + 10;
            continue;
        }
        const std::string_view dictionary(piece.data() + open, stream - open);
        if (dictionary.find("/Image") == std::string_view::npos) {
            at += found + 10;
            continue;
        }
        // The data starts after the six letters of "stream" and its line end: CR LF skips two
        // bytes, LF alone one.
        size_t data = stream + 6;
        if (data < piece.size() && piece[data] == '\r')
            ++data;
        if (data < piece.size() && piece[data] == '\n')
            ++data;
        const uint64_t data_at = at + data;
        int64_t length = direct_length(dictionary);
        if (length < 0) {
            // An indirect length: the data ends where "endstream" stands.
            for (uint64_t look = data_at; look < size && length < 0; look += kPiece) {
                // The 9 extra bytes are the length of "endstream", so a word lying across two
                // pieces is still found. A line break before the word counts as data.
                const std::string_view part = pdf.view(look, kPiece + 9);
                const size_t end = part.find("endstream");
                if (end != std::string_view::npos)
                    length = static_cast<int64_t>(look - data_at + end);
                if (look - data_at > kScanFileLimit)
                    break;
            }
        }
        // The negative case is tested first because the casts would turn it into a huge number.
        // With the length then capped, the sum with `data_at` is compared with the file's size.
        if (length < 0 || static_cast<uint64_t>(length) > kScanFileLimit ||
            data_at + static_cast<uint64_t>(length) > size) {
            error = "image " + std::to_string(number + 1) +
                    " of the PDF runs past its end or past the size of a scan";
            return false;
        }
        std::string jpeg;
        jpeg.reserve(static_cast<size_t>(length));
        for (uint64_t k = 0; k < static_cast<uint64_t>(length); k += kPiece)
            jpeg += pdf.view(data_at + k, std::min<uint64_t>(kPiece, length - k));
        // A stop asked for by `each` is no failure, so it returns true with `error` untouched.
        if (!each(jpeg, ++number))
            return true;
        at = data_at + static_cast<uint64_t>(length);
    }
    return true;
}
