// The faults of one form description (see form_description_faults.h).
#include "formkit/window/form_description_faults.h"

#include "datamodel/form_registry.h"
#include "datamodel/table_schema.h"
#include "formkit/description/box_value_rules.h"
#include "formkit/window/form_box.h"
#include "formkit/description/form_detail.h"
#include "formkit/window/tax_panel_caption.h"
#include "formkit/description/text_import_layout.h"
#include "platform/widgets/qt_text.h"

#include <QFontMetricsF>
#include <QImage>

#include <optional>
#include <string_view>
#include <vector>

namespace formkit {
namespace {

// The client row's table.
constexpr std::string_view kClientTable = "CLIENT";
// 96 pixels per inch in dots per metre, the resolution the designs and so
// the measuring device are laid out at.
constexpr int kDesignDotsPerMetre = 3780;

// The faults found so far and the tables they are looked up in.
class ColumnFaults {
public:
    // Looks up the tables once for all checks. Only a missing return table is reported here; a
    // missing detail or client table stays null, and the checks against it are skipped.
    explicit ColumnFaults(const FormDescription& form) {
        const datamodel::TFormTypeInfo* info = datamodel::FormTypeByNumber(form.formType);
        // An unknown form type leaves returns_ null and so ends in the same fault as a missing
        // table.
        if (info != nullptr) returns_ = datamodel::FindTableSchema(info->TablePrefix);
        if (form.detail != nullptr) details_ = datamodel::FindTableSchema(form.detail->tablePrefix);
        client_ = datamodel::FindTableSchema(kClientTable);
        if (returns_ == nullptr) faults_.push_back("the form has no return table");
    }

    const datamodel::TableSchema* Returns() const { return returns_; }
    const datamodel::TableSchema* Details() const { return details_; }
    const datamodel::TableSchema* Client() const { return client_; }

    void Add(std::string text) { faults_.push_back(std::move(text)); }

    // `name` is a column of `table` (and, given `type`, of that type).
    void Expect(const datamodel::TableSchema* table, std::string_view where, std::string_view name,
                std::optional<datamodel::ColumnType> type = std::nullopt) {
        // An empty name means that the description does not use this column. A null table is
        // passed over too, so one missing table does not add a fault for each of its columns.
        if (table == nullptr || name.empty()) return;
        const datamodel::ColumnDef* column = table->FindColumn(name);
        if (column == nullptr)
            Add(std::string(where) + ": " + std::string(name) + " is no column of " + table->Name);
        else if (type.has_value() && column->Type != *type)
            Add(std::string(where) + ": " + std::string(name) + " is a column of another type");
    }

    // A client condition: a Boolean or number column of the client row.
    void ExpectCondition(std::string_view where, std::string_view name) {
        // Unlike Expect, this accepts several types: Boolean and the four number types listed
        // below.
        if (client_ == nullptr || name.empty()) return;
        const datamodel::ColumnDef* column = client_->FindColumn(name);
        using datamodel::ColumnType;
        if (column == nullptr)
            Add(std::string(where) + ": " + std::string(name) + " is no column of " + client_->Name);
        else if (column->Type != ColumnType::Boolean && column->Type != ColumnType::SmallInt &&
                 column->Type != ColumnType::Integer && column->Type != ColumnType::Float &&
                 column->Type != ColumnType::Currency)
            Add(std::string(where) + ": " + std::string(name) + " is a column of another type");
    }

    // Moves the list out, so it is meant as the last call on the object.
    std::vector<std::string> Take() { return std::move(faults_); }

private:
    // Not owned; null when the form has no such table.
    const datamodel::TableSchema* returns_ = nullptr;
    const datamodel::TableSchema* details_ = nullptr;
    const datamodel::TableSchema* client_ = nullptr;
    std::vector<std::string> faults_;
};

// The columns of a text import layout of the form are columns of its
// tables (a detail layout's of the detail table).
void CheckTextImportLayout(const TextImportLayout& layout, ColumnFaults& faults) {
    // The master key decides the kind of layout: with one, the columns belong to the detail table,
    // without one to the return table.
    const bool detail = !layout.master.keyField.empty();
    // Reported once here; `table` is then null, and Expect stays silent about the single columns.
    if (detail && faults.Details() == nullptr) faults.Add("text import: a detail layout on a form without detail rows");
    const datamodel::TableSchema* table = detail ? faults.Details() : faults.Returns();
    for (std::size_t i = 0; i < layout.columns.size(); ++i) {
        const TextImportColumn& column = layout.columns[i];
        // Columns are counted from 1 in the messages, so the first one is "text import column 1".
        const std::string where = "text import column " + std::to_string(i + 1);
        faults.Expect(table, where, column.field);
        // The column's codes may each name a field of their own, which must lie in the same table.
        for (const TextImportCode& code : column.codes) faults.Expect(table, where, code.field);
    }
    faults.Expect(table, "text import rollup", layout.rollup.keyField);
    if (detail) faults.Expect(faults.Returns(), "text import master key", layout.master.keyField);
    // A link joins two rows, so its master side is looked up in the returns and its other side in
    // the layout's table.
    for (const TextImportLink& link : layout.master.links) {
        faults.Expect(faults.Returns(), "text import link", link.masterField);
        faults.Expect(table, "text import link", link.detailField);
    }
}

void CheckTextImport(const FormDescription& form, ColumnFaults& faults) {
    if (form.files.textImport != nullptr) CheckTextImportLayout(*form.files.textImport, faults);
    if (form.files.detailTextImport == nullptr) return;
    // Must be tested here: without its key, CheckTextImportLayout would take the layout for one of
    // the return table and not notice what is missing.
    if (form.files.detailTextImport->master.keyField.empty())
        faults.Add("detail text import: a layout without its master key");
    CheckTextImportLayout(*form.files.detailTextImport, faults);
}

void CheckSecondAddress(const FormDescription& form, ColumnFaults& faults) {
    // The frame's own corrected flag is a Boolean column of the returns.
    faults.Expect(faults.Returns(), "corrected indicator", form.efile.correctedIndicator,
                  datamodel::ColumnType::Boolean);
    // The second address is optional. The corrected flag above does not depend on it and is
    // therefore checked first.
    if (form.secondAddress == nullptr) return;
    const AddressBlock& block = *form.secondAddress;
    for (const std::string_view column :
         {block.name1, block.street, block.city, block.state, block.zip, block.foreignLine})
        faults.Expect(faults.Returns(), "second address", column, datamodel::ColumnType::String);
}

// Gives the first box with this field, or null. Boxes without a field would match an empty name,
// so callers ask only for a name that is set.
const Box* BoxOfField(const FormDescription& form, std::string_view field) {
    for (const Box& box : form.boxes)
        if (box.field == field) return &box;
    return nullptr;
}

void CheckBoxExtras(const FormDescription& form, ColumnFaults& faults) {
    for (const Box& box : form.boxes) {
        // Only the caption's first line goes into the messages: "Gross\nwinnings" is reported as
        // box "Gross". Without a line break the whole caption is used.
        const std::string where = "box \"" + std::string(box.caption.substr(0, box.caption.find('\n'))) + "\"";
        // Both the box and its partner must be Flag boxes. Only when that holds is the group
        // followed, and its last member must name this box again, so that the exclusion closes
        // into a ring.
        if (!box.exclusiveWith.empty()) {
            const Box* partner = BoxOfField(form, box.exclusiveWith);
            if (box.kind != BoxKind::Flag || partner == nullptr || partner->kind != BoxKind::Flag)
                faults.Add(where + ": its exclusive partner " + std::string(box.exclusiveWith) +
                           " is no check box of the form");
            else if (const std::vector<std::string_view> group = ExclusiveGroupOf(form, box.field);
                     BoxOfField(form, group.back())->exclusiveWith != box.field)
                faults.Add(where + ": its exclusive partner " + std::string(box.exclusiveWith) +
                           " does not name it back");
        }
        // The tests below are independent, so one box can give several faults. The first source
        // column is required for every computation, hooks included; further empty ones are skipped
        // by Expect.
        if (box.kind == BoxKind::Computed) {
            if (box.compute == Computation::None || box.from[0].empty())
                faults.Add(where + ": a computed box without its computation");
            if (box.compute == Computation::Hook && form.hooks == nullptr)
                faults.Add(where + ": a box computed by the form's hooks on a form without hooks");
            if (box.compute == Computation::CodeText && box.codeTexts.empty())
                faults.Add(where + ": a box computed from a code without its texts");
            for (const std::string_view from : box.from) faults.Expect(faults.Returns(), where, from);
        }
        if (box.kind == BoxKind::ClientColumn) {
            // The missing name is reported here because Expect takes an empty name as nothing to
            // check.
            if (box.clientColumn.empty()) faults.Add(where + ": a client-column box without its column");
            faults.Expect(faults.Client(), where, box.clientColumn);
        }
        // Applies to boxes of every kind, as each may be shown depending on the client.
        faults.ExpectCondition(where, box.shownWhenClient);
    }
}

} // namespace

// Collects all faults instead of stopping at the first: the missing return table, then text
// import, second address and boxes in the form's order. An empty result means that none was found.
std::vector<std::string> DescriptionColumnFaults(const FormDescription& form) {
    ColumnFaults faults(form);
    CheckTextImport(form, faults);
    CheckSecondAddress(form, faults);
    CheckBoxExtras(form, faults);
    return faults.Take();
}

std::vector<std::string> CaptionsCutAt(const FormDescription& form, double scale) {
    // Measured as a display at `scale` draws it: the font's pixels and the
    // box's width both times `scale`, on a device at the design resolution.
    QImage device(1, 1, QImage::Format_RGB32);
    // Font metrics turn points into pixels by the device's resolution, so it is fixed here;
    // otherwise the result would vary with the machine's display.
    device.setDotsPerMeterX(kDesignDotsPerMetre);
    device.setDotsPerMeterY(kDesignDotsPerMetre);
    // The same font as MakeFormBox starts from, so that the measurement matches what the boxes
    // paint.
    const platform::ui::FontChoice captionFont = FormBoxCaptionFont();
    std::vector<std::string> cut;
    for (const Box& box : form.boxes) {
        // Only the caption's first line is measured, and a caption whose first line is empty is
        // passed over.
        const std::string_view line = box.caption.substr(0, box.caption.find('\n'));
        if (line.empty()) continue;
        // A box too narrow for any text leaves the caption at the smallest
        // size its fitting reaches.
        const int points = FitCaption(line, captionFont, 0).PointSize;
        QFont font = MetricFont(captionFont);
        // Turns scaled pixels back into points. At 96 pixels per inch, a font of 9 pixels at scale
        // 1.5 gives 9 * 1.5 * 72 / 96 = 10.125 points, which measure 13.5 pixels on the device.
        // The fraction is kept, as rounding would shift the width.
        font.setPointSizeF(FontPixelHeight(points) * scale * 72.0 / kDesignPixelsPerInch);
        const qreal width = QFontMetricsF(font, &device).horizontalAdvance(platform::ui::ToQString(line));
        // A text exactly as wide as the box counts as cut: a box 100 wide at scale 1.5 has 150
        // pixels, and a line of 150 is reported.
        if (width >= box.at.width * scale) cut.emplace_back(line);
    }
    return cut;
}

} // namespace formkit
