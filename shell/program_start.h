// The program start: makes sure one copy runs on the machine, shows the
// splash window, creates the program's 35 long-lived forms in their fixed
// order (the main window, the data module, then the dialogs), runs the
// message loop, and frees the forms in the reverse order at the end.
// Qt's user-interface thread; the QApplication must exist.
#pragma once

#include "shell/main_window.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {
class Application;
class Dialogs;
} // namespace platform::ui

namespace shell {

// The name of the single-instance lock.
inline constexpr std::string_view kSingleInstanceName = "QUILLORY - Taxform Preparation for 2024";

// The forms the program owns for its whole run, by object name, in the
// order they were created. Freeing goes in the reverse order.
class ApplicationForms {
public:
    ApplicationForms() = default;
    ~ApplicationForms() { FreeAll(); }
    ApplicationForms(const ApplicationForms&) = delete;
    ApplicationForms& operator=(const ApplicationForms&) = delete;

    template <typename T>
    T& Add(std::string name, std::unique_ptr<T> form) {
        T& added = *form;
        entries_.push_back({std::move(name), std::shared_ptr<void>(std::move(form))});
        return added;
    }
    // The form named `name`, as the type it was added with; nullptr when
    // there is none.
    template <typename T>
    T* Find(std::string_view name) const {
        for (const Entry& entry : entries_)
            if (entry.Name == name) return static_cast<T*>(entry.Object.get());
        return nullptr;
    }
    std::vector<std::string> Names() const;
    std::size_t Count() const noexcept { return entries_.size(); }
    // Frees every form, the last created first; `observer`, when set, hears
    // each name just before its form goes.
    void FreeAll();
    void SetFreeObserver(std::function<void(const std::string&)> observer) { observer_ = std::move(observer); }

private:
    struct Entry {
        std::string Name;
        std::shared_ptr<void> Object;
    };
    std::vector<Entry> entries_;
    std::function<void(const std::string&)> observer_;
};

struct ProgramStartOptions {
    // What the main window reaches outside (its folder, ...).
    ShellEnvironment Environment;
    // The folder of the single-instance lock; empty: the user's runtime
    // folder.
    std::string InstanceFolder;
    // The dialog service; nullptr: Qt's message boxes with the program's
    // password window.
    platform::ui::Dialogs* Dialogs = nullptr;
    // The application service; nullptr: the one over Qt's event loop.
    platform::ui::Application* Application = nullptr;
    // Runs the message loop; empty: QApplication::exec. Tests drive the
    // program here and close the main window.
    std::function<int(ApplicationForms&)> RunLoop;
};

// Runs the program; answers the exit code (0 also when another copy runs
// and was asked to come forward).
int RunProgram(ProgramStartOptions options);

} // namespace shell
