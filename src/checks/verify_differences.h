#pragma once

#include <utility>

#include "checks/verify.h"

namespace verifying {

// The differences found, the first kVerifyDifferencesShown kept in the
// report and all of them counted.
class Differences {
public:
    explicit Differences(VerifyReport& report) : m_report(report) {}
    void add(VerifyDifference difference) {
        ++m_report.difference_count;
        if (m_report.differences.size() < kVerifyDifferencesShown)
            m_report.differences.push_back(std::move(difference));
    }
    // Differences found beyond those that could be shown.
    void count(int64_t more) { m_report.difference_count += more; }
    bool any() const { return m_report.difference_count > 0; }
    // How many more can be shown in full.
    size_t room() const { return kVerifyDifferencesShown - m_report.differences.size(); }

private:
    VerifyReport& m_report;
};

} // namespace verifying
