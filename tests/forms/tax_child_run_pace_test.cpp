// What a long run costs the form window apart from its work: the main
// window's meter is drawn at most once per 50 ms of the clock and ends on
// the exact count, with the mouse pointer left where the user put it; the
// notes button's picture is made once, not read again for every record,
// and is not touched for the records a run reads with the window's
// controls suspended.
#include "tests/formkit/tax_child_fixture.h"

#include "formkit/window/meter_pace.h"
#include "shell/main_window/main_window.h"
#include "shell/menu_images.h"
#include "tests/formkit/stored_returns.h"
#include "tests/shell/window_screenshot.h"

#include <QAbstractButton>
#include <QCursor>
#include <QObject>
#include <QPoint>
#include <QProgressBar>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace formkit::testing {
namespace {

constexpr const char* kPaceNecTable = "T0NEACME";

class RunPaceTest : public TaxChildTest {
protected:
    // The 1099-NEC window over `count` returns, every other one with notes,
    // on the first.
    TTaxChild& OpenNec(int count) {
        Start();
        TTaxChild* form = Open(kFormNEC);
        if (form == nullptr) throw std::logic_error("no 1099-NEC window");
        std::vector<ReturnValues> returns;
        for (int i = 0; i < count; ++i)
            returns.push_back({{"TINType", "SSN"},
                               {"TIN", std::to_string(412345600 + i)},
                               {"Name1", "PAYEE " + std::to_string(i)},
                               {"Notes", i % 2 == 0 ? "called" : ""}});
        InsertStoredReturns(kPaceNecTable, kClient, returns);
        form->ReturnTable().Refresh();
        form->ReturnTable().First();
        return *form;
    }
};

TEST_F(RunPaceTest, TheMeterIsDrawnAtMostEvery50MsAndEndsOnTheExactCount) {
    TTaxChild& form = OpenNec(0);
    const QProgressBar& meter = window_->Meter();
    const struct {
        int parts;
        int millisecondsPerPart;
        int mostDraws;
    } cases[] = {
        // 2,000 parts over 1 s: the first, one per 50 ms, the last.
        {2000, 0, 2}, {2000, 1, 2000 / 50 + 2}, {30, 100, 30}, {1, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.parts) + " parts, " + std::to_string(c.millisecondsPerPart) + " ms each");
        QCursor::setPos(QPoint(7, 9));
        const QPoint pointer = QCursor::pos();
        form.StartMainMeter(c.parts);
        int draws = 0;
        int lastDrawnAt = -1000;
        int shortestGap = 1000;
        int elapsed = 0;
        const QMetaObject::Connection drawn = QObject::connect(&meter, &QProgressBar::valueChanged, [&](int value) {
            if (value == 0) return;
            ++draws;
            if (value != c.parts) shortestGap = std::min(shortestGap, elapsed - lastDrawnAt);
            lastDrawnAt = elapsed;
        });
        for (int part = 0; part < c.parts; ++part) {
            clock_.Advance(c.millisecondsPerPart);
            elapsed += c.millisecondsPerPart;
            form.StepMainMeter();
        }
        QObject::disconnect(drawn);
        EXPECT_EQ(meter.value(), c.parts) << "the run ends on its exact count";
        EXPECT_LE(draws, c.mostDraws);
        EXPECT_GE(shortestGap, static_cast<int>(kMeterPaceMilliseconds)) << "drawn again within 50 ms";
        EXPECT_EQ(QCursor::pos(), pointer) << "the pointer stays where the user put it";
    }
    shell::testing::ExpectWindowLooksRight(*window_, "run_pace_meter");
}

TEST_F(RunPaceTest, TheNotesPictureIsMadeOnceAndLeftAloneDuringARun) {
    TTaxChild& form = OpenNec(40);
    auto* notes = form.findChild<QAbstractButton*>(QStringLiteral("sbNotes"));
    ASSERT_NE(notes, nullptr);
    platform::TDataSet& returns = form.GetDataSet();
    ASSERT_EQ(notes->property("imageIndex").toInt(), 86) << "the first return has notes";
    const qint64 withNotes = notes->icon().cacheKey();

    // Browsing: the picture follows the return, each the same icon again.
    const int made = shell::MenuImagesMade();
    returns.Next();
    ASSERT_EQ(notes->property("imageIndex").toInt(), 14);
    const qint64 withoutNotes = notes->icon().cacheKey();
    for (int i = 2; i < 40; ++i) {
        returns.Next();
        EXPECT_EQ(notes->icon().cacheKey(), i % 2 == 0 ? withNotes : withoutNotes) << "return " << i;
    }
    EXPECT_LE(shell::MenuImagesMade() - made, 1) << "each picture made once";

    // A run over the window's table suspends its controls: the button keeps
    // the picture of the user's return.
    returns.First();
    returns.DisableControls();
    for (returns.Next(); !returns.Eof(); returns.Next()) {
        EXPECT_EQ(notes->property("imageIndex").toInt(), 86);
        EXPECT_EQ(notes->icon().cacheKey(), withNotes);
    }
    returns.First();
    returns.EnableControls();
    EXPECT_EQ(notes->property("imageIndex").toInt(), 86);
    shell::testing::ExpectWindowLooksRight(form, "run_pace_notes");
}

} // namespace
} // namespace formkit::testing
