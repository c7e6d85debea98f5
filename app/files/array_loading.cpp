/*
 * Shows Qt's own open dialog in the folder last used and returns the existing file chosen with the
 * position of its filter in filters, or an empty Choice on cancel; the chosen file's folder
 * becomes the last folder for the save dialogs too.
 */
#include "app/files/array_loading.h"

#include <QFileDialog>
#include <QFileInfo>

namespace array_loading {

save_file::Choice askForFileToOpen(QWidget* parent, const QString& title,
                                   const QString& /*suggestedName*/, const QStringList& filters)
{
    QFileDialog dialog(parent, title, save_file::lastFolder());
    dialog.setNameFilters(filters);
    // The desktop's own dialog would speak the desktop's language, not the program's.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString path = dialog.selectedFiles().constFirst();
    // Shared with askWithFileDialog, so the next open or save starts in this folder.
    save_file::lastFolder() = QFileInfo(path).absolutePath();
    return {path, static_cast<int>(filters.indexOf(dialog.selectedNameFilter()))};
}

} // namespace array_loading
