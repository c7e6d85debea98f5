#include "cli/batch_main.h"

#include "cli/batch_output.h"
#include "core/output_file.h"
#include "core/random.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <ostream>
#include <variant>

namespace batch {

namespace {

// A bar on standard error that redraws at most ten times a second, so that drawing never
// costs noticeable time between runs, and clears its line when done.
class ProgressBar
{
public:
    ProgressBar(std::ostream& err, bool enabled) : m_err(err), m_enabled(enabled) {}
    ~ProgressBar()
    {
        if (m_drawn)
            m_err << "\r\033[K" << std::flush;
    }
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    void update(int done, int total, core::Algorithm algorithm)
    {
        if (!m_enabled)
            return;
        const auto now = std::chrono::steady_clock::now();
        if (m_drawn && done < total && now - m_lastDraw < std::chrono::milliseconds(100))
            return;
        m_lastDraw = now;
        m_drawn = true;
        constexpr int Width = 30;
        const int filled = total > 0 ? done * Width / total : Width;
        m_err << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
              << std::string(static_cast<std::size_t>(Width - filled), '.') << "] "
              << (total > 0 ? done * 100 / total : 100) << " %  "
              << core::algorithmInfo(algorithm).caption << "\033[K" << std::flush;
    }

private:
    std::ostream& m_err;
    bool m_enabled;
    bool m_drawn = false;
    std::chrono::steady_clock::time_point m_lastDraw;
};

std::string inQuotes(const std::string& text)
{
    return "„" + text + "“";
}

std::string render(const BatchResult& result)
{
    switch (result.options.format) {
    case Format::Json:
        return toJson(result);
    case Format::Table:
        return toTable(result);
    case Format::Csv:
        break;
    }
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
    // Over a progress bar, the note starts on a cleared line.
    const std::string lineStart = environment.progressBar ? "\r\033[K" : "";
    const auto note = [&lineStart](const std::string& text) {
        core::setInterruptNote(lineStart + text + "\n");
    };
    note("Abgebrochen, nichts geschrieben.");

    const ParseOutcome parsed = parseArguments(args);
    if (!parsed.options) {
        (parsed.exitCode == ExitOk ? out : err) << parsed.text << std::flush;
        return parsed.exitCode;
    }
    const Options& options = *parsed.options;
    std::optional<core::OutputFile> file;
    if (!options.output.empty()) {
        auto opened = core::OutputFile::open(options.output, [&err, &options] {
            err << "Warte, bis jemand aus " << inQuotes(options.output) << " liest …\n"
                << std::flush;
        });
        if (const std::string* problem = std::get_if<std::string>(&opened)) {
            err << "Fehler: --ausgabe: " << *problem << ".\n" << std::flush;
            return ExitUsage;
        }
        file.emplace(std::get<core::OutputFile>(std::move(opened)));
    }

    const std::uint64_t seed = options.seed.value_or(core::Random::seedFromClock());
    // First, so that an interrupted run can still be repeated.
    err << "Startwert: " << seed << " (dieselben Felder wieder mit --seed " << seed << ")\n"
        << std::flush;

    BatchResult result;
    {
        ProgressBar bar(err, environment.progressBar);
        RunHooks hooks = environment.hooks;
        hooks.progress = [&bar, &environment](int done, int total, core::Algorithm algorithm) {
            bar.update(done, total, algorithm);
            if (environment.hooks.progress)
                environment.hooks.progress(done, total, algorithm);
        };
        result = measure(options, seed, hooks);
    }

    const std::string text = render(result);
    int exitCode = result.allChecksPassed() ? ExitOk : ExitFailed;
    if (!file) {
        note("Abgebrochen beim Schreiben; die Standardausgabe hat nur einen Teil der Ergebnisse.");
        out << text << std::flush;
        if (!out) {
            err << "Fehler: die Ergebnisse ließen sich nicht auf die Standardausgabe schreiben.\n";
            exitCode = ExitFailed;
        }
        note("Abgebrochen; die Ergebnisse sind geschrieben.");
    } else {
        if (file->writesDirectly())
            note("Abgebrochen beim Schreiben; " + inQuotes(options.output) +
                 " hat nur einen Teil der Ergebnisse.");
        const std::string written =
            lineStart + "Abgebrochen; die Ergebnisse stehen in " + inQuotes(options.output) + ".\n";
        if (const std::optional<std::string> problem = file->write(text, written)) {
            err << "Fehler: --ausgabe: " << *problem;
            if (file->replacesEarlierFile())
                err << "; die frühere Datei " << inQuotes(options.output) << " ist unverändert";
            err << ".\n";
            exitCode = ExitFailed;
        }
    }

    err << summaryText(result);
    reportFailedChecks(result, err);
    err << std::flush;
    return exitCode;
}

} // namespace batch
