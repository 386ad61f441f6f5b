// TMemodg, the notes editor window: its controls, the font settings, and
// what Reset, OK and the other ways of closing do to the memo and the
// record (see memo_editor_window.h).
#include "shell/memo_editor_window.h"

#include "datamodel/message_routines.h"
#include "platform/base/exception.h"
#include "platform/dataset/data_set.h"
#include "platform/settings/reg_ini_file.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/screen_profile.h"
#include "platform/widgets/qt_application.h"
#include "platform/widgets/qt_text.h"
#include "shell/hint_text.h"

#include <QComboBox>
#include <QFont>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include <utility>

namespace shell {

namespace {

// The memo shows lines with LF; the record and SavedLines keep CR LF.
std::string MemoEditorFieldLines(const QString& text) {
    // Puts a CR before each LF, so "a\nb" (3 characters) comes back as "a\r\nb" (4). The input
    // must hold bare LF, as toPlainText gives it.
    const std::string shown = platform::ui::FromQString(text);
    std::string out;
    out.reserve(shown.size());
    for (char c : shown) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

} // namespace

// The initialisation is positional: the values must stay in the member order of MemoEditorContext.
// The first three bind as references, so what they refer to has to outlive the context.
MemoEditorContext MemoEditorContextOf(const platform::ui::Services& services,
                                      std::function<void(int32_t helpTopic)> showHelp) {
    return MemoEditorContext{services.dialogs, services.settings, services.screen, std::move(showHelp)};
}

TMemodg::TMemodg(MemoEditorContext context, QWidget* parent) : QDialog(parent), context_(std::move(context)) {
    setObjectName(QStringLiteral("Memodg"));
    setWindowTitle(platform::ui::ToQString(caption_));
    setModal(true);
    BuildControls();
    // Half the screen's height, four fifths of its width, and never
    // smaller.
    const platform::ui::ScreenProfile screen = context_.Screen.Primary();
    const int height = screen.Height / 2;
    // Divides before multiplying, in integers: a screen 1366 wide gives 273 * 4 = 1092.
    const int width = screen.Width / 5 * 4;
    setMinimumSize(width, height);
    resize(width, height);
}

// dataSource_ is a member and dies before the QDialog base deletes its child widgets, so a memo
// still attached would be left with a dangling pointer.
TMemodg::~TMemodg() {
    // The memo lets go of the data source before either is destroyed, so
    // that nothing of the record is touched on the way out; the emptied
    // memo is no typing.
    loading_ = true;
    memo_->SetDataSource(nullptr);
}

void TMemodg::BuildControls() {
    // Every widget below is owned by the window.
    memo_ = new platform::ui::TDBMemo(this);
    memo_->setObjectName(QStringLiteral("Memo"));
    memo_->SetDataSource(&dataSource_);
    memo_->OnError = [this] { platform::ui::ShowEventHandlerError(context_.Dialogs); };
    connect(memo_, &QPlainTextEdit::textChanged, this, [this] { MemoChange(); });

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    lbFontSize_ = new QLabel(QStringLiteral("&Font Size"), panel);
    lbFontSize_->setObjectName(QStringLiteral("lbFontSize"));
    coFontSize_ = new QComboBox(panel);
    coFontSize_->setObjectName(QStringLiteral("coFontSize"));
    // The list is filled before the signal is connected: the first item added moves the index from
    // -1 to 0, and ApplyFont would then read bBold_, which is still null here.
    for (std::string_view size : kFontSizes) coFontSize_->addItem(platform::ui::ToQString(size));
    lbFontSize_->setBuddy(coFontSize_);
    connect(coFontSize_, &QComboBox::currentIndexChanged, this, [this] { ApplyFont(); });

    bBold_ = new QToolButton(panel);
    bBold_->setObjectName(QStringLiteral("bBold"));
    bBold_->setText(QStringLiteral("B"));
    QFont boldCaption = bBold_->font();
    boldCaption.setBold(true);
    bBold_->setFont(boldCaption);
    bBold_->setCheckable(true);
    SetHint(*bBold_, kBoldOnHint);
    connect(bBold_, &QToolButton::toggled, this, [this](bool down) { SetBold(down); });

    bReset_ = new QPushButton(QStringLiteral("&Reset"), panel);
    bReset_->setObjectName(QStringLiteral("bReset"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in another
    // control could then press one of them.
    bReset_->setAutoDefault(false);
    bReset_->setEnabled(false);
    SetHint(*bReset_, kResetHint);
    bOkay_ = new QPushButton(QStringLiteral("OK"), panel);
    bOkay_->setObjectName(QStringLiteral("bOkay"));
    bOkay_->setAutoDefault(false);
    bCancel_ = new QPushButton(QStringLiteral("Cancel"), panel);
    bCancel_->setObjectName(QStringLiteral("bCancel"));
    bCancel_->setAutoDefault(false);
    bHelp_ = new QPushButton(QStringLiteral("&Help"), panel);
    bHelp_->setObjectName(QStringLiteral("bHelp"));
    bHelp_->setAutoDefault(false);
    bHelp_->setEnabled(false);

    // A failure of a button's work is shown and ends at the button.
    connect(bReset_, &QPushButton::clicked, this,
            [this] { platform::ui::RunGuarded(context_.Dialogs, [this] { ResetClick(); }); });
    connect(bOkay_, &QPushButton::clicked, this,
            [this] { platform::ui::RunGuarded(context_.Dialogs, [this] { OkClick(); }); });
    // Not wrapped in RunGuarded, since reject() guards its own question.
    connect(bCancel_, &QPushButton::clicked, this, [this] { reject(); });
    connect(bHelp_, &QPushButton::clicked, this,
            [this] { platform::ui::RunGuarded(context_.Dialogs, [this] { HelpClick(); }); });
    // F8 anywhere in the window clicks OK.
    auto* okKey = new QShortcut(QKeySequence(Qt::Key_F8), this);
    okKey->setContext(Qt::WindowShortcut);
    // Goes through the button's click, so that F8 gets the same guarded path as the mouse.
    connect(okKey, &QShortcut::activated, bOkay_, &QPushButton::click);

    auto* panelRow = new QHBoxLayout(panel);
    panelRow->setContentsMargins(0, 0, 0, 0);
    panelRow->addWidget(lbFontSize_);
    panelRow->addWidget(coFontSize_);
    panelRow->addWidget(bBold_);
    panelRow->addWidget(bReset_);
    panelRow->addStretch(1);
    panelRow->addWidget(bOkay_);
    panelRow->addWidget(bCancel_);
    panelRow->addWidget(bHelp_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(memo_, 1);
    layout->addWidget(panel);
}

// Shows the caption without the read-only suffix, which showEvent adds from caption_; so call this
// before showing, or the title of a read-only memo loses its suffix.
void TMemodg::SetCaption(std::string_view caption) {
    if (caption.empty()) return;
    caption_ = std::string(caption);
    setWindowTitle(platform::ui::ToQString(caption_));
}

// --- The font ---

void TMemodg::LoadFontSettings() {
    // Both values are read or both fall back: when the bold flag fails to read after the size
    // succeeded, the size is dropped too.
    int32_t size = kDefaultFontSize;
    bool bold = false;
    try {
        const platform::settings::RegIniFile ini(context_.Settings, regKey_);
        size = ini.ReadInteger(kSettingsSection, kFontSizeValue, kDefaultFontSize);
        bold = ini.ReadBool(kSettingsSection, kFontBoldValue, false);
    } catch (const platform::Exception&) {
        // A value of the wrong type or a damaged store: the defaults.
        size = kDefaultFontSize;
        bold = false;
    }
    SetFontSize(size);
    SetBold(bold);
}

// Stores what the controls show, not what was read. A stored size of 11 is shown as 8, so a later
// change of bold alone writes 8 over it. An error in a write leaves before UpdateFile.
void TMemodg::SaveFontSettings() {
    platform::settings::RegIniFile ini(context_.Settings, regKey_);
    ini.WriteInteger(kSettingsSection, kFontSizeValue, FontSize());
    ini.WriteBool(kSettingsSection, kFontBoldValue, Bold());
    ini.UpdateFile();
}

void TMemodg::SetFontSize(int32_t size) {
    // 14 is found at index 3; 11 is not in the list, gives -1 and selects index 0, size 8.
    const int index = coFontSize_->findText(QString::number(size), Qt::MatchExactly);
    coFontSize_->setCurrentIndex(index < 0 ? 0 : index);
    // currentIndexChanged is not emitted when the index stays the same, so the font is applied
    // here as well; a second pass after a real change sets the same font again.
    ApplyFont();
}

void TMemodg::SetBold(bool bold) {
    if (bBold_->isChecked() != bold) {
        // The button's toggled signal comes back here with the same value.
        bBold_->setChecked(bold);
        return;
    }
    // Reached only once the button agrees with the value, whether the user or the code changed it.
    // The hint names what the next click will do.
    SetHint(*bBold_, bold ? kBoldOffHint : kBoldOnHint);
    ApplyFont();
}

int32_t TMemodg::FontSize() const { return coFontSize_->currentText().toInt(); }

bool TMemodg::Bold() const { return bBold_->isChecked(); }

void TMemodg::ApplyFont() {
    // Starts from the memo's present font, so that family and other attributes survive.
    QFont font = memo_->font();
    font.setPointSize(FontSize());
    font.setBold(Bold());
    memo_->setFont(font);
}

// Compares with the values at showing, so going from 8 to 12 and back to 8 counts as no change.
bool TMemodg::FontChanged() const { return FontSize() != initialFontSize_ || Bold() != initialBold_; }

// --- Showing and typing ---

void TMemodg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, for instance on restoring a minimised
    // window. Running the setup again would take the typed text as the saved one.
    if (event->spontaneous() || shown_) return;
    shown_ = true;
    if (regKey_.empty()) regKey_ = std::string(kDefaultRegKey);
    LoadFontSettings();
    // Taken from the controls after loading, not from the store, so a stored size missing from the
    // list does not look like a change by the user.
    initialFontSize_ = FontSize();
    initialBold_ = Bold();
    changed_ = false;
    if (memo_->ReadOnly()) setWindowTitle(platform::ui::ToQString(caption_ + std::string(kReadOnlySuffix)));
    savedLines_ = memo_->toPlainText();
    // Must be recorded before any typing; CloseQuery uses it to tell the caller's edit from one
    // the typing started.
    entryState_ = dataSource_.State();
    bHelp_->setEnabled(helpTopic_ != 0 && static_cast<bool>(context_.ShowHelp));
    memo_->document()->setModified(false);
    memo_->setFocus();
    // Comes last, so that text changes made while binding and setting up are not counted as
    // typing.
    loading_ = false;
}

bool TMemodg::DataSetEditing() const {
    const platform::TDataSetState state = dataSource_.State();
    return state == platform::dsEdit || state == platform::dsInsert;
}

// Reset follows the document's modified flag and goes off again when undo returns to the
// unmodified text, while changed_ stays set until the window closes.
void TMemodg::MemoChange() {
    if (loading_ || !DataSetEditing()) return;
    changed_ = true;
    bReset_->setEnabled(memo_->document()->isModified());
}

std::string TMemodg::SavedLines() const { return MemoEditorFieldLines(savedLines_); }

void TMemodg::RestoreSavedLines() {
    memo_->setPlainText(savedLines_);
    memo_->document()->setModified(false);
    // The record gets the text back too, while it is being edited.
    if (DataSetEditing()) memo_->UpdateRecord();
}

// --- The commands ---

void TMemodg::ResetClick() {
    if (!datamodel::AskYesNo(context_.Dialogs, kResetQuestion)) return;
    if (memo_->ReadOnly()) return;
    RestoreSavedLines();
    SetFontSize(initialFontSize_);
    SetBold(initialBold_);
    // Has to follow RestoreSavedLines: replacing the text can fire textChanged, and MemoChange
    // sets this button too.
    bReset_->setEnabled(false);
    memo_->setFocus();
}

void TMemodg::OkClick() {
    // Runs before the record is touched: if the store fails, the text has not been written by this
    // click and the window stays open.
    if (FontChanged()) SaveFontSettings();
    // The text reaches the record also when the memo kept the focus (F8).
    if (DataSetEditing()) memo_->UpdateRecord();
    // Cleared only after the steps that can fail, so a failed OK still leaves Cancel asking.
    askOnClose_ = false;
    done(QDialog::Accepted);
}

bool TMemodg::CloseQuery() {
    if (!askOnClose_) return true;
    // A change of either text or font is enough to ask.
    if (!changed_ && !FontChanged()) return true;
    if (!datamodel::ConfirmCancelChanges(context_.Dialogs)) {
        memo_->setFocus();
        return false;
    }
    // For a read-only memo only the font can need undoing, so text and record are left alone.
    if (!memo_->ReadOnly()) {
        // Writes the old text to the record as well; when the caller's own edit stays open, no
        // Cancel follows to remove the typing.
        RestoreSavedLines();
        // An edit the caller had started stays open; the one the typing
        // started is dropped.
        platform::TDataSet* dataSet = dataSource_.DataSet();
        if (dataSet != nullptr && entryState_ != platform::dsEdit && entryState_ != platform::dsInsert &&
            (dataSet->State() == platform::dsEdit || dataSet->State() == platform::dsInsert)) {
            dataSet->Cancel();
        }
    }
    SetFontSize(initialFontSize_);
    SetBold(initialBold_);
    bReset_->setEnabled(false);
    return true;
}

void TMemodg::HelpClick() {
    // Checked again although the button is disabled in these cases, because this method is public
    // and calling an empty std::function throws.
    if (helpTopic_ != 0 && context_.ShowHelp) context_.ShowHelp(helpTopic_);
}

// Both ways of closing end here, since QDialog::reject() calls the virtual done().
void TMemodg::done(int result) {
    changed_ = false;
    QDialog::done(result);
}

void TMemodg::reject() {
    // Starts false, so that an exception in CloseQuery, such as a failing Cancel of the data set,
    // is shown and keeps the window open.
    bool mayClose = false;
    platform::ui::RunGuarded(context_.Dialogs, [this, &mayClose] { mayClose = CloseQuery(); });
    if (mayClose) QDialog::reject();
}

} // namespace shell
