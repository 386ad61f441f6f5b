// FilerCopiedRows: reading a filer's CSID and ALEGROUP rows and storing
// them under the id of its copy.
#include "clients/filer/filer_copied_rows.h"

#include "datamodel/ale_group_unlimited.h"
#include "datamodel/data_module.h"
#include "engine/access/table.h"

#include <exception>

namespace clients {

namespace filer_copied_rows {
namespace {

// Carries a filer's state ids and ALE group members over to a copy in two steps: Capture reads
// them into lists, and Store appends them under the new client id. Between the two calls the lists
// are the only link, so Capture must come first; it replaces what was held, and Store uses it up.
// Both work on the data module's shared tables. Member texts are cut to a fixed width while being
// read, so Store writes them as they are.
std::string CutText(const platform::TDataSet& table, std::string_view field, size_t width) {
    std::string text = table.FieldByName(field).AsString();
    if (text.size() > width) text.resize(width);
    return text;
}

// Appends one row with `fill`; a row that cannot be stored is dropped.
template <typename Fill>
void AppendOrSkip(zod::TZODTable& table, Fill&& fill) {
    try {
        table.Append();
        fill();
        table.Post();
    } catch (...) {
        try {
            // Takes the table out of the unfinished insert, so that the next row can be appended.
            // A failure here is ignored as well, and the loop in Store goes on with the remaining
            // rows.
            table.Cancel();
        } catch (...) {
        }
    }
}

} // namespace
} // namespace filer_copied_rows

void FilerCopiedRows::Capture(datamodel::TQLDM& dataModule, std::string_view clientId) {
    stateIds_.clear();
    aleMembers_.clear();

    zod::TZODTable& csid = dataModule.Csid();
    // Set before First, so that the loop below walks this client's rows only.
    dataModule.FilterCSIDByClient(clientId);
    for (csid.First(); !csid.Eof(); csid.Next())
        stateIds_.push_back({csid.FieldByName("State").AsString(), csid.FieldByName("StateID").AsString(),
                             csid.FieldByName("StateIndicator").AsBoolean()});
    dataModule.FilterCSIDByClient("");

    zod::TZODTable& group = dataModule.ALEGroup();
    dataModule.FilterALEGroupByClient(clientId);
    for (group.First(); !group.Eof(); group.Next())
        aleMembers_.push_back({group.FieldByName("MFTE").AsInteger(), filer_copied_rows::CutText(group, "Name1", 35),
                               filer_copied_rows::CutText(group, "Name2", 35),
                               filer_copied_rows::CutText(group, "NameControl", 4),
                               filer_copied_rows::CutText(group, "TIN", 9)});
    dataModule.FilterALEGroupByClient("");
}

void FilerCopiedRows::Store(datamodel::TQLDM& dataModule, std::string_view newId) {
    // The lists are emptied whatever happens, so that nothing is stored
    // twice.
    const std::vector<CopiedStateId> stateIds = std::move(stateIds_);
    const std::vector<CopiedAleMember> members = std::move(aleMembers_);
    stateIds_.clear();
    aleMembers_.clear();

    zod::TZODTable& csid = dataModule.Csid();
    // Rows are stored last to first: those captured as A, B, C are appended as C, B, A.
    for (auto row = stateIds.rbegin(); row != stateIds.rend(); ++row)
        filer_copied_rows::AppendOrSkip(csid, [&] {
            csid.FieldByName("ClientID").SetAsString(newId);
            csid.FieldByName("State").SetAsString(row->State);
            csid.FieldByName("StateID").SetAsString(row->StateID);
            csid.FieldByName("StateIndicator").SetAsBoolean(row->StateIndicator);
        });

    // In force until the function returns. As it is declared after the state ids are stored, only
    // the members are appended under it.
    const datamodel::ScopedALEGroupUnlimited unlimited(dataModule);
    zod::TZODTable& group = dataModule.ALEGroup();
    for (auto member = members.rbegin(); member != members.rend(); ++member)
        filer_copied_rows::AppendOrSkip(group, [&] {
            group.FieldByName("ClientID").SetAsString(newId);
            group.FieldByName("MFTE").SetAsInteger(member->MFTE);
            group.FieldByName("Name1").SetAsString(member->Name1);
            group.FieldByName("Name2").SetAsString(member->Name2);
            group.FieldByName("NameControl").SetAsString(member->NameControl);
            group.FieldByName("TIN").SetAsString(member->TIN);
        });
}

} // namespace clients
