#include "norva/core/Table.h"
#include "norva/util/Logger.h"
#include "platform/Log.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

using namespace norva;
using testing_support::LogCapture;
using testing_support::StdoutCapture;
using testing_support::TempDir;

namespace {

const std::string kTime = "13:04:05";
const std::string kDumpStamp = "[2024/03/05 13:04:05] ";

class LoggerTest : public ::testing::Test {
protected:
    LogCapture log;
};

// Runs a test body inside a fresh working directory, so dump files can be looked for.
class LoggerDumpTest : public LoggerTest {
protected:
    void SetUp() override
    {
        m_old = std::filesystem::current_path();
        std::filesystem::current_path(dir.path());
    }
    void TearDown() override { std::filesystem::current_path(m_old); }

    bool dumpExists() const { return std::filesystem::exists(dir.path() / Logger::DUMP_FILE); }
    std::string dump() const { return testing_support::readFileBytes(dir.file(Logger::DUMP_FILE)); }

    TempDir dir;

private:
    std::filesystem::path m_old;
};

struct LevelCase {
    int level;
    std::function<void()> call;
    std::string prefix;
    int colour;
    bool dumps;
};

std::vector<LevelCase> levelCases()
{
    return {
        {Logger::LEVEL_INFO, [] { Logger::info("text", 3, true, 0.5); }, "[info] [" + kTime + "]", 0, false},
        {Logger::LEVEL_WARN, [] { Logger::warn("text", 3, true, 0.5); }, "[warn] [" + kTime + "]",
         Logger::WARN_COLOUR, true},
        {Logger::LEVEL_ERROR, [] { Logger::error("text", 3, true, 0.5); }, "[error][" + kTime + "]",
         Logger::ERROR_COLOUR, true},
        {Logger::LEVEL_DEBUG, [] { Logger::debug("text", 3, true, 0.5); }, "[debug][" + kTime + "]", 0,
         false},
    };
}

} // namespace

TEST_F(LoggerTest, EachLevelWritesItsPrefixTimeAndColourThenTheArguments)
{
    for (const LevelCase& c : levelCases()) {
        log.clear();
        c.call();
        ASSERT_EQ(log.lines().size(), 1u) << c.prefix;
        const auto& line = log.lines()[0];
        EXPECT_EQ(line.colour, c.colour) << c.prefix;
        EXPECT_EQ(line.pieces, (std::vector<std::string>{c.prefix, "text", "3", "true", "0.5"}));
        EXPECT_EQ(line.text, c.prefix + " text 3 true 0.5 ");
    }
    EXPECT_EQ(Logger::WARN_COLOUR, Logger::COLOUR_RED | Logger::COLOUR_GREEN | Logger::COLOUR_INTENSITY);
    EXPECT_EQ(Logger::ERROR_COLOUR, Logger::COLOUR_RED | Logger::COLOUR_INTENSITY);
}

TEST_F(LoggerTest, ALineStopsAtTheFirstAbsentArgument)
{
    Logger::error("first", nullptr, "second");
    Logger::info(Value(), "never");
    Logger::info();
    ASSERT_EQ(log.lines().size(), 3u);
    EXPECT_EQ(log.lines()[0].pieces, (std::vector<std::string>{"[error][" + kTime + "]", "first"}));
    EXPECT_EQ(log.lines()[0].text, "[error][" + kTime + "] first ");
    EXPECT_EQ(log.lines()[1].text, "[info] [" + kTime + "] ");
    EXPECT_EQ(log.lines()[2].text, "[info] [" + kTime + "] ");
}

TEST_F(LoggerTest, PercentSignsAndOtherKindsReachTheLineAsText)
{
    auto t = Table::make();
    Logger::info("100%", "%s%n%d", t, makeFunction([](Args) { return Value(); }), -2.25);
    ASSERT_EQ(log.lines().size(), 1u);
    const auto& p = log.lines()[0].pieces;
    ASSERT_EQ(p.size(), 6u);
    EXPECT_EQ(p[1], "100%");
    EXPECT_EQ(p[2], "%s%n%d");
    EXPECT_EQ(p[3], toText(Value(t)));
    EXPECT_EQ(p[3].rfind("table: ", 0), 0u);
    EXPECT_EQ(p[4].rfind("function: ", 0), 0u);
    EXPECT_EQ(p[5], "-2.25");
}

TEST_F(LoggerTest, ASwitchedOffLevelWritesNothing)
{
    for (const LevelCase& c : levelCases()) {
        log.clear();
        Logger::setEnabled(c.level, false);
        c.call();
        EXPECT_TRUE(log.lines().empty()) << c.prefix;
        Logger::setEnabled(c.level, true);
        c.call();
        EXPECT_EQ(log.lines().size(), 1u) << c.prefix;
    }
    Logger::setEnabled(Logger::LEVEL_TABLE, false);
    Logger::printTable(Table::make());
    Logger::setEnabled(Logger::LEVEL_STACK_TRACE, false);
    Logger::stackTrace();
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_FALSE(Logger::isEnabled(Logger::LEVEL_NONE));
    Logger::setEnabled(Logger::LEVEL_NONE, true);
    EXPECT_FALSE(Logger::isEnabled(Logger::LEVEL_NONE)) << "LEVEL_NONE switches nothing";
}

TEST_F(LoggerTest, AThrowingOrReenteringTargetNeverReachesTheCaller)
{
    Logger::setTarget([](int, std::span<const Value>) { throw std::runtime_error("broken target"); });
    EXPECT_NO_THROW(Logger::error("a"));
    EXPECT_NO_THROW(Logger::printTable(Table::list({1, 2})));
    EXPECT_NO_THROW(Logger::stackTrace());

    int calls = 0;
    Logger::setTarget([&](int, std::span<const Value>) {
        ++calls;
        Logger::warn("again");
    });
    Logger::info("start");
    EXPECT_GT(calls, 1);
    EXPECT_LT(calls, 10) << "a target that logs must not loop";
}

TEST_F(LoggerTest, PlatformLinesArriveAsLoggerLines)
{
    plat::logWarn("disk nearly full");
    plat::logError("no device");
    plat::logInfo("ready");
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"[warn] [" + kTime + "] disk nearly full ",
                                                     "[error][" + kTime + "] no device ",
                                                     "[info] [" + kTime + "] ready "}));
    EXPECT_EQ(log.lines()[0].colour, Logger::WARN_COLOUR);
}

TEST_F(LoggerTest, StackTraceIsOnePlainPiece)
{
    Logger::stackTrace();
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].colour, 0);
    ASSERT_EQ(log.lines()[0].pieces.size(), 1u);
    EXPECT_FALSE(log.lines()[0].pieces[0].empty());
}

TEST_F(LoggerDumpTest, WarningsAndErrorsAreDumpedBeforeTheirLine)
{
    Logger::setDumpEnabled(true);
    std::vector<std::string> dumpAtLine;
    Logger::Target capture = Logger::target();
    Logger::setTarget([&](int colour, std::span<const Value> pieces) {
        dumpAtLine.push_back(dumpExists() ? dump() : "");
        capture(colour, pieces);
    });
    Logger::warn("w", 1);
    Logger::error("e", nullptr, "cut");
    Logger::info("not dumped");
    Logger::debug("not dumped");
    const std::string warnEntry = kDumpStamp + "w 1 \n";
    const std::string errorEntry = kDumpStamp + "e \n";
    EXPECT_EQ(dump(), warnEntry + errorEntry);
    ASSERT_EQ(dumpAtLine.size(), 4u);
    EXPECT_EQ(dumpAtLine[0], warnEntry) << "the entry is written before the console line";
    EXPECT_EQ(dumpAtLine[1], warnEntry + errorEntry);
    EXPECT_EQ(log.lines()[1].text, "[error][" + kTime + "] e ");
}

TEST_F(LoggerDumpTest, AppDumpAndStackTraceWriteEntriesOnlyWhileDumping)
{
    Logger::appDump("off");
    EXPECT_FALSE(dumpExists());
    Logger::setDumpEnabled(true);
    Logger::appDump("");
    EXPECT_FALSE(dumpExists()) << "an empty text writes nothing";
    Logger::appDump("entry");
    EXPECT_EQ(dump(), kDumpStamp + "entry\n");
    Logger::stackTrace();
    std::string all = dump();
    EXPECT_EQ(all.find(kDumpStamp, 1), (kDumpStamp + "entry\n").size()) << all;
}

TEST_F(LoggerDumpTest, NoDumpFileIsMadeWhileDumpingIsOff)
{
    Logger::info("a");
    Logger::warn("b");
    Logger::error("c");
    Logger::debug("d");
    Logger::stackTrace();
    Logger::printTable(Table::list({1}));
    Logger::appDump("e");
    EXPECT_EQ(log.lines().size(), 5u + 5u);
    EXPECT_FALSE(dumpExists());
}

TEST_F(LoggerDumpTest, ASwitchedOffLevelWritesNoDumpEntry)
{
    Logger::setDumpEnabled(true);
    Logger::setEnabled(Logger::LEVEL_WARN, false);
    Logger::warn("silent");
    EXPECT_TRUE(log.lines().empty());
    EXPECT_FALSE(dumpExists());
}

TEST_F(LoggerDumpTest, AnUnwritableDumpIsSkippedSilently)
{
    std::filesystem::create_directory(dir.path() / Logger::DUMP_FILE);
    Logger::setDumpEnabled(true);
    Logger::error("still shown");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].text, "[error][" + kTime + "] still shown ");
}

TEST(LoggerConsole, WritesPlainBytesWhenStdoutIsNotATerminal)
{
    LogCapture log;
    Logger::setTarget(&Logger::consoleTarget);
    StdoutCapture out;
    Logger::warn("a%s%d", 3, nullptr, "b");
    Logger::info();
    Logger::consoleTarget(Logger::ERROR_COLOUR, std::vector<Value>{"x", 1.5});
    EXPECT_EQ(out.finish(), "[warn] [" + kTime + "] a%s%d 3 \n[info] [" + kTime + "] \nx 1.5 \n");
}

TEST(LoggerConsole, ColoursTheLineButNotTheBreakOnATerminal)
{
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    termios raw{};
    tcgetattr(slave, &raw);
    cfmakeraw(&raw);
    tcsetattr(slave, TCSANOW, &raw);

    std::fflush(stdout);
    int saved = dup(STDOUT_FILENO);
    dup2(slave, STDOUT_FILENO);
    Logger::consoleTarget(Logger::WARN_COLOUR, std::vector<Value>{"w"});
    Logger::consoleTarget(Logger::ERROR_COLOUR, std::vector<Value>{"e"});
    Logger::consoleTarget(Logger::COLOUR_NONE, std::vector<Value>{"i"});
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);

    const std::string expected = "\033[1;33mw \033[0m\n\033[1;31me \033[0m\ni \n";
    std::string got;
    char buf[256];
    while (got.size() < expected.size()) {
        pollfd pfd{master, POLLIN, 0};
        if (poll(&pfd, 1, 2000) <= 0) break;
        ssize_t n = read(master, buf, sizeof buf);
        if (n <= 0) break;
        got.append(buf, static_cast<std::size_t>(n));
    }
    close(slave);
    close(master);
    EXPECT_EQ(got, expected);
}

namespace {

std::vector<std::string> block(const std::string& title, std::vector<std::string> body)
{
    std::vector<std::string> out{"\n----------begin[" + title + "]----------[" + kTime + "] "};
    for (std::string& l : body)
        out.push_back(std::move(l) + " ");
    out.push_back("----------end  [" + title + "]----------\n ");
    return out;
}

} // namespace

TEST_F(LoggerTest, PrintTableLaysOutTheExampleTable)
{
    Logger::printTable(Table::record({{"b", 1}, {"a", "x"}}), "T");
    EXPECT_EQ(log.texts(), block("T", {
                                          "{",
                                          "    ['a']              = \"x\",",
                                          "    ['b']              = 1,",
                                          "}",
                                      }));
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.pieces.size(), 1u);
        EXPECT_EQ(line.colour, 0);
    }
}

TEST_F(LoggerTest, PrintTableOfEmptyNestedAndNonTableValues)
{
    struct Case {
        const char* what;
        Value value;
        Value name;
        std::vector<std::string> expected;
    };
    auto inner = Table::make();
    inner->set(Value("b"), 2);
    inner->push("x");
    auto nested = Table::record({{"a", inner}, {"c", false}});
    const Case cases[] = {
        {"empty", Table::make(), "E", block("E", {"{", "}"})},
        {"nested", nested, "N",
         block("N", {"{", "    ['a'] = ", "    {", "        [1]  = \"x\",", "        ['b']              = 2,",
                     "    },", "    ['c']              = false,", "}"})},
        {"number", 42, Value(), block("42", {"42"})},
        {"nil", Value(), Value(), block("nil", {""})},
        {"text named", "v", "name", block("name", {"v"})},
    };
    for (const Case& c : cases) {
        log.clear();
        Logger::printTable(c.value, c.name);
        EXPECT_EQ(log.texts(), c.expected) << c.what;
    }
}

TEST_F(LoggerTest, PrintTableSortsUnlessAskedNotTo)
{
    auto t = Table::make();
    for (const char* k : {"zeta", "alpha", "mid"})
        t->set(k, 1);
    Logger::printTable(t, "t", true);
    Logger::printTable(t, "t", false);
    auto lines = log.texts();
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(lines[2].substr(4, 8), "['zeta']");
    EXPECT_EQ(lines[3].substr(4, 9), "['alpha']");
    EXPECT_EQ(lines[4].substr(4, 7), "['mid']");
    EXPECT_EQ(lines[9].substr(4, 9), "['alpha']");
    EXPECT_EQ(lines[10].substr(4, 7), "['mid']");
    EXPECT_EQ(lines[11].substr(4, 8), "['zeta']");
}

TEST_F(LoggerTest, PrintTableOrdersMixedKeysNumbersTextsThenFlags)
{
    auto t = Table::make();
    t->set(Value(true), "t");
    t->set(Value("b"), "b");
    t->set(Value(2), "two");
    t->set(Value(false), "f");
    t->set(Value("a"), "a");
    t->set(Value(-1.5), "neg");
    t->set(Value(1), "one");
    Logger::printTable(t, "m");
    auto lines = log.texts();
    std::vector<std::string> body(lines.begin() + 1, lines.end() - 1);
    EXPECT_EQ(body, (std::vector<std::string>{
                        "{ ",
                        "    [-1.5] = \"neg\", ",
                        "    [1]  = \"one\", ",
                        "    [2]  = \"two\", ",
                        "    ['a']              = \"a\", ",
                        "    ['b']              = \"b\", ",
                        "    [false] = \"f\", ",
                        "    [true] = \"t\", ",
                        "} ",
                    }));
}

TEST_F(LoggerTest, PrintTableShowsPercentFullWidthAndOtherKindsByName)
{
    auto t = Table::record({{"p", "50%"}, {"f", makeFunction([](Args) { return Value(); })}});
    t->set(Value("self"), t);
    Logger::printTable(t, "k", true);
    auto lines = log.texts();
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[2], "    ['p']              = \"50\xEF\xBC\x85\", ");
    EXPECT_EQ(lines[3], "    ['f']              = [function], ");
    EXPECT_EQ(lines[4], "    ['self']           = " + std::string(Logger::CYCLE_MARK) + ", ");
    t->set(Value("self"), Value());
    log.clear();
    Logger::info("50%");
    EXPECT_EQ(log.lines()[0].pieces[1], "50%") << "an ordinary line keeps the percent sign";
}

TEST_F(LoggerTest, PrintTableTitlesAnUnnamedTableWithItsTextForm)
{
    auto t = Table::make();
    Logger::printTable(t);
    ASSERT_FALSE(log.lines().empty());
    EXPECT_EQ(log.lines()[0].pieces[0],
              "\n----------begin[" + toText(Value(t)) + "]----------[" + kTime + "]");
}

TEST_F(LoggerTest, PrintTableStopsAtADepthLimit)
{
    auto root = Table::make();
    TablePtr at = root;
    for (int i = 0; i < 5000; ++i) {
        auto next = Table::make();
        at->set(Value("n"), next);
        at = next;
    }
    Logger::printTable(root, "deep");
    EXPECT_TRUE(log.contains(Logger::DEPTH_MARK));
    EXPECT_LT(log.lines().size(), 3u * static_cast<std::size_t>(Logger::MAX_TABLE_DEPTH) + 10);
}
