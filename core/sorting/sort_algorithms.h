#pragma once

#include "core/sorting/algorithm.h"
#include "core/sorting/bubble_sort.h"
#include "core/sorting/bucket_sort.h"
#include "core/sorting/field_sort.h"
#include "core/sorting/implementation.h"
#include "core/sorting/index_sort.h"
#include "core/sorting/insertion_sort.h"
#include "core/sorting/merge_sort.h"
#include "core/sorting/quick_sort.h"
#include "core/sorting/shell_sort.h"
#include "core/sorting/simple_sort.h"
#include "core/sorting/sort_counting.h"
#include "core/sorting/sort_workspace.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace core {

// What the window and help texts show of an algorithm: the tab's caption, a lower-case ASCII
// word for the command line, and one German sentence on what it does and what its passes and
// steps are.
struct AlgorithmInfo
{
    Algorithm algorithm;
    const char* caption;
    const char* name;
    const char* description;
};

// Indexed by the Algorithm value.
inline constexpr std::array<AlgorithmInfo, AlgorithmCount> Algorithms = {{
    {Algorithm::Bubble, "Bubble-Sort", "bubble",
     "Bubble-Sort vergleicht in jedem Durchlauf für i = 1 bis n/2 das vordere Paar (i, i+1) "
     "und das hintere Paar (n-i, n+1-i), tauscht jedes, das falsch herum steht, und endet "
     "nach dem ersten Durchlauf ohne Tausch; ein Schritt ist ein solches i."},
    {Algorithm::Minimax, "Minimax (auch Insertion-)-Sort", "minimax",
     "Minimax-Sort (Sortieren durch Einfügen) fügt in Durchlauf k das Element k+1 in den "
     "schon sortierten vorderen Teil ein; ein Schritt ist das Verschieben eines größeren "
     "Elements um eine Stelle nach hinten."},
    {Algorithm::Simple, "Simple-Sort", "simple",
     "Simple-Sort vergleicht in Durchlauf i das Element i mit jedem späteren Element j und "
     "tauscht die beiden, wenn Element j kleiner ist; ein Schritt ist ein solches j."},
    {Algorithm::Shell, "Shell-Sort", "shell",
     "Shell-Sort sortiert durch Einfügen unter Elementen, die einen Abstand auseinander "
     "liegen, mit den Abständen nach Ciura (... 701, 301, 132, 57, 23, 10, 4, 1), vom größten "
     "unter n bis 1; ein Durchlauf je Abstand, ein Schritt je eingefügtes Element i."},
    {Algorithm::Quick, "Quick-Sort", "quick",
     "Quick-Sort teilt jeden Bereich am Median aus erstem, mittlerem und letztem Element in "
     "kleinere und größere Elemente (nach Hoare) und nimmt sich den kleineren Teil zuerst "
     "vor; ein Durchlauf je Bereich, ein Schritt je geprüfte Position."},
    {Algorithm::Bucket, "Bucket-Sort", "bucket",
     "Bucket-Sort verteilt die n Elemente auf n gleich breite Eimer zwischen kleinstem und "
     "größtem Wert (Durchlauf 1, ein Schritt je Element) und fügt die Eimer der Reihe nach "
     "sortierend ins Feld zurück (Durchlauf 2, ein Schritt je geschriebenes Element)."},
    {Algorithm::Index, "Index-Sort", "index",
     "Index-Sort zählt jeden Wert in einer Tabelle mit dem Wert minus dem kleinsten Wert als "
     "Index (Durchlauf 1, ein Schritt je Element) und schreibt die Werte der Größe nach so oft "
     "zurück, wie sie gezählt wurden (Durchlauf 2, ein Schritt je geschriebenes Element); "
     "liegen die Werte mehr als 33.554.432 auseinander, sortiert es stattdessen byteweise "
     "(Durchlauf 1 zählt, Durchläufe 2 bis 5 verteilen nach je einem Byte)."},
    {Algorithm::Merge, "Merge-Sort", "merge",
     "Merge-Sort verschmilzt benachbarte sortierte Folgen der Länge 1, 2, 4, ... über ein "
     "zweites Feld paarweise zu doppelt so langen; ein Durchlauf je Folgenlänge, ein Schritt "
     "je geschriebenes Element."},
    {Algorithm::Field, "Field-Sort", "field",
     "Field-Sort schreibt jedes Element i direkt an seinen endgültigen Platz in einem zweiten "
     "Feld, gezählt aus den kleineren Elementen und den gleichen davor, und kopiert das Feld "
     "am Ende zurück; ein Durchlauf je Element i, ein Schritt je Vergleich mit Element j."},
}};

// The entry of a valid algorithm.
constexpr const AlgorithmInfo& algorithmInfo(Algorithm algorithm)
{
    return Algorithms[static_cast<std::size_t>(algorithm)];
}

// The algorithm whose command-line word is `name` (exact, lower case), if any.
constexpr std::optional<Algorithm> algorithmByName(std::string_view name)
{
    for (const AlgorithmInfo& info : Algorithms)
        if (name == info.name)
            return info.algorithm;
    return std::nullopt;
}

// Sorts a[0..n-1] (a[0] is element 1, 0 <= n <= MaxRunElements) ascending with the algorithm,
// notifying progress.pass and progress.step as that algorithm's run does, and returns the
// number of its last pass; an algorithm value outside the enumeration sorts nothing and
// returns 0. A progress with any hook of core/sorting/sort_observer.h, such as OperationCounter,
// runs the algorithm's textbook body and hears where it compares, exchanges and moves; for any
// other the run takes the optimised kernels and compiles exactly as without those hooks.
template <class Progress>
std::uint32_t sortRun(Algorithm algorithm, std::int32_t* a, int n, SortWorkspace& workspace,
                      Progress&& progress)
{
    switch (algorithm) {
    case Algorithm::Bubble:
        return bubbleSortRun(a, n, progress);
    case Algorithm::Minimax:
        return insertionSortRun(a, n, progress);
    case Algorithm::Simple:
        return simpleSortRun(a, n, progress);
    case Algorithm::Shell:
        return shellSortRun(a, n, progress);
    case Algorithm::Quick:
        return quickSortRun(a, n, workspace, progress);
    case Algorithm::Bucket:
        return bucketSortRun(a, n, workspace, progress);
    case Algorithm::Index:
        return indexSortRun(a, n, workspace, progress);
    case Algorithm::Merge:
        return mergeSortRun(a, n, workspace, progress);
    case Algorithm::Field:
        return fieldSortRun(a, n, workspace, progress);
    }
    return 0;
}

// sortRun in the given implementation: Textbook runs the algorithm's textbook body, telling
// progress only its passes and steps, Optimised the fast kernels. A progress with hooks of
// core/sorting/sort_observer.h sees the textbook body in either, since only that body has them.
template <class Progress>
std::uint32_t sortRun(Algorithm algorithm, std::int32_t* a, int n, SortWorkspace& workspace,
                      Progress&& progress, Implementation implementation)
{
    if constexpr (!detail::observesDefinition<Progress>) {
        if (implementation == Implementation::Textbook)
            return sortRun(algorithm, a, n, workspace,
                           detail::TextbookProgress<std::remove_reference_t<Progress>>(progress));
    }
    return sortRun(algorithm, a, n, workspace, progress);
}

// Why the algorithm cannot sort n elements, as a German sentence for the user, or nothing
// when it can, in both implementations. Every tab takes any values of 32 bits, so only the
// size is refused: below 0 or above MaxRunElements. Whether the memory for the workspace is
// there, SortWorkspace::reserve tells.
std::optional<std::string> cannotSort(Algorithm algorithm, std::int64_t n);

} // namespace core
