// The captions of the range selection dialog's fields (see
// range_field_lists.h).
#include "formkit/description/range_field_lists.h"

#include "datamodel/string_resources.h"

namespace formkit {

std::string_view RangeFieldCaption(const RangeField& field) {
    return field.CaptionResource != 0 ? datamodel::LoadStr(field.CaptionResource) : field.Caption;
}

} // namespace formkit
