#pragma once

#include <optional>
#include <string>

// Reading a compiled HTML help file (.chm) through libchm.

// What the help file says about itself (its #SYSTEM record): the names of the
// contents and index files inside it, the page to open first and its title.
struct ChmBookInfo {
    std::string title;
    std::string contents_file;
    std::string index_file;
    std::string default_topic;
};

// Nothing when the file is missing or is not a compiled help file.
std::optional<ChmBookInfo> read_chm_book_info(const std::string& chm_path);

// The bytes of one file inside the archive, named from its root ("/html/a.html").
std::optional<std::string> read_chm_entry(const std::string& chm_path, const std::string& name);

// An HTML help project file (.hhp) text naming the book's contents, index and
// default topic, so the toolkit's help viewer can read the book.
std::string chm_book_project_text(const ChmBookInfo& info);

// "html/../a.html", "./a.html" and "a.html" all name "/a.html".
std::string normalize_chm_name(const std::string& name);
