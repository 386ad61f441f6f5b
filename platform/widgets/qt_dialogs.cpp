// The dialog service over Qt widgets (see qt_dialogs.h).
#include "platform/widgets/qt_dialogs.h"

#include "platform/widgets/prompt_owner.h"
#include "platform/widgets/qt_file_dialogs.h"
#include "platform/widgets/qt_font_dialog.h"
#include "platform/widgets/qt_print_dialogs.h"
#include "platform/widgets/qt_text.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace platform::ui {

namespace {

// The property of a message-box button that holds its DialogResult.
constexpr const char* kResultProperty = "qyDialogResult";

QMessageBox::StandardButton StandardButtonOf(DialogResult result) {
    switch (result) {
    case DialogResult::Ok: return QMessageBox::Ok;
    case DialogResult::Cancel: return QMessageBox::Cancel;
    case DialogResult::Abort: return QMessageBox::Abort;
    case DialogResult::Retry: return QMessageBox::Retry;
    case DialogResult::Ignore: return QMessageBox::Ignore;
    case DialogResult::Yes: return QMessageBox::Yes;
    case DialogResult::No: return QMessageBox::No;
    case DialogResult::None:
    case DialogResult::Extra: break;
    }
    return QMessageBox::NoButton;
}

QMessageBox::Icon QtIconOf(DialogIcon icon) {
    switch (icon) {
    case DialogIcon::None: return QMessageBox::NoIcon;
    case DialogIcon::Error: return QMessageBox::Critical;
    case DialogIcon::Question: return QMessageBox::Question;
    case DialogIcon::Warning: return QMessageBox::Warning;
    case DialogIcon::Information: return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

// The button Escape and the close box press: Cancel when there is one; a
// message dialog also takes No, then OK; a lone OK closes a message box.
DialogResult EscapeResultOf(const MessageBoxRequest& request) {
    if (HasButton(request.Buttons, DialogResult::Cancel)) return DialogResult::Cancel;
    if (request.Type != DialogType::MessageBox && HasButton(request.Buttons, DialogResult::No)) return DialogResult::No;
    if (HasButton(request.Buttons, DialogResult::Ok)) return DialogResult::Ok;
    return DialogResult::None;
}

} // namespace

QString DialogText(std::string_view text) {
    QString shown = ToQString(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return shown;
}

std::unique_ptr<QMessageBox> BuildMessageBox(const MessageBoxRequest& request, QWidget* owner) {
    auto box = std::make_unique<QMessageBox>(owner);
    box->setWindowTitle(DialogText(request.Caption));
    box->setText(DialogText(request.Text));
    box->setIcon(QtIconOf(request.Icon));
    const DialogResult defaultResult = ButtonAt(request.Buttons, request.DefaultButton);
    const DialogResult escapeResult = EscapeResultOf(request);
    for (const DialogResult result : ButtonResults(request.Buttons)) {
        QPushButton* button = box->addButton(StandardButtonOf(result));
        button->setProperty(kResultProperty, static_cast<int>(result));
        if (result == defaultResult) box->setDefaultButton(button);
        if (result == escapeResult) box->setEscapeButton(button);
    }
    if (!request.ExtraButton.empty()) {
        QPushButton* extra = box->addButton(DialogText(request.ExtraButton), QMessageBox::ActionRole);
        extra->setProperty(kResultProperty, static_cast<int>(DialogResult::Extra));
    }
    if (request.StayOnTop) box->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (request.X != -1 || request.Y != -1) box->move(request.X, request.Y);
    return box;
}

DialogResult ResultOf(const QMessageBox& box) {
    const QAbstractButton* clicked = box.clickedButton();
    if (clicked == nullptr) return DialogResult::None;
    const QVariant result = clicked->property(kResultProperty);
    return result.isValid() ? static_cast<DialogResult>(result.toInt()) : DialogResult::None;
}

std::unique_ptr<QDialog> BuildPasswordDialog(const PasswordRequest& request, QWidget* owner) {
    auto dialog = std::make_unique<QDialog>(owner);
    dialog->setWindowTitle(DialogText(request.Caption));
    auto* layout = new QVBoxLayout(dialog.get()); // owned by the dialog, as every widget below
    auto* name = new QLabel(DialogText(request.Name), dialog.get());
    name->setObjectName(kPasswordNameLabelName);
    name->setVisible(!request.Name.empty());
    layout->addWidget(name);
    auto* label = new QLabel(DialogText(request.Label), dialog.get());
    layout->addWidget(label);
    auto* edit = new QLineEdit(dialog.get());
    edit->setObjectName(kPasswordEditName);
    edit->setEchoMode(QLineEdit::Password);
    label->setBuddy(edit);
    layout->addWidget(edit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog.get());
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog.get(), &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog.get(), &QDialog::reject);
    layout->addWidget(buttons);
    edit->setFocus();
    return dialog;
}

std::unique_ptr<QInputDialog> BuildTextDialog(const TextRequest& request, QWidget* owner) {
    auto dialog = std::make_unique<QInputDialog>(owner);
    dialog->setInputMode(QInputDialog::TextInput);
    dialog->setWindowTitle(DialogText(request.Caption));
    dialog->setLabelText(DialogText(request.Prompt));
    dialog->setTextValue(DialogText(request.Default));
    return dialog;
}

QtDialogs::QtDialogs(QWidget* owner) : owner_(owner) {}

QtDialogs::~QtDialogs() = default;

QWidget* QtDialogs::PromptParent() const {
    QWidget* owner = PromptOwnerWidget(*this);
    return owner != nullptr ? owner : owner_;
}

DialogResult QtDialogs::ShowMessageBox(const MessageBoxRequest& request) {
    std::unique_ptr<QMessageBox> box = BuildMessageBox(request, PromptParent());
    box->exec();
    return ResultOf(*box);
}

std::optional<std::string> QtDialogs::AskPassword(const PasswordRequest& request) {
    std::unique_ptr<QDialog> dialog = BuildPasswordDialog(request, PromptParent());
    if (dialog->exec() != QDialog::Accepted) return std::nullopt;
    const auto* edit = dialog->findChild<QLineEdit*>(QLatin1String(kPasswordEditName));
    return FromQString(edit->text());
}

std::optional<std::string> QtDialogs::AskText(const TextRequest& request) {
    std::unique_ptr<QInputDialog> dialog = BuildTextDialog(request, PromptParent());
    if (dialog->exec() != QDialog::Accepted) return std::nullopt;
    return FromQString(dialog->textValue());
}

void QtDialogs::ShowWait(std::string_view text) {
    if (!wait_) {
        wait_ = std::make_unique<QDialog>(owner_, Qt::Dialog | Qt::FramelessWindowHint);
        auto* layout = new QVBoxLayout(wait_.get()); // owned by the window
        waitText_ = new QLabel(wait_.get());
        waitText_->setObjectName(kWaitTextName);
        waitText_->setAlignment(Qt::AlignCenter);
        layout->addWidget(waitText_);
    }
    waitText_->setText(DialogText(text));
    wait_->show();
    wait_->raise();
    // Paint it now: the work that follows keeps the event loop busy. No
    // click or key is taken meanwhile, so none re-enters a handler.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtDialogs::HideWait() {
    if (wait_) wait_->hide();
}

void QtDialogs::Beep(DialogBeep) { QApplication::beep(); }

QWidget* QtDialogs::WaitWindow() const { return wait_.get(); }

QWidget* QtDialogs::ShownCommonDialog() const { return shownCommonDialog_.data(); }

void QtDialogs::BringShownDialogToFront() {
    QWidget* shown = shownCommonDialog_.data();
    if (shown == nullptr) return;
    shown->raise();
    shown->activateWindow();
}

QWidget* QtDialogs::CommonDialogParent() const {
    // The window the prompts belong to now (a run's progress window).
    if (QWidget* owner = PromptOwnerWidget(*this); owner != nullptr) return owner;
    // A modal window shown now (the dialog one is asked from) is the active
    // one, also where the window system does not say so.
    if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr) return modal;
    QWidget* active = QApplication::activeWindow();
    return active != nullptr && active != wait_.get() ? active : owner_;
}

bool QtDialogs::RunCommonDialog(QDialog& dialog) {
    // The dialog this one is asked from (if any) is the shown one again
    // when this one closes.
    const QPointer<QWidget> outer = shownCommonDialog_;
    shownCommonDialog_ = &dialog;
    const int result = dialog.exec();
    shownCommonDialog_ = outer;
    return result == QDialog::Accepted;
}

FileRequest QtDialogs::WithLastFolder(const FileRequest& request) const {
    FileRequest started = request;
    if (started.Folder.empty()) started.Folder = lastFolder_;
    return started;
}

void QtDialogs::RememberFolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos) lastFolder_ = slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::optional<std::string> QtDialogs::AskOpenFile(const FileRequest& request) {
    std::unique_ptr<QFileDialog> dialog = BuildOpenFileDialog(WithLastFolder(request), CommonDialogParent());
    if (!RunCommonDialog(*dialog)) return std::nullopt;
    std::optional<std::string> path = ChosenPath(*dialog);
    if (path) RememberFolderOf(*path);
    return path;
}

std::optional<std::vector<std::string>> QtDialogs::AskOpenFiles(const FileRequest& request) {
    std::unique_ptr<QFileDialog> dialog = BuildOpenFileDialog(WithLastFolder(request), CommonDialogParent());
    dialog->setFileMode(QFileDialog::ExistingFiles);
    if (!RunCommonDialog(*dialog)) return std::nullopt;
    std::vector<std::string> paths = ChosenPaths(*dialog);
    if (paths.empty()) return std::nullopt;
    RememberFolderOf(paths.front());
    return paths;
}

std::optional<std::string> QtDialogs::AskSaveFile(const FileRequest& request) {
    std::unique_ptr<QFileDialog> dialog = BuildSaveFileDialog(WithLastFolder(request), CommonDialogParent());
    if (!RunCommonDialog(*dialog)) return std::nullopt;
    std::optional<std::string> path = ChosenPath(*dialog);
    if (path) RememberFolderOf(*path);
    return path;
}

std::optional<SavedFileChoice> QtDialogs::AskSaveFileAndFilter(const FileRequest& request) {
    std::unique_ptr<QFileDialog> dialog = BuildSaveFileDialog(WithLastFolder(request), CommonDialogParent());
    if (!RunCommonDialog(*dialog)) return std::nullopt;
    std::optional<std::string> path = ChosenPath(*dialog);
    if (!path) return std::nullopt;
    RememberFolderOf(*path);
    return SavedFileChoice{std::move(*path), ChosenFilterIndex(*dialog)};
}

std::optional<std::string> QtDialogs::AskFolder(const FolderRequest& request) {
    std::unique_ptr<QFileDialog> dialog = BuildFolderDialog(request, CommonDialogParent());
    if (!RunCommonDialog(*dialog)) return std::nullopt;
    return ChosenPath(*dialog);
}

std::optional<FontChoice> QtDialogs::AskFont(const FontChoice& initial) {
    std::unique_ptr<QFontDialog> dialog = BuildFontDialog(initial, CommonDialogParent());
    if (!RunCommonDialog(*dialog)) return std::nullopt;
    return ChosenFont(*dialog, initial);
}

std::optional<PrintChoice> QtDialogs::AskPrint(const PrintRequest& request) {
    std::unique_ptr<QDialog> dialog = BuildPrintDialog(
        request, CommonDialogParent(), [this](const FileRequest& file) { return AskSaveFile(file); });
    if (!RunCommonDialog(*dialog)) return std::nullopt;
    return ChosenPrint(*dialog);
}

std::optional<PrinterSetupChoice> QtDialogs::AskPrinterSetup(const PrinterSetupRequest& request) {
    std::unique_ptr<QDialog> dialog = BuildPrinterSetupDialog(request, CommonDialogParent());
    if (!RunCommonDialog(*dialog)) return std::nullopt;
    return ChosenPrinterSetup(*dialog);
}

} // namespace platform::ui
