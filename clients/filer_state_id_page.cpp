// The State ID page of the filer edit window (see filer_state_id_page.h).
#include "clients/filer_state_id_page.h"

#include "clients/filer_window.h"

namespace clients {

FilerStateIdPage::FilerStateIdPage(TqlClient& window, QWidget& page) : window_(window), page_(page) {}

FilerStateIdPage::~FilerStateIdPage() = default;

void FilerStateIdPage::Entered() {}

QWidget* FilerStateIdPage::FocusTarget() { return nullptr; }

void FilerStateIdPage::UpdateButtons() {}

void FilerStateIdPage::UpdateIowaBen() {}

} // namespace clients
