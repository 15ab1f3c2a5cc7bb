/*
 * Chooses the output run by the path alone, so a file really named "-" has to be given as ./-.
 */
#include "cli/output_target.h"

OutputRunReport write_output(const std::string& path, const DocumentRequest& request,
                             const PreparedDocument& prepared) {
    if (path == "-")
        return run_output_to_standard_output(request, prepared);
    return run_output_to_path(path, request, prepared);
}
