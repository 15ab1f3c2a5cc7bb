#include "app/char_filters.h"

namespace {

wxTextValidator MakeFilter(const wxString& chars) {
    wxArrayString includes;
    for (wxUniChar c : chars)
        includes.Add(wxString(c));
    wxTextValidator filter(wxFILTER_INCLUDE_CHAR_LIST);
    filter.SetIncludes(includes);
    return filter;
}

} // namespace

wxTextValidator MakeIdFilter() {
    return MakeFilter("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ- ._");
}

wxTextValidator MakeNumberFilter() {
    return MakeFilter("0123456789-");
}
