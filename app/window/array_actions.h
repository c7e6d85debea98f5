#pragma once

#include "app/files/save_file.h"
#include "app/window/last_sort.h"

#include <QList>
#include <QObject>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

class QAbstractScrollArea;
class QAction;
class QMenu;
class QPoint;
class QPushButton;
class QWidget;

namespace array_reading {
struct Source;
}

namespace core {
struct ArrayData;
struct ArrayStore;
} // namespace core

// The user's own arrays, through a context menu on "unsortiertes Ausgangsfeld" and keyboard
// shortcuts that work without the menu:
// - "Felder laden …" (Ctrl+O) and "Felder aus der Zwischenablage einfügen" (Ctrl+Umschalt+Einfg,
//   and the platform's paste keys where no text field takes them) put arrays in as a fill,
//   whenever "Felder definiert Füllen" could be pressed;
// - "Felder speichern …" (Ctrl+Umschalt+S) writes the filled arrays, and after a sort the sorted
//   ones too, in the form loading reads, from a fill until an abort or a retry;
// - "Startwert …" (Ctrl+Umschalt+T) shows the seed of the next fill and takes another.
// Reading happens beside the window; a problem in the text changes nothing.
class ArrayActions : public QObject
{
    Q_OBJECT
public:
    // The parts of the window the actions work with; the window outlives them all.
    struct Window
    {
        // Takes the actions, so that their shortcuts work anywhere in it, and is the parent of
        // the menu, the dialogs and the messages.
        QWidget* window;
        // "unsortiertes Ausgangsfeld": a right click on it opens the menu.
        QAbstractScrollArea* list;
        // Enabled exactly while a fill may be made, and so a load.
        QPushButton* fill;
        // With fill, the commands after which the entries follow the window's state.
        QPushButton* sort;
        QList<QPushButton*> abortAndRetry;
        const LastSort* lastSort;
        // Puts arrays in as a fill (TForm1::fillWith), naming where they came from.
        std::function<void(const core::ArrayData& arrays, std::string origin)> fillWith;
        // The element counts the window takes.
        std::span<const int> elementCounts;
        // The seed of the next fill.
        std::function<std::uint64_t()> nextSeed;
        std::function<void(std::uint64_t)> setNextSeed;
    };

    // Asks for the seed of the next fill, given the current one and the last fill; nothing when
    // the user cancels. Tests give one that answers without the dialog.
    using SeedSource = std::function<std::optional<std::uint64_t>(
        QWidget* parent, std::uint64_t next, const FillSource* lastFill)>;

    // Becomes a child of the window and adds its actions to it.
    ArrayActions(const Window& window, const core::ArrayStore& store);

    QAction* loadAction() const { return m_load; }
    QAction* pasteAction() const { return m_paste; }
    QAction* saveAction() const { return m_save; }
    QAction* seedAction() const { return m_seed; }
    QMenu* menu() const { return m_menu; }

    // Where loading and saving ask for file names, and the seed dialog; tests answer without
    // dialogs.
    void setOpenFileNameSource(save_file::FileNameSource source)
    {
        m_openNames = std::move(source);
    }
    void setSaveFileNameSource(save_file::FileNameSource source)
    {
        m_saveNames = std::move(source);
    }
    void setSeedSource(SeedSource source) { m_seedSource = std::move(source); }
    // How long a reading goes on before its progress dialog shows.
    void setDialogDelay(int milliseconds) { m_dialogDelayMs = milliseconds; }

    // Enables the entries as the window's state allows.
    void refresh();

private:
    void showMenu(const QPoint& position);
    void load();
    void paste();
    void save();
    void askSeed();
    void readAndFill(array_reading::Source source, std::string origin);

    Window m_window;
    const core::ArrayStore& m_store;
    save_file::FileNameSource m_openNames;
    save_file::FileNameSource m_saveNames = save_file::askWithFileDialog;
    SeedSource m_seedSource;
    int m_dialogDelayMs;
    // Whether a fill has been made since the program started, for the seed dialog.
    bool m_filledOnce = false;
    QAction* m_load = nullptr;
    QAction* m_paste = nullptr;
    QAction* m_save = nullptr;
    QAction* m_seed = nullptr;
    QMenu* m_menu = nullptr;
};
