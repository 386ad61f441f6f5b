// Test double of a page storage: a TZODPageManager descendant that keeps its
// pages as byte images in a std::map, logs every storage call, and can be
// told to fail reads or writes of chosen pages. Used by the page cache tests.
#pragma once

#include "engine/foundation/core/ezod_exception.h"
#include "engine/storage/pages/page_manager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace zod::testing {

class MapPageManager : public TZODPageManager {
public:
    // Small pages keep the tests readable: 64 bytes, 40 of them header.
    explicit MapPageManager(uint16_t pageSize = 64, uint16_t headerSize = 40) {
        SetPageGeometry(pageSize, headerSize);
    }

    // Stored images of the allocated pages.
    std::map<int32_t, std::vector<uint8_t>> stored;
    // "alloc N", "dealloc N", "read N", "write N", "refresh N", "after N".
    std::vector<std::string> log;
    std::set<int32_t> unreadable;     // ReadPage answers false
    std::set<int32_t> failingWrites;  // WritePage throws
    std::set<int32_t> failingDeallocations; // DeallocatePage throws
    bool current = false;             // IsPageCurrent's answer
    bool allocateNoNumber = false;    // AllocatePage leaves PageNo -1

    // Stores a page image of `type` whose data bytes are all `fill`.
    void Store(int32_t pageNo, uint16_t type, uint8_t fill) {
        std::vector<uint8_t> image(PageSize(), fill);
        if (HeaderSize() > 0) {
            TZODPage scratch(this);
            scratch.AllocateBuffer();
            scratch.SetPageType(type);
            std::memcpy(image.data(), scratch.Buffer(), HeaderSize());
        }
        stored[pageNo] = image;
    }

    // The first data byte of a stored image (the tests fill whole data areas).
    uint8_t StoredFill(int32_t pageNo) const { return stored.at(pageNo)[HeaderSize()]; }

    int Count(const std::string& entry) const {
        int n = 0;
        for (const auto& e : log) n += e == entry ? 1 : 0;
        return n;
    }

    void AllocatePage(TZODPage& page) override {
        if (allocateNoNumber) return;
        int32_t n = 0;
        while (stored.count(n) != 0) ++n;
        stored[n] = std::vector<uint8_t>(PageSize(), 0);
        log.push_back("alloc " + std::to_string(n));
        page.SetPageNo(n);
        page.AllocateBuffer();
    }

    void DeallocatePage(int32_t pageNo) override {
        if (failingDeallocations.count(pageNo) != 0) throw EZODException(10470, "cannot free");
        log.push_back("dealloc " + std::to_string(pageNo));
        if (stored.erase(pageNo) == 0) ADD_FAILURE() << "deallocating page " << pageNo << " that is not allocated";
    }

    bool ReadPage(TZODPage& page) override {
        log.push_back("read " + std::to_string(page.PageNo()));
        auto it = stored.find(page.PageNo());
        if (it == stored.end() || unreadable.count(page.PageNo()) != 0) return false;
        if (page.Buffer() == nullptr) page.AllocateBuffer();
        std::memcpy(page.Buffer(), it->second.data(), PageSize());
        page.SetReadFromDisk(true);
        return true;
    }

    void WritePage(TZODPage& page) override {
        log.push_back("write " + std::to_string(page.PageNo()));
        if (failingWrites.count(page.PageNo()) != 0) throw EZODException(10469, "disk full");
        auto it = stored.find(page.PageNo());
        if (it == stored.end()) {
            ADD_FAILURE() << "writing page " << page.PageNo() << " that is not allocated";
            return;
        }
        std::memcpy(it->second.data(), page.Buffer(), PageSize());
    }

    bool IsPageCurrent(int32_t, TZODPage&) override { return current; }

    void AfterPageRead(int32_t, TZODPage& page) override { log.push_back("after " + std::to_string(page.PageNo())); }

    // Re-reads the page when the stored image differs from the cached one.
    void RefreshPageIfChanged(TZODPage& page) override {
        log.push_back("refresh " + std::to_string(page.PageNo()));
        auto it = stored.find(page.PageNo());
        if (it != stored.end() && std::memcmp(it->second.data(), page.Buffer(), PageSize()) != 0) ReadPage(page);
    }

    using TZODPageManager::DropUnusedSharedPages;
};

// Fills the data area of `page` with `fill` and flags it dirty.
inline void Scribble(TZODPage* page, uint8_t fill) {
    std::memset(page->DataArea(), fill, static_cast<size_t>(page->DataSize()));
    page->SetIsDirty(true);
}

// The native error code of what `f` raises; 0 when it raises nothing.
template <typename F>
int32_t NativeErrorOf(F&& f) {
    try {
        f();
    } catch (const EZODException& e) {
        return e.NativeError();
    }
    return 0;
}

} // namespace zod::testing
