#include "cli/batch_main.h"

#include "cli/batch_output.h"
#include "cli/batch_report.h"
#include "cli/machine.h"
#include "core/output_file.h"
#include "core/random.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <ostream>
#include <variant>
#include <vector>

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

    void update(int done, int total, const RunRecord& run)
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
              << (total > 0 ? done * 100 / total : 100) << " %  " << core::presortWord(run.presort)
              << ", " << run.elements << " Elemente: " << core::algorithmInfo(run.algorithm).caption
              << "\033[K" << std::flush;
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
    for (std::size_t k = 1; k < args.size(); ++k) {
        const std::string& arg = args[k];
        const bool plain =
            !arg.empty() && arg.find_first_not_of("abcdefghijklmnopqrstuvwxyz"
                                                  "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                  "0123456789_./,=:+-") == std::string::npos;
        std::string quoted = "'";
        for (const char c : arg)
            quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        text += " " + (plain ? arg : quoted + "'");
    }
    return text;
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
    // Over a progress bar, a note starts on a cleared line.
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
    std::vector<Output> outputs;
    if (options.writeRuns)
        outputs.push_back({"--ausgabe", "die Läufe", "der Läufe", options.output, {}});
    if (!options.report.empty())
        outputs.push_back({"--bericht",
                           "der Bericht",
                           "des Berichts",
                           options.report == "-" ? "" : options.report,
                           {}});
    // Written one after the other, the second would replace the first.
    if (outputs.size() == 2 && !outputs[0].name.empty() && !outputs[1].name.empty()) {
        std::error_code error;
        if (std::filesystem::weakly_canonical(outputs[0].name, error) ==
            std::filesystem::weakly_canonical(outputs[1].name, error)) {
            err << "Fehler: --ausgabe und --bericht nennen dieselbe Datei.\n" << std::flush;
            return ExitUsage;
        }
    }
    for (Output& output : outputs) {
        if (output.name.empty())
            continue;
        auto opened = core::OutputFile::open(output.name, [&err, &output] {
            err << "Warte, bis jemand aus " << inQuotes(output.name) << " liest …\n" << std::flush;
        });
        if (const std::string* problem = std::get_if<std::string>(&opened)) {
            err << "Fehler: " << output.option << ": " << *problem << ".\n" << std::flush;
            return ExitUsage;
        }
        output.file.emplace(std::get<core::OutputFile>(std::move(opened)));
    }

    const std::uint64_t seed = options.seed.value_or(core::Random::seedFromClock());
    // First, so that an interrupted run can still be repeated.
    err << "Startwert: " << seed << " (dieselben Felder wieder mit --seed " << seed << ")\n"
        << std::flush;

    BatchResult result;
    {
        ProgressBar bar(err, environment.progressBar);
        RunHooks hooks = environment.hooks;
        hooks.progress = [&bar, &environment](int done, int total, const RunRecord& run) {
            bar.update(done, total, run);
            if (environment.hooks.progress)
                environment.hooks.progress(done, total, run);
        };
        result = measure(options, seed, hooks);
    }

    int exitCode = result.allChecksPassed() ? ExitOk : ExitFailed;
    std::vector<std::string> written;
    for (std::size_t k = 0; k < outputs.size(); ++k) {
        Output& output = outputs[k];
        const std::string text = output.option == std::string("--bericht")
                                     ? toHtmlReport(result, {commandLine(args), describeMachine()})
                                     : render(result);
        const std::string where =
            output.file ? inQuotes(output.name) : std::string("die Standardausgabe");
        if (!output.file || output.file->writesDirectly())
            note("Abgebrochen beim Schreiben; " + where + " hat nur einen Teil " + output.partOf +
                 ".");
        written.push_back(output.subject +
                          (output.file ? " in " + where : " auf der Standardausgabe"));
        std::string state = "Abgebrochen; geschrieben: " + join(written);
        std::vector<std::string> pending;
        for (std::size_t later = k + 1; later < outputs.size(); ++later)
            pending.push_back(outputs[later].subject);
        if (!pending.empty())
            state += "; nicht geschrieben: " + join(pending);
        state += ".";

        if (!output.file) {
            out << text << std::flush;
            if (!out) {
                err << "Fehler: die Standardausgabe ließ sich nicht schreiben.\n";
                exitCode = ExitFailed;
            }
            note(state);
        } else if (const std::optional<std::string> problem =
                       output.file->write(text, lineStart + state + "\n")) {
            err << "Fehler: " << output.option << ": " << *problem;
            if (output.file->replacesEarlierFile())
                err << "; die frühere Datei " << inQuotes(output.name) << " ist unverändert";
            err << ".\n";
            exitCode = ExitFailed;
            written.pop_back();
        }
    }

    err << summaryText(result);
    reportFailedChecks(result, err);
    err << std::flush;
    return exitCode;
}

} // namespace batch
