/*
 * Rebuilds its grid of colour swatches and German meanings whenever showAlgorithm() is called,
 * listing only the colours that meaningOf() names for that algorithm.
 */
#include "app/watch/colour_legend.h"

#include "app/watch/bars_picture.h"

#include <QColor>
#include <QGridLayout>
#include <QLabel>

ColourLegend::ColourLegend(QWidget* parent) : QGroupBox(tr("Farben"), parent)
{
    m_grid = new QGridLayout(this);
}

void ColourLegend::showAlgorithm(core::Algorithm algorithm)
{
    // Deletes every widget and layout item left from the previous algorithm before the new rows go
    // in.
    while (QLayoutItem* item = m_grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    int row = 0;
    for (int c = 0; c < watch::BarColourCount; ++c) {
        const auto colour = static_cast<watch::BarColour>(c);
        const char* meaning = watch::meaningOf(colour, algorithm);
        if (meaning == nullptr)
            continue;
        auto* swatch = new QLabel(this);
        swatch->setFixedSize(18, 14);
        // The swatch uses the same rgbOf() value as the bars.
        swatch->setStyleSheet(QStringLiteral("background: %1; border: 1px solid #404040;")
                                  .arg(QColor(watch::rgbOf(colour)).name()));
        m_grid->addWidget(swatch, row, 0);
        m_grid->addWidget(new QLabel(QString::fromUtf8(meaning), this), row, 1);
        ++row;
    }
    if (watch::showsSecondField(algorithm)) {
        auto* note = new QLabel(tr("unten: das zweite Feld"), this);
        // The note spans both columns below the last swatch row.
        m_grid->addWidget(note, row, 0, 1, 2);
    }
}
