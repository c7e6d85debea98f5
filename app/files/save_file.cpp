#include "app/files/save_file.h"

#include "core/output_file.h"
#include "platform/error_box.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <variant>

namespace save_file {

namespace {

// The folder the user saved to last while the program runs; at first the documents folder,
// or the home folder where there is none.
QString& lastFolder()
{
    static QString folder = [] {
        const QString documents =
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        return QFileInfo(documents).isDir() ? documents : QDir::homePath();
    }();
    return folder;
}

} // namespace

QString askWithFileDialog(QWidget* parent, const QString& title, const QString& suggestedName,
                          const QString& filter)
{
    QFileDialog dialog(parent, title, QDir(lastFolder()).filePath(suggestedName), filter);
    // The desktop's own dialog would speak the desktop's language, not the program's.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    const QRegularExpressionMatch suffix =
        QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(filter);
    if (suffix.hasMatch())
        dialog.setDefaultSuffix(suffix.captured(1));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString path = dialog.selectedFiles().constFirst();
    lastFolder() = QFileInfo(path).absolutePath();
    return path;
}

bool write(QWidget* parent, const QString& path, std::string_view content)
{
    const std::string target = QFile::encodeName(path).toStdString();
    // Opening first decides how the path is written and names the common mistakes (a folder,
    // a missing folder, a file the user may not write) more plainly than a failed write would.
    auto opened = core::OutputFile::open(target);
    std::optional<std::string> error;
    if (auto* file = std::get_if<core::OutputFile>(&opened))
        error = file->write(content);
    else
        error = std::get<std::string>(opened);
    if (!error)
        return true;
    platform::showErrorBox(parent, QStringLiteral("Die Datei wurde nicht gespeichert: ") +
                                       QString::fromStdString(*error));
    return false;
}

} // namespace save_file
