#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <string_view>

class QWidget;

// Saving from the window and its dialogs: where to, and the write itself.
namespace save_file {

// Where the user chose to save, and which of the offered filters was selected then.
struct Choice
{
    QString path;
    int filter = 0;
};

// Asks the user where to save: the dialog's title, a suggested file name and the filters to
// choose from, such as "CSV-Dateien (*.csv)", the first selected. Returns an empty path when
// the user cancels. Tests give one that answers without a dialog.
using FileNameSource =
    std::function<Choice(QWidget* parent, const QString& title, const QString& suggestedName,
                         const QStringList& filters)>;

// The folder the user saved to or opened from last while the program runs; at first the
// documents folder, or the home folder where there is none.
QString& lastFolder();

// Qt's own file dialog, which speaks German with Qt's translations loaded whatever the desktop
// is; it adds the selected filter's suffix to a name typed without one (and swaps the suffix
// of the name in the dialog when another filter is selected), asks before replacing a file,
// and opens in the folder saved to last.
Choice askWithFileDialog(QWidget* parent, const QString& title, const QString& suggestedName,
                         const QStringList& filters);

// The suffix a filter such as "CSV-Dateien (*.csv)" names, without its dot; empty for none.
QString suffixOf(const QString& filter);

// Which of the filters a choice is written as: the one whose suffix its path ends in, else the
// one selected.
int formatOf(const Choice& choice, const QStringList& filters);

// Writes content to path through a temporary file that replaces path only when complete. On
// failure shows why in the error box and returns false; what was at path stays as it was.
bool write(QWidget* parent, const QString& path, std::string_view content);

} // namespace save_file
