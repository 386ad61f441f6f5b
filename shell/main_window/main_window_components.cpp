// TqlMain's small services that other windows call: the Intelligent Mail
// barcode, the PDF writer's settings, the others-logged-in refusal and the
// message window, the nudge offsets and the clipboard.
#include "shell/main_window/main_window.h"

#include "platform/text/trim.h"
#include "shell/focus_color.h"
#include "shell/intelligent_mail_barcode.h"
#include "shell/message_window.h"
#include "shell/nudge_offsets.h"
#include "shell/others_logged_in.h"
#include "shell/pdf_writer_settings.h"
#include "platform/widgets/qt_text.h"

#include <QClipboard>
#include <QGuiApplication>

namespace shell {

// Gives other windows one place to call for small services, mostly by passing their arguments to
// free functions of the same name together with this window's settings, program state or session
// list. The message window and the clipboard are handled here directly.
void TqlMain::EncodeIntelligentMailBarcode(std::string_view barcodeId, std::string_view serviceType,
                                           std::string_view mailerId, std::string_view zip, std::string_view zipExt,
                                           std::string_view deliveryPoint, bool foreign, std::string& bars) {
    // The qualifier is essential: without it the name would find this member again and recurse
    // without end.
    shell::EncodeIntelligentMailBarcode(barcodeId, serviceType, mailerId, zip, zipExt, deliveryPoint, foreign, bars);
}

void TqlMain::ResetPdfWriterSettings() { shell::ResetPdfWriterSettings(services_.settings); }

void TqlMain::RaiseOthersLoggedIn(std::string_view action) {
    // With no session callback set, an empty list is passed on.
    shell::RaiseOthersLoggedIn(action, environment_.OtherSessions ? environment_.OtherSessions()
                                                                  : std::vector<datamodel::SessionPresenceOwner>{});
}

void TqlMain::ShowMessageWindow(std::string_view text) {
    // A window supplied by the environment comes first. Otherwise one of our own is made on the
    // first call and reused afterwards.
    TfmMsgWindow* note = environment_.MessageWindow ? environment_.MessageWindow() : nullptr;
    if (note == nullptr) {
        if (ownMessageWindow_ == nullptr) ownMessageWindow_ = std::make_unique<TfmMsgWindow>(services_.screen);
        note = ownMessageWindow_.get();
    }
    // The note takes no focus colour while it is shown.
    const bool colouring = focusColor_->Active();
    // The earlier state has to be read before this line, or the restore would always switch
    // colouring off.
    focusColor_->SetActive(false);
    struct Restore {
        TFocusColor& component;
        bool active;
        // Runs on leaving the method, also when ShowText throws; colouring that was already off
        // stays off.
        ~Restore() { component.SetActive(active); }
    } restore{*focusColor_, colouring};
    note->ShowText(platform::TrimView(text));
}

// Uses the same settings store and program state as SaveNudgeOffsets; the caller supplies only the
// form's name.
void TqlMain::LoadNudgeOffsets(std::string_view formName) {
    shell::LoadNudgeOffsets(services_.settings, program_, formName);
}

void TqlMain::SaveNudgeOffsets(std::string_view formName) {
    shell::SaveNudgeOffsets(services_.settings, program_, formName);
}

void TqlMain::CopyToClipboard(std::string_view text) {
    // Replaces what the system clipboard held, and needs a running QGuiApplication.
    QGuiApplication::clipboard()->setText(platform::ui::ToQString(text));
}

} // namespace shell
