// The pages of a return with detail rows (see detail_page_sequence.h).
#include "formkit/printing/detail_page_sequence.h"

namespace formkit {

const DetailCopyPages* FindDetailCopy(const DetailPrintPages& pages, int32_t kind, int32_t choice) noexcept {
    for (const DetailCopyPages& copy : pages.Copies)
        if (copy.Kind == kind && copy.Choice == choice) return &copy;
    return nullptr;
}

bool DetailRowsOverflow(const DetailCopyPages& copy, int32_t rows, bool forced) noexcept {
    return (forced && copy.Forceable) || rows > copy.OverflowAbove;
}

ReturnPages DetailPagesOf(const DetailCopyPages& copy, int32_t rows, bool forced) {
    const bool overflow = DetailRowsOverflow(copy, rows, forced);
    ReturnPages pages;
    if (copy.OnlyOverflow && !overflow) return pages;
    for (const PageStep& step : copy.Steps) {
        if (step.When == PageWhen::Overflow && !overflow) continue;
        if (step.When == PageWhen::NoOverflow && overflow) continue;
        if (pages.empty() || (step.NewPage && !pages.back().empty())) pages.emplace_back();
        pages.back().push_back(step.Image);
    }
    return pages;
}

} // namespace formkit
