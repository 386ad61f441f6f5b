// The known zeros at a file's end: growths, writes and cuts in sequence,
// checked against a model that records every page's state byte by byte
// (zero or not), so that a page ever claimed zero is one no write touched.
#include "engine/storage/disk/file_zero_tail.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace zod {
namespace file_zero_tail_test {
namespace {

constexpr int64_t kFirst = 100; // offset of page 0
constexpr int32_t kPage = 10;

// One step on the file: grow to a size, write a page, or cut to a size.
struct Step {
    enum Kind { Grow, Write, Cut } kind;
    int64_t value; // new size, or page number
};

struct TailCase {
    const char* name;
    int64_t startSize;
    std::vector<Step> steps;
    std::optional<int64_t> from; // From() at the end
    std::vector<int32_t> written; // WrittenBefore(end of file) at the end
};

// The model: which pages of the file are (possibly) not zero; the file
// starts with every page below startSize holding data.
class FileModel {
public:
    explicit FileModel(int64_t size) : size_(size) {
        for (int32_t n = 0; kFirst + static_cast<int64_t>(n) * kPage < size; ++n) dirty_.push_back(n);
    }
    void Apply(const Step& step) {
        switch (step.kind) {
        case Step::Grow:
            size_ = step.value;
            break;
        case Step::Write:
            dirty_.push_back(static_cast<int32_t>(step.value));
            break;
        case Step::Cut:
            size_ = step.value;
            std::erase_if(dirty_, [&](int32_t n) { return kFirst + static_cast<int64_t>(n) * kPage >= size_; });
            // The part of a page the cut kept still holds its data.
            break;
        }
    }
    bool MayHoldData(int32_t pageNo) const {
        return std::find(dirty_.begin(), dirty_.end(), pageNo) != dirty_.end();
    }
    int64_t Size() const { return size_; }

private:
    int64_t size_;
    std::vector<int32_t> dirty_;
};

TEST(FileZeroTailTest, NeverClaimsAPageThatMayHoldData) {
    const std::vector<TailCase> cases = {
        {"nothing known before a growth", 150, {}, std::nullopt, {}},
        {"growth from a page boundary", 150, {{Step::Grow, 250}}, 150, {}},
        {"growth from inside a page starts at the next page", 155, {{Step::Grow, 250}}, 160, {}},
        {"growth of a file shorter than its first page", 40, {{Step::Grow, 200}}, kFirst, {}},
        {"a second growth keeps the first start", 150, {{Step::Grow, 200}, {Step::Grow, 300}}, 150, {}},
        {"a write at the start moves it on", 150, {{Step::Grow, 250}, {Step::Write, 5}, {Step::Write, 6}}, 170, {}},
        {"a write further on is listed", 150, {{Step::Grow, 250}, {Step::Write, 9}}, 150, {9}},
        {"listed pages go once the gap fills",
         150,
         {{Step::Grow, 250}, {Step::Write, 7}, {Step::Write, 6}, {Step::Write, 5}},
         180,
         {}},
        {"writes below the start change nothing", 150, {{Step::Grow, 250}, {Step::Write, 2}}, 150, {}},
        {"a cut drops listed pages past it", 150, {{Step::Grow, 300}, {Step::Write, 8}, {Step::Write, 15}, {Step::Cut, 200}},
         150, {8}},
        {"a cut below the start moves it back", 150, {{Step::Grow, 300}, {Step::Cut, 120}, {Step::Grow, 300}}, 120, {}},
        {"a cut inside a page keeps that page out", 150, {{Step::Grow, 300}, {Step::Cut, 125}, {Step::Grow, 300}}, 130,
         {}},
        {"writes without a growth are not tracked", 150, {{Step::Write, 8}}, std::nullopt, {}},
    };
    for (const TailCase& c : cases) {
        SCOPED_TRACE(c.name);
        TZODFileZeroTail tail;
        tail.SetGeometry(kFirst, kPage);
        FileModel model(c.startSize);
        int64_t size = c.startSize;
        for (const Step& step : c.steps) {
            model.Apply(step);
            switch (step.kind) {
            case Step::Grow:
                tail.Grown(size);
                size = step.value;
                break;
            case Step::Write:
                tail.Written(static_cast<int32_t>(step.value));
                break;
            case Step::Cut:
                size = step.value;
                tail.Cut(size);
                break;
            }
            for (int32_t n = 0; kFirst + static_cast<int64_t>(n) * kPage < model.Size(); ++n)
                EXPECT_FALSE(tail.IsZero(n) && model.MayHoldData(n)) << "page " << n;
        }
        EXPECT_EQ(tail.From(), c.from);
        EXPECT_EQ(tail.WrittenBefore(size), c.written);
        tail.Forget();
        EXPECT_FALSE(tail.From());
        EXPECT_FALSE(tail.IsZero(20));
    }
}

} // namespace
} // namespace file_zero_tail_test
} // namespace zod
