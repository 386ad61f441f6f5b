// One run of arbitrary bytes through the typed value's stream form, shared
// by the libFuzzer target (fuzz/variant_stream_fuzz.cpp) and the test that
// replays its corpus (corpus/ beside this file).
//
// The bytes are a stream of typed values, read one after another until the
// stream ends or a read fails. Each value read is used as the engine uses
// a loaded value: read through every getter, compared with itself and with
// the value before it, converted to text and back, and written again, the
// written form having to read back the same. Engine errors and the typed
// value's platform errors (conversion, overflow) are expected results;
// anything else is a finding.
// Not thread-safe: one run at a time.
#pragma once

#include "engine/foundation/core/ezod_exception.h"
#include "engine/foundation/types/value_compare.h"
#include "engine/foundation/types/zod_variant.h"
#include "platform/base/exception.h"
#include "platform/base/stream.h"
#include "tests/support/fuzz_input.h"

#include <exception>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace zod::testing {

namespace variant_fuzz {

// Runs `use`; engine and platform errors are results.
inline void Tolerate(const std::function<void()>& use) {
    try {
        use();
    } catch (const EZODException&) {
    } catch (const platform::Exception&) {
    }
}

inline std::vector<uint8_t> Saved(const TZODVariant& v) {
    platform::TMemoryStream s;
    v.SaveToStream(s);
    return {s.Memory(), s.Memory() + s.GetSize()};
}

} // namespace variant_fuzz

inline std::string RunVariantStream(std::span<const uint8_t> input) {
    using variant_fuzz::Tolerate;
    try {
        platform::TMemoryStream stream;
        if (!input.empty()) stream.WriteBuffer(input.data(), static_cast<int32_t>(input.size()));
        stream.SetPosition(0);
        TZODVariant previous;
        for (int n = 0; n < 16 && stream.GetPosition() < stream.GetSize(); ++n) {
            TZODVariant v;
            try {
                v.LoadFromStream(stream);
            } catch (const EZODException&) {
                break;
            }
            Tolerate([&] { (void)v.GetAsString(); });
            Tolerate([&] { (void)v.GetAsWideString(); });
            Tolerate([&] { (void)v.GetAsDouble(); });
            Tolerate([&] { (void)v.GetAsLargeInt(); });
            Tolerate([&] { (void)v.GetAsExtended(); });
            Tolerate([&] { (void)v.GetAsDateTime(); });
            Tolerate([&] { (void)v.GetAsBoolean(); });
            Tolerate([&] { (void)v.GetAsVariant(); });
            (void)v.GetStringLength();
            Tolerate([&] {
                std::vector<uint8_t> copy(static_cast<size_t>(std::max(v.DataSize(), 1)));
                (void)v.CopyToBuffer(copy.data(), static_cast<int32_t>(copy.size()));
            });
            for (const TZODVariant* other : {&v, &previous}) {
                Tolerate([&] {
                    (void)CompareValueBuffers(v.Data(), other->Data(), v.DataType(), other->DataType(), n % 2 == 0,
                                              -1, v.IsNull(), other->IsNull(), v.DataSize(), other->DataSize());
                });
                Tolerate([&] {
                    (void)CompareKeyValues(v.Data(), other->Data(), v.DataType(), other->DataType(), false, -1,
                                           v.IsNull(), other->IsNull());
                });
            }
            const std::vector<uint8_t> form = variant_fuzz::Saved(v);
            platform::TMemoryStream again;
            again.WriteBuffer(form.data(), static_cast<int32_t>(form.size()));
            again.SetPosition(0);
            TZODVariant back;
            back.LoadFromStream(again);
            if (variant_fuzz::Saved(back) != form) return "a written value reads back differently";
            Tolerate([&] { v.ConvertToType(bdtString); });
            previous.Assign(v, true);
        }
    } catch (const EZODException& e) {
        return "engine error where none was expected: " + e.Message();
    } catch (const std::exception& e) {
        return std::string("unexpected exception: ") + e.what();
    }
    return {};
}

// Values of every type as the typed value writes them, singly and as one
// stream of several.
inline std::vector<FuzzInput> VariantStreamSeeds() {
    std::vector<TZODVariant> values;
    auto add = [&](uint8_t type, const std::function<void(TZODVariant&)>& set) {
        TZODVariant v(type);
        set(v);
        values.push_back(std::move(v));
    };
    add(bdtChar, [](TZODVariant& v) { v.SetAsString("fixed"); });
    add(bdtWideString, [](TZODVariant& v) { v.SetAsWideString(u"w\u0100de"); });
    add(bdtString, [](TZODVariant& v) { v.SetAsString("1099-MISC"); });
    add(bdtSmallInt, [](TZODVariant& v) { v.SetAsSmallInt(-300); });
    add(bdtInteger, [](TZODVariant& v) { v.SetAsInteger(123456); });
    add(bdtLargeInt, [](TZODVariant& v) { v.SetAsLargeInt(-9000000000LL); });
    add(bdtWord, [](TZODVariant& v) { v.SetAsWord(60000); });
    add(bdtSingle, [](TZODVariant& v) { v.SetAsSingle(1.25f); });
    add(bdtFloat, [](TZODVariant& v) { v.SetAsDouble(-0.1); });
    add(bdtExtended, [](TZODVariant& v) { v.SetAsExtended(1.0L / 3); });
    add(bdtDate, [](TZODVariant& v) { v.SetAsDate(738900); });
    add(bdtTime, [](TZODVariant& v) { v.SetAsTime(45000000); });
    add(bdtDateTime, [](TZODVariant& v) { v.SetAsDateTime({738900, 3600000}); });
    add(bdtBlob, [](TZODVariant& v) { v.SetBuffer("\x01\x00\x02", 4, true, bdtBlob); });
    add(bdtLogical, [](TZODVariant& v) { v.SetAsBoolean(true); });
    add(bdtCurrency, [](TZODVariant& v) { v.SetAsCurrency(99.99); });
    add(bdtInteger, [](TZODVariant&) {});
    std::vector<FuzzInput> seeds;
    FuzzInput all;
    for (const TZODVariant& v : values) {
        seeds.push_back(variant_fuzz::Saved(v));
        const FuzzInput form = variant_fuzz::Saved(v);
        all.insert(all.end(), form.begin(), form.end());
    }
    seeds.push_back(all);
    return seeds;
}

} // namespace zod::testing
