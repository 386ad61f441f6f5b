// The Customize page of the filer edit window (see filer_customize_page.h):
// the three paper layouts with their order codes, the "Suppress
// Instructions" box and "Use this setting for all clients".
#include "clients/filer/filer_customize_page.h"

#include "clients/filer/filer_customize_sheet.h"
#include "clients/filer/filer_window.h"

#include "datamodel/data_module.h"
#include "datamodel/main_window_services.h"
#include "datamodel/message_routines.h"
#include "engine/access/query.h"
#include "engine/access/table.h"
#include "platform/widgets/data_set_table_model.h"
#include "platform/widgets/db_check_box.h"
#include "platform/widgets/qt_text.h"
#include "shell/forms_division_window.h"
#include "shell/hint_text.h"

#include <QCheckBox>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <span>
#include <string>
#include <utility>

namespace clients {
namespace {

using platform::ui::ToQString;

// The captions of the boxes on the sheets.
constexpr std::string_view kCustomizeCopyB = "Copy B for Recipient";
constexpr std::string_view kCustomizeCopy2State = "Copy 2 for Recipient's State";
constexpr std::string_view kCustomizeFileCopy = "State or Extra File Copy";
constexpr std::string_view kCustomizeInstructions = "Instructions";
// The one-up lower box while the instructions are suppressed.
constexpr std::string_view kCustomizeCopy2 = "Copy 2";
// Under each sheet.
constexpr std::string_view kCustomizeLetterNote = "Letter size, 8.5\" x 11\"";

// The rows of a sheet (of FilerPaperSheet::kSheetRows) each box covers.
struct CustomizeBoxPlace {
    std::string_view Caption;
    std::string_view Name;
    // Zero-based row counted from the upper edge of the sheet. Top 8 with Rows 4 covers rows 8 to
    // 11, the last third of the 12.
    int Top;
    int Rows;
};
// A third of the page each: the three panels of a pressure-seal sheet and
// the three forms of a three-up sheet.
constexpr CustomizeBoxPlace kCustomizePressureSealBoxes[] = {
    {kCustomizeCopyB, "shPressureSealCopyB", 0, 4},
    {kCustomizeCopy2State, "shPressureSealCopy2", 4, 4},
    {kCustomizeInstructions, "shPressureSealInstructions", 8, 4},
};
// SetForm pairs these entries with the one-up boxes by index: entry 0 lends its rows to the one-up
// Copy B box and entry 1 to the lower box. Keep Copy B and Copy 2 first and in this order.
constexpr CustomizeBoxPlace kCustomizeThreeUpBoxes[] = {
    {kCustomizeCopyB, "sh3UpCopyB", 0, 4},
    {kCustomizeCopy2State, "sh3UpCopy2", 4, 4},
    {kCustomizeFileCopy, "sh3UpFileCopy", 8, 4},
};
// 1099-MISC one to a page: Copy B on the upper half, the instructions (or
// Copy 2) on the lower half. 1099-NEC is a third of a page tall: both boxes
// take the rows of the three-up Copy B and Copy 2.
constexpr CustomizeBoxPlace kCustomizeOneUpBoxes[] = {
    {kCustomizeCopyB, "sh1UpCopyB", 0, 6},
    {kCustomizeInstructions, "sh1UpLower", 6, 6},
};
// Compared with the whole form code and also printed in front of the stock code, so a caller has
// to pass exactly this text, capitals included, to get the NEC layout.
constexpr std::string_view kCustomizeNecCode = "NEC";

} // namespace

// The order matters: SetForm indexes the boxes and reads the check box, and both exist only once
// BuildLayouts has run.
FilerCustomizePage::FilerCustomizePage(TqlClient& window, QWidget& page) : window_(window), page_(page) {
    BuildLayouts();
    SetForm("");
}

FilerCustomizePage::~FilerCustomizePage() = default;

void FilerCustomizePage::BuildLayouts() {
    auto* sheets = new QHBoxLayout;
    const std::pair<FilerPaperLayout, std::string_view> headings[] = {
        {FilerPaperLayout::PressureSeal, "Pressure Seal Forms"},
        {FilerPaperLayout::ThreeUp, "3-UP W/Backer Ins."},
        {FilerPaperLayout::OneUp, "One Recipient/Page"},
    };
    // Each layout gets a widget of its own because BuildLayout installs a box layout on the parent
    // it is given, and a widget can hold just one.
    for (const auto& [layout, heading] : headings) {
        auto* column = new QWidget(&page_);
        BuildLayout(layout, heading, *column);
        sheets->addWidget(column);
    }
    sheets->addStretch(1);

    cbSuppressInstructions_ = new platform::ui::TDBCheckBox(&page_);
    cbSuppressInstructions_->setObjectName(QStringLiteral("cbSuppressInstructions"));
    cbSuppressInstructions_->setText(QStringLiteral("Suppress Instructions"));
    cbSuppressInstructions_->SetDataSource(&window_.Services().DataModule.ClientDS());
    cbSuppressInstructions_->SetDataField("SuppressInstructionsA");
    cbSuppressInstructions_->OnError = [this] { platform::ui::ShowDataSetError(window_.Services().Dialogs); };
    // Bound to toggled rather than clicked because Qt also emits toggled when code changes the
    // check state, not just when the user clicks. The order label and the lower box can then
    // follow a value that comes from the data.
    QObject::connect(cbSuppressInstructions_, &QCheckBox::toggled, &page_, [this] { UpdateOneUp(); });

    bAllClients_ = new QPushButton(QStringLiteral("Use this setting for all clients"), &page_);
    bAllClients_->setObjectName(QStringLiteral("bAllClients"));
    // Stays disabled until ClientStateChanged reports that the filer's row is browsing.
    bAllClients_->setEnabled(false);
    // Enter in the page must not reach every filer.
    bAllClients_->setAutoDefault(false);
    bAllClients_->setDefault(false);
    // The handler runs inside Qt's event dispatch, which exceptions must not cross, so Guarded
    // catches them and shows the error.
    QObject::connect(bAllClients_, &QPushButton::clicked, &page_, [this] { Guarded([this] { ApplyToAllClients(); }); });

    auto* choice = new QHBoxLayout;
    choice->addWidget(cbSuppressInstructions_);
    choice->addSpacing(24);
    choice->addWidget(bAllClients_);
    choice->addStretch(1);

    auto* frame = new QVBoxLayout(&page_);
    frame->addLayout(sheets);
    frame->addSpacing(8);
    frame->addLayout(choice);
    frame->addStretch(1);
}

void FilerCustomizePage::BuildLayout(FilerPaperLayout layout, std::string_view heading, QWidget& parent) {
    // The enum value is the index into layouts_. The order label names below and the loop in
    // ShowOrderLabels rely on the same numbering.
    FilerPaperLayoutControls& controls = layouts_[static_cast<size_t>(layout)];
    const std::span<const CustomizeBoxPlace> boxes =
        layout == FilerPaperLayout::PressureSeal ? std::span<const CustomizeBoxPlace>(kCustomizePressureSealBoxes)
        : layout == FilerPaperLayout::ThreeUp    ? std::span<const CustomizeBoxPlace>(kCustomizeThreeUpBoxes)
                                                 : std::span<const CustomizeBoxPlace>(kCustomizeOneUpBoxes);
    // Captures the layout, not the order code. The code is worked out at the click, so it reflects
    // the form and the check box as they are then.
    const auto order = [this, layout] { OrderForm(layout); };

    controls.Heading = new QLabel(ToQString(heading), &parent);
    QFont bold = controls.Heading->font();
    bold.setBold(true);
    controls.Heading->setFont(bold);
    controls.Heading->setAlignment(Qt::AlignCenter);

    controls.Sheet = new FilerPaperSheet(&parent);
    for (const CustomizeBoxPlace& place : boxes) {
        FilerClickLabel& box = controls.Sheet->AddBox(place.Caption, place.Name, place.Top, place.Rows);
        shell::SetHint(box, kOrderHint);
        box.OnClick = order;
        // The sheet owns the box and this list only points to it. The boxes are added in table
        // order, which lets SetForm use one index for both the table and this list.
        controls.Boxes.push_back(&box);
    }

    controls.SizeNote = new QLabel(ToQString(kCustomizeLetterNote), &parent);
    controls.SizeNote->setAlignment(Qt::AlignCenter);

    controls.OrderLabel = new FilerClickLabel(&parent);
    static constexpr std::string_view kOrderLabelNames[] = {"lbPressureSealForm", "lb3UpForm", "lb1UpForm"};
    // The names are listed in enum order: pressure seal, three-up, one-up.
    controls.OrderLabel->setObjectName(ToQString(kOrderLabelNames[static_cast<size_t>(layout)]));
    controls.OrderLabel->setAlignment(Qt::AlignCenter);
    shell::SetHint(*controls.OrderLabel, kOrderHint);
    controls.OrderLabel->OnClick = order;

    auto* column = new QVBoxLayout(&parent);
    column->setContentsMargins(4, 0, 4, 0);
    column->addWidget(controls.Heading);
    column->addWidget(controls.Sheet, 0, Qt::AlignHCenter);
    column->addWidget(controls.SizeNote);
    column->addWidget(controls.OrderLabel);
}

// Brings the one-up box and the order labels in line with the check box each time the page is
// opened.
void FilerCustomizePage::Entered() { UpdateOneUp(); }

QWidget* FilerCustomizePage::FocusTarget() { return cbSuppressInstructions_; }

// Stores the form code first, because UpdateOneUp at the end builds the order labels from it. The
// one-up boxes are moved both ways, so going from NEC back to another form restores the half-page
// boxes. The lower box, for example, covers rows 4 to 7 for NEC and rows 6 to 11 otherwise.
void FilerCustomizePage::SetForm(std::string_view formCode) {
    formCode_ = std::string(formCode);
    // NEC copies are a third of a page: the one-up boxes stand where the
    // three-up Copy B and Copy 2 do.
    const bool nec = formCode_ == kCustomizeNecCode;
    FilerPaperLayoutControls& oneUp = layouts_[static_cast<size_t>(FilerPaperLayout::OneUp)];
    const FilerPaperLayoutControls& threeUp = layouts_[static_cast<size_t>(FilerPaperLayout::ThreeUp)];
    // Bounded by the one-up sheet's two boxes. The three-up sheet has a third one, the file copy,
    // which is not used here.
    for (size_t box = 0; box < oneUp.Boxes.size(); ++box) {
        if (nec) {
            // Asks the three-up sheet where its box stands now instead of reading the table, so
            // the two sheets stay aligned if that box is ever placed elsewhere.
            const auto [top, rows] = threeUp.Sheet->RowsOf(*threeUp.Boxes[box]);
            oneUp.Sheet->PlaceBox(*oneUp.Boxes[box], top, rows);
        } else {
            oneUp.Sheet->PlaceBox(*oneUp.Boxes[box], kCustomizeOneUpBoxes[box].Top, kCustomizeOneUpBoxes[box].Rows);
        }
    }
    UpdateOneUp();
}

void FilerCustomizePage::ClientStateChanged(bool browsing) {
    if (bAllClients_ != nullptr) bAllClients_->setEnabled(browsing);
}

// Puts the form code in front of the stock code. With "NEC" the one-up result is "NECQF112" while
// instructions print and "NECQF110" when they are suppressed; with an empty form code it is
// "QF110" in both cases.
std::string FilerCustomizePage::OrderCode(FilerPaperLayout layout) const {
    switch (layout) {
    case FilerPaperLayout::PressureSeal: return formCode_ + std::string(kPressureSealStock);
    case FilerPaperLayout::ThreeUp: return formCode_ + std::string(kThreeUpStock);
    // Leaves the switch because the one-up stock also depends on the check box, which is read
    // below.
    case FilerPaperLayout::OneUp: break;
    }
    // Only 1099-NEC has a one-up stock with the instructions preprinted.
    const bool suppress = cbSuppressInstructions_ != nullptr && cbSuppressInstructions_->isChecked();
    const bool necWithInstructions = !suppress && formCode_ == kCustomizeNecCode;
    return formCode_ + std::string(necWithInstructions ? kOneUpNecInstructionsStock : kOneUpStock);
}

void FilerCustomizePage::UpdateOneUp() {
    const bool suppress = cbSuppressInstructions_->isChecked();
    FilerPaperLayoutControls& oneUp = layouts_[static_cast<size_t>(FilerPaperLayout::OneUp)];
    // The lower box is the last entry of the one-up table. A box added after it would receive this
    // caption instead.
    oneUp.Boxes.back()->setText(ToQString(suppress ? kCustomizeCopy2 : kCustomizeInstructions));
    ShowOrderLabels();
}

// Rewrites the labels of all layouts, not just the one-up one, because a new form code changes the
// prefix of each.
void FilerCustomizePage::ShowOrderLabels() {
    for (int layout = 0; layout < kFilerPaperLayoutCount; ++layout) {
        const std::string code = OrderCode(static_cast<FilerPaperLayout>(layout));
        layouts_[static_cast<size_t>(layout)].OrderLabel->setText(ToQString("(Use Form " + code + ")"));
    }
}

// Shared click handler of the boxes and the order label. Building the address and opening it both
// run under Guarded, so an error from either is shown to the user.
void FilerCustomizePage::OrderForm(FilerPaperLayout layout) {
    Guarded([this, layout] {
        const FilerWindowServices& services = window_.Services();
        if (services.OpenUrl) services.OpenUrl(shell::FormsShopSearchUrl(OrderCode(layout)));
    });
}

// Asks first and leaves without touching the data when the user declines. The value comes from the
// Client field, not the check box; as the button is enabled only while browsing, no edit of the
// row is pending at that point.
void FilerCustomizePage::ApplyToAllClients() {
    const FilerWindowServices& services = window_.Services();
    if (!datamodel::ConfirmProceed(services.Dialogs, kAllClientsQuestion)) return;
    datamodel::TQLDM& dm = services.DataModule;
    const bool suppress = dm.Client().FieldByName("SuppressInstructionsA").AsBoolean();
    zod::TZODQuery& query = dm.ZODWorkQuery();
    // The work query belongs to the data module and may still be open from an earlier use, so it
    // is closed before its SQL text is replaced.
    if (query.Active()) query.Close();
    // There is no WHERE clause, so the update reaches every Client row, the current filer's
    // included. The text can only end in TRUE or FALSE.
    query.SetSQL(std::string("UPDATE CLIENT SET SuppressInstructionsA=") + (suppress ? "TRUE" : "FALSE"));
    datamodel::MainWindowServices& mainWindow = services.MainWindow;
    mainWindow.SetBusyCursor(true);
    try {
        query.ExecSQL();
    } catch (...) {
        // Restores the cursor before passing the error on to Guarded, so that the message does not
        // appear under a busy cursor.
        mainWindow.SetBusyCursor(false);
        throw;
    }
    mainWindow.SetBusyCursor(false);
}

void FilerCustomizePage::Guarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (...) {
        // The call takes no exception argument, so it has to stay inside the catch block, where
        // the exception is still the current one.
        platform::ui::ShowDataSetError(window_.Services().Dialogs);
    }
}

} // namespace clients
