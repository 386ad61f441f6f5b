// FilerPagePart: a page of the filer edit window (TqlClient) that keeps its
// own controls and logic because its data lives outside the filer's Client
// row or reaches every filer: the State ID, ALE Group and Customize pages.
// The window makes each part over the page's empty widget after the other
// pages are built, tells it when the page becomes the current one, and
// focuses its FocusTarget when a form window's request opens the page.
// Qt's user-interface thread only.
#pragma once

class QWidget;

namespace clients {

class FilerPagePart {
public:
    virtual ~FilerPagePart() = default;
    FilerPagePart() = default;
    FilerPagePart(const FilerPagePart&) = delete;
    FilerPagePart& operator=(const FilerPagePart&) = delete;

    // The page became the current one.
    virtual void Entered() {}
    // The control a page request focuses; nullptr: the page control.
    virtual QWidget* FocusTarget() = 0;
};

} // namespace clients
