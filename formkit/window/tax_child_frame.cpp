// TTaxChild's frame (see tax_child.h, tax_child_frame.h): the strip above
// the boxes, the frame's part of the window's life (the table's open
// events, creation, activation, every state change, destruction and the
// settings), the client header, the record line, the foreign-address
// switch, the client command and the click on the state pane.
#include "formkit/window/tax_child_frame.h"

#include "datamodel/data_module.h"
#include "datamodel/form_registry.h"
#include "datamodel/program_values.h"
#include "datamodel/text_routines.h"
#include "datamodel/tin_routines.h"
#include "engine/access/table.h"
#include "formkit/window/detail_grid.h"
#include "formkit/window/form_host.h"
#include "formkit/description/form_hooks.h"
#include "datamodel/message_routines.h"
#include "platform/dataset/field.h"
#include "formkit/window/filers_by_tin_search.h"
#include "formkit/window/form_box.h"
#include "formkit/window/form_passwords.h"
#include "formkit/window/roll_forward_hint.h"
#include "formkit/window/tax_child.h"
#include "formkit/window/tax_panel.h"
#include "platform/base/format.h"
#include "platform/settings/reg_ini_file.h"
#include "platform/text/ansi_case.h"
#include "platform/text/trim.h"
#include "platform/widgets/db_check_box.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/form_widget_routines.h"
#include "platform/widgets/named_widget.h"
#include "platform/widgets/qt_application.h"
#include "platform/widgets/qt_text.h"
#include "shell/hint_text.h"
#include "shell/menu_images.h"
#include "shell/warning_log_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QToolButton>

#include <memory>
#include <string>

namespace formkit {
namespace {

constexpr std::string_view kFrameSettingsRoot = kFormsSettingsRoot;
// Appended to the class name to form the settings key of the search index, so each window class
// keeps its own pair of entries. BuildFrame reads that key and FrameDestroying writes it, so both
// must build it the same way.
constexpr std::string_view kFrameLocateSuffix = "Locate";
// The fallback order of the return table: used when no index is set before opening, when the
// settings hold none, and when the stored one cannot be set.
constexpr std::string_view kFrameDefaultIndex = "IX_DEFAULT";
constexpr int kFrameLabelPixels = 11;
constexpr int kFrameIconSize = 32;
constexpr int kFrameToolSize = 24;

// The size is in pixels, not points, because the strip is laid out with fixed pixel geometry and
// its text has to fit boxes that do not grow.
QFont FrameFont(int pixels = kFrameLabelPixels, bool bold = false) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Changes one role of a copied palette and leaves the others as they were. The colour shows only
// on a label that fills its own background, which BuildFrame switches on for the state pane.
void FramePaneColor(QLabel& pane, const QColor& color) {
    QPalette palette = pane.palette();
    palette.setColor(QPalette::Window, color);
    pane.setPalette(palette);
}

// The caption of the state pane for a data-set state.
std::string_view FrameStateCaption(platform::TDataSetState state) {
    // A state without a caption here gives an empty text, so the pane goes blank instead of
    // keeping the caption of the state before.
    switch (state) {
    case platform::dsInactive: return "Inactive";
    case platform::dsBrowse: return "Browsing";
    case platform::dsEdit: return "Editing";
    case platform::dsInsert: return "Adding";
    case platform::dsSetKey: return "Search";
    case platform::dsCalcFields: return "Calculate";
    case platform::dsFilter: return "Filter";
    default: return "";
    }
}

// The mode icon: the icon resource the frame chose, drawn at its top left.
class FrameModeIcon final : public QLabel {
public:
    // Keeps a function instead of an icon number: the number is asked for at each paint, so
    // whoever changes it needs only to call update(). The function given by BuildFrame reads
    // frame_, which therefore has to exist whenever the label can paint.
    explicit FrameModeIcon(QWidget* parent, std::function<int()> icon) : QLabel(parent), icon_(std::move(icon)) {}

protected:
    // QLabel's own painting is not called, so a text, pixmap or frame set on this label would not
    // appear.
    void paintEvent(QPaintEvent* event) override {
        (void)event;
        QPainter painter(this);
        const QIcon icon = shell::TableIcon(shell::IconKind::Resource, icon_());
        // The size is in logical pixels and the ratio asks for a sharper pixmap: at a ratio of 2
        // the icon may have 64 by 64 device pixels and still covers 32 by 32 on the strip.
        painter.drawPixmap(0, 0, icon.pixmap(QSize(kFrameIconSize, kFrameIconSize), devicePixelRatioF()));
    }

private:
    std::function<int()> icon_;
};

// Builds one data-bound check box in the upper row of the strip. `parent` owns it, so the returned
// pointer must not be deleted by the caller. `dialogs` is captured by reference and must outlive
// the box.
QCheckBox* FrameIndicator(QWidget& parent, platform::TDataSource& source, std::string_view field,
                          std::string_view caption, int x, int width, platform::ui::Dialogs& dialogs) {
    auto* check = new platform::ui::TDBCheckBox(&parent);
    check->setObjectName(platform::ui::ToQString("ch" + std::string(field)));
    check->setText(platform::ui::ToQString(caption));
    check->setFont(FrameFont());
    check->SetDataSource(&source);
    check->SetDataField(field);
    check->OnError = [&dialogs] { platform::ui::ShowEventHandlerError(dialogs); };
    // Click focus keeps the box out of the Tab order, so tabbing through the return does not stop
    // here. ShowClientHeader widens this for the two CORR boxes of a correction client.
    check->setFocusPolicy(Qt::ClickFocus);
    check->setGeometry(x, 4, width, 18);
    return check;
}

// The check box of a role (see RoleColumns), named "ch" + `role` whatever
// the form's column `field` is called; none when the form has no column in
// that role (`field` empty).
QCheckBox* FrameRoleIndicator(QWidget& parent, platform::TDataSource& source, std::string_view role,
                              std::string_view field, std::string_view caption, int x, int width,
                              platform::ui::Dialogs& dialogs) {
    // The null result ends up in the frame's pointer for that role, so users of Void, CorrectedG
    // and CorrectedC have to test it first.
    if (field.empty()) return nullptr;
    QCheckBox* check = FrameIndicator(parent, source, field, caption, x, width, dialogs);
    // Replaces the name FrameIndicator made from the column: for the role "Void" the box is
    // "chVoid" even where the form's column has another name, so a lookup by role name works on
    // every form.
    check->setObjectName(platform::ui::ToQString("ch" + std::string(role)));
    return check;
}

// A click on such a button leaves the keyboard focus where it was, because the button takes none;
// the edit being typed in does not lose it. An empty hint sets no hint at all.
QToolButton* FrameTool(QWidget& parent, std::string_view name, int x, int image, std::string_view hint) {
    auto* button = platform::ui::Named(new QToolButton(&parent), name);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(shell::MenuImage(image));
    button->setGeometry(x, 10, kFrameToolSize, kFrameToolSize);
    if (!hint.empty()) shell::SetHint(*button, hint);
    return button;
}

} // namespace

// Runs in a fixed order: first the widgets, then what is read from the client, the last return and
// the settings, and at the end the display methods. Those methods return early or skip parts while
// their widgets are missing, so calling them sooner would leave the strip unfinished.
void TTaxChild::BuildFrame() {
    // The table may have opened first, and TxFormBeforeOpen then already made the frame and stored
    // ReadOnly in it. Replacing it here would lose that value.
    if (!frame_) frame_ = std::make_unique<TaxChildFrame>();
    TaxChildFrame& frame = *frame_;
    platform::ui::Dialogs& dialogs = services_.Desktop.dialogs;

    // The strip above the boxes.
    frame.PaintBox = new FrameModeIcon(this, [this] { return frame_->ModeIcon; });
    frame.PaintBox->setObjectName(QStringLiteral("PaintBox"));
    frame.PaintBox->setGeometry(6, 6, kFrameIconSize, kFrameIconSize);
    frame.StatePane = new QLabel(platform::ui::ToQString(FrameStateCaption(source_.State())), this);
    frame.StatePane->setObjectName(QStringLiteral("RzDBStateStatus1"));
    frame.StatePane->setFont(FrameFont());
    frame.StatePane->setAlignment(Qt::AlignCenter);
    frame.StatePane->setFrameShape(QFrame::Panel);
    frame.StatePane->setFrameShadow(QFrame::Sunken);
    frame.StatePane->setAutoFillBackground(true);
    frame.StatePane->setGeometry(44, 12, 70, 20);
    // A QLabel has no click signal, so the window watches the pane's events itself.
    frame.StatePane->installEventFilter(this);
    frame.RecNo = new QLabel(platform::ui::ToQString(kFrameFileClosed), this);
    frame.RecNo->setObjectName(QStringLiteral("lbRecNo"));
    frame.RecNo->setFont(FrameFont(kFrameLabelPixels, true));
    frame.RecNo->setGeometry(120, 13, 112, 18);
    const RoleColumns& roles = form_.roles;
    frame.Void = FrameRoleIndicator(*this, source_, "Void", roles.voided, "&VOID", 236, 56, dialogs);
    frame.CorrectedG =
        FrameRoleIndicator(*this, source_, "CorrectedG", roles.correctedG, "CORR (&G)", 294, 72, dialogs);
    frame.CorrectedC =
        FrameRoleIndicator(*this, source_, "CorrectedC", roles.correctedC, "CORR (&C)", 368, 72, dialogs);
    // A form's own corrected flag stands where the correction roles do.
    if (!form_.efile.correctedIndicator.empty() && frame.CorrectedG == nullptr && frame.CorrectedC == nullptr)
        FrameIndicator(*this, source_, form_.efile.correctedIndicator, "&CORRECTED", 294, 110, dialogs);
    // Mag and Summary are bound by fixed column names and made for every form, unlike the role
    // boxes, which depend on the form having the column.
    frame.Mag = FrameIndicator(*this, source_, "Mag", "&Efile", 442, 54, dialogs);
    frame.Summary = FrameIndicator(*this, source_, "Summary", form_.efile.filing.summaryCaption, 498, 54, dialogs);
    frame.Printed = FrameRoleIndicator(*this, source_, "Printed", roles.printed, "&Printed", 554, 66, dialogs);
    frame.CorrectionStatus = new QLabel(QStringLiteral("CORRECTIONS"), this);
    frame.CorrectionStatus->setObjectName(QStringLiteral("lbCorrectionStatus"));
    frame.CorrectionStatus->setFont(FrameFont(kFrameLabelPixels, true));
    QPalette red = frame.CorrectionStatus->palette();
    red.setColor(QPalette::WindowText, QColor(255, 0, 0));
    frame.CorrectionStatus->setPalette(red);
    // Spans exactly the two CORR boxes above it: they run from 294 to 366 and from 368 to 440, and
    // 294 plus 146 is 440. Moving one of them means moving this label too.
    frame.CorrectionStatus->setGeometry(294, 24, 146, 16);
    frame.CorrectionStatus->setAlignment(Qt::AlignCenter);
    // Stays hidden until ShowClientHeader has read whether the client files corrections.
    frame.CorrectionStatus->hide();
    frame.Locator = new QLabel(this);
    frame.Locator->setObjectName(QStringLiteral("Locator"));
    frame.Locator->setPixmap(shell::MenuImage(2).pixmap(kFrameToolSize, kFrameToolSize));
    frame.Locator->setCursor(Qt::PointingHandCursor);
    frame.Locator->setGeometry(624, 10, kFrameToolSize, kFrameToolSize);
    frame.Locator->hide();
    // The unlocked picture and hint are only a start; TxFormAfterOpen, called further down, sets
    // them from ReadOnly.
    frame.Lock = FrameTool(*this, "sbLock", 652, 84, kFrameUnlockedHint);
    frame.Notes = FrameTool(*this, "sbNotes", 678, 14, "");
    // The W-9 button only for a form with a W-9 date.
    if (!roles.w9Date.empty() && !form_.frame.withoutW9Button) frame.W9 = FrameTool(*this, "sbW9", 704, 44, "");
    // The filers of the recipient's TIN: a button at the right end of the
    // TIN edit.
    if (auto* tin = qobject_cast<QLineEdit*>(EditorOf("TIN")); tin != nullptr) {
        // The edit is the action's parent, so the action goes when the edit goes.
        frame.LocateFilers = new QAction(shell::MenuImage(0), QString(), tin);
        frame.LocateFilers->setObjectName(QStringLiteral("bLocateFilers"));
        frame.LocateFilers->setToolTip(platform::ui::ToQString(shell::ShortHint(kFrameLocateFilersHint)));
        tin->addAction(frame.LocateFilers, QLineEdit::TrailingPosition);
        QObject::connect(frame.LocateFilers, &QAction::triggered, this, CommandSlot([this] {
            // The TIN is read at the click, not when the button is made, so it is that of the
            // record then current. A closed table or a missing column passes an empty TIN on to
            // the search.
            const platform::TField* column = returns_->Active() ? returns_->FindField("TIN") : nullptr;
            LocateFilersByTIN(*this, column != nullptr ? column->AsString() : std::string());
        }));
    }

    // Step 5: the warning log names the form and the client.
    errorLog_->SetCaption(formName_ + " - " + fields_.ClientId + " Warning Log");
    // Step 8: the city box and edit as the address is domestic.
    if (QWidget* city = EditorOf("City")) {
        frame.CityEditWidth = city->width();
        frame.CityBoxWidth = city->parentWidget()->width();
    }
    // The width in the form's description wins over the one measured above. ShowForeignAddress
    // stretches the city box for a foreign address and needs this domestic width to bring it back.
    if (const Box* cityBox = [this]() -> const Box* {
            for (const Box& box : form_.boxes)
                if (box.field == "City") return &box;
            return nullptr;
        }())
        frame.CityBoxWidth = cityBox->at.width;
    // Step 11.
    if (const platform::TField* column =
            services_.DataModule.Client().Active()
                ? services_.DataModule.Client().FindField(std::string(FormPasswordColumn(form_.formType)))
                : nullptr)
        fields_.PasswordProtected = !platform::TrimStr(column->AsString()).empty();
    // Step 12: the last record's address for the first new one of the run.
    if (returns_->Active() && !returns_->IsEmpty()) {
        // Last() follows the current index, so the order is fixed first: the defaults then come
        // from the last return in IX_DEFAULT order and not from the end of some other order. The
        // user's own order is set further down.
        returns_->SetIndexName(kFrameDefaultIndex);
        returns_->Last();
        RememberAddressDefaults();
    }
    // Step 13: the order and the search index of the last run.
    std::string index(kFrameDefaultIndex);
    // `index` starts as IX_DEFAULT and is replaced only by a successful read, so a failure at the
    // first read leaves that default. LocateIndex keeps its earlier value when its own read fails.
    try {
        platform::settings::RegIniFile ini(services_.Desktop.settings, kFrameSettingsRoot);
        index = platform::AnsiUpperCase(ini.ReadString(kFormsSettingsSection, className_, kFrameDefaultIndex));
        fields_.LocateIndex =
            ini.ReadString(kFormsSettingsSection, className_ + std::string(kFrameLocateSuffix), "");
    } catch (const std::exception&) {
        // Missing or unreadable settings give the defaults.
    }
    if (returns_->Active()) {
        try {
            // A stored but blank name counts as none. The name comes from an earlier run, so the
            // table may refuse it, and the frame has to be built all the same.
            returns_->SetIndexName(index.empty() ? std::string(kFrameDefaultIndex) : index);
        } catch (const std::exception&) {
            // An index this table does not have: the natural order.
            returns_->SetIndexName(kFrameDefaultIndex);
        }
    }
    // The read-only display of a table that opened before the frame.
    TxFormAfterOpen();
    // Step 15.
    ShowClientHeader();
    // Reading the address defaults left the table on its last record; the window starts on the
    // first one in the restored order.
    if (returns_->Active()) returns_->First();
    // Called directly because state changes that came before the pane existed were dropped by this
    // method's first test.
    FrameStateChanged();
    ShowRecordStatus();
    // Fits the address boxes to the record now current. With a closed table they stay in the
    // domestic layout they were built in.
    if (const platform::TField* foreign = returns_->Active() ? returns_->FindField("Foreign") : nullptr)
        ShowForeignAddress(foreign->AsBoolean());
}

// Decides whether the form is locked for the client before the return table opens, so that the
// table opens with the right read-only setting.
void TTaxChild::TxFormBeforeOpen() {
    if (!frame_) frame_ = std::make_unique<TaxChildFrame>();
    // An index that is already set is kept, so reopening the table does not throw away the order
    // in use.
    if (returns_->GetIndexName().empty()) returns_->SetIndexName(kFrameDefaultIndex);
    bool locked = false;
    // The lock list can be read only from an open client table. A closed one, or an error while
    // reading the list, leaves the form unlocked and does not keep the return table from opening.
    try {
        zod::TZODTable& client = services_.DataModule.Client();
        if (client.Active())
            locked = datamodel::IsFormLocked(client.FieldByName("LockedForms").AsString(), formName_);
    } catch (const std::exception&) {
        locked = false;
    }
    // Kept twice: the frame's copy chooses the lock picture, the pane colours and the hints, while
    // the table's own setting governs editing. Both must be set together or the strip would show
    // something else than the table does.
    frame_->ReadOnly = locked;
    returns_->SetReadOnly(locked);
}

// Works in two halves, because the table can open before the strip is built. The first half needs
// no widgets; the second waits for them, and BuildFrame calls the method again once they exist. It
// must therefore stand being run twice for one opening.
void TTaxChild::TxFormAfterOpen() {
    if (!frame_) frame_ = std::make_unique<TaxChildFrame>();
    TaxChildFrame& frame = *frame_;
    // A client id already set is kept; the program's active client fills in only an empty one.
    fields_.ClientId = fields_.ClientId.empty() ? services_.Program.ActiveClientID : fields_.ClientId;
    if (returns_->Active()) CheckRollForwardData(*this, fields_.RollForward, ReturnTable());
    if (shown_) InstallAmountEntry();
    // Reached while the strip is still unbuilt; ReadOnly is already stored in the frame, so the
    // later call shows the right lock.
    if (frame.Lock == nullptr || frame.StatePane == nullptr) return;
    frame.Lock->setIcon(shell::MenuImage(frame.ReadOnly ? 83 : 84));
    shell::SetHint(*frame.Lock, frame.ReadOnly ? kFrameLockedHint : kFrameUnlockedHint);
    FramePaneColor(*frame.StatePane, frame.ReadOnly ? kFramePaneYellow : kFramePaneSilver);
    shell::SetHint(*frame.StatePane, frame.ReadOnly ? kFrameLockedPaneHint : kFrameClickToEdit);
}

// Shows a state handed in by the caller instead of that of source_. The colour follows ReadOnly
// alone, even for an edit or insert, and the hint is emptied so the pane does not offer
// click-to-edit. The next FrameStateChanged overwrites the caption.
void ShowRowsStateInPane(TaxChildFrame& frame, platform::TDataSetState state) {
    if (frame.StatePane == nullptr) return;
    frame.StatePane->setText(platform::ui::ToQString(FrameStateCaption(state)));
    FramePaneColor(*frame.StatePane, frame.ReadOnly ? kFramePaneYellow : kFramePaneButtonFace);
    shell::SetHint(*frame.StatePane, "");
}

// Brings the strip in line with the data source's state: first the icon and the pane, which also
// work with a closed table, then the controls that depend on the records. It returns without
// effect until BuildFrame has made the pane.
void TTaxChild::FrameStateChanged() {
    if (!frame_ || frame_->StatePane == nullptr) return;
    TaxChildFrame& frame = *frame_;
    const platform::TDataSetState state = source_.State();
    // The mode icon.
    const int base = fields_.PasswordProtected ? 30 : 14;
    // The browse hint is the starting value and stays for every state other than edit and insert,
    // just as the base icon does.
    std::string_view hint = kFrameBrowseModeHint;
    if (state == platform::dsEdit) {
        frame.ModeIcon = fields_.PasswordProtected ? 31 : 16;
        hint = kFrameEditModeHint;
    } else if (state == platform::dsInsert) {
        // Four icons serve an insert: a protected form shows 32 while adding and 33 while
        // totalling, an unprotected one 15 and 17. While totalling the hint is left empty, since
        // nobody is adding a return by hand.
        frame.ModeIcon = busy_.Totalling ? (fields_.PasswordProtected ? 33 : 17) : (fields_.PasswordProtected ? 32 : 15);
        hint = busy_.Totalling ? std::string_view() : kFrameAddModeHint;
    } else {
        frame.ModeIcon = base;
    }
    shell::SetHint(*frame.PaintBox, hint);
    // ModeIcon is a plain number that the label reads only when it paints; without this call the
    // old icon would stay on screen.
    frame.PaintBox->update();
    UpdateLocatorVisibility();
    // The state pane.
    frame.StatePane->setText(platform::ui::ToQString(FrameStateCaption(state)));
    // Edit, insert and browse set a colour and a hint. Any other state changes the caption only
    // and leaves the colour and hint of the state before.
    if (state == platform::dsEdit) {
        FramePaneColor(*frame.StatePane, kFramePaneMoneyGreen);
        shell::SetHint(*frame.StatePane, "");
    } else if (state == platform::dsInsert) {
        FramePaneColor(*frame.StatePane, kFramePaneSkyBlue);
        shell::SetHint(*frame.StatePane, "");
    } else if (state == platform::dsBrowse) {
        // Only the active window empties the message, so a window in the background that returns
        // to browsing leaves it alone.
        if (activeWindow_) services_.MainWindow.ShowTrayMessage("", "");
        FramePaneColor(*frame.StatePane, frame.ReadOnly ? kFramePaneYellow : kFramePaneSilver);
        shell::SetHint(*frame.StatePane, frame.ReadOnly ? kFrameLockedPaneHint : kFrameClickToEdit);
    }
    if (!returns_->Active()) return;
    // Void applies to a return already in the table: the box is off during an insert and while
    // there are no records, and a form without that role has no box.
    if (frame.Void != nullptr) frame.Void->setEnabled(state != platform::dsInsert && RecordCount() > 0);
    // Email is a Tab stop only while a return is being added. In the other states it can still be
    // reached with a click.
    if (QWidget* email = EditorOf("Email"))
        email->setFocusPolicy(state == platform::dsInsert ? Qt::StrongFocus : Qt::ClickFocus);
}

// Reads again what may have changed while another window was in front: the active client's row,
// the auto-select preference and the number of records.
void TTaxChild::FrameActivated() {
    if (!frame_ || frame_->StatePane == nullptr) return;
    ShowClientHeader();
    platform::ui::ApplyAutoSelect(this, services_.Program.PrefAutoSelect);
    ShowRecordStatus();
    // Limited to browsing so that a return being typed is not disturbed by rereading the table.
    if (returns_->Active() && returns_->State() == platform::dsBrowse) returns_->Refresh();
}

// Writes the keys BuildFrame reads at the next start. It needs the return table and, where there
// is one, the detail grid to be alive still, so it has to run before they are destroyed.
void TTaxChild::FrameDestroying() {
    platform::settings::RegIniFile ini(services_.Desktop.settings, kFrameSettingsRoot);
    ini.WriteString(kFormsSettingsSection, className_, returns_->GetIndexName());
    ini.WriteString(kFormsSettingsSection, className_ + std::string(kFrameLocateSuffix), fields_.LocateIndex);
    // Without a detail grid the key is not written, so an entry stored earlier stays as it is.
    if (detailGrid_)
        ini.WriteString(kFormsSettingsSection, className_ + std::string(kFormsDetailIndexSuffix),
                        detailGrid_->Table().GetIndexName());
    ini.UpdateFile();
}

namespace {

// Makes the active client's row current in `client`; false when there is
// none.
bool FrameLocateClient(zod::TZODTable& client, const std::string& clientId) {
    if (!client.Active()) return false;
    try {
        client.SetIndexName("CLIENT");
    } catch (const std::exception&) {
        // A client table without that index is searched as it stands.
    }
    return client.Locate("Id", platform::Variant::FromString(clientId), {});
}

} // namespace

// Asks the form's hooks whether `item` may run for the active client. Without hooks, without a
// client row or without a refusal text it simply returns and the command goes on.
void TTaxChild::GateCommand(FileItem item) {
    if (form_.hooks == nullptr) return;
    zod::TZODTable& client = services_.DataModule.Client();
    if (!FrameLocateClient(client, services_.Program.ActiveClientID)) return;
    const DataSetRecordView row(client);
    if (std::optional<std::string> refusal = form_.hooks->CommandRefusal(row, item))
        datamodel::ErrorAbort(services_.Desktop.dialogs, *refusal);
}

// Fills the strip and the form's client-dependent parts from the active client's row and returns
// whether that row was found. It does not stop when there is none: the helpers below then give
// empty texts and false, which clears what an earlier client left on screen. Parts a form does not
// have are null and are skipped.
bool TTaxChild::ShowClientHeader() {
    if (!frame_) return false;
    TaxChildFrame& frame = *frame_;
    datamodel::TQLDM& module = services_.DataModule;
    zod::TZODTable& client = module.Client();
    // 2. The client row.
    const bool found = FrameLocateClient(client, services_.Program.ActiveClientID);
    // A missing row and a missing column both read as an empty text, so the code below needs no
    // tests of its own.
    const auto text = [&](std::string_view name) -> std::string {
        const platform::TField* field = found ? client.FindField(name) : nullptr;
        return field != nullptr ? field->AsString() : std::string();
    };
    // Null counts as not set, as does a missing row or column.
    const auto flag = [&](std::string_view name) {
        const platform::TField* field = found ? client.FindField(name) : nullptr;
        return field != nullptr && !field->IsNull() && field->AsBoolean();
    };
    // A box's client condition: a Boolean column set, or a number column
    // above zero (the co-operative's total shares).
    const auto condition = [&](std::string_view name) {
        // For a number column 0 fails and 12.5 holds; null, a missing column and a missing client
        // fail whatever the type.
        const platform::TField* field = found ? client.FindField(name) : nullptr;
        if (field == nullptr || field->IsNull()) return false;
        return field->DataType() == platform::ftBoolean ? field->AsBoolean() : field->AsFloat() > 0;
    };
    // 1. The boxes of other tax years give way.
    const std::string taxYear = platform::TrimStr(text("TaxYear"));
    // A blank or non-numeric year becomes 0. Boxes that start at year 0 can then still show, while
    // one that starts in 2021 is hidden.
    int year = 0;
    try {
        year = taxYear.empty() ? 0 : std::stoi(taxYear);
    } catch (const std::exception&) {
        year = 0;
    }
    //    So do the boxes of a client condition that does not hold; the
    //    client-column boxes show the client's value.
    for (std::size_t index = 0; index < form_.boxes.size() && index < boxes_.size(); ++index) {
        // boxes_ runs parallel to form_.boxes: the same index means the same box. The loop stops
        // at the shorter of the two, so the lists must keep the same order.
        const Box& box = form_.boxes[index];
        if (box.kind == BoxKind::ClientColumn)
            if (auto* label = boxes_[index]->findChild<QLabel*>(
                    platform::ui::ToQString("lbClient" + std::string(box.clientColumn))))
                label->setText(platform::ui::ToQString(text(box.clientColumn)));
        // A box for years 0 to 9999 without a client condition is not limited by the client, so
        // its visibility is left as it stands.
        if (box.fromYear == 0 && box.toYear == 9999 && box.shownWhenClient.empty()) continue;
        // All three tests must hold. A box for 2021 to 2022 shows for a client of 2022 and not for
        // one of 2023, and a box inside a container shows only while its container is the front
        // one; container 0 means it has none.
        boxes_[index]->setVisible(year >= box.fromYear && year <= box.toYear &&
                                  (box.shownWhenClient.empty() || condition(box.shownWhenClient)) &&
                                  (box.container == 0 || box.container == frontContainer_));
    }
    // 3.
    if (found) setWindowTitle(platform::ui::ToQString(formName_ + " - " + text("Id")));
    // 4.
    if (frame.PayerFederalId != nullptr) {
        std::string tin = datamodel::FormatTIN(text("TINType"), text("TIN"), services_.Program.PrefSuppressDashes);
        // The kind of payer's caption after the TIN.
        if (!form_.frame.payerKindColumn.empty() && !platform::TrimStr(tin).empty()) {
            // The code is trimmed before it is compared, so padding in the column does not matter.
            // A code without a caption in the form's list adds nothing, and an empty TIN gets no
            // caption at all.
            const std::string kind = platform::TrimStr(text(form_.frame.payerKindColumn));
            for (const CodeCaption& code : form_.frame.payerKindCaptions)
                if (code.code == kind) tin += " " + std::string(code.caption);
        }
        // The form's own additions (the 1099-K filer's role).
        if (found && form_.hooks != nullptr) form_.hooks->ClientHeader(*this, DataSetRecordView(client), tin);
        frame.PayerFederalId->setText(platform::ui::ToQString(tin));
    }
    // 5.
    if (frame.OmbBox != nullptr) {
        // Compares trimmed texts for inequality, so a blank year also counts as different from
        // kTaxYear and takes the coloured box and its hint.
        const bool prior = taxYear != quillory::kTaxYear;
        const std::string shownYear = prior ? taxYear : std::string(quillory::kTaxYear);
        // Such a form shows year and name in one label, so the separate year label is emptied to
        // keep the year from appearing twice. FormType and TaxYear are used untested here: they
        // must exist wherever OmbBox does.
        if (form_.frame.yearBeforeFormName) {
            frame.FormType->setText(platform::ui::ToQString(shownYear + " - Form " + formName_));
            frame.TaxYear->clear();
        } else {
            frame.TaxYear->setText(platform::ui::ToQString(shownYear));
        }
        frame.OmbBox->SetColor(prior ? 0x0000FFFF : kColorWhite);
        shell::SetHint(*frame.OmbBox, prior ? kFramePriorYearHint : std::string_view());
    }
    // 6.-8. The payer block.
    if (frame.Memo != nullptr) {
        // Starts with a blank line that gives way when space is short. Name1, Street1 and the city
        // line make four lines with it, so it stays; with Name2 there are five, so it is removed
        // and four remain. With both names and both streets, five lines are left.
        std::vector<std::string> lines{""};
        for (const char* column : {"Name1", "Name2", "Street1", "Street2"})
            if (!platform::TrimStr(text(column)).empty()) lines.push_back(text(column));
        lines.push_back(flag("Foreign") ? datamodel::FitCityStateZip40(text("Street3"), text("MMREFForeignState"),
                                                                       text("MMREFPostalCode"), "")
                                        : datamodel::FormatCityStateZip40(text("City"), text("State"), text("Zip"),
                                                                          text("ZipExt")));
        if (lines.size() > 4) lines.erase(lines.begin());
        QString memo;
        for (std::size_t line = 0; line < lines.size(); ++line)
            memo += (line == 0 ? QString() : QStringLiteral("\n")) + platform::ui::ToQString(lines[line]);
        frame.Memo->setPlainText(memo);
        frame.Telephone->setText(platform::ui::ToQString(found ? module.GetFilerTelephoneLine(true) : std::string()));
    }
    // 9. A correction client.
    frame.CorrectionClient = flag("CorrectedReturns");
    frame.CorrectionStatus->setVisible(frame.CorrectionClient);
    // Without a correction client the boxes are disabled and lose their Tab stop.
    // FocusFirstEntryControl looks at the enabled state of CORR (G), so this also decides where a
    // new return starts.
    for (QCheckBox* check : {frame.CorrectedG, frame.CorrectedC}) {
        if (check == nullptr) continue;
        check->setEnabled(frame.CorrectionClient);
        check->setFocusPolicy(frame.CorrectionClient ? Qt::StrongFocus : Qt::ClickFocus);
    }
    // 10.
    if (QWidget* cfsp = EditorOf("CFSP")) cfsp->setFocusPolicy(flag("CFSP") ? Qt::StrongFocus : Qt::ClickFocus);
    // 11.
    shell::SetHint(*frame.Locator, kFrameLocatorHint);
    UpdateLocatorVisibility();
    // 12. A TIN with a corporate owner.
    if (frame.PayerFederalId != nullptr) {
        // Both outcomes are written out in full, colour, weight and hint, because the label is
        // reused: an owned client followed by another one must not leave red bold text behind.
        const bool corporate = flag("CorporateApplies");
        QPalette palette = frame.PayerFederalId->palette();
        palette.setColor(QPalette::WindowText, corporate ? QColor(255, 0, 0) : QColor(0, 0, 0));
        frame.PayerFederalId->setPalette(palette);
        QFont font = frame.PayerFederalId->font();
        font.setBold(corporate);
        frame.PayerFederalId->setFont(font);
        shell::SetHint(*frame.PayerFederalId,
                       corporate ? std::string(form_.frame.filerTinCaption) + " is owned by \r\n" +
                                       text("CorporateName1") + "|"
                                 : std::string());
    }
    return found;
}

// Shows the record count and the current record's id. The parts that depend on browsing come
// first, because the method ends early when the table has no records.
void TTaxChild::ShowRecordStatus() {
    if (!frame_ || frame_->RecNo == nullptr) return;
    TaxChildFrame& frame = *frame_;
    const platform::TDataSetState state = source_.State();
    const int32_t count = RecordCount();
    // The B-notices pane shows a return's notices: only while records are
    // browsed.
    if (auto* pane = findChild<QLabel*>(QStringLiteral("pnBNotices")))
        pane->setEnabled(state == platform::dsBrowse && count > 0);
    // 4. The due dates, while records are browsed.
    if (frame.FurnishDue != nullptr) {
        // FileDue is used without a test of its own, so it must be there whenever FurnishDue is.
        const bool show = state == platform::dsBrowse && count > 0;
        // The dates fall in the year after the tax year: a kTaxYear of 2024 gives 2025. The
        // constant has to start with digits, or std::stoi throws.
        const std::string year = std::to_string(std::stoi(std::string(quillory::kTaxYear)) + 1);
        frame.FurnishDue->setText(platform::ui::ToQString(" Furnish Copy B to the recipient by Jan 31, " + year + " "));
        frame.FileDue->setText(platform::ui::ToQString(" File Copy A with the IRS by Jan 31, " + year + " "));
        frame.FurnishDue->setVisible(show);
        frame.FileDue->setVisible(show);
    }
    // 1.
    SetNavRecordCount(count);
    // Emptied first and set again only when there is a record, so an empty table does not keep the
    // hint of the last one shown.
    shell::SetHint(*frame.RecNo, "");
    // 2.
    if (count == 0) {
        // An insert into an empty table still counts zero records; it is shown as a new record and
        // not as an empty file.
        frame.RecNo->setText(
            platform::ui::ToQString(state == platform::dsInsert ? kFrameNewRecord : kFrameFileEmpty));
        services_.MainWindow.ShowReturnCount(0);
        return;
    }
    // 3.
    const platform::TField* counter = returns_->FindField("Counter");
    // A null or missing Counter reads as 0, which below stands for a return that has no id yet.
    const int32_t id = counter != nullptr && !counter->IsNull() ? counter->AsInteger() : 0;
    if (id != 0) frame.RecNo->setText(platform::ui::ToQString(platform::Format(kFrameRecordId, id)));
    else if (busy_.Totalling) frame.RecNo->clear();
    else frame.RecNo->setText(platform::ui::ToQString(kFrameNewRecord));
    shell::SetHint(*frame.RecNo, kFrameRecordHint);
    // The main window's count is left alone during an insert and while the table's controls are
    // disabled, so a run over many records does not update it at each step.
    if (returns_->Active() && state != platform::dsInsert && !returns_->ControlsDisabled())
        services_.MainWindow.ShowReturnCount(NavRecordCount());
}

// Switches the address between its domestic and foreign layouts. One city edit serves both: it is
// bound to another column, and its box is retitled and resized, instead of a second edit being
// shown. A form without a City edit is left alone.
void TTaxChild::ShowForeignAddress(bool foreign) {
    if (!frame_) return;
    TaxChildFrame& frame = *frame_;
    auto* city = dynamic_cast<platform::ui::TDBEdit*>(EditorOf("City"));
    if (city == nullptr) return;
    frame.Foreign = foreign;
    QWidget* cityBox = city->parentWidget();
    const QWidget* street = EditorOf("Street");
    const std::string wanted = foreign ? std::string(form_.foreignCityField) : "City";
    // Rebinds only on a real change, so moving between records of the same kind leaves the edit
    // untouched. The object name stays edCity whichever column is bound, which keeps it findable
    // by that name.
    if (city->DataField() != wanted) {
        city->SetDataField(wanted);
        city->setObjectName(QStringLiteral("edCity"));
    }
    shell::SetHint(*city, foreign ? kFrameForeignCityHint : std::string_view());
    if (auto* box = dynamic_cast<TTaxPanel*>(cityBox))
        box->SetCaption(foreign ? kFrameForeignCityCaption : std::string_view("City"));
    // The foreign line holds the whole city line, so its box becomes as wide as the street box.
    // Back in the domestic layout the width noted by BuildFrame returns; a noted width of 0 means
    // it is unknown, and the box keeps its size.
    if (foreign && street != nullptr) {
        cityBox->resize(street->parentWidget()->width(), cityBox->height());
    } else if (!foreign && frame.CityBoxWidth > 0) {
        cityBox->resize(frame.CityBoxWidth, cityBox->height());
    }
    // The parent widget is switched, not the edit, so the whole box disappears and the widened
    // city box can take its place.
    for (const char* field : {"State", "Zip", "ZipExt"})
        if (QWidget* editor = EditorOf(field)) editor->parentWidget()->setVisible(!foreign);
    // These boxes are Tab stops for a foreign address only; for a domestic one they still accept a
    // click.
    for (const std::string_view field : form_.window.foreignBoxes)
        if (QWidget* editor = EditorOf(field)) editor->setFocusPolicy(foreign ? Qt::StrongFocus : Qt::ClickFocus);
    if (QWidget* point = EditorOf("DeliveryPoint")) {
        // Unlike the ZIP, this box stays in place for a foreign address: only the edit vanishes,
        // and the box is patterned and disabled.
        point->setVisible(!foreign);
        if (auto* box = dynamic_cast<TTaxPanel*>(point->parentWidget())) {
            box->SetFillMethod(foreign ? fmPattern : fmNormal);
            box->setEnabled(!foreign);
        }
    }
    city->setProperty("capitalizeFirst", services_.Program.PrefCapitalizeFirst);
    if (const AddressBlock* second = form_.secondAddress) {
        // The second block follows the one Foreign flag of the return: its
        // city box becomes the foreign line as wide as its street box.
        if (auto* secondCity = dynamic_cast<platform::ui::TDBEdit*>(EditorOf(second->city))) {
            // A block may have no foreign line; the edit then keeps its column, while its hint and
            // box still follow the flag.
            const std::string_view field = foreign ? second->foreignLine : second->city;
            if (!field.empty() && secondCity->DataField() != field) {
                secondCity->SetDataField(field);
                secondCity->setObjectName(platform::ui::ToQString("ed" + std::string(second->city)));
            }
            shell::SetHint(*secondCity, foreign ? kFrameForeignCityHint : std::string_view());
            secondCity->setProperty("capitalizeFirst", services_.Program.PrefCapitalizeFirst);
            QWidget* box = secondCity->parentWidget();
            if (auto* panel = dynamic_cast<TTaxPanel*>(box); panel != nullptr && !second->cityCaption.empty())
                panel->SetCaption(foreign ? kFrameForeignCityCaption : second->cityCaption);
            // Must come before the resizing below: at the first call the box still has its built
            // width, which is kept for the way back. 0 means not taken yet, so a later call does
            // not overwrite it with the foreign width.
            if (frame.SecondCityBoxWidth == 0) frame.SecondCityBoxWidth = box->width();
            const QWidget* street = EditorOf(second->street);
            if (foreign && street != nullptr) box->resize(street->parentWidget()->width(), box->height());
            else if (!foreign) box->resize(frame.SecondCityBoxWidth, box->height());
        }
        for (std::string_view field : {second->state, second->zip})
            if (QWidget* editor = field.empty() ? nullptr : EditorOf(field)) editor->parentWidget()->setVisible(!foreign);
    }
    const platform::TDataSetState state = source_.State();
    // When the user has just ticked Foreign during an edit or insert, the focus goes on to the
    // city. The focus test keeps other calls, such as those for a newly shown record, from moving
    // it.
    QWidget* check = EditorOf("Foreign");
    if ((state == platform::dsEdit || state == platform::dsInsert) && check != nullptr && check->hasFocus())
        city->setFocus();
}

void TTaxChild::ClientCommand(bool stateId) {
    // A state ID box shows the payer's number from the filer's list: the
    // click says so before it opens that list.
    if (stateId && services_.Desktop.dialogs.ShowMessageBox(platform::ui::MessageDialog(
                       platform::ui::DialogType::Confirmation, std::string(kFrameStateIdQuestion),
                       platform::ui::DialogButtons::YesNo)) != platform::ui::DialogResult::Yes)
        return;
    // The page is requested before EditClient opens the client, so that the request is already in
    // place by then.
    services_.MainWindow.RequestClientPage(shell::ClientPage::StateID, stateId);
    EditClient();
    // The return table is reread only while browsing. During an edit or insert just the calculated
    // fields are worked out again, so what has been typed stays.
    if (returns_->Active() && returns_->State() == platform::dsBrowse) returns_->Refresh();
    // The return being typed shows the filer's numbers as they now are.
    else if (returns_->Active()) returns_->RecalculateFields();
    // The client's data may have been changed in the meantime, so the header is read anew whatever
    // state the table is in.
    ShowClientHeader();
}

// A click on the pane starts an edit, or the first return when the table is empty. In any state
// but browsing it does nothing, so a running edit is not restarted.
void TTaxChild::StatePaneClick() {
    if (source_.State() != platform::dsBrowse) return;
    // Raised before Edit or Insert, because the state change they cause happens within the call.
    // When the start fails it is lowered again, and a beep takes the place of an error message.
    fields_.QuietEdit = true;
    try {
        if (RecordCount() > 0) returns_->Edit();
        else returns_->Insert();
    } catch (const std::exception&) {
        fields_.QuietEdit = false;
        services_.Desktop.dialogs.Beep(platform::ui::DialogBeep::Default);
    }
}

} // namespace formkit
