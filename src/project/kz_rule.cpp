#include "project/kz_rule.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "common/cell_numbers.h"

namespace {

// A double beyond the float range becomes an infinity, as the hardware
// conversion gives, without the cast that C++ leaves undefined there.
float to_single(double value) {
    if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max())
        return value > 0 ? std::numeric_limits<float>::infinity()
                         : -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

} // namespace

std::string apply_kz_rule(const std::string& kz_text, const std::string& sum_kpi_text,
                          const std::string& n3p_text) {
    // Single precision on purpose: a derived KZ must match what earlier
    // releases derived from the same figures (2^24 + 1 reads as 2^24).
    const float sum_kpi = to_single(parse_cell_double(sum_kpi_text));
    const float n3p = to_single(parse_cell_double(n3p_text));

    std::string kz = kz_text;
    if (sum_kpi + n3p > 0.0f)
        kz.clear();
    if (!kz.empty())
        return kz;

    const double quotient = static_cast<double>(sum_kpi) / static_cast<double>(n3p);
    int32_t value;
    if (!std::isfinite(quotient))
        value = 0;
    else if (quotient >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        value = std::numeric_limits<int32_t>::max();
    else if (quotient <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        value = std::numeric_limits<int32_t>::min();
    else
        value = static_cast<int32_t>(quotient); // truncates toward zero
    return std::to_string(value);
}
