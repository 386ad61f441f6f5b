// The reset of the PDF writer's settings in the user's settings store.
#include "shell/pdf_writer_settings.h"

#include "platform/settings/reg_ini_file.h"
#include "platform/settings/settings_store.h"

#include <array>
#include <string_view>
#include <utility>

namespace shell {
namespace {

constexpr std::string_view kPdfWriterRootKey = "Software";
constexpr std::string_view kPdfWriterSection = "RODURID";

// The neutral settings, in the order they are written.
constexpr std::array<std::pair<std::string_view, std::string_view>, 11> kPdfWriterNeutralValues = {{
    {"BypassSaveAs", "0"},
    {"OutputFile", ""},
    {"AddSecurity", "0"},
    {"Level", "1"},
    {"UserPassword", ""},
    {"MasterPassword", ""},
    {"Author", ""},
    {"Title", ""},
    {"Subject", ""},
    {"Creator", ""},
    {"Producer", ""},
}};

} // namespace

void ResetPdfWriterSettings(platform::settings::SettingsStore& store) {
    platform::settings::RegIniFile settings(store, kPdfWriterRootKey);
    for (const auto& [name, value] : kPdfWriterNeutralValues) settings.WriteString(kPdfWriterSection, name, value);
    settings.UpdateFile();
}

} // namespace shell
