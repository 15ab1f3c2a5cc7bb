/*
 * Serves files from .chm archives to wxFileSystem. OpenFile splits a location into the archive's
 * path and an entry name, and answers the book name with generated project text instead of a
 * stored entry. Register has to run before wxFileSystem can use the handler.
 */
#include "app/my_chm_fs_handler_ui.h"

#include <wx/mstream.h>
#include <wx/uri.h>

#include "help/chm_archive.h"

namespace {

const char kProtocol[] = "mchm";
const char kBookName[] = "/book.hhp";

} // namespace

bool MyChmFSHandler::CanOpen(const wxString& location) {
    return GetProtocol(location) == kProtocol;
}

wxFSFile* MyChmFSHandler::OpenFile(wxFileSystem&, const wxString& location) {
    const wxString chm_path = wxFileSystem::URLToFileName(GetLeftLocation(location)).GetFullPath();
    const std::string archive(chm_path.fn_str());
    // Escapes such as "%20" are decoded before the name is normalized, so the comparison and the
    // archive lookup both use the plain form.
    const std::string name =
        normalize_chm_name(std::string(wxURI::Unescape(GetRightLocation(location)).utf8_str()));

    std::optional<std::string> bytes;
    if (name == kBookName) {
        if (const std::optional<ChmBookInfo> info = read_chm_book_info(archive))
            bytes = chm_book_project_text(*info);
    } else {
        bytes = read_chm_entry(archive, name);
    }
    if (!bytes)
        return nullptr;

    wxMemoryOutputStream buffer;
    buffer.Write(bytes->data(), bytes->size());
    // The input stream takes its own copy of the data, so it outlives `buffer` and `bytes`; the
    // wxFSFile owns the stream.
    return new wxFSFile(new wxMemoryInputStream(buffer), location, GetMimeTypeFromExt(location),
                        GetAnchor(location), wxDateTime::Now());
}

wxString MyChmFSHandler::BookLocation(const wxString& chm_path) {
    return wxFileSystem::FileNameToURL(wxFileName(chm_path)) + "#" + kProtocol + ":" + kBookName;
}

void MyChmFSHandler::Register() {
    static bool registered = false;
    if (!registered) {
        // wxFileSystem takes ownership of the handler, and the flag keeps later calls from adding
        // another.
        wxFileSystem::AddHandler(new MyChmFSHandler);
        registered = true;
    }
}
