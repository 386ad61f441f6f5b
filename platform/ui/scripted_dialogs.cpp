// The scripted dialog service of tests (see scripted_dialogs.h).
#include "platform/ui/scripted_dialogs.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace platform::ui {

namespace {

std::string Quoted(std::string_view text) {
    std::string out = "\"";
    out += text;
    out += '"';
    return out;
}

bool SamePrompt(const RecordedPrompt& a, const RecordedPrompt& b, bool exact) {
    if (a.kind != b.kind) return false;
    switch (a.kind) {
    case RecordedPrompt::Kind::MessageBox:
        if (exact && (a.DefaultButton != b.DefaultButton || a.Type != b.Type || a.X != b.X || a.Y != b.Y ||
                      a.StayOnTop != b.StayOnTop))
            return false;
        return a.Text == b.Text && a.Caption == b.Caption && a.Buttons == b.Buttons && a.Icon == b.Icon &&
               a.ExtraButton == b.ExtraButton;
    case RecordedPrompt::Kind::Password:
        return a.Caption == b.Caption && a.Name == b.Name && a.Label == b.Label;
    case RecordedPrompt::Kind::Text: return a.Caption == b.Caption && a.Label == b.Label && a.Text == b.Text;
    case RecordedPrompt::Kind::ShowWait:
    case RecordedPrompt::Kind::HideWait: return true;
    case RecordedPrompt::Kind::Beep: return a.Sound == b.Sound;
    case RecordedPrompt::Kind::OpenFile:
    case RecordedPrompt::Kind::OpenFiles:
    case RecordedPrompt::Kind::SaveFile:
        return a.Caption == b.Caption && a.Folder == b.Folder && a.FileName == b.FileName && a.Filter == b.Filter;
    case RecordedPrompt::Kind::Folder: return a.Caption == b.Caption && a.Folder == b.Folder;
    case RecordedPrompt::Kind::Font: return a.Font == b.Font;
    case RecordedPrompt::Kind::Print:
        return a.Caption == b.Caption && a.Printers == b.Printers && a.FileName == b.FileName &&
               a.MinPage == b.MinPage && a.MaxPage == b.MaxPage && a.AllowPageRange == b.AllowPageRange;
    case RecordedPrompt::Kind::PrinterSetup:
        return a.Printers == b.Printers && a.PrinterIndex == b.PrinterIndex && a.PaperSize == b.PaperSize &&
               a.Landscape == b.Landscape;
    }
    return false;
}

RecordedPrompt RecordedFileDialog(RecordedPrompt::Kind kind, const FileRequest& request) {
    RecordedPrompt p;
    p.kind = kind;
    p.Caption = request.Title;
    p.Folder = request.Folder;
    p.FileName = request.FileName;
    p.Filter = request.Filter;
    p.FilterIndex = request.FilterIndex;
    p.DefaultExtension = request.DefaultExtension;
    return p;
}

RecordedPrompt RecordedFolderDialog(const FolderRequest& request) {
    RecordedPrompt p;
    p.kind = RecordedPrompt::Kind::Folder;
    p.Caption = request.Title;
    p.Folder = request.Folder;
    return p;
}

RecordedPrompt RecordedFontDialog(const FontChoice& initial) {
    RecordedPrompt p;
    p.kind = RecordedPrompt::Kind::Font;
    p.Font = initial;
    return p;
}

RecordedPrompt RecordedPrintDialog(const PrintRequest& request) {
    RecordedPrompt p;
    p.kind = RecordedPrompt::Kind::Print;
    p.Caption = request.Title;
    p.Printers = request.Printers;
    p.PrinterIndex = request.PrinterIndex;
    p.Copies = request.Copies;
    p.MinPage = request.MinPage;
    p.MaxPage = request.MaxPage;
    p.AllowPageRange = request.AllowPageRange;
    p.FileName = request.FileName;
    return p;
}

RecordedPrompt RecordedPrinterSetup(const PrinterSetupRequest& request) {
    RecordedPrompt p;
    p.kind = RecordedPrompt::Kind::PrinterSetup;
    p.Printers = request.Printers;
    p.PrinterIndex = request.PrinterIndex;
    p.PaperSize = request.PaperSize;
    p.Landscape = request.Landscape;
    return p;
}

std::string ScriptedQuotedList(const std::vector<std::string>& items) {
    std::string out = "[";
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += ", ";
        out += Quoted(items[i]);
    }
    return out + "]";
}

// $00BBGGRR, as the program writes colours.
std::string ScriptedColorText(uint32_t color) {
    char text[12];
    std::snprintf(text, sizeof text, "$%08X", static_cast<unsigned>(color));
    return text;
}

std::string DescribeFileDialog(std::string_view what, const RecordedPrompt& p) {
    std::string text = std::string(what) + " " + Quoted(p.Caption) + " folder " + Quoted(p.Folder) + " file " +
                       Quoted(p.FileName) + " filter " + Quoted(p.Filter);
    if (p.FilterIndex != 1) text += " index " + std::to_string(p.FilterIndex);
    if (!p.DefaultExtension.empty()) text += " extension " + Quoted(p.DefaultExtension);
    return text;
}

std::string DescribeFont(const FontChoice& font) {
    std::string text = Quoted(font.Name) + " size " + std::to_string(font.Size);
    if (font.Bold) text += " bold";
    if (font.Italic) text += " italic";
    if (font.Underline) text += " underline";
    if (font.StrikeOut) text += " strikeout";
    return text + " color " + ScriptedColorText(font.Color);
}

std::string DescribePrintChoice(const PrintChoice& choice) {
    std::string text = "printer " + std::to_string(choice.PrinterIndex) + " copies " + std::to_string(choice.Copies);
    text += choice.AllPages ? std::string(" all pages")
                            : " pages " + std::to_string(choice.FromPage) + ".." + std::to_string(choice.ToPage);
    return text + " file " + Quoted(choice.FileName);
}

bool ScriptedPrinterInList(int32_t index, const std::vector<std::string>& printers) {
    return index >= 0 && static_cast<size_t>(index) < printers.size();
}

RecordedPrompt RecordedMessageBox(const MessageBoxRequest& request) {
    RecordedPrompt p;
    p.kind = RecordedPrompt::Kind::MessageBox;
    p.Text = request.Text;
    p.Caption = request.Caption;
    p.Buttons = request.Buttons;
    p.DefaultButton = request.DefaultButton;
    p.Icon = request.Icon;
    p.Type = request.Type;
    p.X = request.X;
    p.Y = request.Y;
    p.StayOnTop = request.StayOnTop;
    p.ExtraButton = request.ExtraButton;
    return p;
}

} // namespace

std::string_view DialogButtonsName(DialogButtons buttons) {
    switch (buttons) {
    case DialogButtons::Ok: return "Ok";
    case DialogButtons::OkCancel: return "OkCancel";
    case DialogButtons::AbortRetryIgnore: return "AbortRetryIgnore";
    case DialogButtons::YesNoCancel: return "YesNoCancel";
    case DialogButtons::YesNo: return "YesNo";
    case DialogButtons::RetryCancel: return "RetryCancel";
    case DialogButtons::YesNoAbort: return "YesNoAbort";
    }
    return "?";
}

std::string_view DialogIconName(DialogIcon icon) {
    switch (icon) {
    case DialogIcon::None: return "None";
    case DialogIcon::Error: return "Error";
    case DialogIcon::Question: return "Question";
    case DialogIcon::Warning: return "Warning";
    case DialogIcon::Information: return "Information";
    }
    return "?";
}

std::string_view DialogTypeName(DialogType type) {
    switch (type) {
    case DialogType::MessageBox: return "MessageBox";
    case DialogType::Confirmation: return "Confirmation";
    case DialogType::Information: return "Information";
    case DialogType::Error: return "Error";
    case DialogType::Warning: return "Warning";
    }
    return "?";
}

std::string_view DialogBeepName(DialogBeep sound) {
    switch (sound) {
    case DialogBeep::Default: return "Default";
    case DialogBeep::Error: return "Error";
    }
    return "?";
}

std::string_view DialogResultName(DialogResult result) {
    switch (result) {
    case DialogResult::None: return "None";
    case DialogResult::Ok: return "Ok";
    case DialogResult::Cancel: return "Cancel";
    case DialogResult::Abort: return "Abort";
    case DialogResult::Retry: return "Retry";
    case DialogResult::Ignore: return "Ignore";
    case DialogResult::Yes: return "Yes";
    case DialogResult::No: return "No";
    case DialogResult::Extra: return "Extra";
    }
    return "?";
}

std::string RecordedPrompt::Describe() const {
    switch (kind) {
    case Kind::MessageBox: {
        std::string text = "message box " + Quoted(Text) + " caption " + Quoted(Caption) + " buttons " +
                           std::string(DialogButtonsName(Buttons)) + " icon " + std::string(DialogIconName(Icon)) +
                           " default " + std::to_string(DefaultButton);
        if (Type != DialogType::MessageBox) text += " type " + std::string(DialogTypeName(Type));
        if (X != -1 || Y != -1) text += " at " + std::to_string(X) + "," + std::to_string(Y);
        if (StayOnTop) text += " on top";
        if (!ExtraButton.empty()) text += " extra " + Quoted(ExtraButton);
        return text;
    }
    case Kind::Password:
        return "password prompt caption " + Quoted(Caption) + " name " + Quoted(Name) + " label " + Quoted(Label);
    case Kind::Text:
        return "text prompt caption " + Quoted(Caption) + " prompt " + Quoted(Label) + " text " + Quoted(Text);
    case Kind::ShowWait: return "wait window " + Quoted(Text);
    case Kind::HideWait: return "wait window hidden";
    case Kind::Beep: return "beep " + std::string(DialogBeepName(Sound));
    case Kind::OpenFile: return DescribeFileDialog("open dialog", *this);
    case Kind::OpenFiles: return DescribeFileDialog("open dialog (several files)", *this);
    case Kind::SaveFile: return DescribeFileDialog("save dialog", *this);
    case Kind::Folder: return "folder dialog " + Quoted(Caption) + " folder " + Quoted(Folder);
    case Kind::Font: return "font dialog " + DescribeFont(Font);
    case Kind::Print:
        return "print dialog " + Quoted(Caption) + " printers " + ScriptedQuotedList(Printers) + " printer " +
               std::to_string(PrinterIndex) + " copies " + std::to_string(Copies) + " pages " +
               std::to_string(MinPage) + ".." + std::to_string(MaxPage) + (AllowPageRange ? " range" : "") +
               " file " + Quoted(FileName);
    case Kind::PrinterSetup:
        return "printer setup printers " + ScriptedQuotedList(Printers) + " printer " + std::to_string(PrinterIndex) +
               " paper " + std::to_string(PaperSize) + (Landscape ? " landscape" : " portrait");
    }
    return "?";
}

ScriptedDialogs& ScriptedDialogs::ExpectMessageBox(std::string_view text, std::string_view caption,
                                                   DialogButtons buttons, DialogIcon icon, DialogResult answer) {
    Expectation e;
    e.prompt.kind = RecordedPrompt::Kind::MessageBox;
    e.prompt.Text = std::string(text);
    e.prompt.Caption = std::string(caption);
    e.prompt.Buttons = buttons;
    e.prompt.Icon = icon;
    e.button = answer;
    expected_.push_back(std::move(e));
    return *this;
}

ScriptedDialogs& ScriptedDialogs::ExpectExactMessageBox(const MessageBoxRequest& request, DialogResult answer) {
    Expectation e;
    e.prompt = RecordedMessageBox(request);
    e.exact = true;
    e.button = answer;
    expected_.push_back(std::move(e));
    return *this;
}

ScriptedDialogs& ScriptedDialogs::ExpectPassword(std::string_view caption, std::string_view name,
                                                 std::string_view label, std::optional<std::string> answer) {
    Expectation e;
    e.prompt.kind = RecordedPrompt::Kind::Password;
    e.prompt.Caption = std::string(caption);
    e.prompt.Name = std::string(name);
    e.prompt.Label = std::string(label);
    e.text = std::move(answer);
    expected_.push_back(std::move(e));
    return *this;
}

ScriptedDialogs& ScriptedDialogs::ExpectText(std::string_view caption, std::string_view prompt,
                                             std::string_view defaultText, std::optional<std::string> answer) {
    Expectation e;
    e.prompt.kind = RecordedPrompt::Kind::Text;
    e.prompt.Caption = std::string(caption);
    e.prompt.Label = std::string(prompt);
    e.prompt.Text = std::string(defaultText);
    e.text = std::move(answer);
    expected_.push_back(std::move(e));
    return *this;
}

ScriptedDialogs& ScriptedDialogs::ExpectFile(RecordedPrompt::Kind kind, std::string_view title,
                                             std::string_view folder, std::string_view fileName,
                                             std::string_view filter, std::optional<std::string> answer) {
    Expectation e;
    e.prompt.kind = kind;
    e.prompt.Caption = std::string(title);
    e.prompt.Folder = std::string(folder);
    e.prompt.FileName = std::string(fileName);
    e.prompt.Filter = std::string(filter);
    e.text = std::move(answer);
    expected_.push_back(std::move(e));
    return *this;
}

ScriptedDialogs& ScriptedDialogs::ExpectOpenFile(std::string_view title, std::string_view folder,
                                                 std::string_view fileName, std::string_view filter,
                                                 std::optional<std::string> answer) {
    return ExpectFile(RecordedPrompt::Kind::OpenFile, title, folder, fileName, filter, std::move(answer));
}

ScriptedDialogs& ScriptedDialogs::ExpectSaveFile(std::string_view title, std::string_view folder,
                                                 std::string_view fileName, std::string_view filter,
                                                 std::optional<std::string> answer) {
    return ExpectFile(RecordedPrompt::Kind::SaveFile, title, folder, fileName, filter, std::move(answer));
}

ScriptedDialogs& ScriptedDialogs::ExpectOpenFiles(std::string_view title, std::string_view folder,
                                                  std::string_view fileName, std::string_view filter,
                                                  std::optional<std::vector<std::string>> answer) {
    ExpectFile(RecordedPrompt::Kind::OpenFiles, title, folder, fileName, filter, std::nullopt);
    expected_.back().files = std::move(answer);
    return *this;
}

ScriptedDialogs& ScriptedDialogs::ExpectSaveFile(std::string_view title, std::string_view folder,
                                                 std::string_view fileName, std::string_view filter,
                                                 std::optional<std::string> answer, int32_t filterIndex) {
    ExpectFile(RecordedPrompt::Kind::SaveFile, title, folder, fileName, filter, std::move(answer));
    expected_.back().filterIndex = filterIndex;
    return *this;
}

ScriptedDialogs& ScriptedDialogs::ExpectFolder(std::string_view title, std::string_view folder,
                                               std::optional<std::string> answer) {
    Expectation e;
    e.prompt = RecordedFolderDialog(FolderRequest{std::string(title), std::string(folder)});
    e.text = std::move(answer);
    expected_.push_back(std::move(e));
    return *this;
}

ScriptedDialogs& ScriptedDialogs::ExpectFont(const FontChoice& initial, std::optional<FontChoice> answer) {
    Expectation e;
    e.prompt = RecordedFontDialog(initial);
    e.font = std::move(answer);
    expected_.push_back(std::move(e));
    return *this;
}

ScriptedDialogs& ScriptedDialogs::ExpectPrint(const PrintRequest& request, std::optional<PrintChoice> answer) {
    Expectation e;
    e.prompt = RecordedPrintDialog(request);
    e.print = std::move(answer);
    expected_.push_back(std::move(e));
    return *this;
}

ScriptedDialogs& ScriptedDialogs::ExpectPrinterSetup(const PrinterSetupRequest& request,
                                                     std::optional<PrinterSetupChoice> answer) {
    Expectation e;
    e.prompt = RecordedPrinterSetup(request);
    e.printerSetup = answer;
    expected_.push_back(std::move(e));
    return *this;
}

DialogResult ScriptedDialogs::ShowMessageBox(const MessageBoxRequest& request) {
    const DialogResult answer = Take(RecordedMessageBox(request)).button;
    if (!HasButton(request.Buttons, answer) && !(answer == DialogResult::Extra && !request.ExtraButton.empty()))
        Fail("the script answers " + std::string(DialogResultName(answer)) + " to " +
             RecordedMessageBox(request).Describe() + ", which has no such button");
    return answer;
}

std::optional<std::string> ScriptedDialogs::AskPassword(const PasswordRequest& request) {
    RecordedPrompt p;
    p.kind = RecordedPrompt::Kind::Password;
    p.Caption = request.Caption;
    p.Name = request.Name;
    p.Label = request.Label;
    return Take(p).text;
}

std::optional<std::string> ScriptedDialogs::AskText(const TextRequest& request) {
    RecordedPrompt p;
    p.kind = RecordedPrompt::Kind::Text;
    p.Caption = request.Caption;
    p.Label = request.Prompt;
    p.Text = request.Default;
    return Take(p).text;
}

std::optional<std::string> ScriptedDialogs::AskOpenFile(const FileRequest& request) {
    return Take(RecordedFileDialog(RecordedPrompt::Kind::OpenFile, request)).text;
}

std::optional<std::vector<std::string>> ScriptedDialogs::AskOpenFiles(const FileRequest& request) {
    const RecordedPrompt received = RecordedFileDialog(RecordedPrompt::Kind::OpenFiles, request);
    Expectation e = Take(received);
    if (e.files && e.files->empty())
        Fail("the script answers no file to " + received.Describe() + ", which needs one at least");
    return std::move(e.files);
}

std::optional<std::string> ScriptedDialogs::AskSaveFile(const FileRequest& request) {
    return Take(RecordedFileDialog(RecordedPrompt::Kind::SaveFile, request)).text;
}

std::optional<SavedFileChoice> ScriptedDialogs::AskSaveFileAndFilter(const FileRequest& request) {
    const RecordedPrompt received = RecordedFileDialog(RecordedPrompt::Kind::SaveFile, request);
    Expectation e = Take(received);
    if (!e.text) return std::nullopt;
    const int32_t index = e.filterIndex != 0 ? e.filterIndex : request.FilterIndex;
    // Each filter pair is a description and its patterns.
    const auto bars = std::count(request.Filter.begin(), request.Filter.end(), '|');
    const int32_t pairs = request.Filter.empty() ? 0 : static_cast<int32_t>((bars + 1) / 2);
    if (index < 1 || index > std::max<int32_t>(pairs, 1))
        Fail("the script answers filter " + std::to_string(index) + " to " + received.Describe() +
             ", a filter the dialog does not offer");
    return SavedFileChoice{std::move(*e.text), index};
}

std::optional<std::string> ScriptedDialogs::AskFolder(const FolderRequest& request) {
    return Take(RecordedFolderDialog(request)).text;
}

std::optional<FontChoice> ScriptedDialogs::AskFont(const FontChoice& initial) {
    return Take(RecordedFontDialog(initial)).font;
}

std::optional<PrintChoice> ScriptedDialogs::AskPrint(const PrintRequest& request) {
    const RecordedPrompt received = RecordedPrintDialog(request);
    std::optional<PrintChoice> answer = Take(received).print;
    if (!answer) return answer;
    // Answers no user could give through the dialog: the code under test
    // would take a path that never happens.
    std::string wrong;
    if (!ScriptedPrinterInList(answer->PrinterIndex, request.Printers))
        wrong = "a printer beyond the list";
    else if (answer->Copies < 1)
        wrong = "fewer than one copy";
    else if (!answer->AllPages &&
             (!request.AllowPageRange || answer->FromPage < request.MinPage || answer->ToPage > request.MaxPage ||
              answer->FromPage > answer->ToPage))
        wrong = "a page range the dialog does not offer";
    if (!wrong.empty())
        Fail("the script answers " + DescribePrintChoice(*answer) + " to " + received.Describe() + ", " + wrong);
    return answer;
}

std::optional<PrinterSetupChoice> ScriptedDialogs::AskPrinterSetup(const PrinterSetupRequest& request) {
    const RecordedPrompt received = RecordedPrinterSetup(request);
    std::optional<PrinterSetupChoice> answer = Take(received).printerSetup;
    if (answer && !ScriptedPrinterInList(answer->PrinterIndex, request.Printers))
        Fail("the script answers printer " + std::to_string(answer->PrinterIndex) + " to " + received.Describe() +
             ", a printer beyond the list");
    return answer;
}

void ScriptedDialogs::ShowWait(std::string_view text) {
    RecordedPrompt p;
    p.kind = RecordedPrompt::Kind::ShowWait;
    p.Text = std::string(text);
    prompts_.push_back(std::move(p));
    waitShown_ = true;
}

void ScriptedDialogs::HideWait() {
    RecordedPrompt p;
    p.kind = RecordedPrompt::Kind::HideWait;
    prompts_.push_back(std::move(p));
    waitShown_ = false;
}

void ScriptedDialogs::Beep(DialogBeep sound) {
    RecordedPrompt p;
    p.kind = RecordedPrompt::Kind::Beep;
    p.Sound = sound;
    prompts_.push_back(std::move(p));
}

std::vector<DialogBeep> ScriptedDialogs::Beeps() const {
    std::vector<DialogBeep> beeps;
    for (const RecordedPrompt& p : prompts_)
        if (p.kind == RecordedPrompt::Kind::Beep) beeps.push_back(p.Sound);
    return beeps;
}

std::vector<std::string> ScriptedDialogs::WaitTexts() const {
    std::vector<std::string> texts;
    for (const RecordedPrompt& p : prompts_)
        if (p.kind == RecordedPrompt::Kind::ShowWait) texts.push_back(p.Text);
    return texts;
}

std::vector<std::string> ScriptedDialogs::UnusedExpectations() const {
    std::vector<std::string> unused;
    for (const Expectation& e : expected_) unused.push_back(e.prompt.Describe());
    return unused;
}

void ScriptedDialogs::Verify() const {
    if (failures_.empty() && expected_.empty()) return;
    std::string message = "Scripted dialogs:";
    for (const std::string& failure : failures_) message += "\n  " + failure;
    for (const std::string& unused : UnusedExpectations()) message += "\n  expected but not shown: " + unused;
    throw ScriptedDialogsFailure(message);
}

ScriptedDialogs::Expectation ScriptedDialogs::Take(const RecordedPrompt& received) {
    prompts_.push_back(received);
    prompts_.back().Owner = PromptOwner();
    if (expected_.empty()) Fail("unexpected " + received.Describe() + "; no prompt expected");
    if (!SamePrompt(expected_.front().prompt, received, expected_.front().exact))
        Fail("unexpected " + received.Describe() + "; expected " + expected_.front().prompt.Describe());
    Expectation e = std::move(expected_.front());
    expected_.pop_front();
    return e;
}

void ScriptedDialogs::Fail(std::string message) {
    failures_.push_back(message);
    throw ScriptedDialogsFailure(std::move(message));
}

} // namespace platform::ui
