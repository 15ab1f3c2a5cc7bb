#pragma once

#include <cstdio>
#include <string>
#include <vector>

// A PDF made by hand from its objects' bodies, numbered from 1 in the order
// given, with its cross-reference table and a trailer holding `trailer`
// beside /Size (the catalog as object 1: "/Root 1 0 R").
inline std::string pdf_of_objects(const std::vector<std::string>& objects,
                                  const std::string& trailer = "/Root 1 0 R") {
    std::string pdf = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    for (size_t k = 0; k < objects.size(); ++k) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(k + 1) + " 0 obj\n" + objects[k] + "\nendobj\n";
    }
    const size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const size_t offset : offsets) {
        char entry[32];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        pdf += entry;
    }
    return pdf + "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " " + trailer +
           " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
}
