// The table of texts a bulk TIN request file has sent, checked against a
// std::set as the model over many adds and look-ups that make it grow
// several times: short and long texts, near misses and the empty text.
#include "datamodel/bulk_tin_seen_texts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <string>

namespace datamodel::bulk_tin_seen_texts_test {
namespace {

TEST(BulkTinSeenTextsTest, AgreesWithASetWhileItGrows) {
    std::mt19937 random(2108);
    std::uniform_int_distribution<int> value(0, 30000);
    std::uniform_int_distribution<int> shape(0, 3);
    BulkTinSeenTexts seen;
    std::set<std::string> model;
    for (int step = 0; step < 60000; ++step) {
        const int n = value(random);
        std::string text;
        switch (shape(random)) {
        case 0: text = std::to_string(100000000 + n); break;
        case 1: text = "RECIPIENT NUMBER " + std::to_string(n) + " OF A LONG LIST OF PAYEES"; break;
        case 2: text = std::string(static_cast<size_t>(n % 5), ' '); break;
        default: text = std::to_string(n) + "A"; break;
        }
        ASSERT_EQ(seen.Contains(text), model.contains(text)) << text;
        if (step % 3 != 0) {
            seen.Add(text);
            model.insert(text);
        }
        ASSERT_EQ(seen.Size(), model.size());
    }
    // Reserving later keeps what is there.
    seen.Reserve(200000);
    for (const std::string& text : model) ASSERT_TRUE(seen.Contains(text)) << text;
    EXPECT_FALSE(seen.Contains("NOT ADDED"));
}

} // namespace
} // namespace datamodel::bulk_tin_seen_texts_test
