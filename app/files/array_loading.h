#pragma once

#include "app/files/save_file.h"
#include "core/files/array_file.h"

#include <QString>
#include <functional>
#include <optional>
#include <string>

class QWidget;

// Reading the user's arrays from the window: beside it, on a thread of its own, so that the
// window goes on painting, with a dialog that shows the progress and can cancel it.
namespace array_loading {

// What to read: a file, or text that is already there (the clipboard's).
struct Source
{
    // The file; empty when text is given.
    QString path;
    std::string text;
    // How messages name it: at the start of a sentence ("„a.csv“", "Die Zwischenablage") and
    // before a line number ("„a.csv“", "Zwischenablage").
    QString subject;
    QString place;
};

// How long reading goes on before the dialog shows, so that a short reading shows none.
inline constexpr int DefaultDialogDelayMs = 300;

// Reads the arrays, at most limits. Meanwhile the window repaints and takes no input: clicks
// and keys wait until the reading ends, and after dialogDelayMs the window-modal dialog
// "Felder laden" shows the progress with "Abbrechen". Returns the arrays; nothing when the
// user cancelled, the program is ending, or the text has a problem, which the error box then
// shows (place, line, column and what was expected).
std::optional<core::ArrayData> read(QWidget* parent, const Source& source,
                                    const core::ArrayLimits& limits,
                                    int dialogDelayMs = DefaultDialogDelayMs);

// Runs work on a thread of its own and waits for it while the window goes on painting; the
// user's clicks and keys wait until it is done. For work of a moment that must not be shown
// half done, such as writing 100 MB of arrays as text.
void runBesideTheWindow(const std::function<void()>& work);

// Qt's own dialog for opening a file, in German, starting in the folder used last: the chosen
// path, or an empty string when the user cancels. Has the shape of save_file::FileNameSource
// (suggestedName is not used).
save_file::Choice askForFileToOpen(QWidget* parent, const QString& title,
                                   const QString& suggestedName, const QStringList& filters);

} // namespace array_loading
