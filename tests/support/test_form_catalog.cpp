// The catalog of the test form (see test_form_catalog.h).
#include "tests/support/test_form_catalog.h"

#include "tests/support/test_detail_form_description.h"
#include "tests/support/test_form_description.h"
#include "tests/support/test_road_form_description.h"

#include <array>

namespace qytest {
namespace {

// Whether a HookedTestForm lives.
bool hooked = false;
// Whether a RoadTestForm lives.
bool road = false;
// The variant a SubstitutedTestForm names; nullptr: none lives.
const formkit::FormDescription* substitute = nullptr;
// Whether a DetailTestFormKeyedByRecordId lives.
bool keyedByRecordId = false;

// Holds addresses only, so it does not depend on whether the descriptions, defined in other files,
// are initialized before it.
constexpr std::array<const formkit::FormDescription*, 3> kTestForms = {
    &kTestFormDescription, &kTestBoxesFormDescription, &kTestDetailFormDescription};

class TestCatalog final : public formkit::FormCatalog {
public:
    // The switches are read afresh on each call, so making or ending a guard changes the next
    // lookup but not a pointer already handed out. A type outside the three gives nullptr.
    const formkit::FormDescription* ByType(int formType) const noexcept override {
        if (formType == kTestFormType) {
            if (substitute != nullptr) return substitute;
            return hooked ? &kHookedTestFormDescription : &kTestFormDescription;
        }
        if (formType == kTestDetailFormType)
            return keyedByRecordId ? &kTestDetailFormKeyedByRecordId : &kTestDetailFormDescription;
        if (formType != kTestBoxesFormType) return nullptr;
        return road ? &TestRoadFormDescription() : &kTestBoxesFormDescription;
    }
    // The switches do not reach this list: while a HookedTestForm lives, ByType(1) gives the
    // hooked description and the first entry here is still the plain one.
    std::span<const formkit::FormDescription* const> All() const noexcept override { return kTestForms; }
};

} // namespace

// A flag, not a count: of two overlapping guards, the first to end switches the hooks off for
// both.
HookedTestForm::HookedTestForm() noexcept { hooked = true; }
HookedTestForm::~HookedTestForm() { hooked = false; }
RoadTestForm::RoadTestForm() noexcept { road = true; }
RoadTestForm::~RoadTestForm() { road = false; }

// Keeps the address without copying, so a temporary passed here would dangle after the statement.
SubstitutedTestForm::SubstitutedTestForm(const formkit::FormDescription& form) noexcept { substitute = &form; }
SubstitutedTestForm::~SubstitutedTestForm() { substitute = nullptr; }

DetailTestFormKeyedByRecordId::DetailTestFormKeyedByRecordId() noexcept { keyedByRecordId = true; }
DetailTestFormKeyedByRecordId::~DetailTestFormKeyedByRecordId() { keyedByRecordId = false; }

const formkit::FormCatalog& TestFormCatalog() noexcept {
    static const TestCatalog catalog;
    return catalog;
}

} // namespace qytest
