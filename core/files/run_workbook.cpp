/*
 * Builds a spreadsheet workbook of run records and hands back its bytes. A ScratchFolder made
 * first holds both the workbook's file and the library's own temporary files, and removes them
 * when the function returns. The sheet of runs is written first, one row per record. The records
 * are then grouped for the summary sheet. workbook_close writes the file to disk, and only after
 * that is it read back into a string. Every failure sets error and returns nothing.
 */
#include "core/files/run_workbook.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <tuple>
#include <vector>
#include <xlsxwriter.h>

namespace core {

namespace {

namespace fs = std::filesystem;

// A folder of our own for the workbook's file and the library's scratch files, removed with
// everything in it at the end.
class ScratchFolder
{
public:
    // mkdtemp replaces the trailing XXXXXX in place, so the pattern needs writable storage. When
    // there is no temporary directory, or mkdtemp fails, m_path stays empty, and callers treat
    // that as failure.
    ScratchFolder()
    {
        std::error_code error;
        std::string pattern = (fs::temp_directory_path(error) / "sortierstatistik-XXXXXX").string();
        if (!error && ::mkdtemp(pattern.data()) != nullptr)
            m_path = pattern;
    }
    // Removes the folder and everything in it. The error_code overload keeps the destructor from
    // throwing, and an empty path means no folder was made.
    ~ScratchFolder()
    {
        std::error_code error;
        if (!m_path.empty())
            fs::remove_all(m_path, error);
    }
    // A copy would remove the same folder a second time, possibly while the first object still
    // uses it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

// floor, unlike a cast, rounds times before the epoch down, so the fraction is never negative.
// localtime_r turns the whole seconds into local calendar fields, with tm_year counted from 1900
// and tm_mon from 0, hence the corrections. The sub-second rest is added to the seconds field so
// milliseconds survive: 12 s plus 0.345 s gives 12.345.
lxw_datetime localDateTime(std::chrono::system_clock::time_point time)
{
    const auto sinceEpoch = time.time_since_epoch();
    const auto seconds = std::chrono::floor<std::chrono::seconds>(sinceEpoch);
    const std::time_t t = static_cast<std::time_t>(seconds.count());
    std::tm local{};
    ::localtime_r(&t, &local);
    const double fraction = std::chrono::duration<double>(sinceEpoch - seconds).count();
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
            local.tm_hour,        local.tm_min,     local.tm_sec + fraction};
}

// A sheet's columns: their headings, widths in characters and formats, written together.
struct Column
{
    const char* heading;
    double width;
    // nullptr leaves the column in the default format.
    lxw_format* format;
};

// Gives each column its width and default format, writes the headings in bold into row 0, then
// freezes everything above row 1 so the headings stay in view.
void writeHeader(lxw_worksheet* sheet, const std::vector<Column>& columns, lxw_format* bold)
{
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const auto col = static_cast<lxw_col_t>(c);
        worksheet_set_column(sheet, col, col, columns[c].width, columns[c].format);
        worksheet_write_string(sheet, 0, col, columns[c].heading, bold);
    }
    worksheet_freeze_panes(sheet, 1, 0);
}

} // namespace

std::optional<std::string> runsToWorkbook(std::span<const RunRecord> records, bool counted,
                                          std::string& error, std::string_view source)
{
    // Checked before anything is created, so an oversized request leaves no files behind.
    if (records.size() > MaxWorkbookRuns) {
        error = "eine Tabelle fasst höchstens 1.048.575 Läufe";
        return std::nullopt;
    }
    // Declared before the workbook and read-back stream, so the folder outlives both and goes away
    // only after the bytes are in memory.
    const ScratchFolder scratch;
    if (scratch.path().empty()) {
        error = "kein Platz für temporäre Dateien";
        return std::nullopt;
    }
    const std::string file = (fs::path(scratch.path()) / "laufzeiten.xlsx").string();
    lxw_workbook_options options = {};
    // The option field is a plain char*, hence the const_cast. The library's scratch files land in
    // the folder that is removed at the end.
    options.tmpdir = const_cast<char*>(scratch.path().c_str());
    lxw_workbook* book = workbook_new_opt(file.c_str(), &options);
    if (book == nullptr) {
        error = "die Arbeitsmappe ließ sich nicht anlegen";
        return std::nullopt;
    }
    // The formats belong to the workbook and live until workbook_close.
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_format* micro = workbook_add_format(book);
    format_set_num_format(micro, "#,##0.000");
    lxw_format* whole = workbook_add_format(book);
    format_set_num_format(whole, "#,##0");
    lxw_format* stamp = workbook_add_format(book);
    format_set_num_format(stamp, "yyyy-mm-dd hh:mm:ss.000");

    lxw_worksheet* runs = workbook_add_worksheet(book, "Läufe");
    // The positions here are the column indexes used in the loop below: 0 to 9 always, then 10 and
    // 11 for counts.
    std::vector<Column> columns = {{"Lauf", 7, nullptr},
                                   {"Algorithmus", 28, nullptr},
                                   {"Implementierung", 16, nullptr},
                                   {"Vorsortierung", 15, nullptr},
                                   {"Elemente", 10, whole},
                                   {"Start", 24, stamp},
                                   {"Ende", 24, stamp},
                                   {"Dauer in µs", 14, micro},
                                   {"sortiert", 9, nullptr},
                                   {"gleiche Werte", 13, nullptr}};
    if (counted) {
        columns.push_back({"Vergleiche", 16, whole});
        columns.push_back({"Vertauschungen", 16, whole});
    }
    const std::string sourceText(source);
    // Taken before the push, so it is the index of the source column: 10 without counts, 12 with
    // them.
    const auto sourceColumn = static_cast<lxw_col_t>(columns.size());
    if (!source.empty())
        columns.push_back({"Quelle", std::max(10.0, double(sourceText.size()) + 2), nullptr});
    writeHeader(runs, columns, bold);
    lxw_row_t row = 1;
    for (const RunRecord& r : records) {
        worksheet_write_number(runs, row, 0, r.run, nullptr);
        worksheet_write_string(runs, row, 1, algorithmInfo(r.algorithm).caption, nullptr);
        worksheet_write_string(runs, row, 2, implementationInfo(r.implementation).name, nullptr);
        worksheet_write_string(runs, row, 3, presortWord(r.presort), nullptr);
        worksheet_write_number(runs, row, 4, r.elements, whole);
        lxw_datetime start = localDateTime(r.start);
        lxw_datetime end = localDateTime(r.end);
        worksheet_write_datetime(runs, row, 5, &start, stamp);
        worksheet_write_datetime(runs, row, 6, &end, stamp);
        worksheet_write_number(runs, row, 7, double(r.durationNs) / 1000.0, micro);
        worksheet_write_string(runs, row, 8, r.sorted ? "ja" : "nein", nullptr);
        worksheet_write_string(runs, row, 9, r.sameValues ? "ja" : "nein", nullptr);
        // The count columns exist only when counted, and a run without counts leaves its two cells
        // empty.
        if (counted && r.counted) {
            worksheet_write_number(runs, row, 10, double(r.comparisons), whole);
            worksheet_write_number(runs, row, 11, double(r.exchanges), whole);
        }
        if (!source.empty())
            worksheet_write_string(runs, row, sourceColumn, sourceText.c_str(), nullptr);
        ++row;
    }
    // Spans the header and every data row, and is skipped when there would be only the header.
    if (!records.empty())
        worksheet_autofilter(runs, 0, 0, row - 1, static_cast<lxw_col_t>(columns.size() - 1));

    // Per presort mode, size, algorithm and implementation, in the order they first ran.
    using Key = std::tuple<PresortMode, int, Algorithm, Implementation>;
    // The map orders by key, so the first appearance of each key is kept separately for the row
    // order.
    std::vector<Key> order;
    std::map<Key, std::vector<std::int64_t>> durations;
    for (const RunRecord& r : records) {
        const Key key{r.presort, r.elements, r.algorithm, r.implementation};
        // operator[] creates an empty list the first time a key is seen, which is how a new group
        // is detected.
        auto& list = durations[key];
        if (list.empty())
            order.push_back(key);
        list.push_back(r.durationNs);
    }
    lxw_worksheet* summary = workbook_add_worksheet(book, "Zusammenfassung");
    writeHeader(summary,
                {{"Vorsortierung", 15, nullptr},
                 {"Elemente", 10, whole},
                 {"Algorithmus", 28, nullptr},
                 {"Implementierung", 16, nullptr},
                 {"Läufe", 8, whole},
                 {"Minimum in µs", 15, micro},
                 {"Median in µs", 15, micro},
                 {"Mittelwert in µs", 17, micro},
                 {"Maximum in µs", 15, micro}},
                bold);
    row = 1;
    for (const Key& key : order) {
        const std::vector<std::int64_t>& list = durations[key];
        // A batch runner's sweep gives more runs than summarize takes (a table's worth).
        std::vector<std::int64_t> sorted = list;
        std::sort(sorted.begin(), sorted.end());
        const std::size_t n = sorted.size();
        // Every list has at least one entry. An odd count takes the middle value, and an even
        // count averages the two middle ones: {3, 5, 8, 10} gives (5 + 8) / 2 = 6.5.
        const double median = n % 2 == 1 ? double(sorted[n / 2])
                                         : (double(sorted[n / 2 - 1]) + double(sorted[n / 2])) / 2;
        double total = 0;
        for (const std::int64_t d : sorted)
            total += double(d);
        worksheet_write_string(summary, row, 0, presortWord(std::get<0>(key)), nullptr);
        worksheet_write_number(summary, row, 1, std::get<1>(key), whole);
        worksheet_write_string(summary, row, 2, algorithmInfo(std::get<2>(key)).caption, nullptr);
        worksheet_write_string(summary, row, 3, implementationInfo(std::get<3>(key)).name, nullptr);
        worksheet_write_number(summary, row, 4, double(n), whole);
        // Durations are kept in nanoseconds, so dividing by 1000 gives microseconds.
        worksheet_write_number(summary, row, 5, double(sorted.front()) / 1000.0, micro);
        worksheet_write_number(summary, row, 6, median / 1000.0, micro);
        worksheet_write_number(summary, row, 7, total / double(n) / 1000.0, micro);
        worksheet_write_number(summary, row, 8, double(sorted.back()) / 1000.0, micro);
        ++row;
    }

    // Only here is the file actually written, so errors in any earlier call surface as this
    // status.
    if (const lxw_error status = workbook_close(book); status != LXW_NO_ERROR) {
        error = "die Arbeitsmappe ließ sich nicht schreiben (Fehler " +
                std::to_string(static_cast<int>(status)) + " der Tabellenbibliothek)";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Reading to the end sets eof together with fail, so that case is success. A failed open or
    // read error without eof is reported.
    if (!in.good() && !in.eof()) {
        error = "die Arbeitsmappe ließ sich nicht lesen";
        return std::nullopt;
    }
    return bytes;
}

} // namespace core
