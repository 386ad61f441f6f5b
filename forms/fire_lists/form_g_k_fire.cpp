// The FIRE payee records of Forms 1099-G and 1099-K: their boxes by amount
// code and their own fields of the record. The 1099-G's box 8 and box 3
// year and the 1099-K's kind of transactions and count belong to the
// payment block an import takes only with the amounts; the 1099-K's filer
// type is the client's role, written and never read back.
#include "forms/fire_lists/fire_lists.h"

namespace forms::fire_lists {
namespace {

using formkit::FireChoice;
using formkit::FireField;
using formkit::FireFieldKind;

constexpr formkit::FireAmount kGAmounts[] = {
    {'1', "Box1"}, {'2', "Box2"}, {'4', "Box4"}, {'5', "Box5"}, {'6', "Box6"}, {'7', "Box7"}, {'9', "Box9"},
};
constexpr FireField kGFields[] = {
    formkit::FireIndicator(544, "SecondTINNotice", formkit::kFireSetIs2),
    formkit::FireIndicator(547, "Box8", formkit::kFireSetIs1, true),
    {.kind = FireFieldKind::Text, .at = 548, .width = 4, .columns = {"Box3"}, .withAmounts = true},
};

constexpr formkit::FireAmount kKAmounts[] = {
    {'1', "Gross"}, {'2', "CardNotPresent"}, {'4', "Federal"}, {'5', "Jan"}, {'6', "Feb"},
    {'7', "Mar"},   {'8', "Apr"},            {'9', "May"},     {'A', "Jun"}, {'B', "Jul"},
    {'C', "Aug"},   {'D', "Sep"},            {'E', "Oct"},     {'F', "Nov"}, {'G', "Dec"},
};
// The filer's role (PSE, EPF, TPP): "1" for a payment settlement entity
// alone, "2" as soon as it is an electronic payment facilitator or
// another third party.
constexpr FireChoice kKFilerTypes[] = {{'1', 0b001}, {'2', 0b010}, {'2', 0b011}, {'2', 0b100},
                                       {'2', 0b101}, {'2', 0b110}, {'2', 0b111}};
// Payment card "1", third party network "2" (the network winning when
// both are set); the import reads "2" as the network alone.
constexpr FireChoice kKPaymentTypes[] = {{'2', 0b11}, {'1', 0b01}, {'2', 0b10}};
constexpr FireField kKFields[] = {
    formkit::FireIndicator(544, "SecondTINNotice", formkit::kFireSetIs2),
    {.kind = FireFieldKind::Indicator, .at = 547, .width = 1, .columns = {"T99KPSE", "T99KEPF", "T99KTPP"},
     .choices = kKFilerTypes, .ofClient = true},
    {.kind = FireFieldKind::Indicator, .at = 548, .width = 1, .columns = {"TypePC", "TypeTP"},
     .choices = kKPaymentTypes, .withAmounts = true},
    {.kind = FireFieldKind::Count, .at = 549, .width = 13, .columns = {"NumTrx"}, .withAmounts = true,
     .numberOnly = true},
    // The PSE's name cut to 29, a blank and its telephone's digits: the
    // return's own, else the client's default PSE; none when the filer is
    // the PSE.
    {.kind = FireFieldKind::Text, .at = 565, .width = 40, .columns = {"PSEName", "PSEPhone"}, .nameWidth = 29,
     .clientDefaults = {"T99KPSEName", "T99KPSEPhone"}, .noneWhenClient = "T99KPSE"},
    {.kind = FireFieldKind::Text, .at = 605, .width = 4, .columns = {"MCC"}, .untrimmed = true},
};

} // namespace

const FireList kForm1099GFire{kGAmounts, kGFields};
const FireList kForm1099KFire{kKAmounts, kKFields};

} // namespace forms::fire_lists
