// A client management window for the main window's tests: a plain dialog
// that records each call the main window makes of it, in order, in the log
// it is handed (shared with the test's other records), and can be told to
// fail its release or its activation.
#pragma once

#include "platform/base/exception.h"
#include "shell/client_management_window.h"

#include <QAction>
#include <QDialog>

#include <string>
#include <string_view>
#include <vector>

namespace shell::testing {

class FakeClientManagementWindow : public ClientManagementWindow {
public:
    explicit FakeClientManagementWindow(std::vector<std::string>& log) : calls(log) {}

    QWidget& Widget() override { return dialog; }
    void ActivateClient(std::string_view id) override {
        calls.push_back("ActivateClient(" + std::string(id) + ")");
        if (failActivation) throw platform::Exception(kActivationError);
        if (activeClientId != nullptr) *activeClientId = std::string(id);
    }
    void ReleaseClient() override {
        calls.push_back("ReleaseClient");
        if (failRelease) throw platform::EAbort();
        if (activeClientId != nullptr) activeClientId->clear();
    }
    void SetShuttingDown(bool value) override {
        calls.push_back(value ? "SetShuttingDown(true)" : "SetShuttingDown(false)");
        shuttingDown = value;
    }
    void SaveSettings() override { calls.push_back("SaveSettings"); }
    void UpdateTaskActions() override { calls.push_back("UpdateTaskActions"); }
    bool EditClient(std::string_view id) override {
        calls.push_back("EditClient(" + std::string(id) + ")");
        return editFinds;
    }
    QAction& ActiveFormsAction() override { return activeForms; }

    // The error a failing activation raises.
    static constexpr const char* kActivationError = "The client could not be made active";

    QDialog dialog;
    QAction activeForms{QStringLiteral("Active Forms...")};
    // The run's active client, which a release empties and an activation
    // sets, as the real window does; may be null.
    std::string* activeClientId = nullptr;
    std::vector<std::string>& calls;
    bool failRelease = false;
    bool failActivation = false;
    // What EditClient answers: whether the client is in the list.
    bool editFinds = true;
    bool shuttingDown = false;
};

} // namespace shell::testing
