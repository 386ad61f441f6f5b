// The 1099-G filer's-use text of the print-and-mail file as a pure
// function of the return's BlankBox, reached through the description's
// computed column as the window computes it.
#include "forms/g_k/g_hooks.h"
#include "forms/g_k/g_k_descriptions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace forms::g_k {
namespace {

class BlankBoxRow final : public formkit::RecordView {
public:
    explicit BlankBoxRow(int64_t amount) : amount_(amount) {}
    std::string Text(std::string_view) const override { return {}; }
    bool Flag(std::string_view) const override { return false; }
    int64_t Amount(std::string_view field) const override { return field == "BlankBox" ? amount_ : 0; }

private:
    int64_t amount_;
};

TEST(GHooks, TheFilersUseBoxIsWrittenAsInterestBelowAThousand) {
    const struct {
        int64_t tenThousandths;
        std::string text;
    } cases[] = {
        {5000, "INTEREST .50"},          {123000, "INTEREST 12.30"},   {125000, "INTEREST 12.50"},
        {9999900, "INTEREST 999.99"},    {10000000, ""},               {12345000, ""},
        {0, ""},                         {-5000, ""},                  {100, "INTEREST .01"},
    };
    ASSERT_NE(kGDescription.hooks, nullptr);
    bool described = false;
    for (const formkit::Box& box : kGDescription.calculated)
        described = described || (box.field == "PMailBlankBox" && box.compute == formkit::Computation::Hook);
    EXPECT_TRUE(described);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tenThousandths);
        EXPECT_EQ(PMailBlankBoxText(c.tenThousandths), c.text);
        EXPECT_EQ(kGDescription.hooks->ComputedText(BlankBoxRow(c.tenThousandths), kGDescription, "PMailBlankBox"),
                  c.text);
    }
}

} // namespace
} // namespace forms::g_k
