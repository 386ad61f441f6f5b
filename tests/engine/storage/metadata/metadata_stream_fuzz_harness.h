// One run of arbitrary bytes through the stream forms of the metadata
// lists (field, index and constraint definitions), shared by the libFuzzer
// target (fuzz/metadata_stream_fuzz.cpp) and the test that replays its
// corpus (corpus/ beside this file).
//
// Input: byte 0 chooses the list (mod 3: fields, indexes, constraints),
// the rest is the list's stream form. A list that loads is copied with
// Assign and written again; its written form must load into a list that
// writes the same bytes. Engine errors are expected results; anything else
// is a finding.
// Not thread-safe: one run at a time.
#pragma once

#include "engine/foundation/core/ezod_exception.h"
#include "engine/storage/metadata/constraint_defs.h"
#include "engine/storage/metadata/field_defs.h"
#include "engine/storage/metadata/index_defs.h"
#include "platform/base/stream.h"
#include "tests/engine/storage/metadata/sample_definitions.h"
#include "tests/support/fuzz_input.h"

#include <exception>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace zod::testing {

namespace metadata_fuzz {

inline std::unique_ptr<TZODMetaObjectDefs> NewList(uint8_t kind) {
    switch (kind % 3) {
    case 0: return std::make_unique<TZODFieldDefs>();
    case 1: return std::make_unique<TZODIndexDefs>();
    default: return std::make_unique<TZODConstraintDefs>();
    }
}

inline std::vector<uint8_t> Saved(const TZODMetaObjectDefs& defs) {
    platform::TMemoryStream s;
    defs.SaveToStream(s);
    return {s.Memory(), s.Memory() + s.GetSize()};
}

inline void Load(TZODMetaObjectDefs& defs, std::span<const uint8_t> bytes) {
    platform::TMemoryStream s;
    if (!bytes.empty()) s.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
    s.SetPosition(0);
    defs.LoadFromStream(s);
}

} // namespace metadata_fuzz

inline std::string RunMetadataStream(std::span<const uint8_t> input) {
    if (input.empty()) return {};
    const uint8_t kind = input[0];
    auto list = metadata_fuzz::NewList(kind);
    try {
        metadata_fuzz::Load(*list, input.subspan(1));
    } catch (const EZODException&) {
        return {};
    } catch (const std::exception& e) {
        return std::string("unexpected exception while loading: ") + e.what();
    }
    try {
        auto copy = metadata_fuzz::NewList(kind);
        try {
            copy->Assign(*list);
        } catch (const EZODException&) {
            // Duplicate names are refused by Assign; the loaded list stands.
        }
        std::vector<uint8_t> form;
        try {
            form = metadata_fuzz::Saved(*list);
        } catch (const EZODException&) {
            return {}; // a name the byte count cannot hold is refused on writing
        }
        auto again = metadata_fuzz::NewList(kind);
        metadata_fuzz::Load(*again, form);
        if (metadata_fuzz::Saved(*again) != form) return "a written list reads back differently";
    } catch (const EZODException& e) {
        return "a written list does not read back: " + e.Message();
    } catch (const std::exception& e) {
        return std::string("unexpected exception: ") + e.what();
    }
    return {};
}

// Lists written by the definitions themselves: fields of several types
// with defaults and BLOB settings, and the stream tests' index list (one
// and two columns, a temporary index) and constraint list (one of each
// kind).
inline std::vector<FuzzInput> MetadataStreamSeeds() {
    std::vector<FuzzInput> seeds;
    auto add = [&](uint8_t kind, const TZODMetaObjectDefs& defs) {
        FuzzInput seed = {kind};
        const std::vector<uint8_t> form = metadata_fuzz::Saved(defs);
        seed.insert(seed.end(), form.begin(), form.end());
        seeds.push_back(seed);
    };
    TZODFieldDefs fields;
    TZODFieldDef& id = fields.AddFieldDef();
    id.Name = "ID";
    id.ObjectID = 1;
    id.SetDataType(adtInteger, 0);
    TZODFieldDef& name = fields.AddFieldDef();
    name.Name = "Name";
    name.ObjectID = 2;
    name.SetDataType(adtString, 40);
    name.DefaultValue.Clear(bdtString);
    name.DefaultValue.SetAsString("none");
    TZODFieldDef& memo = fields.AddFieldDef();
    memo.Name = "Memo";
    memo.ObjectID = 3;
    memo.SetDataType(adtMemo, 0);
    memo.BlobCompressionAlgorithm = 1;
    memo.BlobCompressionMode = 6;
    TZODFieldDef& amount = fields.AddFieldDef();
    amount.Name = "Amount";
    amount.ObjectID = 4;
    amount.SetDataType(adtFloat, 0);
    amount.DefaultValue.Clear(bdtFloat);
    amount.DefaultValue.SetAsDouble(12.5);
    add(0, fields);

    add(0, SampleFields());
    add(1, SampleIndexes());
    add(2, SampleConstraints());
    return seeds;
}

} // namespace zod::testing
