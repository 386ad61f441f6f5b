// PasswordWindowDialogs: the program's dialog service. Message boxes, text
// prompts, the wait window and beeps go to another service (the Qt
// dialogs); password prompts show the program's own password window,
// TfmGetPasswordDlg, with the request's caption. User-interface thread.
#pragma once

#include "platform/ui/dialogs.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace shell {

class TfmGetPasswordDlg;

class PasswordWindowDialogs final : public platform::ui::Dialogs {
public:
    // `window` answers the password window to show (it may make it on
    // first use); both must outlive this service.
    PasswordWindowDialogs(platform::ui::Dialogs& inner, std::function<TfmGetPasswordDlg&()> window)
        : inner_(inner), window_(std::move(window)) {}

    platform::ui::DialogResult ShowMessageBox(const platform::ui::MessageBoxRequest& request) override {
        return inner_.ShowMessageBox(request);
    }
    // Text prompts go to the other service too: without this the base
    // class's windowless answer (cancel) would end every text prompt.
    std::optional<std::string> AskText(const platform::ui::TextRequest& request) override {
        return inner_.AskText(request);
    }
    // Shows the password window modally with the request's caption (and its
    // label as the prompt line when given); the trimmed text typed when
    // closed with OK, std::nullopt otherwise.
    std::optional<std::string> AskPassword(const platform::ui::PasswordRequest& request) override;
    void ShowWait(std::string_view text) override { inner_.ShowWait(text); }
    void HideWait() override { inner_.HideWait(); }
    void Beep(platform::ui::DialogBeep sound) override { inner_.Beep(sound); }
    // The common dialogs are the other service's (without these the base
    // class's windowless answer would cancel each of them).
    std::optional<std::string> AskOpenFile(const platform::ui::FileRequest& request) override {
        return inner_.AskOpenFile(request);
    }
    std::optional<std::vector<std::string>> AskOpenFiles(const platform::ui::FileRequest& request) override {
        return inner_.AskOpenFiles(request);
    }
    std::optional<std::string> AskSaveFile(const platform::ui::FileRequest& request) override {
        return inner_.AskSaveFile(request);
    }
    std::optional<platform::ui::SavedFileChoice> AskSaveFileAndFilter(
        const platform::ui::FileRequest& request) override {
        return inner_.AskSaveFileAndFilter(request);
    }
    std::optional<std::string> AskFolder(const platform::ui::FolderRequest& request) override {
        return inner_.AskFolder(request);
    }
    std::optional<platform::ui::FontChoice> AskFont(const platform::ui::FontChoice& initial) override {
        return inner_.AskFont(initial);
    }
    std::optional<platform::ui::PrintChoice> AskPrint(const platform::ui::PrintRequest& request) override {
        return inner_.AskPrint(request);
    }
    std::optional<platform::ui::PrinterSetupChoice> AskPrinterSetup(
        const platform::ui::PrinterSetupRequest& request) override {
        return inner_.AskPrinterSetup(request);
    }
    void BringShownDialogToFront() override { inner_.BringShownDialogToFront(); }
    // The other service shows the prompts: the owner is its.
    const void* SetPromptOwner(const void* window) override { return inner_.SetPromptOwner(window); }
    const void* PromptOwner() const override { return inner_.PromptOwner(); }

private:
    platform::ui::Dialogs& inner_;
    std::function<TfmGetPasswordDlg&()> window_;
};

} // namespace shell
