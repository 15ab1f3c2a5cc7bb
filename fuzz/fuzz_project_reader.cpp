// Any bytes must load or be refused without a crash, and whatever was loaded must survive
// a save and a second load unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/text_encoding.h"
#include "project/project_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string raw(reinterpret_cast<const char*>(data), size);
    // Read the bytes as they are and as valid UTF-8.
    for (const std::string& bytes : {raw, to_utf8_lenient(raw)}) {
        for (ProjectFileForm form : {ProjectFileForm::Comma, ProjectFileForm::Tab}) {
            const LoadedProject loaded = read_project_text(bytes, form);
            if (!loaded.refusal.empty())
                continue;
            const Project project{loaded.project_id.value_or(""), loaded.seed.value_or(""),
                                  loaded.rows.definitions()};
            const LoadedProject again = read_project_text(project_file_text(project, form), form);
            if (again.rows != loaded.rows)
                std::abort();
            if (!loaded.rows.empty() &&
                (again.project_id != project.project_id || again.seed != project.seed))
                std::abort();
        }
    }
    return 0;
}
