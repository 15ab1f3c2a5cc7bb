#pragma once

#include <algorithm>
#include <cstdint>

#include "checks/verify.h"
#include "documents/document.h"

namespace verifying {

// The caller's progress over the whole of verify, its stages (reading,
// writing again, comparing) each a share of it, in thousandths. Once told to
// stop it stays stopped, so every stage after ends at once.
class Stages {
public:
    explicit Stages(const VerifyProgress& progress) : m_progress(progress) {}
    void stage(uint64_t from, uint64_t to) {
        m_from = from;
        m_to = to;
    }
    // `done` of `total` of the current stage; false once stopped.
    bool at(uint64_t done, uint64_t total) {
        if (m_stopped || !m_progress)
            return !m_stopped;
        const uint64_t share = total == 0 ? 0 : (m_to - m_from) * std::min(done, total) / total;
        m_stopped = !m_progress(m_from + share, 1000);
        return !m_stopped;
    }
    bool stopped() const { return m_stopped; }
    // The current stage's progress, for a reader of pages or a writer.
    VerifyProgress stage_progress() {
        return [this](uint64_t done, uint64_t total) { return at(done, total); };
    }
    DocumentProgress writer_progress() {
        return [this](int64_t done, int64_t total) {
            return at(static_cast<uint64_t>(std::max<int64_t>(done, 0)),
                      static_cast<uint64_t>(std::max<int64_t>(total, 0)));
        };
    }

private:
    const VerifyProgress& m_progress;
    uint64_t m_from = 0;
    uint64_t m_to = 1000;
    bool m_stopped = false;
};

inline VerifyReport cancelled_report() {
    VerifyReport report;
    report.cancelled = true;
    report.refusal = "Verify was stopped before it came to a verdict.";
    return report;
}

} // namespace verifying
