// Date boxes of the printed forms (see box_date_text.h).
#include "formkit/description/box_date_text.h"

#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/datetime/date_time_text.h"

namespace formkit {

std::string BoxDateText(platform::TDateTime date) {
    if (date == 0) return {};
    // The US settings are passed explicitly, so the text does not rest on the machine's regional
    // ones.
    return platform::FormatDateTime("mm/dd/yyyy", date, platform::USFormatSettings());
}

std::string BoxDateText(platform::TDateTime date, std::string_view picture) {
    if (date == 0) return {};
    // For March 5, 2024 the two pictures give 03052024 and 030524; another picture, even an empty
    // one, gives 03/05/2024.
    if (picture == "mmddyyyy" || picture == "mmddyy")
        return platform::FormatDateTime(picture, date, platform::USFormatSettings());
    return BoxDateText(date);
}

platform::TDateTime ReturnDate(const platform::TDataSet& dataSet, std::string_view field) {
    const platform::TField* column = field.empty() ? nullptr : dataSet.FindField(field);
    // The 0 returned here is the value BoxDateText prints as nothing.
    if (column == nullptr || column->IsNull()) return 0;
    return column->AsDateTime();
}

} // namespace formkit
