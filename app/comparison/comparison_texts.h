#pragma once

#include "core/measuring/comparison.h"

#include <QString>
#include <QWidget>

// What the comparison dialog's two parts, "Vergleich" and "Wachstum", both write: the names of
// algorithms and implementations, seconds, and controls that tests and tools find by name.
namespace comparison_texts {

// A control that tests and tools find by its name.
template <class T> T* named(const char* name, const QString& text, QWidget* parent)
{
    auto* control = new T(text, parent);
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

QString caption(core::Algorithm algorithm);
QString caption(core::Implementation implementation);

// For the saved picture's title.
QString choiceText(core::ImplementationChoice choice);

// "Bubble-Sort (Lehrbuch)" where the textbook was measured too, else the algorithm alone.
QString rowCaptionFor(core::Algorithm algorithm, core::Implementation implementation,
                      core::ImplementationChoice measured);

// Milliseconds as seconds: "0,25 s", "12,3 s".
QString secondsText(qint64 milliseconds);

} // namespace comparison_texts
