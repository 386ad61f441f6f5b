// The 1098-F and 1098-T windows' hooks (see f1098eft_hooks.h).
#include "forms/mortgage/f1098eft_hooks.h"

#include "datamodel/program_values.h"
#include "engine/access/table.h"
#include "formkit/window/tax_child.h"
#include "formkit/window/tax_child_services.h"
#include "forms/mortgage/f1098t_instructions.h"
#include "platform/dataset/data_set.h"
#include "platform/dataset/field.h"
#include "platform/text/ansi_case.h"
#include "platform/text/trim.h"

#include <QVariant>

#include <utility>

namespace forms::mortgage {
namespace {

// The window properties that keep the 1098-T's flags of the last return
// posted.
constexpr const char* kRememberedHalftime = "qyRememberedHalftime";
// The same two constants serve for writing and reading. Qt takes any property name without
// complaint at build time, so a literal spelt differently in one place would simply read back as
// false.
constexpr const char* kRememberedGraduate = "qyRememberedGraduate";

// The flags live on the window because the hooks object is a single constant shared by the 1098-T
// windows; each window thus remembers its own last return.
void Remember(formkit::TTaxChild& window, bool halftime, bool graduate) {
    window.setProperty(kRememberedHalftime, halftime);
    window.setProperty(kRememberedGraduate, graduate);
}

// File > "Student Instructions...": the client editor opens on its 1098-T
// instructions page, and the filer's block is shown again after it.
void EditStudentInstructions(const formkit::FormCommandContext& context) {
    if (context.window == nullptr) return;
    formkit::TTaxChild& window = *context.window;
    // The page has to be requested before the editor opens, as EditClient itself is given no page.
    window.Services().MainWindow.RequestClientPage(shell::ClientPage::Instructions1098T, true);
    window.EditClient();
    window.ShowClientHeader();
}
bool DrawnForms(const formkit::FormCommandContext& context) { return context.services.Program.PrintMethod == "G"; }

constexpr formkit::FormMenuItem kStudentItems[] = {
    {.menu = formkit::FormMenu::File,
     .caption = "Student Instructions...",
     .name = "muMainFileStudentInstructions",
     .run = &EditStudentInstructions,
     .visible = &DrawnForms,
     .after = "muMainFileUserInformation",
     .hint = "Additional Copy B instructions"},
};

} // namespace

// The typed order is kept and nothing is sorted: "d, bBxa" becomes "DBA", because the comma, the
// blank and X are not box 9 letters and the second B is already there. The result has at most five
// letters and may be empty.
std::string CleanBox9Code(std::string_view code) {
    std::string kept;
    for (const char typed : code) {
        // Upper-casing comes before both tests, so that "a" and "A" count as the same letter.
        const char letter = platform::AnsiUpperChar(typed);
        if (kBox9Letters.find(letter) != std::string_view::npos && kept.find(letter) == std::string::npos)
            kept.push_back(letter);
    }
    return kept;
}

const Form1098FHooks k1098FHooks;
const Form1098THooks k1098THooks;

void Form1098FHooks::BeforePost(platform::TDataSet& record, const formkit::FormDescription& /*form*/,
                                bool /*stampsOnly*/) const {
    platform::TField* code = record.FindField("Code");
    if (code == nullptr || code->IsNull()) return;
    const std::string typed = code->AsString();
    // A code of blanks only is left as it is. A code with other characters but none of the five
    // letters does go on, and is stored as an empty string.
    if (platform::TrimStr(typed).empty()) return;
    const std::string kept = CleanBox9Code(typed);
    // The field is written only when the cleaning changed something, so a post with a proper code
    // such as "AC" does not touch it.
    if (kept != typed) code->SetAsString(kept);
}

// One line covers both boxes, even when both are negative; zero is accepted.
void Form1098THooks::VerifyExtra(const formkit::RecordView& record, const formkit::FormDescription& /*form*/,
                                 std::vector<std::string>& lines) const {
    // Verify puts the return's "ID # n: " before each line.
    if (record.Amount("Box4") < 0 || record.Amount("Box6") < 0) lines.emplace_back(kAdjustmentsNegative);
    if (!record.Flag("Halftime") && !record.Flag("Graduate")) lines.emplace_back(kStudentIndicatorMissing);
}

// A token that names no instruction line gives no value at all, while one beyond the end of the
// text gives an empty string. If the text wraps to three lines, index 2 yields the last and index
// 3 an empty line.
std::optional<std::string> Form1098THooks::TokenValue(const formkit::RecordView& /*record*/,
                                                      const formkit::RecordView& client,
                                                      const formkit::FormDescription& /*form*/,
                                                      std::string_view token) const {
    const std::optional<std::size_t> line = InstructionLineOfToken(token);
    if (!line) return std::nullopt;
    const std::vector<std::string> lines = WrapFilerInstructions(client.Text(kInstructionsColumn));
    return *line < lines.size() ? lines[*line] : std::string();
}

std::span<const formkit::FormMenuItem> Form1098THooks::MenuItems() const { return kStudentItems; }

void Form1098THooks::Created(formkit::TTaxChild& window) const {
    zod::TZODTable& returns = window.ReturnTable();
    // Both flags are set to false first, so a closed or empty table still leaves defined values.
    Remember(window, false, false);
    if (!returns.Active() || returns.IsEmpty()) return;
    const std::string index = returns.GetIndexName();
    returns.SetIndexName("IX_DEFAULT");
    returns.Last();
    // A missing column and a null both count as not set.
    const auto flag = [&returns](const char* name) {
        const platform::TField* field = returns.FindField(name);
        return field != nullptr && !field->IsNull() && field->AsBoolean();
    };
    // The flags must be read while the table still stands on the last return, before the index is
    // put back.
    Remember(window, flag("Halftime"), flag("Graduate"));
    returns.SetIndexName(index);
    // The window starts on the first return of the restored index, not on the one just read.
    returns.First();
}

void Form1098THooks::NewRecord(formkit::TTaxChild& window, platform::TDataSet& record) const {
    // An import's return takes its flags from its own line or record.
    if (window.Busy().Importing) return;
    // A flag the table lacks is skipped; the other is still set.
    for (const auto& [column, property] : {std::pair{"Halftime", kRememberedHalftime},
                                           std::pair{"Graduate", kRememberedGraduate}})
        if (platform::TField* field = record.FindField(column))
            field->SetAsBoolean(window.property(property).toBool());
}

void Form1098THooks::Posted(formkit::TTaxChild& window, const formkit::RecordView& record) const {
    Remember(window, record.Flag("Halftime"), record.Flag("Graduate"));
}

} // namespace forms::mortgage
