// Reading and writing the export field lists in the settings store (see
// export_options_dialog_lists.h).
#include "clients/export_options_dialog_lists.h"

#include "clients/export_options_dialog.h"
#include "platform/base/exception.h"
#include "platform/settings/reg_ini_file.h"
#include "platform/settings/settings_store.h"
#include "shell/preferences/preferences_storage.h"

namespace clients {

namespace export_options_dialog_lists {
namespace {

// First part of the section path. ExportListSection puts it before the year tag and the name, so
// the name "Client" gives Export\RA2024\Client.
constexpr std::string_view kExportSectionWord = "Export";

// Writes both values and the file; raises the store's error.
void PutExportLists(platform::settings::SettingsStore& store, const std::string& section,
                    std::string_view available, std::string_view selected) {
    // An error in any step passes straight to WriteExportLists. It can come after the first value
    // is written and before the second, which is why the caller has to deal with a half-written
    // pair.
    platform::settings::RegIniFile ini(store, shell::kPreferencesRootKey);
    ini.WriteString(section, kExportListAvailableValue, available);
    ini.WriteString(section, kExportListSelectedValue, selected);
    ini.UpdateFile();
}

} // namespace
} // namespace export_options_dialog_lists

// Reading and writing both build their path here, so they cannot disagree about the place. The
// name goes in as given; a backslash in it adds a further level to the path.
std::string ExportListSection(std::string_view name) {
    std::string section(export_options_dialog_lists::kExportSectionWord);
    section += '\\';
    section += shell::kYearTag;
    section += '\\';
    section += name;
    return section;
}

StoredExportLists ReadExportLists(platform::settings::SettingsStore& store, std::string_view name) {
    StoredExportLists lists;
    const std::string section = ExportListSection(name);
    // This outer try covers opening the key. When that fails, both lists keep the "?" that
    // StoredExportLists starts with.
    try {
        const platform::settings::RegIniFile ini(store, shell::kPreferencesRootKey);
        // Each value is read in a try of its own, so an unreadable "SrcList" does not cost the
        // caller a good "DstList". The text is assigned only after a successful read.
        const auto read = [&](std::string_view value, std::string& text) {
            try {
                text = ini.ReadString(section, value, TfmExportOptions::kNoStoredList);
            } catch (const platform::Exception&) {
                // Not a string: as if never stored.
            }
        };
        read(kExportListAvailableValue, lists.Available);
        read(kExportListSelectedValue, lists.Selected);
    } catch (const platform::Exception&) {
        // The program's key cannot be reached: nothing stored.
    }
    return lists;
}

bool WriteExportLists(platform::settings::SettingsStore& store, std::string_view name,
                      std::string_view available, std::string_view selected) {
    const std::string section = ExportListSection(name);
    try {
        export_options_dialog_lists::PutExportLists(store, section, available, selected);
        return true;
    } catch (const platform::Exception&) {
    }
    // The first attempt may have replaced one list and not the other, so both are overwritten,
    // whichever of them failed.
    try {
        export_options_dialog_lists::PutExportLists(store, section, TfmExportOptions::kNoStoredList,
                                                    TfmExportOptions::kNoStoredList);
    } catch (const platform::Exception&) {
        // Nothing more can be done: the next use reads what is there.
    }
    // The answer is false even when the "?" pair was written, because the caller's lists were not
    // stored.
    return false;
}

void LoadExportFieldLists(platform::settings::SettingsStore& store, std::string_view name,
                          TfmExportOptions& dialog) {
    const StoredExportLists lists = ReadExportLists(store, name);
    dialog.SetSelectedFields(lists.Selected);
    dialog.SetAvailableFields(lists.Available);
}

bool StoreExportFieldLists(platform::settings::SettingsStore& store, std::string_view name,
                           const TfmExportOptions& dialog) {
    return WriteExportLists(store, name, dialog.GetAvailableFields(), dialog.GetSelectedFields());
}

} // namespace clients
