// The pieces of the client roll-forward (client_roll_forward.h) that its
// files share: the prior-year tables of a run, the current-year client ids,
// the prior-year state ids and ALE group members by client, the exclusion
// tests and the copy of one client. Internal to clients/client_roll_forward*.
//
// Qt's user-interface thread only (the data module's).
#pragma once

#include "clients/roll_forward/client_roll_forward_options.h"
#include "platform/variant/variant.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace datamodel {
class TQLDM;
} // namespace datamodel

namespace platform {
class TDataSet;
} // namespace platform

namespace clients::client_roll_forward {

// The prior-year tables' names, the same as the current year's.
inline constexpr std::string_view kClientTable = "Client";
inline constexpr std::string_view kStateIdTable = "CSID";
inline constexpr std::string_view kMemberTable = "ALEGroup";
// How a refused client reads in the warning log.
inline constexpr std::string_view kDuplicatePrefix = "Client ID \"";
inline constexpr std::string_view kDuplicateSuffix = "\" is already on file";
inline constexpr std::string_view kFailedPrefix = "Failed to Roll Client ID ";
// The engine's code of a record that cannot be prepared (a duplicate key).
inline constexpr int32_t kDuplicateKeyCode = -8;

// The prior-year Client, CSID and ALEGroup of one run, open through the
// data module's RollForwardTable (which connects the prior-year database),
// RollForwardTable1 and RollForwardTable2. Closing (also by the
// destructor) closes the first two, as the program always has, and the
// third, and disconnects the prior-year database.
class PriorYearTables {
public:
    explicit PriorYearTables(datamodel::TQLDM& dataModule) : dataModule_(dataModule) {}
    ~PriorYearTables();
    PriorYearTables(const PriorYearTables&) = delete;
    PriorYearTables& operator=(const PriorYearTables&) = delete;

    // Disconnects the prior-year database, then opens the three tables in
    // order. On failure the tables are closed, the database disconnected,
    // and the engine's error passes on.
    void Open();
    // Never raises.
    void Close() noexcept;

    platform::TDataSet& Clients();
    platform::TDataSet& StateIds();
    platform::TDataSet& Members();

private:
    datamodel::TQLDM& dataModule_;
};

// The trimmed, upper-cased Ids of the current-year clients, read with a
// query of its own (not the data module's work query, which windows show).
// The engine's errors pass on.
std::set<std::string> CurrentYearClientIds();
// The key the sets above hold for `id`: trimmed and upper-cased.
std::string ClientIdKey(std::string_view id);

// The combo's texts: for each prior-year client in table order whose Id is
// not in `current`, PadRight(Id, 8) + " : " + trimmed Name1. Leaves the
// table on its first row.
std::vector<std::string> ChoiceTexts(platform::TDataSet& priorClients, const std::set<std::string>& current);

// One row's values by column name, in column order.
using RowValues = std::vector<std::pair<std::string, platform::Variant>>;

// The prior-year state ids and ALE group members, read once, by their
// ClientID as stored (a client's rows are those whose ClientID equals its
// Id). The members are read without their Counter.
class PriorYearDependents {
public:
    void Load(platform::TDataSet& stateIds, platform::TDataSet& members);
    std::span<const RowValues> StateIdsOf(const std::string& clientId) const;
    std::span<const RowValues> MembersOf(const std::string& clientId) const;

private:
    std::map<std::string, std::vector<RowValues>> stateIds_;
    std::map<std::string, std::vector<RowValues>> members_;
};

// Whether `options` leave the prior-year client on `priorClient`'s row
// behind, tested in the order the dialog lists them.
bool Excluded(const ClientRollForwardOptions& options, const platform::TDataSet& priorClient);

// Copies prior-year clients into the current year, one per call, each in
// one transaction.
class ClientCopier {
public:
    // `currentIds` are the Ids on file (ClientIdKey); each client rolled
    // joins them.
    ClientCopier(datamodel::TQLDM& dataModule, const ClientRollForwardOptions& options,
                 const PriorYearDependents& dependents, std::set<std::string> currentIds);

    // Copies the client on `priorClient`'s row with its state ids and
    // members. Answers std::nullopt when it was rolled, else the warning
    // line (nothing of the client is then on file: the transaction was
    // rolled back or never started).
    std::optional<std::string> Copy(platform::TDataSet& priorClient);

private:
    // Writes the Client row (in insert mode), its state ids, posts it and
    // its members; errors pass on.
    void WriteClient(platform::TDataSet& priorClient);
    void WriteStateIds(const std::string& clientId);
    void WriteMembers(const std::string& clientId);
    // Puts back what a failed client left: pending inserts cancelled,
    // transaction rolled back, tables read again. Never raises.
    void Undo() noexcept;

    datamodel::TQLDM& dataModule_;
    const ClientRollForwardOptions& options_;
    const PriorYearDependents& dependents_;
    std::set<std::string> currentIds_;
};

} // namespace clients::client_roll_forward
