// TTaxChild's entry (see tax_child.h, tax_child_entry.h): the return
// table's insert, post and calculated-field events, the checks before a
// post (decided by return_entry_checks.h), the TIN-change warning and the
// TIN-match key at each state change, Cancel, the correction locator, the
// taxpayer lookup on the TIN and the CFSP box that follows the state of a
// new return. Everything is keyed on the columns every return table has;
// the form's own columns come from its description.
#include "formkit/window/tax_child_entry.h"

#include "datamodel/data_module.h"
#include "datamodel/message_routines.h"
#include "datamodel/program_values.h"
#include "datamodel/record_routines.h"
#include "datamodel/string_resources.h"
#include "datamodel/system_routines.h"
#include "engine/access/table.h"
#include "formkit/window/bulk_tin_id.h"
#include "formkit/description/filer_state_number.h"
#include "formkit/description/form_detail.h"
#include "formkit/description/form_hooks.h"
#include "formkit/description/form_rule_engine.h"
#include "formkit/window/form_host.h"
#include "formkit/window/last_return.h"
#include "formkit/window/original_returns.h"
#include "formkit/description/return_entry_checks.h"
#include "formkit/window/tax_child.h"
#include "platform/base/exception.h"
#include "platform/clock/clock.h"
#include "platform/dataset/field_factory.h"
#include "platform/dataset/field_type.h"
#include "platform/dataset/variant_values.h"
#include "platform/datetime/date_time.h"
#include "platform/text/trim.h"
#include "platform/variant/variant.h"
#include "platform/widgets/qt_application.h"
#include "platform/widgets/qt_text.h"
#include "shell/menu_images.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QObject>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace formkit {
namespace {

// The calculated fields of every return table: name and size.
struct EntryCalculatedField {
    std::string_view name;
    int size;
};
constexpr EntryCalculatedField kEntryCalculatedFields[] = {
    {"TaxpayerID", 11}, {"ZipCode", 9}, {"EDelivers", 150},
};

// The notes button's pictures: notes present, none.
constexpr int kEntryNotesImage = 86;
constexpr int kEntryNoNotesImage = 14;

// The size of a computed box's column: a box of several lines (a block
// of four lines of 40 characters) fits.
constexpr int kEntryComputedSize = 200;

// The stamps' user column holds 15 characters.
constexpr std::size_t kEntryUserNameSize = 15;

constexpr std::string_view kEntryTinChangeWarning =
    "You are requesting to change this %s's taxpayer id number!\r\n\r\nIf this is not your intention, select "
    "\"Cancel\" from the 'File' menu.";

// The buttons and icon indexes of datamodel::ShowMessageBox.
constexpr int32_t kEntryOkButton = 1;
constexpr int32_t kEntryErrorIcon = 1;
constexpr int32_t kEntryWarningIcon = 3;

std::string EntryFieldText(const platform::TDataSet& returns, std::string_view name) {
    const platform::TField* field = returns.FindField(name);
    return field != nullptr ? field->AsString() : std::string();
}

bool EntryFieldFlag(const platform::TDataSet& returns, std::string_view name) {
    const platform::TField* field = returns.FindField(name);
    return field != nullptr && !field->IsNull() && field->AsBoolean();
}

void EntrySetText(platform::TDataSet& returns, std::string_view name, std::string_view value) {
    if (platform::TField* field = returns.FindField(name)) field->SetAsString(std::string(value));
}

void EntrySetFlag(platform::TDataSet& returns, std::string_view name, bool value) {
    if (platform::TField* field = returns.FindField(name)) field->SetAsBoolean(value);
}

// The form's computed boxes, those it shows and those it keeps unshown.
std::vector<Box> ComputedBoxes(const FormDescription& form) {
    std::vector<Box> computed(form.calculated.begin(), form.calculated.end());
    for (const Box& box : form.boxes)
        if (box.kind == BoxKind::Computed) computed.push_back(box);
    return computed;
}

EntryRecordView EntryViewOf(const platform::TDataSet& returns) {
    return {[&returns](std::string_view name) { return EntryFieldText(returns, name); },
            [&returns](std::string_view name) { return EntryFieldFlag(returns, name); },
            [&returns](std::string_view name) -> int64_t {
                const platform::TField* field = returns.FindField(name);
                return field != nullptr && !field->IsNull() ? field->AsCurrency() : 0;
            },
            [&returns](std::string_view name) {
                const platform::TField* field = returns.FindField(name);
                return field != nullptr && !field->IsNull() && field->AsDateTime() != 0;
            }};
}

bool EntryEditing(const platform::TDataSet& returns) {
    return returns.State() == platform::dsEdit || returns.State() == platform::dsInsert;
}

platform::TDateTime EntryNow(platform::Clock& clock) {
    const platform::SystemTime now = clock.LocalTime();
    return platform::ComposeDateTime(platform::EncodeDate(now.Year, now.Month, now.Day),
                                     platform::EncodeTime(now.Hour, now.Minute, now.Second, now.Millisecond));
}

// Runs the window's handler for the mouse events of the controls it
// watches: a double click on the TIN edit, a click on the locator.
class EntryControlFilter final : public QObject {
public:
    EntryControlFilter(TTaxChild& window, QWidget* tin, QWidget* locator)
        : QObject(&window), window_(window), tin_(tin), locator_(locator) {
        if (tin_ != nullptr) tin_->installEventFilter(this);
        if (locator_ != nullptr) locator_->installEventFilter(this);
    }

    // The window is touched only for the two mouse events: the others also
    // arrive while the window is being destroyed.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == tin_ && event->type() == QEvent::MouseButtonDblClick) {
            platform::ui::RunGuarded(window_.Services().Desktop.dialogs, [this] { window_.TaxpayerLookup(); });
            return true;
        }
        if (watched == locator_ && event->type() == QEvent::MouseButtonRelease) {
            platform::ui::RunGuarded(window_.Services().Desktop.dialogs, [this] { window_.LocatorClick(); });
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TTaxChild& window_;
    QWidget* tin_;
    QWidget* locator_;
};

// The active client's row, read without moving the client table.
platform::Variant EntryClientValue(TTaxChild& window, std::string_view column) {
    zod::TZODTable& clients = window.Services().DataModule.Client();
    if (!clients.Active()) return {};
    const std::array key{platform::Variant::FromString(window.Fields().ClientId)};
    return clients.Lookup("Id", key, column);
}

bool EntryIsCorrectionClient(TTaxChild& window) {
    std::optional<EntryRunReads>& run = window.Entry().Run;
    if (run && run->CorrectionClient) return *run->CorrectionClient;
    const platform::Variant value = EntryClientValue(window, "CorrectedReturns");
    const bool correction = !value.IsNull() && platform::VarToBool(value);
    if (run) run->CorrectionClient = correction;
    return correction;
}

// The ids of the window's table while an import runs (read at the first
// return it adds); none otherwise, or for a table without the column.
const BulkTinIdsInUse* EntryRunBulkTinIds(TTaxChild& window) {
    std::optional<EntryRunReads>& run = window.Entry().Run;
    if (!run) return nullptr;
    if (!run->BulkTinIds) run->BulkTinIds = std::make_unique<BulkTinIdsInUse>(window.ReturnTable());
    return run->BulkTinIds.get();
}

// The client files corrections of another client's returns.
bool EntryClientHasSource(TTaxChild& window) {
    const platform::Variant value = EntryClientValue(window, "SourceId");
    return !value.IsNull() && !platform::TrimStr(platform::VarToText(value)).empty();
}

std::string EntryTinText(const TTaxChild& window) {
    if (auto* edit = qobject_cast<QLineEdit*>(window.EditorOf("TIN"))) return platform::ui::FromQString(edit->text());
    return EntryFieldText(window.GetDataSet(), "TIN");
}

std::string EntryTinTypeText(const TTaxChild& window) {
    if (auto* combo = qobject_cast<QComboBox*>(window.EditorOf("TINType")))
        return platform::ui::FromQString(combo->currentText());
    return EntryFieldText(window.GetDataSet(), "TINType");
}

QWidget* EntryControlOf(const TTaxChild& window, std::string_view field) {
    if (const std::string_view correctedG = window.Description().roles.correctedG;
        !correctedG.empty() && field == correctedG)
        if (auto* check = window.findChild<QWidget*>(QStringLiteral("chCorrectedG"))) return check;
    return window.EditorOf(field);
}

// The user the stamps name, at most the stamps' column long; read once
// for an import.
std::string EntryUserName(TTaxChild& window) {
    std::optional<EntryRunReads>& run = window.Entry().Run;
    if (run && run->UserName) return *run->UserName;
    std::string user = datamodel::GetLogonUserName();
    if (user.size() > kEntryUserNameSize) user.resize(kEntryUserNameSize);
    if (run) run->UserName = user;
    return user;
}

void EntryBeforePost(TTaxChild& window, platform::TDataSet& dataSet) {
    TaxChildBusy& busy = window.Busy();
    const TaxChildServices& services = window.Services();
    TaxChildFields& fields = window.Fields();
    EntryCheckContext context;
    context.CorrectionClient = EntryIsCorrectionClient(window);
    context.ClientFlag = [&window](std::string_view column) {
        const platform::Variant value = EntryClientValue(window, column);
        return !value.IsNull() && platform::VarToBool(value);
    };
    context.Inserting = dataSet.State() == platform::dsInsert;
    context.Locating = window.Locating();
    context.Updating = busy.Updating;
    context.Importing = busy.Importing;
    context.Printing = busy.Printing;
    // A new return that arrives with an id another return holds (copied
    // from another client's or the prior year's return, or taken since it
    // was drawn) gets a new one.
    if (context.Inserting)
        GiveUnusedBulkTinId(window.ReturnTable(), [&window] { return window.Entry().NextRandom(); },
                            EntryRunBulkTinIds(window));
    const PostWork work = BeforePostWork(context);
    if (work == PostWork::Nothing) return;

    // 2-3. The stamps.
    const platform::TDateTime now = EntryNow(services.Desktop.clock);
    const platform::TDateTime today = static_cast<double>(static_cast<int64_t>(now));
    const std::string user = EntryUserName(window);
    const auto stamp = [&](const char* date, const char* who, const char* day) {
        if (platform::TField* field = dataSet.FindField(date)) field->SetAsDateTime(now);
        EntrySetText(dataSet, who, user);
        if (platform::TField* field = dataSet.FindField(day)) field->SetAsDateTime(today);
    };
    if (context.Inserting) stamp("CreateDate", "CreateUser", "CreateDay");
    stamp("UpdateDate", "UpdateUser", "UpdateDay");
    if (const FormHooks* hooks = window.Description().hooks)
        hooks->BeforePost(dataSet, window.Description(), work == PostWork::StampsOnly);
    // 4. The codes that go with an amount of zero are emptied, also for
    // the returns that imports and printing post.
    for (const std::string_view column : PostClearedTexts(window.Description(), EntryViewOf(dataSet)))
        EntrySetText(dataSet, column, "");
    if (work == PostWork::StampsOnly) return;
    // What the boxes show of the TIN, which the checks read.
    const std::string tinText = EntryTinText(window);
    const std::string tinTypeText = EntryTinTypeText(window);
    context.TinText = tinText;
    context.TinTypeText = tinTypeText;

    // 5. The delivery point has two digits.
    if (platform::TField* point = dataSet.FindField("DeliveryPoint")) {
        const std::string stored = StoredDeliveryPoint(point->AsString());
        if (stored != point->AsString()) point->SetAsString(stored);
    }

    // 6-9. The checks.
    const EntryRecordView record = EntryViewOf(dataSet);
    platform::ui::Dialogs& dialogs = services.Desktop.dialogs;
    if (const std::optional<EntryCheckFailure> failure = FirstFailingCheck(window.Description(), record, context)) {
        if (failure->Message == EntryMessage::TaxpayerIdBox) {
            datamodel::ShowMessageBox(dialogs, failure->Text, failure->Caption, kEntryOkButton, 1, kEntryErrorIcon);
            FocusEntryControl(window, failure->FocusField);
            if (failure->DropDown)
                if (auto* combo = qobject_cast<QComboBox*>(EntryControlOf(window, failure->FocusField))) combo->showPopup();
            throw platform::EAbort();
        }
        if (failure->Check == EntryCheck::RequiredText) dialogs.Beep(platform::ui::DialogBeep::Default);
        FocusEntryControl(window, failure->FocusField);
        datamodel::ErrorAbort(dialogs, failure->Text);
    }
    // The form's own checks, told as the entry checks' are.
    if (const FormHooks* hooks = window.Description().hooks) {
        const platform::Variant taxYear = EntryClientValue(window, "TaxYear");
        const std::string year = taxYear.IsNull() ? std::string() : platform::TrimStr(platform::VarToText(taxYear));
        const PostCheckContext checkContext{
            .Dialogs = dialogs, .TaxYear = year, .ClientText = [&window](std::string_view column) {
                const platform::Variant value = EntryClientValue(window, column);
                return value.IsNull() ? std::string() : platform::VarToText(value);
            }};
        if (const std::optional<EntryCheckFailure> failure =
                hooks->CheckPost(dataSet, window.Description(), checkContext)) {
            if (failure->Check == EntryCheck::RequiredText) dialogs.Beep(platform::ui::DialogBeep::Default);
            FocusEntryControl(window, failure->FocusField);
            datamodel::ErrorAbort(dialogs, failure->Text);
        }
    }

    // 10. A changed TIN, TIN type or name drops the TIN-matching result.
    if (TinMatchKey(record) != fields.TinMatchKey) EntrySetText(dataSet, "BulkTinResult", "");

    // 11. A TIN already on file.
    if (AsksDuplicateTin(window.Description(), record, context, services.Program.PrefDupTINAlert)) {
        const std::array key{platform::Variant::FromString(EntryFieldText(dataSet, "TIN"))};
        if (datamodel::RecordExists(key, window.ReturnTable(), "IX_TIN", fields.ClientId)) {
            const int32_t answer = datamodel::ConfirmPostDuplicateTIN(dialogs, tinText);
            if (answer == datamodel::IDNO) {
                FocusEntryControl(window, "TIN");
                datamodel::ErrorAbortRes(dialogs, datamodel::kStrCorrectTaxpayerId);
            }
            if (answer != datamodel::IDYES) {
                FocusEntryControl(window, "TIN");
                busy.Saving = false;
                dataSet.Cancel();
                datamodel::ErrorAbortRes(dialogs, datamodel::kStrInsertAborted);
            }
        }
    }
}

// Whether the record's notes hold text. A return not posted yet has no
// stored memo to read.
bool EntryHasNotes(const platform::TDataSet& dataSet) {
    const platform::TField* counter = dataSet.FindField("Counter");
    if (counter == nullptr || counter->IsNull() || counter->AsInteger() == 0) return false;
    return !platform::TrimStr(EntryFieldText(dataSet, "Notes")).empty();
}

// Reading the memo fetches the stored record again, which would drop what
// is being typed: the notes button keeps its picture while the return is
// edited (the notes are not edited in the boxes).
bool EntryBrowsing(const TTaxChild& window) { return window.EditState() == kEditStateBrowse; }

void EntryCalcFields(TTaxChild& window, platform::TDataSet& dataSet) {
    TaxChildBusy& busy = window.Busy();
    const TaxChildServices& services = window.Services();
    TaxChildFields& fields = window.Fields();
    if (busy.Importing || window.Locating()) return;
    datamodel::ProgramValues& program = services.Program;
    const FormDescription& form = window.Description();
    program.PrintCorrected = !form.roles.correctedG.empty() && EntryFieldFlag(dataSet, form.roles.correctedG);
    // A run that walks the window's table keeps its controls suspended: the
    // records it reads are not the user's, and the button stays as it was.
    auto* notes = EntryBrowsing(window) && !dataSet.ControlsDisabled()
                      ? window.findChild<QAbstractButton*>(QStringLiteral("sbNotes"))
                      : nullptr;
    if (notes != nullptr) {
        const int image = EntryHasNotes(dataSet) ? kEntryNotesImage : kEntryNoNotesImage;
        if (notes->property("imageIndex").toInt() != image || notes->icon().isNull()) {
            notes->setIcon(shell::MenuImage(image));
            notes->setProperty("imageIndex", image);
        }
    }
    EntrySetText(dataSet, "EDelivers", TTaxChild::GetEDeliveryText());
    EntrySetText(dataSet, "TaxpayerID",
                 TaxpayerIdText(EntryFieldText(dataSet, "TINType"), EntryFieldText(dataSet, "TIN"),
                                fields.TruncateTINs, program.PrefSuppressDashes));
    EntrySetText(dataSet, "ZipCode", EntryFieldText(dataSet, "Zip") + EntryFieldText(dataSet, "ZipExt"));
    for (const Box& box : ComputedBoxes(window.Description())) {
        if (box.compute == Computation::Hook) {
            if (const FormHooks* hooks = form.hooks)
                EntrySetText(dataSet, box.field, hooks->ComputedText(DataSetRecordView(dataSet), form, box.field));
            continue;
        }
        EntrySetText(dataSet, box.field,
                     ComputedText(box, EntryViewOf(dataSet), fields.TruncateTINs, program.PrefSuppressDashes));
    }
    zod::TZODTable& csid = services.DataModule.Csid();
    const StateLines* lines = form.frame.stateLines;
    for (const StateLineColumns& line : StateLineColumnsOf(form)) {
        if (line.state.empty()) continue;
        const std::string state = platform::TrimStr(EntryFieldText(dataSet, line.state));
        if (!line.payerStateId.empty()) {
            std::string number = FilerStateNumber(csid, fields.ClientId, state);
            // The pseudo state's number shows behind its prefix.
            if (!number.empty() && !lines->pseudoState.empty() && state == lines->pseudoState)
                number = std::string(lines->pseudoStatePrefix) + number;
            EntrySetText(dataSet, line.payerStateId, number);
        }
        if (!line.taxable.empty())
            if (platform::TField* taxable = dataSet.FindField(line.taxable))
                taxable->SetAsBoolean(FilerStateTaxable(csid, fields.ClientId, state));
    }
}

void EntryRememberLastReturn(TTaxChild& window, EntryAddressDefaults& address) {
    // Without a last return the next one starts with no defaults.
    ReadLastReturn(window.ReturnTable(),
                   [&address](const platform::TDataSet& last) { address.RememberFrom(EntryViewOf(last)); });
}

} // namespace

void EntryAddressDefaults::RememberFrom(const EntryRecordView& record) {
    TinType = record.Text("TINType");
    if (record.Flag("Foreign")) {
        ForeignLine = record.Text("Street3");
        return;
    }
    City = record.Text("City");
    State = record.Text("State");
    Zip = record.Text("Zip");
    ZipExt = record.Text("ZipExt");
}

namespace {

// Puts the focus in `control` as entering it does. A control that has the
// focus already gets no focus event: an edit then selects its text itself,
// else its caret stays where the last typing left it (after the nine
// digits of the TIN just saved, where a masked box takes no more).
void EntryEnter(QWidget& control) {
    if (control.hasFocus()) {
        if (auto* edit = qobject_cast<QLineEdit*>(&control)) edit->selectAll();
        return;
    }
    control.setFocus(Qt::OtherFocusReason);
}

} // namespace

void FocusEntryControl(TTaxChild& window, std::string_view field) {
    if (QWidget* control = EntryControlOf(window, field); control != nullptr && control->isEnabled())
        EntryEnter(*control);
}

void FocusFirstEntryControl(TTaxChild& window) {
    QWidget* corrected = window.findChild<QWidget*>(QStringLiteral("chCorrectedG"));
    if (corrected != nullptr && corrected->isEnabled() && corrected->isVisible()) {
        EntryEnter(*corrected);
        return;
    }
    FocusEntryControl(window, "TIN");
}

// ---- The table's events.

void TTaxChild::InstallEntryEvents() {
    entry_ = std::make_unique<TaxChildEntry>();
    entry_->Random.seed(static_cast<uint64_t>(services_.Desktop.clock.PerformanceCounter()) ^
                        services_.Desktop.clock.GetTickCount());
    zod::TZODTable& returns = *returns_;
    if (returns.FieldCount() == 0) {
        // The table's own columns and the calculated ones, made before the
        // first joins the table so that a failure leaves none behind.
        returns.InitFieldDefs();
        std::vector<std::unique_ptr<platform::TField>> fields;
        for (const auto& def : returns.FieldDefs()) {
            std::unique_ptr<platform::TField> field = platform::CreateFieldForType(def->DataType, def->Size);
            field->SetFieldName(def->Name);
            field->SetRequired(def->Required);
            field->SetFieldKind(def->InternalCalcField ? platform::fkInternalCalc : platform::fkData);
            fields.push_back(std::move(field));
        }
        std::vector<EntryCalculatedField> calculated(std::begin(kEntryCalculatedFields),
                                                     std::end(kEntryCalculatedFields));
        // The payer's state number of each state line that shows one.
        for (const StateLineColumns& line : StateLineColumnsOf(form_))
            if (!line.payerStateId.empty()) calculated.push_back({line.payerStateId, kPayerStateIdSize});
        // Whether the client's state-id row of each line's state is taxable.
        for (const StateLineColumns& line : StateLineColumnsOf(form_)) {
            if (line.taxable.empty()) continue;
            auto field = platform::CreateFieldForType(platform::ftBoolean, 0);
            field->SetFieldName(std::string(line.taxable));
            field->SetFieldKind(platform::fkCalculated);
            fields.push_back(std::move(field));
        }
        for (const EntryCalculatedField& named : calculated) {
            auto field = platform::CreateFieldForType(platform::ftString, named.size);
            field->SetFieldName(std::string(named.name));
            field->SetFieldKind(platform::fkCalculated);
            fields.push_back(std::move(field));
        }
        // The columns of the form's computed boxes.
        for (const Box& box : ComputedBoxes(form_)) {
            if (box.field.empty()) continue;
            auto field = platform::CreateFieldForType(platform::ftString, kEntryComputedSize);
            field->SetFieldName(std::string(box.field));
            field->SetFieldKind(platform::fkCalculated);
            fields.push_back(std::move(field));
        }
        for (auto& field : fields) returns.AddField(std::move(field));
    }

    returns.BeforeInsert = [this](platform::TDataSet&) {
        if (Locating()) throw platform::EAbort();
    };
    returns.AfterInsert = [this](platform::TDataSet& dataSet) {
        const datamodel::ProgramValues& program = services_.Program;
        // 1-4. The client, the TIN-matching request, the GUID.
        EntrySetText(dataSet, "Id", fields_.ClientId);
        EntrySetText(dataSet, "BulkTinResult", "");
        GiveUnusedBulkTinId(*returns_, [this] { return entry_->NextRandom(); }, EntryRunBulkTinIds(*this));
        EntrySetText(dataSet, "RGuid", NewRecordGuid());
        // A master/detail return's key, which its detail rows carry (it may
        // be the GUID column itself).
        if (form_.detail != nullptr) EntrySetText(dataSet, form_.detail->masterKey, NewRecordGuid());
        services_.MainWindow.ShowTINMatchingStatus(fields_.TinMatchingApplies, "", -1);
        // 5. The address of the last return, but not into the sums of Totals.
        if (program.PrefRepeatCSZ && !busy_.Totalling) {
            const EntryAddressDefaults& address = entry_->Address;
            EntrySetText(dataSet, "City", address.City);
            EntrySetText(dataSet, "State", address.State);
            EntrySetText(dataSet, "Zip", address.Zip);
            EntrySetText(dataSet, "ZipExt", address.ZipExt);
            EntrySetText(dataSet, "Street3", address.ForeignLine);
        }
        // 6-7. The indicators and the TIN type.
        const RoleColumns& roles = form_.roles;
        for (const std::string_view name : {roles.correctedG, roles.correctedC, roles.voided, roles.printed})
            if (!name.empty()) EntrySetFlag(dataSet, name, false);
        EntrySetFlag(dataSet, "Summary", true);
        EntrySetFlag(dataSet, "Mag", true);
        EntrySetFlag(dataSet, "Foreign", false);
        const std::string tinType = platform::TrimStr(entry_->Address.TinType);
        EntrySetText(dataSet, "TINType", tinType.empty() ? std::string("SSN") : tinType);
        // 8. The form's own start values.
        for (const FieldDefault& start : form_.defaults) {
            platform::TField* field = dataSet.FindField(start.field);
            if (field == nullptr) continue;
            switch (start.value) {
            case StartValue::Zero:
                if (field->DataType() == platform::ftCurrency) field->SetAsCurrency(0);
                else field->SetAsInteger(0);
                break;
            case StartValue::False:
                field->SetAsBoolean(false);
                break;
            case StartValue::True:
                field->SetAsBoolean(true);
                break;
            case StartValue::DateZero:
                field->SetAsDateTime(0);
                break;
            case StartValue::ClientFlag: {
                const platform::Variant value = EntryClientValue(*this, start.from);
                field->SetAsBoolean(!value.IsNull() && platform::VarToBool(value));
                break;
            }
            }
        }
        // The state lines: the locality type they start with, and the
        // client's own state on the first when it is taxable there.
        if (const StateLines* lines = form_.frame.stateLines) {
            for (const StateLineColumns& line : lines->columns)
                if (!line.localityType.empty()) EntrySetText(dataSet, line.localityType, lines->startLocalityType);
            if (lines->startWithTaxableClientState && !lines->columns.empty()) {
                const platform::Variant state = EntryClientValue(*this, "State");
                const std::string code =
                    state.IsNull() ? std::string() : platform::TrimStr(platform::VarToText(state));
                const bool taxable =
                    !code.empty() && FilerStateTaxable(services_.DataModule.Csid(), fields_.ClientId, code);
                EntrySetText(dataSet, lines->columns.front().state, taxable ? code : std::string());
            }
        }
        // 9. The B-notice dates hold the date 0, not nothing.
        for (const char* name : {"B1Date", "B2Date"})
            if (platform::TField* field = dataSet.FindField(name)) field->SetAsDateTime(0);
        // 10. The remembered boxes start with the last values posted.
        if (!busy_.Importing && !busy_.Totalling) StartRememberedValues();
        // 11. A form of containers starts each new return on the first;
        // then the form's own start values.
        if (frontContainer_ > 1) ShowContainer(1, false);
        if (form_.hooks != nullptr && !busy_.Totalling) form_.hooks->NewRecord(*this, dataSet);
    };
    returns.BeforePost = [this](platform::TDataSet& dataSet) {
        EntryBeforePost(*this, dataSet);
        if (entry_->Run) {
            const platform::TField* id = dataSet.FindField("BulkTinId");
            entry_->Run->PostingId = id != nullptr && !id->IsNull() ? id->AsInteger() : 0;
        }
    };
    returns.AfterPost = [this](platform::TDataSet& dataSet) {
        // The run's ids hold the one just stored.
        if (entry_->Run && entry_->Run->BulkTinIds) entry_->Run->BulkTinIds->Add(entry_->Run->PostingId);
        if (busy_.Importing || busy_.Printing || busy_.Updating || Locating()) return;
        RememberAddressDefaults();
        StoreRememberedValues();
        if (form_.hooks != nullptr) form_.hooks->Posted(*this, DataSetRecordView(dataSet));
        if (dataSet.State() == platform::dsBrowse) {
            // A combo shows the posted value once the focus comes back.
            QWidget* focused = focusWidget();
            std::vector<std::string_view> combos{"CFSP"};
            for (const StateLineColumns& line : StateLineColumnsOf(form_))
                if (!line.state.empty()) combos.push_back(line.state);
            for (const std::string_view name : combos) {
                QWidget* combo = EditorOf(name);
                if (combo == nullptr || combo != focused) continue;
                if (QWidget* tin = EditorOf("TIN")) tin->setFocus();
                combo->setFocus();
            }
        }
        if (const platform::TField* counter = dataSet.FindField("Counter")) {
            if (form_.employeeMaster)
                services_.DataModule.PostToEmployeeMaster(dataSet, counter->AsInteger());
            else
                services_.DataModule.PostToRecipientMaster(dataSet, counter->AsInteger());
        }
    };
    returns.OnCalcFields = [this](platform::TDataSet& dataSet) { EntryCalcFields(*this, dataSet); };

    // A new return of a client that files normally takes the CFSP code of
    // its state when that state files with the IRS combined.
    if (platform::TField* state = returns.FindField("State")) {
        state->OnChange = [this](platform::TField& field) {
            platform::TDataSet& dataSet = *returns_;
            if (dataSet.State() != platform::dsInsert || busy_.Importing || EntryIsCorrectionClient(*this)) return;
            const std::string code = platform::TrimStr(field.AsString());
            if (code.size() != 2 || dataSet.FindField("CFSP") == nullptr) return;
            EntrySetText(dataSet, "CFSP", services_.DataModule.IsCFSPState(code) ? code : std::string());
        };
    }
    // The two correction indicators are never set together: ticking one
    // clears the other.
    const RoleColumns& roles = form_.roles;
    for (const auto& [ticked, other] :
         {std::pair{roles.correctedG, roles.correctedC}, std::pair{roles.correctedC, roles.correctedG}}) {
        if (ticked.empty() || other.empty()) continue;
        platform::TField* field = returns.FindField(ticked);
        if (field == nullptr) continue;
        const std::string_view cleared = other;
        field->OnChange = [this, cleared](platform::TField& changed) {
            if (!EntryEditing(*returns_) || busy_.Importing || busy_.Updating) return;
            if (!changed.IsNull() && changed.AsBoolean()) EntrySetFlag(*returns_, cleared, false);
        };
    }
}

void TTaxChild::InstallEntryControls() {
    new EntryControlFilter(*this, EditorOf("TIN"), findChild<QWidget*>(QStringLiteral("Locator")));
}

// ---- State changes.

void TTaxChild::EntryStateChanged() {
    if (!entry_) return;
    platform::TDataSet& returns = *returns_;
    const platform::TDataSetState state = source_.State();
    const bool editStarted = state == platform::dsEdit && entry_->LastState != platform::dsEdit;
    entry_->LastState = static_cast<uint8_t>(state);
    if (!returns.Active()) return;
    if (!entry_->DefaultsTaken) {
        entry_->DefaultsTaken = true;
        EntryRememberLastReturn(*this, entry_->Address);
    }
    // 2. A warning before the stored TIN is changed.
    if (editStarted && !busy_.Importing && !fields_.QuietEdit &&
        !platform::TrimStr(EntryFieldText(returns, "TIN")).empty() && !EntryIsCorrectionClient(*this)) {
        QWidget* focused = QApplication::focusWidget();
        if (focused != nullptr && (focused == EditorOf("TIN") || focused == EditorOf("TINType"))) {
            std::string text(kEntryTinChangeWarning);
            text.replace(text.find("%s"), 2, fields_.RecordNoun);
            datamodel::ShowMessageBox(services_.Desktop.dialogs, text, "WARNING", kEntryOkButton, 1,
                                      kEntryWarningIcon);
        }
    }
    // 3.
    fields_.QuietEdit = false;
    UpdateLocatorVisibility();
    // 6. The TIN-match key of the record as it stands now.
    fields_.TinMatchKey = TinMatchKey(EntryViewOf(returns));
}

void TTaxChild::UpdateLocatorVisibility() {
    QWidget* locator = findChild<QWidget*>(QStringLiteral("Locator"));
    if (locator == nullptr || !entry_) return;
    const bool show = returns_->Active() && returns_->State() == platform::dsInsert && EntryIsCorrectionClient(*this) &&
                      EntryClientHasSource(*this);
    locator->setVisible(show);
}

// ---- Commands.

void TTaxChild::CancelIfEmpty() {
    platform::TDataSet& returns = *returns_;
    if (returns.State() == platform::dsInsert && platform::TrimStr(EntryTinText(*this)).empty() &&
        EntryTinTypeText(*this) != "N/A") {
        returns.Cancel();
        FocusEntryControl(*this, "TIN");
        return;
    }
    if (EntryEditing(returns)) {
        if (!datamodel::ConfirmCancelChanges(services_.Desktop.dialogs)) return;
        returns.Cancel();
        FocusEntryControl(*this, "TIN");
        return;
    }
    if (returns.Active()) returns.Cancel();
    FocusEntryControl(*this, "TIN");
}

void TTaxChild::RememberAddressDefaults() {
    if (!returns_->Active() || returns_->IsEmpty()) return;
    entry_->Address.RememberFrom(EntryViewOf(*returns_));
}

void TTaxChild::LocatorClick() {
    platform::TDataSet& returns = *returns_;
    const RoleColumns& roles = form_.roles;
    const bool corrected = !roles.correctedG.empty() && EntryFieldFlag(returns, roles.correctedG);
    if (corrected || (!roles.correctedC.empty() && EntryFieldFlag(returns, roles.correctedC))) {
        LocateOriginalReturn(*this, corrected ? OriginalReturnMode::CorrectedG : OriginalReturnMode::CorrectedC);
        FocusEntryControl(*this, "TIN");
        return;
    }
    datamodel::ErrorAbortRes(services_.Desktop.dialogs, datamodel::kStrFirstIndicateCorrection);
}

void TTaxChild::TaxpayerLookup() {
    platform::TDataSet& returns = *returns_;
    if (form_.employeeMaster)
        services_.DataModule.FillFromEmployeeLookup(returns);
    else
        services_.DataModule.FillFromRecipientLookup(returns);
    if (returns.State() == platform::dsInsert) fields_.TinMatchKey = TinMatchKey(EntryViewOf(returns));
}

} // namespace formkit
