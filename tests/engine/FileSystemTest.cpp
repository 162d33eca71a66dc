/*
 * Checks reading, atomic writing, copying, moving and folder lookup against a real temporary
 * directory, then the writer that runs queued work on a thread of its own. The library keeps its
 * folder overrides and the injected write failure in process-wide state, so the fixture clears
 * them after each file test and restores the environment. Several tests list the directory after
 * an operation, so that a leftover temporary file fails them just as wrong contents would. The
 * writer tests hold the work or slow it down, so that what is pending or running at the moment of
 * a check is known.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/FileSystem.h"
#include "engine/platform/FileWriter.h"
#include "harness/EngineFixture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// GoogleTest builds a new fixture object for each test, so the directory name and the saved
// environment start empty every time.
class FileSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/hellas-fs-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        // These settings are static and outlive the fixture. A limit left in place would make
        // writes in the next test fail.
        FileSystem::SetWriteFailureAfterBytesForTesting(std::nullopt);
        FileSystem::SetDataFolder("");
        FileSystem::SetConfigFolder("");
        // An empty optional means the variable did not exist before, so it is removed again rather
        // than set to an empty string.
        for (auto& [name, value] : savedEnv_) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
        // With an error code, a failed cleanup is ignored instead of throwing out of the teardown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string Path(const std::string& name) const { return dir_ + "/" + name; }
    // EXPECT is used because a fatal ASSERT needs a function returning void. After a failed read
    // the test goes on with whatever text holds.
    std::string Read(const std::string& path) const {
        std::string text;
        EXPECT_TRUE(FileSystem::ReadAllText(path, text));
        return text;
    }
    // Lists the top level only, as bare names. The iterator's order is unspecified, so sorting is
    // what makes the result comparable with a fixed list.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Saves the value only at the first change of a name. DataAndConfigFolders sets XDG_DATA_HOME
    // twice, and saving again would record the test's own value as the original. A null value
    // unsets the variable.
    void SetEnv(const std::string& name, const char* value) {
        if (!savedEnv_.count(name)) {
            // The text is copied before setenv runs, since that call may invalidate the pointer
            // getenv returned.
            const char* old = std::getenv(name.c_str());
            savedEnv_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) setenv(name.c_str(), value, 1);
        else unsetenv(name.c_str());
    }

    std::string dir_;
    std::map<std::string, std::optional<std::string>> savedEnv_;
};

}  // namespace

// Exactly one separator joins the parts, an absolute second part discards the first, and an empty
// part adds no separator.
TEST_F(FileSystemTest, Combine) {
    EXPECT_EQ(FileSystem::Combine("a", "b"), "a/b");
    EXPECT_EQ(FileSystem::Combine("a/", "b"), "a/b");
    EXPECT_EQ(FileSystem::Combine("a", "/abs"), "/abs");
    EXPECT_EQ(FileSystem::Combine("", "b"), "b");
    EXPECT_EQ(FileSystem::Combine("a", ""), "a");
}

TEST_F(FileSystemTest, AtomicWriteReplacesWholeFile) {
    const std::string file = Path("save.json");
    // Covers multi-byte characters, a size beyond small buffers and an embedded zero byte. Code
    // that treated the text as a C string would lose the "end" after the zero.
    const std::string text = "{\"PlayerName\":\"玩家\"}\n" + std::string(100000, 'x') + std::string(1, '\0') + "end";
    std::string error;
    ASSERT_TRUE(FileSystem::WriteAllTextAtomic(file, "old", &error)) << error;
    ASSERT_TRUE(FileSystem::WriteAllTextAtomic(file, text, &error)) << error;
    EXPECT_EQ(Read(file), text);
    EXPECT_EQ(Entries(), std::vector<std::string>{"save.json"});
    // Empty text must still leave a file behind, because Read expects the read to succeed.
    ASSERT_TRUE(FileSystem::WriteAllTextAtomic(file, ""));
    EXPECT_EQ(Read(file), "");

    // A replaced file keeps its permissions.
    ASSERT_EQ(chmod(file.c_str(), 0600), 0);
    ASSERT_TRUE(FileSystem::WriteAllTextAtomic(file, "again"));
    // A new file renamed over the old one brings its own mode, so 0600 survives only if it is
    // carried across. The mask drops the file type bits from the comparison.
    struct stat st {};
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(FileSystemTest, FailedWriteLeavesOldFileIntact) {
    const std::string file = Path("save.json");
    ASSERT_TRUE(FileSystem::WriteAllTextAtomic(file, "precious"));

    // The replacement is 16 bytes long, so 0 fails before anything is written and 3 and 9 fail
    // partway through.
    for (size_t failAt : {size_t{0}, size_t{3}, size_t{9}}) {
        FileSystem::SetWriteFailureAfterBytesForTesting(failAt);
        std::string error;
        EXPECT_FALSE(FileSystem::WriteAllTextAtomic(file, "replacement text", &error)) << failAt;
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(Read(file), "precious");
        EXPECT_EQ(Entries(), std::vector<std::string>{"save.json"}) << "temporary file left behind";
    }
    // A limit past the end of the text lets the write through.
    FileSystem::SetWriteFailureAfterBytesForTesting(100);
    EXPECT_TRUE(FileSystem::WriteAllTextAtomic(file, "short"));
    // Cleared here so that the failures below come from the file system alone.
    FileSystem::SetWriteFailureAfterBytesForTesting(std::nullopt);
    EXPECT_EQ(Read(file), "short");

    // Something else in the temporary file's place; root cannot write through it either.
    const std::string blocker = file + ".tmp-" + std::to_string(getpid());
    // The name has to match the writer's own scheme, target plus ".tmp-" plus process id. With any
    // other name the write below would succeed.
    ASSERT_TRUE(fs::create_directory(blocker));
    std::string error;
    EXPECT_FALSE(FileSystem::WriteAllTextAtomic(file, "new", &error));
    EXPECT_NE(error.find(blocker), std::string::npos) << error;
    EXPECT_EQ(Read(file), "short");
    // A failed write must not clean up something it did not create.
    EXPECT_TRUE(fs::is_directory(blocker));
    fs::remove(blocker);

    // A target that is a folder, and a parent that is a file.
    ASSERT_TRUE(fs::create_directory(Path("folder")));
    EXPECT_FALSE(FileSystem::WriteAllTextAtomic(Path("folder"), "x"));
    EXPECT_TRUE(fs::is_directory(Path("folder")));
    // The path uses a regular file as a folder, so no temporary can be created beside the target.
    EXPECT_FALSE(FileSystem::WriteAllTextAtomic(file + "/child", "x", &error));
    EXPECT_EQ(Read(file), "short");
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(Entries(), (std::vector<std::string>{"folder", "save.json"}));
}

TEST_F(FileSystemTest, ReadDeleteMoveAndFolders) {
    // The text starts with a known value, to show that a failed read leaves the caller's string
    // alone.
    std::string text = "untouched", error;
    EXPECT_FALSE(FileSystem::ReadAllText(Path("missing"), text, &error));
    EXPECT_NE(error.find("missing"), std::string::npos);
    EXPECT_EQ(text, "untouched");
    // On Linux a directory can be opened for reading and only the read itself fails, so checking
    // the open is not enough.
    EXPECT_FALSE(FileSystem::ReadAllText(dir_, text, &error));
    EXPECT_FALSE(FileSystem::Exists(Path("missing")));
    EXPECT_FALSE(FileSystem::Exists(""));

    ASSERT_TRUE(FileSystem::WriteAllTextAtomic(Path("a"), "A"));
    ASSERT_TRUE(FileSystem::WriteAllTextAtomic(Path("b"), "B"));
    // A plain POSIX rename would silently replace b. Move has to refuse and leave both files as
    // they were.
    EXPECT_FALSE(FileSystem::Move(Path("a"), Path("b"), &error));
    EXPECT_EQ(Read(Path("a")), "A");
    EXPECT_EQ(Read(Path("b")), "B");
    EXPECT_TRUE(FileSystem::Move(Path("a"), Path("c")));
    EXPECT_FALSE(FileSystem::Exists(Path("a")));
    EXPECT_EQ(Read(Path("c")), "A");
    EXPECT_FALSE(FileSystem::Move(Path("a"), Path("d")));

    EXPECT_TRUE(FileSystem::Delete(Path("c")));
    EXPECT_FALSE(FileSystem::Exists(Path("c")));
    // Deleting a file that is already gone counts as success, so a delete can be repeated.
    EXPECT_TRUE(FileSystem::Delete(Path("c")));
    // Here b is a file, so the path is invalid rather than merely absent, and that is reported as
    // a failure.
    EXPECT_FALSE(FileSystem::Delete(Path("b/inside"), &error));

    EXPECT_TRUE(FileSystem::CreateDirectories(Path("x/y/z")));
    EXPECT_TRUE(fs::is_directory(Path("x/y/z")));
    EXPECT_TRUE(FileSystem::CreateDirectories(Path("x/y/z")));
    EXPECT_FALSE(FileSystem::CreateDirectories(Path("b/sub"), &error));
    EXPECT_FALSE(error.empty());
}

TEST_F(FileSystemTest, DataAndConfigFolders) {
    FileSystem::SetDataFolder(Path("chosen/data"));
    EXPECT_EQ(FileSystem::DataFolder(), Path("chosen/data"));
    // The folder and its missing parent exist by now, though the test never called
    // CreateDirectories.
    EXPECT_TRUE(fs::is_directory(Path("chosen/data")));

    // An empty override hands the choice back to the environment. Without this the folder chosen
    // above would still win.
    FileSystem::SetDataFolder("");
    FileSystem::SetConfigFolder("");
    SetEnv("XDG_DATA_HOME", Path("xdg-data").c_str());
    SetEnv("XDG_CONFIG_HOME", Path("xdg-config").c_str());
    EXPECT_EQ(FileSystem::DataFolder(), Path("xdg-data/hellas"));
    EXPECT_EQ(FileSystem::ConfigFolder(), Path("xdg-config/hellas"));
    EXPECT_TRUE(fs::is_directory(Path("xdg-data/hellas")));

    // Relative or empty XDG variables are not usable and fall back to the home folder.
    SetEnv("HOME", Path("home").c_str());
    // No override is reset in between, so the lookup has to notice changed variables by itself and
    // may not hold on to the earlier answer.
    SetEnv("XDG_DATA_HOME", "relative");
    SetEnv("XDG_CONFIG_HOME", "");
    EXPECT_EQ(FileSystem::DataFolder(), Path("home/.local/share/hellas"));
    EXPECT_EQ(FileSystem::ConfigFolder(), Path("home/.config/hellas"));
    EXPECT_TRUE(fs::is_directory(Path("home/.config/hellas")));

    FileSystem::SetConfigFolder(Path("cfg"));
    EXPECT_EQ(FileSystem::ConfigFolder(), Path("cfg"));
}

namespace {

TEST_F(FileSystemTest, ReadErrorsCarryTheSystemsReason) {
    std::string text, error;
    // Starting at -1 shows that the number is really written, including the 0 expected after a
    // successful read.
    int number = -1;
    EXPECT_FALSE(FileSystem::ReadAllText(Path("missing"), text, &error, &number));
    EXPECT_EQ(number, ENOENT);
    EXPECT_FALSE(FileSystem::ReadAllText(dir_, text, &error, &number));
    EXPECT_EQ(number, EISDIR);
    EXPECT_NE(error.find("Is a directory"), std::string::npos) << error;
    // A link to itself cannot be opened, though a name is there.
    fs::create_symlink(Path("loop"), Path("loop"));
    // ELOOP keeps this case apart from ENOENT, which would say that there is nothing at the path.
    EXPECT_FALSE(FileSystem::ReadAllText(Path("loop"), text, &error, &number));
    EXPECT_EQ(number, ELOOP);
    ASSERT_TRUE(FileSystem::WriteAllTextAtomic(Path("ok"), "text"));
    EXPECT_TRUE(FileSystem::ReadAllText(Path("ok"), text, &error, &number));
    EXPECT_EQ(number, 0);
    EXPECT_EQ(text, "text");
}

// A file that never ends (a device, a link to one) must neither hang the read nor fill memory.
TEST_F(FileSystemTest, AReadStopsAtItsLimitAndNamesTheFile) {
    // The limit is inclusive: 1000 bytes are read, 1001 are refused.
    constexpr std::size_t kLimit = 1000;
    ASSERT_TRUE(FileSystem::WriteAllTextAtomic(Path("full"), std::string(kLimit, 'a')));
    ASSERT_TRUE(FileSystem::WriteAllTextAtomic(Path("over"), std::string(kLimit + 1, 'a')));
    // A device reports no useful size, so a size check before reading would let it through. The
    // bytes have to be counted as they arrive.
    fs::create_symlink("/dev/zero", Path("zero-link"));
    struct Case {
        std::string path;
        std::size_t limit;
        bool read;
    };
    const Case cases[] = {
        {Path("full"), kLimit, true},
        {Path("over"), kLimit, false},
        {"/dev/zero", kLimit, false},
        {Path("zero-link"), kLimit, false},
        {Path("zero-link"), FileSystem::kReadLimitBytes, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " limit " + std::to_string(c.limit));
        std::string text = "kept", error;
        int number = -1;
        EXPECT_EQ(FileSystem::ReadAllText(c.path, text, &error, &number, c.limit), c.read);
        if (c.read) {
            // This holds because the one readable case is exactly as long as its limit. A shorter
            // readable file would need its own expected size.
            EXPECT_EQ(text.size(), c.limit);
            EXPECT_EQ(number, 0);
            continue;
        }
        EXPECT_EQ(number, EFBIG);
        EXPECT_EQ(text, "kept");
        EXPECT_NE(error.find("\"" + c.path + "\""), std::string::npos) << error;
        EXPECT_NE(error.find("larger than " + std::to_string(c.limit) + " bytes"), std::string::npos) << error;
    }
}

TEST_F(FileSystemTest, AnAtomicCopyStaysWhenTheOriginalIsRewritten) {
    ASSERT_TRUE(FileSystem::WriteAllTextAtomic(Path("save"), "first"));
    ASSERT_TRUE(FileSystem::WriteAllTextAtomic(Path("save.bak"), "older"));
    ASSERT_TRUE(FileSystem::CopyAtomic(Path("save"), Path("save.bak")));
    ASSERT_TRUE(FileSystem::WriteAllTextAtomic(Path("save"), "second"));
    // A backup that was only a symbolic link to the original would read "second" here.
    EXPECT_EQ(Read(Path("save.bak")), "first");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"save", "save.bak"}));

    // A target that cannot be replaced says why, and leaves no staging file behind.
    fs::create_directories(Path("dir.bak/inside"));
    std::string error;
    // A file cannot be renamed over a directory, and the child inside keeps the directory from
    // being removed as an empty one.
    EXPECT_FALSE(FileSystem::CopyAtomic(Path("save"), Path("dir.bak"), &error));
    EXPECT_NE(error.find("dir.bak"), std::string::npos) << error;
    EXPECT_NE(error.find(": "), std::string::npos) << error;
    EXPECT_EQ(Entries(), (std::vector<std::string>{"dir.bak", "save", "save.bak"}));
    EXPECT_FALSE(FileSystem::CopyAtomic(Path("missing"), Path("other"), &error));
}

TEST_F(FileSystemTest, StaleTemporariesOfEndedProcessesAreRemoved) {
    // A child that exits at once supplies a process id that was really in use and has now ended.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // _exit skips the exit handlers and buffered output that the child inherited from the test
    // process.
    if (child == 0) _exit(0);
    int status = 0;
    // Until it is waited for, the ended child remains as a zombie and its id still looks alive.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    const std::string dead = std::to_string(child);
    const std::string own = std::to_string(getpid());
    // save.json first: its own write goes through the temporary name of this process.
    for (const std::string& name : {std::string("save.json"), "save.json.tmp-" + dead, "save.json.bak.tmp-" + dead,
                                    "save.json.tmp-" + own, std::string("save.json.tmp-abc")})
        ASSERT_TRUE(FileSystem::WriteAllTextAtomic(Path(name), "x"));
    std::vector<std::string> removed = FileSystem::RemoveStaleTemporaries(dir_);
    std::sort(removed.begin(), removed.end());
    EXPECT_EQ(removed, (std::vector<std::string>{Path("save.json.bak.tmp-" + dead), Path("save.json.tmp-" + dead)}));
    // The file of this running process stays, and so does the one whose suffix is not a process
    // id.
    EXPECT_EQ(Entries(), (std::vector<std::string>{"save.json", "save.json.tmp-" + own, "save.json.tmp-abc"}));
}

TEST_F(FileSystemTest, ADataFolderThatCannotBeMadeIsReportedOnce) {
    ASSERT_TRUE(FileSystem::WriteAllTextAtomic(Path("file"), "x"));
    FileSystem::SetDataFolder(Path("file/data"));
    // The capture has to exist before the first lookup, since the second one is expected to log
    // nothing.
    hellas::test::LogCapture log;
    FileSystem::DataFolder();
    FileSystem::DataFolder();
    EXPECT_EQ(log.Count("The data folder is not usable, nothing can be saved: cannot create folder \"" + Path("file/data")), 1u);
    EXPECT_FALSE(FileSystem::DataFolderError().empty());
    // The stored error belongs to the old folder. Choosing a usable one and looking it up clears
    // it.
    FileSystem::SetDataFolder(Path("fine"));
    FileSystem::DataFolder();
    EXPECT_TRUE(FileSystem::DataFolderError().empty());
}

}  // namespace

namespace {

// Work the writer runs, held at its start until the test lets it go.
struct Gate {
    // Guards both flags. One condition variable serves both directions, so each waiter tests its
    // own flag and changes are sent with notify_all.
    std::mutex mutex;
    std::condition_variable changed;
    bool started = false;
    bool open = false;
    // Runs on the writer thread. The start is announced before blocking, and the lock is given up
    // only while waiting.
    void Wait() {
        std::unique_lock lock(mutex);
        started = true;
        changed.notify_all();
        changed.wait(lock, [this] { return open; });
    }
    // Returns at once if the work has already started, because the flag stays set.
    void WaitStarted() {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return started; });
    }
    void Open() {
        std::lock_guard lock(mutex);
        open = true;
        changed.notify_all();
    }
};

TEST(FileWriterTest, WorksInOrderAndANewerPendingWorkReplacesTheOlder) {
    // Declared first and so destroyed last, after the gate and the vectors its work refers to. The
    // test therefore has to call Finish before it returns.
    FileWriter writer;
    Gate gate;
    std::vector<std::string> ran;  // the writer thread's record
    std::vector<std::string> answered;
    std::mutex ranMutex;
    // Name and error are captured by value because these parameters are gone by the time the work
    // runs. The returned string is the error, and an empty one means success.
    auto work = [&](std::string name, std::string error = {}) {
        return [&, name, error] {
            std::lock_guard lock(ranMutex);
            ran.push_back(name);
            return error;
        };
    };
    // Answers are delivered on the thread that collects them, so this list needs no mutex, unlike
    // the record above.
    auto done = [&](std::string name) { return [&, name](const std::string& error) { answered.push_back(name + ":" + error); }; };

    writer.Submit("save", [&] { gate.Wait(); return std::string(); }, done("first"));
    // Without this wait the next "save" could replace the first before it started. The first work
    // adds nothing to ran, which is why that list begins with "third".
    gate.WaitStarted();
    // The first has started; of the two that wait under one key only the newer runs.
    writer.Submit("save", work("second"), done("second"));
    writer.Submit("prefs", work("prefs", "disk full"), done("prefs"));
    writer.Submit("save", work("third"), done("third"));
    EXPECT_FALSE(writer.Idle());
    EXPECT_EQ(writer.Collect(), 0u) << "answers wait for the main thread to take them";
    gate.Open();
    // Runs what is still waiting and also delivers the answers, as no Collect follows.
    writer.Finish();
    EXPECT_TRUE(writer.Idle());
    // The queue held second and prefs. Third took the place of second, ahead of prefs, and second
    // is neither run nor answered.
    EXPECT_EQ(ran, (std::vector<std::string>{"third", "prefs"})) << "replaced in its place, in order";
    EXPECT_EQ(answered, (std::vector<std::string>{"first:", "third:", "prefs:disk full"}));
}

TEST(FileWriterTest, ItsEndWaitsForTheLastWorkAndEachAnswerWakesTheMainThread) {
    std::atomic<int> notified{0};
    // A plain bool is enough, because it is read only after the writer's destructor has waited for
    // the work.
    bool written = false;
    {
        FileWriter writer;
        // Only the address matters, as the identity under which the callback is registered.
        int owner = 0;
        writer.SetNotify(&owner, [&] { ++notified; });
        writer.Submit("save", [&] {
            // Keeps the work busy while the scope ends, so a destructor that did not wait would
            // leave written false.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            written = true;
            return std::string();
        }, nullptr);
        writer.ClearNotify(nullptr);  // not its owner: stays
    }
    EXPECT_TRUE(written);
    // One piece of work gives one notification, even though it was submitted without an answer
    // callback.
    EXPECT_EQ(notified.load(), 1);
}

}  // namespace
