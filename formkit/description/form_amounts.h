// Amounts as the printed forms show them: an amount written with a picture
// format of the windowing library's float formats, then the texts of the
// form fill and of the values on preprinted forms, with the zero rules of
// the printing preferences (PrefSuppressZero, PrintCorrected).
//
// Pure functions; safe from any thread.
#pragma once

#include "platform/base/currency.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace datamodel {
struct ProgramValues;
} // namespace datamodel

namespace formkit {

// `amount` written with the picture `format`: up to three sections split by
// ";" (positive; negative; zero). A negative amount takes the second
// section with its absolute value when there is one, else the first with a
// leading "-"; an amount that is zero at the section's decimals takes the
// third section when it is not empty. In a section "0" is a digit that is
// always written, "#" one written only when significant, "." the decimal
// point, "," anywhere asks for thousands separators, text between quotes
// (single or double) and every other character is written as it stands.
// Digits beyond the places before the point are written at the first
// place; the amount is rounded to the section's decimals, halves away from
// zero. ("0000000000.00;(000000000.00)", 1234.5) gives "0000001234.50".
std::string FormatAmountPicture(std::string_view format, platform::Currency amount);

// A picture split into its sections and read once, for a run that writes
// many amounts with it (a print job writes one per box of every return).
class AmountPicture {
public:
    explicit AmountPicture(std::string_view format = {});

    std::string_view Format() const noexcept { return format_; }
    // FormatAmountPicture(Format(), amount), appended to `out`.
    void Append(std::string& out, platform::Currency amount) const;
    // The same with its leading zeros blanked (SuppressLeadingZeros): what
    // FormatAmount writes for an amount it shows.
    void AppendText(std::string& out, platform::Currency amount) const;

    // What one section asks for; its text is Format() from `begin`.
    struct Section {
        uint32_t begin = 0;
        uint32_t size = 0;
        int intPlaces = 0;     // "0" and "#" before the point
        int firstIntZero = -1; // index among them of the first "0"
        int fracPlaces = 0;    // "0" and "#" after the point
        int lastFracZero = -1; // index among them of the last "0"
        bool grouped = false;  // a "," asks for thousands separators
        bool plain = false;    // only "0", "#", "," and at most one "."
    };

private:
    std::string format_;
    std::array<Section, 3> sections_{};
    std::size_t count_ = 0;
};

// The zero rules of printed amounts: PrefSuppressZero and PrintCorrected.
struct AmountZeroRules {
    bool SuppressZero = true;
    bool PrintCorrected = false;
};
AmountZeroRules ZeroRulesOf(const datamodel::ProgramValues& program);

// The text of an amount for a token or a preprinted position: empty when
// `amount` is 0, PrefSuppressZero is set and PrintCorrected is not;
// otherwise SuppressLeadingZeros of the amount written with `format`.
std::string FormatAmount(const AmountZeroRules& rules, std::string_view format, platform::Currency amount);
std::string FormatAmount(const datamodel::ProgramValues& program, std::string_view format, platform::Currency amount);
// As FormatAmount, except that a zero amount is written when `showZero`
// or PrintCorrected is set, whatever PrefSuppressZero says.
std::string FormatAmountEx(const AmountZeroRules& rules, std::string_view format, bool showZero,
                           platform::Currency amount);
std::string FormatAmountEx(const datamodel::ProgramValues& program, std::string_view format, bool showZero,
                           platform::Currency amount);
// Empty unless `amount` or `other` is not 0; then the suppressed written
// `amount` (`other` only decides whether a zero amount is written: the
// previously reported / correct pairs).
std::string FormatAmountIfEither(std::string_view format, platform::Currency other, platform::Currency amount);

// The picture of a form's previously reported / correct pair of amounts:
// eleven digits before the point.
inline constexpr std::string_view kPairAmountPicture = "00000000000.00;(0000000000.00)";

} // namespace formkit
