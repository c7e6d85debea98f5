// The real program writing its results to every kind of target a shell user may name: what
// is not a regular file is written directly and never replaced, a link is followed, what may
// not be written is refused before anything is measured, and a signal loses nothing.
#include "spawn.h"
#include "test_folder.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <optional>
#include <pwd.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Two runs of ten elements with one algorithm: quick, and the same arrays every time.
const std::string Args = "-l 2 -e 10 -a quick -s 1";
const std::string Header = "lauf,algorithmus,implementierung,vorsortierung,elemente,start,ende,"
                           "dauer_ns,sortiert,gleiche_werte\n";

// Whether text is the CSV of the two runs of Args, and nothing else.
bool isCsvOfTwoRuns(const std::string& text)
{
    // A target that kept earlier content in front of the runs, such as "alt\n", fails here because
    // the header must come first.
    if (!text.starts_with(Header))
        return false;
    // The search for the second run starts with a newline, so it matches only at the start of a
    // row and never inside the first row's columns.
    const std::string rows = text.substr(Header.size());
    const auto second = rows.find("\n2,quick,optimiert,zufall,10,");
    // Trace for "1,…\n2,…\n": the first newline after the second row's start is the final
    // character. A third row would make find stop earlier, and a missing final newline would make
    // it return npos, so both fail.
    return rows.starts_with("1,quick,optimiert,zufall,10,") && second != std::string::npos &&
           rows.find('\n', second + 1) == rows.size() - 1;
}

// lstat reports on the path itself, so a symbolic link yields S_IFLNK and not the kind of its
// target. A path that does not exist yields false.
bool isKind(const std::string& path, mode_t kind)
{
    struct stat info = {};
    return ::lstat(path.c_str(), &info) == 0 && (info.st_mode & S_IFMT) == kind;
}

// Any runs as whoever runs the test. Unprivileged becomes nobody through setpriv when the test
// runs as root. Root rows are skipped unless the effective uid is 0.
enum class User { Any, Unprivileged, Root };

// When spawning fails, runScript returns a default Outcome. Its status of -1 matches no row's
// expected status, so the case fails.
struct Outcome
{
    // As a shell shows it (see waitFor).
    int status = -1;
    // Full captured standard output, read from its file only after the process has ended.
    std::string out;
    // Full captured standard error. Messages are matched against it, and signals wait on it.
    std::string err;
};

// One row of the parameterised suite. The fields after check have defaults, so most rows end at
// check.
struct TargetCase
{
    // Also becomes the test's name through the INSTANTIATE call at the end, so it holds only
    // letters and digits.
    const char* name;
    User user;
    // Prepares the test's folder, the working folder of the script.
    std::function<void(TestFolder&)> setup;
    // Run by bash; "$B" is the program.
    std::string script;
    // A death by signal is shown as 128 plus the signal's number: 130 for SIGINT (2) and 143 for
    // SIGTERM (15).
    int status;
    // Part of standard error; without one, standard error holds no "Fehler".
    std::string message;
    // Runs after the status and message checks, with the folder as the script left it.
    std::function<void(const TestFolder&, const Outcome&)> check;
    // Sent once the program has printed signalAfter, or 0.
    int signal = 0;
    // Why the case cannot run on this system, or nothing.
    std::function<std::optional<std::string>()> unavailable = {};
    // The default is "Startwert", the text whose appearance nothingMeasured takes as the sign that
    // measuring has begun.
    std::string signalAfter = "Startwert";
};

// With this setup the folder stays empty, so several checks expect folder.names() to be empty
// afterwards.
void noSetup(TestFolder&)
{}

// A copy of the program where an unprivileged user may run it too, removed at the end.
class ProgramCopy
{
public:
    // The pid in the folder's name keeps test processes that run at the same time from sharing,
    // and deleting, one copy.
    ProgramCopy()
        : m_folder(fs::temp_directory_path() / ("batch-program-" + std::to_string(::getpid())))
    {
        // Created under the system's temporary folder, outside every TestFolder, so the copy never
        // shows up in a case's folder.names().
        fs::create_directories(m_folder);
        // 0755 lets nobody enter the folder and run the copy, even when the build tree is closed
        // to that user.
        fs::permissions(m_folder, fs::perms(0755));
        // Overwriting replaces a copy left by an earlier process that happened to have the same
        // pid.
        fs::copy_file(BATCH_PROGRAM, m_folder / "sortierstatistik-batch",
                      fs::copy_options::overwrite_existing);
    }
    // The only instance is a function-local static, so the folder is removed when the test program
    // exits.
    ~ProgramCopy() { fs::remove_all(m_folder); }
    // Without copying, two destructors can never remove the same folder.
    ProgramCopy(const ProgramCopy&) = delete;
    ProgramCopy& operator=(const ProgramCopy&) = delete;

    // Spliced into each script as B, which the scripts call as "$B".
    std::string path() const { return (m_folder / "sortierstatistik-batch").string(); }

private:
    fs::path m_folder;
};

// Every script in the process runs the same copy.
std::string programCopy()
{
    // Built on the first call only, so the file is copied once per test process.
    static const ProgramCopy copy;
    return copy.path();
}

// The output is captured in a sibling folder named "<test folder>-capture". Captures therefore
// never appear in the folder.names() that the checks compare.
Outcome runScript(const TestFolder& folder, const TargetCase& row)
{
    const fs::path capture = folder.path().string() + "-capture";
    fs::create_directories(capture);
    // Both capture files are read back after the wait. err is also polled during the run when a
    // signal is due.
    const std::string outFile = (capture / "out").string();
    const std::string errFile = (capture / "err").string();

    // With no prefix, bash runs as the test's own user.
    std::vector<std::string> command;
    // The drop happens only when root runs the test. An unprivileged test already runs as an
    // ordinary user.
    if (row.user == User::Unprivileged && ::geteuid() == 0)
        command = {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"};
    // The first line of the script sets B, so each row's script names the program as "$B".
    command.insert(command.end(), {"bash", "-c", "B=" + programCopy() + "\n" + row.script});
    const pid_t pid = spawn(command, outFile, errFile, folder.path().string());
    // The failure is recorded under the name of the command that could not start: bash or setpriv.
    EXPECT_GT(pid, 0) << command.front();
    // A default Outcome is returned, with status -1 and empty text, and the row's check still runs
    // on it.
    if (pid <= 0)
        return {};

    // Rows without a signal simply wait for the program to end.
    if (row.signal != 0) {
        // If signalAfter never appears within 20 seconds, the signal is sent anyway, and the
        // status check decides.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Standard error is polled every 20 ms until it contains signalAfter.
        while (TestFolder::read(errFile).find(row.signalAfter) == std::string::npos &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Well into the measurement.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ::kill(pid, row.signal);
    }
    // The outcome is gathered only after the process has ended, so out and err are complete.
    Outcome outcome;
    // Reaps the process. For a signal, the status is the shell-style 130 or 143.
    outcome.status = waitFor(pid);
    // Standard output as the program wrote it. Several checks require it to be empty.
    outcome.out = TestFolder::read(outFile);
    // Standard error, in which IsWrittenAsAShellUserExpects looks for the row's message.
    outcome.err = TestFolder::read(errFile);
    // The capture folder is removed so the next case starts without it.
    fs::remove_all(capture);
    return outcome;
}

// Nothing was measured and nothing written: the refusal came first.
void nothingMeasured(const TestFolder&, const Outcome& outcome)
{
    // "Startwert" appears on standard error once measuring begins, so its absence shows that the
    // refusal came before any run.
    EXPECT_EQ(outcome.err.find("Startwert"), std::string::npos) << outcome.err;
    // An empty standard output shows that no CSV rows were written there either.
    EXPECT_EQ(outcome.out, "");
}

// Ended in the middle of a long run: the earlier file is as it was, nothing else is left.
void earlierFileKept(const TestFolder& folder, const Outcome&)
{
    // The interrupted program must leave e.csv with its old content.
    EXPECT_EQ(TestFolder::read(folder.file("e.csv")), "alt\n");
    // No temporary or partial file may remain beside e.csv.
    EXPECT_EQ(folder.names(), std::set<std::string>{"e.csv"});
}

// 1000 runs of bubble sort on 10000 elements take long enough to be interrupted. exec makes the
// spawned pid the program itself, so kill reaches it and not bash.
const std::string LongRun = "exec \"$B\" -l 1000 -e 10000 -a bubble -s 1 -o e.csv";

// Refused before anything was measured, and nothing in the folder but what the setup put
// there.
void refusedAndFolderAsItWas(const std::set<std::string>& names, const TestFolder& folder,
                             const Outcome& outcome)
{
    // Refused before measuring: no "Startwert" and an empty standard output.
    nothingMeasured(folder, outcome);
    // left holds exactly what the setup created. Any extra name, such as x.csv, means something
    // was written.
    EXPECT_EQ(folder.names(), names);
}

// The runs and the report naming one file in two spellings.
TargetCase sameFileCase(const char* name, std::function<void(TestFolder&)> setup,
                        const std::string& names, std::set<std::string> left)
{
    // Every same-file row expects status 2 and the same message, with only the spelling of the two
    // paths varying.
    return {name,
            User::Any,
            std::move(setup),
            "\"$B\" " + Args + " " + names,
            2,
            "Fehler: --ausgabe und --bericht nennen dieselbe Datei.\n",
            [left](const TestFolder& folder, const Outcome& outcome) {
                // left is captured by value, because the row outlives this call.
                refusedAndFolderAsItWas(left, folder, outcome);
            }};
}

// Looks up a user's uid by name.
uid_t uidOf(const char* user)
{
    // getpwnam returns null for an unknown user.
    const passwd* entry = ::getpwnam(user);
    // When the user is unknown, 1 is used instead.
    return entry ? entry->pw_uid : 1;
}

// A folder "shared" that everybody may write, with the sticky bit, as /tmp is; the test's own
// user owns it. The test's folder itself is opened to everybody, so that an unprivileged user
// reaches it.
void sharedFolder(TestFolder& folder)
{
    // 0777 on the test folder lets nobody reach shared when the program runs unprivileged.
    fs::permissions(folder.path(), fs::perms(0777));
    // shared is created by the test's own user, who is therefore its owner.
    fs::create_directory(folder.file("shared"));
    // 01777 is the sticky bit (01000) plus read, write and search for everybody.
    ASSERT_EQ(::chmod(folder.file("shared").c_str(), 01777), 0);
}

// The user who plants things in the shared folder: neither the one running the program nor
// the folder's owner.
uid_t stranger()
{
    // When running as root, nobody may be the runner, so daemon is chosen. Otherwise the test user
    // runs the program, and nobody differs from both runner and owner.
    return ::geteuid() == 0 ? uidOf("daemon") : uidOf("nobody");
}

// A link in the shared folder, owned by owner, pointing to the test folder's file target; and
// that file, with content "alt\n", when it is to exist.
void plantLink(TestFolder& folder, uid_t owner, const std::string& target, bool targetExists)
{
    // The link lives in shared, which this call creates.
    sharedFolder(folder);
    // When the target does not exist, the row checks that the link creates nothing.
    if (targetExists) {
        // The target starts as "alt\n", so any write through the link shows up.
        TestFolder::write(folder.file(target), "alt\n");
        // 0666 lets permissions alone allow the write, so a refusal must come from the program's
        // own check on the link.
        fs::permissions(folder.file(target), fs::perms(0666));
    }
    // Both scripts that use a planted link name it as shared/results.csv.
    const std::string link = folder.file("shared/results.csv");
    // A relative target resolves from shared to the test folder's file.
    fs::create_symlink("../" + target, link);
    // lchown changes the link itself, not its target. A gid of -1 leaves the group unchanged.
    ASSERT_EQ(::lchown(link.c_str(), owner, static_cast<gid_t>(-1)), 0);
}

// True only when the setting under /proc/sys/fs reads 1.
bool readsOne(const char* setting)
{
    // A setting that cannot be read counts as not 1.
    return TestFolder::read(std::string("/proc/sys/fs/") + setting).starts_with("1");
}

// What a shell's redirection makes of the same path, where the system protects links: it
// refuses too.
void shellRefusesWhereTheSystemProtects(const TestFolder& folder, const char* setting,
                                        const std::string& path)
{
    // When the setting is off, a shell would write, so nothing is compared.
    if (!readsOne(setting))
        return;
    // bash's own redirection to the same path, run from the test folder.
    const pid_t pid =
        spawn({"bash", "-c", "echo x > " + path}, "/dev/null", "/dev/null", folder.path().string());
    // A nonzero status shows that the shell refused too, so the program is no stricter than the
    // system.
    EXPECT_NE(waitFor(pid), 0) << "a shell wrote " << path;
}

// Gives the reason a bind-mount case cannot run, or nothing when it can.
std::optional<std::string> mountsUnavailable()
{
    // Non-root users are refused before any mount is tried.
    if (::geteuid() != 0)
        return "bind mounts need root";
    // A probe bind-mounts one empty file onto another and then unmounts it, to check that this
    // system allows mounts.
    TestFolder probe;
    // First empty file of the probe, the one mounted.
    TestFolder::write(probe.file("a"), "");
    // Second empty file of the probe, the mount point.
    TestFolder::write(probe.file("b"), "");
    // A failed mount is reported as the reason the case is skipped.
    if (::mount(probe.file("a").c_str(), probe.file("b").c_str(), nullptr, MS_BIND, nullptr) != 0)
        return "this system does not let the test mount";
    ::umount(probe.file("b").c_str());
    // The probe mount worked, so the case can run.
    return std::nullopt;
}

// Gives e.csv its old content, which the interrupted or failed runs must leave untouched.
void earlierFile(TestFolder& folder)
{
    // The same "alt\n" that earlierFileKept expects afterwards.
    TestFolder::write(folder.file("e.csv"), "alt\n");
}

// clang-format off
const TargetCase Cases[] = {
    {"DevNull", User::Any, noSetup, "\"$B\" " + Args + " -o /dev/null", 0, "",
     [](const TestFolder& folder, const Outcome& outcome) {
         // /dev/null must still be a character device: it was written through, not replaced by a
         // regular file.
         EXPECT_TRUE(isKind("/dev/null", S_IFCHR));
         // The program wrote the runs to the target named, not to standard output.
         EXPECT_EQ(outcome.out, "");
         // No temporary file was left in the working folder.
         EXPECT_TRUE(folder.names().empty());
     }},
    {"DeviceThatIsFull", User::Any, noSetup, "\"$B\" " + Args + " -o /dev/full", 1,
     "Fehler: --ausgabe: „/dev/full“ ließ sich nicht schreiben (kein Platz mehr auf dem Datenträger).\n",
     [](const TestFolder&, const Outcome& outcome) {
         // /dev/full must stay a character device after the failed write.
         EXPECT_TRUE(isKind("/dev/full", S_IFCHR));
         // The failure comes while writing after measuring, hence status 1 rather than 2. The
         // message must not contain "unverändert".
         EXPECT_EQ(outcome.err.find("unverändert"), std::string::npos) << outcome.err;
     }},
    {"FifoWhoseReaderComesLater", User::Any,
     [](TestFolder& folder) { ASSERT_EQ(::mkfifo(folder.file("fifo").c_str(), 0644), 0); },
     "\"$B\" " + Args + " -o fifo & sleep 0.5; cat fifo > got.csv; wait $!", 0,
     "Warte, bis jemand aus „fifo“ liest …\n",
     [](const TestFolder& folder, const Outcome&) {
         // The named pipe must still be a pipe afterwards.
         EXPECT_TRUE(isKind(folder.file("fifo"), S_IFIFO));
         // The CSV came through the pipe once cat began reading after half a second.
         EXPECT_TRUE(isCsvOfTwoRuns(TestFolder::read(folder.file("got.csv"))));
     }},
    {"ProcessSubstitution", User::Any, noSetup,
     "\"$B\" " + Args + " -o >(cat > got.csv); wait $!", 0, "",
     [](const TestFolder& folder, const Outcome&) {
         // What cat received through the process substitution's pipe.
         EXPECT_TRUE(isCsvOfTwoRuns(TestFolder::read(folder.file("got.csv"))));
         // got.csv is the only file, so the program left nothing of its own behind.
         EXPECT_EQ(folder.names(), std::set<std::string>{"got.csv"});
     }},
    {"DevStdoutAppendedToByTheShell", User::Any,
     [](TestFolder& folder) { TestFolder::write(folder.file("log"), "früher\n"); },
     "\"$B\" " + Args + " -o /dev/stdout >> log", 0, "",
     [](const TestFolder& folder, const Outcome&) {
         // The line the setup wrote, which must survive.
         const std::string earlier = "früher\n";
         // The whole log after the run.
         const std::string log = TestFolder::read(folder.file("log"));
         // The shell opened log for appending, so the earlier line must survive: the program may
         // not truncate or replace it.
         EXPECT_TRUE(log.starts_with(earlier)) << log;
         // The runs come right after the earlier line.
         EXPECT_TRUE(isCsvOfTwoRuns(log.substr(earlier.size()))) << log;
     }},
    {"DashIsStandardOutput", User::Any, noSetup, "\"$B\" " + Args + " -o -", 0, "",
     [](const TestFolder& folder, const Outcome& outcome) {
         // "-" sends the CSV to standard output.
         EXPECT_TRUE(isCsvOfTwoRuns(outcome.out)) << outcome.out;
         // Nothing was written into the working folder.
         EXPECT_TRUE(folder.names().empty());
     }},
    {"LinkIsFollowedAndStays", User::Any,
     [](TestFolder& folder) {
         TestFolder::write(folder.file("real.csv"), "alt\n");
         fs::create_symlink("real.csv", folder.file("link.csv"));
     },
     "\"$B\" " + Args + " -o link.csv", 0, "",
     [](const TestFolder& folder, const Outcome&) {
         // The link stays a link.
         EXPECT_TRUE(isKind(folder.file("link.csv"), S_IFLNK));
         // The link's target is unchanged.
         EXPECT_EQ(fs::read_symlink(folder.file("link.csv")), "real.csv");
         // The runs reached the file the link points to.
         EXPECT_TRUE(isCsvOfTwoRuns(TestFolder::read(folder.file("real.csv"))));
         // No temporary file or copy of the link remains.
         EXPECT_EQ(folder.names(), (std::set<std::string>{"link.csv", "real.csv"}));
     }},
    {"DanglingLinkCreatesItsTarget", User::Any,
     [](TestFolder& folder) {
         // sub exists, but neu.csv inside it does not yet.
         fs::create_directory(folder.file("sub"));
         // The link points to a file that does not exist yet.
         fs::create_symlink("sub/neu.csv", folder.file("link.csv"));
     },
     "\"$B\" " + Args + " -o link.csv", 0, "",
     [](const TestFolder& folder, const Outcome&) {
         // The link must still be a link after the run.
         EXPECT_TRUE(isKind(folder.file("link.csv"), S_IFLNK));
         // The link's missing target is created with the runs.
         EXPECT_TRUE(isCsvOfTwoRuns(TestFolder::read(folder.file("sub/neu.csv"))));
     }},
    {"MissingFolder", User::Any, noSetup, "\"$B\" " + Args + " -o fehlt/x.csv", 2,
     "Fehler: --ausgabe: der Ordner „fehlt“ existiert nicht.\n",
     [](const TestFolder& folder, const Outcome& outcome) {
         // Refused before measuring.
         nothingMeasured(folder, outcome);
         // The missing folder was not created.
         EXPECT_TRUE(folder.names().empty());
     }},
    {"FolderThatTakesNoFiles", User::Any, noSetup, "\"$B\" " + Args + " -o /proc/x.csv", 2,
     "Fehler: --ausgabe: im Ordner „/proc“ lässt sich keine Datei anlegen (das Dateisystem des "
     "Ordners nimmt keine neuen Dateien auf).\n",
     nothingMeasured},
    {"FolderNotWritable", User::Unprivileged,
     [](TestFolder& folder) {
         // An unprivileged user cannot create files in nw. Root could, hence User::Unprivileged.
         fs::create_directory(folder.file("nw"));
         // 0555 lets nw be read and searched but not written.
         fs::permissions(folder.file("nw"), fs::perms(0555));
     },
     "\"$B\" " + Args + " -o nw/x.csv", 2,
     "Fehler: --ausgabe: im Ordner „nw“ lässt sich keine Datei anlegen (keine Schreibberechtigung).\n",
     nothingMeasured},
    {"ReadOnlyFileOfAnotherUser", User::Unprivileged,
     [](TestFolder& folder) {
         // 0777 on the folder lets nobody reach ro.csv.
         fs::permissions(folder.path(), fs::perms(0777));
         // ro.csv is owned by the test's user.
         TestFolder::write(folder.file("ro.csv"), "alt\n");
         // 0444 makes ro.csv read-only for everybody.
         fs::permissions(folder.file("ro.csv"), fs::perms(0444));
     },
     "\"$B\" " + Args + " -o ro.csv", 2,
     "Fehler: --ausgabe: „ro.csv“ darf nicht geschrieben werden (keine Schreibberechtigung).\n",
     [](const TestFolder& folder, const Outcome& outcome) {
         // Refused before measuring.
         nothingMeasured(folder, outcome);
         // The refused file keeps its old content.
         EXPECT_EQ(TestFolder::read(folder.file("ro.csv")), "alt\n");
     }},
    // Root may write a file of mode 444, and a shell's redirection would: so does the program.
    {"ReadOnlyFileAsRoot", User::Root,
     [](TestFolder& folder) {
         // Written by root, then made read-only.
         TestFolder::write(folder.file("ro.csv"), "alt\n");
         // Mode 0444, which root may still write.
         fs::permissions(folder.file("ro.csv"), fs::perms(0444));
     },
     "\"$B\" " + Args + " -o ro.csv", 0, "",
     [](const TestFolder& folder, const Outcome&) {
         // The runs were written despite mode 0444.
         EXPECT_TRUE(isCsvOfTwoRuns(TestFolder::read(folder.file("ro.csv"))));
         // Whether written in place or replaced, the file must keep mode 0444.
         EXPECT_EQ(fs::status(folder.file("ro.csv")).permissions(), fs::perms(0444));
         // No temporary file remains beside ro.csv.
         EXPECT_EQ(folder.names(), std::set<std::string>{"ro.csv"});
     }},
    {"SigintMidRun", User::Any, earlierFile, LongRun, 130, "Abgebrochen, nichts geschrieben.\n",
     earlierFileKept, SIGINT},
    // Two names of one file, however spelled: the report would replace the runs.
    sameFileCase("SameFileThroughDot", noSetup, "-o x.csv -b ./x.csv", {}),
    sameFileCase("SameFileAbsoluteAndRelative", noSetup, "-o x.csv -b \"$PWD/x.csv\"", {}),
    sameFileCase("SameFileThroughDotDot",
                 [](TestFolder& folder) { fs::create_directory(folder.file("real")); },
                 "-o real/../x.csv -b x.csv", {"real"}),
    sameFileCase("SameFileThroughDanglingLinkSecond",
                 [](TestFolder& folder) { fs::create_symlink("x.csv", folder.file("l")); },
                 "-o x.csv -b l", {"l"}),
    sameFileCase("SameFileThroughDanglingLinkFirst",
                 [](TestFolder& folder) { fs::create_symlink("x.csv", folder.file("l")); },
                 "-o l -b x.csv", {"l"}),
    {"StandardOutputSentIntoTheReport", User::Any, noSetup,
     "\"$B\" " + Args + " -f csv -b r.html > r.html", 2,
     "Fehler: --ausgabe und --bericht nennen dieselbe Datei (die Standardausgabe geht in sie).\n",
     [](const TestFolder& folder, const Outcome&) {
         // The shell truncated r.html before the program started. The program refused, so it stays
         // empty.
         EXPECT_EQ(TestFolder::read(folder.file("r.html")), "");
     }},

    // What another user planted in a folder that everybody may write is not trusted.
    {"PlantedLinkIsNotFollowed", User::Any,
     [](TestFolder& folder) { plantLink(folder, stranger(), "victim.csv", true); },
     "\"$B\" " + Args + " -o shared/results.csv", 2,
     "ist eine symbolische Verknüpfung eines anderen Benutzers in einem Ordner, den alle "
     "beschreiben dürfen",
     [](const TestFolder& folder, const Outcome& outcome) {
         // Refused before measuring.
         nothingMeasured(folder, outcome);
         // The target of the link keeps its old content.
         EXPECT_EQ(TestFolder::read(folder.file("victim.csv")), "alt\n");
         // Compared with the shell only where the kernel protects links.
         shellRefusesWhereTheSystemProtects(folder, "protected_symlinks", "shared/results.csv");
     }},
    {"PlantedLinkIsNotFollowedByAnUnprivilegedUser", User::Unprivileged,
     [](TestFolder& folder) { plantLink(folder, uidOf("daemon"), "victim.csv", true); },
     "\"$B\" " + Args + " -o shared/results.csv", 2,
     "ist eine symbolische Verknüpfung eines anderen Benutzers",
     [](const TestFolder& folder, const Outcome& outcome) {
         // Here daemon owns the link and nobody runs the program, so the owner differs from both
         // runner and folder owner.
         nothingMeasured(folder, outcome);
         // The target of the link keeps its old content.
         EXPECT_EQ(TestFolder::read(folder.file("victim.csv")), "alt\n");
     }},
    {"PlantedDanglingLinkCreatesNothing", User::Any,
     [](TestFolder& folder) { plantLink(folder, stranger(), "new.csv", false); },
     "\"$B\" " + Args + " -o shared/results.csv", 2,
     "ist eine symbolische Verknüpfung eines anderen Benutzers",
     [](const TestFolder& folder, const Outcome& outcome) {
         // Refused before measuring.
         nothingMeasured(folder, outcome);
         // The missing target of the link was not created.
         EXPECT_FALSE(fs::exists(folder.file("new.csv")));
     }},
    {"LinkOfTheFoldersOwnerIsFollowed", User::Unprivileged,
     [](TestFolder& folder) { plantLink(folder, ::geteuid(), "victim.csv", true); },
     "\"$B\" " + Args + " -o shared/results.csv", 0, "",
     [](const TestFolder& folder, const Outcome&) {
         // The link's owner is the folder's owner, which the kernel's link protection also
         // accepts, so it is followed.
         EXPECT_TRUE(isCsvOfTwoRuns(TestFolder::read(folder.file("victim.csv"))));
     }},
    {"FileOfAnotherUserInASharedFolderIsNotWritten", User::Any,
     [](TestFolder& folder) {
         // Builds the shared sticky folder with its permissions.
         sharedFolder(folder);
         // The file that a stranger will own.
         const std::string file = folder.file("shared/x.csv");
         // Starts as "alt\n", which must survive.
         TestFolder::write(file, "alt\n");
         // 0666 lets permissions alone allow the write, so the refusal comes from ownership.
         ASSERT_EQ(::chmod(file.c_str(), 0666), 0);
         // The file is handed to the stranger.
         ASSERT_EQ(::chown(file.c_str(), stranger(), static_cast<gid_t>(-1)), 0);
     },
     "\"$B\" " + Args + " -o shared/x.csv", 2,
     "Fehler: --ausgabe: „shared/x.csv“ gehört einem anderen Benutzer und liegt in einem Ordner, "
     "den alle beschreiben dürfen („shared“, mit Sticky-Bit); sie wird nicht überschrieben.\n",
     [](const TestFolder& folder, const Outcome& outcome) {
         // Refused before measuring.
         nothingMeasured(folder, outcome);
         // The stranger's file keeps its old content.
         EXPECT_EQ(TestFolder::read(folder.file("shared/x.csv")), "alt\n");
         // Compared with the shell only where regular files are protected.
         shellRefusesWhereTheSystemProtects(folder, "protected_regular", "shared/x.csv");
     }},

    // A file that may be written but not replaced is written in place, and the runs are kept.
    {"WritableFileInAFolderNotWritable", User::Unprivileged,
     [](TestFolder& folder) {
         // 0755 keeps nobody from creating files, including a replacement, in the test folder.
         fs::permissions(folder.path(), fs::perms(0755));
         // The file that will be written in place.
         TestFolder::write(folder.file("w.csv"), "alt\n");
         // 0666 lets nobody write the file even though the folder is closed to it.
         fs::permissions(folder.file("w.csv"), fs::perms(0666));
     },
     "\"$B\" " + Args + " -o w.csv", 0,
     "lässt sich keine Datei anlegen (keine Schreibberechtigung); die Datei wurde an Ort und "
     "Stelle überschrieben, wie es eine Umleitung der Shell täte.\n",
     [](const TestFolder& folder, const Outcome&) {
         // The runs were written in place.
         EXPECT_TRUE(isCsvOfTwoRuns(TestFolder::read(folder.file("w.csv"))));
         // No partial or temporary file remains.
         EXPECT_EQ(folder.names(), std::set<std::string>{"w.csv"});
     }},
    {"FileOfAnotherUserInAStickyFolderOfItsGroup", User::Unprivileged,
     [](TestFolder& folder) {
         // 0755 lets nobody reach g.
         fs::permissions(folder.path(), fs::perms(0755));
         // g will belong to the nogroup group.
         fs::create_directory(folder.file("g"));
         // Looks up the nogroup group, which the unprivileged run uses as its group.
         const group* nogroup = ::getgrnam("nogroup");
         // Without nogroup the case cannot be set up.
         ASSERT_NE(nogroup, nullptr);
         // g is owned by the test's user, with group nogroup.
         ASSERT_EQ(::chown(folder.file("g").c_str(), ::geteuid(), nogroup->gr_gid), 0);
         // 01770 lets nogroup create files in g, while the sticky bit forbids replacing a file
         // another user owns.
         ASSERT_EQ(::chmod(folder.file("g").c_str(), 01770), 0);
         // x.csv is owned by the test's user.
         TestFolder::write(folder.file("g/x.csv"), "alt\n");
         // 0666 lets nobody write x.csv in place.
         ASSERT_EQ(::chmod(folder.file("g/x.csv").c_str(), 0666), 0);
     },
     "\"$B\" " + Args + " -o g/x.csv", 0,
     "Hinweis: --ausgabe: „g/x.csv“ ließ sich nicht ersetzen, denn sie gehört einem anderen "
     "Benutzer und der Ordner „g“ hat das Sticky-Bit",
     [](const TestFolder& folder, const Outcome&) {
         // The runs were written in place.
         EXPECT_TRUE(isCsvOfTwoRuns(TestFolder::read(folder.file("g/x.csv"))));
         // Only top-level names are compared; g is the only one.
         EXPECT_EQ(folder.names(), std::set<std::string>{"g"});
     },
     0,
     [] {
         // A setting of 2 also makes the kernel refuse this open in group-writable sticky folders,
         // so the case is skipped.
         return TestFolder::read("/proc/sys/fs/protected_regular").starts_with("2")
                    ? std::optional<std::string>("fs.protected_regular = 2 refuses it")
                    : std::nullopt;
     }},
    {"FileMountedOntoItsPath", User::Root,
     [](TestFolder& folder) {
         // host.csv holds the old content and receives the runs.
         TestFolder::write(folder.file("host.csv"), "alt\n");
         // out.csv is the empty mount point.
         TestFolder::write(folder.file("out.csv"), "");
         // A mounted path cannot be replaced by renaming, so the program must write through it in
         // place.
         ASSERT_EQ(::mount(folder.file("host.csv").c_str(), folder.file("out.csv").c_str(),
                           nullptr, MS_BIND, nullptr),
                   0);
     },
     "\"$B\" " + Args + " -o out.csv", 0,
     "Hinweis: --ausgabe: „out.csv“ ließ sich nicht ersetzen, denn sie ist an ihrem Platz "
     "eingehängt; die Datei wurde an Ort und Stelle überschrieben",
     [](const TestFolder& folder, const Outcome&) {
         ::umount(folder.file("out.csv").c_str());
         // The runs went through the mount into host.csv.
         EXPECT_TRUE(isCsvOfTwoRuns(TestFolder::read(folder.file("host.csv"))));
         // The mount point and host are the only names.
         EXPECT_EQ(folder.names(), (std::set<std::string>{"host.csv", "out.csv"}));
     },
     0, mountsUnavailable},
    {"FileMountedOntoItsPathWhileMeasuring", User::Root,
     [](TestFolder& folder) {
         // The host file, which receives the runs.
         TestFolder::write(folder.file("host.csv"), "alt\n");
         // The mount target, empty until the mount appears.
         TestFolder::write(folder.file("out.csv"), "");
     },
     "\"$B\" -l 300 -e 10000 -a bubble -s 1 -o out.csv & sleep 0.3; "
     "mount --bind host.csv out.csv; wait $!", 0,
     "ließ sich nicht ersetzen, denn die Datei ist in Gebrauch oder an ihrem Platz eingehängt; "
     "die Datei wurde an Ort und Stelle überschrieben",
     [](const TestFolder& folder, const Outcome&) {
         ::umount(folder.file("out.csv").c_str());
         // The runs as host.csv received them.
         const std::string written = TestFolder::read(folder.file("host.csv"));
         // The CSV header comes first.
         EXPECT_TRUE(written.starts_with(Header)) << written.substr(0, 200);
         // 301 newlines: the header plus one row for each of the 300 runs (-l 300).
         EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 301);
         // No temporary file remains.
         EXPECT_EQ(folder.names(), (std::set<std::string>{"host.csv", "out.csv"}));
     },
     0, mountsUnavailable},

    // An allocation that fails ends with a German message, and loses nothing.
    {"OutOfMemory", User::Any, earlierFile,
     "ulimit -v 100000; exec \"$B\" -l 1000 -e 10000 -a quick -s 1 -o e.csv", 1,
     "Fehler: nicht genug Arbeitsspeicher für diese Messung; nichts geschrieben.\n",
     earlierFileKept, 0,
     []() -> std::optional<std::string> {
#if defined(__SANITIZE_ADDRESS__)
         // The address sanitizer reserves more address space than the 100000 KiB ulimit allows, so
         // the case is skipped.
         return "the address sanitizer reserves more address space than the limit";
#else
         // Without the sanitizer the case runs.
         return std::nullopt;
#endif
     }},

    // Names from outside reach the terminal with their control characters shown, not acted on.
    {"ControlCharactersInANameAreShownEscaped", User::Any, noSetup,
     "\"$B\" " + Args + " -o $'a\\001\\033[31mb\\377/x.csv'", 2,
     "Fehler: --ausgabe: der Ordner „a\\001\\033[31mb\xEF\xBF\xBD“ existiert nicht.\n",
     nothingMeasured},
    {"SigtermMidRun", User::Any, earlierFile, LongRun, 143, "Abgebrochen, nichts geschrieben.\n",
     earlierFileKept, SIGTERM},
    // The file that tries whether the folder takes new files is removed as well, however long
    // its closing takes.
    {"SigtermWhileTheFolderIsTried", User::Any, noSetup,
     "ASAN_OPTIONS=verify_asan_link_order=0 LD_PRELOAD=" SLOW_CLOSE " exec \"$B\" " + Args +
         " -o x.csv",
     143, "Abgebrochen, nichts geschrieben.\n",
     [](const TestFolder& folder, const Outcome&) { EXPECT_TRUE(folder.names().empty()); },
     SIGTERM, {}, "Schließen dauert"},
};
// clang-format on

class OutputTargetTest : public testing::TestWithParam<TargetCase>
{
};

// The checks come in order: whether the row can run at all, then its setup, then the script, then
// status, message and the row's check.
TEST_P(OutputTargetTest, IsWrittenAsAShellUserExpects)
{
    // The row for this instantiation.
    const TargetCase& row = GetParam();
    // unavailable is empty in most rows, and calling an empty std::function would throw.
    if (row.unavailable)
        if (const std::optional<std::string> why = row.unavailable())
            GTEST_SKIP() << *why;
    // Rows that need root are skipped for other users.
    if (row.user == User::Root && ::geteuid() != 0)
        GTEST_SKIP() << "needs root";
    // access returns nonzero when setpriv is missing or not executable. Without it, a root run
    // could not drop to nobody.
    if (row.user == User::Unprivileged && ::geteuid() == 0 && ::access("/usr/bin/setpriv", X_OK))
        GTEST_SKIP() << "runs as root and cannot drop its privileges without setpriv";
    // A fresh folder for each case.
    TestFolder folder;
    // Prepares the folder before the script runs.
    row.setup(folder);
    // Runs the script in the folder and collects its outcome.
    const Outcome outcome = runScript(folder, row);
    // Compares the status as a shell shows it.
    EXPECT_EQ(outcome.status, row.status) << outcome.err;
    // An empty message means no "Fehler" may appear. A Hinweis or a waiting line is still allowed.
    if (row.message.empty())
        EXPECT_EQ(outcome.err.find("Fehler"), std::string::npos) << outcome.err;
    else
        EXPECT_NE(outcome.err.find(row.message), std::string::npos) << outcome.err;
    // The row's own checks on the folder and outcome.
    row.check(folder, outcome);
}

// Each instantiation is named after the row's name field.
INSTANTIATE_TEST_SUITE_P(Targets, OutputTargetTest, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<TargetCase>& info) {
                             // These names are what test filters select.
                             return std::string(info.param.name);
                         });

} // namespace
