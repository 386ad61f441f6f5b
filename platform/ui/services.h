// The desktop services a window or component receives when it is made: one
// small struct of references, built once by the program (app/main.cpp) over
// the real implementations and by each test over its own fakes. Nothing
// here is looked up process-wide; whoever holds a Services may hand it (or
// the one reference a callee needs) further down.
//
// Every referenced service must outlive each object that was handed the
// struct. One user-interface thread, except where a service says otherwise.
#pragma once

namespace platform {
class Clock;
} // namespace platform
namespace platform::http {
class HttpClient;
} // namespace platform::http
namespace platform::launcher {
class Launcher;
} // namespace platform::launcher
namespace platform::print {
class Printer;
} // namespace platform::print
namespace platform::settings {
class InstalledPrograms;
class SettingsStore;
} // namespace platform::settings

namespace platform::ui {

class Application;
class Dialogs;
class HelpViewer;
class ScreenProbe;

struct Services {
    // Message boxes, password and text prompts, the wait window.
    Dialogs& dialogs;
    // Ending the message loop or the process.
    Application& application;
    // The program's compiled help.
    HelpViewer& help;
    // Plain GET requests (the version check).
    platform::http::HttpClient& http;
    // Documents, web pages, folders and other programs.
    platform::launcher::Launcher& launcher;
    // Tick counts and the wall clock.
    platform::Clock& clock;
    // The primary screen.
    ScreenProbe& screen;
    // The user's settings store (the stand-in for the registry's
    // current-user root).
    platform::settings::SettingsStore& settings;
    // The desktop's list of installed programs.
    platform::settings::InstalledPrograms& installedPrograms;
    // The printers and the selected one.
    platform::print::Printer& printer;
};

} // namespace platform::ui
