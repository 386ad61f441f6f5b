// One run of arbitrary bytes as the stored pages of a B-tree, shared by the
// libFuzzer target (fuzz/btree_pages_fuzz.cpp) and the test that replays
// its corpus (corpus/ beside this file).
//
// Input: byte 0 chooses the tree: mod 3 gives a page index (int32 keys,
// uint16 payloads), a tree of 8-byte keys or one of 40-byte keys (both
// with 6-byte record identifiers); the upper bits vary the keys used.
// Then patches of the memory pages, each: page number (uint8, mod 32),
// offset (uint16 LE, mod 4096), length L (uint8), L bytes. Pages 0 up to
// the highest number patched exist and start zero-filled; page 0 is the
// root. Every tree operation then runs over the pages (integrity check,
// walks both ways, seeks, look-ups, first and last keys, inserts, deletes,
// page-index walks and counts). Engine errors are expected results;
// anything else is a finding, as is a sanitizer report or a run without
// end.
// Not thread-safe: one run at a time.
#pragma once

#include "engine/foundation/core/ezod_exception.h"
#include "engine/storage/btree/btree_page.h"
#include "engine/storage/btree/btree_record_page_index.h"
#include "engine/storage/btree/key_path_stepping.h"
#include "engine/storage/format/page_types.h"
#include "engine/storage/pages/memory_page_manager.h"
#include "tests/engine/storage/btree/btree_test_support.h"
#include "tests/support/fuzz_input.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace zod::testing {

namespace btree_fuzz {

constexpr int32_t kSession = 0;
constexpr int32_t kMaxPages = 32;

// Fills a memory page manager with the pages the patches describe.
inline bool LoadPages(TZODMemoryPageManager& pages, std::span<const uint8_t> patches) {
    std::vector<std::vector<uint8_t>> images;
    size_t at = 0;
    while (at + 4 <= patches.size()) {
        const int32_t pageNo = patches[at] % kMaxPages;
        const size_t offset = (patches[at + 1] | (patches[at + 2] << 8)) % 4096u;
        const size_t length = patches[at + 3];
        at += 4;
        const size_t n = std::min({length, patches.size() - at, size_t{4096} - offset});
        if (images.size() <= static_cast<size_t>(pageNo)) images.resize(static_cast<size_t>(pageNo) + 1, std::vector<uint8_t>(4096));
        std::copy_n(patches.begin() + static_cast<ptrdiff_t>(at), n, images[static_cast<size_t>(pageNo)].begin() + static_cast<ptrdiff_t>(offset));
        at += n;
    }
    if (images.empty()) return false;
    for (const std::vector<uint8_t>& image : images) {
        TZODPage* page = pages.AddPage(kSession, ptTableIndex);
        std::copy(image.begin(), image.end(), page->DataArea());
        pages.ReleasePage(page);
    }
    pages.ApplyChanges(kSession);
    return true;
}

// Runs one operation; an engine error cancels what it changed.
inline void Step(TZODMemoryPageManager& pages, const std::function<void()>& op) {
    try {
        op();
        pages.ApplyChanges(kSession);
    } catch (const EZODException&) {
        pages.CancelChanges(kSession);
    }
}

inline void RunKeyTree(TZODMemoryPageManager& pages, int32_t keySize, uint8_t salt) {
    TestKeyRef keyRef(keySize);
    auto root = [&] {
        auto view = std::make_unique<TZODBTreePage>(&pages, &keyRef);
        view->Open(kSession, 0);
        return view;
    };
    std::vector<uint8_t> key(static_cast<size_t>(keySize)), data(6);
    auto setKey = [&](int32_t number) {
        std::fill(key.begin(), key.end(), 0);
        StoreLE<int32_t>(key.data(), number);
        StoreLE<int32_t>(data.data(), number);
    };
    Step(pages, [&] {
        TZODKeyPath path;
        root()->CheckIntegrity(kSession, path);
    });
    for (const bool forward : {true, false}) {
        Step(pages, [&] {
            TZODKeyPath path;
            if (!(forward ? root()->First(kSession, path) : root()->Last(kSession, path))) return;
            for (int i = 0; i < 300; ++i) {
                ReadKeyPathEntry(pages, keyRef, kSession, path, key.data(), data.data(), 1);
                if (!StepKeyPath(pages, keyRef, kSession, path, forward, 1, 2)) break;
            }
        });
    }
    Step(pages, [&] {
        root()->GetFirstKeyAndData(kSession, key.data(), data.data());
        root()->GetLastKeyAndData(kSession, key.data(), data.data());
        root()->GetFirstKey(kSession, key.data());
        root()->GetLastKey(kSession, key.data());
    });
    for (const TZODConditionType mode : {ctEqual, ctLess, ctGreater, ctLessOrEqual, ctGreaterOrEqual}) {
        Step(pages, [&] {
            setKey(salt * 3);
            TZODKeyPath path;
            root()->Seek(kSession, mode != ctLess, key.data(), mode, path);
        });
    }
    Step(pages, [&] {
        setKey(salt);
        TZODKeyPath path;
        root()->FindEntry(kSession, key.data(), data.data(), path);
    });
    for (int32_t i = 0; i < 40; ++i) {
        Step(pages, [&] {
            setKey(i * 7 + salt);
            TZODKeyPath path;
            root()->Insert(kSession, key.data(), data.data(), path);
        });
    }
    for (int32_t i = 0; i < 20; ++i) {
        Step(pages, [&] {
            setKey(i * 7 + salt);
            TZODKeyPath path;
            root()->Delete(kSession, key.data(), data.data(), path);
        });
    }
    Step(pages, [&] { root()->FreePages(kSession, true); });
}

inline void RunPageIndex(TZODMemoryPageManager& pages, uint8_t salt) {
    TZODBTreeRecordPageIndex index(&pages);
    index.RecordsPerPage = 20;
    index.SetRootPageNo(0);
    Step(pages, [&] { index.CheckRecordCount(kSession, salt); });
    Step(pages, [&] {
        int32_t pageNo = 0;
        if (!index.FirstPage(kSession, pageNo)) return;
        for (int i = 0; i < 300; ++i) {
            int64_t recNo = 0;
            index.GetRecNoOfRecord(kSession, pageNo, 0, recNo);
            if (!index.NextPage(kSession, pageNo, pageNo)) break;
        }
    });
    Step(pages, [&] {
        int32_t pageNo = 0;
        int32_t ordinal = 0;
        index.GetPageOfRecNo(kSession, pageNo, salt, ordinal);
    });
    Step(pages, [&] {
        int32_t pageNo = 0;
        index.FindPageWithFreeSlot(kSession, pageNo);
    });
    for (int32_t i = 0; i < 30; ++i) Step(pages, [&] { index.AddRecordToPage(kSession, 100 + i * salt, 1); });
    for (int32_t i = 0; i < 30; i += 2) Step(pages, [&] { index.SetPageRecordCount(kSession, 100 + i * salt, 0); });
    Step(pages, [&] { index.EmptyTree(kSession); });
}

} // namespace btree_fuzz

inline std::string RunBTreePages(std::span<const uint8_t> input) {
    if (input.empty()) return {};
    try {
        TZODMemoryPageManager pages;
        if (!btree_fuzz::LoadPages(pages, input.subspan(1))) return {};
        const uint8_t salt = static_cast<uint8_t>(input[0] / 3);
        switch (input[0] % 3) {
        case 0: btree_fuzz::RunPageIndex(pages, salt); break;
        case 1: btree_fuzz::RunKeyTree(pages, 8, salt); break;
        default: btree_fuzz::RunKeyTree(pages, 40, salt); break;
        }
        pages.CancelChanges(btree_fuzz::kSession);
    } catch (const EZODException& e) {
        return "engine error outside an operation: " + e.Message();
    } catch (const std::exception& e) {
        return std::string("unexpected exception: ") + e.what();
    }
    return {};
}

// The patches that give page `pageNo` the bytes of `area` (runs of
// non-zero bytes; zero runs shorter than 8 are kept inside a patch).
inline void AppendPagePatches(FuzzInput& out, int32_t pageNo, const uint8_t* area) {
    size_t i = 0;
    while (i < 4096) {
        while (i < 4096 && area[i] == 0) ++i;
        if (i == 4096) break;
        size_t end = i;
        size_t zeros = 0;
        while (end < 4096 && end - i < 255 && zeros < 8) {
            zeros = area[end] == 0 ? zeros + 1 : 0;
            ++end;
        }
        end -= zeros;
        out.push_back(static_cast<uint8_t>(pageNo));
        out.push_back(static_cast<uint8_t>(i));
        out.push_back(static_cast<uint8_t>(i >> 8));
        out.push_back(static_cast<uint8_t>(end - i));
        out.insert(out.end(), area + i, area + end);
        i = end;
    }
}

// Trees built by the engine's own operations: a page index over a few
// hundred pages, and record trees of both key sizes with enough entries
// for two levels (pages numbered from 0, the root first).
inline std::vector<FuzzInput> BTreePagesSeeds() {
    std::vector<FuzzInput> seeds;
    auto capture = [&](uint8_t selector, TZODMemoryPageManager& pages) {
        FuzzInput seed = {selector};
        for (int32_t pageNo = 0; pageNo < pages.PageBufferCount() && pageNo < btree_fuzz::kMaxPages; ++pageNo) {
            if (!pages.IsAllocated(pageNo)) continue;
            const size_t before = seed.size();
            AppendPagePatches(seed, pageNo, pages.PageBuffer(pageNo));
            if (seed.size() == before) seed.insert(seed.end(), {static_cast<uint8_t>(pageNo), 0, 0, 0});
        }
        seeds.push_back(seed);
    };
    {
        TZODMemoryPageManager pages;
        TZODBTreeRecordPageIndex index(&pages);
        index.RecordsPerPage = 20;
        index.CreateTree(0);
        for (int32_t pageNo = 0; pageNo < 1500; ++pageNo) index.AddRecordToPage(0, 7 + pageNo * 2, 1 + pageNo % 19);
        pages.ApplyChanges(0);
        capture(3, pages);
    }
    for (const int32_t keySize : {8, 40}) {
        TZODMemoryPageManager pages;
        TestKeyRef keyRef(keySize);
        {
            TZODBTreePage root(&pages, &keyRef);
            root.AddNew(0);
            root.InitRoot();
            root.MarkModified();
        }
        pages.ApplyChanges(0);
        const int32_t entries = keySize == 8 ? 600 : 200;
        for (int32_t i = 0; i < entries; ++i) {
            std::vector<uint8_t> key(static_cast<size_t>(keySize)), data(6);
            StoreLE<int32_t>(key.data(), i * 3 % entries);
            StoreLE<int32_t>(data.data(), i);
            TZODKeyPath path;
            TZODBTreePage root(&pages, &keyRef);
            root.Open(0, 0);
            root.Insert(0, key.data(), data.data(), path);
            root.Release();
            pages.ApplyChanges(0);
        }
        capture(keySize == 8 ? 1 : 2, pages);
    }
    return seeds;
}

} // namespace zod::testing
