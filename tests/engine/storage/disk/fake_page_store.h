// An in-memory stand-in for the disk page manager as the free-space manager
// sees it: whole pages in a vector, the two header fields, a header lock
// that can be made to fail, and counts of what was done. Grown pages read
// as zeros, as a freshly extended file does.
#pragma once

#include "engine/foundation/core/ezod_exception.h"
#include "engine/storage/disk/free_space_page_store.h"

#include <gtest/gtest.h>

#include <vector>

namespace zod::disk_test {

class FakePageStore : public TZODFreeSpacePageStore {
public:
    explicit FakePageStore(int32_t pageSize) : pageSize_(pageSize) {}

    bool TryLockHeader() override {
        EXPECT_FALSE(locked_) << "header lock taken twice";
        if (refuseLock_) return false;
        locked_ = true;
        return true;
    }
    bool UnlockHeader() override {
        EXPECT_TRUE(locked_) << "header lock released without being held";
        locked_ = false;
        return true;
    }
    TZODFreeSpaceCounters ReadHeaderCounters() override { return header_; }
    void WriteHeaderCounters(const TZODFreeSpaceCounters& counters) override {
        EXPECT_TRUE(locked_) << "header written without the header lock";
        header_ = counters;
        ++headerWrites_;
    }
    void ReadPage(int32_t pageNo, std::span<uint8_t> page) override {
        EXPECT_EQ(page.size(), static_cast<size_t>(pageSize_));
        if (pageNo < 0 || pageNo >= header_.TotalPageCount) {
            throw EZODException(1, "read of a page outside the file");
        }
        std::copy(pages_[pageNo].begin(), pages_[pageNo].end(), page.begin());
    }
    void WritePage(int32_t pageNo, std::span<const uint8_t> page) override {
        EXPECT_TRUE(locked_) << "page written without the header lock";
        if (pageNo < 0 || pageNo >= header_.TotalPageCount) {
            throw EZODException(1, "write of a page outside the file");
        }
        pages_[pageNo].assign(page.begin(), page.end());
        ++pageWrites_;
    }
    int32_t GrowFile(int32_t pageCount) override {
        EXPECT_GT(pageCount, 0);
        pages_.resize(pages_.size() + pageCount, std::vector<uint8_t>(pageSize_, 0));
        header_.TotalPageCount += pageCount;
        return header_.TotalPageCount;
    }
    int32_t CutPages(int32_t pageCount) override {
        EXPECT_GT(pageCount, 0);
        EXPECT_LE(pageCount, header_.TotalPageCount);
        pages_.resize(pages_.size() - pageCount);
        header_.TotalPageCount -= pageCount;
        return header_.TotalPageCount;
    }

    std::vector<uint8_t>& Page(int32_t pageNo) { return pages_.at(pageNo); }
    const TZODFreeSpaceCounters& Header() const { return header_; }
    bool Locked() const { return locked_; }
    void RefuseLock(bool refuse) { refuseLock_ = refuse; }
    int32_t HeaderWrites() const { return headerWrites_; }
    int32_t PageWrites() const { return pageWrites_; }

private:
    int32_t pageSize_;
    std::vector<std::vector<uint8_t>> pages_;
    TZODFreeSpaceCounters header_;
    bool locked_ = false;
    bool refuseLock_ = false;
    int32_t headerWrites_ = 0;
    int32_t pageWrites_ = 0;
};

} // namespace zod::disk_test
