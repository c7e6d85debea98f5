// --eingabe: the batch runner measures the user's own arrays, from a file or standard input,
// exactly as they stand there.
#include "cli/batch_main.h"
#include "test_folder.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <utility>
#include <vector>

namespace {

using Array = std::vector<std::int32_t>;

// Every algorithm gets every array of the file, as it stands there, one run each; the rows say
// where the arrays came from.
TEST(InputTest, EveryAlgorithmMeasuresTheFilesArraysAsTheyStand)
{
    TestFolder folder;
    const std::vector<Array> arrays = {{5, 3, 9, 1, 7, 2, 8, 6, 4, 0, 3, 3},
                                       {INT_MAX, 0, -1, INT_MIN, 12, 12, -7, 1, 2, 3, 4, 5}};
    std::string text = "Werte\r\n";
    for (const Array& a : arrays) {
        for (const std::int32_t v : a)
            text += std::to_string(v) + ";";
        text.back() = '\n';
    }
    TestFolder::write(folder.file("felder.csv"), text);

    std::map<std::pair<core::Algorithm, int>, Array> given;
    batch::Environment environment;
    environment.hooks.beforeSort = [&given](const batch::RunRecord& run,
                                            std::span<const std::int32_t> a) {
        given[{run.algorithm, run.run}] = Array(a.begin(), a.end());
    };
    std::ostringstream out;
    std::ostringstream err;
    const std::vector<std::string> args = {"sortierstatistik-batch", "--eingabe",
                                           folder.file("felder.csv"), "--format", "json"};
    ASSERT_EQ(batch::runProgram(args, out, err, environment), batch::ExitOk) << err.str();

    EXPECT_EQ(
        err.str().rfind("Datei „" + folder.file("felder.csv") +
                            "“: 2 Felder zu je 12 Elementen; Kopfzeile „Werte“ übersprungen\n",
                        0),
        0u)
        << err.str();
    EXPECT_NE(err.str().find("(Datei „" + folder.file("felder.csv") +
                             "“, 2 Läufe, 12 Elemente, geladen)"),
              std::string::npos)
        << err.str();
    ASSERT_EQ(given.size(), 2u * core::AlgorithmCount);
    for (const auto& [key, array] : given)
        EXPECT_EQ(array, arrays[std::size_t(key.second - 1)])
            << core::algorithmInfo(key.first).name << " run " << key.second;
    EXPECT_NE(out.str().find("\"vorsortierung\": [\"geladen\"], \"algorithmus\": \"alle\", "
                             "\"seed\": null, \"eingabe\": \"" +
                             folder.file("felder.csv") + "\""),
              std::string::npos)
        << out.str();
}

// The real program reads standard input to its end; a problem there names its line and column,
// ends with exit code 2 and writes nothing.
TEST(InputTest, StandardInputIsReadAndItsProblemsNamed)
{
    TestFolder folder;
    const struct
    {
        const char* input;
        int exitCode;
        const char* err;
        std::size_t lines; // on standard output: Bubble-Sort alone, a header and one run
    } cases[] = {
        {"5 3 9 1 7 2 8 6 4 0\n", batch::ExitOk, "Standardeingabe: 1 Feld zu je 10 Elementen", 2},
        {"1 2 3\n4 5\n", batch::ExitUsage,
         "Fehler: --eingabe: Standardeingabe, Zeile 2, Spalte 4: Zeile 1 hat 3 Zahlen, diese "
         "Zeile nur 2; alle Felder müssen gleich lang sein.",
         0},
        {"", batch::ExitUsage, "Fehler: --eingabe: die Standardeingabe ist leer;", 0},
        // A German spreadsheet's decimals are refused, never measured as other numbers.
        {"1,5;2,5;3,5;4,5;5,5\n6,5;7,5;8,5;9,5;0,5\n", batch::ExitUsage,
         "Fehler: --eingabe: Standardeingabe, Zeile 1, Spalte 1: „1,5“ ist eine Dezimalzahl; es "
         "werden nur ganze Zahlen sortiert.",
         0},
        {"3,5\n2,25\n7,0\n1,5\n", batch::ExitUsage,
         "für Felder aus zwei Zahlen „3, 5“ oder „3 5“ schreiben.", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        TestFolder::write(folder.file("in.txt"), c.input);
        const std::string command = std::string(BATCH_PROGRAM) + " -i - -a bubble < " +
                                    folder.file("in.txt") + " > " + folder.file("out.csv") +
                                    " 2> " + folder.file("err.txt");
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.exitCode);
        const std::string err = TestFolder::read(folder.file("err.txt"));
        EXPECT_NE(err.find(c.err), std::string::npos) << err;
        const std::string out = TestFolder::read(folder.file("out.csv"));
        EXPECT_EQ(std::size_t(std::count(out.begin(), out.end(), '\n')), c.lines) << out;
    }
}

// A line that never ends is refused once it is longer than any array needs, with the memory
// of that line; its writer then ends on the closed pipe.
TEST(InputTest, ALineThatNeverEndsIsRefused)
{
    TestFolder folder;
    const std::string command = "yes 1 | tr '\\n' ' ' | " + std::string(BATCH_PROGRAM) +
                                " -i - -a bubble > " + folder.file("out.csv") + " 2> " +
                                folder.file("err.txt");
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), batch::ExitUsage);
    EXPECT_NE(TestFolder::read(folder.file("err.txt"))
                  .find("Standardeingabe, Zeile 1, Spalte 225569: die Zeile ist länger als "
                        "225568 Bytes"),
              std::string::npos)
        << TestFolder::read(folder.file("err.txt"));
}

} // namespace
