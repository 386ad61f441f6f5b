// Fixture of the field manager tests: a session that keeps its sequence
// values in a map, and a small table of nine fields whose two record
// layouts are worked out by hand in field_manager_test.cpp.
#pragma once

#include "engine/storage/table/field_manager.h"
#include "engine/storage/table/sequence_session.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace zod::testing {

class FakeSequenceSession : public TZODSequenceSession {
public:
    explicit FakeSequenceSession(bool multiUser) : multiUser_(multiUser) {}

    bool IsMultiUser() const override { return multiUser_; }
    std::optional<int64_t> FindSequenceLastValue(int32_t objectID) const override {
        const auto it = Values.find(objectID);
        if (it == Values.end()) return std::nullopt;
        return it->second;
    }
    void AddSequenceLastValue(int32_t objectID, int64_t value) override { Values[objectID] = value; }

    std::map<int32_t, int64_t> Values;

private:
    bool multiUser_;
};

// Field numbers of the fixture table.
enum LayoutField : int32_t { lID, lName, lFlag, lNotes, lAmount, lSmall, lCode, lCount, lBig, kLayoutFields };

inline TZODFieldDef& AddField(TZODFieldDefs& defs, const std::string& name, uint8_t advancedType, int32_t size,
                              int32_t objectID) {
    TZODFieldDef& def = defs.AddFieldDef();
    def.Name = name;
    def.ObjectID = objectID;
    def.SetDataType(advancedType, size);
    return def;
}

// ID AUTOINC, Name STRING(10), Flag LOGICAL, Notes MEMO, Amount FLOAT,
// Small AUTOINCSHORTINT, Code CHAR(3), Count WORD, Big LARGEINT; object
// IDs 101 onwards. Laid out and reset.
inline void AddLayoutFields(TZODBaseFieldManager& manager) {
    TZODFieldDefs& defs = manager.FieldDefs;
    AddField(defs, "ID", adtAutoInc, 0, 101);
    AddField(defs, "Name", adtString, 10, 102);
    AddField(defs, "Flag", adtLogical, 0, 103);
    AddField(defs, "Notes", adtMemo, 0, 104);
    AddField(defs, "Amount", adtFloat, 0, 105);
    AddField(defs, "Small", adtAutoIncShortInt, 0, 106);
    AddField(defs, "Code", adtChar, 3, 107);
    AddField(defs, "Count", adtWord, 0, 108);
    AddField(defs, "Big", adtLargeInt, 0, 109);
    manager.CalculateOffsets();
    manager.ResetAutoIncValues();
}

} // namespace zod::testing
