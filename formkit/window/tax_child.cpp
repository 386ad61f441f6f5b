// TTaxChild's life and data access (see tax_child.h): creation, the first
// show, activation and the end of the window; the return table and the
// small routines over it.
#include "formkit/window/tax_child.h"

#include "datamodel/data_module.h"
#include "datamodel/form_registry.h"
#include "datamodel/program_values.h"
#include "datamodel/random_guid.h"
#include "formkit/window/detail_grid.h"
#include "engine/access/table.h"
#include "formkit/window/form_host.h"
#include "formkit/description/form_hooks.h"
#include "formkit/window/tax_child_entry.h"
#include "formkit/window/tax_child_frame.h"
#include "formkit/window/tax_child_menus.h"
#include "platform/clock/clock.h"
#include "platform/guid/guid.h"
#include "platform/widgets/db_edit.h"
#include "platform/widgets/form_key_preview.h"
#include "platform/widgets/input_gate.h"
#include "platform/widgets/qt_application.h"
#include "platform/widgets/qt_text.h"
#include "shell/printer_choice.h"
#include "shell/stand_in_dialogs.h"
#include "shell/warning_log_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPalette>
#include <QProgressBar>
#include <QShowEvent>

#include <cctype>
#include <string>

namespace formkit {
namespace {

// The window's look: white, "Courier New" 16 pixels high.
constexpr int kTaxChildFontPixels = 16;
constexpr int kTaxChildWidth = 640;
constexpr int kTaxChildHeight = 420;

// Whether `now` lies from January 1 to March 31 of the filing year, the
// year after the tax year.
bool TaxChildInFilingSeason(const platform::SystemTime& now) {
    const int filingYear = std::stoi(std::string(quillory::kTaxYear)) + 1;
    return now.Year == filingYear && now.Month >= 1 && now.Month <= 3;
}

template <class Call>
void TaxChildIgnoringErrors(Call call) {
    try {
        call();
    } catch (...) {
        // The window's end goes on whatever one of its steps raises.
    }
}

} // namespace

TTaxChild::TTaxChild(TaxChildServices services, const FormDescription& form, std::string_view clientId,
                     QWidget* parent)
    : QWidget(parent), services_(std::move(services)), form_(form), className_(form.className) {
    const datamodel::TFormTypeInfo* info = datamodel::FormTypeByNumber(form.formType);
    formName_ = info != nullptr ? std::string(info->FormName) : std::string();
    setObjectName(platform::ui::ToQString(shell::FormObjectName(className_)));
    setProperty("Tag", form.formType);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    QFont font(QStringLiteral("Courier New"));
    font.setPixelSize(kTaxChildFontPixels);
    setFont(font);
    setWindowTitle(platform::ui::ToQString(formName_ + " - " + std::string(clientId)));
    resize(kTaxChildWidth, kTaxChildHeight);

    FormCreate();
    fields_.ClientId = std::string(clientId);
    fields_.RecordNoun = std::string(form.recordNoun);
    fields_.ReturnTypeCode = std::string(form.returnTypeCode);
    fields_.TinMatchingApplies = info != nullptr && datamodel::HasFormFlag(*info, datamodel::FormFlag::TinMatching);
    OpenReturnTable();
    BuildBoxes();
    BuildFrame();
    BuildMenus();
    BuildContainers();
    InstallEntryControls();
    WatchActivation();
    WatchRecordKeys();
    // Made after the window watches its keys, so that the grid sees the
    // keys aimed at it (Escape, Enter, F8 on a row being typed) before the
    // window's own handling does.
    BuildDetailGrid();
    // The form's own controls, once the window and its table are there.
    if (form_.hooks != nullptr) form_.hooks->Created(*this);
}

TTaxChild::~TTaxChild() {
    // The focus moves while the children go: no focus handler of the
    // window may run from here on.
    QObject::disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    // The main window may be going down with its children: nothing of it
    // is touched here.
    source_.OnStateChange = nullptr;
    source_.OnDataChange = nullptr;
    if (!destroyed_) {
        destroyed_ = true;
        TaxChildIgnoringErrors([this] { WriteFetchIndex(); });
        TaxChildIgnoringErrors([this] { FrameDestroying(); });
    }
    detailGrid_.reset();
    if (returns_) TaxChildIgnoringErrors([this] { returns_->Close(); });
}

FormWindowContext& TTaxChild::Context() noexcept {
    if (!context_) {
        context_ = std::make_unique<FormWindowContext>(FormWindowContext{
            services_.DataModule, services_.Program, services_.MainWindow, services_.Desktop.dialogs,
            services_.Desktop.settings});
    }
    context_->FormType = form_.formType;
    context_->FormName = formName_;
    context_->Caption = platform::ui::FromQString(windowTitle());
    context_->ClientId = fields_.ClientId;
    context_->Roles = form_.roles;
    return *context_;
}

void TTaxChild::FormCreate() {
    FormHost& main = services_.MainWindow;
    main.ShowTrayMessage("", "");
    busy_.Creating = true;
    fields_.FormNotSupported = false;
    errorLog_ = std::make_unique<shell::TfmErrorLog>(services_.Desktop, services_.Program.PdfFolder);
    main.ResetPdfWriterSettings();
    fields_.DueDatesShown = false;
    ReadFetchIndex();
}

void TTaxChild::OpenReturnTable() {
    const datamodel::TFormTypeInfo* info = datamodel::FormTypeByNumber(form_.formType);
    returns_ = std::make_unique<zod::TZODTable>();
    returns_->SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
    returns_->SetTableName(std::string(info != nullptr ? info->TablePrefix : std::string_view()) + fields_.ClientId);
    auto onError = [this](platform::TDataSet& dataSet, platform::EDatabaseError& error, platform::TDataAction& action) {
        DataSetEditError(dataSet, error, action);
    };
    returns_->OnEditError = onError;
    returns_->OnPostError = onError;
    returns_->OnDeleteError = onError;
    if (form_.hooks != nullptr)
        returns_->AfterScroll = [this](platform::TDataSet& dataSet) {
            if (dataSet.State() == platform::dsBrowse && !dataSet.IsEmpty())
                form_.hooks->RecordShown(DataSetRecordView(dataSet), form_);
        };
    source_.SetDataSet(returns_.get());
    source_.OnStateChange = [this](platform::TDataSource&) { DataSourceStateChanged(); };
    source_.OnDataChange = [this](platform::TDataSource&, platform::TField* field) { DataSourceDataChanged(field); };
    InstallEntryEvents();
    returns_->BeforeOpen = [this](platform::TDataSet&) { TxFormBeforeOpen(); };
    returns_->AfterOpen = [this](platform::TDataSet&) { TxFormAfterOpen(); };
    returns_->Open();
}

void TTaxChild::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shown_) return;
    shown_ = true;
    platform::ui::RunGuarded(services_.Desktop.dialogs, [this] { FormShow(); });
}

void TTaxChild::FormShow() {
    ApplyEditPreferences();
    InstallAmountEntry();
    ApplyStoredTabStops();
    busy_.Creating = false;
    // A window activated before its first show bound the toolbar while it
    // was still being created: the buttons follow the table now.
    if (activeWindow_) DataSourceStateChanged();
}

void TTaxChild::WatchActivation() {
    services_.MainWindow.WatchFormActivation(
        *this, platform::ui::GuardedHandler(services_.Desktop.dialogs,
                                            [this](QWidget* window) { SubWindowActivated(window); }));
}

bool TTaxChild::IsActiveFormWindow() const { return activeWindow_; }

void TTaxChild::SubWindowActivated(QWidget* window) {
    if (destroyed_) return;
    const bool mine = window == this;
    if (mine && !activeWindow_) {
        activeWindow_ = true;
        FormActivate();
        BindToolbar();
        DataSourceStateChanged();
        FrameActivated();
    } else if (!mine && activeWindow_) {
        activeWindow_ = false;
        UnbindToolbar();
    }
}

void TTaxChild::FormActivate() {
    ApplyEditPreferences();
    datamodel::TQLDM& module = services_.DataModule;
    module.FilterCSIDByClient(services_.Program.ActiveClientID);
    module.FilterALEGroupByClient(services_.Program.ActiveClientID);
    ShowTinMatchStatus();
    if (TaxChildInFilingSeason(services_.Desktop.clock.LocalTime())) {
        services_.MainWindow.HighlightDueDates(true, !fields_.DueDatesShown);
        fields_.DueDatesShown = true;
    }
}

void TTaxChild::closeEvent(QCloseEvent* event) {
    bool allowed = false;
    platform::ui::RunGuarded(services_.Desktop.dialogs, [&] { allowed = FormCloseQuery(); });
    if (!allowed) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
    if (event->isAccepted()) platform::ui::RunGuarded(services_.Desktop.dialogs, [this] { FormDestroy(); });
}

void TTaxChild::FormDestroy() {
    if (destroyed_) return;
    FormHost& main = services_.MainWindow;
    if (activeWindow_) {
        activeWindow_ = false;
        UnbindToolbar();
    }
    // 1. The Due Dates button as it was.
    TaxChildIgnoringErrors([&] {
        main.HighlightDueDates(false, false);
    });
    // 2-3.
    errorLog_->hide();
    TaxChildIgnoringErrors([&] { main.ResetPdfWriterSettings(); });
    main.ShowTrayMessage("", "");
    main.ClearStatusMessage();
    services_.DataModule.FilterALEGroupByClient("");
    // 5. The last form window brings client management back. This window
    //    is still one of the main window's children.
    const bool closing = services_.ProgramClosing && services_.ProgramClosing();
    if (!closing && main.FormWindowCount() <= 1 && services_.DataModule.Client().Active())
        main.ShowClientManagement();
    // 6.
    destroyed_ = true;
    TaxChildIgnoringErrors([this] { WriteFetchIndex(); });
    TaxChildIgnoringErrors([this] { FrameDestroying(); });
}

platform::TDataSet& TTaxChild::GetDataSet() const { return *returns_; }

int32_t TTaxChild::RecordCount() const { return returns_->Active() ? returns_->RecordCount() : 0; }

void TTaxChild::ShowReturnCountEvery(int32_t interval, int32_t count) {
    if (interval != 0 && count % interval == 0) services_.MainWindow.ShowReturnCount(count);
}

void TTaxChild::StartMainMeter(int32_t totalParts) {
    services_.MainWindow.StartMeter(totalParts);
    meterParts_ = 0;
    meterPace_.emplace(services_.Desktop.clock);
}

void TTaxChild::StepMainMeter() {
    const FormHost& main = services_.MainWindow;
    if (!meterPace_) {
        // A meter started by someone else: the count goes on from its bar.
        meterParts_ = main.MeterProgress();
        meterPace_.emplace(services_.Desktop.clock);
    }
    ++meterParts_;
    if (!meterPace_->Due() && meterParts_ < main.MeterTotal()) return;
    services_.MainWindow.SetMeterProgress(meterParts_);
    // Paint and timers only: a click or key of the user's must not start a
    // command inside the run that steps the meter.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

std::string TTaxChild::NewRecordGuid() {
    platform::TGUID guid{};
    datamodel::CreateRandomGuid(guid);
    std::string digits;
    for (const char c : platform::GuidToString(guid))
        if (c != '-' && c != '{' && c != '}') digits += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return digits;
}

void TTaxChild::ShowTinMatchStatus() {
    platform::TDataSet& returns = *returns_;
    const platform::TField* result = returns.FindField("BulkTinResult");
    const platform::TField* id = returns.FindField("BulkTinId");
    if (returns.Active() && !returns.IsEmpty() && result != nullptr && id != nullptr)
        services_.MainWindow.ShowTINMatchingStatus(fields_.TinMatchingApplies, result->AsString(), id->AsInteger());
    else
        services_.MainWindow.ShowTINMatchingStatus(fields_.TinMatchingApplies, "", -1);
}

void TTaxChild::ApplyEditPreferences() {
    // TDBEdit has no meta-object of its own: the line edits are sorted out
    // by their C++ type (a combo's own line edit is none).
    for (QLineEdit* line : findChildren<QLineEdit*>()) {
        auto* edit = dynamic_cast<platform::ui::TDBEdit*>(line);
        if (edit == nullptr) continue;
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Base, Qt::white);
        edit->setPalette(palette);
        if (edit->CharCase() == platform::ui::TEditCharCase::Normal)
            edit->setProperty("capitalizeFirst", services_.Program.PrefCapitalizeFirst);
    }
}

void TTaxChild::EditClient() {
    if (services_.EditClient) services_.EditClient();
    else services_.MainWindow.ShowClientManagement();
}

std::string TTaxChild::ReportPrinterOf(const datamodel::ProgramValues& program, std::string_view printMethod) {
    return shell::ReportPrinterOf(program, printMethod);
}

void TTaxChild::DataSourceStateChanged() {
    const platform::TDataSetState state = source_.State();
    SetNavRecordCount(RecordCount());
    SetEditState(state == platform::dsEdit ? kEditStateEdit
                 : state == platform::dsInsert ? kEditStateInsert
                                               : kEditStateBrowse);
    EntryStateChanged();
    FrameStateChanged();
    if (state != platform::dsEdit && state != platform::dsInsert) UnmarkCopiedIncome();
    if (detailGrid_) detailGrid_->Follow();
    if (form_.hooks != nullptr) form_.hooks->WindowStateChanged(*this);
}

void TTaxChild::DataSourceDataChanged(const platform::TField* field) {
    if (field != nullptr) {
        // A box's column of the return being edited, not one of an import's
        // or a bulk update's.
        const platform::TDataSetState state = returns_->State();
        if (form_.hooks != nullptr && (state == platform::dsEdit || state == platform::dsInsert) &&
            !busy_.Importing && !busy_.Updating && !busy_.Totalling && EditorOf(field->FieldName()) != nullptr)
        {
            RunFieldChanged(field->FieldName());
            if (const std::optional<FormBalloon> balloon =
                    form_.hooks->FieldBalloon(DataSetRecordView(*returns_), form_, field->FieldName()))
                services_.MainWindow.ShowTrayMessage(balloon->title, balloon->text);
        }
        return;
    }
    SetNavRecordCount(RecordCount());
    if (frame_) ShowRecordStatus();
    if (form_.hooks != nullptr && returns_->Active()) form_.hooks->RecordChanged(*this, DataSetRecordView(*returns_));
    if (detailGrid_) detailGrid_->Follow();
}

} // namespace formkit
