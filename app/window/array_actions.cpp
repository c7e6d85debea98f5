#include "app/window/array_actions.h"

#include "app/array_reading.h"
#include "app/files/array_loading.h"
#include "app/files/seed_dialog.h"
#include "core/arrays/array_store.h"
#include "core/files/array_file.h"
#include "core/text/printable_text.h"
#include "platform/error_box.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <algorithm>

namespace {

// "10, 100, 200, 500, 1000 oder 10000"
QString alternatives(std::span<const int> counts)
{
    QString text;
    for (std::size_t k = 0; k < counts.size(); ++k) {
        if (k > 0)
            text += k + 1 == counts.size() ? QStringLiteral(" oder ") : QStringLiteral(", ");
        text += QString::number(counts[k]);
    }
    return text;
}

std::optional<std::uint64_t> askWithSeedDialog(QWidget* parent, std::uint64_t next,
                                               const FillSource* lastFill)
{
    std::optional<std::uint64_t> lastSeed;
    if (lastFill && lastFill->presort != core::Loaded)
        lastSeed = lastFill->seed;
    SeedDialog dialog(next, lastSeed,
                      lastFill ? QString::fromStdString(lastFill->text()) : QString(), parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.seed();
}

} // namespace

ArrayActions::ArrayActions(const Window& window, const core::ArrayStore& store)
    : QObject(window.window), m_window(window), m_store(store),
      m_openNames(array_loading::askForFileToOpen), m_seedSource(askWithSeedDialog),
      m_dialogDelayMs(array_reading::DefaultDialogDelayMs)
{
    setObjectName(QStringLiteral("ArrayActions"));
    const auto makeAction = [&](const QString& text, const QList<QKeySequence>& keys,
                                void (ArrayActions::*slot)()) {
        auto* action = new QAction(text, m_window.window);
        action->setShortcuts(keys);
        action->setShortcutVisibleInContextMenu(true);
        connect(action, &QAction::triggered, this, slot);
        // On the window, so that the shortcuts work without the menu.
        m_window.window->addAction(action);
        return action;
    };
    m_load = makeAction(tr("Felder &laden …"), QKeySequence::keyBindings(QKeySequence::Open),
                        &ArrayActions::load);
    // Ctrl+Shift+Insert first, the one key no text field takes; the paste keys then work
    // wherever the focus is not in a field that pastes itself. Each key once: on X11 the paste
    // keys hold Ctrl+Shift+Insert too, and a key that one action has twice is ambiguous to Qt,
    // which then does nothing for it.
    QList<QKeySequence> pasteKeys{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Insert)};
    for (const QKeySequence& keys : QKeySequence::keyBindings(QKeySequence::Paste))
        if (!pasteKeys.contains(keys))
            pasteKeys.append(keys);
    m_paste =
        makeAction(tr("Felder aus der Zwischenablage &einfügen"), pasteKeys, &ArrayActions::paste);
    m_save = makeAction(tr("Felder &speichern …"), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
                        &ArrayActions::save);
    m_seed = makeAction(tr("S&tartwert …"), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T)},
                        &ArrayActions::askSeed);

    m_menu = new QMenu(m_window.window);
    m_menu->setObjectName(QStringLiteral("ArrayMenu"));
    m_menu->addAction(m_load);
    m_menu->addAction(m_paste);
    m_menu->addAction(m_save);
    m_menu->addSeparator();
    m_menu->addAction(m_seed);

    m_window.list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_window.list, &QWidget::customContextMenuRequested, this, &ArrayActions::showMenu);
    m_window.list->setToolTip(tr("Rechte Maustaste: Menü zum Laden, Einfügen und Speichern der "
                                 "Felder und zum Startwert der nächsten Füllung"));

    // The commands' handlers were connected first, so these run after them.
    connect(m_window.fill, &QPushButton::clicked, this, [this] { m_filledOnce = true; });
    for (QPushButton* button :
         QList<QPushButton*>{m_window.fill, m_window.sort} + m_window.abortAndRetry)
        connect(button, &QPushButton::clicked, this, &ArrayActions::refresh);
    refresh();
}

void ArrayActions::refresh()
{
    const bool fillable = m_window.fill->isEnabled();
    m_load->setEnabled(fillable);
    m_paste->setEnabled(fillable);
    m_save->setEnabled(!fillable);
}

void ArrayActions::showMenu(const QPoint& position)
{
    refresh();
    // A scroll area names the place in its viewport.
    m_menu->popup(m_window.list->viewport()->mapToGlobal(position));
}

void ArrayActions::load()
{
    refresh();
    if (!m_load->isEnabled())
        return;
    const QString path = m_openNames(m_window.window, tr("Felder laden"), QString(),
                                     {tr("Felder (*.csv *.txt)"), tr("Alle Dateien (*)")})
                             .path;
    if (path.isEmpty())
        return;
    const std::string name =
        core::printableText(QFile::encodeName(QFileInfo(path).fileName()).toStdString());
    const QString quoted = QStringLiteral("„%1“").arg(QString::fromStdString(name));
    readAndFill({path, {}, quoted, quoted}, "Datei " + name);
}

void ArrayActions::paste()
{
    refresh();
    if (!m_paste->isEnabled())
        return;
    readAndFill(array_reading::clipboardSource(), "der Zwischenablage");
}

void ArrayActions::readAndFill(array_reading::Source source, std::string origin)
{
    const QString subject = source.subject;
    std::optional<core::ArrayData> arrays = array_reading::read(
        m_window.window, std::move(source), {core::MaxArrays, core::MaxElements}, m_dialogDelayMs);
    if (!arrays)
        return;
    // The arrays are in the store once filled; what reading held goes back to the system.
    const auto release = qScopeGuard([&arrays] {
        arrays.reset();
        array_reading::returnFreedMemory();
    });
    const auto& counts = m_window.elementCounts;
    if (std::find(counts.begin(), counts.end(), arrays->elements) == counts.end()) {
        platform::showErrorBox(
            m_window.window,
            tr("%1 hat Felder mit %2 Elementen; das Fenster nimmt Felder mit %3 Elementen "
               "(sortierstatistik-batch --eingabe misst jede Länge von %4 bis %5)")
                .arg(subject)
                .arg(arrays->elements)
                .arg(alternatives(counts))
                .arg(core::MinReadElements)
                .arg(core::MaxElements));
        return;
    }
    // The window may have changed meanwhile only through what reading let through.
    if (!m_window.fill->isEnabled())
        return;
    const QString filled =
        (arrays->arrays == 1 ? tr("1 Feld") : tr("%1 Felder").arg(arrays->arrays)) +
        tr(" zu je %1 Elementen geladen (aus %2)")
            .arg(arrays->elements)
            .arg(QString::fromStdString(origin));
    const std::string header = arrays->header;
    m_window.fillWith(*arrays, std::move(origin));
    // A first line that was passed over is said, so that nobody misses a row of numbers.
    if (!header.empty())
        platform::showNotice(
            m_window.window, tr("Felder geladen"),
            tr("%1; Kopfzeile „%2“ übersprungen").arg(filled, QString::fromStdString(header)));
}

void ArrayActions::save()
{
    refresh();
    if (!m_save->isEnabled())
        return;
    const QString path = m_saveNames(m_window.window, tr("Felder speichern"),
                                     QStringLiteral("felder.csv"), {tr("CSV-Dateien (*.csv)")})
                             .path;
    if (path.isEmpty())
        return;
    // The sorted arrays once a sort has finished them, as the lists show them: those of its
    // runs, fewer when it was stopped.
    const bool sorted = !m_window.sort->isEnabled() && m_window.lastSort->finishedRuns > 0;
    std::string text;
    // Up to 100 MB of text: made beside the window, which nothing can change meanwhile.
    array_reading::runBesideTheWindow([&] {
        text = core::arraysToCsv(m_store.UnsortedArrays, sorted ? &m_store.SortedArrays : nullptr,
                                 m_store.ArrayCount, m_store.ElementCount,
                                 m_window.lastSort->finishedRuns);
    });
    save_file::write(m_window.window, path, text);
}

void ArrayActions::askSeed()
{
    const std::optional<std::uint64_t> seed = m_seedSource(
        m_window.window, m_window.nextSeed(), m_filledOnce ? &m_window.lastSort->fill : nullptr);
    if (seed)
        m_window.setNextSeed(*seed);
}
