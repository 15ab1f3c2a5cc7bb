// A PDF's "verified" is a proof of Marlowen's own form: forgeries built from
// a genuine PDF's own bytes, as an adversary would, each keep or nearly keep
// its text and change what prints; every one must be "NOT verified", the
// place named. A genuine PDF stays verified whatever compressed its streams,
// and a PDF Marlowen wrote in another form is named, never called altered.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "checks/verify.h"
#include "documents/document.h"
#include "documents/pdf_document.h"
#include "documents/pdf_font.h"
#include "documents/pdf_record.h"
#include "golden/golden.h"
#include "hostile_pdf.h"
#include "list_fixture.h"
#include "temp_folder.h"

namespace {

// The request most tests share, with figures they rely on: the lists hold 1500, 40 and 30 entries,
// 1570 in all, and print on 5 sheets, of which list A takes the first 3 and B and C one each.
// Changing a row, the seed or the project ID here changes reports, record texts and sheet numbers
// written out in the tests below.
DocumentRequest pdf_request(OutputOptions options = {}) {
    DocumentRequest request;
    request.project_id = "North Block";
    request.seed = 5000;
    request.options = options;
    request.format = DocumentFormat::Pdf;
    request.lists = {DocumentList{1, {"A", "SRS", "1500", "10", "Yes", "", "", ""}},
                     DocumentList{2, {"B", "3P", "40", "50", "", "1000", "20", "20"}},
                     DocumentList{3, {"C", "SRS", "30", "3", "No", "", "", ""}}};
    return request;
}

// Writes the document to memory. A failed write is recorded as a test failure with the writer's
// own message, but the test goes on with whatever bytes came out.
std::string written(const DocumentRequest& request) {
    std::ostringstream out;
    std::string error;
    EXPECT_EQ(write_document(out, request, error), DocumentResult::Written) << error;
    return out.str();
}

void replace_once(std::string& text, const std::string& from, const std::string& to) {
    // Only the first occurrence is replaced, so `from` has to be long enough to hit the intended
    // place. A missing `from` fails the test but returns from this helper alone: the caller
    // carries on with its text unchanged.
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << "no \"" << from << "\" to replace";
    text.replace(at, from.size(), to);
}

std::string inflated(const std::string& data) {
    // zlib's uncompress needs the whole output buffer beforehand and the inflated size is not kept
    // here, so room is guessed at 20 times the input plus 1024 bytes. Data that inflates to more
    // makes the expectation below fail instead of being cut short quietly.
    std::string out(data.size() * 20 + 1024, '\0');
    uLongf length = static_cast<uLongf>(out.size());
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &length,
                         reinterpret_cast<const Bytef*>(data.data()), data.size()),
              Z_OK);
    // zlib has set `length` to the bytes it really wrote; the rest of the guessed buffer is
    // dropped.
    out.resize(length);
    return out;
}

std::string deflated(const std::string& data) {
    // compressBound gives the largest size compress can need for this input, so the call cannot
    // run out of room even where data does not shrink.
    std::string out(compressBound(data.size()), '\0');
    uLongf length = static_cast<uLongf>(out.size());
    EXPECT_EQ(compress(reinterpret_cast<Bytef*>(out.data()), &length,
                       reinterpret_cast<const Bytef*>(data.data()), data.size()),
              Z_OK);
    out.resize(length);
    return out;
}

// A PDF cut into its numbered objects by its
// cross-reference table, to be edited and put together again with a new
// table: what a forger's tool does.
struct PdfObjects {
    std::string header;
    std::vector<int> order;          // as they lie in the file
    std::map<int, std::string> text; // between "N 0 obj\n" and "endobj\n"
    std::string trailer;             // the trailer's dictionary

    explicit PdfObjects(const std::string& pdf) {
        // The last table in the file is taken, and the + 1 steps over the newline so that `xref`
        // is the offset of the word itself. The parsing expects one table section and objects
        // lying back to back before it, with nothing between them.
        const size_t xref = pdf.rfind("\nxref\n") + 1;
        std::istringstream table(pdf.substr(xref));
        std::string word;
        int first = 0, count = 0;
        table >> word >> first >> count;
        // Keyed by offset, so that walking the map gives the objects as they lie in the file,
        // whatever their numbers. That is what lets pdf() put them back in the same places.
        std::map<size_t, int> by_offset;
        for (int k = 0; k < count; ++k) {
            std::string offset, generation, use;
            table >> offset >> generation >> use;
            // Entries marked "f" are free numbers, such as entry 0, and have no object to cut out.
            if (use == "n")
                by_offset[std::stoul(offset)] = first + k;
        }
        header = pdf.substr(0, by_offset.begin()->first);
        for (auto it = by_offset.begin(); it != by_offset.end(); ++it) {
            const auto next = std::next(it);
            // An object ends where the next one begins, and the last one where the table begins.
            // Searching for "endobj" instead could stop inside compressed data that happens to
            // hold those letters.
            const size_t end = next == by_offset.end() ? xref : next->first;
            const std::string object = pdf.substr(it->first, end - it->first);
            // Both " 0 obj\n" and "endobj\n" are 7 bytes long: the first 7 skips the opening line,
            // the second drops the closing one. What is kept still ends in its own newline, and
            // pdf() writes both lines again.
            const size_t body = object.find(" 0 obj\n") + 7;
            text[it->second] = object.substr(body, object.size() - body - 7); // "endobj\n"
            order.push_back(it->second);
        }
        const size_t trailer_at = pdf.find("trailer\n", xref) + 8;
        // The trailer is kept without the newline before "startxref", which pdf() supplies.
        trailer = pdf.substr(trailer_at, pdf.find("\nstartxref", trailer_at) - trailer_at);
    }

    // One more than the highest object number, because the count includes entry 0; this is also
    // what a trailer's /Size holds. There has to be at least one object, as rbegin() of an empty
    // map may not be read.
    int size() const { return text.rbegin()->first + 1; }

    int add(const std::string& body) {
        const int number = size();
        text[number] = body;
        order.push_back(number);
        replace_once(trailer, "/Size " + std::to_string(number),
                     "/Size " + std::to_string(number + 1));
        return number;
    }

    // The decompressed data of a stream object.
    std::string stream(int number) const {
        const std::string& body = text.at(number);
        // The first "stream\n" is the keyword, since the dictionary stands before the data. The
        // end is searched from the back, because compressed bytes may hold the same letters by
        // chance.
        const size_t begin = body.find("stream\n") + 7;
        return inflated(body.substr(begin, body.rfind("\nendstream") - begin));
    }
    // New data for a stream, its dictionary otherwise kept.
    void set_stream(int number, const std::string& data) {
        const std::string packed = deflated(data);
        const std::string& body = text.at(number);
        // "<< /Length " is 11 characters, so the search starts at the first digit of the length
        // and stops just after the last. The body must therefore begin with exactly that text and
        // give the length as a plain number.
        const size_t after_length = body.find_first_not_of("0123456789", 11);
        // The rest of the dictionary, such as its /Filter, is carried over as it is. It has to be
        // copied out before the assignment below, because `body` refers to the very string that is
        // replaced.
        const std::string rest =
            body.substr(after_length, body.find(">>\nstream\n") - after_length);
        text[number] = "<< /Length " + std::to_string(packed.size()) + rest + ">>\nstream\n" +
                       packed + "\nendstream\n";
    }

    std::string pdf() const {
        std::string out = header;
        std::map<int, size_t> offsets;
        for (const int number : order) {
            // Offsets are taken afresh while writing, so an object may grow or shrink and the new
            // table still points to each one. A test that edits the raw bytes instead gets no such
            // help.
            offsets[number] = out.size();
            out += std::to_string(number) + " 0 obj\n" + text.at(number) + "endobj\n";
        }
        const size_t xref = out.size();
        // Entry 0 is the head of the free list that a PDF table begins with; the loop below adds
        // the entries from 1 on, so the table holds size() entries in all.
        out += "xref\n0 " + std::to_string(size()) + "\n0000000000 65535 f \n";
        for (int k = 1; k < size(); ++k) {
            char entry[32];
            // A table entry has a fixed width of 20 bytes: 10 digits, a blank, 5 digits, a blank,
            // the letter, a blank and the newline. A number without an object gets offset 0, which
            // keeps the entries after it in their places.
            std::snprintf(entry, sizeof entry, "%010zu 00000 n \n",
                          offsets.count(k) ? offsets[k] : 0);
            out += entry;
        }
        return out + "trailer\n" + trailer + "\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    }

    // The object number of sheet `sheet`'s page and of its content stream,
    // as form 1 numbers them.
    static int page(int sheet) { return 15 + 2 * (sheet - 1); }
    // Contents and page alternate from object 14 on: sheet 1 has 14 and 15, sheet 2 has 16 and 17,
    // sheet 3 has 18 and 19. The tests that edit "/Contents 16 0 R" or "/Kids [ 15 0 R 17 0 R" as
    // raw text count on the same numbers.
    static int contents(int sheet) { return 14 + 2 * (sheet - 1); }
};

// Draws `drawing` on sheet `sheet` of the document, after what it draws.
std::string drawn_over(const std::string& pdf, int sheet, const std::string& drawing) {
    PdfObjects objects(pdf);
    const int contents = PdfObjects::contents(sheet);
    // What comes later in a content stream is painted over what came before, so appending is
    // enough to cover an entry. Going through set_stream and pdf() leaves the length and offsets
    // right, which makes the drawing itself the only thing to find.
    objects.set_stream(contents, objects.stream(contents) + drawing + "\n");
    return objects.pdf();
}

// The genuine document with an update appended after its end, as a PDF
// editor saves one: sheet `sheet` gets a second content stream that draws
// `drawing`.
std::string with_update(const std::string& pdf, int sheet, const std::string& drawing) {
    const PdfObjects objects(pdf);
    const int page = PdfObjects::page(sheet);
    // The next free object number, for the second content stream. The page keeps its old number,
    // and its new copy takes the place of the first one for a reader that follows the update.
    const int added = objects.size();
    std::string page_text = objects.text.at(page);
    const int contents = PdfObjects::contents(sheet);
    // /Contents may be one stream or an array of them, which a reader draws in order as if joined.
    // The genuine drawing stays first and the added one is painted over it.
    replace_once(page_text, "/Contents " + std::to_string(contents) + " 0 R",
                 "/Contents [ " + std::to_string(contents) + " 0 R " + std::to_string(added) +
                     " 0 R ]");
    // The genuine bytes are kept whole, and what follows is only added. Offsets are therefore
    // counted from the start of the genuine file, not from the start of the update.
    std::string out = pdf;
    const size_t page_at = out.size();
    out += std::to_string(page) + " 0 obj\n" + page_text + "endobj\n";
    const size_t added_at = out.size();
    out += std::to_string(added) + " 0 obj\n<< /Length " + std::to_string(drawing.size()) +
           " >>\nstream\n" + drawing + "\nendstream\nendobj\n";
    const size_t xref = out.size();
    char entry[32];
    // The update's table lists only the two objects it holds, each in a section of its own with a
    // count of 1, since their numbers do not follow one another.
    out += "xref\n" + std::to_string(page) + " 1\n";
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", page_at);
    out += entry;
    out += std::to_string(added) + " 1\n";
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", added_at);
    out += entry;
    std::string trailer = objects.trailer;
    // One new number was used, so /Size grows by one; the changed page adds nothing to it.
    replace_once(trailer, "/Size " + std::to_string(added), "/Size " + std::to_string(added + 1));
    // /Prev goes in just before the closing ">>" and gives the offset of the genuine table, where
    // a reader finds the objects the update does not repeat.
    trailer.insert(trailer.size() - 2, " /Prev " + std::to_string(pdf.rfind("\nxref\n") + 1));
    return out + "trailer\n" + trailer + "\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
}

// A character as the regular face's two glyph bytes in a content stream's
// literal string, escaped as a PDF string needs.
std::string glyph_of(char c) {
    // The cast to unsigned char keeps a character above 127 from turning into a negative number.
    // The glyph number is then written with its high byte first.
    const uint16_t glyph = pdf_font_face(false).glyph(static_cast<unsigned char>(c));
    std::string bytes;
    for (const char byte : {static_cast<char>(glyph >> 8), static_cast<char>(glyph & 0xFF)}) {
        // A bare parenthesis or backslash byte would end the string or start an escape. Line ends
        // are written as \r and \n, because a PDF reader takes a raw carriage return in a string
        // for a line feed and would see another glyph. The result can thus be longer than two
        // bytes.
        if (byte == '(' || byte == ')' || byte == '\\')
            bytes += '\\';
        bytes += byte == '\r'   ? std::string("\\r")
                 : byte == '\n' ? std::string("\\n")
                                : std::string(1, byte);
    }
    return bytes;
}

// The content stream of `sheet` with the first marked entry's last digit
// drawn as another digit: the entry "12 *" printed as "17 *".
std::string digit_changed(const std::string& pdf, int sheet) {
    PdfObjects o(pdf);
    std::string s = o.stream(PdfObjects::contents(sheet));
    // A marked entry ends in a blank and a star, so the first such pair of glyphs in the stream
    // lies directly after the digit to change.
    const size_t mark = s.find(glyph_of(' ') + glyph_of('*'));
    EXPECT_NE(mark, std::string::npos);
    // The two bytes before the mark are the digit's glyph, which holds as long as digits have
    // glyph bytes that need no escape.
    const std::string digit = s.substr(mark - 2, 2);
    // A 7 becomes a 1 and another digit becomes a 7, so the entry changes whatever it was: "12 *"
    // turns into "17 *" and "47 *" into "41 *". The altered-entry test works this rule backwards.
    s.replace(mark - 2, 2, digit == glyph_of('7') ? glyph_of('1') : glyph_of('7'));
    o.set_stream(PdfObjects::contents(sheet), s);
    return o.pdf();
}

std::string first_line_of(const std::string& text) {
    // Without a newline find gives npos, and substr then returns the whole text.
    return text.substr(0, text.find('\n'));
}

} // namespace

TEST(verify_pdf, a_genuine_pdf_is_verified_whatever_compressed_it_and_whenever_it_was_made) {
    const DocumentRequest request = pdf_request();
    const std::string pdf = written(request);
    EXPECT_EQ(verify_report_text(verify_document(pdf)),
              "verified: 3 lists, 5 pages, 1570 entries, seed 5000\n");
    // Cut into objects and put together again, unchanged: the forger's tool
    // below changes nothing it is not asked to.
    EXPECT_EQ(PdfObjects(pdf).pdf(), pdf);
    std::string redated = pdf;
    // "/CreationDate (D:" is 17 characters, and the 14 after it are the year, month, day, hour,
    // minute and second. The new date is just as long, so no offset in the file moves. The file
    // must stay verified, since the date is no part of what the seed gives.
    const size_t date = redated.find("/CreationDate (D:") + 17;
    redated.replace(date, 14, "19991231235959");
    EXPECT_EQ(verify_document(redated).result, VerifyResult::Verified);

    // Another compressor (another zlib, zlib-ng, another level) gives other
    // stream bytes, other lengths and other offsets: the same document.
    PreparedDocument prepared;
    // An empty string means success; otherwise it is the error text, which the failed assertion
    // prints.
    ASSERT_EQ(prepare_document(request, prepared), "");
    // zlib's level 0 stores the data uncompressed, 1 is its fastest and 9 its strongest
    // compression.
    for (const int level : {0, 1, 9}) {
        SCOPED_TRACE("level " + std::to_string(level));
        std::ostringstream out;
        std::string error;
        ASSERT_EQ(write_pdf_document_dated(out, request, prepared, 1700000000, error, {}, level),
                  DocumentResult::Written);
        // Shows that the level really reached the compressor. Were the bytes the same as those of
        // the default level, the verification below would prove nothing new.
        EXPECT_NE(out.str().size(), pdf.size());
        const VerifyReport report = verify_document(out.str());
        EXPECT_EQ(report.result, VerifyResult::Verified) << verify_report_text(report);
        // Every stream compressed again by a forger's own zlib, unchanged.
        PdfObjects again(out.str());
        // Objects that begin with "<< /Length " are the streams. Each is inflated and compressed
        // again at zlib's default level, so a file written at level 0, 1 or 9 comes out with other
        // stream bytes but the same contents.
        for (int number = 1; number < again.size(); ++number)
            if (again.text[number].rfind("<< /Length ", 0) == 0)
                again.set_stream(number, again.stream(number));
        EXPECT_EQ(verify_document(again.pdf()).result, VerifyResult::Verified);
    }
}

TEST(verify_pdf, forged_sheets_are_not_verified_and_the_place_is_named) {
    const std::string genuine = written(pdf_request());
    // A sheet's drawing with its code (what follows "ET") replaced.
    const auto with_code = [&](int sheet, const std::function<std::string(std::string)>& change) {
        PdfObjects o(genuine);
        std::string s = o.stream(PdfObjects::contents(sheet));
        // The sheet's text block ends with the operator ET on a line of its own, and the 3 skips
        // it with its newline. `change` gets only what follows and returns what is to stand there,
        // so the printed text stays genuine.
        const size_t code = s.find("ET\n") + 3;
        s = s.substr(0, code) + change(s.substr(code));
        o.set_stream(PdfObjects::contents(sheet), s);
        return o.pdf();
    };
    // One forgery and where the report must place it. `forge` is a function, so the forging runs
    // inside the loop, where SCOPED_TRACE names the case if a helper fails.
    struct Case {
        const char* what;
        std::function<std::string()> forge;
        int page;          // of the first difference; 0 for the document as a whole
        const char* place; // in the report's first difference
    };
    const Case cases[] = {
        {"an update appended after the end draws a box and an X over an entry",
         [&] {
             // White fills a box 16 wide and 12 high at (76, 96), then a black line runs to its
             // opposite corner: 76 + 16 = 92 and 96 + 12 = 108. The genuine part of the file is
             // untouched, so the difference belongs to no sheet and the page is 0.
             return with_update(genuine, 1,
                                "q 1 1 1 rg 76 96 16 12 re f 0 0 0 RG 76 96 m 92 108 l S Q");
         },
         0, "the document goes on after its end"},
        {"a white box and an X drawn over an entry inside the sheet's own drawing",
         [&] {
             // The same drawing as in the case before, but inside sheet 2's own stream with all
             // offsets right, so it must be named as that sheet's difference.
             return drawn_over(genuine, 2,
                               "q 1 1 1 rg 76 96 16 12 re f 0 0 0 RG 76 96 m 92 108 l S Q");
         },
         2, "drawn otherwise"},
        {"an entry's digit drawn as another", [&] { return digit_changed(genuine, 1); }, 1,
         "the seed gives"},
        {"/ActualText gives the genuine text of an entry drawn otherwise",
         [&] {
             PdfObjects o(genuine);
             std::string s = o.stream(PdfObjects::contents(1));
             // Only the tag is put in, before the first text position at x = 72; no glyph of the
             // sheet is changed. What the sheet draws stays the same, and the tag alone must be
             // enough to fail it.
             replace_once(s, "\n1 0 0 1 72 ", "\n/Span << /ActualText (12) >> BDC 1 0 0 1 72 ");
             o.set_stream(PdfObjects::contents(1), s);
             return o.pdf();
         },
         1, "page 1, line 1"},
        {"the font's widths changed so digits stand elsewhere",
         [&] {
             std::string s = genuine;
             // The new width has as many digits as the old one, so every offset still fits and the
             // font object itself is the only thing wrong.
             replace_once(s, "/DW 600", "/DW 900");
             return s;
         },
         0, "in object 5"},
        {"invisible text (render mode 3) adds a number to the sheet",
         [&] {
             return drawn_over(genuine, 3,
                               "BT 3 Tr /F1 10 Tf 1 0 0 1 300 300 Tm (" + glyph_of('9') +
                                   glyph_of('9') + ")Tj ET");
         },
         3, "page 3"},
        {"a sheet's text scaled to 5%",
         [&] {
             PdfObjects o(genuine);
             std::string s = o.stream(PdfObjects::contents(2));
             // The first and fourth numbers of a text matrix scale the text across and up, so 0.05
             // leaves the glyphs as they were but draws them at a twentieth of their size.
             replace_once(s, "\n1 0 0 1 72 ", "\n0.05 0 0 0.05 72 ");
             o.set_stream(PdfObjects::contents(2), s);
             return o.pdf();
         },
         2, "drawn otherwise"},
        {"a forged entry in a layer shown only when printing",
         [&] {
             std::string s = genuine;
             // This edits the raw bytes and makes the catalog longer, so the table's offsets no
             // longer fit either. The report must still name object 1, where the first wrong byte
             // lies.
             replace_once(s, "<< /Type /Catalog /Pages 2 0 R >>",
                          "<< /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [] >> >>");
             return s;
         },
         0, "in object 1"},
        {"the record's seed edited so the record claims other lists",
         [&] {
             std::string s = genuine;
             replace_once(s, "; seed 5000;", "; seed 5001;");
             return s;
         },
         1, "page 1, line 3"},
        {"the sheet's code taken off",
         [&] { return with_code(1, [](const std::string&) { return std::string(); }); }, 1,
         "drawn otherwise"},
        {"a dark module added to the sheet's code",
         [&] {
             return with_code(2, [](std::string code) {
                 // The first rectangle of the code gets a second one, 1 by 1 at (0, 0), in the
                 // same path; everything else in the drawing stays.
                 replace_once(code, " re\n", " re 0 0 1 1 re\n");
                 return code;
             });
         },
         2, "drawn otherwise"},
        {"the code of another sheet drawn on this one",
         [&] {
             PdfObjects o(genuine);
             const std::string other = o.stream(PdfObjects::contents(3));
             // Sheet 1 keeps its own text and gets what follows the text block on sheet 3. Each
             // half is genuine, but they do not belong together.
             return with_code(
                 1, [&](const std::string&) { return other.substr(other.find("ET\n") + 3); });
         },
         1, "drawn otherwise"},
        {"a sheet's page points to another sheet's drawing",
         [&] {
             std::string s = genuine;
             // Object 17 is sheet 2's page and 14 is sheet 1's drawing. Both drawings stay intact,
             // so only the reference in the page object tells that sheet 1 would be shown twice.
             replace_once(s, "/Contents 16 0 R", "/Contents 14 0 R");
             return s;
         },
         2, "in object 17"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string forged = c.forge();
        // Catches a forgery that changed nothing, which would otherwise look like a fault in the
        // verifier.
        EXPECT_NE(forged, genuine);
        const VerifyReport report = verify_document(forged);
        const std::string text = verify_report_text(report);
        EXPECT_EQ(report.result, VerifyResult::Differs) << text;
        // rfind with position 0 can match only at the very start, so this is a test for how the
        // text begins.
        EXPECT_EQ(text.rfind("NOT verified: ", 0), 0u) << text;
        // front() of an empty list may not be called. Going on with the next case, where an
        // assertion would leave the test, lets the other forgeries still be tried.
        if (report.differences.empty())
            continue;
        EXPECT_EQ(report.differences.front().page, c.page) << text;
        EXPECT_NE(text.find(c.place), std::string::npos) << text;
    }
}

TEST(verify_pdf, an_altered_entry_is_named_with_what_it_prints_and_what_the_seed_gives) {
    const VerifyReport report = verify_document(digit_changed(written(pdf_request()), 1));
    // One digit was changed, so there must be one difference: the report may not spread to the
    // lines around it.
    ASSERT_EQ(report.difference_count, 1) << verify_report_text(report);
    const VerifyDifference& d = report.differences.front();
    EXPECT_EQ(d.page, 1);
    EXPECT_GE(d.line, 5); // below the heading, parameters, seed and rule
    // Without at least three characters the size() - 3 below would wrap round to a huge index.
    ASSERT_GE(d.printed.size(), 3u);
    // A digit stands in for a digit, so both texts have the same length and can be compared from
    // the end.
    ASSERT_EQ(d.printed.size(), d.expected.size());
    EXPECT_EQ(d.printed.substr(d.printed.size() - 2), " *");
    EXPECT_EQ(d.expected.substr(d.expected.size() - 2), " *");
    const char changed = d.printed[d.printed.size() - 3];
    // digit_changed backwards: where the seed gives 7 the sheet now prints 1, and otherwise it
    // prints 7.
    EXPECT_EQ(changed, d.expected[d.expected.size() - 3] == '7' ? '1' : '7') << d.printed;
    EXPECT_EQ(d.note.rfind("entry ", 0), 0u) << d.note;
}

// A PDF Marlowen wrote in a form this version does not write is named as
// such, never called altered; one from before forms too.
TEST(verify_pdf, a_pdf_of_another_form_is_named_not_called_altered) {
    std::string later = written(pdf_request());
    // The documents written here are of form 2, so 3 is the first form not known. The digit is
    // changed in place and no offset moves, which leaves the form number as the only thing
    // altered.
    replace_once(later, "(Marlowen form 2; seed", "(Marlowen form 3; seed");
    struct Case {
        const char* what;
        std::string pdf;
        std::string reason;
    };
    const Case cases[] = {
        {"a later form", later, "it was written by a later Marlowen: form 3"},
        {"a PDF drawn by cairo before forms", golden("pdf/srs_30_sheets_and_fonts.pdf"),
         "it was written by a version of Marlowen from before its PDFs had a form of their own"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const VerifyReport report = verify_document(c.pdf);
        const std::string text = verify_report_text(report);
        // Unproven is kept apart from Differs: the file cannot be held to a form that is not
        // known, and this says nothing about its contents.
        EXPECT_EQ(report.result, VerifyResult::Unproven) << text;
        EXPECT_EQ(text.rfind("NOT verified: this PDF cannot be proven: " + c.reason, 0), 0u)
            << text;
        // The wording matters as much as the result, so neither word may stand anywhere in the
        // report, not only in its first line.
        EXPECT_EQ(text.find("altered"), std::string::npos);
        EXPECT_EQ(text.find("differ"), std::string::npos);
    }
    // A record naming form 1 is held to form 1, however little else is.
    std::string claims = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R "
                         ">>\nendobj\n3 0 obj\n<< /Keywords (Marlowen form 1; seed 5000) >>";
    // The scrap ends right after its record, with no sheets, table or trailer. Form 1 is known, so
    // what is lacking counts as a difference and the result is not Unproven.
    EXPECT_EQ(verify_document(claims).result, VerifyResult::Differs);
}

// Every layout, font size and paper, with colours, writing space and
// obscuring both ways along the way: each proven.
TEST(verify_pdf, genuine_pdfs_of_every_layout_font_and_paper_are_verified) {
    // Two layouts, three font sizes and two papers make 12 documents.
    for (int layout = 0; layout < 2; ++layout)
        for (int font = 0; font < 3; ++font)
            for (const Paper paper : {Paper::Letter, Paper::A4}) {
                OutputOptions options;
                options.layout = kLayouts[layout];
                options.font_size = kFontSizes[font];
                options.paper = paper;
                // The three switches are tied to the loops, so each is both on and off among the
                // 12 documents without multiplying them by 8: colours are off for the middle font
                // size, writing space is on for the first layout, and obscuring is on for A4.
                options.coloured = font != 1;
                options.writing_space = layout == 0;
                options.obscured = paper == Paper::A4;
                SCOPED_TRACE("layout " + std::to_string(layout) + " font " + std::to_string(font) +
                             (paper == Paper::A4 ? " A4" : " Letter"));
                const VerifyReport report = verify_document(written(pdf_request(options)));
                EXPECT_EQ(report.result, VerifyResult::Verified) << verify_report_text(report);
                // The entries come from the lists alone, 1500 + 40 + 30, however many sheets a
                // layout needs for them.
                EXPECT_EQ(report.entries, 1570);
            }
}

// A proven PDF's record is what its sheets print: with a project, each list
// of the record must be a row of it, figure for figure.
TEST(verify_pdf, with_a_project_the_proven_lists_must_match_its_rows) {
    const std::string pdf = written(pdf_request());
    const DocumentRequest request = pdf_request();
    VerifyProject project;
    // The project starts out equal to the document in rows, ID and seed, and the check below must
    // pass first. Only then can a failure in a case be put down to that case's one change.
    project.rows = request.lists;
    project.project_id = "North Block";
    project.seed = "5000";
    EXPECT_EQ(verify_document(pdf, project).result, VerifyResult::Verified);

    // `change` alters one thing in the project; the PDF stays as it is. `printed` is then the
    // PDF's figure and `expected` the project's.
    struct Case {
        const char* what;
        std::function<void(VerifyProject&)> change;
        std::string note;
        std::string printed, expected;
    };
    const Case cases[] = {
        {"another N",
         [](VerifyProject& p) {
             // set_cells counts rows from 0, so row 0 is list A. All its cells are given again and
             // only N differs, 1400 for 1500.
             p.rows.set_cells(0, {"A", "SRS", "1400", "10", "Yes", "", "", ""});
         },
         "list \"A\" (SRS): N", "1500", "1400"},
        {"independent selection",
         [](VerifyProject& p) {
             // The yes-or-no cell is reported under the name "block sampling", with the sheet's
             // Yes as printed and the project's No as expected.
             p.rows.set_cells(0, {"A", "SRS", "1500", "10", "No", "", "", ""});
         },
         "list \"A\" (SRS): block sampling", "Yes", "No"},
        {"another n3P",
         [](VerifyProject& p) {
             p.rows.set_cells(1, {"B", "3P", "40", "50", "", "1000", "20", "21"});
         },
         "list \"B\" (3P): n3P", "20", "21"},
        {"a list the project lacks", [](VerifyProject& p) { p.rows.erase({2}); },
         "list \"C\" (SRS) is not in the project", "", ""},
        {"another seed", [](VerifyProject& p) { p.seed = "5001"; }, "the seed", "5000", "5001"},
        {"another project ID", [](VerifyProject& p) { p.project_id = "South Block"; },
         "the project ID", "North Block", "South Block"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, so that changes do not pile up from one to the next.
        VerifyProject changed = project;
        c.change(changed);
        const VerifyReport report = verify_document(pdf, changed);
        // The PDF itself is still proven by its seed. OtherProject says only that it does not
        // belong to this project, which is not the same as Differs.
        EXPECT_EQ(report.result, VerifyResult::OtherProject) << verify_report_text(report);
        EXPECT_EQ(report.difference_count, 1) << verify_report_text(report);
        if (report.differences.empty())
            continue;
        const VerifyDifference& d = report.differences.front();
        EXPECT_EQ(d.note, c.note);
        EXPECT_EQ(d.printed, c.printed);
        EXPECT_EQ(d.expected, c.expected);
        EXPECT_TRUE(d.from_project);
    }
}

// Hostile files end at the first byte form 1 does not allow: nothing is
// inflated past what the form would write there, and nothing is read of a
// file that does not begin as the form does.
TEST(verify_pdf, hostile_pdfs_end_at_the_first_byte_the_form_does_not_allow) {
    const std::string genuine = written(pdf_request());
    const auto with_sheet_stream = [&](const std::string& body) {
        PdfObjects o(genuine);
        // The sheet's whole object body is replaced, dictionary included, while pdf() writes right
        // offsets for all objects. What is wrong thus lies in that stream and not in the table
        // around it.
        o.text[PdfObjects::contents(1)] = body;
        return o.pdf();
    };
    std::string line;
    // The drawn line is 14 bytes, so the loop stops at 4682 copies, or 65548 bytes, the first
    // length not below 65536.
    while (line.size() < (1 << 16))
        line += "0 0 m 1 1 l S\n";
    // `make` builds its file only when its case is run, and the file goes at the end of that turn,
    // so the large ones are not all in memory at once.
    struct Case {
        const char* what;
        std::function<std::string()> make;
        VerifyResult result;
        const char* why; // in the report
    };
    const Case cases[] = {
        {"four million nested q in a stored stream",
         [&] {
             // There is no /Filter, so the data lies in the file as it is and its declared length
             // is true. That length itself is what the report must object to.
             const std::string q = nested_q(4000000);
             return with_sheet_stream("<< /Length " + std::to_string(q.size()) + " >>\nstream\n" +
                                      q + "\nendstream\n");
         },
         VerifyResult::Differs, "the length of a sheet's text is not one"},
        {"a stream keyword followed by a blank",
         [&] {
             // The form has the line end straight after the keyword. The blank stands before the
             // data, so the file can be judged there without inflating what follows.
             return with_sheet_stream("<< /Length 9 /Filter /FlateDecode >>\nstream \n" +
                                      deflated_repeat(nested_q(1000), 1000) + "\nendstream\n");
         },
         VerifyResult::Differs, "Marlowen writes other bytes here"},
        {"a 256 MB drawing in a small stream",
         [&] {
             // 256 MB divided by 65548 gives 4095 whole repeats, just under the full size. The
             // declared length is the true packed length, so only the contents can give the stream
             // away.
             const std::string packed = deflated_repeat(line, (256u << 20) / line.size());
             return with_sheet_stream("<< /Length " + std::to_string(packed.size()) +
                                      " /Filter /FlateDecode >>\nstream\n" + packed +
                                      "\nendstream\n");
         },
         VerifyResult::Differs, "page 1"},
        {"inline images filtered twice",
         [&] {
             std::string images;
             for (int k = 0; k < 200; ++k)
                 images += "BI /W 4000 /H 4000 /BPC 8 /CS /G /F [/AHx /Fl] ID 00> EI\n";
             return drawn_over(genuine, 1, images);
         },
         VerifyResult::Differs, "page 1"},
        {"a record that runs on past a byte records never hold",
         [&] {
             std::string s = genuine;
             // The newline takes the place of a blank, so the length stays the same. A record that
             // cannot be read to its end leaves nothing to compare with, hence Refused and not
             // Differs.
             replace_once(s, "; seed 5000;", "; seed\n5000;");
             return s;
         },
         VerifyResult::Refused, "its record of what it was written from is cut short"},
        {"100,000 sheets in object streams",
         [] { return shared_drawing_pdf(100000, deflated_repeat(kHeading, 1), true); },
         VerifyResult::Refused, "it does not begin as Marlowen's PDFs begin"},
        {"a record claiming a billion entries on a small file",
         [&] {
             std::string s = genuine;
             // Only the record is edited, from 1500 to 999999999 entries. The case must end at
             // page 1, as a verifier that worked out every claimed entry before comparing would be
             // busy far too long.
             replace_once(s, "SRS A 1500 10", "SRS A 999999999 10");
             return s;
         },
         VerifyResult::Differs, "page 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string hostile = c.make();
        const VerifyReport report = verify_document(hostile);
        const std::string text = verify_report_text(report);
        // Only the first line, and below at most 2000 characters, go into a failure message,
        // because a report on such a file may be very long.
        EXPECT_EQ(report.result, c.result) << first_line_of(text);
        EXPECT_NE(text.find(c.why), std::string::npos) << text.substr(0, 2000);
    }
}

// PDFs of each form as the version that made the form wrote them: every
// later version must prove them, and write the same documents again,
// compressed bytes aside. MARLOWEN_WRITE_GOLDEN=1 writes those of a new
// form; the files kept of earlier forms stay as they are.
TEST(verify_pdf, the_golden_pdfs_of_every_form_are_proven_and_written_again_the_same) {
    // A kept file and the request it was written from. The two have to stay in step: a changed
    // request would no longer give the kept document.
    struct Golden {
        const char* file;
        std::function<DocumentRequest()> request;
    };
    const auto request_with = [](const char* project, OutputOptions options,
                                 std::vector<ListDefinition> rows) {
        DocumentRequest r;
        r.project_id = project;
        r.seed = 5000;
        r.options = options;
        r.format = DocumentFormat::Pdf;
        // Rows are numbered from 1 in the order given, as in pdf_request.
        int row = 1;
        for (const ListDefinition& cells : rows)
            r.lists.push_back(DocumentList{row++, cells});
        return r;
    };
    OutputOptions letter_8;
    letter_8.font_size = FontSize::Pt8;
    letter_8.paper = Paper::Letter;
    // The form 1 files are asked for without the sheet code and the form 2 files with it. The
    // requests of the two forms are otherwise the same, pair by pair.
    letter_8.sheet_code = false;
    OutputOptions a4_landscape_12;
    a4_landscape_12.layout = PageLayout::Landscape;
    a4_landscape_12.font_size = FontSize::Pt12;
    a4_landscape_12.paper = Paper::A4;
    a4_landscape_12.coloured = false;
    a4_landscape_12.writing_space = false;
    a4_landscape_12.obscured = false;
    a4_landscape_12.sheet_code = false;
    OutputOptions letter_8_coded = letter_8;
    letter_8_coded.sheet_code = true;
    OutputOptions a4_landscape_12_coded = a4_landscape_12;
    a4_landscape_12_coded.sheet_code = true;
    const Golden goldens[] = {
        {"form1_letter_portrait_8pt.pdf",
         [&] {
             return request_with("P1", letter_8,
                                 {{"A", "SRS", "30", "5", "No", "", "", ""},
                                  {"B", "3P", "12", "50", "", "1000", "20", "20"}});
         }},
        {"form1_a4_landscape_12pt_unusual_ids.pdf",
         [&] {
             return request_with(
                 "For\xC3\xAAt \xCE\xA9 (Nord) \\ X - List: Y", a4_landscape_12,
                 {{"\xD0\x9B\xD0\xB5\xD1\x81-1", "SRS", "721", "10", "Yes", "", "", ""},
                  {std::string(250, 'W'), "3P", "40", "33", "", "1000", "50", "30"}});
         }},
        {"form2_letter_portrait_8pt.pdf",
         [&] {
             return request_with("P1", letter_8_coded,
                                 {{"A", "SRS", "30", "5", "No", "", "", ""},
                                  {"B", "3P", "12", "50", "", "1000", "20", "20"}});
         }},
        {"form2_a4_landscape_12pt_unusual_ids.pdf",
         [&] {
             return request_with(
                 "For\xC3\xAAt \xCE\xA9 (Nord) \\ X - List: Y", a4_landscape_12_coded,
                 {{"\xD0\x9B\xD0\xB5\xD1\x81-1", "SRS", "721", "10", "Yes", "", "", ""},
                  {std::string(250, 'W'), "3P", "40", "33", "", "1000", "50", "30"}});
         }},
    };
    const std::time_t created = 1797552000; // 2026-12-17, midnight UTC
    for (const Golden& g : goldens) {
        SCOPED_TRACE(g.file);
        const DocumentRequest request = g.request();
        PreparedDocument prepared;
        ASSERT_EQ(prepare_document(request, prepared), "");
        std::ostringstream out;
        std::string error;
        // The creation date stands in the file as plain text and objects are compared byte for
        // byte below, so the time has to be given and not taken from the clock.
        ASSERT_EQ(write_pdf_document_dated(out, request, prepared, created, error),
                  DocumentResult::Written);
        const std::string path = std::string("pdf/") + g.file;
        const std::string kept_path = std::string(MARLOWEN_GOLDEN_DIR) + "/" + path;
        // A file stream that could not be opened counts as false, so a golden is written only
        // where there is none yet. A kept file is not overwritten even with the variable set; it
        // is checked like the others.
        if (std::getenv("MARLOWEN_WRITE_GOLDEN") && !std::ifstream(kept_path)) {
            std::ofstream(kept_path, std::ios::binary) << out.str();
            continue;
        }
        const std::string kept = golden(path);
        const VerifyReport report = verify_document(kept);
        EXPECT_EQ(report.result, VerifyResult::Verified) << verify_report_text(report);
        // Written again now, it is the kept document, stream for stream.
        PdfObjects now(out.str()), then(kept);
        // This has to hold before the loop, which looks up the same numbers in both documents.
        ASSERT_EQ(now.order, then.order);
        EXPECT_EQ(now.header, then.header);
        EXPECT_EQ(now.trailer, then.trailer);
        for (const int number : now.order) {
            SCOPED_TRACE("object " + std::to_string(number));
            // Streams are compared inflated, because another zlib may pack the same data into
            // other bytes and another length. All other objects must agree byte for byte.
            const bool stream = now.text[number].rfind("<< /Length ", 0) == 0;
            if (stream)
                EXPECT_EQ(now.stream(number), then.stream(number));
            else
                EXPECT_EQ(now.text[number], then.text[number]);
        }
    }
}

// A PDF is proven from its file, a piece at a time: a genuine one is
// verified, and one that goes on past its end for gigabytes is named at its
// end without the rest being read.
TEST(verify_pdf, a_pdf_file_is_proven_piece_by_piece_whatever_its_size) {
    TempFolder folder("verify-pdf-file");
    const std::string genuine = written(pdf_request());
    const std::string path = folder.file("lists.pdf");
    // The unnamed stream is closed at the end of the statement, so the whole file is written
    // before it is opened for verifying.
    std::ofstream(path, std::ios::binary) << genuine;
    InputFileFailure failure;
    std::unique_ptr<DocumentBytes> document = open_document_to_verify(path, failure);
    ASSERT_TRUE(document);
    EXPECT_EQ(verify_report_text(verify_document(*document)),
              "verified: 3 lists, 5 pages, 1570 entries, seed 5000\n");

    // Three gigabytes more, as a hole in the file (no disk is used).
    std::filesystem::resize_file(path, (uint64_t{3} << 30) + genuine.size());
    // Opened again, so that the file is read with its new size and not as it stood when first
    // opened.
    document = open_document_to_verify(path, failure);
    ASSERT_TRUE(document);
    const VerifyReport report = verify_document(*document);
    EXPECT_EQ(report.result, VerifyResult::Differs);
    ASSERT_EQ(report.difference_count, 1) << verify_report_text(report);
    EXPECT_EQ(report.differences.front().note,
              "the document goes on after its end as Marlowen writes it (such as an update that "
              "draws on its sheets) (byte " +
                  std::to_string(genuine.size()) + ")");
}
// A PDF's sheets out of their places are named as whole sheets, the same
// way whichever part of the file was edited: two sheets' drawings swapped,
// or the page tree's order; a sheet's drawing put twice, or its page shown
// twice; a sheet from a document of another seed.
TEST(verify_pdf, sheets_out_of_place_doubled_or_from_another_document_are_named_so) {
    const std::string genuine = written(pdf_request());
    DocumentRequest other_seed = pdf_request();
    other_seed.seed = 5001;
    const PdfObjects other(written(other_seed));
    const auto with_drawings = [&](int first, int second) {
        PdfObjects o(genuine);
        // The first drawing goes onto the second sheet. By then `o` no longer holds the second
        // sheet's own drawing, which is why it is read from a fresh cut of the genuine file to
        // complete the swap.
        const std::string drawing = o.stream(PdfObjects::contents(first));
        o.set_stream(PdfObjects::contents(second), drawing);
        if (first != second)
            o.set_stream(PdfObjects::contents(first),
                         PdfObjects(genuine).stream(PdfObjects::contents(second)));
        return o.pdf();
    };
    const auto with_tree = [&](const char* kids) {
        std::string s = genuine;
        // Both replacements used below are as long as the original text, so no offset moves and
        // the page tree is the only thing wrong.
        replace_once(s, "/Kids [ 15 0 R 17 0 R", kids);
        return s;
    };
    // Here `pdf` is a finished string, so the forgeries are made while the table is built, the
    // ones written as lambdas by being called on the spot.
    struct Case {
        const char* what;
        std::string pdf;
        const char* report;
    };
    const Case cases[] = {
        {"the drawings of sheets 1 and 2 swapped", with_drawings(1, 2),
         "NOT verified: 2 differences from the lists of seed 5000:\n"
         "page 1: this sheet is page 2 of 3 of list \"A\", whose place is sheet 2\n"
         "page 2: this sheet is page 1 of 3 of list \"A\", whose place is sheet 1\n"},
        {"sheets 1 and 2 swapped in the page tree", with_tree("/Kids [ 17 0 R 15 0 R"),
         "NOT verified: 2 differences from the lists of seed 5000:\n"
         "page 1: the page tree shows sheet 2 here: the sheets are out of order\n"
         "page 2: the page tree shows sheet 1 here: the sheets are out of order\n"},
        {"sheet 1's drawing put on sheet 2 too",
         [&] {
             PdfObjects o(genuine);
             // Sheet 1 stays as it was, so both differences belong to sheet 2: one for the sheet
             // it shows, one for the sheet that is now nowhere in the document. In the plain swap
             // nothing is missing, so each sheet has one difference only.
             o.set_stream(PdfObjects::contents(2), o.stream(PdfObjects::contents(1)));
             return o.pdf();
         }(),
         "NOT verified: 2 differences from the lists of seed 5000:\n"
         "page 2: this sheet is page 1 of 3 of list \"A\", whose place is sheet 1\n"
         "page 2: page 2 of 3 of list \"A\", whose place this sheet takes, is not in the "
         "document\n"},
        {"sheet 1's page shown twice by the page tree", with_tree("/Kids [ 15 0 R 15 0 R"),
         "NOT verified: 2 differences from the lists of seed 5000:\n"
         "page 2: the page tree shows sheet 1 here again\n"
         "page 2: the page tree leaves this sheet out\n"},
        {"sheet 2 from a document of seed 5001",
         [&] {
             PdfObjects o(genuine);
             // The drawing has the right list and page number for its place, and only its seed is
             // wrong. The report must say which seed it comes from and not list its entries one by
             // one as altered.
             o.set_stream(PdfObjects::contents(2), other.stream(PdfObjects::contents(2)));
             return o.pdf();
         }(),
         "NOT verified: 2 differences from the lists of seed 5000:\n"
         "page 2: this sheet is page 2 of 3 of list \"A\" as seed 5001 gives it, from another "
         "document\n"
         "page 2: page 2 of 3 of list \"A\", whose place this sheet takes, is not in the "
         "document\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The whole report is compared, so the count, the order of the differences and the wording
        // are all fixed by this test.
        EXPECT_EQ(verify_report_text(verify_document(c.pdf)), c.report);
    }
}
