// The frame's tool buttons and the B-notices pane (see
// frame_tool_commands.h).
#include "formkit/commands/frame_tool_commands.h"

#include "datamodel/data_module.h"
#include "datamodel/form_registry.h"
#include "datamodel/message_routines.h"
#include "datamodel/printer_routines.h"
#include "engine/access/table.h"
#include "formkit/printing/b_notice_dialog.h"
#include "formkit/window/form_host.h"
#include "formkit/window/form_locking.h"
#include "formkit/window/form_password_prompts.h"
#include "formkit/window/form_passwords.h"
#include "formkit/window/tax_child.h"
#include "formkit/window/tax_child_frame.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/datetime/date_time.h"
#include "platform/datetime/date_time_text.h"
#include "platform/print/printer.h"
#include "platform/text/trim.h"
#include "platform/ui/help_viewer.h"
#include "platform/widgets/qt_application.h"
#include "platform/widgets/qt_text.h"
#include "shell/hint_text.h"
#include "shell/memo_dialog.h"
#include "shell/memo_editor_window.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QToolButton>

#include <optional>

namespace formkit {
namespace {

// The pane at the window's lower right, below the state lines.
constexpr int kToolPaneWidth = 100;
constexpr int kToolPaneHeight = 22;
constexpr int kToolPaneMargin = 6;
constexpr int kToolPanePixels = 12;
const QColor kToolPaneHighlight{255, 0, 0};

std::string ToolFieldText(const platform::TDataSet& data, std::string_view name) {
    const platform::TField* field = data.Active() ? data.FindField(name) : nullptr;
    return field != nullptr && !field->IsNull() ? field->AsString() : std::string();
}

platform::TDateTime ToolFieldDate(const platform::TDataSet& data, std::string_view name) {
    const platform::TField* field = data.Active() ? data.FindField(name) : nullptr;
    return field != nullptr && !field->IsNull() ? field->AsDateTime() : 0;
}

void ToolPaintPane(QLabel& pane, bool highlighted) {
    QPalette palette = pane.palette();
    palette.setColor(QPalette::WindowText, highlighted ? kToolPaneHighlight : QPalette().color(QPalette::WindowText));
    pane.setPalette(palette);
    QFont font = pane.font();
    font.setBold(highlighted);
    pane.setFont(font);
}

} // namespace

FrameToolCommands& FrameToolCommands::Install(TTaxChild& window) { return *new FrameToolCommands(window); }

bool FrameToolCommands::HasBNotices(std::string_view formName) { return datamodel::FormHasBNotice(formName); }

FrameToolCommands::FrameToolCommands(TTaxChild& window)
    : QObject(&window), window_(window), dialogs_(window.Services().Desktop.dialogs) {
    setObjectName(QStringLiteral("FrameToolCommands"));
    TaxChildFrame& frame = window_.Frame();
    const auto bind = [&](QToolButton* button, void (FrameToolCommands::*handler)()) {
        if (button == nullptr) return;
        QObject::connect(button, &QToolButton::clicked, this,
                         window_.CommandSlot([this, handler] { (this->*handler)(); }));
    };
    bind(frame.Lock, &FrameToolCommands::LockClick);
    bind(frame.Notes, &FrameToolCommands::NotesClick);
    bind(frame.W9, &FrameToolCommands::W9Click);
    notes_ = frame.Notes;
    if (notes_ != nullptr) notes_->installEventFilter(this);

    if (!HasBNotices(window_.FormName())) return;
    pane_ = new QLabel(platform::ui::ToQString(kPaneCaption), &window_);
    pane_->setObjectName(QStringLiteral("pnBNotices"));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(kToolPanePixels);
    pane_->setFont(font);
    pane_->setAlignment(Qt::AlignCenter);
    pane_->setFrameShape(QFrame::Panel);
    pane_->setFrameShadow(QFrame::Raised);
    pane_->setCursor(Qt::PointingHandCursor);
    shell::SetHint(*pane_, kPaneHint);
    pane_->setGeometry(window_.width() - kToolPaneWidth - kToolPaneMargin,
                       window_.height() - kToolPaneHeight - kToolPaneMargin, kToolPaneWidth, kToolPaneHeight);
    pane_->installEventFilter(this);
    // Enabled, as the window's record status keeps it, only while returns
    // are browsed.
    const zod::TZODTable& returns = window_.ReturnTable();
    pane_->setEnabled(returns.Active() && returns.State() == platform::dsBrowse && window_.RecordCount() > 0);
    pane_->show();
}

FrameToolCommands::~FrameToolCommands() = default;

FormPasswords& FrameToolCommands::Passwords() {
    if (!passwords_)
        passwords_ = std::make_unique<FormPasswords>(
            window_.Context(), FormPasswordDialogPrompts(window_.Services().MainWindow,
                                                         window_.Services().Desktop.dialogs, &window_));
    return *passwords_;
}

void FrameToolCommands::LockClick() {
    platform::ui::Dialogs& dialogs = window_.Services().Desktop.dialogs;
    window_.ShowClientHeader();
    zod::TZODTable& returns = window_.ReturnTable();
    if (returns.Active() && returns.State() != platform::dsBrowse)
        datamodel::ErrorAbort(dialogs, kBrowseModeForLock);
    FormLocking locking(window_.Context(), Passwords());
    locking.LockForm(returns.Active() && returns.GetReadOnly());
    // Reopened, the table takes the lock state in its before-open handler.
    std::optional<platform::TBookmark> place;
    if (returns.Active() && !returns.IsEmpty()) place = returns.GetBookmark();
    returns.Close();
    returns.Open();
    if (!place) return;
    try {
        returns.GotoBookmark(*place);
    } catch (const std::exception&) {
        returns.Refresh();
    }
}

void FrameToolCommands::NotesClick() {
    const TaxChildServices& services = window_.Services();
    platform::TDataSet& returns = window_.GetDataSet();
    if (!returns.Active()) return;
    const platform::TDataSetState before = returns.State();
    window_.Fields().QuietEdit = true;
    struct QuietEnd {
        TTaxChild& window;
        ~QuietEnd() { window.Fields().QuietEdit = false; }
    } quietEnd{window_};
    shell::TMemoDialog notes(shell::MemoEditorContextOf(services.Desktop,
                                                        [&services](int32_t topic) {
                                                            services.Desktop.help.ShowContext(
                                                                services.MainWindow.HelpFile(), topic);
                                                        }),
                             &window_);
    notes.SetDataSet(&returns);
    notes.SetNoteField(shell::TMemoDialog::kDefaultNoteField);
    const std::string name = platform::TrimStr(ToolFieldText(returns, "Name1"));
    notes.SetCaption(name.empty() ? std::string() : "Notes for " + name);
    notes.SetHelpContext(shell::TMemoDialog::kDefaultHelpContext);
    notes.SetRegIniFile(shell::TMemoDialog::kDefaultRegIniFile);
    notes.SetReadOnly(false);
    notes.Execute();
    if (before == platform::dsBrowse && returns.State() == platform::dsEdit) returns.Post();
}

void FrameToolCommands::NotesMouseEnter() {
    QToolButton* button = window_.Frame().Notes;
    if (button == nullptr) return;
    const bool hasNote = !platform::TrimStr(ToolFieldText(window_.GetDataSet(), "Notes")).empty();
    shell::SetHint(*button, hasNote ? "See Notes...|" : "Notes...|");
}

void FrameToolCommands::W9Click() {
    const platform::TDateTime date = ToolFieldDate(window_.GetDataSet(), window_.Description().roles.w9Date);
    const bool w9s = window_.Description().efile.filing.w9s;
    const std::string text =
        date != 0 ? std::string(w9s ? kW9sPrintedOn : kW9PrintedOn) + platform::FormatDateTime("mm/dd/yyyy", date)
                  : std::string(w9s ? kW9sUnknown : kW9Unknown);
    FormHost& main = window_.Services().MainWindow;
    main.ShowTrayMessage(w9s ? kW9sTitle : kW9Title, text);
    main.ShowStatusMessage(text);
}

TfmBNotice& FrameToolCommands::NoticeDialog() {
    if (dialog_ != nullptr) return *dialog_;
    const TaxChildServices& services = window_.Services();
    // Without the program's dialog the command makes its own.
    dialog_ = OptionalDialog(services.Dialogs.BNotice);
    if (dialog_ == nullptr) {
        ownDialog_ = std::make_unique<TfmBNotice>(services.Desktop.dialogs, &window_);
        dialog_ = ownDialog_.get();
    }
    return *dialog_;
}

void FrameToolCommands::BNoticesClick() {
    TfmBNotice& dialog = NoticeDialog();
    if (QWidget* nameControl = window_.findChild<QWidget*>(QStringLiteral("bxNameControl"))) {
        const QPoint corner = nameControl->mapTo(&window_, QPoint(5, 0));
        const QPoint screen = window_.mapToGlobal(corner);
        dialog.SetLeft(screen.x());
        dialog.SetTop(screen.y());
    }
    if (QWidget* name = window_.EditorOf("Name1")) name->setFocus();
    const platform::TDataSet& returns = window_.GetDataSet();
    dialog.SetB1Date(ToolFieldDate(returns, "B1Date"));
    dialog.SetB2Date(ToolFieldDate(returns, "B2Date"));
    dialog.SetPrintSecondNotice([this] { PrintBNotice(); });
    dialog.ShowModal();
    if (QWidget* tin = window_.EditorOf("TIN")) tin->setFocus();
}

void FrameToolCommands::PrintBNotice() {
    const TaxChildServices& services = window_.Services();
    platform::ui::Dialogs& dialogs = services.Desktop.dialogs;
    zod::TZODTable& returns = window_.ReturnTable();
    if (returns.GetReadOnly()) datamodel::ErrorAbort(dialogs, kFileLocked);
    if (platform::TrimStr(ToolFieldText(returns, "TIN")).empty())
        NoticeDialog().RaiseNoTIN(window_.Fields().RecordNoun);
    if (ToolFieldText(returns, "BulkTinResult") == "0") datamodel::ErrorAbort(dialogs, kNotRequired);

    window_.SetupFormPrinter();
    datamodel::TPrinterInfo info;
    datamodel::GetPrinterInfo(dialogs, services.Desktop.printer, services.Desktop.printer.SelectedName(), info);
    services.DataModule.GetFilerAddress40(services.DataModule.PrintBlocks().FilerAddress, true);
    window_.BuildRecipientAddress(false, false);
    window_.PrintSecondBNotice();

    if (returns.State() == platform::dsBrowse) returns.Edit();
    returns.FieldByName("B2Date").SetAsDateTime(platform::Date(services.Desktop.clock));
    returns.Post();
    NoticeDialog().SetB2Date(ToolFieldDate(returns, "B2Date"));
}

bool FrameToolCommands::eventFilter(QObject* watched, QEvent* event) {
    // Only the pane's and the notes button's own members are touched before
    // an event is known to be one of ours: the others also arrive while the
    // window is being destroyed.
    if (pane_ != nullptr && watched == pane_ && pane_->isEnabled()) {
        switch (event->type()) {
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                platform::ui::RunGuarded(dialogs_, [this] { BNoticesClick(); });
                return true;
            }
            break;
        case QEvent::Enter:
            ToolPaintPane(*pane_, true);
            break;
        case QEvent::Leave:
            ToolPaintPane(*pane_, false);
            break;
        default:
            break;
        }
    }
    if (notes_ != nullptr && watched == notes_ && event->type() == QEvent::Enter)
        platform::ui::RunGuarded(dialogs_, [this] { NotesMouseEnter(); });
    return QObject::eventFilter(watched, event);
}

} // namespace formkit
