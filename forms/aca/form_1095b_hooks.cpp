// The 1095-B responsible individual's hooks (see aca_hooks.h): the months
// of coverage as stored, the post's refusals in their order (the SSN or
// date of birth, the origin of coverage, the sponsor of origin A, the
// required texts, then the unique record ID of a corrected return), and
// the Part II texts derived from the sponsor row; the sponsor box's
// button and empty list that open the sponsor window; the record line's
// unique record ID (urid_button.h).
#include "forms/aca/aca_hooks.h"
#include "forms/aca/aca_file_commands.h"
#include "forms/aca/aca_roll_forward_steps.h"
#include "forms/aca/aca_print.h"
#include "forms/aca/aca_totals.h"

#include "datamodel/data_module.h"
#include "datamodel/string_resources.h"
#include "datamodel/text_routines.h"
#include "engine/access/table.h"
#include "formkit/window/tax_child.h"
#include "formkit/window/tax_child_services.h"
#include "formkit/window/tax_panel_editors.h"
#include "forms/aca/aca_codes.h"
#include "forms/aca/coverage_months.h"
#include "forms/aca/covered_individuals_file_items.h"
#include "forms/aca/covered_individuals_menu.h"
#include "forms/aca/urid_button.h"
#include "forms/aca/urid_posting.h"
#include "forms/aca/sponsor_part_two.h"
#include "forms/aca/sponsors_dialog.h"
#include "platform/base/format.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/variant/variant.h"
#include "platform/text/ansi_case.h"
#include "platform/text/trim.h"
#include "platform/ui/dialogs.h"
#include "platform/widgets/qt_application.h"

#include <QToolButton>

#include <array>
#include <vector>

namespace forms::aca {
namespace {

using formkit::EntryCheck;
using formkit::EntryCheckFailure;

// What the Part II block shows for an origin code Part II does not apply to.
constexpr std::string_view kPartTwoElsewhere = "Applies to Origin of Coverage Codes A, B, D";

// `domesticOnly` marks a column that is required only while the record's Foreign flag is off.
struct PersonRequiredColumn {
    std::string_view field;
    std::string_view caption;
    bool domesticOnly = false;
};
// The order matters: the check stops at the first empty column, so a record lacking both last name
// and city is refused for the last name.
constexpr PersonRequiredColumn kPersonRequired[] = {
    {"FirstName", "First name"}, {"LastName", "Last name"}, {"Street", "Street Address"},
    {"City", "City", true},      {"State", "State", true},  {"Zip", "Zip Code", true},
};

// TrimStr is given a string, so the view is copied first. The checks below rely on this to treat a
// value of blanks as empty.
std::string PersonTrimmed(std::string_view text) { return platform::TrimStr(std::string(text)); }

// Builds the refusal for an empty required column. The message is the resource text with the
// caption formatted into it, and `field` names the box that should get the focus.
EntryCheckFailure PersonRequiredFailure(std::string_view field, std::string_view caption) {
    EntryCheckFailure failure;
    failure.Check = EntryCheck::RequiredText;
    failure.Resource = datamodel::kStrFieldRequiresInput;
    failure.Text = platform::Format(datamodel::LoadStr(failure.Resource), caption);
    failure.FocusField = std::string(field);
    return failure;
}

// The sponsor button in the corner of the sponsor box, in pixels.
constexpr int kSponsorButtonWidth = 22;
constexpr int kSponsorButtonHeight = 16;

constexpr formkit::FormMenuItem kPersonMenuItems[] = {
    kManageCoveredIndividualsItem,
    {.menu = formkit::FormMenu::File, .caption = "Sponsor Management...", .name = "muMainFileSponsorManagement",
     .run = &RunSponsorManagement},
    kPostUridItem1095B,
    kResponsibleTextImportMenu,
    kResponsibleExportMenu,
};

// Adds no data members of its own, so one constant object can serve every 1095-B window. Whatever
// a hook needs arrives through its arguments.
class Form1095BHooks final : public formkit::FormHooks {
public:
    std::span<const formkit::FormMenuItem> MenuItems() const override { return kPersonMenuItems; }

    // The sponsor box's button opens the sponsor window, and so does the
    // sponsor list dropped down while no sponsor is on file.
    void Created(formkit::TTaxChild& window) const override {
        // Done before the sponsor combo is looked up, so these controls are added even when the
        // early return below is taken.
        AddUridControls(window, kLocateResponsibleFilersHint);
        // The cast gives null when the window has no such editor or the editor is of another type;
        // the button and the empty list action are then left out.
        auto* sponsors = dynamic_cast<formkit::TStateCombo*>(window.EditorOf("SponsorID"));
        if (sponsors == nullptr) return;
        // Holds the window by reference and is stored both in the combo and in the button's
        // handler, so neither may outlive the window.
        const auto manage = [&window] { RunSponsorManagement(window.OwnCommandContext()); };
        sponsors->EmptyList = manage;
        QWidget* box = sponsors->parentWidget();
        // Qt's parent ownership applies: the box deletes the button, so no pointer is kept.
        auto* button = new QToolButton(box);
        button->setObjectName(QStringLiteral("sbSponsor"));
        button->setToolTip(QStringLiteral("Sponsor Management"));
        button->setText(QStringLiteral("..."));
        button->setAutoRaise(true);
        // Without this a click would take the keyboard focus away from the box being edited.
        button->setFocusPolicy(Qt::NoFocus);
        // Sets the button two pixels in from the right edge: in a box 185 wide it starts at 185 -
        // 22 - 2 = 161. The position is worked out once here and does not follow a later change of
        // the box's width.
        button->setGeometry(box->width() - kSponsorButtonWidth - 2, 1, kSponsorButtonWidth, kSponsorButtonHeight);
        QObject::connect(button, &QToolButton::clicked, button,
                         platform::ui::GuardedHandler(window.Services().Desktop.dialogs, [manage](bool) { manage(); }));
    }

    void WindowStateChanged(formkit::TTaxChild& window) const override { ShowUridControls(window); }
    void RecordChanged(formkit::TTaxChild& window, const formkit::RecordView&) const override {
        ShowUridControls(window);
    }

    // Rewrites the month fields of the record itself, so what gets stored is the result of
    // StoredMonths and not the boxes as they were ticked.
    void BeforePost(platform::TDataSet& record, const formkit::FormDescription&, bool) const override {
        SetMonths(record, StoredMonths(MonthsOf(record)));
    }

    std::optional<EntryCheckFailure> CheckPost(platform::TDataSet& record, const formkit::FormDescription&,
                                               const formkit::PostCheckContext& context) const override {
        const formkit::DataSetRecordView view(record);
        // Runs before the question below, so the user is not asked for a record ID on a return
        // that is about to be refused.
        if (std::optional<EntryCheckFailure> failure = ResponsibleIndividualFailure(view)) return failure;
        if (view.Flag("Corrected")) {
            const std::optional<std::string> answer = context.Dialogs.AskText(
                {"Correction Record Identification", "Unique Record ID (URID)", PersonTrimmed(view.Text("CorrectedRecordID"))});
            // Cancelling leaves the stored ID as it was and does not refuse the post. An answer
            // replaces it even when empty, after blanks are stripped and letters raised, so "ab12"
            // is stored as "AB12".
            if (answer)
                if (platform::TField* field = record.FindField("CorrectedRecordID"))
                    field->SetAsString(platform::AnsiUpperCase(datamodel::StripBlanks(*answer)));
        }
        return std::nullopt;
    }

    // Part II as the window shows it: the memo's lines for the origin
    // codes A, B and D, else where Part II applies.
    std::string ComputedText(const formkit::RecordView& record, const formkit::FormDescription&,
                             std::string_view field) const override {
        // MonthsOfCoverage is also computed by hook and ends here with an empty text, as that box
        // serves as a caption over the months.
        if (field != "SponsorInformation") return {};
        const std::string origin = PersonTrimmed(record.Text("OriginOfPolicy"));
        // Tested before the sponsor is looked up, so origin C, for example, shows the fixed
        // sentence without opening the sponsor table.
        if (!PartTwoApplies(origin)) return std::string(kPartTwoElsewhere);
        const std::optional<SponsorRow> sponsor = FindSponsor(record.Text("SponsorID"));
        // A null pointer stands for a sponsor that was not found, so PartTwoOf has to accept one.
        const std::vector<std::string> lines =
            PartTwoMemoLines(PartTwoOf(sponsor ? &*sponsor : nullptr, origin, false));
        std::string memo;
        // The break goes before each line but the first, so three lines give two breaks and none
        // at the end.
        for (std::size_t at = 0; at < lines.size(); ++at) memo += (at == 0 ? "" : "\n") + lines[at];
        return memo;
    }
    std::unique_ptr<formkit::DetailReturnPrinter> DetailPrinter(
        const formkit::DetailPrintContext& context) const override {
        return MakeAcaReturnPrinter(context, true);
    }
    bool PrintFormsReady(const formkit::FormCommandContext& context) const override {
        return AcaContactReady(context);
    }
    bool RunFileCommand(formkit::TTaxChild& window, formkit::FileItem item) const override {
        return RunAcaFileCommand(window, item);
    }
    void RollForwardRecord(const formkit::RecordView&, platform::TDataSet& record,
                           const formkit::FormDescription&) const override {
        StartCarriedReturn(record, false);
    }
    std::optional<formkit::TotalsTexts> TotalsMessage(const formkit::FormCommandContext& context,
                                                     const formkit::FormTotals& totals) const override {
        return AcaTotalsMessage(context, totals, true);
    }
};

const Form1095BHooks kPersonHooks;

} // namespace

// Opens its own read-only table on every call, so no shared cursor is moved. A blank ID returns at
// once without touching the database. An unknown ID and a platform exception, such as a table that
// cannot be opened, both give an empty result, and callers cannot tell them apart.
std::optional<SponsorRow> FindSponsor(std::string_view id) {
    const std::string key = PersonTrimmed(id);
    if (key.empty()) return std::nullopt;
    try {
        zod::TZODTable sponsors;
        sponsors.SetDatabaseName(std::string(datamodel::kCurrentYearDatabaseName));
        sponsors.SetTableName("Sponsor");
        sponsors.SetIndexName("SPONSOR");
        sponsors.SetReadOnly(true);
        sponsors.Open();
        // The key is the trimmed ID, looked up through the SPONSOR index set before the table was
        // opened.
        const std::array value{platform::Variant::FromString(key)};
        if (!sponsors.FindKey(value)) return std::nullopt;
        return SponsorRowOf(sponsors);
    } catch (const platform::Exception&) {
        return std::nullopt;
    }
}

const formkit::FormHooks& k1095BHooks = kPersonHooks;

// Looks the sponsor up from the record and leaves the decision to the overload that takes the
// text, whether a sponsor was found, and the origin code. The 1095-B filing calls this once for
// each sponsor text it writes.
std::string TextIfSponsorApplies(const formkit::RecordView& record, std::string_view text) {
    const std::optional<SponsorRow> sponsor = FindSponsor(record.Text("SponsorID"));
    return TextIfSponsorApplies(text, sponsor.has_value(), record.Text("OriginOfPolicy"));
}

// Returns the first failure only, and the order of the tests decides which one the user sees.
// CheckPost calls it for the record being posted, but it needs no more than a record view.
std::optional<EntryCheckFailure> ResponsibleIndividualFailure(const formkit::RecordView& record) {
    // Either value is enough: a blank TIN with a birth date passes. When both are blank the focus
    // goes to the TIN.
    if (PersonTrimmed(record.Text("TIN")).empty() && PersonTrimmed(record.Text("BirthDate")).empty()) {
        EntryCheckFailure failure;
        failure.Check = EntryCheck::TinMissing;
        failure.Text = "SSN or Date of Birth required";
        failure.FocusField = "TIN";
        return failure;
    }
    const std::string origin = PersonTrimmed(record.Text("OriginOfPolicy"));
    if (origin.empty()) return PersonRequiredFailure("OriginOfPolicy", "Origin of Health Coverage");
    // Only origin A demands a sponsor here. Origins B and D pass with a blank Sponsor ID, although
    // Part II can apply to them too.
    if (origin == "A" && PersonTrimmed(record.Text("SponsorID")).empty()) return PersonRequiredFailure("SponsorID", "Sponsor ID");
    // A foreign address waives City, State and Zip, but the names and Street are still required.
    const bool foreign = record.Flag("Foreign");
    for (const PersonRequiredColumn& required : kPersonRequired)
        if (!(required.domesticOnly && foreign) && PersonTrimmed(record.Text(required.field)).empty())
            return PersonRequiredFailure(required.field, required.caption);
    return std::nullopt;
}

} // namespace forms::aca
