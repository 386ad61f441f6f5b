// ReportPrinter and its Generation: the banded walk over the data set that
// fills device-independent pages.
//
// Generation phases, advanced one unit at a time by Advance():
//   FirstPage  begins page 1 (page header, column header)
//   Records    one record per unit: group footers and headers of the
//              groups whose column changed, the detail band and its
//              children; a report without data prints one record
//   Ending     the open groups' footers, the summary, the last page
//   Done       Status Finished
// Invariants:
//   1. A page is open (page_ filled, pageOpen_) from BeginPage to EndPage;
//      pages_ holds complete pages only.
//   2. atTop_ is true while nothing but the page and column headers is on
//      the open page; a band never begins a new page while it holds.
//   3. Totals grow only when a detail band prints, after its page is
//      settled, so a page footer counts the records on and before its page.
#include "report/report_printer.h"

#include "platform/base/format.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/text/ansi_case.h"
#include "report/aggregate_expression.h"
#include "report/element_text.h"
#include "report/number_mask.h"
#include "report/report_column.h"
#include "report/report_context.h"
#include "report/running_totals.h"

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>

namespace report {

namespace {

// Room a band may overrun by and still fit (rounding of summed heights).
constexpr double kFitTolerance = 1e-6;

// The height of a band with all of its children.
double BandTreeHeight(const ReportBand& band) {
    double height = band.Height;
    for (const ReportBand& child : band.Children) height += BandTreeHeight(child);
    return height;
}

const ReportBand* FindBand(const std::vector<ReportBand>& bands, std::string_view name) {
    for (const ReportBand& band : bands) {
        if (platform::AnsiSameText(band.Name, name)) return &band;
        if (const ReportBand* child = FindBand(band.Children, name)) return child;
    }
    return nullptr;
}

template <typename Visit>
void ForEachElement(const std::vector<ReportBand>& bands, const Visit& visit) {
    for (const ReportBand& band : bands) {
        for (const ReportElement& element : band.Elements) visit(element);
        ForEachElement(band.Children, visit);
    }
}

} // namespace

class ReportPrinter::Generation final : public ReportContext {
public:
    Generation(ReportPrinter& owner, ReportDefinition definition, platform::TDataSet* data, Clock clock)
        : owner_(owner), definition_(std::move(definition)), data_(data), clock_(std::move(clock)) {
        for (const ReportBand& band : definition_.Bands) {
            switch (band.Kind) {
            case BandKind::PageHeader: pageHeaders_.push_back(&band); break;
            case BandKind::ColumnHeader: columnHeaders_.push_back(&band); break;
            case BandKind::GroupHeader: GroupOf(band.GroupColumn, false).Header = &band; break;
            case BandKind::Detail: details_.push_back(&band); break;
            case BandKind::GroupFooter: GroupOf(band.GroupColumn, true).Footer = &band; break;
            case BandKind::Summary: summaries_.push_back(&band); break;
            case BandKind::PageFooter:
                pageFooters_.push_back(&band);
                pageFooterHeight_ += BandTreeHeight(band);
                break;
            }
        }
    }

    const ReportDefinition& Definition() const { return definition_; }
    ReportStatus Status() const { return status_; }
    const std::vector<GeneratedPage>& Pages() const { return pages_; }
    bool Cancelled() const { return cancelled_; }

    int32_t ProgressPercent() const {
        if (status_ == ReportStatus::Finished) return 100;
        if (recordCount_ <= 0) return 0;
        return static_cast<int32_t>(std::min<int64_t>(100, int64_t{recordsDone_} * 100 / recordCount_));
    }

    void Cancel() {
        if (status_ == ReportStatus::Finished) return;
        cancelled_ = true;
        if (status_ == ReportStatus::Ready) status_ = ReportStatus::Finished;
    }

    void Start() {
        pages_.clear();
        page_ = GeneratedPage{};
        pageOpen_ = false;
        pageNumber_ = 1;
        phase_ = Phase::FirstPage;
        status_ = ReportStatus::Busy;
        cancelled_ = false;
        newPageRequested_ = false;
        groupsOpen_ = false;
        recordsDone_ = 0;
        recordCount_ = 0;
        recordsPrinted_ = 0;
        progressReported_ = 0;
        try {
            system_.Date = clock_.Date ? clock_.Date() : ClockDateText();
            system_.Time = clock_.Time ? clock_.Time() : ClockTimeText();
            system_.Title = definition_.Title;
            system_.DetailNumber = 0;
            if (definition_.BeforeReport) definition_.BeforeReport(*this);
            if (data_ != nullptr) {
                if (!data_->Active()) data_->Open();
                data_->First();
                recordCount_ = std::max(0, data_->RecordCount());
            }
            BindColumns();
            empty_ = data_ != nullptr && data_->Eof();
            if (empty_ && !definition_.PrintIfEmpty) Finish();
        } catch (...) {
            Abort();
            throw;
        }
    }

    bool Step() {
        if (status_ == ReportStatus::Ready) Start();
        if (status_ != ReportStatus::Busy) return false;
        try {
            const size_t before = pages_.size();
            while (status_ == ReportStatus::Busy && pages_.size() == before) Advance();
        } catch (...) {
            Abort();
            throw;
        }
        return status_ == ReportStatus::Busy;
    }

    // ReportContext
    platform::TDataSet* Data() override { return data_; }
    int32_t PageNumber() const override { return pageNumber_; }
    int32_t RecordsPrinted() const override { return recordsPrinted_; }
    double PrintedHeight() const override { return printedHeight_; }
    double PageBodyHeight() const override {
        const ReportPageSetup& page = definition_.Page;
        return page.Height - page.TopMargin - page.BottomMargin;
    }
    double BandHeight(std::string_view name) const override {
        const ReportBand* band = FindBand(definition_.Bands, name);
        return band != nullptr ? band->Height : 0.0;
    }
    void RequestNewPage() override { newPageRequested_ = true; }

private:
    enum class Phase : uint8_t { FirstPage, Records, Ending, Done };
    // Flow bands may begin a new page; the page's own bands (headers and
    // footers) print where they stand.
    enum class Placement : uint8_t { Flow, Fixed };

    struct Group {
        std::string Column;
        const ReportBand* Header = nullptr;
        const ReportBand* Footer = nullptr;
        const platform::TField* Field = nullptr;
        std::string Value;
        RunningTotals Totals;
    };

    // An aggregate element bound to the columns of this generation.
    struct BoundAggregate {
        AggregateExpression::Function Kind = AggregateExpression::Function::Count;
        // Position among sumFields_; none without a data set.
        std::optional<size_t> SumIndex;
    };

    // The group of `column`; a footer joins the group its header started.
    Group& GroupOf(const std::string& column, bool footer) {
        for (Group& group : groups_) {
            if (platform::AnsiSameText(group.Column, column) && (footer ? group.Footer : group.Header) == nullptr)
                return group;
        }
        groups_.push_back(Group{});
        groups_.back().Column = column;
        return groups_.back();
    }

    // Resolves the columns of the field elements, the groups and the SUMs
    // against the data set as it is open now, makes the totals for them,
    // and checks the system data names, so that a definition's error
    // stops the start before any page.
    void BindColumns() {
        sumFields_.clear();
        aggregates_.clear();
        fieldColumns_.clear();
        const bool bound = data_ != nullptr;
        ForEachElement(definition_.Bands, [&](const ReportElement& element) {
            if (element.Kind == ElementKind::SystemData) SystemDataText(element.Text, system_);
            if (element.Kind == ElementKind::Field && bound)
                fieldColumns_[&element] = &ReportColumn(*data_, element.Text);
            if (element.Kind != ElementKind::Aggregate) return;
            const AggregateExpression expression = AggregateExpression::Parse(element.Text);
            BoundAggregate aggregate{expression.Kind, std::nullopt};
            if (expression.Kind == AggregateExpression::Function::Sum && bound) {
                platform::TField* field = &ReportColumn(*data_, expression.Column);
                auto at = std::find(sumFields_.begin(), sumFields_.end(), field);
                if (at == sumFields_.end()) at = sumFields_.insert(sumFields_.end(), field);
                aggregate.SumIndex = static_cast<size_t>(at - sumFields_.begin());
            }
            aggregates_[&element] = aggregate;
        });
        reportTotals_ = RunningTotals(sumFields_);
        for (Group& group : groups_) {
            group.Field = bound && !group.Column.empty() ? &ReportColumn(*data_, group.Column) : nullptr;
            group.Value.clear();
            group.Totals = RunningTotals(sumFields_);
        }
    }

    void Advance() {
        if (cancelled_) {
            Finish();
            return;
        }
        switch (phase_) {
        case Phase::FirstPage:
            BeginPage();
            phase_ = empty_ ? Phase::Ending : Phase::Records;
            break;
        case Phase::Records:
            if (data_ == nullptr) {
                PrintRecord();
                recordsDone_ = 1;
                phase_ = Phase::Ending;
            } else if (data_->Eof()) {
                phase_ = Phase::Ending;
            } else {
                PrintRecord();
                data_->Next();
                ++recordsDone_;
                ReportProgress();
            }
            break;
        case Phase::Ending:
            CloseGroups();
            for (const ReportBand* band : summaries_) PrintBand(*band, reportTotals_, Placement::Flow);
            Finish();
            break;
        case Phase::Done: break;
        }
    }

    void ReportProgress() {
        const int32_t percent = ProgressPercent();
        if (percent <= progressReported_) return;
        progressReported_ = percent;
        if (owner_.OnProgress) owner_.OnProgress(percent);
    }

    // Ends the generation: the open page is completed and announced once
    // the printer is Finished, so that the announcement finds it so.
    void Finish() {
        const bool lastPage = pageOpen_;
        if (pageOpen_) EndPage(false);
        status_ = ReportStatus::Finished;
        phase_ = Phase::Done;
        if (progressReported_ < 100) {
            progressReported_ = 100;
            if (owner_.OnProgress) owner_.OnProgress(100);
        }
        if (lastPage && owner_.OnPageAvailable) owner_.OnPageAvailable(static_cast<int32_t>(pages_.size()));
    }

    // After an error: the pages complete so far stay, the open one goes.
    void Abort() {
        pageOpen_ = false;
        page_ = GeneratedPage{};
        status_ = ReportStatus::Finished;
        phase_ = Phase::Done;
    }

    // ---- Records and groups ---------------------------------------------

    void PrintRecord() {
        if (data_ != nullptr) BreakGroups();
        if (details_.empty()) {
            CountDetail();
            return;
        }
        bool counted = false;
        const std::function<void()> count = [&] {
            if (counted) return;
            counted = true;
            CountDetail();
        };
        for (const ReportBand* band : details_) PrintBand(*band, reportTotals_, Placement::Flow, &count);
    }

    void CountDetail() {
        ++recordsPrinted_;
        system_.DetailNumber = recordsPrinted_;
        if (data_ == nullptr) {
            reportTotals_.CountRecord();
            return;
        }
        reportTotals_.AddCurrentRecord();
        for (Group& group : groups_) group.Totals.AddCurrentRecord();
    }

    std::string GroupValue(const Group& group) const {
        return group.Field != nullptr ? group.Field->AsString() : std::string();
    }

    // Closes the groups from the outermost whose column changed inwards
    // and opens them again on the current record.
    void BreakGroups() {
        size_t changed = groups_.size();
        for (size_t i = 0; i < groups_.size(); ++i) {
            if (!groupsOpen_ || GroupValue(groups_[i]) != groups_[i].Value) {
                changed = i;
                break;
            }
        }
        if (changed == groups_.size()) return;
        if (groupsOpen_) {
            for (size_t i = groups_.size(); i-- > changed;) PrintGroupFooter(groups_[i]);
        }
        groupsOpen_ = true;
        for (size_t i = changed; i < groups_.size(); ++i) {
            Group& group = groups_[i];
            group.Value = GroupValue(group);
            group.Totals.Reset();
            if (group.Header != nullptr) PrintBand(*group.Header, group.Totals, Placement::Flow);
        }
    }

    void CloseGroups() {
        if (!groupsOpen_) return;
        for (size_t i = groups_.size(); i-- > 0;) PrintGroupFooter(groups_[i]);
        groupsOpen_ = false;
    }

    void PrintGroupFooter(Group& group) {
        if (group.Footer != nullptr) PrintBand(*group.Footer, group.Totals, Placement::Flow);
    }

    // ---- Pages and bands ------------------------------------------------

    void BeginPage() {
        const ReportPageSetup& setup = definition_.Page;
        page_ = GeneratedPage{setup.Width, setup.Height, {}};
        pageOpen_ = true;
        pageNumber_ = static_cast<int32_t>(pages_.size()) + 1;
        y_ = setup.TopMargin;
        printedHeight_ = 0;
        for (const ReportBand* band : pageHeaders_) PrintBand(*band, reportTotals_, Placement::Fixed);
        for (const ReportBand* band : columnHeaders_) PrintBand(*band, reportTotals_, Placement::Fixed);
        atTop_ = true;
    }

    // Prints the page footers at the foot of the page and completes it.
    void EndPage(bool announce) {
        y_ = FooterTop();
        for (const ReportBand* band : pageFooters_) PrintBand(*band, reportTotals_, Placement::Fixed);
        pages_.push_back(std::move(page_));
        page_ = GeneratedPage{};
        pageOpen_ = false;
        if (announce && owner_.OnPageAvailable) owner_.OnPageAvailable(static_cast<int32_t>(pages_.size()));
    }

    double FooterTop() const {
        const ReportPageSetup& setup = definition_.Page;
        return setup.Height - setup.BottomMargin - pageFooterHeight_;
    }

    // Prints `band` (when its BeforePrint agrees) and then its children;
    // `onPrint` runs once the band's page is settled, before its elements.
    // Answers whether the band printed.
    bool PrintBand(const ReportBand& band, RunningTotals& scope, Placement placement,
                   const std::function<void()>* onPrint = nullptr) {
        if (band.BeforePrint && !band.BeforePrint(*this)) {
            newPageRequested_ = false;
            return false;
        }
        if (placement == Placement::Flow) {
            const bool newPage =
                band.ForceNewPage || newPageRequested_ || y_ + band.Height > FooterTop() + kFitTolerance;
            newPageRequested_ = false;
            if (newPage && !atTop_) {
                EndPage(true);
                BeginPage();
            }
        } else {
            newPageRequested_ = false;
        }
        if (onPrint != nullptr) (*onPrint)();
        PrintElements(band, scope);
        if (placement == Placement::Flow) atTop_ = false;
        if (band.AfterPrint) band.AfterPrint(*this);
        for (const ReportBand& child : band.Children) PrintBand(child, scope, placement);
        return true;
    }

    void PrintElements(const ReportBand& band, const RunningTotals& scope) {
        const double left = definition_.Page.LeftMargin;
        const double top = y_;
        for (const ReportElement& element : band.Elements) {
            ElementPrint print{ElementText(element, scope), element.Font, true};
            if (element.BeforePrint) element.BeforePrint(*this, print);
            if (!print.Visible) continue;
            const double x = left + element.Left;
            const double y = top + element.Top;
            switch (element.Kind) {
            case ElementKind::HorizontalLine: {
                const double middle = y + element.Height / 2;
                page_.Items.emplace_back(LinePrimitive{x, middle, x + element.Width, middle, element.PenWidth});
                break;
            }
            case ElementKind::VerticalLine: {
                const double middle = x + element.Width / 2;
                page_.Items.emplace_back(LinePrimitive{middle, y, middle, y + element.Height, element.PenWidth});
                break;
            }
            case ElementKind::Frame:
                page_.Items.emplace_back(FramePrimitive{x, y, element.Width, element.Height, element.PenWidth});
                break;
            default:
                if (!print.Text.empty()) {
                    page_.Items.emplace_back(TextPrimitive{x, y, element.Width, element.Height, std::move(print.Text),
                                                           std::move(print.Font), element.Alignment});
                }
                break;
            }
        }
        y_ += band.Height;
        printedHeight_ += band.Height;
    }

    std::string ElementText(const ReportElement& element, const RunningTotals& scope) {
        switch (element.Kind) {
        case ElementKind::Label: return element.Prefix + element.Text;
        case ElementKind::Field:
            if (data_ == nullptr) return element.Prefix;
            return element.Prefix + FieldElementText(*fieldColumns_.at(&element), element.Mask);
        case ElementKind::Aggregate: {
            const BoundAggregate& aggregate = aggregates_.at(&element);
            DecimalNumber value;
            if (aggregate.Kind == AggregateExpression::Function::Count)
                value = DecimalNumber::FromInteger(scope.Count());
            else if (aggregate.SumIndex)
                value = scope.Sum(*aggregate.SumIndex);
            return element.Prefix + FormatNumberMask(element.Mask, value);
        }
        case ElementKind::SystemData:
            system_.PageNumber = pageNumber_;
            return element.Prefix + SystemDataText(element.Text, system_);
        case ElementKind::HorizontalLine:
        case ElementKind::VerticalLine:
        case ElementKind::Frame: break;
        }
        return {};
    }

    ReportPrinter& owner_;
    const ReportDefinition definition_;
    platform::TDataSet* const data_;
    const Clock clock_;

    // The definition's bands by kind, in their order (pointers into
    // definition_, which never changes).
    std::vector<const ReportBand*> pageHeaders_;
    std::vector<const ReportBand*> columnHeaders_;
    std::vector<const ReportBand*> details_;
    std::vector<const ReportBand*> summaries_;
    std::vector<const ReportBand*> pageFooters_;
    std::vector<Group> groups_; // outermost first
    double pageFooterHeight_ = 0;

    // One generation.
    ReportStatus status_ = ReportStatus::Ready;
    Phase phase_ = Phase::FirstPage;
    bool cancelled_ = false;
    bool empty_ = false;
    bool groupsOpen_ = false;
    bool newPageRequested_ = false;
    std::vector<platform::TField*> sumFields_;
    std::map<const ReportElement*, BoundAggregate> aggregates_;
    std::map<const ReportElement*, const platform::TField*> fieldColumns_;
    RunningTotals reportTotals_;
    SystemDataValues system_;
    int32_t recordCount_ = 0;
    int32_t recordsDone_ = 0;
    int32_t recordsPrinted_ = 0;
    int32_t progressReported_ = 0;

    // The page being filled.
    std::vector<GeneratedPage> pages_;
    GeneratedPage page_;
    bool pageOpen_ = false;
    bool atTop_ = true;
    int32_t pageNumber_ = 1;
    double y_ = 0;
    double printedHeight_ = 0;
};

// ---- ReportPrinter ----------------------------------------------------------

ReportPrinter::ReportPrinter(ReportDefinition definition, platform::TDataSet* data, Clock clock)
    : generation_(std::make_unique<Generation>(*this, std::move(definition), data, std::move(clock))) {}

ReportPrinter::~ReportPrinter() = default;

const std::string& ReportPrinter::Title() const { return generation_->Definition().Title; }

ReportStatus ReportPrinter::Status() const { return generation_->Status(); }

void ReportPrinter::Start() { generation_->Start(); }

bool ReportPrinter::Step() { return generation_->Step(); }

void ReportPrinter::GenerateAll() {
    Start();
    while (Step()) {
    }
}

int32_t ReportPrinter::PageCount() const { return static_cast<int32_t>(generation_->Pages().size()); }

const GeneratedPage& ReportPrinter::Page(int32_t number) const {
    if (number < 1 || number > PageCount())
        throw std::out_of_range(platform::Format("Report page %d does not exist", number));
    return generation_->Pages()[static_cast<size_t>(number - 1)];
}

const std::vector<GeneratedPage>& ReportPrinter::Pages() const { return generation_->Pages(); }

int32_t ReportPrinter::ProgressPercent() const { return generation_->ProgressPercent(); }

void ReportPrinter::Cancel() { generation_->Cancel(); }

bool ReportPrinter::Cancelled() const { return generation_->Cancelled(); }

} // namespace report
