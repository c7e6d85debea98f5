/*
 * Runs the batch program from arguments to exit code: parse, optionally read input arrays, open
 * and check every output file before measuring, measure under a progress bar, then write runs and
 * report in order. A process-wide interrupt note is rewritten before each step, so an interruption
 * always tells what was and was not written. The two outputs are kept in one vector in a fixed
 * order, runs before report, and that order drives the written and pending lists in those notes.
 * Failed checks, memory exhaustion and write problems turn into German messages on the error
 * stream and a nonzero exit code.
 */
#include "cli/batch_main.h"

#include "cli/batch_input.h"
#include "cli/batch_output.h"
#include "cli/batch_report.h"
#include "cli/growth.h"
#include "cli/machine.h"
#include "core/arrays/random.h"
#include "core/files/output_file.h"
#include "core/files/run_workbook.h"
#include "core/text/german_text.h"
#include "core/text/printable_text.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <new>
#include <optional>
#include <ostream>
#include <unistd.h>
#include <utility>
#include <variant>
#include <vector>

namespace batch {

namespace {

// A bar on standard error that redraws at most ten times a second, so that drawing never
// costs noticeable time between runs, and clears its line when done.
class ProgressBar
{
public:
    // The start time is taken here, so the remaining-time estimate counts from when the bar is
    // made.
    ProgressBar(std::ostream& err, bool enabled)
        : m_err(err), m_enabled(enabled), m_start(std::chrono::steady_clock::now())
    {}
    ~ProgressBar() { clear(); }
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    // Returns the carriage and erases the line, only if something is drawn; resetting m_drawn
    // makes repeated calls, including the destructor's, write nothing more.
    void clear()
    {
        if (std::exchange(m_drawn, false))
            m_err << "\r\033[K" << std::flush;
    }

    void update(std::int64_t done, std::int64_t total, const RunRecord& run)
    {
        if (!m_enabled)
            return;
        const auto now = std::chrono::steady_clock::now();
        // Redraws are dropped within 100 ms of the last one, but the first draw and the final one
        // (done reaching total) always go through, so the finished count is shown.
        if (m_drawn && done < total && now - m_lastDraw < std::chrono::milliseconds(100))
            return;
        m_lastDraw = now;
        m_drawn = true;
        constexpr int Width = 20;
        // Clamping keeps filled within Width; e.g. done 3 of 8 gives 3 * 20 / 8 = 7 hashes and 13
        // dots, and a total of 0 draws a full bar.
        done = std::min(done, total);
        const std::int64_t filled = total > 0 ? done * Width / total : Width;
        // At the pace so far: rough, as larger sizes take longer per run.
        const double elapsed = std::chrono::duration<double, std::nano>(now - m_start).count();
        // Extrapolates the time so far: 5 of 20 runs in 10 s leaves 10 * 15 / 5 = 30 s; nothing is
        // shown before the first run or after the last.
        const std::string left =
            done > 0 && done < total
                ? ", noch etwa " + roughDuration(elapsed * double(total - done) / double(done))
                : "";
        m_err << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
              << std::string(static_cast<std::size_t>(Width - filled), '.') << "] " << done << "/"
              << total << " Läufe" << left << "  " << core::presortWord(run.presort) << ", "
              << core::germanNumber(run.elements, 0)
              << " Elemente: " << core::algorithmInfo(run.algorithm).caption
              << (run.implementation == core::Implementation::Textbook ? " (Lehrbuch)" : "")
              << "\033[K" << std::flush;
    }

private:
    std::ostream& m_err;
    bool m_enabled;
    bool m_drawn = false;
    std::chrono::steady_clock::time_point m_start;
    std::chrono::steady_clock::time_point m_lastDraw;
};

std::string inQuotes(const std::string& text)
{
    return "„" + core::printableText(text) + "“";
}

// One place the program's results go: standard output, or a file checked before anything is
// measured.
struct Output
{
    const char* option;
    // What goes there, as a sentence names it: "die Läufe", and "einen Teil der Läufe".
    std::string subject;
    std::string partOf;
    // As given; empty for standard output.
    std::string name;
    std::optional<core::OutputFile> file;
};

// "a, b und c"
std::string join(const std::vector<std::string>& parts)
{
    // One part gives itself, two give "a und b", none give an empty string.
    std::string text;
    for (std::size_t k = 0; k < parts.size(); ++k)
        text += (k == 0 ? "" : k + 1 == parts.size() ? " und " : ", ") + parts[k];
    return text;
}

// The call as a shell user would type it again: the program's own name and the arguments,
// each quoted where a shell would read it otherwise.
std::string commandLine(std::span<const std::string> args)
{
    std::string text = "sortierstatistik-batch";
    // Starts at 1: args[0] is replaced by the fixed program name, whatever path it was called by.
    for (std::size_t k = 1; k < args.size(); ++k)
        text.append(1, ' ').append(core::shellWord(args[k]));
    return text;
}

// The runs in the chosen format, or nothing and why in error.
std::optional<std::string> render(const BatchResult& result, std::string& error)
{
    switch (result.options.format) {
    case Format::Json:
        return toJson(result);
    case Format::Table:
        return toTable(result);
    case Format::Xlsx:
        return core::runsToWorkbook(result.records, result.options.count, error);
    case Format::Csv:
        break;
    }
    // Csv, and any value outside the listed cases, ends up here as CSV.
    return toCsv(result);
}

// One line per failed run, at most a screenful.
void reportFailedChecks(const BatchResult& result, std::ostream& err)
{
    constexpr int Shown = 10;
    int failed = 0;
    for (const RunRecord& r : result.records) {
        if (r.sorted && r.sameValues)
            continue;
        // Counting goes on past the shown lines so the closing line can give how many were left
        // out.
        if (++failed > Shown)
            continue;
        err << "Prüfung fehlgeschlagen: " << core::algorithmInfo(r.algorithm).caption << ", Lauf "
            << r.run << ": " << (r.sorted ? "sortiert" : "nicht sortiert") << ", "
            << (r.sameValues ? "gleiche Werte" : "nicht die gleichen Werte wie vorher") << ".\n";
    }
    if (failed > Shown)
        err << "… und " << failed - Shown << " weitere fehlgeschlagene Läufe.\n";
}

} // namespace

int runProgram(std::span<const std::string> args, std::ostream& out, std::ostream& err,
               const Environment& environment)
{
    // Over a progress bar, a note starts on a cleared line.
    const std::string lineStart = environment.progressBar ? "\r\033[K" : "";
    const auto note = [&lineStart](const std::string& text) {
        core::setInterruptNote(lineStart + text + "\n");
    };
    // Set before anything is read or measured, so an interruption up to the first write reports
    // that nothing was written.
    note("Abgebrochen, nichts geschrieben.");

    const ParseOutcome parsed = parseArguments(args);
    if (!parsed.options) {
        (parsed.exitCode == ExitOk ? out : err) << parsed.text << std::flush;
        return parsed.exitCode;
    }
    Options options = *parsed.options;
    if (!options.input.empty()) {
        // The hint only appears when standard input is a terminal; piped input is read silently.
        if (options.input == "-" && ::isatty(STDIN_FILENO) != 0)
            err << "Lese Felder von der Standardeingabe (Ende mit Strg+D) …\n" << std::flush;
        try {
            if (const std::optional<std::string> problem = readInput(options, STDIN_FILENO)) {
                err << "Fehler: --eingabe: " << *problem << ".\n" << std::flush;
                return ExitUsage;
            }
        } catch (const std::bad_alloc&) {
            err << "Fehler: --eingabe: nicht genug Arbeitsspeicher, um die Felder zu lesen; "
                   "nichts gemessen.\n"
                << std::flush;
            return ExitFailed;
        }
    }
    std::vector<Output> outputs;
    if (options.writeRuns)
        outputs.push_back({"--ausgabe", "die Läufe", "der Läufe", options.output, {}});
    if (!options.report.empty())
        outputs.push_back({"--bericht",
                           "der Bericht",
                           "des Berichts",
                           options.report == "-" ? "" : options.report,
                           {}});
    // A workbook is a file for a spreadsheet program, never text for a terminal.
    if (options.writeRuns && options.format == Format::Xlsx && options.output.empty() &&
        ::isatty(STDOUT_FILENO) != 0) {
        err << "Fehler: --format xlsx schreibt eine Arbeitsmappe für eine Tabellenkalkulation, "
               "nicht für das Terminal; bitte mit --ausgabe DATEI.xlsx.\n"
            << std::flush;
        return ExitUsage;
    }
    // Files are opened before measuring, so a bad path fails at once instead of after a long
    // measurement.
    for (Output& output : outputs) {
        if (output.name.empty())
            continue;
        bool told = false;
        // The callback may be called more than once; told limits the waiting message to the first
        // call.
        auto opened = core::OutputFile::open(output.name, [&err, &output, &told] {
            if (!std::exchange(told, true))
                err << "Warte, bis jemand aus " << inQuotes(output.name) << " liest …\n"
                    << std::flush;
            return true;
        });
        if (const std::string* problem = std::get_if<std::string>(&opened)) {
            err << "Fehler: " << output.option << ": " << *problem << ".\n" << std::flush;
            return ExitUsage;
        }
        output.file.emplace(std::get<core::OutputFile>(std::move(opened)));
    }
    // Written one after the other, the second would undo the first; whatever the names, links
    // and folders they take to get there, and standard output too where the shell sent it
    // into one of the files.
    const auto sameFile = [](const Output& a, const Output& b) {
        // Two files are compared as files; with only one file, it is compared with descriptor 1.
        // When both outputs go to standard output, this gives false and both are written there one
        // after the other.
        if (a.file && b.file)
            return a.file->sameFileAs(*b.file);
        if (a.file || b.file)
            return (a.file ? a.file : b.file)->sameFileAs(STDOUT_FILENO);
        return false;
    };
    if (outputs.size() == 2 && sameFile(outputs[0], outputs[1])) {
        err << "Fehler: --ausgabe und --bericht nennen dieselbe Datei"
            << (outputs[0].file && outputs[1].file ? "" : " (die Standardausgabe geht in sie)")
            << ".\n"
            << std::flush;
        return ExitUsage;
    }

    // value_or evaluates seedFromClock even when a seed was given; the chosen seed is then printed
    // so the same arrays can be made again.
    const std::uint64_t seed = options.seed.value_or(core::Random::seedFromClock());
    // First, so that an interrupted run can still be repeated.
    if (options.arrays)
        err << arraysSource(options, seed) << ": " << options.runs
            << (options.runs == 1 ? " Feld" : " Felder") << " zu je " << options.sizes.front()
            << " Elementen"
            << (options.arrays->header.empty()
                    ? std::string()
                    : "; Kopfzeile „" + options.arrays->header + "“ übersprungen")
            << "\n"
            << std::flush;
    else
        err << "Startwert: " << seed << " (dieselben Felder wieder mit --seed " << seed << ")\n"
            << std::flush;

    BatchResult result;
    {
        // The block scope destroys the bar, and so clears its line, before any output, summary or
        // error below is written.
        ProgressBar bar(err, environment.progressBar);
        RunHooks hooks = environment.hooks;
        // Each hook draws or clears the bar first, then forwards to the caller's hook of the same
        // kind if one is set.
        hooks.progress = [&bar, &environment](std::int64_t done, std::int64_t total,
                                              const RunRecord& run) {
            bar.update(done, total, run);
            if (environment.hooks.progress)
                environment.hooks.progress(done, total, run);
        };
        hooks.skip = [&bar, &environment, &err, &options](const Skipped& skipped) {
            // The bar's line is cleared first so the skip message does not run into it.
            bar.clear();
            err << skippedText(options, skipped) << std::flush;
            if (environment.hooks.skip)
                environment.hooks.skip(skipped);
        };
        hooks.skipCounting = [&bar, &environment, &err, &options](const Uncounted& uncounted) {
            bar.clear();
            err << uncountedText(options, uncounted) << std::flush;
            if (environment.hooks.skipCounting)
                environment.hooks.skipCounting(uncounted);
        };
        try {
            result = measure(options, seed, hooks);
        } catch (const std::bad_alloc&) {
            bar.clear();
            err << "Fehler: nicht genug Arbeitsspeicher für diese Messung; nichts geschrieben.\n"
                << std::flush;
            return ExitFailed;
        }
    }

    // Failed checks still lead to the outputs being written, but the program exits with
    // ExitFailed.
    int exitCode = result.allChecksPassed() ? ExitOk : ExitFailed;
    std::vector<std::string> written;
    for (std::size_t k = 0; k < outputs.size(); ++k) {
        Output& output = outputs[k];
        std::string problem;
        // The output's option string chooses between the HTML report and the run data.
        const std::optional<std::string> rendered =
            output.option == std::string("--bericht")
                ? toHtmlReport(result, {commandLine(args), describeMachine()})
                : render(result, problem);
        // Only render fills problem, and only in the Xlsx case; if the existing file would have
        // been replaced, the message tells that it is still as it was.
        if (!rendered) {
            err << "Fehler: " << output.option << ": " << problem;
            if (output.file && output.file->replacesEarlierFile())
                err << "; die frühere Datei " << inQuotes(output.name) << " ist unverändert";
            err << ".\n";
            exitCode = ExitFailed;
            continue;
        }
        const std::string& text = *rendered;
        const std::string where =
            output.file ? inQuotes(output.name) : std::string("die Standardausgabe");
        // Standard output and files written directly can be left half written by an interruption,
        // so that is what the note says during this write.
        if (!output.file || output.file->writesDirectly())
            note("Abgebrochen beim Schreiben; " + where + " hat nur einen Teil " + output.partOf +
                 ".");
        // Counted as written before the write; a failed file write takes it back out.
        written.push_back(output.subject +
                          (output.file ? " in " + where : " auf der Standardausgabe"));
        // For example, after the runs and before the report: "Abgebrochen; geschrieben: die Läufe
        // in „a.csv“; nicht geschrieben: der Bericht."
        std::string state = "Abgebrochen; geschrieben: " + join(written);
        std::vector<std::string> pending;
        for (std::size_t later = k + 1; later < outputs.size(); ++later)
            pending.push_back(outputs[later].subject);
        if (!pending.empty())
            state += "; nicht geschrieben: " + join(pending);
        state += ".";

        if (!output.file) {
            out << text << std::flush;
            // A failed stream write only shows in the stream's state, checked after the flush.
            if (!out) {
                err << "Fehler: die Standardausgabe ließ sich nicht schreiben.\n";
                exitCode = ExitFailed;
            }
            // Only now that the text is out does the note stop saying the output is partial.
            note(state);
        } else if (const std::optional<std::string> problem =
                       output.file->write(text, lineStart + state + "\n")) {
            err << "Fehler: " << output.option << ": " << *problem;
            if (output.file->replacesEarlierFile())
                err << "; die frühere Datei " << inQuotes(output.name) << " ist unverändert";
            err << ".\n";
            exitCode = ExitFailed;
            written.pop_back();
        } else if (!output.file->notice().empty()) {
            err << "Hinweis: " << output.option << ": " << output.file->notice() << ".\n";
        }
    }

    // The summary and the failed-check lines come after every output, whatever the exit code.
    err << summaryText(result);
    reportFailedChecks(result, err);
    err << std::flush;
    return exitCode;
}

} // namespace batch
