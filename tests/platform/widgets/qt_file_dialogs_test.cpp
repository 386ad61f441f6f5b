// The open, save and folder dialogs on Qt's own file dialog (offscreen):
// the program's filters as Qt's name filters, the request's title, folder,
// file and filter, the default extension added to a typed name, the
// overwrite question, and the answers QtDialogs gives when a person types
// a name and presses Enter or Escape in a real temporary folder.
#include "platform/widgets/qt_dialogs.h"
#include "platform/widgets/qt_file_dialogs.h"
#include "platform/widgets/qt_text.h"
#include "tests/support/qt_modal_answer.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::ui {
namespace qt_file_dialogs_test {
namespace {

using namespace Qt::StringLiterals;
using qytest::AnswerNextModal;

// The name line of Qt's own file dialog.
QLineEdit* FileNameEdit(QWidget* dialog) { return dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); }

// Types `name` into the file dialog `dialog` as a person does.
void TypeFileName(QWidget* dialog, const QString& name) {
    QLineEdit* edit = FileNameEdit(dialog);
    ASSERT_NE(edit, nullptr);
    edit->clear();
    QTest::keyClicks(edit, name);
}

class FileDialogsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }

    // A file of the temporary folder, made.
    std::string MakeFile(const QString& name) {
        QFile file(folder_.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return Path(name);
    }
    std::string Path(const QString& name) const { return PathFromQString(folder_.filePath(name)); }
    std::string Folder() const { return PathFromQString(folder_.path()); }

    QTemporaryDir folder_;
};

TEST(FileDialogFilters, ProgramFiltersBecomeQtNameFilters) {
    struct Case {
        const char* filter;
        std::vector<QString> expected;
    };
    const Case cases[] = {
        {"", {}},
        {"Text files (*.txt)|*.txt|All files (*.*)|*.*", {u"Text files (*.txt)"_s, u"All files (*)"_s}},
        {"Backups|*.zip;*.qlb", {u"Backups (*.zip *.qlb)"_s}},
        {"CSV (*.csv; *.txt)|*.csv; *.txt", {u"CSV (*.csv *.txt)"_s}},
        // A description naming other patterns keeps them; the real ones follow.
        {"Forms (*.frm)|*.frm;*.fr2", {u"Forms (*.frm) (*.frm *.fr2)"_s}},
        {"*.pdf|*.pdf", {u"*.pdf (*.pdf)"_s}},
        {"|*.xml", {u"*.xml"_s}},
        {"Empty|", {}},
        {"Text|*.txt|Dangling", {u"Text (*.txt)"_s}},
        {"B\xfc" "cher \x96 alle|*.b", {u"B\u00fccher \u2013 alle (*.b)"_s}},
    };
    for (const Case& c : cases) {
        const QStringList filters = NameFiltersOf(c.filter);
        EXPECT_EQ(std::vector<QString>(filters.begin(), filters.end()), c.expected) << c.filter;
    }
}

TEST(FileDialogFilters, DefaultExtensionOnlyForANameWithout) {
    struct Case {
        const char* path;
        const char* extension;
        const char* expected;
    };
    const Case cases[] = {
        {"/data/report", "txt", "/data/report.txt"},
        {"/data/report.csv", "txt", "/data/report.csv"},
        {"/data.old/report", "txt", "/data.old/report.txt"},
        {"report", "pdf", "report.pdf"},
        {"/data/report", "", "/data/report"},
        {"/data/", "txt", "/data/"},
    };
    for (const Case& c : cases) EXPECT_EQ(WithDefaultExtension(c.path, c.extension), c.expected) << c.path;
}

TEST_F(FileDialogsTest, BuiltDialogsFollowTheRequest) {
    FileRequest request;
    request.Title = "Export W-2 \x96 EFW2";
    request.Folder = Folder();
    request.FileName = "w2report";
    request.Filter = "Text files (*.txt)|*.txt|All files (*.*)|*.*";
    request.FilterIndex = 2;
    request.DefaultExtension = "txt";

    const std::unique_ptr<QFileDialog> save = BuildSaveFileDialog(request, nullptr);
    EXPECT_EQ(save->windowTitle(), u"Export W-2 \u2013 EFW2"_s);
    EXPECT_TRUE(save->testOption(QFileDialog::DontUseNativeDialog)) << "Qt's own dialog, the same everywhere";
    EXPECT_EQ(save->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(save->directory().absolutePath(), folder_.path());
    EXPECT_EQ(save->nameFilters(), QStringList({u"Text files (*.txt)"_s, u"All files (*)"_s}));
    EXPECT_EQ(save->selectedNameFilter(), u"All files (*)"_s);
    EXPECT_EQ(FileNameEdit(save.get())->text(), u"w2report"_s);
    EXPECT_FALSE(save->testOption(QFileDialog::DontConfirmOverwrite));

    request.FilterIndex = 7; // beyond the list: the first
    request.FileName = MakeFile(u"a.txt"_s);
    request.Folder = "/nowhere";
    const std::unique_ptr<QFileDialog> open = BuildOpenFileDialog(request, nullptr);
    EXPECT_EQ(open->acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(open->fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(open->selectedNameFilter(), u"Text files (*.txt)"_s);
    EXPECT_EQ(open->directory().absolutePath(), folder_.path()) << "a full file name names the folder";

    request.Title.clear();
    EXPECT_EQ(BuildOpenFileDialog(request, nullptr)->windowTitle(), u"Open"_s);
    EXPECT_EQ(BuildSaveFileDialog(request, nullptr)->windowTitle(), u"Save As"_s);

    const std::unique_ptr<QFileDialog> folder = BuildFolderDialog({"Backup to", Folder()}, nullptr);
    EXPECT_EQ(folder->fileMode(), QFileDialog::Directory);
    EXPECT_EQ(folder->directory().absolutePath(), folder_.path());
    EXPECT_EQ(folder->windowTitle(), u"Backup to"_s);
}

// A typed name without an extension gets the request's default one.
TEST_F(FileDialogsTest, TypedNameGetsTheDefaultExtension) {
    struct Case {
        QString typed;
        QString expected;
    };
    const Case cases[] = {
        {u"report"_s, u"report.txt"_s},
        {u"report.csv"_s, u"report.csv"_s},
        {u"W2 2024"_s, u"W2 2024.txt"_s},
    };
    for (const Case& c : cases) {
        FileRequest request;
        request.Folder = Folder();
        request.Filter = "Text files (*.txt)|*.txt";
        request.DefaultExtension = "txt";
        const std::unique_ptr<QFileDialog> dialog = BuildSaveFileDialog(request, nullptr);
        TypeFileName(dialog.get(), c.typed);
        static_cast<QDialog*>(dialog.get())->accept(); // the dialog's own accept: what its Save button does
        EXPECT_EQ(dialog->result(), QDialog::Accepted) << c.typed.toStdString();
        EXPECT_EQ(ChosenPath(*dialog), Path(c.expected)) << c.typed.toStdString();
    }
}

// Through the service: a person types a name and presses Enter, or Escape.
// While the dialog is shown it is the shown common dialog, owned by the
// active window; afterwards none is.
TEST_F(FileDialogsTest, AskSaveAndOpenAnswerWhatWasTypedOrCancel) {
    QtDialogs dialogs;
    FileRequest request;
    request.Title = "Export";
    request.Folder = Folder();
    request.Filter = "Text files (*.txt)|*.txt";
    request.DefaultExtension = "txt";

    EXPECT_EQ(dialogs.ShownCommonDialog(), nullptr);
    AnswerNextModal([&](QWidget* w) {
        EXPECT_EQ(dialogs.ShownCommonDialog(), w);
        TypeFileName(w, u"w2"_s);
        QTest::keyClick(FileNameEdit(w), Qt::Key_Return);
    });
    EXPECT_EQ(dialogs.AskSaveFile(request), Path(u"w2.txt"_s));
    EXPECT_EQ(dialogs.ShownCommonDialog(), nullptr);

    AnswerNextModal([](QWidget* w) {
        TypeFileName(w, u"w3"_s);
        QTest::keyClick(w, Qt::Key_Escape);
    });
    EXPECT_EQ(dialogs.AskSaveFile(request), std::nullopt);
    EXPECT_EQ(dialogs.ShownCommonDialog(), nullptr);

    // Open: an existing file; a request without a folder starts in the
    // folder of the last file chosen.
    MakeFile(u"1099.txt"_s);
    request.Folder.clear();
    AnswerNextModal([&](QWidget* w) {
        EXPECT_EQ(static_cast<QFileDialog*>(w)->directory().absolutePath(), folder_.path());
        TypeFileName(w, u"1099.txt"_s);
        QTest::keyClick(FileNameEdit(w), Qt::Key_Return);
    });
    EXPECT_EQ(dialogs.AskOpenFile(request), Path(u"1099.txt"_s));
}

// The open dialog for several files answers every file chosen, in the
// order the person named them, or nothing when cancelled.
TEST_F(FileDialogsTest, AskOpenFilesAnswersEveryFileChosen) {
    QtDialogs dialogs;
    FileRequest request;
    request.Title = "Print and mail";
    request.Folder = Folder();
    request.Filter = "Text files (*.txt)|*.txt";
    MakeFile(u"0NE_A.txt"_s);
    MakeFile(u"0NE_B.txt"_s);
    AnswerNextModal([](QWidget* w) {
        EXPECT_EQ(static_cast<QFileDialog*>(w)->fileMode(), QFileDialog::ExistingFiles);
        // Both names pasted into the name line, as the dialog lists a
        // selection of several files.
        FileNameEdit(w)->setText(u"\"0NE_B.txt\" \"0NE_A.txt\""_s);
        QTest::keyClick(FileNameEdit(w), Qt::Key_Return);
        if (w->isVisible()) {
            ADD_FAILURE() << "the dialog did not take both files";
            static_cast<QFileDialog*>(w)->reject();
        }
    });
    EXPECT_EQ(dialogs.AskOpenFiles(request),
              (std::vector<std::string>{Path(u"0NE_B.txt"_s), Path(u"0NE_A.txt"_s)}));
    AnswerNextModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    EXPECT_EQ(dialogs.AskOpenFiles(request), std::nullopt);
}

// The file type the person picks comes back with the name, which keeps no
// extension when the request gives none to add.
TEST_F(FileDialogsTest, AskSaveFileAndFilterAnswersTheChosenFileType) {
    QtDialogs dialogs;
    FileRequest request;
    request.Folder = Folder();
    request.Filter = "Comma separated text (*.csv)|*.csv|Text file (*.txt)|*.txt";
    for (const int32_t chosen : {1, 2}) {
        AnswerNextModal([chosen](QWidget* w) {
            auto* types = w->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            ASSERT_NE(types, nullptr);
            if (chosen == 2) QTest::keyClick(types, Qt::Key_Down);
            TypeFileName(w, u"EXPORT1"_s);
            QTest::keyClick(FileNameEdit(w), Qt::Key_Return);
        });
        const std::optional<SavedFileChoice> answer = dialogs.AskSaveFileAndFilter(request);
        EXPECT_EQ(answer, (SavedFileChoice{Path(u"EXPORT1"_s), chosen}));
    }
    AnswerNextModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    EXPECT_EQ(dialogs.AskSaveFileAndFilter(request), std::nullopt);
}

// Replacing an existing file is confirmed when the request asks for it,
// and only then.
TEST_F(FileDialogsTest, ExistingFileIsConfirmedWhenAsked) {
    const std::string existing = MakeFile(u"old.txt"_s);
    QtDialogs dialogs;
    FileRequest request;
    request.Folder = Folder();
    request.DefaultExtension = "txt";

    // No: the dialog stays open; then Yes replaces.
    AnswerNextModal([](QWidget* w) {
        TypeFileName(w, u"old"_s);
        bool asked = false;
        AnswerNextModal([&asked](QWidget* box) {
            ASSERT_NE(qobject_cast<QMessageBox*>(box), nullptr);
            asked = true;
            static_cast<QMessageBox*>(box)->button(QMessageBox::No)->click();
        });
        QTest::keyClick(FileNameEdit(w), Qt::Key_Return);
        EXPECT_TRUE(asked);
        EXPECT_TRUE(w->isVisible()) << "No keeps the dialog open";
        AnswerNextModal([](QWidget* box) { static_cast<QMessageBox*>(box)->button(QMessageBox::Yes)->click(); });
        QTest::keyClick(FileNameEdit(w), Qt::Key_Return);
    });
    EXPECT_EQ(dialogs.AskSaveFile(request), existing);

    request.OverwritePrompt = false;
    AnswerNextModal([](QWidget* w) {
        TypeFileName(w, u"old.txt"_s);
        // A question would be a modal window of its own: fail and close it.
        QPointer<QWidget> dialog = w;
        QTimer::singleShot(0, [dialog] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (dialog != nullptr && box != nullptr) {
                ADD_FAILURE() << "asked although the request does not ask";
                box->reject();
            }
        });
        QTest::keyClick(FileNameEdit(w), Qt::Key_Return);
    });
    EXPECT_EQ(dialogs.AskSaveFile(request), existing);
}

// The names the open dialog lists in its folder, once its file system
// model has read the folder and they come to `expected` (Qt reads a folder
// beside the user-interface thread); what it lists after a while otherwise.
QStringList ListedNames(QWidget* dialog, const QStringList& expected) {
    auto* list = dialog->findChild<QAbstractItemView*>(QStringLiteral("listView"));
    if (list == nullptr || list->model() == nullptr) return {u"(no list)"_s};
    QStringList names;
    for (int waited = 0; waited < 3000; waited += 20) {
        names.clear();
        const QModelIndex root = list->rootIndex();
        for (int row = 0; row < list->model()->rowCount(root); ++row)
            names.append(list->model()->index(row, 0, root).data().toString());
        names.sort();
        if (names == expected) break;
        QTest::qWait(20);
    }
    return names;
}

// The open dialog lists the files the program writes under the filters that
// name them, a Windows "NAME*.*" taking a name without an extension, and
// "*.*" every file; the "Files of type" list keeps each caption.
TEST_F(FileDialogsTest, OpenDialogListsTheFilesItsFilterMatches) {
    for (const QString& name : {u"RIRIDE"_s, u"RIRIDE.TXT"_s, u"RIRIDE2"_s, u"IRS8809"_s, u"W2REPORT.TXT"_s,
                                u"BULKTIN01.TXT"_s, u"notes"_s, u"notes.txt"_s, u"EXPORT.csv"_s})
        MakeFile(name);
    constexpr const char* kTextImport = "RIRIDE files|RIRIDE*.*|Text files (*.TXT)|*.TXT|All files (*.*)|*.*";
    struct Case {
        const char* filter;
        int32_t filterIndex; // chosen in "Files of type" as a person does
        QString typeShown;
        QStringList shown;
    };
    const Case cases[] = {
        {kTextImport, 1, u"RIRIDE files (RIRIDE*)"_s, {u"RIRIDE"_s, u"RIRIDE.TXT"_s, u"RIRIDE2"_s}},
        {kTextImport, 2, u"Text files (*.TXT)"_s,
         {u"BULKTIN01.TXT"_s, u"RIRIDE.TXT"_s, u"W2REPORT.TXT"_s, u"notes.txt"_s}},
        {kTextImport, 3, u"All files (*)"_s,
         {u"BULKTIN01.TXT"_s, u"EXPORT.csv"_s, u"IRS8809"_s, u"RIRIDE"_s, u"RIRIDE.TXT"_s, u"RIRIDE2"_s,
          u"W2REPORT.TXT"_s, u"notes"_s, u"notes.txt"_s}},
        {"RIRIDE or IRS8809|RIRIDE; IRS8809|All files (*.*)|*.*", 1, u"RIRIDE or IRS8809 (RIRIDE IRS8809)"_s,
         {u"IRS8809"_s, u"RIRIDE"_s}},
        {"W2 Transmittal (\"W2REPORT.TXT\")|W2REPORT.TXT", 1, u"W2 Transmittal (\"W2REPORT.TXT\") (W2REPORT.TXT)"_s,
         {u"W2REPORT.TXT"_s}},
        {"BULKTIN (Pub. 2108A compliant)|BULKTIN*.TXT", 1, u"BULKTIN (Pub. 2108A compliant) (BULKTIN*.TXT)"_s,
         {u"BULKTIN01.TXT"_s}},
        {"Notes|notes.*", 1, u"Notes (notes notes.*)"_s, {u"notes"_s, u"notes.txt"_s}},
    };
    QtDialogs dialogs;
    for (const Case& c : cases) {
        FileRequest request;
        request.Folder = Folder();
        request.Filter = c.filter;
        AnswerNextModal([&c](QWidget* w) {
            auto* types = w->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            ASSERT_NE(types, nullptr);
            for (int32_t i = 1; i < c.filterIndex; ++i) QTest::keyClick(types, Qt::Key_Down);
            EXPECT_EQ(types->currentText(), c.typeShown) << c.filter;
            EXPECT_EQ(ListedNames(w, c.shown), c.shown) << c.filter << " #" << c.filterIndex;
            QTest::keyClick(w, Qt::Key_Escape);
        });
        EXPECT_EQ(dialogs.AskOpenFile(request), std::nullopt);
    }
}

TEST_F(FileDialogsTest, AskFolderAnswersTheFolderOrCancel) {
    ASSERT_TRUE(QDir(folder_.path()).mkdir(u"BACKUP"_s));
    QtDialogs dialogs;
    AnswerNextModal([&](QWidget* w) {
        EXPECT_EQ(dialogs.ShownCommonDialog(), w);
        EXPECT_EQ(w->windowTitle(), u"Backup to"_s);
        static_cast<QFileDialog*>(w)->setDirectory(folder_.filePath(u"BACKUP"_s));
        static_cast<QDialog*>(w)->accept();
    });
    EXPECT_EQ(dialogs.AskFolder({"Backup to", Folder()}), Path(u"BACKUP"_s));

    AnswerNextModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    EXPECT_EQ(dialogs.AskFolder({"Backup to", Folder()}), std::nullopt);
    EXPECT_EQ(dialogs.ShownCommonDialog(), nullptr);
}

} // namespace
} // namespace qt_file_dialogs_test
} // namespace platform::ui
