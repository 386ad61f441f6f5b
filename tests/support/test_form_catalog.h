// The catalog the form window's own tests hand to the form windows: the
// two test forms (test_form_description.h) and nothing else, so that every
// other form of the Forms menu has no window.
//
// Constant data; any thread.
#pragma once

#include "formkit/description/form_catalog.h"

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

// While one lives, the catalog answers the road test form
// (test_road_form_description.h) for the second test form's type. One at
// a time.
class RoadTestForm {
public:
    RoadTestForm() noexcept;
    ~RoadTestForm();
    RoadTestForm(const RoadTestForm&) = delete;
    RoadTestForm& operator=(const RoadTestForm&) = delete;
};

// While one lives, the catalog answers `form` for the test form's type (a
// variant of the test form over its table); it wins over HookedTestForm.
// `form` must outlive it. One at a time.
class SubstitutedTestForm {
public:
    explicit SubstitutedTestForm(const formkit::FormDescription& form) noexcept;
    ~SubstitutedTestForm();
    SubstitutedTestForm(const SubstitutedTestForm&) = delete;
    SubstitutedTestForm& operator=(const SubstitutedTestForm&) = delete;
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
