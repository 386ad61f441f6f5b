// Nudge offsets: the per-form shift of computer-drawn forms, in steps of
// 1/32 inch, kept in the settings store below the program's key
// ("QUILLORY") in the section "Nudge\RA2024\<form name>", values
// "OHOffset" (horizontal) and "OVOffset" (vertical), each stored as
// decimal text. The run's current nudge is PrefOHOffset and PrefOVOffset
// of datamodel::ProgramValues; these functions move one form's nudge
// between the store and those two variables. The main window's
// LoadNudgeOffsets and SaveNudgeOffsets and the nudge window use them.
//
// One user-interface thread, as the store.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace datamodel {
struct ProgramValues;
} // namespace datamodel

namespace platform::settings {
class SettingsStore;
} // namespace platform::settings

namespace shell {

// The largest nudge either way, in steps; a value beyond it counts as 0.
inline constexpr int32_t kMaxNudgeSteps = 16;
// Steps per inch.
inline constexpr int32_t kNudgeStepsPerInch = 32;

inline constexpr std::string_view kNudgeHorizontalValue = "OHOffset";
inline constexpr std::string_view kNudgeVerticalValue = "OVOffset";

// The section of `formName` below the program's key:
// "Nudge\RA2024\" + formName.
std::string NudgeSection(std::string_view formName);

// `steps` when it lies from -16 to 16, else 0.
int32_t BoundedNudge(int32_t steps) noexcept;

// Reads the nudge of `formName` into PrefOHOffset and PrefOVOffset: a
// missing value (or one that is not an integer) reads as 0. A value that
// cannot be read (stored with a type other than text) leaves its variable
// as it was. Either way each variable that then lies outside -16 to 16 is
// set to 0. Never raises for the stored values.
void LoadNudgeOffsets(platform::settings::SettingsStore& store, datamodel::ProgramValues& program,
                      std::string_view formName);

// Sets PrefOHOffset and PrefOVOffset to 0 where they lie outside -16 to 16,
// then writes both for `formName` and writes the store's file. Raises
// ERegistryException when the section cannot be created (a form name
// that makes a malformed key path), EInOutError when the store's file
// cannot be written.
void SaveNudgeOffsets(platform::settings::SettingsStore& store, datamodel::ProgramValues& program,
                      std::string_view formName);

} // namespace shell
