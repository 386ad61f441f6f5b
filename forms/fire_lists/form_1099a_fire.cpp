// The FIRE payee record of Form 1099-A: box 2 and box 4 by amount code,
// personal liability, the acquisition date and the property description.
#include "forms/fire_lists/fire_lists.h"

namespace forms::fire_lists {
namespace {

using formkit::FireField;
using formkit::FireFieldKind;

constexpr formkit::FireAmount k1099AAmounts[] = {{'2', "Balance"}, {'4', "FairMarket"}};

constexpr FireField k1099AFields[] = {
    formkit::FireIndicator(547, "Responsible"),
    {.kind = FireFieldKind::Date, .at = 548, .width = 8, .columns = {"Acquired"}},
    {.kind = FireFieldKind::Text, .at = 556, .width = 39, .columns = {"Description1"}},
};

} // namespace

const FireList kForm1099AFire{k1099AAmounts, k1099AFields};

} // namespace forms::fire_lists
