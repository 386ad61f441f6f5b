// TqlMain::UpdateMenuCaptions: the command-state refresh that the message
// timer runs first on every tick. It follows the active client and whether
// a form window is open: the Forms menu and the "Open a Form" button, client
// management's Release button, the menu captions and the N29 separator, the
// status glyphs and form buttons, the Exit caption, the form-password cache,
// and the record buttons that no form window handles. User-interface
// thread.
#include "shell/main_window/main_window.h"

#include "datamodel/data_module.h"
#include "datamodel/program_values.h"
#include "platform/widgets/qt_text.h"
#include "quillory/tax_year.h"
#include "shell/client_management_window.h"
#include "shell/hint_text.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QToolButton>
#include <QWidget>

#include <array>
#include <string>
#include <string_view>

namespace shell {
namespace {

// The record buttons, which serve the active form window.
constexpr std::array<std::string_view, 12> kCaptionsRecordButtons = {
    "sbNewRecipient", "sbLocateRecipient", "sbDeleteRecipient", "sbTotals", "sbOK",   "sbCancel",
    "sbPrint",        "sbMagMedia",        "sbFirst",           "sbPrior",  "sbNext", "sbLast"};

// The drop-down item of "Print Forms" that prints the complete file.
constexpr std::string_view kCaptionsCompleteFileItem = "Complete File ...";

bool CaptionsHandled(const QToolButton& button) {
    if (button.defaultAction() != nullptr) return true;
    const auto* panelButton = dynamic_cast<const ToolPanelButton*>(&button);
    return panelButton != nullptr && panelButton->HasClickHandler();
}

// "Print Forms" is handled when its drop-down offers the complete file.
bool CaptionsPrintFormsHandled(const QToolButton& button) {
    if (button.defaultAction() != nullptr) return true;
    const QMenu* dropDown = button.menu();
    if (dropDown == nullptr) return CaptionsHandled(button);
    for (const QAction* item : dropDown->actions()) {
        QString caption = item->text();
        caption.remove(QLatin1Char('&'));
        if (caption == platform::ui::ToQString(kCaptionsCompleteFileItem)) return true;
    }
    return false;
}

} // namespace

void TqlMain::UpdateMenuCaptions() {
    const std::string& clientId = program_.ActiveClientID;
    const bool clientActive = !clientId.empty();
    const bool formOpen = FormWindowCount() > 0;

    // 1. The Forms menu and "Open a Form".
    const bool formsOffered = clientActive && creationFinished_;
    formsMenu_->menuAction()->setEnabled(formsOffered);
    if (QToolButton* forms = ToolButton("sbForms")) {
        forms->setEnabled(formsOffered);
        SetHint(*forms, formsOffered ? "Open a form for client \"" + clientId + "\"" : std::string());
    }

    // 2. Client management's Release button.
    QWidget* clients = environment_.ClientManagement ? environment_.ClientManagement() : nullptr;
    const bool clientsShowing = clients != nullptr && clients->isVisible();
    if (clientsShowing) {
        if (auto* release = clients->findChild<QAbstractButton*>(QStringLiteral("bRelease"))) {
            const bool releasable = clientActive && !formOpen;
            release->setEnabled(releasable);
            SetHint(*release, releasable ? "Release (close) client \"" + clientId + "\"" : std::string());
        }
    }

    // 3. The menu bar's separator.
    n29_->setVisible(formOpen);

    QToolButton* information = ToolButton("sbInformation");
    QToolButton* dueDates = ToolButton("sbDueDates");
    QToolButton* recentChanges = ToolButton("sbIRSInformation");
    QToolButton* exitButton = ToolButton("sbExit");
    if (!formOpen) {
        // 4. No form window.
        for (GlyphPane* glyph : {pnTINStatus_, pnInformation_}) {
            glyph->setEnabled(false);
            glyph->hide();
            SetHint(*glyph, "");
        }
        for (QToolButton* button : {information, dueDates, recentChanges}) {
            if (button == nullptr) continue;
            button->setEnabled(false);
            SetHint(*button, "");
        }
        if (exitButton != nullptr) exitButton->setText(platform::ui::ToQString("Exit " + std::string(quillory::kYearDatabaseAlias)));
        // Form passwords entered while windows were open no longer count;
        // the year database's own password always does.
        ResetEnteredFormPasswords();
        enteredFormPasswords_.emplace_back(datamodel::kCurrentYearPassword);
        formsMenu_->setTitle(QStringLiteral("&Forms"));
        moduleMenu_->setTitle(QStringLiteral("&Module"));
        preferencesMenu_->setTitle(QStringLiteral("&Preferences"));
        if (clientsShowing) {
            if (environment_.UpdateClientTaskActions) {
                environment_.UpdateClientTaskActions();
            } else if (ClientManagementWindow* window = environment_.ClientWindow ? environment_.ClientWindow()
                                                                                  : nullptr) {
                window->UpdateTaskActions();
            }
        }
    } else {
        // 5. A form window is open.
        formsMenu_->setTitle(QStringLiteral("Fo&rms"));
        moduleMenu_->setTitle(QStringLiteral("Mod&ule"));
        preferencesMenu_->setTitle(QStringLiteral("Pr&eferences"));
        pnInformation_->setEnabled(true);
        pnInformation_->show();
        for (QToolButton* button : {information, dueDates, recentChanges})
            if (button != nullptr) button->setEnabled(true);
        if (information != nullptr) information->setText(QStringLiteral("IRS Instructions"));
        if (recentChanges != nullptr) recentChanges->setText(QStringLiteral("Recent Changes"));
        if (exitButton != nullptr) exitButton->setText(QStringLiteral("Close Form"));
    }

    // 6. Record buttons that nobody handles.
    for (const std::string_view name : kCaptionsRecordButtons) {
        QToolButton* button = ToolButton(name);
        if (button != nullptr && !CaptionsHandled(*button)) button->setEnabled(false);
    }
    if (QToolButton* printForms = ToolButton("sbPrintForms"); printForms != nullptr && !CaptionsPrintFormsHandled(*printForms))
        printForms->setEnabled(false);
}

} // namespace shell
