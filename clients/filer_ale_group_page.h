// The ALE Group page of the filer edit window: the other members of the
// filer's aggregated ALE group (ALEGroup rows), and the record dialog that
// adds, changes and deletes them.
// Qt's user-interface thread only.
#pragma once

#include "clients/filer_page_part.h"

class QWidget;

namespace clients {

class TqlClient;

class FilerAleGroupPage final : public FilerPagePart {
public:
    // Builds the page's controls into `page`; `window` outlives the part.
    FilerAleGroupPage(TqlClient& window, QWidget& page);
    ~FilerAleGroupPage() override;

    QWidget* FocusTarget() override;

private:
    TqlClient& window_;
    QWidget& page_;
};

} // namespace clients
