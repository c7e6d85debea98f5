#pragma once

#include <QString>
#include <functional>
#include <string_view>

class QWidget;

// Saving from the window and its dialogs: where to, and the write itself.
namespace save_file {

// Asks the user where to save: the dialog's title, a suggested file name and a filter such as
// "CSV-Dateien (*.csv)". Returns the chosen path, or an empty string when the user cancels.
// Tests give one that answers without a dialog.
using FileNameSource = std::function<QString(QWidget* parent, const QString& title,
                                             const QString& suggestedName, const QString& filter)>;

// The folder the user saved to or opened from last while the program runs; at first the
// documents folder, or the home folder where there is none.
QString& lastFolder();

// Qt's own file dialog, which speaks German with Qt's translations loaded whatever the desktop
// is; it adds the filter's suffix to a name typed without one, asks before replacing a file,
// and opens in the folder saved to last.
QString askWithFileDialog(QWidget* parent, const QString& title, const QString& suggestedName,
                          const QString& filter);

// Writes content to path through a temporary file that replaces path only when complete. On
// failure shows why in the error box and returns false; what was at path stays as it was.
bool write(QWidget* parent, const QString& path, std::string_view content);

} // namespace save_file
