// FormWindowContext: what the shared services of a form window (the
// indicator commands, the form password and the form lock) work with: the
// services the window was handed when it was made, and the few fields of
// the window they read (its form-type number, form name, caption and
// client). The window owns one and keeps its fields current; each service
// borrows it for its whole life and reads the fields at every call.
//
// User-interface thread only.
#pragma once

#include "datamodel/form_registry.h"
#include "formkit/description/form_description.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace datamodel {
class MainWindowServices;
class TQLDM;
struct ProgramValues;
} // namespace datamodel

namespace platform::settings {
class SettingsStore;
} // namespace platform::settings

namespace platform::ui {
class Dialogs;
} // namespace platform::ui

namespace formkit {

struct FormWindowContext {
    // The services; the window's fields start empty (form-type number 0).
    FormWindowContext(datamodel::TQLDM& dataModule, datamodel::ProgramValues& program,
                      datamodel::MainWindowServices& mainWindow, platform::ui::Dialogs& dialogs,
                      platform::settings::SettingsStore& settings)
        : DataModule(dataModule), Program(program), MainWindow(mainWindow), Dialogs(dialogs), Settings(settings) {}

    // The Client table (standing on the window's client), the work query
    // and the transactions of the current-year database.
    datamodel::TQLDM& DataModule;
    // ActiveClientID.
    datamodel::ProgramValues& Program;
    // The cursor and the message timer.
    datamodel::MainWindowServices& MainWindow;
    // Every message box and beep.
    platform::ui::Dialogs& Dialogs;
    // The user's settings store (the current-user registry).
    platform::settings::SettingsStore& Settings;

    // The window's form-type number: its row of datamodel::FormTypes.
    int32_t FormType = 0;
    // The form's display name ("1099-NEC").
    std::string FormName;
    // The window's caption.
    std::string Caption;
    // Id of the client whose returns the window shows; empty: none.
    std::string ClientId;
    // The form's columns by role (its description's).
    RoleColumns Roles;
};

// The table prefix of the window's form (empty for a form-type number
// without a table or outside the registry).
inline std::string_view FormTablePrefix(const FormWindowContext& context) noexcept {
    const datamodel::TFormTypeInfo* form = datamodel::FormTypeByNumber(context.FormType);
    return form != nullptr ? form->TablePrefix : std::string_view();
}

// The window's return table: the form's table prefix + the client id.
inline std::string ReturnTableName(const FormWindowContext& context) {
    return std::string(FormTablePrefix(context)) + context.ClientId;
}

} // namespace formkit
