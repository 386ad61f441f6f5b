// The state and local reports of one amount and its withholding (see
// state_local_amount_report.h).
#include "formkit/reports/state_local_amount_report.h"

#include "datamodel/tin_routines.h"
#include "engine/access/table.h"
#include "platform/dataset/field.h"
#include "report/report_column.h"
#include "report/report_context.h"

#include <utility>

namespace formkit {
namespace {

using Column = StateLocalColumn;
// Left edge and width of each column, used for captions, detail fields and totals alike.
// Neighbours are 2 apart, except for a gap of 4 between the state part, which ends at 308 + 60 =
// 368, and the local part, which starts at 372. The last column ends at 574.
constexpr Column kStateColumn{0, 16};
constexpr Column kNameColumn{18, 150};
constexpr Column kTinColumn{170, 70};
constexpr Column kStateAmountColumn{242, 64};
constexpr Column kStateTaxColumn{308, 60};
constexpr Column kLocalColumn{372, 74};
constexpr Column kLocalAmountColumn{448, 64};
constexpr Column kLocalTaxColumn{514, 60};

// Makes the column names that vary by report: "State" and an AmountColumn of "Amt" give
// "StateAmt". Table definition, filling and layout all build their names this way, so they agree
// as long as they get the same words.
std::string Joined(std::string_view first, std::string_view second) {
    return std::string(first) + std::string(second);
}

} // namespace

// Only describes the table; creating and opening it is left to the caller. Earlier field and index
// definitions are cleared first, so the same table object can be defined again for another report.
// AmountColumn must not be "Tax", since that would produce a second "StateTax" and a second
// "LocalTax".
void DefineStateLocalAmountTable(zod::TZODTable& memory, const StateLocalAmountWords& words) {
    platform::TFieldDefs& fields = memory.FieldDefs();
    fields.Clear();
    fields.Add("Counter", platform::ftAutoInc, 0);
    fields.Add("State", platform::ftString, 2);
    fields.Add(std::string(words.NameColumn), platform::ftString, 39);
    fields.Add("TINType", platform::ftString, 3);
    fields.Add("TIN", platform::ftString, 11);
    fields.Add(Joined("State", words.AmountColumn), platform::ftCurrency, 0);
    fields.Add("StateTax", platform::ftCurrency, 0);
    fields.Add("Local", platform::ftString, 15);
    fields.Add(Joined("Local", words.AmountColumn), platform::ftCurrency, 0);
    fields.Add("LocalTax", platform::ftCurrency, 0);
    platform::TIndexDefs& indexes = memory.IndexDefs();
    indexes.Clear();
    // Counter gives each row a key of its own. The second index is not unique, so equal rows are
    // all kept; it brings the rows of one state together, within it those of one locality, and
    // then orders them by name without regard to case.
    indexes.Add("IX_COUNTER", "Counter", platform::ixPrimary | platform::ixUnique);
    indexes.Add(std::string(kStateLocalAmountIndex), Joined("State;Local;", words.NameColumn),
                platform::ixCaseInsensitive);
}

// Expects the table to be open with the columns that DefineStateLocalAmountTable gives for the
// same words, and leaves it open. With no rows nothing is appended.
void FillStateLocalAmountTable(zod::TZODTable& memory, const StateLocalAmountWords& words,
                               const std::vector<StateLocalAmountRow>& rows) {
    // The fields are looked up once and reused for each row, as a field object belongs to the
    // table and gives access to whichever record is current. The table must not be closed while
    // these references are in use. Counter is left to the auto-increment.
    platform::TField& state = memory.FieldByName("State");
    platform::TField& name = memory.FieldByName(words.NameColumn);
    platform::TField& tinType = memory.FieldByName("TINType");
    platform::TField& tin = memory.FieldByName("TIN");
    platform::TField& stateAmount = memory.FieldByName(Joined("State", words.AmountColumn));
    platform::TField& stateTax = memory.FieldByName("StateTax");
    platform::TField& local = memory.FieldByName("Local");
    platform::TField& localAmount = memory.FieldByName(Joined("Local", words.AmountColumn));
    platform::TField& localTax = memory.FieldByName("LocalTax");
    for (const StateLocalAmountRow& row : rows) {
        memory.Append();
        state.SetAsString(row.State);
        name.SetAsString(row.Name);
        tinType.SetAsString(row.TINType);
        tin.SetAsString(row.TIN);
        stateAmount.SetAsCurrency(row.StateAmount);
        stateTax.SetAsCurrency(row.StateTax);
        local.SetAsString(row.Local);
        localAmount.SetAsCurrency(row.LocalAmount);
        localTax.SetAsCurrency(row.LocalTax);
        memory.Post();
    }
}

// Turns the words of one report into the full layout, so reports that differ only in their amount
// share columns and positions. The column names it binds have to exist in the rows, which holds
// when the table was defined with the same words.
StateLocalReportLayout StateLocalAmountLayout(const StateLocalAmountWords& words) {
    const std::string stateAmount = Joined("State", words.AmountColumn);
    const std::string localAmount = Joined("Local", words.AmountColumn);
    StateLocalReportLayout layout;
    layout.Title = words.Title;
    layout.ColumnHeaderHeight = 28;
    const auto heading = [&layout](std::string name, std::string_view text, double left, double top, double width,
                                   bool underline, report::TextAlign alignment = report::TextAlign::Left) {
        layout.Headings.push_back(StateLocalHeading(std::move(name), text, left, top, width, underline, alignment));
    };
    // "State" and "Local" over their two amount columns, the captions under.
    heading("lbStateHeading", "State", kStateAmountColumn.Left, 2,
            kStateTaxColumn.Left + kStateTaxColumn.Width - kStateAmountColumn.Left, false, report::TextAlign::Center);
    // The width is worked out from the outer columns, 514 + 60 - 372 = 202, so this heading covers
    // the locality column as well as the two amounts. The state heading in the same way gets 308 +
    // 60 - 242 = 126. Both follow when a column is moved.
    heading("lbLocalHeading", "Local", kLocalColumn.Left, 2,
            kLocalTaxColumn.Left + kLocalTaxColumn.Width - kLocalColumn.Left, false, report::TextAlign::Center);
    // Captions stand at 15, below the group headings at 2, and are underlined where those are not.
    // Both rows share the 28 high column header.
    const auto caption = [&heading](std::string name, std::string_view text, const Column& column,
                                    report::TextAlign alignment = report::TextAlign::Left) {
        heading(std::move(name), text, column.Left, 15, column.Width, true, alignment);
    };
    caption("lbState", "ST", kStateColumn);
    caption(Joined("lb", words.NameColumn), words.NameCaption, kNameColumn);
    caption("lbTin", "Taxpayer ID", kTinColumn);
    // The caption's element name follows the amount column, such as "lbStateAmt" for "StateAmt",
    // while the text shown comes from the words.
    caption("lb" + stateAmount, words.StateAmountCaption, kStateAmountColumn, report::TextAlign::Right);
    caption("lbStateTax", "Withholding", kStateTaxColumn, report::TextAlign::Right);
    caption("lbLocality", "Locality", kLocalColumn);
    caption("lb" + localAmount, words.LocalAmountCaption, kLocalAmountColumn, report::TextAlign::Right);
    caption("lbLocalTax", "Withholding", kLocalTaxColumn, report::TextAlign::Right);
    layout.Detail = {
        StateLocalField("State", kStateColumn, "State"),
        StateLocalField(std::string(words.NameColumn), kNameColumn, std::string(words.NameColumn)),
        StateLocalText("TIN", kTinColumn,
                       [](report::ReportContext& context) {
                           // The one detail column made from two fields: the TIN is shortened
                           // according to its type, so TINType has to be filled in the rows
                           // although it is not printed itself.
                           return datamodel::TruncateTIN(report::ReportFieldText(context, "TINType"),
                                                         report::ReportFieldText(context, "TIN"));
                       }),
        StateLocalAmount(stateAmount, kStateAmountColumn, stateAmount),
        StateLocalAmount("StateTax", kStateTaxColumn, "StateTax"),
        StateLocalField("Local", kLocalColumn, "Local"),
        StateLocalAmount(localAmount, kLocalAmountColumn, localAmount),
        StateLocalAmount("LocalTax", kLocalTaxColumn, "LocalTax"),
    };
    // Both limits come from the locality column and move with it: counts end at its right edge,
    // 372 + 74 = 446, and the state totals text may run from the left margin up to its left edge,
    // 372.
    layout.CountRight = kLocalColumn.Left + kLocalColumn.Width;
    layout.StateTotalsWidth = kLocalColumn.Left;
    // Each total pairs the column it prints in with the name of the column it sums. The tax names
    // are fixed, but the amount names come from the words and are not derived from AmountColumn,
    // so a new set of words has to keep StateAmountSum and LocalAmountSum in step with it.
    layout.StateAmount = {kStateAmountColumn, words.StateAmountSum};
    layout.StateTax = {kStateTaxColumn, "statetax"};
    layout.LocalAmount = {kLocalAmountColumn, words.LocalAmountSum};
    layout.LocalTax = {kLocalTaxColumn, "localtax"};
    layout.Singular = words.Singular;
    layout.Plural = words.Plural;
    return layout;
}

// The words are used up here in making the layout; from then on report_ does all the work. The
// rows must come from a table defined with the same words, because the layout looks up its amount
// and name columns by those names.
TrptStateLocalAmount::TrptStateLocalAmount(zod::TZODTable& clients, const datamodel::ProgramValues& program,
                                           platform::TDataSet& rows, const StateLocalAmountWords& words)
    : report_(clients, program, rows, StateLocalAmountLayout(words)) {}

// Gives the footer text of one locality without a report: it makes a fresh layout from the words
// for StateLocalFooterText and uses neither rows nor report_. The layout is rebuilt on each call.
std::string TrptStateLocalAmount::LocalityFooter(const StateLocalAmountWords& words, std::string_view count,
                                                 std::string_view state, std::string_view locality) {
    return StateLocalFooterText(count, state, locality, StateLocalAmountLayout(words));
}

} // namespace formkit
