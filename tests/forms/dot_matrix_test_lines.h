// What the dot-matrix tests compare printed bytes with: a line of texts at
// their 1-based columns ended by CR LF, runs of empty lines, and a return
// of made-up values for one form (a filer of three lines, amounts in whole
// cents, the Boolean columns named set), and the filer of a 1096 page.
#pragma once

#include "formkit/printing/dot_matrix_job.h"
#include "forms/common/form1099_roles.h"
#include "platform/base/currency.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace formkit::testing {

using DotValues = std::map<std::string, std::string, std::less<>>;

// One printed line: each (column, text) put at its 1-based column with
// blanks before it, then CR LF.
inline std::string DotLine(std::initializer_list<std::pair<int, std::string_view>> parts = {}) {
    std::string line;
    for (const auto& [column, text] : parts) {
        line.append(static_cast<std::size_t>(column - 1) - line.size(), ' ');
        line.append(text);
    }
    return line + "\r\n";
}

inline std::string DotEmptyLines(int count) {
    std::string lines;
    for (int i = 0; i < count; ++i) lines += "\r\n";
    return lines;
}

// A return as one form reads it; amounts are whole cents.
inline DotMatrixReturn DotReturnOf(DotValues texts, std::map<std::string, int64_t, std::less<>> cents = {},
                                   std::vector<std::string> flags = {}) {
    DotMatrixReturn values;
    values.Filer = {"ACME PAYER INC", "", "1 MAIN ST", "CHICAGO IL 60601", ""};
    values.FilerPhone = "Telephone: 312-555-0100";
    values.FilerTin = "36-1234567";
    values.TaxYear = "2024";
    values.Roles = forms::kForm1099Roles;
    values.StateLines = forms::kForm1099StateLineColumns;
    values.Text = [texts = std::move(texts)](std::string_view field) {
        const auto found = texts.find(field);
        return found != texts.end() ? found->second : std::string();
    };
    values.Amount = [cents = std::move(cents)](std::string_view field) {
        const auto found = cents.find(field);
        return platform::Currency::FromCents(found != cents.end() ? found->second : 0);
    };
    values.Flag = [flags = std::move(flags)](std::string_view field) {
        return std::find(flags.begin(), flags.end(), field) != flags.end();
    };
    return values;
}

// The filer of a 1096 page: a Chicago payer of three forms, 100.00
// withheld and 6,234.50 reported, its TIN of type `tinType`.
inline DotMatrixTransmittal DotMatrixTestFiler(std::string_view tinType) {
    DotMatrixTransmittal values;
    values.Name1 = "ACME PAYER INC";
    values.Street1 = "1 MAIN ST";
    values.City = "CHICAGO";
    values.State = "IL";
    values.Zip = "60601";
    values.Contact = "PAT DOE";
    values.Telephone = "312-555-0100";
    values.TINType = std::string(tinType);
    values.TIN = "361234567";
    values.FormCount = 3;
    values.TaxWithheld = platform::Currency::FromCents(10000);
    values.TotalReported = platform::Currency::FromCents(623450);
    return values;
}

} // namespace formkit::testing
