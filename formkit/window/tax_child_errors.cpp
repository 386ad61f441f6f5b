// TTaxChild::DataSetEditError (see tax_child.h): the edit, post and delete
// error handler of the window's return table, where the locks and changes
// of other users show. It answers as the data module's shared handler does,
// with the window's caption on its messages, and a record another user
// deleted closes and reopens the table; a save whose wait for another
// user the user cancelled is told as not saved, and another refused save
// or delete is told in the system's own words for a return.
#include "formkit/window/tax_child.h"

#include "datamodel/data_module.h"
#include "datamodel/shared_table_events.h"
#include "formkit/window/form_host.h"
#include "platform/widgets/qt_text.h"

#include <string>

namespace formkit {

void TTaxChild::DataSetEditError(platform::TDataSet& dataSet, platform::EDatabaseError& error,
                                 platform::TDataAction& action) {
    const std::string caption = platform::ui::FromQString(windowTitle());
    datamodel::AnswerDataSetConflict(dataSet, error, action, services_.Desktop.dialogs, services_.MainWindow,
                                     refreshing_, {caption, true, {}, &services_.DataModule.LockWaitNotice(), true});
}

} // namespace formkit
