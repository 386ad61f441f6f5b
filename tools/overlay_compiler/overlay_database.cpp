// Writing the forms-overlay database: the table, its index and one record
// per image in a new file, then the rename over the target.
#include "tools/overlay_compiler/overlay_database.h"

#include "tools/overlay_compiler/layout_error.h"

#include "datamodel/data_module.h"
#include "engine/access/database.h"
#include "engine/access/table.h"
#include "platform/dataset/binary_fields.h"
#include "platform/files/replacing_file_writer.h"
#include "platform/text/ansi_case.h"

#include <set>
#include <string>

namespace overlay {
namespace {

constexpr const char* kOverlayDatabaseName = "OverlayCompilerOutput";

void OverlayCheckIds(std::span<const CompiledImage> images) {
    std::set<std::string> ids;
    for (const CompiledImage& image : images) {
        if (!ids.insert(platform::AnsiUpperCase(image.Id)).second)
            throw ELayoutError("image id '" + image.Id + "' given twice");
    }
}

void OverlayFill(std::span<const CompiledImage> images) {
    zod::TZODTable forms;
    forms.SetDatabaseName(kOverlayDatabaseName);
    forms.SetTableName("Forms");
    forms.FieldDefs().Add("FORMID", platform::ftString, 10);
    forms.FieldDefs().Add("EMF", platform::ftBlob);
    forms.CreateTable();
    forms.AddIndex("IX_FORMID", "FORMID", platform::ixPrimary | platform::ixUnique);
    forms.Open();
    for (const CompiledImage& image : images) {
        forms.Append();
        forms.FieldByName("FORMID").SetAsString(image.Id);
        dynamic_cast<platform::TBlobField&>(forms.FieldByName("EMF")).SetAsBytes(image.Bytes);
        forms.Post();
    }
    forms.Close();
}

} // namespace

void WriteOverlayDatabase(std::span<const CompiledImage> images, const std::string& target) {
    OverlayCheckIds(images);
    const std::string work = target + ".new";
    zod::TZODDatabase database;
    database.SetDatabaseName(kOverlayDatabaseName);
    database.SetDatabaseFileName(work);
    database.Password = std::string(datamodel::kCurrentYearPassword);
    database.Exclusive = true;
    database.SilentMode = true;
    database.DeleteDatabase();
    try {
        database.CreateDatabase();
        database.Open();
        OverlayFill(images);
        database.Close();
    } catch (...) {
        database.Close();
        database.DeleteDatabase();
        throw;
    }
    platform::ReplaceFileWith(work, target);
}

} // namespace overlay
