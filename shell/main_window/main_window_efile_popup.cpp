// The drop-down of the tool panel's "Electronic Reporting" button: its
// first item runs the button's own command (the active form window's
// electronic reporting), the others are the transmittal commands and the
// e-file instructions of the active form window's e-file kind. User-
// interface thread.
#include "shell/main_window/main_window.h"

#include "datamodel/form_registry.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/named_widget.h"
#include "platform/widgets/qt_application.h"
#include "platform/widgets/qt_text.h"
#include "shell/help_menu.h"

#include <QAction>
#include <QMenu>
#include <QMetaObject>
#include <QToolButton>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>

namespace shell {
namespace {

// The e-file kinds of the form windows.
constexpr int32_t kEfilePopupAca = 1;
constexpr int32_t kEfilePopupFire = 2;
constexpr int32_t kEfilePopupW2 = 3;
constexpr int32_t kEfilePopupW2c = 4;

// The property that holds an item's e-file kind (0: every kind).
constexpr const char* kEfilePopupTag = "Tag";

} // namespace

int32_t TqlMain::ActiveEfileKind() const {
    const int32_t form = ActiveFormIndex();
    if (form < 0) return 0;
    if (form == datamodel::kFormType1095B || form == datamodel::kFormType1095C) return kEfilePopupAca;
    const datamodel::TFormTypeInfo* info = datamodel::FormTypeByNumber(form);
    if (info != nullptr && info->FormName == "W-2") return kEfilePopupW2;
    if (info != nullptr && info->FormName == "W-2C") return kEfilePopupW2c;
    return kEfilePopupFire;
}

void TqlMain::BuildEfilePopup() {
    QToolButton* button = ToolButton("sbMagMedia");
    efilePopup_ = new QMenu(this);
    efilePopup_->setObjectName(QStringLiteral("popupEFILE"));
    const auto add = [this](std::string_view caption, const char* name, int32_t kind, std::function<void()> command) {
        QAction* item = platform::ui::Named(efilePopup_->addAction(platform::ui::ToQString(caption)), name);
        item->setProperty(kEfilePopupTag, kind);
        QObject::connect(item, &QAction::triggered, this,
                         platform::ui::GuardedHandler(services_.dialogs,
                                                      [command = std::move(command)](bool) { command(); }));
        return item;
    };
    // The first item is captioned as it opens; it clicks the button, which
    // runs what the active form window connected to it.
    QAction* create = add("Append RIRIDE", "popupEFILECreate", 0, [button] {
        if (button != nullptr && button->isEnabled()) button->click();
    });
    create->setProperty(kEfilePopupTag, QVariant());
    add("Manifest Management", "popupEFILEManifest", kEfilePopupAca, [this] { muMainModuleManifestingClick(); });
    add("Prepare 4804", "popupEFILEPrepare4804", kEfilePopupFire, [this] { muMainModuleMagTransmittalsClick(0); });
    add("View/Delete Filers", "popupEFILEViewIRS", kEfilePopupFire, [this] { muMainModuleViewIRSClick(); });
    add("IRS FIRE System", "popupEFILEIRSFIRE", kEfilePopupFire, [this] { muMainModuleIRSFIREClick(false); });
    add("Rename an RIRIDE File", "popupEFILERenameRIRIDE", kEfilePopupFire, [this] { muMainModuleRenameRIRIDEClick(); });
    add("Prepare Transmittal W-2", "popupEFILEPrepareW2", kEfilePopupW2, [this] { muMainModuleMagTransmittalsClick(1); });
    add("View/Delete Employers", "popupEFILEViewW2", kEfilePopupW2, [this] { muMainModuleViewW2Click(); });
    add("Business Services Online", "popupEFILESSABSOW2", kEfilePopupW2, [this] { muMainModuleSSABSOClick(); });
    add("Rename a W2REPORT File", "popupEFILERenameW2REPORT", kEfilePopupW2,
        [this] { muMainModuleRenameW2REPORTClick(false); });
    add("Prepare Transmittal W-2C", "popupEFILEPrepareW2C", kEfilePopupW2c,
        [this] { muMainModuleMagTransmittalsClick(2); });
    add("View/Delete Employers", "popupEFILEViewW2C", kEfilePopupW2c, [this] { muMainModuleViewW2CClick(); });
    add("Business Services Online", "popupEFILESSABSOW2C", kEfilePopupW2c, [this] { muMainModuleSSABSOClick(); });
    add("Rename a W2REPORT File", "popupEFILERenameW2REPORTW2C", kEfilePopupW2c,
        [this] { muMainModuleRenameW2REPORTClick(true); });
    QAction* separator = efilePopup_->addSeparator();
    separator->setProperty(kEfilePopupTag, 0);
    add("Simple EFile Instructions", "popupEFILEInstructionsACA", kEfilePopupAca,
        [this] { helpMenuCommands_->muMainHelpSimpleEFILEACAClick(); });
    add("Simple EFile Instructions", "popupEFILEInstructionsIRS", kEfilePopupFire,
        [this] { helpMenuCommands_->muMainHelpSimpleEFILEIRSClick(); });
    add("Simple EFile Instructions", "popupEFILEInstructionsSSA", kEfilePopupW2,
        [this] { helpMenuCommands_->muMainHelpSimpleEFILESSAClick(); });
    add("Simple EFile Instructions", "popupEFILEInstructionsSSAW2C", kEfilePopupW2c,
        [this] { helpMenuCommands_->muMainHelpSimpleEFILESSAClick(); });
    QObject::connect(efilePopup_, &QMenu::aboutToShow, this,
                     platform::ui::GuardedHandler(services_.dialogs, [this] { popupEFILEPopup(); }));
    if (button != nullptr) {
        // A click runs the button's command; holding the button down opens
        // the drop-down (the panel's width leaves no room for a separate
        // arrow beside the caption).
        button->setMenu(efilePopup_);
        button->setPopupMode(QToolButton::DelayedPopup);
    }
}

void TqlMain::popupEFILEPopup() {
    const int32_t kind = ActiveEfileKind();
    const QList<QAction*> items = efilePopup_->actions();
    if (kind == 0) {
        // Without a form window there is nothing to offer: nothing can be
        // chosen, and the menu closes again as soon as it would show.
        for (QAction* item : items) item->setEnabled(false);
        QMetaObject::invokeMethod(efilePopup_, &QMenu::close, Qt::QueuedConnection);
        return;
    }
    for (QAction* item : items) {
        item->setEnabled(true);
        const QVariant tag = item->property(kEfilePopupTag);
        if (!tag.isValid()) {
            // The first item.
            item->setText(kind == kEfilePopupAca    ? QStringLiteral("Create XML Transmittal")
                          : kind == kEfilePopupFire ? QStringLiteral("Append RIRIDE")
                                                    : QStringLiteral("Append W2REPORT"));
            item->setVisible(true);
            continue;
        }
        item->setVisible(tag.toInt() == 0 || tag.toInt() == kind);
    }
}

} // namespace shell
