// TTaxChild's settings (see tax_child.h): the locate dialog's index, kept
// between runs under the window's class name, the tab stops the user
// took from the form's boxes, kept per form name (taken over once from the
// prior year's program), and the values of the remembered boxes, kept
// under the window's class name.
#include "formkit/window/tax_child.h"

#include "engine/access/table.h"
#include "formkit/window/form_box.h"
#include "formkit/window/tax_child_frame.h"
#include "platform/dataset/field.h"
#include "platform/settings/reg_ini_file.h"
#include "platform/widgets/qt_text.h"

#include <exception>
#include <optional>
#include <string>

namespace formkit {
namespace {

constexpr std::string_view kSettingsRoot = "QUILLORY";
constexpr std::string_view kSettingsSubSection = "\\";
constexpr std::string_view kSettingsTabStopsHead = quillory::kJoined<kFormsSettingsSection, kSettingsSubSection>;
constexpr std::string_view kSettingsPriorTabStopsHead = quillory::kJoined<kPriorFormsSettingsSection, kSettingsSubSection>;
constexpr std::string_view kSettingsFetchSuffix = "Fetch";
constexpr std::string_view kSettingsRememberedSuffix = "\\Remembered";

} // namespace

void TTaxChild::ReadFetchIndex() {
    try {
        platform::settings::RegIniFile ini(services_.Desktop.settings, kSettingsRoot);
        fields_.FetchIndex = ini.ReadString(kFormsSettingsSection, className_ + std::string(kSettingsFetchSuffix), "");
    } catch (...) {
        fields_.FetchIndex.clear();
    }
}

void TTaxChild::WriteFetchIndex() {
    platform::settings::RegIniFile ini(services_.Desktop.settings, kSettingsRoot);
    ini.WriteString(kFormsSettingsSection, className_ + std::string(kSettingsFetchSuffix), fields_.FetchIndex);
    ini.UpdateFile();
}

void TTaxChild::ClearTabStopOf(QWidget& control) {
    control.setFocusPolicy(Qt::ClickFocus);
    QWidget* box = control.parentWidget();
    if (box != nullptr && IsFormBox(*box)) SetBoxCaptionColor(*box, TabStopCaptionColor(BoxCaptionColor(*box), false));
}

void TTaxChild::ApplyStoredTabStops() {
    platform::settings::RegIniFile ini(services_.Desktop.settings, kSettingsRoot);
    const std::string section = std::string(kSettingsTabStopsHead) + formName_;
    std::vector<std::string> names = ini.ReadSection(section);
    if (names.empty() && !ini.SectionExists(section)) {
        // The first start of this year's program: the prior year's choices,
        // those that name a control of this window, become this year's.
        names = ini.ReadSection(std::string(kSettingsPriorTabStopsHead) + formName_);
        for (const std::string& name : names)
            if (findChild<QWidget*>(platform::ui::ToQString(name)) != nullptr) ini.WriteString(section, name, "");
        ini.UpdateFile();
    }
    for (const std::string& name : names) {
        QWidget* control = findChild<QWidget*>(platform::ui::ToQString(name));
        if (control != nullptr && control->focusPolicy() != Qt::NoFocus) ClearTabStopOf(*control);
    }
}

void TTaxChild::StoreTabStops(const std::vector<QWidget*>& editors, bool tabStop) {
    platform::settings::RegIniFile ini(services_.Desktop.settings, kSettingsRoot);
    const std::string section = std::string(kSettingsTabStopsHead) + formName_;
    for (const QWidget* editor : editors) {
        const std::string name = platform::ui::FromQString(editor->objectName());
        if (tabStop) ini.DeleteKey(section, name);
        else ini.WriteString(section, name, "");
    }
    ini.UpdateFile();
}

void TTaxChild::StoreRememberedValues() {
    const std::string section = std::string(kSettingsTabStopsHead) + className_ + std::string(kSettingsRememberedSuffix);
    std::optional<platform::settings::RegIniFile> ini;
    for (const Box& box : form_.boxes) {
        if (!box.remembered) continue;
        const platform::TField* field = returns_->FindField(box.field);
        if (field == nullptr) continue;
        if (!ini) ini.emplace(services_.Desktop.settings, kSettingsRoot);
        ini->WriteString(section, box.field, field->AsString());
    }
    if (ini) ini->UpdateFile();
}

void TTaxChild::StartRememberedValues() {
    const std::string section = std::string(kSettingsTabStopsHead) + className_ + std::string(kSettingsRememberedSuffix);
    std::optional<platform::settings::RegIniFile> ini;
    for (const Box& box : form_.boxes) {
        if (!box.remembered) continue;
        platform::TField* field = returns_->FindField(box.field);
        if (field == nullptr) continue;
        if (!ini) ini.emplace(services_.Desktop.settings, kSettingsRoot);
        const std::string value = ini->ReadString(section, box.field, "");
        if (value.empty()) continue;
        try {
            field->SetAsString(value);
        } catch (const std::exception&) {
            // A value kept by another program year that the column no
            // longer takes is left out.
        }
    }
}

} // namespace formkit
