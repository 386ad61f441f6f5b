// The Customize page of the filer edit window: the paper layouts of the
// 1099-MISC and 1099-NEC copies for the recipient, whether their
// instructions print, and that choice applied to every filer.
// Qt's user-interface thread only.
#pragma once

#include "clients/filer_page_part.h"

#include <string_view>

class QWidget;

namespace clients {

class TqlClient;

class FilerCustomizePage final : public FilerPagePart {
public:
    // Builds the page's controls into `page`; `window` outlives the part.
    FilerCustomizePage(TqlClient& window, QWidget& page);
    ~FilerCustomizePage() override;

    QWidget* FocusTarget() override;
    // The layouts of 1099-MISC ("") or 1099-NEC ("NEC").
    void SetForm(std::string_view formCode);
    // "Use this setting for all clients" is enabled only while the
    // filer's row is browsing.
    void ClientStateChanged(bool browsing);

private:
    TqlClient& window_;
    QWidget& page_;
};

} // namespace clients
