// The recipient's TIN on each copy a print run makes with "Truncate
// Taxpayer ID Numbers" ticked: Copy A goes to the IRS with the whole TIN,
// preprinted or drawn as an image; the recipient's copies are truncated.
#include "tests/formkit/gdi_print_dialog_fixture.h"

#include "formkit/form_image_tokens.h"

#include <optional>
#include <string>
#include <vector>

namespace formkit::testing {
namespace {

// The ~RTIN token of an SSN on the copy the dialog prints now.
std::string PrintedRecipientTin(const TGDIDlg& dialog) {
    CommonTokenValues values;
    values.TINType = "SSN";
    values.TIN = "412345678";
    values.TruncateTINs = dialog.TruncateTINs();
    return CommonTokenValue(values, "~RTIN").value_or("<none>");
}

TEST_F(GdiPrintDialogTest, CopyAShowsTheWholeTinAndTheRecipientsCopiesTheTruncatedOne) {
    struct Case {
        const char* name;
        GdiBox copy;
        bool fedCopyA; // "Fed Copy A": a preprinted form; cleared: the image
        const char* printed;
    };
    const Case cases[] = {
        {"preprinted copy A", GdiBox::A, true, "A: 412-34-5678"},
        {"image copy A", GdiBox::A, false, "Preprinted: 412-34-5678"},
        {"copy B", GdiBox::B, true, "B: XXX-XX-5678"},
        {"copy C", GdiBox::C, true, "C: XXX-XX-5678"},
    };
    program_.PrefTruncateSSN = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Show("1099-NEC");
        ASSERT_TRUE(dialog_->SuppressTin().isChecked());
        if (!dialog_->Box(c.copy).isChecked()) Click(dialog_->Box(c.copy));
        if (dialog_->FedCopyA().isChecked() != c.fedCopyA) Click(dialog_->FedCopyA());
        // The copies in the order the job prints them.
        std::vector<std::string> printed;
        while (dialog_->CountCheckedCopies() > 0) {
            dialog_->PrepareNextCopy();
            printed.push_back(dialog_->CopyLabel() + ": " + PrintedRecipientTin(*dialog_));
            dialog_->UncheckPrintedCopy();
        }
        EXPECT_EQ(printed, std::vector<std::string>{c.printed});
    }
}

} // namespace
} // namespace formkit::testing
