// The recipient's TIN on each copy a print run makes with "Truncate
// Taxpayer ID Numbers" ticked: Copy A for the IRS shows the whole TIN,
// preprinted or drawn as an image (whatever the hidden Fed Copy A box
// holds); a preprinted non-Federal copy A and the recipient's copies are
// truncated.
#include "tests/formkit/gdi_print_dialog_fixture.h"

#include "formkit/description/form_image_tokens.h"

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
        const char* form;
        GdiBox copy;
        bool fedCopyA; // "Fed Copy A" as the box holds it (hidden where A is drawn)
        const char* printed;
    };
    const Case cases[] = {
        {"preprinted Federal copy A", "1099-NEC", GdiBox::A, true, "412-34-5678"},
        {"copy A drawn as an image", "1099-SA", GdiBox::A, true, "412-34-5678"},
        {"copy A drawn as an image, Fed Copy A cleared", "1099-SA", GdiBox::A, false, "412-34-5678"},
        {"preprinted non-Federal copy A", "1099-NEC", GdiBox::A, false, "XXX-XX-5678"},
        {"copy B", "1099-NEC", GdiBox::B, true, "XXX-XX-5678"},
        {"drawn copy B", "1099-SA", GdiBox::B, true, "XXX-XX-5678"},
        {"5498-ESA copy A drawn as an image", "5498-ESA", GdiBox::A, false, "412-34-5678"},
        {"5498-SA copy A drawn as an image", "5498-SA", GdiBox::A, false, "412-34-5678"},
        {"5498-ESA copy B", "5498-ESA", GdiBox::B, true, "XXX-XX-5678"},
        {"5498-SA copy C", "5498-SA", GdiBox::C, true, "XXX-XX-5678"},
    };
    program_.PrefTruncateSSN = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Show(c.form);
        ASSERT_TRUE(dialog_->SuppressTin().isChecked());
        if (!dialog_->Box(c.copy).isChecked()) Click(dialog_->Box(c.copy));
        if (dialog_->FedCopyA().isVisible()) {
            if (dialog_->FedCopyA().isChecked() != c.fedCopyA) Click(dialog_->FedCopyA());
        } else {
            dialog_->FedCopyA().setChecked(c.fedCopyA);
        }
        // The copies in the order the job prints them.
        std::vector<std::string> printed;
        while (dialog_->CountCheckedCopies() > 0) {
            dialog_->PrepareNextCopy();
            printed.push_back(PrintedRecipientTin(*dialog_));
            dialog_->UncheckPrintedCopy();
        }
        EXPECT_EQ(printed, std::vector<std::string>{c.printed});
    }
}

} // namespace
} // namespace formkit::testing
