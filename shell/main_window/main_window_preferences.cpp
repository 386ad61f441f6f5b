// TqlMain's Preferences menu: the preferences dialog on one of its pages,
// the switches the menu sets directly (update check at start, exit
// confirmation, e-mail delivery), the program's shortcuts
// (program_shortcuts.h), the forms-overlay items and the application
// password of the year database's ProgramSettings row.
#include "shell/main_window/main_window.h"

#include "datamodel/data_module.h"
#include "datamodel/program_values.h"
#include "engine/access/table.h"
#include "platform/base/exception.h"
#include "platform/text/trim.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/named_widget.h"
#include "platform/widgets/qt_application.h"
#include "platform/widgets/qt_text.h"
#include "quillory/tax_year.h"
#include "shell/hint_text.h"
#include "shell/menu_images.h"
#include "shell/password_dialog.h"
#include "shell/preferences/preferences_dialog.h"
#include "shell/program_shortcuts.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace shell {
namespace {

using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;
using platform::ui::DialogType;
using platform::ui::MessageBoxRequest;

// The pages of the preferences dialog the menu opens: caption, item name,
// page number.
struct PrefPageItem {
    std::string_view Caption;
    std::string_view Name;
    // The number SelectPage receives, by way of the handler that BuildPreferencesMenu binds to the
    // item and ShowPreferences; it must fit the dialog's own page order.
    int32_t Page;
};

// The rows stand in menu order, because BuildPreferencesMenu adds one item for each row as it
// walks the table.
constexpr PrefPageItem kPrefPageItems[] = {
    {"Desktop...", "muMainPreferencesDesktop", 0},
    {"Focus Colors...", "muMainPreferencesFocusColors", 1},
    {"Printers...", "muMainPreferencesPrinters", 2},
    {"Laser, GDI Offsets...", "muMainPreferencesLaserOffsets", 3},
    {"US Postal Services...", "muMainPreferencesUSPS", 4},
};

// The shortcut places of the two submenus: caption, the item name's end,
// the place.
struct PrefShortcutItem {
    std::string_view Caption;
    // Appended to both the create and the delete prefix, so it has no blanks where the caption may
    // have them: "StartMenu" gives muMainPreferencesCreateShortcutStartMenu and
    // muMainPreferencesDeleteShortcutStartMenu.
    std::string_view NameEnd;
    ProgramShortcutPlace Place;
};

// Each row yields two items, one in the create submenu and one in the delete submenu, so a place
// added here appears in both.
constexpr PrefShortcutItem kPrefShortcutItems[] = {
    {"Desktop", "Desktop", ProgramShortcutPlace::Desktop},
    {"Start Menu", "StartMenu", ProgramShortcutPlace::StartMenu},
    {"Programs Menu", "ProgramsMenu", ProgramShortcutPlace::ProgramsMenu},
};

// Images of "Check for Updates at Startup..." while the check is on / off.
constexpr int kPrefImageUpdateCheckOn = 33;
constexpr int kPrefImageUpdateCheckOff = 34;

// The "%s" must stay in the text: PrefOverlayCaption searches for it and replaces it without
// testing the result, and a search that found nothing would make the replace throw.
constexpr std::string_view kPrefOverlayCaptionFormat = "Download %s GDI Overlays";
constexpr std::string_view kPrefProgramCaption = quillory::kProgramYearName;
constexpr std::string_view kPrefPasswordColumn = "ApplicationPassword";

// Puts the year where the two characters "%s" stand, so "2025" gives "Download 2025 GDI Overlays".
// This is a plain text replacement, not printf formatting, and only the first "%s" is filled.
std::string PrefOverlayCaption(std::string_view year) {
    std::string caption(kPrefOverlayCaptionFormat);
    caption.replace(caption.find("%s"), 2, year);
    return caption;
}

// The plain notice with a single OK button; the fields not set here keep the defaults of
// MessageBoxRequest. Questions need other buttons and fill their request themselves.
MessageBoxRequest PrefMessageBox(std::string text, std::string caption, DialogIcon icon) {
    MessageBoxRequest request;
    request.Text = std::move(text);
    request.Caption = std::move(caption);
    request.Buttons = DialogButtons::Ok;
    request.Icon = icon;
    return request;
}

// While a command works: the message timer off, on again however it ends.
class PrefTimerBracket {
public:
    // The bracket keeps no count and does not ask whether the timer was running. Brackets must
    // therefore not be nested, since the end of the inner one would start the timer while the
    // outer command still works.
    explicit PrefTimerBracket(TqlMain& window) : window_(window) { window_.StopMessageTimer(); }
    // Runs on an early return and on an exception alike, which is why the command that uses it
    // needs no restart of its own at its exits.
    ~PrefTimerBracket() { window_.StartMessageTimer(); }
    PrefTimerBracket(const PrefTimerBracket&) = delete;
    PrefTimerBracket& operator=(const PrefTimerBracket&) = delete;

private:
    TqlMain& window_;
};

// The hourglass while a shortcut is made or deleted.
class PrefBusyCursor {
public:
    // Belongs in a block of its own that closes before a message box is shown, so that the user
    // does not answer under the hourglass. CreateProgramShortcut and DeleteProgramShortcut are
    // both built that way.
    explicit PrefBusyCursor(TqlMain& window) : window_(window) { window_.SetBusyCursor(true); }
    ~PrefBusyCursor() { window_.SetBusyCursor(false); }
    PrefBusyCursor(const PrefBusyCursor&) = delete;
    PrefBusyCursor& operator=(const PrefBusyCursor&) = delete;

private:
    TqlMain& window_;
};

// Stores `password` in the one ProgramSettings row and reads the table
// again; a failed post leaves the row as it was.
void StoreApplicationPassword(zod::TZODTable& settings, const std::string& password) {
    // Stands outside the try because a failed Edit has opened no change that would have to be
    // cancelled; its exception goes straight to the caller.
    settings.Edit();
    try {
        settings.FieldByName(std::string(kPrefPasswordColumn)).SetAsString(password);
        settings.Post();
    } catch (...) {
        try {
            // Takes the row out of its edit state, so that the half-made change is not left
            // pending for the next user of this shared table. An error from here is swallowed.
            settings.Cancel();
        } catch (...) {
            // The failure of the post is the one to report.
        }
        // Rethrows the failure of the assignment or the post, not that of the cancel, because the
        // inner handler has ended by now. The caller's "updated" message is skipped with it.
        throw;
    }
    // Reached only after a successful post. An empty password is stored the same way and means
    // that none is set, as the password command tests the trimmed field for being empty.
    settings.Refresh();
}

// The refresh of the menu's items from the preferences (steps 2-4 of the
// menu's refresh).
void PrefRefreshItems(QMenu& menu, const datamodel::ProgramValues& program) {
    // Items are looked up by object name, at any depth below the menu, and one that is not found
    // is skipped. A name changed in BuildPreferencesMenu must be changed here too, or the item
    // silently stops being refreshed.
    if (auto* download = menu.findChild<QAction*>(QStringLiteral("muMainPreferencesDownloadOverlays")))
        download->setText(platform::ui::ToQString(PrefOverlayCaption(std::to_string(quillory::kTaxYearNumber + 1))));
    // Shows the program's own tax year, while the download item above shows the year after it:
    // with a tax year of 2024 the captions name 2025 for the download and 2024 for this one. The
    // download command picks its year by the same rule.
    if (auto* restore = menu.findChild<QAction*>(QStringLiteral("muMainPreferencesRestoreOverlays")))
        restore->setText(platform::ui::ToQString(PrefOverlayCaption(quillory::kTaxYear)));
    // The item can only switch the preference on, so it is shown just while the preference is off
    // and vanishes at the next refresh after it was chosen.
    if (auto* okayToExit = menu.findChild<QAction*>(QStringLiteral("muMainPreferencesDisplayOkaytoExit")))
        okayToExit->setVisible(!program.PrefOkayToExit);
    if (auto* updates = menu.findChild<QAction*>(QStringLiteral("muMainPreferencesCheckForUpdates"))) {
        const int image = program.PrefCheckForUpdates ? kPrefImageUpdateCheckOn : kPrefImageUpdateCheckOff;
        updates->setIcon(MenuImage(image));
        // The icon itself does not tell which picture it was made from, so the number is kept on
        // the action as a property.
        updates->setProperty("imageIndex", image);
    }
}

} // namespace

// Builds the items in display order, gives each the object name by which the refreshes find it
// again, and fills the changing parts at the end. preferencesMenu_ must exist before the call.
// Calling it twice on the same menu would add every item and connection a second time.
void TqlMain::BuildPreferencesMenu() {
    QMenu& menu = *preferencesMenu_;
    auto addItem = [this](QMenu& into, std::string_view caption, std::string_view name,
                          std::function<void()> handler) {
        QAction* item = platform::ui::Named(into.addAction(platform::ui::ToQString(caption)), name);
        // The checked flag that triggered passes is dropped, as the handlers take their state from
        // the preferences. The handler is moved into the closure because the parameter ends with
        // this call while the connection lives on.
        QObject::connect(item, &QAction::triggered, this,
                         platform::ui::GuardedHandler(services_.dialogs,
                                                      [handler = std::move(handler)](bool) { handler(); }));
        return item;
    };
    auto addSubmenu = [](QMenu& into, std::string_view caption, std::string_view name) {
        QMenu* submenu = platform::ui::Named(into.addMenu(platform::ui::ToQString(caption)), name);
        return submenu;
    };
    // aboutToShow comes before the menu is painted, so captions, visibility and icon follow
    // preferences that changed since the last opening.
    QObject::connect(&menu, &QMenu::aboutToShow, this,
                     platform::ui::GuardedHandler(services_.dialogs, [this] { muMainPreferencesClick(); }));

    for (const PrefPageItem& page : kPrefPageItems) {
        // Captured by value, so the handler carries its own page number and does not depend on the
        // loop variable after the loop has ended.
        const int32_t number = page.Page;
        addItem(menu, page.Caption, page.Name, [this, number] { ShowPreferences(number); });
    }
    menu.addSeparator();
    addItem(menu, "Check for Updates at Startup...", "muMainPreferencesCheckForUpdates",
            [this] { muMainPreferencesCheckForUpdatesClick(); });
    addItem(menu, "Confirm \"Okay to Exit\"", "muMainPreferencesDisplayOkaytoExit",
            [this] { muMainPreferencesDisplayOkaytoExitClick(); });

    QMenu* mail = addSubmenu(menu, "E-Mail Delivery Interface", "muMainPreferencesEMailDelivery");
    // The ticks are set afresh each time the submenu opens, from the two mail preferences and not
    // from what the actions last showed.
    QObject::connect(mail, &QMenu::aboutToShow, this,
                     platform::ui::GuardedHandler(services_.dialogs, [this] { muMainPreferencesEMailDeliveryClick(); }));
    addItem(*mail, "MAPI Mail", "muMainPreferencesEMailDeliveryMAPI", [this] {
        muMainPreferencesEMailDeliveryMAPIClick();
    })->setCheckable(true);
    // Both mail items must be checkable, or setChecked would have no effect on them. Qt also flips
    // the tick of a checkable action when it is clicked, so each click handler sets both ticks
    // again from the preferences.
    addItem(*mail, "WEB Mail", "muMainPreferencesEMailDeliveryWeb", [this] {
        muMainPreferencesEMailDeliveryWebClick();
    })->setCheckable(true);
    menu.addSeparator();

    QMenu* create = addSubmenu(menu, "Create Shortcut on the...", "muMainPreferencesCreateShortcut");
    QMenu* remove = addSubmenu(menu, "Delete Shortcut from the...", "muMainPreferencesDeleteShortcut");
    for (const PrefShortcutItem& place : kPrefShortcutItems) {
        // The place travels as a plain number because the two commands take an int32_t;
        // DeleteProgramShortcut casts it back to compare it.
        const auto number = static_cast<int32_t>(place.Place);
        addItem(*create, place.Caption, "muMainPreferencesCreateShortcut" + std::string(place.NameEnd),
                [this, number] { CreateProgramShortcut(number); });
        addItem(*remove, place.Caption, "muMainPreferencesDeleteShortcut" + std::string(place.NameEnd),
                [this, number] { DeleteProgramShortcut(number); });
    }
    menu.addSeparator();

    // The forms-overlay download; captioned by the refresh.
    addItem(menu, "", "muMainPreferencesDownloadOverlays", [this] { muMainPreferencesDownloadOverlaysClick(false); });
    // The argument picks the year: true fetches the overlays of the program's own tax year, false
    // those of the year after.
    addItem(menu, "", "muMainPreferencesRestoreOverlays", [this] { muMainPreferencesDownloadOverlaysClick(true); });
    menu.addSeparator();
    addItem(menu, "Set/Reset Application Password...", "muMainPreferencesSetApplicationPassword",
            [this] { muMainPreferencesSetApplicationPasswordClick(); });
    // The two overlay items were added with empty captions and the update item without an icon, so
    // the refresh runs once here and the menu is complete before its first opening.
    PrefRefreshItems(menu, program_);
}

void TqlMain::muMainPreferencesClick() {
    // 1.
    CloseAboutWindow();
    // 2-4.
    PrefRefreshItems(*preferencesMenu_, program_);
}

// Gathers the context, runs the dialog modally on the given page and reads the preferences again
// however it ends. The result of exec is not examined, since the reload yields the right state
// after either button.
void TqlMain::ShowPreferences(int32_t page) {
    QMdiSubWindow* active = mdiArea_->activeSubWindow();
    // Prefers the form inside the active subwindow, falls back to the subwindow itself when it
    // holds no widget, and is null when no subwindow is active.
    const QWidget* form = active != nullptr && active->widget() != nullptr ? active->widget() : active;
    // No active form and a form without a "Tag" property both leave the variant invalid, which the
    // context below turns into the form type -1.
    const QVariant formType = form != nullptr ? form->property("Tag") : QVariant();
    // DataModule may be null here: the environment's provider is called only when one was set, so
    // the dialog must cope without a data module.
    PreferencesContext context{
        .Services = services_,
        .Program = program_,
        .Settings = settings_,
        .FocusColor = *focusColor_,
        .MainWindow = *this,
        .DataModule = environment_.DataModule ? environment_.DataModule() : nullptr,
        .ActiveFormType = formType.isValid() ? formType.toInt() : -1,
        .ApplyHintPauses = [](int32_t showSeconds, int32_t hideSeconds) { SetHintDelays(showSeconds, hideSeconds); },
        // The main window draws no background picture: nothing to switch.
        .ShowBackground = {},
        .CopyToClipboard = [this](std::string_view text) { CopyToClipboard(text); },
        .HelpFile = helpFile_,
        .InstallationHint = InstallationHint(),
        .PrintFolder = program_.PdfFolder,
    };
    std::unique_ptr<TqlPreferences> dialog;
    try {
        // Construction stands inside the try too, so a dialog that fails while being built is
        // followed by the same reload as one that fails while running.
        dialog = std::make_unique<TqlPreferences>(std::move(context), this);
        dialog->SelectPage(page);
        dialog->exec();
    } catch (...) {
        // The preferences are read again and the dialog goes also when it
        // failed; its failure is the one reported.
        try {
            // An error of this reload is swallowed so that the rethrow below still reports the
            // dialog's own failure. On the normal path the reload is unguarded and its error
            // reaches the caller.
            LoadPreferences();
        } catch (...) {
        }
        dialog.reset();
        throw;
    }
    // What was not applied is undone by reading the preferences again.
    LoadPreferences();
    dialog.reset();
}

void TqlMain::muMainPreferencesCheckForUpdatesClick() {
    services_.dialogs.Beep(platform::ui::DialogBeep::Default);
    MessageBoxRequest question;
    question.Text = "Should Quillory check for updates at startup?";
    question.Caption = "Check for Updates";
    question.Buttons = DialogButtons::YesNo;
    question.DefaultButton = 1;
    question.Icon = DialogIcon::Question;
    // Any answer other than Yes switches the check off, whatever the setting was before. The
    // item's icon follows at the next opening of the menu.
    program_.PrefCheckForUpdates = services_.dialogs.ShowMessageBox(question) == DialogResult::Yes;
    SaveSettings("Desktop");
}

// Only sets the flag and saves nothing by itself, unlike the update and mail commands. There is no
// way back from this item, as the refresh hides it once the flag is set.
void TqlMain::muMainPreferencesDisplayOkaytoExitClick() {
    // Saved with the "Windows" section when the program ends.
    program_.PrefOkayToExit = true;
}

// Serves as the submenu's opening handler and is also called by both mail commands after they
// change the preferences. The search starts at the preferences menu and still reaches the
// submenu's items, since findChild descends through children.
void TqlMain::muMainPreferencesEMailDeliveryClick() {
    QMenu& menu = *preferencesMenu_;
    if (auto* mapi = menu.findChild<QAction*>(QStringLiteral("muMainPreferencesEMailDeliveryMAPI")))
        mapi->setChecked(program_.PrefMAPIMail);
    if (auto* web = menu.findChild<QAction*>(QStringLiteral("muMainPreferencesEMailDeliveryWeb")))
        web->setChecked(program_.PrefWEBMail);
}

// Choosing MAPI does not always end with MAPI: if the probe finds none and the user answers No,
// PrefMAPIMail becomes false and PrefWEBMail true, so the tick lands on web mail.
void TqlMain::muMainPreferencesEMailDeliveryMAPIClick() {
    bool available = false;
    try {
        // An unset probe counts as not available; testing it first also keeps an empty function
        // from being called.
        available = environment_.MapiAvailable && environment_.MapiAvailable();
    } catch (...) {
        // A probe that fails counts as no mail interface.
        available = false;
    }
    if (!available) {
        MessageBoxRequest question;
        question.Text = "Do you still want to use MAPI?";
        question.Caption = "MAPI may not be installed.";
        question.Buttons = DialogButtons::YesNo;
        question.DefaultButton = 2;
        question.Icon = DialogIcon::Warning;
        // From here the variable no longer means that MAPI was found but that it is to be used, so
        // a Yes overrides the probe.
        available = services_.dialogs.ShowMessageBox(question) == DialogResult::Yes;
    }
    program_.PrefMAPIMail = available;
    // The two flags are set as opposites, so exactly one delivery way is chosen.
    // DeliverServicePackage tests them in turn and would send nothing if both were false.
    program_.PrefWEBMail = !available;
    muMainPreferencesEMailDeliveryClick();
    SaveSettings("Desktop");
}

void TqlMain::muMainPreferencesEMailDeliveryWebClick() {
    program_.PrefMAPIMail = false;
    program_.PrefWEBMail = true;
    muMainPreferencesEMailDeliveryClick();
    SaveSettings("Desktop");
}

// A missing folder ends the command with an exception, whereas a failed write is caught and told
// in a message box at the end.
void TqlMain::CreateProgramShortcut(int32_t place) {
    const std::string name(ShortcutPlaceName(place));
    bool created = false;
    {
        // 1-3.
        PrefBusyCursor busy(*this);
        const std::optional<std::string> folder =
            LocateShortcutFolder(place, {environment_.DesktopFolder, environment_.ApplicationsFolder}, true);
        // Thrown while the hourglass is still in scope; unwinding restores the cursor before the
        // error gets out of this command.
        if (!folder) throw platform::Exception("Unable to locate the folder for " + name);
        try {
            WriteProgramShortcut(*folder, {RunningProgramFile(), FullPathName(program_.AppFolder)});
            created = true;
        } catch (const platform::Exception&) {
            // Told below.
        }
    }
    // 4.
    if (created)
        services_.dialogs.ShowMessageBox(PrefMessageBox("Shortcut successfully created on " + name + ".",
                                                        "Shortcut to " + std::string(kProgramShortcutName),
                                                        DialogIcon::Information));
    else
        services_.dialogs.ShowMessageBox(
            PrefMessageBox("Unable to create a shortcut on " + name + ".", "Information", DialogIcon::Error));
}

// Unlike CreateProgramShortcut it throws nothing for a missing folder: that case and a failed
// removal both leave `deleted` false and end in the same message.
void TqlMain::DeleteProgramShortcut(int32_t place) {
    const std::string name(ShortcutPlaceName(place));
    bool deleted = false;
    {
        PrefBusyCursor busy(*this);
        const std::optional<std::string> folder =
            LocateShortcutFolder(place, {environment_.DesktopFolder, environment_.ApplicationsFolder}, false);
        if (folder) {
            try {
                RemoveProgramShortcut(*folder, static_cast<ProgramShortcutPlace>(place) ==
                                                   ProgramShortcutPlace::ProgramsMenu);
                deleted = true;
            } catch (const platform::Exception&) {
                // Told below.
            }
        }
    }
    const std::string caption = "Shortcut to " + std::string(kProgramShortcutName);
    if (deleted)
        services_.dialogs.ShowMessageBox(
            PrefMessageBox("Shortcut successfully deleted from " + name + ".", caption, DialogIcon::Information));
    else
        services_.dialogs.ShowMessageBox(
            PrefMessageBox("Unable to delete the shortcut from " + name + ".", caption, DialogIcon::Error));
}

// Asks for the current password if there is one, then offers to erase it, and otherwise takes a
// new one. The row is written only by StoreApplicationPassword, so each return before that leaves
// the password as it was.
void TqlMain::muMainPreferencesSetApplicationPasswordClick() {
    PrefTimerBracket timerOff(*this);
    zod::TZODTable& settings = FormsDataModule().ProgramSettings();
    if (!settings.Active()) settings.Open();
    const std::string caption(kPrefProgramCaption);
    // 1.
    const std::string current = platform::TrimStr(settings.FieldByName(std::string(kPrefPasswordColumn)).AsString());
    // The field is trimmed before the test, so one that holds only blanks counts as no password
    // and leads straight to the new one.
    if (!current.empty()) {
        // 2. The current password first, compared as typed (trimmed).
        const std::optional<std::string> typed = services_.dialogs.AskPassword({caption, "", ""});
        if (!typed) return;
        // Upper and lower case matter, blanks at the ends do not: with "Blue7" stored, "Blue7 "
        // passes and "blue7" is refused.
        if (platform::TrimStr(*typed) != current) {
            services_.dialogs.ShowMessageBox(PrefMessageBox("Invalid Password!", caption, DialogIcon::Error));
            return;
        }
        // Lets the closed prompt be painted away before the next question. Clicks and keys are
        // held back, so none of them can start another command in between.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // 3.
        const DialogResult erase = services_.dialogs.ShowMessageBox(platform::ui::MessageDialog(
            DialogType::Confirmation, "Do you want to erase the password for " + caption, DialogButtons::YesNo));
        // A No does not end the command: it goes on to the new password, which is how an existing
        // one is changed.
        if (erase == DialogResult::Yes) {
            StoreApplicationPassword(settings, {});
            services_.dialogs.ShowMessageBox(
                platform::ui::MessageDialog(DialogType::Information, "Password has been updated.", DialogButtons::Ok));
            return;
        }
    }
    // 4. The new password, asked twice.
    auto dialog = std::make_unique<TfmPasswordDlg>(*this, services_.dialogs, this, environment_.CapsLockOn);
    dialog->setObjectName(QStringLiteral("fmPasswordDlg"));
    dialog->SetCaption(caption);
    if (dialog->ShowModal() != QDialog::Accepted) return;
    // Trimmed like the comparison above, so the stored text and a later entry agree. An entry of
    // blanks only becomes empty and is stored as no password.
    const std::string password = platform::TrimStr(dialog->PasswordText());
    dialog.reset();
    // 5.
    StoreApplicationPassword(settings, password);
    services_.dialogs.ShowMessageBox(
        platform::ui::MessageDialog(DialogType::Information, "Password has been updated.", DialogButtons::Ok));
}

} // namespace shell
