// The texts a generated report prints, line by line, for the report tests
// of the form windows: the text items of each page grouped by their top,
// left to right, each trimmed of blanks, joined by " | ".
#pragma once

#include "report/generated_page.h"

#include <algorithm>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace formkit::testing {

inline std::vector<std::string> PrintedReportLines(const std::vector<report::GeneratedPage>& pages) {
    std::vector<std::string> lines;
    for (const report::GeneratedPage& page : pages) {
        std::map<double, std::vector<const report::TextPrimitive*>> rows;
        for (const report::PagePrimitive& item : page.Items)
            if (const auto* text = std::get_if<report::TextPrimitive>(&item)) rows[text->Top].push_back(text);
        for (auto& [top, texts] : rows) {
            std::sort(texts.begin(), texts.end(),
                      [](const report::TextPrimitive* a, const report::TextPrimitive* b) { return a->Left < b->Left; });
            std::string line;
            for (const report::TextPrimitive* text : texts) {
                std::string part = text->Text;
                part.erase(0, part.find_first_not_of(' '));
                part.erase(part.find_last_not_of(' ') + 1);
                line += (line.empty() ? "" : " | ") + part;
            }
            lines.push_back(line);
        }
    }
    return lines;
}

} // namespace formkit::testing
