// The catalog the form window's own tests hand to the form windows: the
// two test forms (test_form_description.h) and nothing else, so that every
// other form of the Forms menu has no window.
//
// Constant data; any thread.
#pragma once

#include "formkit/form_catalog.h"

namespace qytest {

// The catalog of the test form; it lives as long as the test run.
const formkit::FormCatalog& TestFormCatalog() noexcept;

// While one lives, the catalog answers the test form with recording hooks
// (kHookedTestFormDescription) for the test form's type. One at a time.
class HookedTestForm {
public:
    HookedTestForm() noexcept;
    ~HookedTestForm();
    HookedTestForm(const HookedTestForm&) = delete;
    HookedTestForm& operator=(const HookedTestForm&) = delete;
};

// While one lives, the catalog answers the master/detail test form keyed
// by another column (kTestDetailFormKeyedByRecordId) for its type. One at
// a time.
class DetailTestFormKeyedByRecordId {
public:
    DetailTestFormKeyedByRecordId() noexcept;
    ~DetailTestFormKeyedByRecordId();
    DetailTestFormKeyedByRecordId(const DetailTestFormKeyedByRecordId&) = delete;
    DetailTestFormKeyedByRecordId& operator=(const DetailTestFormKeyedByRecordId&) = delete;
};

} // namespace qytest
