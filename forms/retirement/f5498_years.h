// The texts of the 5498 family that name the year after the program's tax
// year, made at compile time: box 11's caption ("11 Check if RMD for
// 2025"), the control report's RMD line and the 5498-SA's box captions
// that name both years.
//
// Constant data; any thread.
#pragma once

#include "quillory/tax_year.h"

#include <array>
#include <string_view>

namespace forms::retirement {

namespace f5498_years {
inline constexpr std::string_view kRmdCaptionHead = "11 Check if RMD for ";
inline constexpr std::string_view kRmdLineHead = "*** RMD FOR ";
inline constexpr std::string_view kRmdLineTail = " ***";
inline constexpr std::string_view kSaBox1Head = "1 Employee or self-employed\nperson's Archer MSA contrib.\nmade in ";
inline constexpr std::string_view kComma = ", ";
inline constexpr std::string_view kFor = " for ";
inline constexpr std::string_view kSaBox2Head = "2 Total contributions made in ";
inline constexpr std::string_view kSaBox3Head = "3 Total HSA or Archer MSA contrib. made in ";
} // namespace f5498_years

using quillory::kNextTaxYear;

// Box 11's caption.
inline constexpr std::string_view kRmdCaption = quillory::kJoined<f5498_years::kRmdCaptionHead, kNextTaxYear>;
// The control report's line of a return with box 11 checked.
inline constexpr std::string_view kRmdReportLine =
    quillory::kJoined<f5498_years::kRmdLineHead, kNextTaxYear, f5498_years::kRmdLineTail>;

// The 5498-SA's captions of boxes 1 to 3 (box 2 on one line: the window
// has no room for a second).
inline constexpr std::string_view kSaBox1Caption =
    quillory::kJoined<f5498_years::kSaBox1Head, quillory::kTaxYear, f5498_years::kComma, kNextTaxYear,
                      f5498_years::kFor, quillory::kTaxYear>;
inline constexpr std::string_view kSaBox2Caption = quillory::kJoined<f5498_years::kSaBox2Head, quillory::kTaxYear>;
inline constexpr std::string_view kSaBox3Caption =
    quillory::kJoined<f5498_years::kSaBox3Head, kNextTaxYear, f5498_years::kFor, quillory::kTaxYear>;

} // namespace forms::retirement
