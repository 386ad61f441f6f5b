// The State ID page of the filer edit window: the filer's state
// identification numbers, one Csid row per state, with the Iowa business
// eFile number.
// Qt's user-interface thread only.
#pragma once

#include "clients/filer_page_part.h"

class QWidget;

namespace clients {

class TqlClient;

class FilerStateIdPage final : public FilerPagePart {
public:
    // Builds the page's controls into `page`; `window` outlives the part.
    FilerStateIdPage(TqlClient& window, QWidget& page);
    ~FilerStateIdPage() override;

    void Entered() override;
    QWidget* FocusTarget() override;
    // "Save" and "Delete" as the state, the id text and the filer's rows
    // allow.
    void UpdateButtons();
    // The Iowa BEN label and edit: enabled only for "IA".
    void UpdateIowaBen();

private:
    TqlClient& window_;
    QWidget& page_;
};

} // namespace clients
