/*
 * Lets the user pick the array an animation runs on and reports each pick through chosen() with a
 * German description. drawArray() fills a private one-array store of its own with the same fill
 * routine the window uses, so the window's store is never touched. pasteArray() reads the
 * clipboard with the window's array reader and forwards only its first array. The label beside the
 * controls is set from outside through setDescription().
 */
#include "app/watch/array_choice.h"

#include "app/array_reading.h"
#include "app/german_numbers.h"
#include "core/arrays/array_store.h"
#include "core/arrays/fill.h"
#include "core/arrays/random.h"
#include "core/files/array_file.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <memory>

namespace {

constexpr int MaxElements = core::MaxElements;

const char* const PresortCaptions[] = {"Zufall", "Aufsteigend Sortiert", "Absteigend Sortiert",
                                       "gleiche Elemente"};

// Singular only for exactly one; any other count gets the German number form, e.g. 2 gives "2
// Elemente".
QString elementsText(int n)
{
    return n == 1 ? QStringLiteral("1 Element")
                  : QStringLiteral("%1 Elemente").arg(german_numbers::integer(std::uint64_t(n)));
}

// An array drawn as the window draws it, without touching the window's store.
std::vector<std::int32_t> drawnArray(int n, int presort)
{
    // Built once on the heap and reused by every draw; only its first array and its element count
    // are set, so the rest of its tables keep whatever an earlier draw left.
    static const auto store = std::make_unique<core::ArrayStore>();
    store->ArrayCount = 1;
    store->ElementCount = static_cast<std::uint16_t>(n);
    // A fresh clock seed on each call, so two draws of the same size and mode differ.
    core::Random generator(core::Random::seedFromClock());
    core::fillArrays(*store, presort, generator);
    // Arrays are numbered from 1 here; the first n values are copied out because the next draw
    // overwrites this static store.
    const std::int32_t* a = store->UnsortedArrays.array(1);
    return {a, a + n};
}

} // namespace

ArrayChoice::ArrayChoice(QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_description = new QLabel(this);
    m_description->setObjectName(QStringLiteral("WatchArray"));
    row->addWidget(m_description, 1);

    auto* sizeLabel = new QLabel(tr("E&lemente:"), this);
    m_size = new QSpinBox(this);
    m_size->setObjectName(QStringLiteral("WatchSize"));
    // Drawn arrays have at least 10 elements, although pasted arrays may have as few as
    // MinElements.
    m_size->setRange(10, MaxElements);
    m_size->setValue(100);
    m_size->setGroupSeparatorShown(true);
    m_size->setLocale(german_numbers::locale());
    sizeLabel->setBuddy(m_size);
    m_presort = new QComboBox(this);
    m_presort->setObjectName(QStringLiteral("WatchPresort"));
    // The item index doubles as the presort mode handed to fillArrays and as the index into
    // PresortCaptions for the description.
    for (const char* caption : PresortCaptions)
        m_presort->addItem(QString::fromUtf8(caption));
    auto* draw = new QPushButton(tr("Neues &Feld"), this);
    draw->setObjectName(QStringLiteral("WatchNewArray"));
    draw->setToolTip(tr("Ein eigenes Feld dieser Größe und Vorsortierung ziehen; die Felder des "
                        "Hauptfensters bleiben unberührt."));
    connect(draw, &QPushButton::clicked, this, &ArrayChoice::drawArray);
    auto* paste = new QPushButton(tr("Feld einfü&gen"), this);
    paste->setObjectName(QStringLiteral("WatchPaste"));
    paste->setToolTip(tr("Das erste Feld aus der Zwischenablage nehmen (2 bis 10.000 "
                         "Elemente), in der Form, die „Felder laden“ liest."));
    connect(paste, &QPushButton::clicked, this, &ArrayChoice::pasteArray);
    for (QWidget* w : {static_cast<QWidget*>(sizeLabel), static_cast<QWidget*>(m_size),
                       static_cast<QWidget*>(m_presort), static_cast<QWidget*>(draw),
                       static_cast<QWidget*>(paste)})
        row->addWidget(w);
}

QString ArrayChoice::description() const
{
    return m_description->text();
}

void ArrayChoice::setDescription(const QString& description)
{
    m_description->setText(description);
}

void ArrayChoice::drawArray()
{
    const int n = m_size->value();
    const int presort = m_presort->currentIndex();
    emit chosen(drawnArray(n, presort),
                tr("eigenes Feld: %1, %2")
                    .arg(elementsText(n), QString::fromUtf8(PresortCaptions[presort])));
}

void ArrayChoice::pasteArray()
{
    // Read beside the window like the main window's paste, and only as far as the first array:
    // what follows it is not watched, so it is neither read nor checked.
    const auto arrays = array_reading::read(window(), array_reading::clipboardSource(),
                                            {core::MaxArrays, MaxElements, true});
    if (!arrays)
        return; // cancelled, or the error box has said why
    // Fewer than MinElements, e.g. a single element, ends in the warning below instead of a
    // signal.
    if (arrays->elements >= MinElements) {
        const auto first = arrays->array(1);
        emit chosen({first.begin(), first.end()},
                    tr("eingefügtes Feld: %1").arg(elementsText(arrays->elements)));
        return;
    }
    QMessageBox::warning(window(), tr("Feld einfügen"),
                         tr("Das Feld in der Zwischenablage hat %1; der Ablauf zeigt Felder von "
                            "2 bis 10.000 Elementen.")
                             .arg(elementsText(arrays->elements)));
}
