// The e-file viewer driven as a person does: files chosen through the
// scripted open dialog, refusals answered in their boxes, tree nodes and
// list lines clicked, the menu commands triggered. Fixture files are
// written by the tests themselves, record by record.
#include "formkit/efile/mag_viewer.h"

#include "datamodel/system_routines.h"
#include "formkit/efile/mag_viewer_ruler.h"
#include "formkit/window/new_list_box.h"
#include "platform/print/printer.h"
#include "platform/print/printer_list.h"
#include "platform/settings/reg_ini_file.h"
#include "platform/settings/settings_store.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/widgets/qt_text.h"
#include "tests/datamodel/recording_main_window_services.h"
#include "tests/platform/files/temp_dir.h"
#include "tests/shell/window_screenshot.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QImage>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace formkit::mag_viewer_testing {
namespace {

using efile::TransmittalKind;
using platform::ui::DialogButtons;
using platform::ui::DialogIcon;
using platform::ui::DialogResult;

// Captions and patterns alternate between the bars, so this is six pairs. The scripted dialog is
// told to expect this exact text, so a change to the viewer's IRS filter has to be made here too.
constexpr std::string_view kIrsFilter =
    "RIRIDE|RIRIDE|ORIGINALS (ORIG.*)|ORIG.*|CORRECTIONS (CORR.*)|CORR.*|REPLACEMENTS (REPL.*)|REPL.*|LAST GOOD "
    "BACKUP|RIRIDE.DO_NOT_FILE|ALL Files|*.*";
// Open expects this filter for W-2 and W-2C files alike; only the IRS kind has one of its own.
constexpr std::string_view kSsaFilter = "W2REPORT|W2REPORT.TXT|LAST GOOD BACKUP|W2REPORT.DO_NOT_FILE|ALL Files|*.*";

// A record of `length` blanks with `fields` at their 1-based positions.
std::string Rec(std::size_t length, const std::vector<std::pair<std::size_t, std::string>>& fields) {
    std::string record(length, ' ');
    // Positions count from 1 and string indexes from 0, so {36, "98"} overwrites indexes 35 and
    // 36. Replacing as many characters as the text has keeps the record at `length`, provided the
    // field ends inside it; a longer one would stretch the record. Position 0 would wrap around
    // and throw.
    for (const auto& [at, text] : fields) record.replace(at - 1, text.size(), text);
    return record;
}

// With its CR LF this record takes 750 bytes, the figure behind the ruler's width and the file
// sizes in the tests below. The name at 30 is the one expected in Options.TransmitterName.
std::string IrsT() {
    return Rec(748, {{1, "T2024 123456789"}, {16, "12ABC"}, {30, "TAX TRANSMITTER INC"}, {500, "00000001"}});
}
// `type` starts at 26 and may have one or two characters; "A" or "1" leaves position 27 blank.
// "NE" puts the filer under the 1099-NEC category, and `name` becomes the filer's node.
std::string IrsA(const std::string& type, const std::string& name) {
    return Rec(748, {{1, "A2024"}, {26, type}, {53, name}});
}
// The name at 248 is both the payee's caption in the tree and the status bar's text when its node
// is selected.
std::string IrsB(const std::string& name) { return Rec(748, {{1, "B2024"}, {248, name}}); }
// The default preparer code "A" passes the W-2 check; a test passes a blank one to have the file
// refused.
std::string Ra(const std::string& preparer = "A") {
    return Rec(512, {{1, "RA"}, {29, "0"}, {36, "98"}, {500, preparer}});
}
std::string Re(const std::string& name) { return Rec(512, {{1, "RE2024"}, {40, name}}); }
// The tree shows these two the other way round, as "LAST, E69700". A first name of more than 30
// characters would be partly overwritten by the last name at 42.
std::string Rw(const std::string& first, const std::string& last) {
    return Rec(512, {{1, "RW"}, {12, first}, {42, last}});
}
// A W-2C record is 1024 long where the W-2 one is 512, and its preparer code sits at 316 instead
// of 500. The "0" at 317 is the value the W-2C test expects in Options.ResubIndicator.
std::string Rca(const std::string& preparer) {
    return Rec(1024, {{1, "RCA"}, {30, "98"}, {316, preparer}, {317, "0"}});
}

// The records joined by CR LF; without the last CR LF when `lastEnd` is
// false.
std::string Join(const std::vector<std::string>& records, bool lastEnd = true) {
    std::string bytes;
    for (const std::string& record : records) bytes += record + "\r\n";
    // Takes off the final CR and LF. This needs at least one record: with none, size() - 2 would
    // wrap around and resize would throw.
    if (!lastEnd) bytes.resize(bytes.size() - 2);
    return bytes;
}

// Binary mode keeps each CR LF as it is on disk, so comparing the bytes before and after shows
// whether the viewer wrote to the file. A file that can't be opened reads as an empty string.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Direct children only, in tree order, so a test checks the tree one level at a time: categories,
// then filers, then payees.
std::vector<std::string> Children(const QTreeWidgetItem& item) {
    std::vector<std::string> captions;
    for (int i = 0; i < item.childCount(); ++i) captions.push_back(platform::ui::FromQString(item.child(i)->text(0)));
    return captions;
}

// Gives each test a temporary folder, a settings store, a printer, scripted dialogs and a
// transmittal record, and hands them to the viewer through Services. The viewer refers to these
// members, so it has to be gone before they are destroyed. A test scripts the dialogs first, then
// opens the viewer, then reads the viewer, data_, printed_ or the main window's calls.
class MagViewerTest : public ::testing::Test {
protected:
    MagViewerTest() : store_((folder_.Path() / "settings.qys").string()) {
        // The IRS open dialog starts in the folder stored here. Services names an IRS folder that
        // doesn't exist, so a dialog opening in the test folder shows that the stored value was
        // used.
        platform::settings::RegIniFile(store_, "QUILLORY").WriteString("Efile\\RA2024", "RIRIDEDIR", Folder());
        store_.CreateKey("Printers\\Office Laser");
        // Made in the constructor's body, after the Office Laser key is in the store, because the
        // printer list is built from that store. This is why printer_ is an optional.
        printer_.emplace(platform::print::PrinterList(store_));
    }
    // Closing only schedules the viewer's deletion, and no event loop runs here to carry it out.
    // Sending the DeferredDelete events frees it now, while the members it refers to are still
    // alive. viewer_ is null already when a test has closed and freed its viewer.
    ~MagViewerTest() override {
        if (viewer_) viewer_->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::string Folder() const { return folder_.Path().string(); }
    // The temporary stream closes at the end of its statement, so the file is complete on disk
    // before its path is returned. Writing the same name again replaces the earlier contents,
    // which the tests that loop over cases rely on.
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = folder_.File(name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // The folders are all different in kind: the SSA ones are the test folder, while the IRS, PDF
    // and fallback ones are made-up paths, so a path seen in a dialog tells which setting it came
    // from.
    MagViewerServices Services() {
        return MagViewerServices{.Dialogs = dialogs_,
                                 .Settings = store_,
                                 .Printer = *printer_,
                                 .Transmittal = data_,
                                 .MainWindow = &mainWindow_,
                                 .IrsFolder = "/nowhere/IRS",
                                 .SsaW2Folder = Folder(),
                                 .SsaW2cFolder = Folder(),
                                 .PdfFolder = "/pdf",
                                 .FallbackFolder = "/fallback",
                                 .PrintTransmittal = [this](QWidget* parent, const std::string& file,
                                                            const platform::ui::PrintChoice& choice) {
                                     // Keeps the file and printer index as one text, such as
                                     // "<path> on 1", for the test to compare; nothing is really
                                     // printed.
                                     printed_.push_back(file + " on " + std::to_string(choice.PrinterIndex));
                                     // viewer_ is set by Open once the viewer exists, so this
                                     // comparison holds only for printing started after Open has
                                     // returned.
                                     EXPECT_EQ(parent, viewer_.data());
                                 }};
    }

    // ShowTransmittalViewer of `kind` with the open dialog answered `path`,
    // then the prompts `after` expects.
    TMagViewer* Open(TransmittalKind kind, const std::string& path, std::string_view printer = "Office Laser",
                     const std::function<void()>& after = {}) {
        // The expectation has to come before ShowTransmittalViewer, which runs the open dialog
        // before it returns. Folder() suits every kind: the IRS one takes it from the stored
        // setting, the SSA ones from Services.
        dialogs_.ExpectOpenFile("Open Transmittal File", Folder(), "",
                                kind == TransmittalKind::Irs ? kIrsFilter : kSsaFilter, path);
        // Queues the prompts that follow the file choice, such as a refusal box. They too come up
        // inside the call below, so they can't be scripted after it.
        if (after) after();
        TMagViewer* viewer = ShowTransmittalViewer(Services(), printer, "/start", kind);
        // Null when the file was refused. Held in a QPointer, it also turns null once the viewer
        // is deleted, so tests can check that it was freed.
        viewer_ = viewer;
        return viewer;
    }

    // Clicks the tree node `item` as a person does.
    void ClickNode(TMagViewer& viewer, QTreeWidgetItem* item) {
        // An item outside the viewport has no place a click could land, so it is scrolled into
        // view first; Qt also expands its collapsed parents. The rectangle must be taken after the
        // scrolling, since that moves it.
        viewer.Tree()->scrollToItem(item);
        const QRect rect = viewer.Tree()->visualItemRect(item);
        QTest::mouseClick(viewer.Tree()->viewport(), Qt::LeftButton, {}, rect.center());
    }
    // `row` counts from 0 within the page loaded, not the file: on the first page, row 4 is record
    // 5.
    void ClickLine(TMagViewer& viewer, int row) {
        TNewListBox* list = viewer.ListBox();
        list->scrollToItem(list->item(row));
        const QRect rect = list->visualItemRect(list->item(row));
        // Clicks 10 pixels from the left edge instead of at the centre, because a line is hundreds
        // of characters wide and its centre may lie beyond the viewport.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(10, rect.center().y()));
    }
    // Walks the whole tree, whether expanded or not. Record nodes carry their record's number,
    // counted from 1; the root has -1 and a category -2. Records without a node, such as C and F,
    // give null, so callers should ask only for records that have one.
    QTreeWidgetItem* NodeOf(TMagViewer& viewer, int number) {
        QTreeWidgetItemIterator it(viewer.Tree());
        for (; *it != nullptr; ++it)
            if (TMagViewer::NodeNumber(**it) == number) return *it;
        return nullptr;
    }

    // Declared before store_, whose file lies in this folder: members are built in this order and
    // destroyed in reverse, so the folder outlives the store.
    platform::testing::TempDir folder_;
    platform::settings::SettingsStore store_;
    std::optional<platform::print::Printer> printer_;
    platform::ui::ScriptedDialogs dialogs_;
    // The viewer fills this in as it reads a file, and the tests check its counters and options.
    // It is shared by all viewers a test opens, so its values are those of the latest file read.
    efile::TransmittalData data_;
    datamodel::RecordingMainWindow mainWindow_;
    std::vector<std::string> printed_;
    QPointer<TMagViewer> viewer_;
};

// Of the six records, T, C and F get no node but still count in the numbering and the list: A is
// record 2 and the payees are 3 and 4, while the list has all six lines.
TEST_F(MagViewerTest, IrsFileShowsItsFilersByFormWithoutEmptyCategories) {
    const std::string path = Write("RIRIDE", Join({IrsT(), IrsA("NE", "ACME WIDGETS"), IrsB("PAT O'NEIL"),
                                                    IrsB("LEE SMITH"), Rec(748, {{1, "C"}}), Rec(748, {{1, "F"}})}));
    // Taken before the viewer opens the file, for the comparison at the end of the test.
    const std::string before = ReadBytes(path);
    TMagViewer* viewer = Open(TransmittalKind::Irs, path);
    ASSERT_NE(viewer, nullptr);
    dialogs_.Verify();
    EXPECT_EQ(platform::ui::FromQString(viewer->windowTitle()), "Prepare IRS Transmittal 4804");
    EXPECT_EQ(platform::ui::FromQString(viewer->PrintAction()->text()), "&Print 4804...");
    EXPECT_TRUE(viewer->isVisible());
    // The printer the preference names.
    EXPECT_EQ(viewer->PrinterIndex(), printer_->Printers().IndexOf("Office Laser"));

    QTreeWidget* tree = viewer->Tree();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* root = tree->topLevelItem(0);
    EXPECT_EQ(platform::ui::FromQString(root->text(0)), path);
    EXPECT_TRUE(root->isExpanded());
    EXPECT_EQ(tree->currentItem(), root);
    EXPECT_EQ(Children(*root), std::vector<std::string>{"1099-NEC"});
    EXPECT_EQ(Children(*root->child(0)), std::vector<std::string>{"ACME WIDGETS"});
    EXPECT_EQ(Children(*root->child(0)->child(0)), (std::vector<std::string>{"PAT O'NEIL", "LEE SMITH"}));
    EXPECT_EQ(TMagViewer::NodeNumber(*root), -1);
    EXPECT_EQ(TMagViewer::NodeNumber(*root->child(0)), -2);
    EXPECT_EQ(TMagViewer::NodeNumber(*root->child(0)->child(0)->child(1)), 4);
    EXPECT_EQ(viewer->ListBox()->count(), 6);
    EXPECT_EQ(viewer->StatusText(1), path);
    EXPECT_EQ(viewer->StatusText(0), "");
    EXPECT_EQ(data_.PayeeCount, 2);
    EXPECT_EQ(data_.Options.TransmitterName, "TAX TRANSMITTER INC");
    EXPECT_EQ(data_.Options.Kind, TransmittalKind::Irs);

    // A payee node: its record in the status bar and its line selected.
    ClickNode(*viewer, root->child(0)->child(0)->child(1));
    EXPECT_EQ(viewer->StatusText(0), "Record: 4");
    EXPECT_EQ(viewer->StatusText(1), "LEE SMITH");
    EXPECT_EQ(viewer->ListBox()->currentRow(), 3);
    // A category node: its caption, no record.
    ClickNode(*viewer, root->child(0));
    EXPECT_EQ(viewer->StatusText(0), "");
    EXPECT_EQ(viewer->StatusText(1), "1099-NEC");
    // A line without a node: the root's caption.
    ClickLine(*viewer, 4);
    // Row 4 is record 5, the C record. It has no node, so the record number comes from the line
    // while the text falls back to the root's caption, the path.
    EXPECT_EQ(viewer->StatusText(0), "Record: 5");
    EXPECT_EQ(viewer->StatusText(1), path);

    shell::testing::ExpectWindowLooksRight(*viewer, "MagViewerIrs");
    EXPECT_EQ(ReadBytes(path), before) << "the viewer changed the file";
}

TEST_F(MagViewerTest, FilesThatFailTheirKindsChecksAreRefusedAndCloseTheViewer) {
    std::vector<std::string> irs = {IrsT(), IrsA("NE", "ACME"), IrsB("A"), IrsB("B"), Rec(748, {{1, "C"}}),
                                    Rec(748, {{1, "K"}}), Rec(748, {{1, "F"}})};
    std::string cut = Join(irs);
    // Drops one character inside the first record, which is 748 long. Its CR LF and every record
    // after it then sit one byte early, so the fixed 750-byte spacing no longer holds.
    cut.erase(100, 1);
    const std::vector<std::string> w2 = {Ra(), Re("ACME"), Rw("ANN", "CARTER"), Rec(512, {{1, "RT"}}),
                                         Rec(512, {{1, "RF"}})};
    struct Case {
        const char* name;
        TransmittalKind kind;
        std::string bytes;
        std::string publication; // empty: accepted
        int records;
    };
    // Each kind has a file that passes and one that fails. The W-2 file gives 5 records with or
    // without its last CR LF, so the end of the last record is optional. For refused files the 0
    // is a filler that isn't checked.
    const std::vector<Case> cases = {
        {"IRS, 7 records", TransmittalKind::Irs, Join(irs), "", 7},
        {"IRS, one byte removed", TransmittalKind::Irs, cut, "IRS Pub 1220", 0},
        {"EFW2, last RF with CR LF", TransmittalKind::SsaW2, Join(w2), "", 5},
        {"EFW2, last RF without CR LF", TransmittalKind::SsaW2, Join(w2, false), "", 5},
        {"EFW2, RA with a blank preparer code", TransmittalKind::SsaW2,
         Join({Ra(" "), Re("ACME"), Rec(512, {{1, "RF"}})}), "SSA Pub EFW2", 0},
        {"EFW2C, blank preparer code at 316", TransmittalKind::SsaW2c,
         Join({Rca(" "), Rec(1024, {{1, "RCE2024"}}), Rec(1024, {{1, "RCF"}})}), "SSA Pub EFW2C", 0},
        {"EFW2C, preparer code L", TransmittalKind::SsaW2c,
         Join({Rca("L"), Rec(1024, {{1, "RCE2024"}}), Rec(1024, {{1, "RCF"}})}), "", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One name serves all kinds, IRS included: the scripted dialog hands back the path, and
        // the filter isn't applied to it.
        const std::string path = Write("W2REPORT.TXT", c.bytes);
        TMagViewer* viewer = Open(c.kind, path, "", [&] {
            if (c.publication.empty()) return;
            dialogs_.ExpectMessageBox("File specification \r\n\r\n\"" + path + "\"\r\n\r\ndoes not comply with " +
                                          c.publication + ".",
                                      "Bad Transmittal", DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
        });
        dialogs_.Verify();
        if (c.publication.empty()) {
            ASSERT_NE(viewer, nullptr);
            EXPECT_EQ(static_cast<int>(viewer->Records().size()), c.records);
            // Only an accepted viewer is closed here; a refused one has closed itself and returned
            // null. The line after the branch frees either sort before the next case starts.
            viewer->close();
        } else {
            EXPECT_EQ(viewer, nullptr);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(viewer_.isNull()) << "the viewer was not freed";
        EXPECT_EQ(ReadBytes(path), c.bytes);
    }
    // The message timer stopped for each viewer and ran again when it went.
    int stops = 0;
    int starts = 0;
    for (const std::string& call : mainWindow_.Calls()) {
        // The comparison adds 1 for a match and 0 otherwise.
        stops += call == "StopMessageTimer";
        starts += call == "StartMessageTimer";
    }
    // One stop for each case, refused files included, since the timer is stopped before the file
    // is known to be good.
    EXPECT_EQ(stops, static_cast<int>(cases.size()));
    EXPECT_EQ(starts, stops);
}

TEST_F(MagViewerTest, UnreadableVanishedAndUnchosenFiles) {
    // A folder is there but cannot be read as a file.
    const std::string folder = folder_.File("RIRIDE.DIR");
    // A folder passes the check that the path exists but fails to open for reading, which leads to
    // the "Exclusive access denied" box and not the system's message for a missing file.
    std::filesystem::create_directory(folder);
    EXPECT_EQ(Open(TransmittalKind::Irs, folder, "", [&] {
                  dialogs_.ExpectMessageBox(
                      folder + "\r\n\r\nExclusive access denied!\r\nFile may be in use by another user.",
                      "Prepare IRS Transmittal 4804", DialogButtons::Ok, DialogIcon::Error, DialogResult::Ok);
              }),
              nullptr);
    dialogs_.Verify();

    // A file gone between the choice and the opening: the system's text.
    EXPECT_EQ(Open(TransmittalKind::Irs, folder_.File("gone"), "", [&] {
                  // The expected text is asked of GetLastErrorText with ENOENT, so the test
                  // doesn't depend on the system's own wording.
                  dialogs_.ExpectExactMessageBox(
                      platform::ui::MessageDialog(platform::ui::DialogType::Error, datamodel::GetLastErrorText(ENOENT),
                                                  DialogButtons::Ok),
                      DialogResult::Ok);
              }),
              nullptr);
    dialogs_.Verify();

    // No file chosen: the viewer closes.
    dialogs_.ExpectOpenFile("Open Transmittal File", Folder(), "", kIrsFilter, std::nullopt);
    // Called directly because Open takes a path and so can't express a cancelled dialog, which
    // std::nullopt stands for.
    viewer_ = ShowTransmittalViewer(Services(), "", "/start", TransmittalKind::Irs);
    EXPECT_TRUE(viewer_.isNull());
    dialogs_.Verify();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(MagViewerTest, OpenDialogStartsInTheWritersFolderOrTheFallback) {
    // Kind 0 reads "RIRIDEDIR" (set to the test folder); kind 1 has no
    // value and takes its default folder; an IRS folder that is gone gives
    // the fallback.
    dialogs_.ExpectOpenFile("Open Transmittal File", Folder(), "", kSsaFilter, std::nullopt);
    EXPECT_EQ(ShowTransmittalViewer(Services(), "", "", TransmittalKind::SsaW2), nullptr);
    // Replaces the value the constructor stored with a folder that doesn't exist. The IRS folder
    // in Services doesn't exist either, which leaves only "/fallback".
    platform::settings::RegIniFile(store_, "QUILLORY").WriteString("Efile\\RA2024", "RIRIDEDIR", "/nowhere/at/all");
    dialogs_.ExpectOpenFile("Open Transmittal File", "/fallback", "", kIrsFilter, std::nullopt);
    EXPECT_EQ(ShowTransmittalViewer(Services(), "", "", TransmittalKind::Irs), nullptr);
    dialogs_.Verify();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(MagViewerTest, W2cEmployeesShowCorrectLastNameCommaFirstName) {
    // The first RCW record has a name at 22 and 52 and another at 72 and 102; the tree must show
    // the second, "CARTER, ANN". The other record has only the second name, and its "M" at 87
    // stays out of the caption. The file also ends without CR LF.
    const std::string path =
        Write("W2REPORT.TXT",
              Join({Rca("A"), Rec(1024, {{1, "RCE2024"}, {44, "ACME WIDGETS INC"}}),
                    Rec(1024, {{1, "RCW"}, {22, "ANNE"}, {52, "CARTAR"}, {72, "ANN"}, {102, "CARTER"}}),
                    Rec(1024, {{1, "RCW"}, {72, "LUIS"}, {87, "M"}, {102, "DIAZ DE LA CRUZ"}}),
                    Rec(1024, {{1, "RCF"}})},
                   false));
    TMagViewer* viewer = Open(TransmittalKind::SsaW2c, path);
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(platform::ui::FromQString(viewer->windowTitle()), "Prepare SSA Transmittal W-2C");
    EXPECT_EQ(platform::ui::FromQString(viewer->PrintAction()->text()), "&Print SSA W-2C Report...");
    QTreeWidgetItem* root = viewer->Tree()->topLevelItem(0);
    ASSERT_EQ(Children(*root), std::vector<std::string>{"W-2C"});
    EXPECT_EQ(Children(*root->child(0)), std::vector<std::string>{"ACME WIDGETS INC"});
    EXPECT_EQ(Children(*root->child(0)->child(0)), (std::vector<std::string>{"CARTER, ANN", "DIAZ DE LA CRUZ, LUIS"}));
    EXPECT_EQ(data_.RCWCount, 2);
    EXPECT_EQ(data_.Options.ResubIndicator, "0");
    // The ruler of an SSA record stops two columns short of its length.
    EXPECT_EQ(viewer->RecordLength(), 1026);
}

TEST_F(MagViewerTest, PagesOf2048Lines) {
    struct Case {
        int records;
        int lastPage;
        int lastPageLines;
    };
    // A last stretch shorter than a page joins the full page before it. 5000 records make two full
    // pages and 904 more, so page 1 has 2048 + 904 = 2952 lines. 2100 records make one full page
    // and 52 more, so page 0 holds them all.
    for (const Case c : {Case{5000, 1, 2952}, Case{2100, 0, 2100}}) {
        SCOPED_TRACE(c.records);
        std::string bytes = IrsT() + "\r\n" + IrsA("A", "ACME") + "\r\n";
        // T and A are records 1 and 2, and C and F the last two, so the payees run from 3 to
        // records - 2 and each name carries its own record number.
        for (int n = 3; n <= c.records - 2; ++n) bytes += IrsB("PAYEE " + std::to_string(n)) + "\r\n";
        bytes += Rec(748, {{1, "C"}}) + "\r\n" + Rec(748, {{1, "F"}}) + "\r\n";
        const std::string path = Write("RIRIDE", bytes);
        TMagViewer* viewer = Open(TransmittalKind::Irs, path);
        ASSERT_NE(viewer, nullptr);
        EXPECT_EQ(viewer->LastPage(), c.lastPage);
        EXPECT_EQ(viewer->Page(), 0);
        EXPECT_EQ(viewer->ListBox()->count(), c.lastPage == 0 ? c.records : 2048);
        // Record 2,049's node: its page, and its line first on it.
        ClickNode(*viewer, NodeOf(*viewer, 2049));
        EXPECT_EQ(viewer->Page(), c.lastPage);
        EXPECT_EQ(viewer->LoadedPage(), c.lastPage);
        EXPECT_EQ(viewer->ListBox()->count(), c.lastPageLines);
        // Record numbers count from 1 and rows from 0. With 5000 records this is 2049 - 2048 - 1 =
        // 0, the top of page 1; with 2100 it is 2049 - 0 - 1 = 2048 on page 0.
        const int row = 2049 - c.lastPage * 2048 - 1;
        EXPECT_EQ(viewer->ListBox()->currentRow(), row);
        EXPECT_EQ(platform::ui::FromQString(viewer->ListBox()->currentItem()->text()), IrsB("PAYEE 2049"));
        EXPECT_EQ(viewer->StatusText(0), "Record: 2049");
        EXPECT_EQ(viewer->StatusText(1), "PAYEE 2049");
        // The last record's line is the last of the last page.
        EXPECT_EQ(platform::ui::FromQString(viewer->ListBox()->item(viewer->ListBox()->count() - 1)->text()),
                  Rec(748, {{1, "F"}}));
        // The root brings the first page back.
        ClickNode(*viewer, viewer->Tree()->topLevelItem(0));
        EXPECT_EQ(viewer->Page(), 0);
        EXPECT_EQ(platform::ui::FromQString(viewer->ListBox()->item(0)->text()), IrsT());
        viewer->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(MagViewerTest, RecordNumbersAbove65535SelectTheirOwnNode) {
    // 70,000 records: RA, RE, 69,996 RW, RT, RF.
    std::string bytes = Ra() + "\r\n" + Re("ACME WIDGETS INC") + "\r\n";
    // 512 characters and CR LF make 514 bytes a record, close to 36 million in all; reserving them
    // saves repeated copying as the text grows.
    bytes.reserve(70000 * 514);
    for (int n = 3; n <= 69998; ++n) bytes += Rw("E" + std::to_string(n), "LAST") + "\r\n";
    bytes += Rec(512, {{1, "RT"}}) + "\r\n" + Rec(512, {{1, "RF"}}) + "\r\n";
    const std::string path = Write("W2REPORT.TXT", bytes);
    TMagViewer* viewer = Open(TransmittalKind::SsaW2, path);
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(static_cast<int>(viewer->Records().size()), 70000);
    // 70,000 records are 34 full pages, 0 to 33, and 368 more, which join page 33.
    EXPECT_EQ(viewer->LastPage(), 33);
    // Record 69,700 sits on page 34, brought back to the last page (33),
    // which holds records 67,585 to 70,000. Its low 16 bits are those of
    // record 4,164, which has a node too.
    ClickNode(*viewer, NodeOf(*viewer, 69700));
    EXPECT_EQ(viewer->Page(), 33);
    // 69,700 - 67,584 - 1 = 2115.
    const int row = 69700 - 33 * 2048 - 1;
    EXPECT_EQ(viewer->ListBox()->currentRow(), row);
    ClickNode(*viewer, NodeOf(*viewer, 2));
    EXPECT_EQ(viewer->Page(), 0);
    // Selects another record on the same page, so the click on the line below has to move the
    // tree's selection. Matching by the low 16 bits alone could land on record 4,164 (69,700 -
    // 65,536) instead.
    ClickNode(*viewer, NodeOf(*viewer, 69000));
    ASSERT_EQ(viewer->Page(), 33);
    ClickLine(*viewer, row);
    EXPECT_EQ(viewer->StatusText(0), "Record: 69700");
    ASSERT_NE(viewer->Tree()->currentItem(), nullptr);
    EXPECT_EQ(TMagViewer::NodeNumber(*viewer->Tree()->currentItem()), 69700);
    EXPECT_EQ(viewer->StatusText(1), "LAST, E69700");
}

TEST_F(MagViewerTest, PropertiesPrintAndAnotherOpen) {
    const std::string path =
        Write("RIRIDE", Join({IrsT(), IrsA("1", "ACME"), IrsB("PAT"), Rec(748, {{1, "C"}}), Rec(748, {{1, "F"}})}));
    // A printer name that isn't in the list gives the default printer.
    TMagViewer* viewer = Open(TransmittalKind::Irs, path, "No Such Printer");
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->PrinterIndex(), printer_->Printers().DefaultIndex());

    // Created today (the file system's time, not the local one).
    const QDate today = QDateTime::currentDateTimeUtc().date();
    // The size is that of the five records: 5 x 750 = 3750 bytes.
    dialogs_.ExpectExactMessageBox(
        platform::ui::MessageDialog(platform::ui::DialogType::Information,
                                    "File Spec:  " + path + "\r\nFile Size:  3750 bytes\r\nCreated:  " +
                                        std::to_string(today.month()) + "/" + std::to_string(today.day()) + "/" +
                                        std::to_string(today.year()),
                                    DialogButtons::Ok),
        DialogResult::Ok);
    viewer->PropertiesAction()->trigger();
    dialogs_.Verify();

    // Print: cancelled, nothing printed; chosen, the transmittal printed
    // on the printer chosen; the viewer shown again each time.
    platform::ui::PrintRequest request;
    request.Title = "Print";
    request.Printers = printer_->Printers().Captions();
    // The suggested name is the PdfFolder from Services joined with the form's file name.
    request.FileName = "/pdf/Form 4804.pdf";
    dialogs_.ExpectPrint(request, std::nullopt);
    viewer->PrintAction()->trigger();
    EXPECT_TRUE(printed_.empty());
    EXPECT_TRUE(viewer->isVisible());
    platform::ui::PrintChoice choice;
    choice.PrinterIndex = printer_->Printers().IndexOf("Office Laser");
    choice.FileName = "/pdf/Form 4804.pdf";
    dialogs_.ExpectPrint(request, choice);
    viewer->PrintAction()->trigger();
    // A single entry: the cancelled dialog before it added nothing.
    EXPECT_EQ(printed_, std::vector<std::string>{path + " on " + std::to_string(choice.PrinterIndex)});
    EXPECT_TRUE(viewer->isVisible());
    dialogs_.Verify();

    // Another file replaces the one shown; the counters start again.
    const std::string other = Write(
        "ORIG.1", Join({IrsT(), IrsA("NE", "BETA"), IrsB("ONE"), IrsB("TWO"), IrsB("THREE"), Rec(748, {{1, "F"}})}));
    dialogs_.ExpectOpenFile("Open Transmittal File", Folder(), "", kIrsFilter, other);
    viewer->OpenAction()->trigger();
    dialogs_.Verify();
    EXPECT_EQ(viewer->FileName(), other);
    EXPECT_EQ(data_.PayeeCount, 3);
    EXPECT_EQ(Children(*viewer->Tree()->topLevelItem(0)), std::vector<std::string>{"1099-NEC"});
    // An Open cancelled keeps the file shown.
    dialogs_.ExpectOpenFile("Open Transmittal File", Folder(), "", kIrsFilter, std::nullopt);
    viewer->OpenAction()->trigger();
    EXPECT_EQ(viewer->FileName(), other);
    EXPECT_TRUE(viewer->isVisible());
    dialogs_.Verify();
}

TEST_F(MagViewerTest, RulerFollowsTheListAndTheRightButtonShowsAColumnGuide) {
    const std::string path = Write("RIRIDE", Join({IrsT(), IrsA("A", "ACME"), IrsB("PAT"), Rec(748, {{1, "F"}})}));
    TMagViewer* viewer = Open(TransmittalKind::Irs, path);
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer));
    TNewListBox* list = viewer->ListBox();
    const QFontMetrics metrics(list->font());
    const QImage ruler = viewer->RulerBitmap().toImage();
    // One X for each of the 750 bytes of a record with its CR LF, and 100 pixels beyond them.
    EXPECT_EQ(ruler.width(), metrics.horizontalAdvance(QLatin1Char('X')) * 750 + 100);
    // Ticks stand on the bottom edge: 15 pixels at column 10, 10 at column
    // 5, 5 at column 3; nothing between columns.
    const int w = metrics.horizontalAdvance(QLatin1Char('W'));
    // Half a character to the side of column 3's tick on the bottom row, where there is no tick,
    // so this is the ruler's background colour.
    const QRgb face = ruler.pixel(RulerColumnX(3, w) + w / 2, ruler.height() - 1);
    // Counts pixels upwards from the bottom edge until the background colour shows; the bound on h
    // ends the count at the top of the image.
    const auto tickHeight = [&](int column) {
        int h = 0;
        while (h < ruler.height() && ruler.pixel(RulerColumnX(column, w), ruler.height() - 1 - h) != face) ++h;
        return h;
    };
    EXPECT_EQ(tickHeight(3), kRulerTick);
    EXPECT_EQ(tickHeight(5), kRulerFifthTick);
    EXPECT_EQ(tickHeight(10), kRulerNumberedTick);
    EXPECT_EQ(tickHeight(750), kRulerNumberedTick);

    // Scrolling the list across moves the ruler with it.
    list->horizontalScrollBar()->setValue(list->horizontalScrollBar()->maximum());
    // Without this check the comparison below would also pass if neither had moved and both stood
    // at 0.
    EXPECT_GT(viewer->RulerOffset(), 0);
    EXPECT_EQ(viewer->RulerOffset(), list->horizontalScrollBar()->value());

    // The guide: shown while the right button is held, following the mouse.
    EXPECT_FALSE(list->GuideShown());
    EXPECT_EQ(list->GuideX(), TNewListBox::kGuideIdleX);
    QTest::mousePress(list->viewport(), Qt::RightButton, {}, QPoint(40, 10));
    EXPECT_TRUE(list->GuideShown());
    // The list is still scrolled fully to the right, so 40 is a position in the viewport, not in
    // the line's text.
    EXPECT_EQ(list->GuideX(), 40);
    // Built by hand because QTest::mouseMove has no argument for buttons held down. A move is
    // caused by no button, hence NoButton first, while the right button goes in the set still
    // pressed.
    QMouseEvent move(QEvent::MouseMove, QPointF(90, 12), list->viewport()->mapToGlobal(QPointF(90, 12)),
                     Qt::NoButton, Qt::RightButton, {});
    QApplication::sendEvent(list->viewport(), &move);
    EXPECT_EQ(list->GuideX(), 90);
    // The guide covers one character, as wide as the W that the ruler's columns are measured by.
    EXPECT_EQ(list->GuideWidth(), w);
    QTest::mouseRelease(list->viewport(), Qt::RightButton, {}, QPoint(90, 12));
    EXPECT_FALSE(list->GuideShown());
    EXPECT_EQ(list->GuideX(), TNewListBox::kGuideIdleX);
}

} // namespace
} // namespace formkit::mag_viewer_testing
