#pragma once

#include "core/files/array_file.h"

#include <QString>
#include <functional>
#include <optional>
#include <string>

class QWidget;

// Reading the user's arrays beside the window (the main window's and "Sortierablauf"'s): on a
// thread of its own, so that the window goes on painting, with a dialog that shows the
// progress and can cancel it.
namespace array_reading {

// What to read: a file, or text that is already there (the clipboard's).
struct Source
{
    // The file; empty when text is given.
    QString path;
    // The text as Qt holds it: made UTF-8 and read on the reader's thread, not the window's.
    QString text;
    // How messages name it: at the start of a sentence ("„a.csv“", "Die Zwischenablage") and
    // before a line number ("„a.csv“", "Zwischenablage").
    QString subject;
    QString place;
};

// How long reading goes on before the dialog shows, so that a short reading shows none.
inline constexpr int DefaultDialogDelayMs = 300;

// The clipboard's text, as a Source that the messages name "Die Zwischenablage". Qt hands the
// clipboard out on the window's thread only, and on X11 waits there while its owner sends it:
// it is taken once, under the busy cursor, and everything after that (making it UTF-8,
// reading it) happens beside the window.
Source clipboardSource();

// Reads the arrays, at most limits. Meanwhile the window repaints and takes no input: clicks
// and keys wait until the reading ends, and after dialogDelayMs the window-modal dialog
// "Felder laden" shows the progress with "Abbrechen". Returns the arrays; nothing when the
// user cancelled, the program is ending, or the text has a problem, which the error box then
// shows (place, line, column and what was expected), as it shows "nicht genug
// Arbeitsspeicher" when reading runs out of memory. The text is handed over: source is left
// without it. What reading took is given back to the system before this returns.
std::optional<core::ArrayData> read(QWidget* parent, Source&& source,
                                    const core::ArrayLimits& limits,
                                    int dialogDelayMs = DefaultDialogDelayMs);

// Gives memory that the program freed back to the system where the C library keeps it (glibc),
// as after reading a large text.
void returnFreedMemory();

// Runs work on a thread of its own and waits for it while the window goes on painting; the
// user's clicks and keys wait until it is done. For work of a moment that must not be shown
// half done, such as writing 100 MB of arrays as text.
void runBesideTheWindow(const std::function<void()>& work);

} // namespace array_reading
