/*
 * Checks the batch program's command line, mostly through batch::parseArguments and
 * batch::runProgram. Each entry of BadInputs runs through runProgram twice, once over an empty
 * test folder and once over an earlier result file, and must be refused with exit code 2 and an
 * error message that starts with "Fehler: ". A refused call must leave standard output empty and
 * leave the folder as it was. The other tests read the parsed Options directly: the defaults, the
 * short option letters, list values, case-insensitive names and window captions. The last test
 * checks that the help text names every option, algorithm and presort word.
 */
#include "cli/batch_main.h"
#include "cli/batch_options.h"
#include "test_folder.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Args = std::vector<std::string>;

// One refused command line and a fragment of the error text expected for it; the test only looks
// for the fragment as a substring of standard error, so the whole message need not be given.
struct BadInput
{
    Args args;
    // Part of the German message; "{dir}" stands for the test's folder.
    std::string message;
};

// Replaces each "{dir}" (five characters) with the folder path; for example "{dir}/fehlt" with
// "/tmp/t" becomes "/tmp/t/fehlt".
std::string expand(std::string text, const std::string& dir)
{
    for (auto at = text.find("{dir}"); at != std::string::npos; at = text.find("{dir}"))
        text.replace(at, 5, dir);
    return text;
}

// "1,2,…,last"
std::string sizesUpTo(int last)
{
    // sizesUpTo(3) gives "1,2,3"; any value of last below 2 gives "1" alone.
    std::string text = "1";
    for (int n = 2; n <= last; ++n)
        text.append(1, ',').append(std::to_string(n));
    return text;
}

// The counts in the messages are products of the options: 1000 runs × 120 sizes × 8 presort modes
// × 9 algorithms = 8,640,000 rows for xlsx. 1000 × 6000 × 8 × 9 = 432,000,000 runs. 1000 × 112 × 1
// × 9 × 2 implementations = 2,016,000 runs. Each of these exceeds the limit named in its message.
const BadInput BadInputs[] = {
    {{"--laeufe", "0"}, "--laeufe erwartet eine ganze Zahl von 1 bis 1000, nicht „0“."},
    {{"--laeufe", "1001"}, "--laeufe erwartet eine ganze Zahl von 1 bis 1000, nicht „1001“."},
    {{"-l", "zehn"}, "--laeufe erwartet eine ganze Zahl von 1 bis 1000, nicht „zehn“."},
    {{"--laeufe"}, "--laeufe braucht einen Wert: eine ganze Zahl von 1 bis 1000."},
    {{"--laeufe", "5", "--laeufe", "6"}, "--laeufe ist mehrmals angegeben"},
    {{"--elemente", "10000001"},
     "--elemente erwartet ganze Zahlen von 1 bis 10.000.000 (auch 100k, 1M oder 1e5), eine oder "
     "mehrere durch Kommas getrennt, nicht „10000001“."},
    {{"-e", "5x"}, "--elemente erwartet ganze Zahlen von 1 bis 10.000.000"},
    {{"-e", "100,0,1000"}, ", nicht „0“."},
    // Short forms: within the range, one suffix, whole numbers, and a value is one size.
    {{"-e", "11M"}, ", nicht „11M“."},
    {{"-e", "2e7"}, ", nicht „2e7“."},
    {{"-e", "1e19"}, ", nicht „1e19“."},
    {{"-e", "99999999999999999k"}, ", nicht „99999999999999999k“."},
    {{"-e", "1.5M"}, ", nicht „1.5M“."},
    {{"-e", "1kk"}, ", nicht „1kk“."},
    {{"-e", "1m"}, ", nicht „1m“."},
    {{"-e", "e5"}, ", nicht „e5“."},
    {{"-e", "1e"}, ", nicht „1e“."},
    {{"-e", "1e5,100k"}, "--elemente nennt 1e5 zweimal."},
    {{"-e", "100,,1000"}, ", nicht „100,,1000“."},
    {{"-e", "100,"}, ", nicht „100,“."},
    {{"-e", "100, 1000,100"}, "--elemente nennt 100 zweimal."},
    {{"--vorsortierung", "Zufällig"},
     "--vorsortierung erwartet zufall, aufsteigend, absteigend, gleich, orgelpfeife, saegezahn, "
     "fast-sortiert, wenige-werte oder alle (in beliebiger Schreibung, auch wie im Fenster "
     "beschriftet, etwa „Aufsteigend Sortiert“), eine oder mehrere durch Kommas getrennt, nicht "
     "„Zufällig“."},
    {{"-v", "zufall,alle"}, "--vorsortierung: „alle“ steht allein."},
    {{"-v", "gleich,gleich"}, "--vorsortierung nennt gleich zweimal."},
    {{"--bericht", "-", "--format", "csv"},
     "die Läufe und der Bericht gingen beide auf die Standardausgabe"},
    {{"--bericht", "{dir}/x", "--ausgabe", "{dir}/./x"},
     "--ausgabe und --bericht nennen dieselbe Datei."},
    {{"--bericht", "{dir}/fehlt/b.html"}, "--bericht: der Ordner „{dir}/fehlt“ existiert nicht."},
    {{"--algorithmus", "heap"},
     "--algorithmus erwartet alle, bubble, minimax, simple, shell, quick, bucket, index, merge "
     "oder field (in beliebiger Schreibung, auch wie im Fenster beschriftet, etwa „Quick-Sort“), "
     "nicht „heap“."},
    {{"--seed", "-1"},
     "--seed erwartet eine ganze Zahl von 0 bis 18446744073709551615, nicht „-1“."},
    {{"--seed", "18446744073709551616"}, "--seed erwartet eine ganze Zahl von 0 bis"},
    {{"--format", "xml"}, "--format erwartet csv, json, tabelle oder xlsx, nicht „xml“."},
    {{"-f", "xlsx", "-l", "1000", "-e", sizesUpTo(120), "-v", "alle"},
     "--format xlsx: eine Tabelle fasst höchstens 1.048.575 Läufe, dies wären 8.640.000."},
    {{"--zaehlen=ja"}, "--zaehlen ist ein Schalter und nimmt keinen Wert."},
    {{"--laeufe", "5", "7"}, "unbekannte Angabe „7“"},
    {{"--sortierung", "zufall"}, "unbekannte Angabe „--sortierung“"},
    {{"--ausgabe", "{dir}/fehlt/x.csv"}, "--ausgabe: der Ordner „{dir}/fehlt“ existiert nicht."},
    {{"--ausgabe", "{dir}"}, "--ausgabe: „{dir}“ ist ein Ordner, kein Dateiname."},
    // Records of more runs than fit in memory: refused rather than ended by the allocator.
    {{"-e", sizesUpTo(6000), "-l", "1000", "-v", "alle"},
     "das wären 432.000.000 gemessene Läufe (Läufe × Größen × Vorsortierungen × Algorithmen × "
     "Implementierungen); höchstens 2.000.000 passen auf einmal in den Speicher."},
    // Both implementations time every run twice.
    {{"-e", sizesUpTo(112), "-l", "1000", "-m", "beide"}, "das wären 2.016.000 gemessene Läufe"},
    {{"--implementierung", "schnell"},
     "--implementierung erwartet optimiert, lehrbuch oder beide, nicht „schnell“."},
    // With --eingabe the file decides the runs, their length and their values.
    {{"-i", "{dir}/a.txt", "-e", "10"},
     "--elemente passt nicht zu --eingabe: die Datei gibt die Länge der Felder vor."},
    {{"--eingabe", "{dir}/a.txt", "-v", "gleich"}, "--vorsortierung passt nicht zu --eingabe"},
    {{"--eingabe", "{dir}/a.txt", "--seed", "1"}, "--seed passt nicht zu --eingabe"},
    {{"--eingabe", "{dir}/a.txt", "-l", "3"}, "--laeufe passt nicht zu --eingabe"},
    {{"--eingabe", "{dir}/fehlt.txt"}, "--eingabe: „{dir}/fehlt.txt“ gibt es nicht."},
    {{"--ausgabe", "{dir}/a\x01\x1b[2J\xff/x.csv"},
     "--ausgabe: der Ordner „{dir}/a\\001\\033[2J\xEF\xBF\xBD“ existiert nicht."},
};

// Every bad call ends with exit code 2 and its message before anything is measured: standard
// output stays empty, no file appears in the output folder, and an earlier file at the output
// path keeps its content.
TEST(BadInputTest, NamesTheOptionAndItsValuesAndWritesNothing)
{
    // Every bad input is tried twice, so a refusal must write nothing both into an empty folder
    // and over an earlier file.
    for (const BadInput& bad : BadInputs) {
        for (const bool earlierFile : {false, true}) {
            TestFolder folder;
            const std::string target = folder.file("ergebnisse.csv");
            if (earlierFile)
                TestFolder::write(target, "frühere Ergebnisse\n");
            Args args = {"sortierstatistik-batch"};
            // The raw, unexpanded argument is checked: cases that give their own --ausgabe or
            // --bericht keep that path, and all others get --ausgabe pointing at the target in the
            // test folder.
            bool ownOutput = false;
            for (const std::string& arg : bad.args) {
                args.push_back(expand(arg, folder.path().string()));
                ownOutput |= arg == "--ausgabe" || arg == "--bericht";
            }
            if (!ownOutput)
                args.insert(args.end(), {"--ausgabe", target});
            // args.back() is the target path when --ausgabe was appended, and the case's own last
            // argument otherwise.
            SCOPED_TRACE(args.back() + (earlierFile ? " over an earlier file" : ""));

            std::ostringstream out;
            std::ostringstream err;
            EXPECT_EQ(batch::runProgram(args, out, err), batch::ExitUsage);
            EXPECT_NE(err.str().find(expand(bad.message, folder.path().string())),
                      std::string::npos)
                << err.str();
            // rfind with position 0 succeeds only at the start, so this checks that the error text
            // begins with the prefix.
            EXPECT_EQ(err.str().rfind("Fehler: ", 0), 0u) << err.str();
            EXPECT_EQ(out.str(), "");
            if (earlierFile) {
                // The earlier file must be the only name in the folder and must still hold its old
                // content.
                EXPECT_EQ(folder.names(), std::set<std::string>{"ergebnisse.csv"});
                EXPECT_EQ(TestFolder::read(target), "frühere Ergebnisse\n");
            } else {
                // Without an earlier file, nothing at all may appear in the folder.
                EXPECT_TRUE(folder.names().empty());
            }
        }
    }
}

TEST(OptionsTest, DefaultsAndShortFormsGiveTheDocumentedSettings)
{
    // The program name alone must parse to the default settings.
    const Args none = {"sortierstatistik-batch"};
    const batch::ParseOutcome defaults = batch::parseArguments(none);
    // On a parse failure, options is empty and text carries the message, which is printed with the
    // failure.
    ASSERT_TRUE(defaults.options) << defaults.text;
    EXPECT_EQ(defaults.options->runs, 10);
    EXPECT_EQ(defaults.options->sizes, std::vector<int>{1000});
    EXPECT_EQ(defaults.options->presorts, std::vector{core::PresortMode::Random});
    EXPECT_FALSE(defaults.options->algorithm);
    EXPECT_FALSE(defaults.options->seed);
    EXPECT_EQ(defaults.options->format, batch::Format::Csv);
    EXPECT_EQ(defaults.options->output, "");
    EXPECT_TRUE(defaults.options->writeRuns);
    EXPECT_EQ(defaults.options->report, "");
    EXPECT_FALSE(defaults.options->count);
    EXPECT_EQ(defaults.options->implementations, std::vector{core::Implementation::Optimised});

    TestFolder folder;
    // Each option is given by its short letter, at the ends of the accepted ranges: 1000 runs, 1
    // element, and the largest 64-bit seed, 2^64 − 1.
    const Args shortForms = {"sortierstatistik-batch",
                             "-l",
                             "1000",
                             "-e",
                             "1",
                             "-v",
                             "gleich",
                             "-a",
                             "field",
                             "-s",
                             "18446744073709551615",
                             "-f",
                             "tabelle",
                             "-o",
                             folder.file("x.txt"),
                             "-z"};
    const batch::ParseOutcome parsed = batch::parseArguments(shortForms);
    ASSERT_TRUE(parsed.options) << parsed.text;
    EXPECT_EQ(parsed.options->runs, 1000);
    EXPECT_EQ(parsed.options->sizes, std::vector<int>{1});
    EXPECT_EQ(parsed.options->presorts, std::vector{core::PresortMode::Equal});
    EXPECT_EQ(parsed.options->algorithm, core::Algorithm::Field);
    EXPECT_EQ(parsed.options->seed, 18446744073709551615u);
    EXPECT_EQ(parsed.options->format, batch::Format::Table);
    EXPECT_EQ(parsed.options->output, folder.file("x.txt"));
    EXPECT_TRUE(parsed.options->count);
    // Checking the folder leaves nothing behind in it.
    EXPECT_TRUE(folder.names().empty());
}

// Lists keep their order; "alle" is every presort mode; a report alone is the only output,
// unless --format or --ausgabe asks for the runs as well.
TEST(OptionsTest, ListsAndTheReportGiveTheDocumentedSettings)
{
    // A value list and the sizes, presort modes and writeRuns flag it must parse to.
    struct Case
    {
        Args args;
        std::vector<int> sizes;
        std::vector<core::PresortMode> presorts;
        bool writeRuns;
    };
    using P = core::PresortMode;
    // The eight modes that "alle" must give, in this order.
    const std::vector<P> every = {P::Random,          P::Ascending,    P::Descending,
                                  P::Equal,           core::OrganPipe, core::Sawtooth,
                                  core::NearlySorted, core::FewValues};
    // Spaces after a comma are accepted. The suffixes scale: 1k = 1000, 1e4 = 10000, 100K =
    // 100000, 10M = 10,000,000 (the upper bound), 2500k = 2,500,000. writeRuns is false only when
    // --bericht is given without --format and without -o.
    const Case cases[] = {
        {{"-e", "10000,100, 1000"}, {10000, 100, 1000}, {P::Random}, true},
        {{"-e", "1k,1e4,100K,1M,10M,2500k,7"},
         {1000, 10000, 100000, 1000000, 10000000, 2500000, 7},
         {P::Random},
         true},
        {{"-v", "wenige-werte,aufsteigend"}, {1000}, {core::FewValues, P::Ascending}, true},
        {{"-v", "alle"}, {1000}, every, true},
        {{"--bericht", "b.html"}, {1000}, {P::Random}, false},
        {{"--bericht", "b.html", "-f", "json"}, {1000}, {P::Random}, true},
        {{"--bericht", "-", "-o", "x.csv"}, {1000}, {P::Random}, true},
    };
    for (const Case& c : cases) {
        Args args = {"sortierstatistik-batch"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const batch::ParseOutcome parsed = batch::parseArguments(args);
        ASSERT_TRUE(parsed.options) << parsed.text;
        // c.args[1] is the option's value, which names the failing case.
        EXPECT_EQ(parsed.options->sizes, c.sizes) << c.args[1];
        EXPECT_EQ(parsed.options->presorts, c.presorts) << c.args[1];
        EXPECT_EQ(parsed.options->writeRuns, c.writeRuns) << c.args[1];
    }
}

// Names as the window spells them, and in any case, name the same presort modes and
// algorithms as the command line's own words.
TEST(OptionsTest, NamesInAnyCaseAndTheWindowsCaptionsAreAccepted)
{
    using P = core::PresortMode;
    using A = core::Algorithm;
    // Window captions, upper case and mixed case must each give the same modes, in the order they
    // are written.
    const struct
    {
        const char* presorts;
        std::vector<P> wanted;
    } presorts[] = {
        {"Zufall", {P::Random}},
        {"Aufsteigend Sortiert,ABSTEIGEND,gleiche Elemente",
         {P::Ascending, P::Descending, P::Equal}},
        {"SÄGEZAHN,Wenige Werte", {core::Sawtooth, core::FewValues}},
        {"Orgelpfeife,Fast-Sortiert", {core::OrganPipe, core::NearlySorted}},
    };
    for (const auto& c : presorts) {
        const Args args = {"sortierstatistik-batch", "-v", c.presorts};
        const batch::ParseOutcome parsed = batch::parseArguments(args);
        ASSERT_TRUE(parsed.options) << parsed.text;
        EXPECT_EQ(parsed.options->presorts, c.wanted) << c.presorts;
    }
    // Captions with hyphens and parentheses, upper case, and a lower-case caption all name one
    // algorithm.
    const struct
    {
        const char* name;
        A wanted;
    } algorithms[] = {
        {"Quick-Sort", A::Quick},
        {"QUICK", A::Quick},
        {"Minimax (auch Insertion-)-Sort", A::Minimax},
        {"bucket-sort", A::Bucket},
    };
    for (const auto& c : algorithms) {
        const Args args = {"sortierstatistik-batch", "-a", c.name};
        const batch::ParseOutcome parsed = batch::parseArguments(args);
        ASSERT_TRUE(parsed.options) << parsed.text;
        EXPECT_EQ(parsed.options->algorithm, c.wanted) << c.name;
    }
    using I = core::Implementation;
    // "beide" gives both implementations, with the optimised one first.
    const struct
    {
        const char* name;
        std::vector<I> wanted;
    } implementations[] = {
        {"Lehrbuch", {I::Textbook}},
        {"OPTIMIERT", {I::Optimised}},
        {"beide", {I::Optimised, I::Textbook}},
    };
    for (const auto& c : implementations) {
        const Args args = {"sortierstatistik-batch", "--implementierung", c.name};
        const batch::ParseOutcome parsed = batch::parseArguments(args);
        ASSERT_TRUE(parsed.options) << parsed.text;
        EXPECT_EQ(parsed.options->implementations, c.wanted) << c.name;
    }
}

TEST(OptionsTest, HelpIsGermanAndNamesEveryOptionAndAlgorithm)
{
    const Args args = {"sortierstatistik-batch", "--help"};
    std::ostringstream out;
    std::ostringstream err;
    // Help goes to standard output with exit code 0, and standard error stays empty.
    EXPECT_EQ(batch::runProgram(args, out, err), batch::ExitOk);
    const std::string help = out.str();
    EXPECT_NE(help.find("Aufruf:"), std::string::npos) << help;
    for (const char* word :
         {"--laeufe", "--elemente", "--vorsortierung", "--algorithmus", "--implementierung",
          "--seed", "--eingabe", "--format", "--ausgabe", "--bericht", "--zaehlen", "Rückgabewert"})
        EXPECT_NE(help.find(word), std::string::npos) << word;
    // Each algorithm's window caption and each presort word must appear somewhere in the help
    // text.
    for (const core::AlgorithmInfo& info : core::Algorithms)
        EXPECT_NE(help.find(info.caption), std::string::npos) << info.name;
    for (const char* word : core::PresortWords)
        EXPECT_NE(help.find(word), std::string::npos) << word;
    EXPECT_EQ(err.str(), "");
}

} // namespace
