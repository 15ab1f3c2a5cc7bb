// A PDF's "verified" is a byte proof: forgeries built from a genuine PDF's
// own bytes, as an adversary would, each keep or nearly keep its text and
// change what prints; every one must be "NOT verified". A genuine PDF from
// another version or build is named as such, never called altered.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "checks/verify.h"
#include "documents/document.h"
#include "documents/pdf_document.h"
#include "documents/pdf_record.h"
#include "hostile_pdf.h"
#include "list_fixture.h"

namespace {

// Writes one genuine PDF of three lists, changes it in many ways and checks what verify_document
// says of each: verified, different, unproven or refused. Structural changes go through
// PdfObjects, which cuts the file into its objects and writes them back with fresh offsets, so a
// file differs only where a case edits it. Edits that keep the length are made straight on the
// file's bytes, since its offsets then still hold. The request behind the PDF also supplies the
// rows of the project that its record is compared with.
DocumentRequest pdf_request(OutputOptions options = {}) {
    DocumentRequest request;
    request.project_id = "North Block";
    request.seed = 5000;
    request.options = options;
    request.format = DocumentFormat::Pdf;
    // The cells follow the project table's columns: ID, type, N, frequency or KZ, block sampling,
    // KPI sum, largest KPI, n3P. For list B the KZ of 50 is 1000 / 20. The project test below
    // edits single cells by this order.
    request.lists = {DocumentList{1, {"A", "SRS", "1500", "10", "Yes", "", "", ""}},
                     DocumentList{2, {"B", "3P", "40", "50", "", "1000", "20", "20"}},
                     DocumentList{3, {"C", "SRS", "30", "3", "No", "", "", ""}}};
    return request;
}

std::string written(const DocumentRequest& request) {
    std::ostringstream out;
    std::string error;
    // A failed write is reported with its error, but the caller still gets whatever was written.
    EXPECT_EQ(write_document(out, request, error), DocumentResult::Written) << error;
    return out.str();
}

void replace_once(std::string& text, const std::string& from, const std::string& to) {
    // Text that isn't found fails the test. If it were passed over, a forgery would stay equal to
    // the genuine file and prove nothing. Only the first occurrence is replaced.
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << "no \"" << from << "\" to replace";
    text.replace(at, from.size(), to);
}

std::string inflated(const std::string& data) {
    // The unpacked size isn't known beforehand, so room is made for twenty times the packed size
    // plus 1024 bytes. Data that unpacks to more makes uncompress return an error, which fails the
    // check.
    std::string out(data.size() * 20 + 1024, '\0');
    uLongf length = static_cast<uLongf>(out.size());
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &length,
                         reinterpret_cast<const Bytef*>(data.data()), data.size()),
              Z_OK);
    // On return `length` holds the bytes written, no longer the room given.
    out.resize(length);
    return out;
}

std::string deflated(const std::string& data) {
    // compressBound gives the largest size that compress can need, so the buffer can't be too
    // small.
    std::string out(compressBound(data.size()), '\0');
    uLongf length = static_cast<uLongf>(out.size());
    EXPECT_EQ(compress(reinterpret_cast<Bytef*>(out.data()), &length,
                       reinterpret_cast<const Bytef*>(data.data()), data.size()),
              Z_OK);
    out.resize(length);
    return out;
}

// A PDF as cairo writes it, cut into its numbered objects by its
// cross-reference table, to be edited and put together again with a new
// table: what a forger's tool does.
struct PdfObjects {
    // Whatever stands before the first object, kept byte for byte.
    std::string header;
    std::vector<int> order;          // as they lie in the file
    std::map<int, std::string> text; // between "N 0 obj\n" and "endobj\n"
    std::string trailer;             // the trailer's dictionary

    explicit PdfObjects(const std::string& pdf) {
        // Searches from the end for the last table; the 1 steps over the newline, so that `xref`
        // is the offset of the word itself.
        const size_t xref = pdf.rfind("\nxref\n") + 1;
        std::istringstream table(pdf.substr(xref));
        std::string word;
        int first = 0, count = 0;
        table >> word >> first >> count;
        // The table goes by object number, but the file may hold the objects in another order.
        // Keyed by offset, the map walks them as they lie.
        std::map<size_t, int> by_offset;
        for (int k = 0; k < count; ++k) {
            std::string offset, generation, use;
            table >> offset >> generation >> use;
            // Entries marked "f" are free and have no object in the file, as with number 0 at the
            // head of the table.
            if (use == "n")
                by_offset[std::stoul(offset)] = first + k;
        }
        header = pdf.substr(0, by_offset.begin()->first);
        for (auto it = by_offset.begin(); it != by_offset.end(); ++it) {
            const auto next = std::next(it);
            // An object reaches to the start of the next one, the last to the cross-reference
            // table.
            const size_t end = next == by_offset.end() ? xref : next->first;
            const std::string object = pdf.substr(it->first, end - it->first);
            // " 0 obj\n" is 7 characters long, and so is the "endobj\n" cut off the end below;
            // pdf() puts both back.
            const size_t body = object.find(" 0 obj\n") + 7;
            text[it->second] = object.substr(body, object.size() - body - 7); // "endobj\n"
            order.push_back(it->second);
        }
        const size_t trailer_at = pdf.find("trailer\n", xref) + 8;
        trailer = pdf.substr(trailer_at, pdf.find("\nstartxref", trailer_at) - trailer_at);
    }

    // The highest object number plus one, which is how the trailer's /Size counts. The map is
    // sorted by number; it must not be empty.
    int size() const { return text.rbegin()->first + 1; }

    // Gives the new object the next free number and puts it last in the file. With 20 as the
    // highest number it becomes 21, and /Size goes from 21 to 22. The body should end with a
    // newline, because pdf() writes "endobj" right behind it.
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
        const size_t begin = body.find("stream\n") + 7;
        // The end is searched from the back, because packed data may hold any bytes. The newline
        // before "endstream" isn't part of the data.
        return inflated(body.substr(begin, body.rfind("\nendstream") - begin));
    }
    // Writes a new dictionary with just the length and the filter, so any other key the object had
    // is dropped. `data` is passed unpacked.
    void set_stream(int number, const std::string& data) {
        const std::string packed = deflated(data);
        text[number] = "<< /Length " + std::to_string(packed.size()) +
                       "\n   /Filter /FlateDecode\n>>\nstream\n" + packed + "\nendstream\n";
    }

    std::string pdf() const {
        std::string out = header;
        std::map<int, size_t> offsets;
        for (const int number : order) {
            // Offsets are noted while the objects are written, so edited objects may grow or
            // shrink freely.
            offsets[number] = out.size();
            out += std::to_string(number) + " 0 obj\n" + text.at(number) + "endobj\n";
        }
        const size_t xref = out.size();
        // Number 0 is the head of the list of free entries, and 65535 its fixed generation.
        out += "xref\n0 " + std::to_string(size()) + "\n0000000000 65535 f \n";
        for (int k = 1; k < size(); ++k) {
            char entry[32];
            // A table entry has to be exactly 20 bytes: ten digits, a space, five digits, a space,
            // the letter, a space and a newline. Readers find an entry by multiplying.
            std::snprintf(entry, sizeof entry, "%010zu 00000 n \n",
                          offsets.count(k) ? offsets[k] : 0);
            out += entry;
        }
        return out + "trailer\n" + trailer + "\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    }

    // The object number of sheet `sheet`'s page and of its content stream.
    int page(int sheet) const {
        // Looks for the sheet number in the comment behind /Type /Page. The newline after it keeps
        // sheet 1 from matching sheet 10. If there is no such sheet the test fails and 0 is
        // returned.
        for (const auto& [number, body] : text)
            if (body.rfind("<< /Type /Page % " + std::to_string(sheet) + "\n", 0) == 0)
                return number;
        ADD_FAILURE() << "no sheet " << sheet;
        return 0;
    }
    int contents(int sheet) const {
        const std::string& body = text.at(page(sheet));
        // stoi stops at the space, so "/Contents 12 0 R" gives 12.
        return std::stoi(body.substr(body.find("/Contents ") + 10));
    }
    // Compares only the start of each body and returns the lowest number that fits.
    int object_of(const std::string& start) const {
        for (const auto& [number, body] : text)
            if (body.rfind(start, 0) == 0)
                return number;
        ADD_FAILURE() << "no object starting " << start;
        return 0;
    }
};

// Draws `drawing` on sheet `sheet` of the document, after what it draws.
std::string drawn_over(const std::string& pdf, int sheet, const std::string& drawing) {
    PdfObjects objects(pdf);
    const int contents = objects.contents(sheet);
    // The new drawing comes after the sheet's own operators and so paints over them.
    objects.set_stream(contents, objects.stream(contents) + "\n" + drawing + "\n");
    return objects.pdf();
}

// The genuine document with an update appended after its end, as a PDF
// editor saves one: sheet `sheet` gets a second content stream that draws
// `drawing`.
std::string with_update(const std::string& pdf, int sheet, const std::string& drawing) {
    const PdfObjects objects(pdf);
    const int page = objects.page(sheet);
    // One past the highest number in use, so the added stream replaces no object.
    const int added = objects.size();
    std::string page_text = objects.text.at(page);
    const int contents = objects.contents(sheet);
    // Streams in a /Contents array are drawn in order, so the added one comes on top.
    replace_once(page_text, "/Contents " + std::to_string(contents) + " 0 R",
                 "/Contents [ " + std::to_string(contents) + " 0 R " + std::to_string(added) +
                     " 0 R ]");
    // The genuine bytes stay untouched in front; whatever follows is the update.
    std::string out = pdf;
    const size_t page_at = out.size();
    out += std::to_string(page) + " 0 obj\n" + page_text + "endobj\n";
    const size_t added_at = out.size();
    out += std::to_string(added) + " 0 obj\n<< /Length " + std::to_string(drawing.size()) +
           " >>\nstream\n" + drawing + "\nendstream\nendobj\n";
    const size_t xref = out.size();
    char entry[32];
    // The new table has two sections of one entry each, for the page that replaces the old one and
    // for the added stream. For other objects a reader goes back to the earlier table.
    out += "xref\n" + std::to_string(page) + " 1\n";
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", page_at);
    out += entry;
    out += std::to_string(added) + " 1\n";
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", added_at);
    out += entry;
    std::string trailer = objects.trailer;
    replace_once(trailer, "/Size " + std::to_string(added), "/Size " + std::to_string(added + 1));
    // Goes in just before the closing ">>". /Prev is the offset of the earlier table, without
    // which the untouched objects couldn't be found.
    trailer.insert(trailer.size() - 2,
                   "   /Prev " + std::to_string(pdf.rfind("\nxref\n") + 1) + "\n");
    return out + "trailer\n" + trailer + "\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
}

// The first marked entry of a sheet's drawing, "(12)" before "-600(*)": in
// `stream`, its place and its number.
size_t marked_entry(const std::string& stream, std::string& number) {
    // `star` is the parenthesis that closes the number, and the nearest "(" before it opens it:
    // "(12)-600(*)" gives "12" and the place of its "(". The sheet must hold a marked entry.
    const size_t star = stream.find(")-600(*)");
    const size_t open = stream.rfind('(', star);
    number = stream.substr(open + 1, star - open - 1);
    return open;
}

// The number shown instead of a marked entry's: its last digit changed.
std::string other_number(std::string number) {
    // 12 becomes 17, and 17 becomes 11, so the number always differs and keeps its length.
    number.back() = number.back() == '7' ? '1' : '7';
    return number;
}

} // namespace

TEST(verify_pdf, a_genuine_pdf_is_verified_byte_for_byte_its_creation_date_aside) {
    const std::string pdf = written(pdf_request());
    // The entries are the three N added up: 1500 + 40 + 30 = 1570.
    EXPECT_EQ(verify_report_text(verify_document(pdf)),
              "verified: 3 lists, 5 pages, 1570 entries, seed 5000\n");
    // Cut into objects and put together again, unchanged: the forger's tool
    // below changes nothing it is not asked to.
    EXPECT_EQ(PdfObjects(pdf).pdf(), pdf);
    std::string redated = pdf;
    const size_t date = redated.find("/CreationDate (") + 15;
    // Fourteen characters replace fourteen, so no offset in the file moves.
    redated.replace(date, 14, "19991231235959");
    EXPECT_EQ(verify_document(redated).result, VerifyResult::Verified);
}

TEST(verify_pdf, forged_sheets_are_not_verified_and_the_place_is_named) {
    const std::string genuine = written(pdf_request());
    struct Case {
        const char* what;
        std::function<std::string()> forge;
        // Decides where the verdict must place the change, so a case fails if the right file is
        // rejected for the wrong sheet.
        int page;          // of the first difference; 0 for the document as a whole
        const char* place; // in the first difference's note ("" for a text difference)
    };
    const Case cases[] = {
        {"an update appended after the end draws a box and an X over an entry",
         [&] {
             // Fills a white box 16 wide and 12 high from 76, 96 and then strokes a black line to
             // its opposite corner at 92, 108. q and Q keep the colours from reaching anything
             // drawn later.
             return with_update(genuine, 1,
                                "q 1 1 1 rg 76 96 16 12 re f 0 0 0 RG 76 96 m 92 108 l S Q");
         },
         0, "appended"},
        {"a white box and an X drawn over an entry inside the sheet's own drawing",
         [&] {
             // The same drawing as above, but inside the sheet's own stream, so the difference
             // belongs to sheet 2 and not to the document as a whole.
             return drawn_over(genuine, 2,
                               "q 1 1 1 rg 76 96 16 12 re f 0 0 0 RG 76 96 m 92 108 l S Q");
         },
         2, "what this sheet prints"},
        {"/ActualText gives the text of an entry whose number is drawn otherwise",
         [&] {
             PdfObjects o(genuine);
             std::string s = o.stream(o.contents(1)), number;
             const size_t at = marked_entry(s, number);
             // The 2 covers the parentheses around the number. "]TJ" ends the text array in
             // progress, the span draws the other number, and the last "[" opens an array again
             // for the rest of the line. Text extraction reads 12 where 17 is drawn.
             s.replace(at, number.size() + 2,
                       "]TJ /Span << /ActualText (" + number + ") >> BDC [(" +
                           other_number(number) + ")]TJ EMC [");
             o.set_stream(o.contents(1), s);
             return o.pdf();
         },
         1, "what this sheet prints"},
        {"/Differences prints every 1 as 7",
         [&] {
             PdfObjects o(genuine);
             const int font = o.object_of("<< /Type /Font\n   /Subtype /TrueType\n");
             // Code 49 is the digit 1, now mapped to the glyph of 7. The sheets' streams stay as
             // they were, so no single sheet is named and the difference counts for the document.
             replace_once(
                 o.text[font], "/Encoding /WinAnsiEncoding",
                 "/Encoding << /BaseEncoding /WinAnsiEncoding /Differences [ 49 /seven ] >>");
             return o.pdf();
         },
         0, "embedded fonts"},
        {"invisible text (render mode 3) adds a number to the text",
         [&] {
             // Render mode 3 neither fills nor strokes, so the text can be extracted but leaves no
             // mark on the sheet.
             return drawn_over(genuine, 3, "BT 3 Tr /f-0-0 10 Tf 1 0 0 -1 300 300 Tm (99 *) Tj ET");
         },
         3, ""},
        {"white text over the margin",
         [&] {
             return drawn_over(genuine, 3,
                               "BT 1 1 1 rg /f-0-0 10 Tf 1 0 0 -1 300 300 Tm (99 *) Tj ET");
         },
         3, ""},
        {"a sheet's text scaled to 5%",
         [&] {
             PdfObjects o(genuine);
             std::string s = o.stream(o.contents(2));
             // Changes the scale in the first text matrix that starts at 72, from 10 to 0.5. The
             // characters stay the same, but almost nothing can be read.
             replace_once(s, "10 0 0 -10 72 ", "0.5 0 0 -0.5 72 ");
             o.set_stream(o.contents(2), s);
             return o.pdf();
         },
         2, ""},
        {"a forged entry in a layer shown only when printing",
         [&] {
             PdfObjects o(genuine);
             const int layer = o.add("<< /Type /OCG /Name (print) /Usage << /Print << /PrintState "
                                     "/ON >> /View << /ViewState /OFF >> >> >>\n");
             const std::string ref = std::to_string(layer) + " 0 R";
             const int catalog = o.object_of("<< /Type /Catalog\n");
             // Lists the layer as off by default and has the print event apply its usage, so it
             // stays hidden on screen and appears on paper.
             replace_once(o.text[catalog], "<< /Type /Catalog\n",
                          "<< /Type /Catalog\n   /OCProperties << /OCGs [ " + ref +
                              " ] /D << /OFF [ " + ref + " ] /AS [ << /Event /Print /OCGs [ " +
                              ref + " ] /Category [ /Print ] >> ] >> >>\n");
             const std::string& page = o.text[o.page(1)];
             const int resources = std::stoi(page.substr(page.find("/Resources ") + 11));
             // Ties the name oc1 to the layer. The drawing added below refers to the layer by this
             // name, so the two must agree.
             replace_once(o.text[resources], "<<\n", "<<\n   /Properties << /oc1 " + ref + " >>\n");
             // A white box and an X over an entry, drawn only on paper.
             o.set_stream(o.contents(1), o.stream(o.contents(1)) +
                                             "\n/OC /oc1 BDC q 1 1 1 rg 76 96 16 12 re f 0 0 0 RG "
                                             "76 96 m 92 108 l S Q EMC\n");
             return o.pdf();
         },
         1, "what this sheet prints"},
        {"the record's seed edited so the record claims other lists",
         [&] {
             std::string s = genuine;
             // Both seeds have four digits, so the file can be edited in place. The record now
             // stands for lists other than the ones drawn.
             replace_once(s, "; seed 5000;", "; seed 5001;");
             return s;
         },
         1, "what this sheet prints"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string forged = c.forge();
        // Makes sure the case really changed something; an unchanged file would be verified.
        EXPECT_NE(forged, genuine);
        const VerifyReport report = verify_document(forged);
        const std::string text = verify_report_text(report);
        EXPECT_EQ(report.result, VerifyResult::Differs) << text;
        EXPECT_EQ(text.rfind("NOT verified: ", 0), 0u) << text;
        // front() may not be called on an empty vector; the checks above have already judged the
        // result.
        if (report.differences.empty())
            continue;
        EXPECT_EQ(report.differences.front().page, c.page) << text;
        // An empty `place` is found in any note, so for the text differences only the page is
        // checked.
        EXPECT_NE(report.differences.front().note.find(c.place), std::string::npos) << text;
    }
}

TEST(verify_pdf, the_verdict_names_what_prints_when_the_text_agrees) {
    const std::string genuine = written(pdf_request());
    const std::string forged =
        drawn_over(genuine, 2, "q 1 1 1 rg 76 96 16 12 re f 0 0 0 RG 76 96 m 92 108 l S Q");
    const VerifyReport report = verify_document(forged);
    // Both text and drawing are judged, yet a change that leaves the text alone must give one
    // difference, not one for each.
    ASSERT_EQ(report.differences.size(), 1u) << verify_report_text(report);
    const std::string text = verify_report_text(report);
    // Compares up to the byte position, which depends on how the sheet was packed.
    EXPECT_EQ(text.substr(0, text.find("(byte ")),
              "NOT verified: 1 difference from the lists of seed 5000:\n"
              "page 2: the text agrees with the lists of seed 5000, but Marlowen writes other "
              "bytes for what this sheet prints ");
}

// Only the version and build that wrote a PDF write it again byte for byte:
// a PDF of another is named as such, with what its text shows.
TEST(verify_pdf, a_pdf_of_another_version_or_build_is_named_not_called_altered) {
    const std::string genuine = written(pdf_request());
    const std::string program = pdf_program();
    // The program's name and the space after it take nine characters. The rest, the version, is
    // replaced by as many nines, so the file keeps its length and its offsets.
    const std::string other_version = "Marlowen " + std::string(program.size() - 9, '9');
    const std::string cairo = pdf_library();
    // Done the same way: "cairo " takes six characters, and a version of six more becomes 999999.
    const std::string other_cairo = "cairo " + std::string(cairo.size() - 6, '9');
    struct Case {
        const char* what;
        std::string from, to;
        std::string reason;
    };
    // All three replacements keep the length. In the last one a second space makes up for /Subject
    // being one character shorter than /Keywords, so the record's key is gone while the rest stays
    // in place.
    const Case cases[] = {
        {"another version", program + ";", other_version + ";",
         "it was written by " + other_version + ", and this is " + program},
        {"another build of cairo", "(" + cairo + " ", "(" + other_cairo + " ",
         "it was written with " + other_cairo + ", and this " + program + " is built with " +
             cairo},
        {"no record", "/Keywords (", "/Subject  (", "it carries no record"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string pdf = genuine;
        replace_once(pdf, c.from, c.to);
        const VerifyReport report = verify_document(pdf);
        EXPECT_EQ(report.result, VerifyResult::Unproven) << verify_report_text(report);
        // The reason must come first; further text may follow it, such as what the PDF's text
        // shows.
        EXPECT_EQ(report.unproven.rfind(c.reason, 0), 0u) << report.unproven;
        const std::string text = verify_report_text(report);
        EXPECT_EQ(
            text.rfind("NOT verified: this PDF cannot be proven byte for byte here:\n" + c.reason,
                       0),
            0u)
            << text;
        EXPECT_EQ(text.find("forged"), std::string::npos);
        EXPECT_EQ(text.find("altered"), std::string::npos);
    }
    // Its text, where altered too, is still named.
    std::string altered = written(pdf_request());
    // The version is changed before the drawing is added, so the second edit starts from a file
    // that already names another version.
    replace_once(altered, program + ";", other_version + ";");
    altered = drawn_over(altered, 3, "BT 3 Tr /f-0-0 10 Tf 1 0 0 -1 300 300 Tm (99 *) Tj ET");
    const VerifyReport report = verify_document(altered);
    // A difference in the text outweighs the other version: the result is Differs, where the
    // version alone gives Unproven.
    EXPECT_EQ(report.result, VerifyResult::Differs) << verify_report_text(report);
    EXPECT_EQ(report.differences.front().page, 3) << verify_report_text(report);
}

// Every layout, font size and paper, with colours, writing space and
// obscuring both ways along the way: each proven byte for byte.
TEST(verify_pdf, genuine_pdfs_of_every_layout_font_and_paper_are_verified) {
    for (int layout = 0; layout < 2; ++layout)
        for (int font = 0; font < 3; ++font)
            for (const Paper paper : {Paper::Letter, Paper::A4}) {
                OutputOptions options;
                options.layout = kLayouts[layout];
                options.font_size = kFontSizes[font];
                options.paper = paper;
                // Colour is off for the middle font size only, writing space goes with portrait
                // and obscuring with A4. Each option is thus seen both ways in twelve PDFs,
                // without more loops.
                options.coloured = font != 1;
                options.writing_space = layout == 0;
                options.obscured = paper == Paper::A4;
                SCOPED_TRACE("layout " + std::to_string(layout) + " font " + std::to_string(font) +
                             (paper == Paper::A4 ? " A4" : " Letter"));
                const VerifyReport report = verify_document(written(pdf_request(options)));
                EXPECT_EQ(report.result, VerifyResult::Verified) << verify_report_text(report);
                // Layout, font and paper spread the entries over the sheets differently but don't
                // change their number.
                EXPECT_EQ(report.entries, 1570);
            }
}

// A proven PDF's record is what its sheets print: with a project, each list
// of the record must be a row of it, figure for figure.
TEST(verify_pdf, with_a_project_the_proven_lists_must_match_its_rows) {
    const std::string pdf = written(pdf_request());
    const DocumentRequest request = pdf_request();
    VerifyProject project;
    // Taken from the request that made the PDF, so the unchanged project agrees with it row by
    // row.
    project.rows = request.lists;
    project.project_id = "North Block";
    project.seed = "5000";
    EXPECT_EQ(verify_document(pdf, project).result, VerifyResult::Verified);

    struct Case {
        const char* what;
        std::function<void(VerifyProject&)> change;
        std::string note;
        // `printed` is the PDF's figure and `expected` the project's. Both are empty when a whole
        // list is absent from the project.
        std::string printed, expected;
    };
    const Case cases[] = {
        {"another N",
         [](VerifyProject& p) {
             // Rows are counted from 0, so this is list A. N alone changes, from 1500 to 1400.
             p.rows.set_cells(0, {"A", "SRS", "1400", "10", "Yes", "", "", ""});
         },
         "list \"A\" (SRS): N", "1500", "1400"},
        {"independent selection",
         [](VerifyProject& p) {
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
        // Works on a copy, so each case starts again from the project that matches.
        VerifyProject changed = project;
        c.change(changed);
        const VerifyReport report = verify_document(pdf, changed);
        EXPECT_EQ(report.result, VerifyResult::Differs) << verify_report_text(report);
        // One changed cell must give one difference and not set off others, for instance in the
        // entries drawn from it.
        EXPECT_EQ(report.difference_count, 1) << verify_report_text(report);
        if (report.differences.empty())
            continue;
        const VerifyDifference& d = report.differences.front();
        EXPECT_EQ(d.note, c.note);
        EXPECT_EQ(d.printed, c.printed);
        EXPECT_EQ(d.expected, c.expected);
        // Marks the difference as one against the project; the PDF itself is genuine in all these
        // cases.
        EXPECT_TRUE(d.from_project);
    }
}

// Hostile files end in seconds within bounded memory: what a reader would be
// given to extract their text is judged first against what Marlowen writes.
// One that keeps a genuine record is not verified, its text not read; one
// without is refused.
TEST(verify_pdf, hostile_pdfs_are_judged_before_a_reader_is_given_them) {
    const std::string genuine = written(pdf_request());
    struct Case {
        const char* what;
        std::function<std::string()> make;
        VerifyResult result;
        // Searched for in the whole report text, so it may stand in a refusal or in a note.
        const char* why; // in the refusal or the first difference's note
    };
    const Case cases[] = {
        {"five million nested q in 20 KB",
         [&] {
             PdfObjects o(genuine);
             const int contents = o.contents(1);
             // 500 nested q repeated 10,000 times make the five million. The data is already
             // packed, so it goes straight into the object; set_stream would need it unpacked in
             // memory.
             o.text[contents] = "<< /Length 0 /Filter /FlateDecode >>\nstream\n" +
                                deflated_repeat(nested_q(500), 10000) + "\nendstream\n";
             return o.pdf();
         },
         VerifyResult::Differs, "nests more than 16 deep"},
        {"one 256 MB stream shared by 1,000 sheets",
         [&] {
             PdfObjects o(genuine);
             const int contents = o.contents(1);
             std::string line;
             // Adds a line of 14 bytes until there are at least 65,536, which takes 4,682 lines or
             // 65,548 bytes. Divided into 256 MB that gives 4,095 repeats, just under the full
             // size.
             while (line.size() < (1 << 16))
                 line += "0 0 m 1 1 l S\n";
             o.text[contents] = "<< /Length 0 /Filter /FlateDecode >>\nstream\n" +
                                deflated_repeat(line, (256u << 20) / line.size()) + "\nendstream\n";
             const std::string page = o.text[o.page(1)];
             const int pages = o.object_of("<< /Type /Pages\n");
             std::string kids;
             // Each added page is a copy of sheet 1 and points to the same content stream. With
             // sheet 1 itself that makes 1,000 sheets for one drawing.
             for (int k = 0; k < 999; ++k)
                 kids += std::to_string(o.add(page)) + " 0 R ";
             replace_once(o.text[pages], "/Kids [ ", "/Kids [ " + kids);
             std::string& tree = o.text[pages];
             const size_t count_at = tree.find("/Count ") + 7;
             // Reading the number and writing it again gives its digits alone, and so how many
             // characters to replace. The five sheets of the genuine file become 1004.
             const std::string count = std::to_string(std::stoi(tree.substr(count_at)));
             tree.replace(count_at, count.size(), std::to_string(std::stoi(count) + 999));
             return o.pdf();
         },
         VerifyResult::Differs, "sheets share one drawing"},
        {"the same 256 MB stream drawn by one sheet",
         [&] {
             PdfObjects o(genuine);
             std::string line;
             while (line.size() < (1 << 16))
                 line += "0 0 m 1 1 l S\n";
             // With one sheet for the stream, the rule on shared drawings doesn't apply, and the
             // limit on the unpacked size has to stop it.
             o.text[o.contents(1)] = "<< /Length 0 /Filter /FlateDecode >>\nstream\n" +
                                     deflated_repeat(line, (256u << 20) / line.size()) +
                                     "\nendstream\n";
             return o.pdf();
         },
         VerifyResult::Differs, "inflates to more than"},
        {"100,000 sheets in object streams",
         [] { return shared_drawing_pdf(100000, deflated_repeat(kHeading, 1), true); },
         VerifyResult::Refused, "/ObjStm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string hostile = c.make();
        const VerifyReport report = verify_document(hostile);
        const std::string text = verify_report_text(report);
        EXPECT_EQ(report.result, c.result) << text;
        EXPECT_NE(text.find(c.why), std::string::npos) << text;
        // A refused file gets no verdict on its text, so this sentence is looked for only where
        // the record was kept.
        if (c.result == VerifyResult::Differs) {
            EXPECT_NE(text.find("its text is not as Marlowen writes it"), std::string::npos)
                << text;
        }
    }
}
