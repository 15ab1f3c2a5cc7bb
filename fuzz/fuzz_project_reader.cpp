// Any bytes must load without a crash, and whatever was loaded must survive
// a save and a second load unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "project/project_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (ProjectFileForm form : {ProjectFileForm::Comma, ProjectFileForm::Tab}) {
        LoadedProject loaded = read_project_text(bytes, form);
        const Project project{loaded.project_id.value_or(""), loaded.seed.value_or(""), loaded.rows};
        const LoadedProject again = read_project_text(project_file_text(project, form), form);
        if (again.rows != loaded.rows)
            std::abort();
        if (!loaded.rows.empty() && (again.project_id != project.project_id || again.seed != project.seed))
            std::abort();
        loaded_text_to_utf8(loaded);
    }
    return 0;
}
