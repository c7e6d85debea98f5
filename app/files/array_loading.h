#pragma once

#include "app/files/save_file.h"

#include <QString>
#include <QStringList>

class QWidget;

// Asking for the file of arrays to load; the reading itself is array_reading's.
namespace array_loading {

// Qt's own dialog for opening a file, in German, starting in the folder used last: the chosen
// path, or an empty string when the user cancels. Has the shape of save_file::FileNameSource
// (suggestedName is not used).
save_file::Choice askForFileToOpen(QWidget* parent, const QString& title,
                                   const QString& suggestedName, const QStringList& filters);

} // namespace array_loading
