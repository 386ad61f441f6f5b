// The state EFW2 layouts: the delta table read and laid over the federal one.
#include "tests/efile/efw2_state_layout.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace efile::testing {
namespace {

// Reads the tab-separated delta table into a list of deltas and lays one state's share of it over
// a copy of the federal layout. The table is loaded on first use and kept. Efw2StateLayout looks a
// state up in its cache under a mutex, refuses one the table lacks, and otherwise builds and
// stores the overlay. The overlay sorts the state's deltas into omissions, terminators and fields,
// cuts or drops the base fields they touch, then adds the new fields and sorts the result.
std::vector<std::string> Efw2StateSplitTabs(const std::string& line) {
    std::vector<std::string> columns;
    std::size_t from = 0;
    for (;;) {
        const auto tab = line.find('\t', from);
        columns.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
        if (tab == std::string::npos) break;
        from = tab + 1;
    }
    return columns;
}

// Takes one to four digits, so a result lies in 1 to 9999 and cannot overflow; empty text, signs,
// blanks and zero fail. After a failure `value` may hold a partial number.
bool Efw2StateParseInt(const std::string& text, int& value) {
    if (text.empty() || text.size() > 4) return false;
    value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return value > 0;
}

const std::vector<Efw2StateDelta>& Efw2StateTable() {
    static const std::vector<Efw2StateDelta> deltas =
        LoadEfw2StateDeltas(SsaTestSourceDir() / "layouts/efw2_states.tsv");
    return deltas;
}

} // namespace

std::vector<Efw2StateDelta> LoadEfw2StateDeltas(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read state delta table " + file.string());
    std::vector<Efw2StateDelta> deltas;
    std::string line;
    // Comment and blank lines are counted too, so the number in an error or in `field.line` is the
    // line an editor shows.
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const auto columns = Efw2StateSplitTabs(line);
        const std::string where = file.string() + ":" + std::to_string(number);
        Efw2StateDelta delta;
        if (columns.size() < 3 || columns[0].size() != 2) throw std::runtime_error(where + ": bad line");
        delta.state = columns[0];
        delta.field.record = columns[1];
        delta.field.line = number;
        // Column count and keyword together pick the kind of line: AL, RA, omit is an omission,
        // while seven columns are read as a field whatever the third one says.
        if (columns.size() == 3 && columns[2] == "omit") {
            delta.omit = true;
        } else if (columns.size() == 4 && columns[2] == "terminators") {
            delta.setsTerminators = true;
            if (columns[3] == "all") delta.terminators = SsaTerminators::All;
            else if (columns[3] == "none") delta.terminators = SsaTerminators::None;
            else if (columns[3] == "allbutlast") delta.terminators = SsaTerminators::AllButLast;
            else throw std::runtime_error(where + ": unknown terminators " + columns[3]);
        } else if (columns.size() == 7) {
            if (!Efw2StateParseInt(columns[2], delta.field.position) ||
                !Efw2StateParseInt(columns[3], delta.field.width))
                throw std::runtime_error(where + ": bad position or width");
            if (!ParseSsaFill(columns[4], delta.field.fill))
                throw std::runtime_error(where + ": unknown fill " + columns[4]);
            delta.field.source = columns[5];
            delta.field.when = columns[6];
        } else {
            throw std::runtime_error(where + ": expected omit, terminators or a field of 7 columns");
        }
        deltas.push_back(std::move(delta));
    }
    return deltas;
}

SsaLayout OverlayEfw2StateDeltas(const SsaLayout& base, const std::vector<Efw2StateDelta>& deltas,
                                 std::string_view state) {
    SsaLayout layout = base;
    layout.name = base.name + " " + std::string(state);
    // Points into `deltas`, which must stay unchanged until the fields are copied below.
    std::map<std::string, std::vector<const SsaLayoutField*>> placed; // per record type
    for (const auto& delta : deltas) {
        if (delta.state != state) continue;
        // An omitted record is listed, but its base fields stay in the layout; of several
        // terminators lines the last one wins.
        if (delta.omit) layout.omitted.push_back(delta.field.record);
        else if (delta.setsTerminators) layout.terminators = delta.terminators;
        else placed[delta.field.record].push_back(&delta.field);
    }
    std::vector<SsaLayoutField> fields;
    // A field at 6 of width 2 covers 6 and 7. Its `when` condition is not looked at, so one
    // conditional alternative is enough to displace a base field.
    auto covered = [&](const std::string& record, int at) {
        const auto found = placed.find(record);
        if (found == placed.end()) return false;
        return std::any_of(found->second.begin(), found->second.end(), [&](const SsaLayoutField* field) {
            return at >= field->position && at < field->position + field->width;
        });
    };
    for (const auto& field : base.fields) {
        bool overlapped = false;
        for (int at = field.position; at < field.position + field.width; ++at)
            overlapped = overlapped || covered(field.record, at);
        if (!overlapped) {
            fields.push_back(field);
            continue;
        }
        if (field.fill != SsaFill::Blank) continue;
        // The parts of a blank field that no delta covers stay blank.
        for (int at = field.position; at < field.position + field.width;) {
            // With a blank field at 3 of width 10 and a delta on 6-7, the walk makes a part at 3
            // of width 3, skips 6 and 7, and makes a part at 8 of width 5.
            if (covered(field.record, at)) {
                ++at;
                continue;
            }
            SsaLayoutField part = field;
            part.position = at;
            while (at < field.position + field.width && !covered(field.record, at)) ++at;
            part.width = at - part.position;
            fields.push_back(std::move(part));
        }
    }
    const auto baseTypes = base.RecordTypes();
    for (const auto& [record, list] : placed) {
        for (const SsaLayoutField* field : list) fields.push_back(*field);
        // A record the base lacks (RV) holds the state's totals.
        if (std::find(baseTypes.begin(), baseTypes.end(), record) == baseTypes.end())
            layout.roles.stateTotal = record;
    }
    // Record types in the order of the base table (a new one, RV, before
    // the final record), then by position; alternatives keep table order.
    const auto& types = baseTypes;
    // Base types get even ranks and a new one the odd rank just below the final record: if RF is
    // the seventh type it ranks 12, the sixth ranks 10 and RV 11. If the base does not hold its
    // final record, a new type goes last.
    auto rank = [&](const std::string& type) {
        const auto at = std::find(types.begin(), types.end(), type);
        if (at != types.end()) return static_cast<int>(at - types.begin()) * 2;
        const auto final = std::find(types.begin(), types.end(), base.roles.final);
        return static_cast<int>(final - types.begin()) * 2 - 1;
    };
    // Must be stable: alternatives share record and position, and a plain sort could swap them.
    std::stable_sort(fields.begin(), fields.end(), [&](const SsaLayoutField& a, const SsaLayoutField& b) {
        if (a.record != b.record) return rank(a.record) < rank(b.record);
        return a.position < b.position;
    });
    layout.fields = std::move(fields);
    return layout;
}

std::vector<std::string> Efw2TabledStates() {
    std::vector<std::string> states;
    for (const auto& delta : Efw2StateTable())
        if (std::find(states.begin(), states.end(), delta.state) == states.end()) states.push_back(delta.state);
    return states;
}

const SsaLayout& Efw2StateLayout(std::string_view state) {
    static std::mutex guard;
    // Entries are neither erased nor replaced, so a reference handed out stays valid until the
    // program ends.
    static std::map<std::string, std::unique_ptr<SsaLayout>, std::less<>> layouts;
    const std::lock_guard lock(guard);
    if (const auto found = layouts.find(state); found != layouts.end()) return *found->second;
    // Checked first, because overlaying an unknown state would quietly return the federal layout
    // under a new name.
    const auto states = Efw2TabledStates();
    if (std::find(states.begin(), states.end(), state) == states.end())
        throw std::runtime_error("no EFW2 deltas for state " + std::string(state));
    auto layout = std::make_unique<SsaLayout>(OverlayEfw2StateDeltas(Efw2Layout(), Efw2StateTable(), state));
    return *layouts.emplace(std::string(state), std::move(layout)).first->second;
}

} // namespace efile::testing
