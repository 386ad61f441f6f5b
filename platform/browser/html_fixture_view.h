// HtmlFixtureView: a WebView over a fixed set of pages (address -> HTML
// text), for tests and headless runs. It navigates as a browser does: the
// events fire in a browser's order (BeforeNavigate while the old page is
// still the document, then NavigateComplete, TitleChanged,
// DocumentComplete), the history goes back and forward, and the document
// of the current page is kept across reads and writes until the next
// navigation, so that what a test "types" into a field is what the owner
// reads before the page is left. An address without a page shows an empty
// page titled "Page not found".
//
// It has no widget of its own (Widget() answers nullptr); a subclass may
// give it one. One thread.
#pragma once

#include "platform/browser/html_document.h"
#include "platform/browser/web_page.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::browser {

class HtmlFixtureView : public WebView {
public:
    explicit HtmlFixtureView(std::map<std::string, std::string, std::less<>> pages = {});
    ~HtmlFixtureView() override;
    HtmlFixtureView(const HtmlFixtureView&) = delete;
    HtmlFixtureView& operator=(const HtmlFixtureView&) = delete;

    // Adds or replaces the page at `url` (the page shown now keeps its
    // document until it is loaded again).
    void SetPage(std::string_view url, std::string_view html);

    QWidget* Widget() override { return nullptr; }
    bool Alive() const override { return alive_; }
    void SetEvents(WebViewEvents events) override { events_ = std::move(events); }
    void Navigate(std::string_view url) override;
    bool GoForward() override;
    bool GoBack() override;
    bool Reload() override;
    void Stop() override { busy_ = false; }
    bool Busy() const override { return busy_; }
    WebDocument* Document() override { return document_.get(); }
    std::string Url() const override { return url_; }
    bool Print() override;

    // ---- What a test sets or reads.
    // The control loses its window (Alive() false from then on).
    void Kill() { alive_ = false; }
    // Pretends a page is still loading until Stop() or the next load.
    void SetBusy(bool busy) { busy_ = busy; }
    // Submits form `index` of the page: navigates to its action (resolved
    // against nothing: the action is an address of the page set). False
    // when there is no such form or it has no action.
    bool Submit(int32_t index);
    // The page asks for a new window: whether the owner lets it open (true
    // when the owner does not answer).
    bool RequestNewWindow() { return !events_.NewWindowRequested || events_.NewWindowRequested(); }
    // The shown page's HTML with every value written into it; empty
    // before the first page.
    std::string Html() const;
    // The shown page's title.
    std::string Title() const;
    // How often Print() printed a page.
    int32_t PrintCount() const noexcept { return printCount_; }
    // Every address loaded, in order (also going back, forward, reloading).
    const std::vector<std::string>& Loaded() const noexcept { return loaded_; }

private:
    // Leaves the current page for `url` and loads it (the history is the
    // caller's).
    void Load(const std::string& url);

    std::map<std::string, std::string, std::less<>> pages_;
    WebViewEvents events_;
    std::unique_ptr<HtmlDocument> document_;
    std::string url_;
    std::vector<std::string> history_;
    size_t position_ = 0;
    std::vector<std::string> loaded_;
    bool alive_ = true;
    bool busy_ = false;
    int32_t printCount_ = 0;
};

} // namespace platform::browser
