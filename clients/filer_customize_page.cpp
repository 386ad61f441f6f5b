// The Customize page of the filer edit window (see filer_customize_page.h).
#include "clients/filer_customize_page.h"

#include "clients/filer_window.h"

namespace clients {

FilerCustomizePage::FilerCustomizePage(TqlClient& window, QWidget& page) : window_(window), page_(page) {}

FilerCustomizePage::~FilerCustomizePage() = default;

QWidget* FilerCustomizePage::FocusTarget() { return nullptr; }

void FilerCustomizePage::SetForm(std::string_view) {}

void FilerCustomizePage::ClientStateChanged(bool) {}

} // namespace clients
