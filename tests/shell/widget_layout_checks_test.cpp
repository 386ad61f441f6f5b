// The layout checks the window pictures rely on (tests/support/
// widget_layout_checks.h) find each fault a person would notice in a small
// window built with it, name the widget, and stay quiet on a window laid
// out properly. Run at both display scales with the pictures.
#include "tests/support/widget_layout_checks.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <string>
#include <vector>

namespace {

// A window laid out by its layouts: a group box with a check box and an
// edit, a word-wrapped label, a stack of two pages and a button.
void BuildTidyWindow(QDialog& window) {
    auto* layout = new QVBoxLayout(&window);
    auto* box = new QGroupBox(QStringLiteral(" Password required "), &window);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->addWidget(new QCheckBox(QStringLiteral("Show Tips on Startup"), box));
    boxLayout->addWidget(new QLineEdit(box));
    layout->addWidget(box);
    auto* wrapped = new QLabel(QStringLiteral("A sentence long enough to wrap over more than one line of the "
                                              "window, as the tips of the day do."),
                               &window);
    wrapped->setWordWrap(true);
    layout->addWidget(wrapped);
    auto* pages = new QStackedWidget(&window);
    pages->addWidget(new QLabel(QStringLiteral("First page"), pages));
    pages->addWidget(new QLabel(QStringLiteral("Second page"), pages));
    layout->addWidget(pages);
    layout->addWidget(new QPushButton(QStringLiteral("&Next Tip"), &window));
}

QWidget& TidyChild(QDialog& window, const char* text) {
    for (auto* label : window.findChildren<QLabel*>())
        if (label->text() == QLatin1String(text)) return *label;
    for (auto* button : window.findChildren<QAbstractButton*>())
        if (button->text() == QLatin1String(text)) return *button;
    for (auto* box : window.findChildren<QGroupBox*>())
        if (box->title() == QLatin1String(text)) return *box;
    ADD_FAILURE() << "no widget " << text;
    return window;
}

// Places `widget` by hand, outside any layout.
void PlaceByHand(QWidget& widget, QRect where) {
    if (QWidget* parent = widget.parentWidget(); parent != nullptr && parent->layout() != nullptr)
        parent->layout()->removeWidget(&widget);
    widget.setGeometry(where);
}

struct FaultCase {
    const char* name;
    // Spoils the tidy window after it was shown.
    std::function<void(QDialog&)> spoil;
    // Text every reported fault line of the case must show.
    std::vector<std::string> expected;
};

TEST(LayoutChecksTest, FindEachFaultAndNameTheWidget) {
    const std::vector<FaultCase> cases = {
        {"two captions drawn over each other",
         [](QDialog& w) {
             auto* first = new QLabel(QStringLiteral("Name:"), &w);
             auto* second = new QLabel(QStringLiteral("City:"), &w);
             first->setObjectName(QStringLiteral("lbName"));
             first->setGeometry(200, 10, 60, 20);
             second->setGeometry(230, 15, 60, 20);
             first->show();
             second->show();
         },
         {"QLabel 'lbName' overlaps QLabel \"City:\""}},
        {"a button narrower than its caption",
         [](QDialog& w) {
             auto* button = new QPushButton(QStringLiteral("Electronic Reporting"), &w);
             button->setObjectName(QStringLiteral("sbMagMedia"));
             PlaceByHand(*button, QRect(250, 10, 40, 30));
             button->show();
         },
         {"QPushButton 'sbMagMedia' text is cut"}},
        {"a check box whose caption runs past its edge",
         [](QDialog& w) { PlaceByHand(TidyChild(w, "Show Tips on Startup"), QRect(8, 20, 40, 20)); },
         {"QCheckBox \"Show Tips on Startup\" text is cut"}},
        {"a single-line caption narrower than its text",
         [](QDialog& w) {
             auto* label = new QLabel(QStringLiteral("Reporting Year 2024"), &w);
             label->setGeometry(250, 60, 30, 20);
             label->show();
         },
         {"QLabel \"Reporting Year 2024\" text is cut"}},
        {"a word-wrapped label lower than its lines",
         [](QDialog& w) {
             QWidget& label = TidyChild(w, "A sentence long enough to wrap over more than one line of the window, as "
                                       "the tips of the day do.");
             label.setMinimumSize(0, 0);
             PlaceByHand(label, QRect(10, 200, 120, 12));
         },
         {"QLabel \"A sentence long enough to wrap over more\" text is cut"}},
        {"a group box narrower than its title",
         [](QDialog& w) {
             QWidget& box = TidyChild(w, " Password required ");
             box.setMinimumSize(0, 0);
             PlaceByHand(box, QRect(10, 10, 30, 60));
         },
         {"QGroupBox \"Password required\""}},
        {"a control beyond the window's edge",
         [](QDialog& w) {
             auto* edit = new QLineEdit(&w);
             edit->setObjectName(QStringLiteral("edTIN"));
             edit->setGeometry(w.width() - 20, 5, 80, 24);
             edit->show();
         },
         {"QLineEdit 'edTIN' lies outside QDialog 'tidy'"}},
        {"a window smaller than its layout",
         [](QDialog& w) {
             w.setMinimumSize(0, 0);
             w.layout()->setSizeConstraint(QLayout::SetNoConstraint);
             w.resize(60, 40);
         },
         {"QDialog 'tidy' is smaller than its layout needs"}},
    };
    {
        QDialog tidy;
        tidy.setObjectName(QStringLiteral("tidy"));
        BuildTidyWindow(tidy);
        tidy.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&tidy));
        const auto faults = qytest::LayoutFaults(tidy);
        EXPECT_TRUE(faults.empty()) << qytest::DescribeFaults(faults);
    }
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        QDialog window;
        window.setObjectName(QStringLiteral("tidy"));
        BuildTidyWindow(window);
        window.resize(320, 260);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        c.spoil(window);
        QCoreApplication::processEvents();
        const std::string report = qytest::DescribeFaults(qytest::LayoutFaults(window));
        for (const std::string& expected : c.expected) EXPECT_NE(report.find(expected), std::string::npos) << report;
    }
}

TEST(LayoutChecksTest, AFaultShowsBothRectangles) {
    QDialog window;
    window.resize(200, 100);
    auto* first = new QLabel(QStringLiteral("A"), &window);
    first->setObjectName(QStringLiteral("first"));
    first->setGeometry(10, 10, 40, 20);
    auto* second = new QLabel(QStringLiteral("B"), &window);
    second->setObjectName(QStringLiteral("second"));
    second->setGeometry(30, 20, 40, 20);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const auto faults = qytest::OverlappingSiblings(window);
    ASSERT_EQ(faults.size(), 1U);
    EXPECT_EQ(faults[0].Describe(), "QLabel 'first' overlaps QLabel 'second': 10,10 40x20 / 30,20 40x20");
}

} // namespace
