// The export field lists kept between uses of the export options dialog
// (export_options_dialog.h): each export names its lists ("Client",
// "Recipient", a form name) and they lie in the settings store below the
// program's key "QUILLORY", section "Export\RA2024\" + name, as two string
// values of comma text (datamodel/comma_text.h): "SrcList" the available
// fields, "DstList" the selected ones in export order. "?" stands for a
// list never stored.
//
// Every export uses the one pair LoadExportFieldLists (before showing the
// dialog) and StoreExportFieldLists (when the export starts); the other
// functions are their steps.
//
// One user-interface thread, as the store.
#pragma once

#include <string>
#include <string_view>

namespace platform::settings {
class SettingsStore;
} // namespace platform::settings

namespace clients {

class TfmExportOptions;

inline constexpr std::string_view kExportListAvailableValue = "SrcList";
inline constexpr std::string_view kExportListSelectedValue = "DstList";

// The section of the lists `name`: "Export\RA2024\" + name.
std::string ExportListSection(std::string_view name);

// The two comma texts as stored; "?" for a list never stored.
struct StoredExportLists {
    std::string Available = "?";
    std::string Selected = "?";
};

// The lists stored under `name`. A value that is missing, not a string, or
// that cannot be reached (a name that makes a malformed key path) reads as
// "?". Never raises.
StoredExportLists ReadExportLists(platform::settings::SettingsStore& store, std::string_view name);

// Writes both comma texts under `name` and the store's file. When that
// fails, writes "?" to both values instead (so that no half-written pair
// is read back later), as far as that succeeds. Answers whether the lists
// themselves were stored; never raises.
bool WriteExportLists(platform::settings::SettingsStore& store, std::string_view name,
                      std::string_view available, std::string_view selected);

// Loads the lists stored under `name` into `dialog` (SetSelectedFields,
// SetAvailableFields): a list never stored, or one that cannot be read,
// leaves the dialog's list as it is.
void LoadExportFieldLists(platform::settings::SettingsStore& store, std::string_view name, TfmExportOptions& dialog);

// Stores the dialog's lists (GetAvailableFields, GetSelectedFields) under
// `name`, as WriteExportLists does.
bool StoreExportFieldLists(platform::settings::SettingsStore& store, std::string_view name,
                           const TfmExportOptions& dialog);

} // namespace clients
