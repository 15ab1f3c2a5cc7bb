#pragma once
// Hostile PDFs made as an adversary would, small files that cost a PDF
// reader hours or all the memory: for the tests and the benchmark of verify.
#include <zlib.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

// `chunk` repeated `times`, deflated without ever holding the whole: how a
// small file carries a stream that inflates to hundreds of megabytes.
inline std::string deflated_repeat(const std::string& chunk, size_t times) {
    z_stream z{};
    deflateInit(&z, Z_BEST_COMPRESSION);
    std::string out;
    std::vector<unsigned char> buffer(1 << 16);
    for (size_t k = 0; k <= times; ++k) {
        const bool last = k == times;
        z.next_in = last ? nullptr : reinterpret_cast<Bytef*>(const_cast<char*>(chunk.data()));
        z.avail_in = last ? 0 : static_cast<uInt>(chunk.size());
        do {
            z.next_out = buffer.data();
            z.avail_out = static_cast<uInt>(buffer.size());
            deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            out.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - z.avail_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    return out;
}

// `depth` graphics states saved one inside the other.
inline std::string nested_q(int depth) {
    std::string nested;
    for (int k = 0; k < depth; ++k)
        nested += "q\n";
    return nested;
}

// A drawing of one heading.
constexpr const char* kHeading =
    "BT /F1 10 Tf 72 720 Td (Project: P - List: A - Page 1 of 1) Tj ET";

// A PDF of `sheets` sheets that all draw one stream, given deflated (so it
// may inflate to far more than the file holds). With `object_stream` the
// page objects lie in one object stream, found through a cross-reference
// stream: under a megabyte for a hundred thousand sheets; otherwise every
// object lies in the file, found through a table.
inline std::string shared_drawing_pdf(int sheets, const std::string& drawing, bool object_stream) {
    const int pages = 2, font = 3, first_page = 4;
    const int content = first_page + sheets, info = content + 1, catalog = info + 1,
              packed_at = catalog + 1, xref = packed_at + 1;
    std::vector<std::pair<int, std::string>> bodies;
    std::string kids;
    for (int k = 0; k < sheets; ++k)
        kids += std::to_string(first_page + k) + " 0 R ";
    bodies.emplace_back(pages, "<< /Type /Pages /Kids [ " + kids + "] /Count " +
                                   std::to_string(sheets) + " >>");
    bodies.emplace_back(font, "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>");
    for (int k = 0; k < sheets; ++k)
        bodies.emplace_back(first_page + k,
                            "<< /Type /Page /Parent 2 0 R /MediaBox [ 0 0 612 792 ] /Contents " +
                                std::to_string(content) +
                                " 0 R /Resources << /Font << /F1 3 0 R >> >> >>");
    std::string pdf = "%PDF-1.5\n";
    std::map<int, size_t> offsets;
    const auto object = [&](int number, const std::string& body) {
        offsets[number] = pdf.size();
        pdf += std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
    };
    const auto stream = [](const std::string& dictionary, const std::string& packed) {
        return "<< " + dictionary + " /Length " + std::to_string(packed.size()) +
               " /Filter /FlateDecode >>\nstream\n" + packed + "\nendstream";
    };
    object(content, stream("", drawing));
    object(info, "<< /Creator (Marlowen) >>");
    object(catalog, "<< /Type /Catalog /Pages 2 0 R >>");
    if (!object_stream) {
        for (const auto& [number, body] : bodies)
            object(number, body);
        const size_t table = pdf.size();
        pdf += "xref\n0 " + std::to_string(catalog + 1) + "\n0000000000 65535 f \n";
        for (int number = 1; number <= catalog; ++number) {
            char entry[32];
            std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offsets[number]);
            pdf += entry;
        }
        return pdf + "trailer\n<< /Size " + std::to_string(catalog + 1) + " /Root " +
               std::to_string(catalog) + " 0 R /Info " + std::to_string(info) +
               " 0 R >>\nstartxref\n" + std::to_string(table) + "\n%%EOF\n";
    }
    std::string header, objects;
    std::map<int, uint32_t> index_in_stream;
    for (const auto& [number, body] : bodies) {
        index_in_stream[number] = static_cast<uint32_t>(index_in_stream.size());
        header += std::to_string(number) + " " + std::to_string(objects.size()) + " ";
        objects += body + "\n";
    }
    object(packed_at, stream("/Type /ObjStm /N " + std::to_string(bodies.size()) + " /First " +
                                 std::to_string(header.size()),
                             deflated_repeat(header + objects, 1)));
    // Entries of 1 + 4 + 4 bytes: type, offset or object stream, index.
    std::string entries;
    const auto entry = [&](int type, uint32_t field, uint32_t index) {
        entries += static_cast<char>(type);
        for (const uint32_t value : {field, index})
            for (int shift = 24; shift >= 0; shift -= 8)
                entries += static_cast<char>((value >> shift) & 0xFF);
    };
    offsets[xref] = pdf.size();
    for (int number = 0; number <= xref; ++number) {
        if (number == 0)
            entry(0, 0, 0xFFFF);
        else if (offsets.count(number))
            entry(1, static_cast<uint32_t>(offsets[number]), 0);
        else
            entry(2, static_cast<uint32_t>(packed_at), index_in_stream[number]);
    }
    object(xref, stream("/Type /XRef /W [ 1 4 4 ] /Size " + std::to_string(xref + 1) + " /Root " +
                            std::to_string(catalog) + " 0 R /Info " + std::to_string(info) + " 0 R",
                        deflated_repeat(entries, 1)));
    return pdf + "startxref\n" + std::to_string(offsets[xref]) + "\n%%EOF\n";
}
