// TTaxChild's detail rows (see tax_child.h and detail_grid.h): the grid of
// a form whose description has a detail block, under the form's boxes, in
// the order last chosen.
#include "formkit/window/tax_child.h"

#include "datamodel/data_module.h"
#include "datamodel/program_values.h"
#include "engine/access/table.h"
#include "formkit/window/detail_grid.h"
#include "formkit/files/detail_rows.h"
#include "formkit/window/tax_child_frame.h"
#include "platform/dataset/data_set.h"
#include "platform/settings/reg_ini_file.h"
#include "platform/text/ansi_case.h"

#include <algorithm>
#include <exception>
#include <string>

namespace formkit {

void TTaxChild::BuildDetailGrid() {
    if (form_.detail == nullptr) return;
    const int top = std::max(height(), static_cast<int>(form_.frame.height));
    const int width = std::max(this->width(), static_cast<int>(form_.frame.width));
    detailGrid_ = std::make_unique<TDetailGrid>(*form_.detail, *returns_, source_,
                                                DetailTableName(form_, fields_.ClientId), services_.Desktop.dialogs,
                                                services_.Program.PrefConfirmDeletes, *this, top, width);
    setFixedSize(width, top + TDetailGrid::kGridHeight);
    // The status box follows the rows while their record dialog shows,
    // and the return again afterwards.
    detailGrid_->DialogRowsState = [this](const platform::TDataSet* rows) {
        if (!frame_) return;
        if (rows != nullptr) ShowRowsStateInPane(*frame_, rows->State());
        else FrameStateChanged();
    };
    detailGrid_->TruncatingTINs = [this] { return fields_.TruncateTINs; };
    // The order of the rows last chosen in this window.
    try {
        platform::settings::RegIniFile ini(services_.Desktop.settings, kFormsSettingsRoot);
        const std::string index = platform::AnsiUpperCase(ini.ReadString(
            kFormsSettingsSection, className_ + std::string(kFormsDetailIndexSuffix), std::string(form_.detail->index)));
        if (!index.empty()) detailGrid_->Table().SetIndexName(index);
    } catch (const std::exception&) {
        // Missing or unreadable settings keep the block's order.
    }
    detailGrid_->Follow();
}

void TTaxChild::DeleteCurrentReturn() {
    if (!detailGrid_) {
        returns_->Delete();
        return;
    }
    detailGrid_->PostPending();
    datamodel::TQLDM& module = services_.DataModule;
    DeleteReturnWithDetails(*form_.detail, *returns_, detailGrid_->Table().GetTableName(),
                            {[&module] { module.StartTransaction(); }, [&module] { module.Commit(); },
                             [&module] { module.Rollback(); }});
    detailGrid_->Follow();
}

} // namespace formkit
