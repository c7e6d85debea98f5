// The real program writing its results to every kind of target a shell user may name: what
// is not a regular file is written directly and never replaced, a link is followed, what may
// not be written is refused before anything is measured, and a signal loses nothing.
#include "spawn.h"
#include "test_folder.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Two runs of ten elements with one algorithm: quick, and the same arrays every time.
const std::string Args = "-l 2 -e 10 -a quick -s 1";
const std::string Header =
    "lauf,algorithmus,vorsortierung,elemente,start,ende,dauer_us,sortiert,gleiche_werte\n";

// Whether text is the CSV of the two runs of Args, and nothing else.
bool isCsvOfTwoRuns(const std::string& text)
{
    if (!text.starts_with(Header))
        return false;
    const std::string rows = text.substr(Header.size());
    const auto second = rows.find("\n2,quick,zufall,10,");
    return rows.starts_with("1,quick,zufall,10,") && second != std::string::npos &&
           rows.find('\n', second + 1) == rows.size() - 1;
}

bool isKind(const std::string& path, mode_t kind)
{
    struct stat info = {};
    return ::lstat(path.c_str(), &info) == 0 && (info.st_mode & S_IFMT) == kind;
}

enum class User { Any, Unprivileged, Root };

struct Outcome
{
    // As a shell shows it (see waitFor).
    int status = -1;
    std::string out;
    std::string err;
};

struct TargetCase
{
    const char* name;
    User user;
    // Prepares the test's folder, the working folder of the script.
    std::function<void(TestFolder&)> setup;
    // Run by bash; "$B" is the program.
    std::string script;
    int status;
    // Part of standard error; without one, standard error holds no "Fehler".
    std::string message;
    std::function<void(const TestFolder&, const Outcome&)> check;
    // Sent once the program has printed its seed, or 0.
    int signal = 0;
};

void noSetup(TestFolder&)
{}

// A copy of the program where an unprivileged user may run it too, removed at the end.
class ProgramCopy
{
public:
    ProgramCopy()
        : m_folder(fs::temp_directory_path() / ("batch-program-" + std::to_string(::getpid())))
    {
        fs::create_directories(m_folder);
        fs::permissions(m_folder, fs::perms(0755));
        fs::copy_file(BATCH_PROGRAM, m_folder / "sortierstatistik-batch",
                      fs::copy_options::overwrite_existing);
    }
    ~ProgramCopy() { fs::remove_all(m_folder); }
    ProgramCopy(const ProgramCopy&) = delete;
    ProgramCopy& operator=(const ProgramCopy&) = delete;

    std::string path() const { return (m_folder / "sortierstatistik-batch").string(); }

private:
    fs::path m_folder;
};

std::string programCopy()
{
    static const ProgramCopy copy;
    return copy.path();
}

Outcome runScript(const TestFolder& folder, const TargetCase& row)
{
    const fs::path capture = folder.path().string() + "-capture";
    fs::create_directories(capture);
    const std::string outFile = (capture / "out").string();
    const std::string errFile = (capture / "err").string();

    std::vector<std::string> command;
    if (row.user == User::Unprivileged && ::geteuid() == 0)
        command = {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"};
    command.insert(command.end(), {"bash", "-c", "B=" + programCopy() + "\n" + row.script});
    const pid_t pid = spawn(command, outFile, errFile, folder.path().string());
    EXPECT_GT(pid, 0) << command.front();
    if (pid <= 0)
        return {};

    if (row.signal != 0) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (TestFolder::read(errFile).find("Startwert") == std::string::npos &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Well into the measurement.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ::kill(pid, row.signal);
    }
    Outcome outcome;
    outcome.status = waitFor(pid);
    outcome.out = TestFolder::read(outFile);
    outcome.err = TestFolder::read(errFile);
    fs::remove_all(capture);
    return outcome;
}

// Nothing was measured and nothing written: the refusal came first.
void nothingMeasured(const TestFolder&, const Outcome& outcome)
{
    EXPECT_EQ(outcome.err.find("Startwert"), std::string::npos) << outcome.err;
    EXPECT_EQ(outcome.out, "");
}

// Ended in the middle of a long run: the earlier file is as it was, nothing else is left.
void earlierFileKept(const TestFolder& folder, const Outcome&)
{
    EXPECT_EQ(TestFolder::read(folder.file("e.csv")), "alt\n");
    EXPECT_EQ(folder.names(), std::set<std::string>{"e.csv"});
}

const std::string LongRun = "exec \"$B\" -l 1000 -e 10000 -a bubble -s 1 -o e.csv";

void earlierFile(TestFolder& folder)
{
    TestFolder::write(folder.file("e.csv"), "alt\n");
}

// clang-format off
const TargetCase Cases[] = {
    {"DevNull", User::Any, noSetup, "\"$B\" " + Args + " -o /dev/null", 0, "",
     [](const TestFolder& folder, const Outcome& outcome) {
         EXPECT_TRUE(isKind("/dev/null", S_IFCHR));
         EXPECT_EQ(outcome.out, "");
         EXPECT_TRUE(folder.names().empty());
     }},
    {"DeviceThatIsFull", User::Any, noSetup, "\"$B\" " + Args + " -o /dev/full", 1,
     "Fehler: --ausgabe: „/dev/full“ ließ sich nicht schreiben (kein Platz mehr auf dem Datenträger).\n",
     [](const TestFolder&, const Outcome& outcome) {
         EXPECT_TRUE(isKind("/dev/full", S_IFCHR));
         EXPECT_EQ(outcome.err.find("unverändert"), std::string::npos) << outcome.err;
     }},
    {"FifoWhoseReaderComesLater", User::Any,
     [](TestFolder& folder) { ASSERT_EQ(::mkfifo(folder.file("fifo").c_str(), 0644), 0); },
     "\"$B\" " + Args + " -o fifo & sleep 0.5; cat fifo > got.csv; wait $!", 0,
     "Warte, bis jemand aus „fifo“ liest …\n",
     [](const TestFolder& folder, const Outcome&) {
         EXPECT_TRUE(isKind(folder.file("fifo"), S_IFIFO));
         EXPECT_TRUE(isCsvOfTwoRuns(TestFolder::read(folder.file("got.csv"))));
     }},
    {"ProcessSubstitution", User::Any, noSetup,
     "\"$B\" " + Args + " -o >(cat > got.csv); wait $!", 0, "",
     [](const TestFolder& folder, const Outcome&) {
         EXPECT_TRUE(isCsvOfTwoRuns(TestFolder::read(folder.file("got.csv"))));
         EXPECT_EQ(folder.names(), std::set<std::string>{"got.csv"});
     }},
    {"DevStdoutAppendedToByTheShell", User::Any,
     [](TestFolder& folder) { TestFolder::write(folder.file("log"), "früher\n"); },
     "\"$B\" " + Args + " -o /dev/stdout >> log", 0, "",
     [](const TestFolder& folder, const Outcome&) {
         const std::string earlier = "früher\n";
         const std::string log = TestFolder::read(folder.file("log"));
         EXPECT_TRUE(log.starts_with(earlier)) << log;
         EXPECT_TRUE(isCsvOfTwoRuns(log.substr(earlier.size()))) << log;
     }},
    {"DashIsStandardOutput", User::Any, noSetup, "\"$B\" " + Args + " -o -", 0, "",
     [](const TestFolder& folder, const Outcome& outcome) {
         EXPECT_TRUE(isCsvOfTwoRuns(outcome.out)) << outcome.out;
         EXPECT_TRUE(folder.names().empty());
     }},
    {"LinkIsFollowedAndStays", User::Any,
     [](TestFolder& folder) {
         TestFolder::write(folder.file("real.csv"), "alt\n");
         fs::create_symlink("real.csv", folder.file("link.csv"));
     },
     "\"$B\" " + Args + " -o link.csv", 0, "",
     [](const TestFolder& folder, const Outcome&) {
         EXPECT_TRUE(isKind(folder.file("link.csv"), S_IFLNK));
         EXPECT_EQ(fs::read_symlink(folder.file("link.csv")), "real.csv");
         EXPECT_TRUE(isCsvOfTwoRuns(TestFolder::read(folder.file("real.csv"))));
         EXPECT_EQ(folder.names(), (std::set<std::string>{"link.csv", "real.csv"}));
     }},
    {"DanglingLinkCreatesItsTarget", User::Any,
     [](TestFolder& folder) {
         fs::create_directory(folder.file("sub"));
         fs::create_symlink("sub/neu.csv", folder.file("link.csv"));
     },
     "\"$B\" " + Args + " -o link.csv", 0, "",
     [](const TestFolder& folder, const Outcome&) {
         EXPECT_TRUE(isKind(folder.file("link.csv"), S_IFLNK));
         EXPECT_TRUE(isCsvOfTwoRuns(TestFolder::read(folder.file("sub/neu.csv"))));
     }},
    {"MissingFolder", User::Any, noSetup, "\"$B\" " + Args + " -o fehlt/x.csv", 2,
     "Fehler: --ausgabe: der Ordner „fehlt“ existiert nicht.\n",
     [](const TestFolder& folder, const Outcome& outcome) {
         nothingMeasured(folder, outcome);
         EXPECT_TRUE(folder.names().empty());
     }},
    {"FolderThatTakesNoFiles", User::Any, noSetup, "\"$B\" " + Args + " -o /proc/x.csv", 2,
     "Fehler: --ausgabe: im Ordner „/proc“ lässt sich keine Datei anlegen (das Dateisystem des "
     "Ordners nimmt keine neuen Dateien auf).\n",
     nothingMeasured},
    {"FolderNotWritable", User::Unprivileged,
     [](TestFolder& folder) {
         fs::create_directory(folder.file("nw"));
         fs::permissions(folder.file("nw"), fs::perms(0555));
     },
     "\"$B\" " + Args + " -o nw/x.csv", 2,
     "Fehler: --ausgabe: im Ordner „nw“ lässt sich keine Datei anlegen (keine Schreibberechtigung).\n",
     nothingMeasured},
    {"ReadOnlyFileOfAnotherUser", User::Unprivileged,
     [](TestFolder& folder) {
         fs::permissions(folder.path(), fs::perms(0777));
         TestFolder::write(folder.file("ro.csv"), "alt\n");
         fs::permissions(folder.file("ro.csv"), fs::perms(0444));
     },
     "\"$B\" " + Args + " -o ro.csv", 2,
     "Fehler: --ausgabe: „ro.csv“ darf nicht geschrieben werden (keine Schreibberechtigung).\n",
     [](const TestFolder& folder, const Outcome& outcome) {
         nothingMeasured(folder, outcome);
         EXPECT_EQ(TestFolder::read(folder.file("ro.csv")), "alt\n");
     }},
    // Root may write a file of mode 444, and a shell's redirection would: so does the program.
    {"ReadOnlyFileAsRoot", User::Root,
     [](TestFolder& folder) {
         TestFolder::write(folder.file("ro.csv"), "alt\n");
         fs::permissions(folder.file("ro.csv"), fs::perms(0444));
     },
     "\"$B\" " + Args + " -o ro.csv", 0, "",
     [](const TestFolder& folder, const Outcome&) {
         EXPECT_TRUE(isCsvOfTwoRuns(TestFolder::read(folder.file("ro.csv"))));
         EXPECT_EQ(fs::status(folder.file("ro.csv")).permissions(), fs::perms(0444));
         EXPECT_EQ(folder.names(), std::set<std::string>{"ro.csv"});
     }},
    {"SigintMidRun", User::Any, earlierFile, LongRun, 130, "Abgebrochen, nichts geschrieben.\n",
     earlierFileKept, SIGINT},
    {"SigtermMidRun", User::Any, earlierFile, LongRun, 143, "Abgebrochen, nichts geschrieben.\n",
     earlierFileKept, SIGTERM},
};
// clang-format on

class OutputTargetTest : public testing::TestWithParam<TargetCase>
{
};

TEST_P(OutputTargetTest, IsWrittenAsAShellUserExpects)
{
    const TargetCase& row = GetParam();
    if (row.user == User::Root && ::geteuid() != 0)
        GTEST_SKIP() << "needs root";
    if (row.user == User::Unprivileged && ::geteuid() == 0 && ::access("/usr/bin/setpriv", X_OK))
        GTEST_SKIP() << "runs as root and cannot drop its privileges without setpriv";
    TestFolder folder;
    row.setup(folder);
    const Outcome outcome = runScript(folder, row);
    EXPECT_EQ(outcome.status, row.status) << outcome.err;
    if (row.message.empty())
        EXPECT_EQ(outcome.err.find("Fehler"), std::string::npos) << outcome.err;
    else
        EXPECT_NE(outcome.err.find(row.message), std::string::npos) << outcome.err;
    row.check(folder, outcome);
}

INSTANTIATE_TEST_SUITE_P(Targets, OutputTargetTest, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<TargetCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
