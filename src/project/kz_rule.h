#pragma once

#include <string>

// The KZ rule of the 3P add. Given the current texts of the "Desired KZ",
// "Expected Sum of the KPI's" and "Desired Number of 3P Samples" fields,
// returns the text the KZ field holds afterwards (it is also the row's
// Freq/KZ cell): the typed KZ when the KPI figures sum to 0 or less and the
// KZ field is not empty, otherwise sum / n3P truncated toward zero ("0" for
// a non-finite quotient; saturated at the 32-bit limits).
std::string apply_kz_rule(const std::string& kz_text, const std::string& sum_kpi_text,
                          const std::string& n3p_text);
