// The ALE Group page of the filer edit window (see filer_ale_group_page.h).
#include "clients/filer_ale_group_page.h"

#include "clients/filer_window.h"

namespace clients {

FilerAleGroupPage::FilerAleGroupPage(TqlClient& window, QWidget& page) : window_(window), page_(page) {}

FilerAleGroupPage::~FilerAleGroupPage() = default;

QWidget* FilerAleGroupPage::FocusTarget() { return nullptr; }

} // namespace clients
