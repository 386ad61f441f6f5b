// The lowest and highest case forms of 1252 texts (see ansi_case_forms.h).
#include "engine/foundation/types/ansi_case_forms.h"

#include "platform/text/collation.h"

#include <array>
#include <string_view>

namespace zod {
namespace {

struct CaseFormTables {
    std::array<uint8_t, 256> Lowest{};
    std::array<uint8_t, 256> Highest{};
};

int CompareOneCharTexts(uint8_t x, uint8_t y, bool ignoreCase) {
    const char a = static_cast<char>(x);
    const char b = static_cast<char>(y);
    return platform::CompareAnsi(std::string_view(&a, 1), std::string_view(&b, 1), ignoreCase);
}

// For every byte, the first and the last byte in the case-sensitive order
// among the bytes the collation finds equal to it when case is ignored.
CaseFormTables MakeCaseFormTables() {
    CaseFormTables tables;
    for (int b = 1; b < 256; ++b) {
        const auto byte = static_cast<uint8_t>(b);
        uint8_t lowest = byte;
        uint8_t highest = byte;
        for (int c = 1; c < 256; ++c) {
            const auto other = static_cast<uint8_t>(c);
            if (CompareOneCharTexts(other, byte, true) != 0) continue;
            if (CompareOneCharTexts(other, lowest, false) < 0) lowest = other;
            if (CompareOneCharTexts(other, highest, false) > 0) highest = other;
        }
        tables.Lowest[byte] = lowest;
        tables.Highest[byte] = highest;
    }
    return tables;
}

const CaseFormTables& CaseForms() {
    static const CaseFormTables tables = MakeCaseFormTables();
    return tables;
}

void MapCaseForms(uint8_t* text, std::size_t limit, const std::array<uint8_t, 256>& forms) {
    for (std::size_t i = 0; i < limit && text[i] != 0; ++i) text[i] = forms[text[i]];
}

} // namespace

uint8_t LowestCaseFormOf(uint8_t byte) { return CaseForms().Lowest[byte]; }

uint8_t HighestCaseFormOf(uint8_t byte) { return CaseForms().Highest[byte]; }

void ToLowestCaseForm(uint8_t* text, std::size_t limit) { MapCaseForms(text, limit, CaseForms().Lowest); }

void ToHighestCaseForm(uint8_t* text, std::size_t limit) { MapCaseForms(text, limit, CaseForms().Highest); }

} // namespace zod
