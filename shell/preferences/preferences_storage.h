// Preferences storage: the main window's LoadSettings and SaveSettings as
// free functions. They move the user's preferences between the settings
// store (below the key "QUILLORY", one sub-key per section, every value a
// string) and the preference variables of the run's datamodel::ProgramValues
// (a parameter), plus the
// settings of two main-window components (balloon hints, focus colours)
// that the caller keeps in a ShellSettings and applies itself.
//
// Textual forms: Booleans "1"/"0", integers in decimal, print offsets as
// general decimal text with up to 15 significant digits ("0.5", "0",
// "-1.25"). Reading: a missing section or value gives the default; an
// integer that is not an integer gives the default; a Boolean is true when
// its integer is not 0; a byte keeps the low 8 bits (256 reads as 0).
//
// One user-interface thread, as the store.
#pragma once

#include "platform/settings/settings_store.h"
#include "quillory/tax_year.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace datamodel {
struct ProgramValues;
} // namespace datamodel

namespace platform::print {
class Printer;
} // namespace platform::print

namespace shell {

// The root key of the program's preferences, directly below the store's
// root, and the year tags used as value names and last parts of section
// paths: this year's build and the prior year's.
inline constexpr std::string_view kPreferencesRootKey = "QUILLORY";
inline constexpr std::string_view kYearTag = quillory::kYearDatabaseAlias;
inline constexpr std::string_view kPriorYearTag = quillory::kPriorYearTag;

// The section and value of the GDI print dialog's customer-layout switch
// (PrefCustomLayout). LoadSettings reads it; the print dialog writes it.
inline constexpr std::string_view kCustomLayoutPrefix = "Custom\\";
inline constexpr std::string_view kCustomLayoutSection = quillory::kJoined<kCustomLayoutPrefix, kYearTag>;
inline constexpr std::string_view kCustomLayoutValue = "CustomLayout";

// Colours are stored as the windowing library's colour integers: system
// colours are negative (0x80000000 + index), others 0x00BBGGRR.
inline constexpr int32_t kSystemColorInfoBackground = -16777192; // tooltip background
inline constexpr int32_t kSystemColorWindowText = -16777208;     // window text
inline constexpr int32_t kColorAqua = 16776960;                  // red 0, green 255, blue 255

// Font style bits of the stored "FontStyle" value.
inline constexpr int32_t kFontStyleStrikeOut = 1;
inline constexpr int32_t kFontStyleUnderline = 2;
inline constexpr int32_t kFontStyleItalic = 4;
inline constexpr int32_t kFontStyleBold = 8;

struct FontStyle {
    bool StrikeOut = false;
    bool Underline = false;
    bool Italic = false;
    bool Bold = false;

    // Only the four bits above count; others are ignored.
    static FontStyle FromBits(int32_t bits) noexcept;
    int32_t Bits() const noexcept;
    friend bool operator==(const FontStyle&, const FontStyle&) = default;
};

// The balloon-hint component's look.
struct BalloonHintSettings {
    int32_t Color = kSystemColorInfoBackground;
    std::string FontName = "MS Sans Serif";
    int32_t FontSize = 8; // points
    int32_t FontColor = kSystemColorWindowText;
    FontStyle Style;
    friend bool operator==(const BalloonHintSettings&, const BalloonHintSettings&) = default;
};

// The focus-colour component: the colours of the focused edit, and whether
// it colours at all (the caller applies Active through the component's
// setter, so that it starts or stops at once).
struct FocusColorSettings {
    int32_t BackgroundColor = kColorAqua;
    int32_t ForegroundColor = 0; // black
    bool Active = true;
    friend bool operator==(const FocusColorSettings&, const FocusColorSettings&) = default;
};

// What the main window applies after a load, and what a save takes from
// its components.
struct ShellSettings {
    BalloonHintSettings BalloonHint;
    FocusColorSettings FocusColor;
    // The main window's background picture shows (true-colour display and
    // PrefBackground). Set by LoadSettings; not stored.
    bool ShowBackground = true;
};

// The main window's state that LoadSettings consults and changes.
struct LoadSettingsRequest {
    // Read the customer-layout switch only. Cleared when LoadSettings
    // ends, also when it raises.
    bool ReloadCustomOnly = false;
    // Called with the stored prior-year database file, trimmed. Leave it
    // empty when the main window already has a prior-year database file:
    // the value is then not read.
    std::function<void(const std::string&)> SetPriorYearDatabaseFile;
};

// The windows whose geometry SaveSettings writes with the "Windows" group,
// when they exist.
struct StateCodesWindowState {
    int32_t Left = 0;
    int32_t Top = 0;
    bool Visible = false;
};

struct WindowsState {
    std::optional<StateCodesWindowState> StateCodes;
    // While the client management window exists: the form-type number of
    // the form window last in the main window's list of child windows, -1
    // when no form window is open. The window writes the rest of its
    // section itself.
    std::optional<int32_t> LastFormType;
};

// Reads every preference from `store` into `program` and `settings`. Missing or malformed values give the defaults and the
// corrections (MAPI and web mail never both on, print method "D", "G" or
// "L", VReg 0..75, W2Offset 0..3, printers that are no longer installed
// replaced by the selected one, a form's four offsets all 0 when one is not
// a number). The browser's download folder is taken only while
// PrefDownloadDirectory is empty. Raises ERegistryException when a value
// has a non-string type; the values read before it keep their new
// contents, those after it are unchanged. The caller refreshes its toolbar
// glyphs afterwards in any case.
// `printers` names the printers a stored printer name must be one of.
void LoadSettings(platform::settings::SettingsStore& store, platform::print::Printer& printers,
                  datamodel::ProgramValues& program, ShellSettings& settings, LoadSettingsRequest& request);

// Writes one group of preferences: "LastSession", "Desktop", "Windows",
// "Import", or "*" for Desktop, Windows and Import. The name is compared
// exactly; any other text writes nothing. Raises ERegistryException when a
// write fails, EInOutError when the store's file cannot be written.
void SaveSettings(platform::settings::SettingsStore& store, const datamodel::ProgramValues& program,
                  std::string_view section, const ShellSettings& settings, const WindowsState& windows = {});

// The stored text of a print offset: up to 15 significant digits, "." as
// the decimal point.
std::string OffsetText(long double value);

} // namespace shell
