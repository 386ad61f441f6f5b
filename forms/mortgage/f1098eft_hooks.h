// What the 1098-F and 1098-T windows do beyond their descriptions (the
// 1098-E needs nothing of its own).
//
// 1098-F: at every post (the user's, an import's, printing's and a
// restore's) box 9's code is cleaned up: upper-cased, then only the letters
// A to E are kept, each once, in the order typed.
//
// 1098-T: the half-time and graduate flags of a new return start as those
// of the return last posted in the window (at its opening: of the last
// return in natural order), whatever the preference to repeat addresses
// says; Verify names a negative adjustment (box 4 or 6) and a student
// marked neither half-time nor graduate; File > "Student Instructions..."
// (shown only while forms are drawn by the program) edits the filer's
// additional copy B instructions, which print as the "~INS1" to "~INS25"
// lines of the form image.
//
// Constant objects; the user-interface thread.
#pragma once

#include "formkit/description/form_hooks.h"

#include <string>
#include <string_view>

namespace forms::mortgage {

// The letters box 9 of the 1098-F takes.
inline constexpr std::string_view kBox9Letters = "ABCDE";

// `code` as box 9 stores it: upper-cased, only the letters of kBox9Letters,
// each at its first place.
std::string CleanBox9Code(std::string_view code);

// The 1098-T's Verify texts.
inline constexpr std::string_view kAdjustmentsNegative = "IRS assumes adjustments to be negative";
inline constexpr std::string_view kStudentIndicatorMissing =
    "A Half-time/Graduate student indicator has not been specified";

class Form1098FHooks final : public formkit::FormHooks {
public:
    void BeforePost(platform::TDataSet& record, const formkit::FormDescription& form, bool stampsOnly) const override;
};

class Form1098THooks final : public formkit::FormHooks {
public:
    void VerifyExtra(const formkit::RecordView& record, const formkit::FormDescription& form,
                     std::vector<std::string>& lines) const override;
    std::optional<std::string> TokenValue(const formkit::RecordView& record, const formkit::RecordView& client,
                                          const formkit::FormDescription& form,
                                          std::string_view token) const override;
    std::span<const formkit::FormMenuItem> MenuItems() const override;
    void Created(formkit::TTaxChild& window) const override;
    void NewRecord(formkit::TTaxChild& window, platform::TDataSet& record) const override;
    void Posted(formkit::TTaxChild& window, const formkit::RecordView& record) const override;
};

extern const Form1098FHooks k1098FHooks;
extern const Form1098THooks k1098THooks;

} // namespace forms::mortgage
