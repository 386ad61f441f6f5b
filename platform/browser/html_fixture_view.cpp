// HtmlFixtureView: navigation over the page set, the history and the events
// in a browser's order.
#include "platform/browser/html_fixture_view.h"

#include <utility>

namespace platform::browser {
namespace {

// Plays a browser over a map from address to HTML text. Navigate, GoBack, GoForward and Reload
// first settle the history and position, then hand the address to Load, which swaps the document,
// records the address and fires the events; Submit goes through Navigate. position_ is the index
// of the current history entry and has no meaning while the history is empty, so that is tested
// first.
constexpr std::string_view kHtmlFixtureNotFound =
    "<html><head><title>Page not found</title></head><body></body></html>";

} // namespace

HtmlFixtureView::HtmlFixtureView(std::map<std::string, std::string, std::less<>> pages) : pages_(std::move(pages)) {}

HtmlFixtureView::~HtmlFixtureView() = default;

void HtmlFixtureView::SetPage(std::string_view url, std::string_view html) {
    pages_.insert_or_assign(std::string(url), std::string(html));
}

void HtmlFixtureView::Load(const std::string& url) {
    // The page being left is still the document while the owner hears of it.
    if (events_.BeforeNavigate && document_) events_.BeforeNavigate(url);
    const auto page = pages_.find(url);
    // Replacing the document destroys the old tree with its forms and elements, so pointers
    // obtained from it end here.
    document_ = std::make_unique<HtmlDocument>(page == pages_.end() ? kHtmlFixtureNotFound : page->second);
    url_ = url;
    busy_ = false;
    loaded_.push_back(url);
    if (events_.NavigateComplete) events_.NavigateComplete(url);
    if (events_.ProgressChanged) events_.ProgressChanged(0, 100);
    if (events_.TitleChanged) events_.TitleChanged(document_->Title());
    if (events_.DocumentComplete) events_.DocumentComplete(url);
}

void HtmlFixtureView::Navigate(std::string_view url) {
    const std::string target(url);
    // Drops the entries ahead of the current one: after a, b, c and one step back, navigating to d
    // leaves a, b, d.
    if (!history_.empty()) history_.resize(position_ + 1);
    history_.push_back(target);
    position_ = history_.size() - 1;
    Load(target);
}

bool HtmlFixtureView::GoForward() {
    if (history_.empty() || position_ + 1 >= history_.size()) return false;
    ++position_;
    Load(history_[position_]);
    return true;
}

bool HtmlFixtureView::GoBack() {
    if (history_.empty() || position_ == 0) return false;
    --position_;
    Load(history_[position_]);
    return true;
}

bool HtmlFixtureView::Reload() {
    if (history_.empty()) return false;
    Load(history_[position_]);
    return true;
}

bool HtmlFixtureView::Print() {
    if (!document_) return false;
    ++printCount_;
    return true;
}

bool HtmlFixtureView::Submit(int32_t index) {
    if (!document_) return false;
    const std::string action = document_->FormAction(index);
    // FormAction already answers empty text for a negative index, so the empty test covers that
    // case too.
    if (index >= document_->FormCount() || action.empty()) return false;
    Navigate(action);
    return true;
}

std::string HtmlFixtureView::Html() const { return document_ ? document_->Html() : std::string(); }

std::string HtmlFixtureView::Title() const { return document_ ? document_->Title() : std::string(); }

} // namespace platform::browser
