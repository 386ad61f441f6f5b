// Helpers of the report engine tests: small layouts built in a line, an
// in-memory data set of people with a state, an amount and a count, a
// fixed clock, and the generated pages read back as the texts a person
// would see on each page ("transcripts") or as the primitive of one text.
#pragma once

#include "report/generated_page.h"
#include "report/report_definition.h"
#include "report/report_printer.h"
#include "tests/platform/dataset/vector_data_set.h"

#include <memory>
#include <string>
#include <vector>

namespace report_test {

using platform::Variant;
using platform::testing::ColumnSpec;
using platform::testing::VectorDataSet;
using report::BandKind;
using report::ElementKind;
using report::ReportBand;
using report::ReportDefinition;
using report::ReportElement;

inline ReportElement Element(ElementKind kind, std::string text, double left = 0, double top = 0,
                             double width = 100, double height = 10) {
    ReportElement element;
    element.Name = text;
    element.Kind = kind;
    element.Text = std::move(text);
    element.Left = left;
    element.Top = top;
    element.Width = width;
    element.Height = height;
    return element;
}

inline ReportElement Label(std::string text, double left = 0, double top = 0) {
    return Element(ElementKind::Label, std::move(text), left, top);
}
inline ReportElement Field(std::string column, std::string mask = {}, double left = 0) {
    ReportElement element = Element(ElementKind::Field, std::move(column), left);
    element.Mask = std::move(mask);
    return element;
}
inline ReportElement Aggregate(std::string expression, std::string mask = {}, std::string prefix = {},
                               double left = 0) {
    ReportElement element = Element(ElementKind::Aggregate, std::move(expression), left);
    element.Mask = std::move(mask);
    element.Prefix = std::move(prefix);
    return element;
}
inline ReportElement SystemData(std::string what, std::string prefix = {}, double left = 0) {
    ReportElement element = Element(ElementKind::SystemData, std::move(what), left);
    element.Prefix = std::move(prefix);
    return element;
}

inline ReportBand Band(BandKind kind, std::string name, double height, std::vector<ReportElement> elements = {}) {
    ReportBand band;
    band.Kind = kind;
    band.Name = std::move(name);
    band.Height = height;
    band.Elements = std::move(elements);
    return band;
}

// A page of 300 x 200 points with margins of 20 left and right and 10 at
// top and bottom: 180 points of body, 140 of them between a 20-point page
// header with a 10-point column header and a 10-point page footer.
inline ReportDefinition SmallPageReport(std::vector<ReportBand> flowBands) {
    ReportDefinition definition;
    definition.Title = "People";
    definition.Page = report::ReportPageSetup{300, 200, 20, 20, 10, 10};
    definition.Bands.push_back(Band(BandKind::PageHeader, "PageHeader", 20,
                                    {Label("People"), SystemData("PageNumber", "Page ", 150)}));
    definition.Bands.push_back(Band(BandKind::ColumnHeader, "ColumnHeader", 10, {Label("Name")}));
    for (ReportBand& band : flowBands) definition.Bands.push_back(std::move(band));
    definition.Bands.push_back(Band(BandKind::PageFooter, "PageFooter", 10, {Label("End of page")}));
    return definition;
}

// People: Name String(20), State String(2), Amount Currency, Count Integer,
// Void Boolean.
inline std::unique_ptr<VectorDataSet> People(const std::vector<std::vector<Variant>>& rows) {
    auto data = std::make_unique<VectorDataSet>(std::vector<ColumnSpec>{{"Name", platform::ftString, 20},
                                                                        {"State", platform::ftString, 2},
                                                                        {"Amount", platform::ftCurrency},
                                                                        {"Count", platform::ftInteger},
                                                                        {"Void", platform::ftBoolean}});
    data->Open();
    data->Load(rows);
    return data;
}

inline std::vector<Variant> Person(std::string name, std::string state = "CA", int64_t amountScaled = 0,
                                   int32_t count = 0, bool isVoid = false) {
    return {Variant::FromString(std::move(name)), Variant::FromString(std::move(state)),
            Variant::FromCurrency(amountScaled), Variant::FromInteger(count), Variant::FromBoolean(isVoid)};
}

// `count` people "P01", "P02" ... in California.
inline std::unique_ptr<VectorDataSet> NumberedPeople(int count) {
    std::vector<std::vector<Variant>> rows;
    for (int i = 1; i <= count; ++i) rows.push_back(Person((i < 10 ? "P0" : "P") + std::to_string(i)));
    return People(rows);
}

inline report::ReportPrinter::Clock FixedClock() {
    return {[] { return std::string("01/15/2024"); }, [] { return std::string("01:05:09 PM"); }};
}

// The texts of a page in the order they were printed, joined by "|".
inline std::string Transcript(const report::GeneratedPage& page) {
    std::string out;
    for (const report::PagePrimitive& item : page.Items) {
        if (const auto* text = std::get_if<report::TextPrimitive>(&item)) {
            if (!out.empty()) out += '|';
            out += text->Text;
        }
    }
    return out;
}

inline std::vector<std::string> Transcripts(const report::ReportPrinter& printer) {
    std::vector<std::string> pages;
    for (const report::GeneratedPage& page : printer.Pages()) pages.push_back(Transcript(page));
    return pages;
}

// The first text primitive of `page` that prints `text`, or nullptr.
inline const report::TextPrimitive* FindText(const report::GeneratedPage& page, const std::string& text) {
    for (const report::PagePrimitive& item : page.Items) {
        const auto* primitive = std::get_if<report::TextPrimitive>(&item);
        if (primitive != nullptr && primitive->Text == text) return primitive;
    }
    return nullptr;
}

} // namespace report_test
