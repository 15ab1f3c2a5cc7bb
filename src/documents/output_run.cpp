/*
 * Carries out one document write, to a path or to standard output, and turns the way it ended into
 * a result and a message. A path run without a prepared document prepares one first and then goes
 * through the prepared overload. Both destinations pass the same stream writer to a lower-level
 * write function, which answers for the file or descriptor while the writer remembers how the
 * document itself fared. The report is chosen from those two answers.
 */
#include "documents/output_run.h"

#include <cstring>
#include <new>

#include <unistd.h>

#include "common/safe_write.h"
#include "common/text_encoding.h"

namespace {

const char* const kOutOfMemory = "There was not enough memory to write the document.";

OutputRunReport report(OutputRunResult result, std::string message) {
    return OutputRunReport{result, std::move(message)};
}

// The stream writer both runs share: the document's own result and reason
// are kept for the report, and running out of memory gives up the write so
// that the file beside the target is removed.
struct DocumentWrite {
    const DocumentRequest& request;
    const PreparedDocument& prepared;
    const DocumentProgress& progress;
    // Starts as a failure, so a run in which the writer is never called cannot pass for a finished
    // document.
    DocumentResult result = DocumentResult::WriteFailed;
    std::string error;

    bool operator()(std::ostream& out) {
        try {
            result = write_prepared_document(out, request, prepared, error, progress);
        } catch (const std::bad_alloc&) {
            result = DocumentResult::WriteFailed;
            error = kOutOfMemory;
        }
        // The caller learns only true or false; the reason waits in result and error until gave_up
        // reads it.
        return result == DocumentResult::Written;
    }

    // Meant for a write that did not succeed. Written therefore ends as DocumentFailed too: the
    // document was complete, but the write around it was not.
    OutputRunReport gave_up() const {
        switch (result) {
        case DocumentResult::Written:
            break;
        case DocumentResult::Refused:
            return report(OutputRunResult::Refused, error);
        case DocumentResult::Cancelled:
            return report(OutputRunResult::Cancelled, "The output was cancelled.");
        case DocumentResult::WriteFailed:
            break;
        }
        return report(OutputRunResult::DocumentFailed, error);
    }
};

} // namespace

OutputRunReport run_output_to_path(const std::string& path, const DocumentRequest& request,
                                   const DocumentProgress& progress) {
    try {
        PreparedDocument prepared;
        std::string problem = prepare_document(request, prepared);
        // An empty string means the request passed. A refusal returns here, before the target path
        // is touched.
        if (!problem.empty())
            return report(OutputRunResult::Refused, std::move(problem));
        return run_output_to_path(path, request, prepared, progress);
    } catch (const std::bad_alloc&) {
        return report(OutputRunResult::DocumentFailed, kOutOfMemory);
    }
}

OutputRunReport run_output_to_path(const std::string& path, const DocumentRequest& request,
                                   const PreparedDocument& prepared,
                                   const DocumentProgress& progress) {
    try {
        DocumentWrite write{request, prepared, progress, DocumentResult::WriteFailed, {}};
        std::string file_error;
        SafeWriteDetails details;
        // The lambda holds write by reference because result and error are read from it
        // afterwards; a copied writer would keep them to itself.
        const SafeWriteResult written = write_file_safely(
            path, [&write](std::ostream& out) { return write(out); }, file_error, details);
        // Begins as DocumentFailed, the struct's default, so a value that matches no case is not
        // reported as success.
        OutputRunReport ended;
        switch (written) {
        case SafeWriteResult::Written:
            return report(OutputRunResult::Written, {});
        case SafeWriteResult::NotOpened:
            return report(OutputRunResult::NotOpened, message_text(file_error));
        case SafeWriteResult::GaveUp:
            ended = write.gave_up();
            break;
        case SafeWriteResult::Failed:
            // A cancelled document stays Cancelled even if the file layer also has an error text.
            // Otherwise that text decides, and only when it is empty does the document's own
            // reason stand in.
            ended = write.result == DocumentResult::Cancelled || file_error.empty()
                        ? write.gave_up()
                        : report(OutputRunResult::FileFailed, message_text(file_error));
            break;
        }
        // Only GaveUp and Failed come this far. The result chosen above is kept; the flag and, if
        // absent, the file's message are added to it.
        if (details.left_empty) {
            ended.left_empty = true;
            // The document's own reason alone would hide that the old file is gone.
            if (!file_error.empty() && ended.message.find(file_error) == std::string::npos)
                ended.message += "\n" + message_text(file_error);
        }
        return ended;
    } catch (const std::bad_alloc&) {
        return report(OutputRunResult::DocumentFailed, kOutOfMemory);
    }
}

OutputRunReport run_output_to_standard_output(const DocumentRequest& request,
                                              const PreparedDocument& prepared) {
    try {
        // write keeps a reference to this empty callback, so it is a local that lives as long as
        // write does.
        const DocumentProgress none;
        DocumentWrite write{request, prepared, none, DocumentResult::WriteFailed, {}};
        int err = 0;
        if (write_to_descriptor(
                STDOUT_FILENO, [&write](std::ostream& out) { return write(out); }, err))
            return report(OutputRunResult::Written, {});
        // A nonzero err is a descriptor failure and outranks the document's own reason; with err
        // at 0 the writer's stored result explains the stop.
        if (err)
            return report(OutputRunResult::FileFailed,
                          std::string("cannot write to standard output: ") + std::strerror(err));
        return write.gave_up();
    } catch (const std::bad_alloc&) {
        return report(OutputRunResult::DocumentFailed, kOutOfMemory);
    }
}
