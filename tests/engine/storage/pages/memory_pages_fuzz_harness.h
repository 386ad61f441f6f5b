// One run of arbitrary bytes through the stream forms of the memory page
// manager and its bit array, shared by the libFuzzer target
// (fuzz/memory_pages_fuzz.cpp) and the test that replays its corpus
// (corpus/ beside this file).
//
// The bytes are loaded twice as a memory page manager's stream form: as
// they are, and followed by 64 zero-filled pages (so that short inputs
// still reach the code after the page count checks). A manager that loads
// then adds, reads, frees and adds pages again and writes its stream form,
// which must load back into the same form. The bytes are also loaded as a
// bit array whose searches then run. Engine errors are expected results;
// anything else is a finding, as is an allocation the bytes cannot hold.
// Not thread-safe: one run at a time.
#pragma once

#include "engine/foundation/arrays/bits_array.h"
#include "engine/foundation/core/ezod_exception.h"
#include "engine/storage/pages/memory_page_manager.h"
#include "platform/base/stream.h"
#include "tests/support/fuzz_input.h"

#include <exception>
#include <span>
#include <string>
#include <vector>

namespace zod::testing {

namespace memory_pages_fuzz {

inline std::vector<uint8_t> Saved(TZODMemoryPageManager& manager) {
    platform::TMemoryStream s;
    manager.SaveToStream(s);
    return {s.Memory(), s.Memory() + s.GetSize()};
}

inline void Fill(platform::TMemoryStream& s, std::span<const uint8_t> bytes, size_t zeros) {
    if (!bytes.empty()) s.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
    if (zeros > 0) {
        const std::vector<uint8_t> pad(zeros);
        s.WriteBuffer(pad.data(), static_cast<int32_t>(pad.size()));
    }
    s.SetPosition(0);
}

inline std::string RunManager(std::span<const uint8_t> bytes, size_t zeros) {
    platform::TMemoryStream stream;
    Fill(stream, bytes, zeros);
    TZODMemoryPageManager manager;
    try {
        manager.LoadFromStream(stream);
    } catch (const EZODException&) {
        return {};
    }
    try {
        std::vector<int32_t> added;
        for (int i = 0; i < 3; ++i) {
            TZODPage* page = manager.AddPage(0, 12);
            page->DataArea()[0] = static_cast<uint8_t>(i);
            added.push_back(page->PageNo());
            manager.ReleasePage(page);
        }
        manager.ApplyChanges(0);
        for (int32_t pageNo = 0; pageNo <= manager.MaxPageNo() && pageNo < 8; ++pageNo) {
            if (!manager.IsAllocated(pageNo)) continue;
            manager.ReleasePage(manager.GetPage(0, pageNo, false, 12));
        }
        manager.FreePage(0, added.front());
        manager.ApplyChanges(0);
        manager.ReleasePage(manager.AddPage(0, 12));
        manager.ApplyChanges(0);
        const std::vector<uint8_t> form = Saved(manager);
        platform::TMemoryStream again;
        Fill(again, form, 0);
        TZODMemoryPageManager back;
        back.LoadFromStream(again);
        if (Saved(back) != form) return "a written manager reads back differently";
    } catch (const EZODException& e) {
        return "a loaded manager failed: " + e.Message();
    }
    return {};
}

inline void RunBits(std::span<const uint8_t> bytes) {
    platform::TMemoryStream stream;
    Fill(stream, bytes, 0);
    TZODBitsArray bits;
    try {
        bits.LoadFromStream(stream);
    } catch (const EZODException&) {
        return;
    }
    int32_t n = 0;
    (void)bits.FindFirst(true, n);
    (void)bits.FindFirst(false, n);
    if (bits.FindNext(true, true, 0, n)) (void)bits.GetSetBitOrdinal(n);
    if (bits.FindNext(true, false, 0, n)) (void)bits.GetSetBitOrdinal(n);
    if (bits.SetBitCount() > 0) (void)bits.GetNthSetBit(bits.SetBitCount() - 1);
    (void)bits.CountSetBits();
}

} // namespace memory_pages_fuzz

inline std::string RunMemoryPages(std::span<const uint8_t> input) {
    try {
        for (const size_t zeros : {size_t{0}, size_t{64} * TZODMemoryPageManager::MemoryPageSize}) {
            const std::string problem = memory_pages_fuzz::RunManager(input, zeros);
            if (!problem.empty()) return problem;
        }
        memory_pages_fuzz::RunBits(input);
    } catch (const std::exception& e) {
        return std::string("unexpected exception: ") + e.what();
    }
    return {};
}

// Stream forms written by managers with a few pages (trailing zero bytes
// cut: the harness pads them back), and a bit array's own form.
inline std::vector<FuzzInput> MemoryPagesSeeds() {
    std::vector<FuzzInput> seeds;
    for (const int pageCount : {0, 3, 60}) {
        TZODMemoryPageManager manager;
        for (int i = 0; i < pageCount; ++i) {
            TZODPage* page = manager.AddPage(0, 12);
            page->DataArea()[i % 7] = static_cast<uint8_t>(i + 1);
            manager.ReleasePage(page);
        }
        manager.ApplyChanges(0);
        if (pageCount > 2) {
            manager.FreePage(0, 1);
            manager.ApplyChanges(0);
        }
        std::vector<uint8_t> form = memory_pages_fuzz::Saved(manager);
        while (!form.empty() && form.back() == 0) form.pop_back();
        seeds.push_back(form);
    }
    TZODBitsArray bits;
    bits.SetSize(77);
    for (int32_t i = 0; i < 77; i += 5) bits.SetBit(i, true);
    platform::TMemoryStream s;
    bits.SaveToStream(s);
    seeds.push_back(FuzzInput(s.Memory(), s.Memory() + s.GetSize()));
    return seeds;
}

} // namespace zod::testing
