/*
 * Turns the command line into Options for the batch runs in two stages. First CLI11 collects each
 * option's raw text without converting it; then the helpers here check and convert each value, so
 * that every message can be German. single() requires one occurrence with a value, and numberIn(),
 * choice() and listOf() build on it. Each of them reports a bad value by throwing Failure, which
 * parseArguments() turns into an ExitUsage outcome. Names match in any case through folded(),
 * against the option's words and, for some options, the window's captions.
 */
#include "cli/batch_options.h"

#include "core/files/run_workbook.h"
#include "core/measuring/run_record.h"
#include "core/text/printable_text.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <string_view>
#include <vector>

namespace batch {

namespace {

// The order here is the order of the Format values: choice() indices are cast to Format at
// --format, and formatName() indexes this array by a Format.
constexpr std::array<const char*, 4> FormatNames = {"csv", "json", "tabelle", "xlsx"};

// A word folded for comparing names in any case: ASCII letters and the German umlauts lower
// case, everything else as it is.
std::string folded(std::string_view word)
{
    // Bytes are appended one by one, so the folded word has the same length as the input. Any
    // UTF-8 sequence other than the three capitals passes through unchanged, and both sides of a
    // comparison fold the same way.
    std::string out;
    for (std::size_t k = 0; k < word.size(); ++k) {
        const char c = word[k];
        if (c >= 'A' && c <= 'Z') {
            out += static_cast<char>(c - 'A' + 'a');
        } else if (c == '\xC3' && k + 1 < word.size() &&
                   (word[k + 1] == '\x84' || word[k + 1] == '\x96' || word[k + 1] == '\x9C')) {
            // Ä, Ö and Ü are C3 84, 96 and 9C; their small letters lie 0x20 above.
            out += c;
            // Only the second byte changes; the lead byte C3 is shared by the capital and the
            // small letter.
            out += static_cast<char>(word[k + 1] + 0x20);
            // Skips the continuation byte already written, so it is not examined again as a
            // character of its own.
            ++k;
        } else {
            out += c;
        }
    }
    return out;
}

// The index of the first of names that word names, in any case, or nothing.
template <class Names>
std::optional<std::size_t> findName(const std::string& word, const Names& names)
{
    // The wanted word is folded once; each name is folded anew as it is compared.
    const std::string wanted = folded(word);
    for (std::size_t k = 0; k < names.size(); ++k)
        if (wanted == folded(names[k]))
            return k;
    // An empty names collection, such as choice()'s default captions span, always ends here.
    return std::nullopt;
}

// "a, b oder c"
template <class Names> std::string alternatives(const Names& names)
{
    // One name gives just that name, two give "a oder b", and three give "a, b oder c": the last
    // separator is " oder ", every earlier one ", ".
    std::string text;
    for (std::size_t k = 0; k < names.size(); ++k) {
        if (k > 0)
            text += k + 1 == names.size() ? " oder " : ", ";
        text += names[k];
    }
    return text;
}

// "alle" sits at index 0, so index k > 0 stands for core::Algorithms[k - 1]; parseArguments relies
// on this shift when it sets options.algorithm.
std::vector<std::string> algorithmWords()
{
    std::vector<std::string> words = {"alle"};
    for (const core::AlgorithmInfo& info : core::Algorithms)
        words.emplace_back(info.name);
    return words;
}

// The window's tab captions, at the indices of algorithmWords.
std::vector<const char*> algorithmCaptions()
{
    // Kept parallel to algorithmWords, so a caption found at index k means the same as the word at
    // index k, "alle" included.
    std::vector<const char*> captions = {"alle"};
    for (const core::AlgorithmInfo& info : core::Algorithms)
        captions.push_back(info.caption);
    return captions;
}

// The implementations' words, at the indices of core::Implementations, then "beide".
std::vector<std::string> implementationWords()
{
    std::vector<std::string> words;
    for (const core::ImplementationInfo& info : core::Implementations)
        words.emplace_back(info.name);
    // "beide" comes after every implementation, so its index equals core::Implementations.size();
    // parseArguments reads any index that large as both implementations.
    words.emplace_back("beide");
    return words;
}

// Where an option takes the window's captions as well as its own words.
constexpr const char* CaptionsToo =
    " (in beliebiger Schreibung, auch wie im Fenster beschriftet, etwa „%s“)";

std::string captionsToo(const char* example)
{
    // Only the first "%s" is replaced; CaptionsToo contains exactly one, so find() never returns
    // npos here.
    std::string text = CaptionsToo;
    text.replace(text.find("%s"), 2, example);
    return text;
}

std::string quoted(const std::string& value)
{
    // The value goes through core::printableText before it is put between German quotation marks,
    // and every message echoes user input this way.
    return "„" + core::printableText(value) + "“";
}

// 2000000 as "2.000.000", as German readers group digits.
std::string groupedNumber(std::int64_t value)
{
    // For 2000000 the digit string has seven characters. A dot goes in at index 4 ("2000.000"),
    // then at index 1 ("2.000.000"). The loop stops once fewer than four digits remain in front.
    std::string digits = std::to_string(value);
    for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), 1, '.');
    return digits;
}

// A decimal number without sign, spaces or anything after it.
template <class Number> std::optional<Number> parseNumber(const std::string& text)
{
    // The first-character test rejects an empty string, a sign, a leading space and a leading dot
    // before from_chars is tried.
    Number value{};
    const char* end = text.data() + text.size();
    if (text.empty() || text.front() < '0' || text.front() > '9')
        return std::nullopt;
    // from_chars reports a value too large for Number as an error, so "99999999999" as int gives
    // nothing rather than a wrapped number.
    const auto [at, error] = std::from_chars(text.data(), end, value);
    // Requiring the parse to end at the string's end rejects trailing text such as "12x" or "1.5".
    if (error != std::errc() || at != end)
        return std::nullopt;
    return value;
}

// A size as digits, optionally followed by k or K (thousand) or M (million), or as digits, e
// or E and the digits of a power of ten: "2500", "100k", "1M", "1e5". Nothing for anything
// else and for a value beyond 64 bits.
std::optional<std::int64_t> parseSize(const std::string& word)
{
    // The "e" form is checked first, so a k or M suffix is not considered after an exponent.
    // "1e5k" fails because "5k" is not a power.
    std::string digits = word;
    std::int64_t factor = 1;
    // For "1e5" the exponent is 5, the digits are "1" and factor becomes 100000, giving 100000.
    // "e5" fails because its digit part is empty.
    if (const std::size_t e = word.find_first_of("eE"); e != std::string::npos) {
        const std::optional<int> power = parseNumber<int>(word.substr(e + 1));
        // 10^18 is the largest power of ten an int64 holds, so factor cannot overflow in the loop
        // below.
        if (!power || *power > 18)
            return std::nullopt;
        digits = word.substr(0, e);
        for (int k = 0; k < *power; ++k)
            factor *= 10;
    } else if (!word.empty() && (word.back() == 'k' || word.back() == 'K' || word.back() == 'M')) {
        // For "100k", factor is 1000 and digits becomes "100", giving 100000; a lower-case m is
        // not accepted.
        factor = word.back() == 'M' ? 1'000'000 : 1'000;
        digits.pop_back();
    }
    const std::optional<std::int64_t> value = parseNumber<std::int64_t>(digits);
    // Comparing with max / factor before multiplying catches a product beyond 64 bits:
    // "9300000000000000M" is rejected instead of overflowing.
    if (!value || *value > std::numeric_limits<std::int64_t>::max() / factor)
        return std::nullopt;
    return *value * factor;
}

// One option's value, read from CLI11 as text so that every message about it can be German.
struct ValueOption
{
    // Set by add() in parseArguments to the CLI11 option; count() on it tells how often the option
    // appeared.
    CLI::Option* option = nullptr;
    // CLI11 appends one entry per occurrence (TakeAll), and an empty string where the option was
    // given without a value.
    std::vector<std::string> values;
    // What the option takes, for the messages: "eine ganze Zahl von 1 bis 1000".
    std::string expected;
};

// Carries a finished German message from any check to the single catch at the end of
// parseArguments, which returns it as an ExitUsage outcome.
class Failure
{
public:
    explicit Failure(std::string text) : message(std::move(text)) {}
    std::string message;
};

// The option's single value, or nothing when it was not given; throws Failure when it was
// given twice or without a value.
std::optional<std::string> single(const ValueOption& v, const std::string& name)
{
    // count() counts occurrences, not values, so a repeated option is caught even if both
    // occurrences carry the same value.
    if (v.option->count() == 0)
        return std::nullopt;
    if (v.option->count() > 1)
        throw Failure(name + " ist mehrmals angegeben; erlaubt ist es einmal.");
    // An option given as the last argument, or with an empty value ("--seed="), reaches this
    // check.
    if (v.values.empty() || v.values.front().empty())
        throw Failure(name + " braucht einen Wert: " + v.expected + ".");
    return v.values.front();
}

// Never returns, which lets numberIn, choice and listOf end a branch with this call instead of a
// return.
[[noreturn]] void wrongValue(const std::string& name, const ValueOption& v,
                             const std::string& value)
{
    throw Failure(name + " erwartet " + v.expected + ", nicht " + quoted(value) + ".");
}

// Returns fallback when the option is absent. The range lowest to highest is inclusive at both
// ends, and an out-of-range number gets the same message as text that is not a number.
int numberIn(const ValueOption& v, const std::string& name, int lowest, int highest, int fallback)
{
    const std::optional<std::string> text = single(v, name);
    if (!text)
        return fallback;
    const std::optional<int> value = parseNumber<int>(*text);
    if (!value || *value < lowest || *value > highest)
        wrongValue(name, v, *text);
    return *value;
}

// The index of the value among names (in any case), or of a caption that stands for the
// name at the same index; nothing when the option was not given.
template <class Names>
std::optional<std::size_t> choice(const ValueOption& v, const std::string& name, const Names& names,
                                  std::span<const char* const> captions = {})
{
    // Words are tried before captions, so a text that is both a word and a caption resolves to the
    // word's index.
    const std::optional<std::string> text = single(v, name);
    if (!text)
        return std::nullopt;
    if (const std::optional<std::size_t> k = findName(*text, names))
        return k;
    if (const std::optional<std::size_t> k = findName(*text, captions))
        return k;
    // Both lookups failed; wrongValue throws, so control never falls off the end without a value.
    wrongValue(name, v, *text);
}

// The items of a comma-separated value, spaces around them dropped; throws Failure for an item
// that read cannot take (read gives nothing) and for an item named twice.
template <class Item, class Read>
std::optional<std::vector<Item>> listOf(const ValueOption& v, const std::string& name, Read read)
{
    const std::optional<std::string> text = single(v, name);
    if (!text)
        return std::nullopt;
    // items holds the read values and words the text each came from, at the same indices, so that
    // a duplicate can be reported by its first spelling.
    std::vector<Item> items;
    std::vector<std::string> words;
    // Using <= keeps the item after a final comma in the loop. With "1k, 2k" the words are "1k"
    // and "2k"; with a trailing comma a last, empty word is read and fails.
    for (std::size_t start = 0; start <= text->size();) {
        // When no comma is left, find() gives npos, which is clamped to the text's end. start then
        // becomes size + 1 and the loop ends.
        const std::size_t comma = std::min(text->find(',', start), text->size());
        std::string word = text->substr(start, comma - start);
        // A word made only of spaces becomes empty here, since find_first_not_of gives npos and
        // the whole word is erased.
        word.erase(0, word.find_first_not_of(' '));
        word.erase(word.find_last_not_of(' ') + 1);
        const std::optional<Item> item = read(word);
        if (!item)
            wrongValue(name, v, word.empty() ? *text : word);
        // Duplicates are found by the read value, not the text: "1000,1k" names 1000 twice and is
        // reported by its first word, "1000".
        for (std::size_t k = 0; k < items.size(); ++k)
            if (items[k] == *item)
                throw Failure(name + " nennt " + words[k] + " zweimal.");
        // Each item is checked against all earlier ones before it is added, so the lists stay free
        // of duplicates.
        items.push_back(*item);
        words.push_back(word);
        start = comma + 1;
    }
    return items;
}

std::string footer()
{
    std::string text = "Algorithmen (--algorithmus):\n";
    // Each algorithm name is padded to 12 columns, two of them the indent, so the captions line up
    // in one column.
    for (const core::AlgorithmInfo& info : core::Algorithms) {
        std::string line = "  " + std::string(info.name);
        line.resize(12, ' ');
        text += line + info.caption + "\n";
    }
    // The limits in the text come from the same constants the checks use: MinReadElements,
    // MaxBatchElements, MaxArrays, MaxArrayTextBytes (shifted down by 20 bits, to MB) and
    // MaxTimedRuns.
    text += "  alle      alle neun nacheinander, jeder auf denselben gefüllten Feldern\n"
            "\n"
            "Implementierungen (--implementierung):\n"
            "  optimiert  die schnellen Kernels des Programms, wie das Fenster sortiert\n"
            "  lehrbuch   jeder Algorithmus, wie ihn ein Lehrbuch schreibt: skalar, mit\n"
            "             den Durchgängen, Vergleichen und Vertauschungen der Definition\n"
            "  beide      erst optimiert, dann lehrbuch, auf denselben Feldern\n"
            "Lehrbuch zeigt, was der Algorithmus kostet, optimiert, was diese Maschine\n"
            "daraus macht. Gezählt (--zaehlen) wird immer die Lehrbuch-Fassung.\n"
            "\n"
            "Vorsortierungen (--vorsortierung):\n"
            "  zufall, aufsteigend, absteigend, gleich   wie im Fenster\n"
            "  orgelpfeife    aufsteigend bis zur Mitte, dann absteigend\n"
            "  saegezahn      aufsteigende Stücke von etwa Wurzel aus n Elementen\n"
            "  fast-sortiert  aufsteigend, dann n/100 zufällige Vertauschungen\n"
            "  wenige-werte   zufällige Werte aus 16 verschiedenen\n"
            "  alle           alle acht\n"
            "\n"
            "Größen (--elemente): 1 bis 10.000.000 Elemente, als Ziffern oder kurz mit k\n"
            "(tausend), M (Million) oder als Zehnerpotenz: 500, 100k, 1M, 1e7. Das Komma\n"
            "trennt Größen, also 2500k statt 2,5M. Gemessen wird ein Feld nach dem anderen:\n"
            "im Speicher stehen zwei Felder der Größe (das sortierte und eine Kopie) und\n"
            "der Arbeitsbereich des Algorithmus, höchstens drei weitere (Bucket-Sort). Bei\n"
            "10M Elementen braucht der größte Auftrag so etwa 200 MB, gleich wie viele\n"
            "Läufe.\n"
            "\n"
            "Zeitlimit (--zeitlimit): bevor ein Algorithmus eine Größe misst, schätzt das\n"
            "Programm aus den kleineren Größen, wie lange seine Läufe dort dauern (mit dem\n"
            "Exponenten des größten gemessenen Abschnitts oder dem steileren Wachstum\n"
            "seiner Zählungen, verdoppelt für jeden Cache, aus dem das Feld herauswächst;\n"
            "samt Aufwärmen), für jede Implementierung. Liegt die Schätzung über dem\n"
            "Limit, lässt es ihn bei dieser und allen größeren Größen aus, sagt es auf der\n"
            "Standardfehlerausgabe und im Bericht („ausgelassen: geschätzt 3 h 20 min“)\n"
            "und misst die anderen weiter.\n"
            "Das Zählen (--zaehlen) hat ein eigenes Limit: darüber wird weiter gemessen,\n"
            "aber nicht mehr gezählt („nicht gezählt“, leere Zählungen). Über 16.000\n"
            "Elementen ohne kleinere Größe davor schätzt es aus Probeläufen mit 1000 und\n"
            "4000 Elementen; darunter wird dann einfach gemessen. 0 misst alles, wie\n"
            "lange es auch dauert.\n"
            "\n"
            "Mehrere Größen oder Vorsortierungen, durch Kommas getrennt, misst das Programm\n"
            "in jeder Kombination; jede füllt ihre Felder mit dem Startwert so, als würde\n"
            "sie allein gemessen. Ab zwei Größen zeigt die Zusammenfassung, wie die\n"
            "Mediandauer mit n wächst (\"wächst wie n^1,98\"). --bericht schreibt dazu einen\n"
            "Bericht mit Diagrammen als HTML-Datei; ohne --ausgabe und --format ist er dann\n"
            "die einzige Ausgabe.\n"
            "\n"
            "Gleicher Startwert, gleiche Felder; Generator und Füllung sind die des Fensters.\n"
            "Ohne --seed kommt der Startwert aus der Uhr und steht auf der\n"
            "Standardfehlerausgabe.\n"
            "\n"
            "Eigene Felder (--eingabe DATEI, - für die Standardeingabe): ein Feld je Zeile,\n"
            "die Zahlen durch Kommas, Semikolons, Leerzeichen oder Tabulatoren getrennt, oder\n"
            "eine Zahl je Zeile für ein einziges Feld; davor darf eine Kopfzeile ohne Zahlen\n"
            "stehen. Auch die CSV-Datei, die das Fenster mit „Felder speichern …“ schreibt,\n"
            "wird gelesen. UTF-8 mit oder ohne BOM, Zeilenenden LF oder CR LF, ganze Zahlen\n"
            "mit 32 Bit, alle Felder gleich lang mit " +
            std::to_string(core::MinReadElements) + " bis " + std::to_string(MaxBatchElements) +
            " Elementen, höchstens " + std::to_string(core::MaxArrays) + "\nFelder und " +
            std::to_string(core::MaxArrayTextBytes >> 20) +
            " MB. Jedes Feld ist ein Lauf; Läufe, Elemente, Vorsortierung und\n"
            "Startwert bestimmt die Datei, die Optionen dafür passen nicht dazu. Ein Fehler\n"
            "in der Datei wird mit Zeile und Spalte genannt, und nichts wird gemessen.\n"
            "\n"
            "Ausgabe: eine Zeile je Lauf mit Lauf, Algorithmus, Implementierung,\n"
            "Vorsortierung, Elementen, Start und Ende (ISO 8601, Ortszeit), Dauer und den\n"
            "Prüfungen „sortiert“ und „gleiche Werte“. Die Dauer steht in CSV in ganzen\n"
            "Nanosekunden (dauer_ns), die keine Tabellenkalkulation falsch liest, in JSON\n"
            "und in der Tabelle in Mikrosekunden; xlsx schreibt eine Arbeitsmappe mit\n"
            "Zahlen, Datum und Uhrzeit und einem Blatt „Zusammenfassung“. Mit --zaehlen\n"
            "auch Vergleiche und Vertauschungen (oder Umsetzungen), gezählt in einem\n"
            "eigenen, langsameren Lauf je Feld, damit die gemessenen Läufe unberührt\n"
            "bleiben. Die Zusammenfassung (Minimum, Median, Mittelwert, Maximum je\n"
            "Algorithmus) steht auf der\n"
            "Standardfehlerausgabe. Eine --ausgabe-Datei entsteht erst am Ende, über eine\n"
            "temporäre Datei im selben Ordner; ein Abbruch lässt eine frühere Datei stehen.\n"
            "Geräte, Pipes und - (die Standardausgabe) werden direkt beschrieben, eine\n"
            "symbolische Verknüpfung wird verfolgt. Eine Datei, die sich beschreiben, aber\n"
            "nicht ersetzen lässt, wird an Ort und Stelle überschrieben. In einem Ordner,\n"
            "den alle beschreiben dürfen und der das Sticky-Bit hat (/tmp), folgt das\n"
            "Programm keiner Verknüpfung und schreibt keine Datei eines anderen Benutzers.\n"
            "\n"
            "Ein Aufruf misst höchstens " +
            groupedNumber(MaxTimedRuns) +
            " Läufe (Läufe × Größen × Vorsortierungen ×\n"
            "Algorithmen × Implementierungen); so passen sie und die Ausgabe sicher in den\n"
            "Speicher.\n"
            "\n"
            "Rückgabewert: 0 fertig, alle Prüfungen bestanden; 1 Ergebnisse geschrieben,\n"
            "aber eine Prüfung fehlgeschlagen, oder die fertigen Ergebnisse ließen sich\n"
            "nicht schreiben; 2 falsche Angaben, nichts gemessen und nichts geschrieben.\n";
    return text;
}

} // namespace

std::int64_t timedRunCount(const Options& options)
{
    // An empty options.algorithm means every algorithm, so it counts all of core::Algorithms.
    const std::int64_t algorithms =
        options.algorithm ? 1 : static_cast<std::int64_t>(core::Algorithms.size());
    // Runs × sizes × presorts × algorithms × implementations, multiplied in 64 bits. For example,
    // 1000 runs, 3 sizes, 8 presorts, 9 algorithms and 2 implementations give 432000.
    return std::int64_t{options.runs} * static_cast<std::int64_t>(options.sizes.size()) *
           static_cast<std::int64_t>(options.presorts.size()) * algorithms *
           static_cast<std::int64_t>(options.implementations.size());
}

const char* formatName(Format format)
{
    // The Format value is used as the index, which holds as long as FormatNames lists the formats
    // in the enum's order.
    return FormatNames[static_cast<std::size_t>(format)];
}

ParseOutcome parseArguments(std::span<const std::string> args)
{
    // The second argument is the program name CLI11 shows in the usage line.
    CLI::App app("Misst Sortieralgorithmen wie das Fenster von Statistik Sortieralgorithmen:\n"
                 "füllt die Felder, sortiert jedes mit jedem gewählten Algorithmus, prüft\n"
                 "jeden Lauf und schreibt eine Zeile je Lauf.\n",
                 "sortierstatistik-batch");
    // German labels and a fixed column width shape the generated --help text; the footer carries
    // the long descriptions.
    app.get_formatter()->label("Usage", "Aufruf");
    app.get_formatter()->label("OPTIONS", "OPTIONEN");
    app.get_formatter()->column_width(28);
    app.option_defaults()->group("Optionen");
    app.set_help_flag("-h,--help", "zeigt diese Hilfe und endet");
    app.set_version_flag("--version", "sortierstatistik-batch " SORTIERSTATISTIK_VERSION,
                         "zeigt die Versionsnummer und endet");
    app.footer(footer());

    // "alle" is appended after the presort words, so its index equals the number of words, which
    // the presort check compares with core::PresortModeCount.
    std::vector<std::string> presortChoices(core::PresortWords.begin(), core::PresortWords.end());
    presortChoices.emplace_back("alle");
    // Each expected text describes the accepted values in German and is quoted in every message
    // about that option.
    ValueOption runs{nullptr, {}, "eine ganze Zahl von 1 bis 1000"};
    ValueOption elements{nullptr,
                         {},
                         "ganze Zahlen von 1 bis " + groupedNumber(core::MaxRunElements) +
                             " (auch 100k, 1M oder 1e5), eine oder mehrere durch Kommas "
                             "getrennt"};
    ValueOption presort{nullptr,
                        {},
                        alternatives(presortChoices) + captionsToo(core::PresortCaptions[1]) +
                            ", eine oder mehrere durch Kommas getrennt"};
    ValueOption algorithm{nullptr,
                          {},
                          alternatives(algorithmWords()) +
                              captionsToo(core::algorithmInfo(core::Algorithm::Quick).caption)};
    ValueOption implementation{nullptr, {}, alternatives(implementationWords())};
    ValueOption seed{nullptr, {}, "eine ganze Zahl von 0 bis 18446744073709551615"};
    ValueOption timeLimit{
        nullptr, {}, "eine ganze Zahl von 0 bis 1000000 (Sekunden; 0 ohne Limit)"};
    ValueOption format{nullptr, {}, alternatives(FormatNames)};
    ValueOption output{nullptr, {}, "einen Dateinamen"};
    ValueOption report{nullptr, {}, "einen Dateinamen"};
    ValueOption input{nullptr, {}, "einen Dateinamen oder - für die Standardeingabe"};
    // add() binds each option's text vector and stores the CLI11 option in the ValueOption, so the
    // checks below can read both the count and the values.
    const auto add = [&app](const char* names, ValueOption& v, const char* type,
                            const std::string& help) {
        // Zero or one value and every occurrence kept, so that a missing value and a repeated
        // option reach the checks below instead of CLI11's English messages.
        v.option = app.add_option(names, v.values, help)
                       ->type_name(type)
                       ->expected(0, 1)
                       ->allow_extra_args(false)
                       ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    };
    add("-l,--laeufe", runs, "N", "1 bis 1000 Läufe, ein Feld je Lauf (Vorgabe 10)");
    add("-e,--elemente", elements, "N[,N...]",
        "1 bis 10M Elemente je Feld (Vorgabe 1000), s. unten");
    add("-v,--vorsortierung", presort, "ART[,ART...]", "Vorsortierung (Vorgabe zufall), s. unten");
    add("-a,--algorithmus", algorithm, "NAME", "ein Name von unten oder alle (Vorgabe)");
    add("-m,--implementierung", implementation, "ART",
        "optimiert (Vorgabe), lehrbuch oder beide, s. unten");
    add("-s,--seed", seed, "N", "Startwert, 0 bis 2^64-1 (Vorgabe: aus der Uhr)");
    add("-t,--zeitlimit", timeLimit, "SEKUNDEN",
        "höchstens so lange je Algorithmus und Größe (Vorgabe 60), s. unten");
    add("-f,--format", format, "FORMAT", "csv (Vorgabe), json, tabelle oder xlsx");
    add("-o,--ausgabe", output, "DATEI", "Datei statt der Standardausgabe (- für sie)");
    add("-b,--bericht", report, "DATEI", "schreibt einen Bericht mit Diagrammen (HTML)");
    add("-i,--eingabe", input, "DATEI",
        "misst die Felder aus DATEI (- für die Standardeingabe) statt erzeugter");
    // The flag is the only option CLI11 converts itself; a value given to it becomes a ParseError,
    // handled below.
    bool count = false;
    app.add_flag("-z,--zaehlen", count, "zählt auch Vergleiche und Vertauschungen");

    // The pointers refer into args, which outlives the parse. args[0], the program name, is passed
    // along as CLI11 expects.
    std::vector<const char*> argv;
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    // Appended to every error message, so each failed call points to --help.
    const std::string usage = "\nHilfe: sortierstatistik-batch --help\n";
    // CLI11 reports help, version and every error by throwing, so each outcome other than success
    // leaves through one of the catches.
    try {
        app.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::CallForHelp&) {
        // Help and version end the program successfully with their text and no Options.
        return {std::nullopt, app.help(), ExitOk};
    } catch (const CLI::CallForVersion& version) {
        // The exception's text is the version string given to set_version_flag.
        return {std::nullopt, std::string(version.what()) + "\n", ExitOk};
    } catch (const CLI::ExtrasError&) {
        std::string unexpected;
        // remaining() yields the arguments CLI11 did not recognise; each is quoted and they are
        // joined by spaces.
        for (const std::string& arg : app.remaining())
            unexpected += (unexpected.empty() ? "" : " ") + quoted(arg);
        return {std::nullopt,
                "Fehler: unbekannte Angabe " + unexpected +
                    ". Erlaubt sind --laeufe, --elemente, --vorsortierung, --algorithmus, "
                    "--implementierung, --seed, --zeitlimit, --eingabe, --format, --ausgabe, "
                    "--bericht, "
                    "--zaehlen, --help und "
                    "--version." +
                    usage,
                ExitUsage};
    } catch (const CLI::ParseError& error) {
        // The flag is the only option without a value, so what CLI11 cannot convert is a
        // value given to it ("--zaehlen=ja").
        const std::string text =
            std::string_view(error.what()).find("zaehlen") != std::string::npos
                ? "--zaehlen ist ein Schalter und nimmt keinen Wert."
                : "die Angaben lassen sich nicht lesen (" + std::string(error.what()) + ").";
        return {std::nullopt, "Fehler: " + text + usage, ExitUsage};
    }

    // From here on every check throws Failure, and the first failing check decides the message.
    try {
        Options options;
        // --eingabe is read first, so that an option it rules out is reported as a conflict
        // instead of being checked on its own.
        if (const std::optional<std::string> path = single(input, "--eingabe")) {
            // What the file decides cannot be chosen as well.
            const std::pair<const ValueOption*, const char*> decided[] = {
                {&runs, "--laeufe passt nicht zu --eingabe: jedes Feld der Datei ist ein Lauf"},
                {&elements, "--elemente passt nicht zu --eingabe: die Datei gibt die Länge der "
                            "Felder vor"},
                {&presort, "--vorsortierung passt nicht zu --eingabe: die Felder werden "
                           "gemessen, wie sie in der Datei stehen"},
                {&seed, "--seed passt nicht zu --eingabe: die Felder kommen aus der Datei, "
                        "nicht vom Zufallsgenerator"}};
            // Presence alone counts, so even a valid --laeufe next to --eingabe fails.
            for (const auto& [option, why] : decided)
                if (option->option->count() > 0)
                    throw Failure(std::string(why) + ".");
            options.input = *path;
        }
        // The upper bound is core::MaxArrays, and options.runs keeps its default when --laeufe is
        // absent.
        options.runs = numberIn(runs, "--laeufe", 1, core::MaxArrays, options.runs);
        // Each size goes through parseSize and must lie between 1 and core::MaxRunElements before
        // it is narrowed to int. When --elemente is absent, options.sizes keeps its default.
        if (auto sizes = listOf<int>(elements, "--elemente", [](const std::string& word) {
                const std::optional<std::int64_t> n = parseSize(word);
                return n && *n >= 1 && *n <= core::MaxRunElements
                           ? std::optional<int>(static_cast<int>(*n))
                           : std::nullopt;
            }))
            options.sizes = *std::move(sizes);
        // A presort is looked up among the words, with "alle" last, and then among
        // core::PresortCaptions at the same indices.
        if (auto presorts = listOf<int>(presort, "--vorsortierung", [&](const std::string& word) {
                std::optional<std::size_t> k = findName(word, presortChoices);
                if (!k)
                    k = findName(word, core::PresortCaptions);
                return k ? std::optional<int>(static_cast<int>(*k)) : std::nullopt;
            })) {
            // The default list is replaced only when --vorsortierung was given.
            options.presorts.clear();
            for (const int k : *presorts) {
                // "alle" with any other item is refused, so the expanded list can never hold a
                // mode twice.
                if (k == core::PresortModeCount && presorts->size() > 1)
                    throw Failure("--vorsortierung: „alle“ steht allein.");
                // The index of "alle" expands to every mode from 0 to PresortModeCount - 1.
                if (k == core::PresortModeCount)
                    for (int mode = 0; mode < core::PresortModeCount; ++mode)
                        options.presorts.push_back(static_cast<core::PresortMode>(mode));
                else
                    options.presorts.push_back(static_cast<core::PresortMode>(k));
            }
        }
        // Index 0 is "alle" and leaves options.algorithm empty, which means every algorithm; any
        // other index k selects Algorithm k - 1.
        if (const auto k =
                choice(algorithm, "--algorithmus", algorithmWords(), algorithmCaptions());
            k && *k > 0)
            options.algorithm = static_cast<core::Algorithm>(*k - 1);
        // An index below the table's size picks one implementation; the index past it is "beide".
        if (const auto k = choice(implementation, "--implementierung", implementationWords())) {
            if (*k < core::Implementations.size())
                options.implementations = {core::Implementations[*k].implementation};
            else
                options.implementations = {core::Implementation::Optimised,
                                           core::Implementation::Textbook};
        }
        // Each chosen algorithm is checked against each size, so a size one algorithm cannot sort
        // is refused before anything runs. The first refusal found is reported.
        for (const core::AlgorithmInfo& info : core::Algorithms)
            if (!options.algorithm || *options.algorithm == info.algorithm)
                for (const int n : options.sizes)
                    if (const std::optional<std::string> why = core::cannotSort(info.algorithm, n))
                        throw Failure("--elemente: " + *why);
        if (const std::optional<std::string> text = single(seed, "--seed")) {
            // parseNumber covers the full unsigned 64-bit range; a larger number or a sign leaves
            // the seed empty and is reported.
            options.seed = parseNumber<std::uint64_t>(*text);
            if (!options.seed)
                wrongValue("--seed", seed, *text);
        }
        if (const auto k = choice(format, "--format", FormatNames))
            options.format = static_cast<Format>(*k);
        // "-" leaves options.output empty, which stands for standard output.
        if (const std::optional<std::string> path = single(output, "--ausgabe");
            path && *path != "-")
            options.output = *path;
        if (const std::optional<std::string> path = single(report, "--bericht"))
            options.report = *path;
        // A report alone is what was asked for; the runs go to standard output beside it only
        // when --format or --ausgabe asks for them.
        options.writeRuns =
            options.report.empty() || output.option->count() > 0 || format.option->count() > 0;
        // The xlsx limit applies only when runs are written, so a report alone may cover more runs
        // than a workbook holds.
        if (options.writeRuns && options.format == Format::Xlsx &&
            timedRunCount(options) > static_cast<std::int64_t>(core::MaxWorkbookRuns))
            throw Failure("--format xlsx: eine Tabelle fasst höchstens " +
                          groupedNumber(static_cast<std::int64_t>(core::MaxWorkbookRuns)) +
                          " Läufe, dies wären " + groupedNumber(timedRunCount(options)) + ".");
        // An empty output means standard output, so this catches runs and report both aimed at it.
        if (options.writeRuns && options.output.empty() && options.report == "-")
            throw Failure("die Läufe und der Bericht gingen beide auf die Standardausgabe; "
                          "eines von beiden braucht eine Datei.");
        options.count = count;
        // Parsed after --format and the other checks; 0 is accepted and, per the option's help
        // text, means no limit.
        options.timeLimitSeconds =
            numberIn(timeLimit, "--zeitlimit", 0, 1'000'000, int(options.timeLimitSeconds));
        // Checked last, because the product needs every list that the earlier checks fill,
        // expanded presorts included.
        if (const std::int64_t timed = timedRunCount(options); timed > MaxTimedRuns)
            throw Failure("das wären " + groupedNumber(timed) +
                          " gemessene Läufe (Läufe × Größen × Vorsortierungen × Algorithmen × "
                          "Implementierungen); "
                          "höchstens " +
                          groupedNumber(MaxTimedRuns) +
                          " passen auf einmal in den Speicher. Weniger Läufe, Größen oder "
                          "Vorsortierungen wählen, oder den Auftrag teilen.");
        // An outcome with Options carries no message and ExitOk.
        return {options, {}, ExitOk};
    } catch (const Failure& failure) {
        // Every Failure becomes an ExitUsage outcome with the message and the help hint.
        return {std::nullopt, "Fehler: " + failure.message + usage, ExitUsage};
    }
}

} // namespace batch
