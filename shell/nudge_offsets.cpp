// Reading and writing one form's nudge offsets in the settings store.
#include "shell/nudge_offsets.h"

#include "datamodel/program_values.h"
#include "platform/base/exception.h"
#include "platform/settings/reg_ini_file.h"
#include "platform/settings/settings_store.h"
#include "shell/preferences/preferences_storage.h"

namespace shell {
namespace {

// The first part of the section: the nudge window's caption word.
constexpr std::string_view kNudgeSectionWord = "Nudge";

// Reads one value into `variable`; a value of the wrong type leaves it.
void NudgeReadValue(const platform::settings::RegIniFile& ini, const std::string& section, std::string_view name,
                    int32_t& variable) {
    try {
        variable = ini.ReadInteger(section, name, 0);
    } catch (const platform::Exception&) {
        // Unreadable: the variable keeps its value and is bounded below.
    }
}

} // namespace

std::string NudgeSection(std::string_view formName) {
    std::string section(kNudgeSectionWord);
    section += '\\';
    section += kYearTag;
    section += '\\';
    section += formName;
    return section;
}

int32_t BoundedNudge(int32_t steps) noexcept {
    return steps >= -kMaxNudgeSteps && steps <= kMaxNudgeSteps ? steps : 0;
}

void LoadNudgeOffsets(platform::settings::SettingsStore& store, datamodel::ProgramValues& program,
                      std::string_view formName) {
    try {
        const platform::settings::RegIniFile ini(store, kPreferencesRootKey);
        const std::string section = NudgeSection(formName);
        NudgeReadValue(ini, section, kNudgeHorizontalValue, program.PrefOHOffset);
        NudgeReadValue(ini, section, kNudgeVerticalValue, program.PrefOVOffset);
    } catch (const platform::Exception&) {
        // The program's key could not be opened: nothing was read.
    }
    program.PrefOHOffset = BoundedNudge(program.PrefOHOffset);
    program.PrefOVOffset = BoundedNudge(program.PrefOVOffset);
}

void SaveNudgeOffsets(platform::settings::SettingsStore& store, datamodel::ProgramValues& program,
                      std::string_view formName) {
    program.PrefOHOffset = BoundedNudge(program.PrefOHOffset);
    program.PrefOVOffset = BoundedNudge(program.PrefOVOffset);
    platform::settings::RegIniFile ini(store, kPreferencesRootKey);
    const std::string section = NudgeSection(formName);
    ini.WriteInteger(section, kNudgeHorizontalValue, program.PrefOHOffset);
    ini.WriteInteger(section, kNudgeVerticalValue, program.PrefOVOffset);
    ini.UpdateFile();
}

} // namespace shell
