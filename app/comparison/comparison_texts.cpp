/*
 * Turns the core's algorithm and implementation descriptions into display text. Captions come from
 * the core's tables as UTF-8, and choiceText names one implementation or both. rowCaptionFor adds
 * the implementation only when something other than the optimised one was measured, and
 * secondsText gives milliseconds as seconds with two significant digits.
 */
#include "app/comparison/comparison_texts.h"

#include "app/german_numbers.h"
#include "core/sorting/sort_algorithms.h"

#include <QObject>

namespace comparison_texts {

QString caption(core::Algorithm algorithm)
{
    return QString::fromUtf8(core::algorithmInfo(algorithm).caption);
}

QString caption(core::Implementation implementation)
{
    return QString::fromUtf8(core::implementationInfo(implementation).caption);
}

QString choiceText(core::ImplementationChoice choice)
{
    switch (choice) {
    case core::ImplementationChoice::Optimised:
        return caption(core::Implementation::Optimised);
    case core::ImplementationChoice::Textbook:
        return caption(core::Implementation::Textbook);
    case core::ImplementationChoice::Both:
        break;
    }
    // Both leaves the switch and gets the combined text, as does any value the switch does not
    // name.
    return QObject::tr("Lehrbuch und optimiert");
}

QString rowCaptionFor(core::Algorithm algorithm, core::Implementation implementation,
                      core::ImplementationChoice measured)
{
    // A textbook-only comparison still gets the suffix; only the optimised choice leaves rows
    // unmarked.
    if (measured == core::ImplementationChoice::Optimised)
        return caption(algorithm);
    return QStringLiteral("%1 (%2)").arg(caption(algorithm), caption(implementation));
}

QString secondsText(qint64 milliseconds)
{
    return german_numbers::significant(double(milliseconds) / 1000.0, 2) + QStringLiteral(" s");
}

} // namespace comparison_texts
