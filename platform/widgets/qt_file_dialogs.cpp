// The open, save and folder dialogs over QFileDialog (see
// qt_file_dialogs.h).
#include "platform/widgets/qt_file_dialogs.h"

#include "platform/widgets/qt_dialogs.h"
#include "platform/widgets/qt_text.h"

#include <QFileDialog>

namespace platform::ui {

namespace {

// The patterns of one filter pair: split at ";", trimmed, empty ones
// dropped, as the program wrote them.
QStringList FilePatternsOf(const QString& patterns) {
    QStringList out;
    for (const QString& pattern : patterns.split(u';')) {
        const QString trimmed = pattern.trimmed();
        if (!trimmed.isEmpty()) out.append(trimmed);
    }
    return out;
}

// Adds to `shown` the patterns that match on Linux what `pattern` matches
// on the program's platform, where a name's extension may be missing: a
// trailing ".*" takes a name without a dot too. So "*.*" is every file
// ("*"), "RIRIDE*.*" is "RIRIDE*" (which takes "RIRIDE" and "RIRIDE.TXT"),
// and "NAME.*" is "NAME" and "NAME.*". Other patterns are kept as written.
void AppendLinuxPatterns(QStringList& shown, const QString& pattern) {
    const auto add = [&shown](const QString& one) {
        if (!shown.contains(one)) shown.append(one);
    };
    if (!pattern.endsWith(u".*")) {
        add(pattern);
        return;
    }
    const QString stem = pattern.chopped(2);
    if (stem.isEmpty() || stem.endsWith(u'*')) {
        add(stem.isEmpty() ? QStringLiteral("*") : stem);
        return;
    }
    add(stem);
    add(pattern);
}

// `description` without a trailing "(patterns)" that lists `patterns`
// (separated by ";", "," or spaces), so that the converted list can take
// its place; unchanged when it ends otherwise.
QString FileFilterCaption(const QString& description, const QStringList& patterns) {
    const QString trimmed = description.trimmed();
    if (!trimmed.endsWith(u')')) return trimmed;
    const qsizetype open = trimmed.lastIndexOf(u'(');
    if (open < 0) return trimmed;
    QString inner = trimmed.mid(open + 1, trimmed.size() - open - 2);
    inner.replace(u';', u' ').replace(u',', u' ');
    if (inner.split(u' ', Qt::SkipEmptyParts) != patterns) return trimmed;
    return trimmed.left(open).trimmed();
}

// The file name a request starts with and the folder it is in: a full
// path names both; a bare name sits in the request's folder.
void StartAt(QFileDialog& dialog, std::string_view folder, std::string_view fileName) {
    QString name = PathToQString(fileName);
    QString directory = PathToQString(folder);
    if (const qsizetype slash = name.lastIndexOf(u'/'); slash >= 0) {
        directory = slash == 0 ? QStringLiteral("/") : name.left(slash);
        name = name.mid(slash + 1);
    }
    if (!directory.isEmpty()) dialog.setDirectory(directory);
    if (!name.isEmpty()) dialog.selectFile(name);
}

std::unique_ptr<QFileDialog> BuildFileDialog(const FileRequest& request, QWidget* owner, QString defaultTitle) {
    auto dialog = std::make_unique<QFileDialog>(owner);
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setWindowTitle(request.Title.empty() ? defaultTitle : DialogText(request.Title));
    const QStringList filters = NameFiltersOf(request.Filter);
    if (!filters.isEmpty()) {
        dialog->setNameFilters(filters);
        const qsizetype index = request.FilterIndex - 1;
        dialog->selectNameFilter(filters.at(index >= 0 && index < filters.size() ? index : 0));
    }
    dialog->setDefaultSuffix(PathToQString(request.DefaultExtension));
    StartAt(*dialog, request.Folder, request.FileName);
    return dialog;
}

} // namespace

QStringList NameFiltersOf(std::string_view filter) {
    QStringList filters;
    if (filter.empty()) return filters;
    const QStringList parts = DialogText(filter).split(u'|');
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QStringList patterns = FilePatternsOf(parts.at(i + 1));
        if (patterns.isEmpty()) continue;
        QStringList shown;
        for (const QString& pattern : patterns) AppendLinuxPatterns(shown, pattern);
        const QString caption = FileFilterCaption(parts.at(i), patterns);
        const QString list = shown.join(u' ');
        filters.append(caption.isEmpty() ? list : caption + QStringLiteral(" (") + list + u')');
    }
    return filters;
}

std::unique_ptr<QFileDialog> BuildOpenFileDialog(const FileRequest& request, QWidget* owner) {
    std::unique_ptr<QFileDialog> dialog = BuildFileDialog(request, owner, QStringLiteral("Open"));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(request.FileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    return dialog;
}

std::unique_ptr<QFileDialog> BuildSaveFileDialog(const FileRequest& request, QWidget* owner) {
    std::unique_ptr<QFileDialog> dialog = BuildFileDialog(request, owner, QStringLiteral("Save As"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setOption(QFileDialog::DontConfirmOverwrite, !request.OverwritePrompt);
    return dialog;
}

std::unique_ptr<QFileDialog> BuildFolderDialog(const FolderRequest& request, QWidget* owner) {
    auto dialog = std::make_unique<QFileDialog>(owner);
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
    dialog->setWindowTitle(request.Title.empty() ? QStringLiteral("Select Folder") : DialogText(request.Title));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly, true);
    if (!request.Folder.empty()) dialog->setDirectory(PathToQString(request.Folder));
    return dialog;
}

std::optional<std::string> ChosenPath(const QFileDialog& dialog) {
    const QStringList selected = dialog.selectedFiles();
    if (selected.isEmpty() || selected.front().isEmpty()) return std::nullopt;
    std::string path = PathFromQString(selected.front());
    if (dialog.fileMode() == QFileDialog::Directory) return path;
    return WithDefaultExtension(std::move(path), PathFromQString(dialog.defaultSuffix()));
}

std::vector<std::string> ChosenPaths(const QFileDialog& dialog) {
    std::vector<std::string> paths;
    for (const QString& selected : dialog.selectedFiles())
        if (!selected.isEmpty()) paths.push_back(PathFromQString(selected));
    return paths;
}

int32_t ChosenFilterIndex(const QFileDialog& dialog) {
    const qsizetype index = dialog.nameFilters().indexOf(dialog.selectedNameFilter());
    return index < 0 ? 1 : static_cast<int32_t>(index + 1);
}

std::string WithDefaultExtension(std::string path, std::string_view extension) {
    if (extension.empty()) return path;
    const size_t slash = path.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    if (nameStart == path.size() || path.find('.', nameStart) != std::string::npos) return path;
    path += '.';
    path += extension;
    return path;
}

} // namespace platform::ui
