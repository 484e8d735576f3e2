#include "norva/core/Table.h"
#include "norva/util/FpsMonitor.h"
#include "norva/util/Profiler.h"
#include "support/ActionRootScope.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using namespace norva;

namespace {

class ProfilerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Profiler::clearHook();
        Profiler::setClock([this] { return clock; });
    }
    void TearDown() override
    {
        Profiler::clearHook();
        Profiler::setClock(nullptr);
    }

    // The printed lines without the logger's prefix.
    std::vector<std::string> printed() const
    {
        std::vector<std::string> out;
        for (const auto& l : log.lines()) {
            std::string s;
            for (std::size_t i = 1; i < l.pieces.size(); ++i)
                s += (i > 1 ? " " : "") + l.pieces[i];
            out.push_back(s);
        }
        return out;
    }

    static void call(const ProfileFunction& fn, int times)
    {
        for (int i = 0; i < times; ++i) {
            Profiler::hookCall(fn);
            Profiler::hookReturn(fn);
        }
    }
    // A call lasting `seconds` of the test's clock.
    void timed(const ProfileFunction& fn, double seconds)
    {
        Profiler::hookCall(fn);
        clock += seconds;
        Profiler::hookReturn(fn);
    }

    testing_support::LogCapture log;
    double clock = 100;
    const ProfileFunction draw{"render.cpp", 10, "draw"};
    const ProfileFunction step{"sim.cpp", 42, "step"};
    const ProfileFunction anon{"sim.cpp", 7, ""};
};

} // namespace

TEST_F(ProfilerTest, NothingReportsLinesSoLineCountsStayEmpty)
{
    auto p = Profiler::create();
    p->setLineHook();
    {
        Profiler::Scope s("watched");
    }
    call(draw, 3);
    EXPECT_TRUE(p->counter.empty());
    p->reportCounter();
    EXPECT_EQ(printed(), (std::vector<std::string>{
                             "---------- ProfileMonitor reportCounter begin ----------", "|   COUNT|  FUNC",
                             "---------- ProfileMonitor reportCounter  end  ----------"}));
    Profiler::hookLine(step, 44);
    EXPECT_EQ(p->counter["sim.cpp"][44].count, 1) << "a runtime that reports lines is counted";
}

TEST_F(ProfilerTest, CallCountReport)
{
    auto p = Profiler::create();
    p->setCallHook();
    call(draw, 3);
    call(step, 5);
    call(anon, 1);
    p->reportCounter();
    EXPECT_EQ(printed(),
              (std::vector<std::string>{"---------- ProfileMonitor reportCounter begin ----------",
                                        "|   COUNT|  FUNC", "|       5|  sim.cpp:42 in 'step'",
                                        "|       3|  render.cpp:10 in 'draw'", "|       1|  sim.cpp:7 in '?'",
                                        "---------- ProfileMonitor reportCounter  end  ----------"}));

    struct Case {
        int maxRows;
        long long minCount;
        std::optional<std::string> pattern;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {100, 3, std::nullopt, {"|       5|  sim.cpp:42 in 'step'", "|       3|  render.cpp:10 in 'draw'"}},
        {1, 1, std::nullopt, {"|       5|  sim.cpp:42 in 'step'"}},
        {100, 1, "^render", {"|       3|  render.cpp:10 in 'draw'"}},
        {100, 6, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        log.clear();
        p->reportCounter(c.maxRows, c.minCount, c.pattern);
        auto lines = printed();
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, lines.end() - 1), c.rows)
            << c.maxRows << " " << c.minCount;
    }

    p->setCallHook();
    EXPECT_TRUE(p->counter.empty()) << "installing a hook clears the table";
}

TEST_F(ProfilerTest, TimingReport)
{
    auto p = Profiler::create();
    p->setTimeHook();
    timed(draw, 0.004);
    timed(draw, 0.002);
    timed(step, 0.010);
    timed(anon, 0.001);
    Profiler::hookReturn(step);
    p->reportTimeCounter(100);
    EXPECT_EQ(printed(),
              (std::vector<std::string>{
                  "---------- ProfileMonitor reportTimeCounter begin ----------",
                  "|    AVG|    MAX|    MIN|  FUNC", "|  10.00|  10.00|  10.00|  sim.cpp:42 in 'step'",
                  "|   3.00|   4.00|   2.00|  render.cpp:10 in 'draw'",
                  "|   1.00|   1.00|   1.00|  sim.cpp:7 in '?'",
                  "---------- ProfileMonitor reportTimeCounter  end  ----------", "now 100.017"}));

    struct Case {
        Value keys;
        std::optional<std::string> pattern;
        int maxRows;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {Value("min"),
         std::nullopt,
         100,
         {"sim.cpp:7 in '?'", "render.cpp:10 in 'draw'", "sim.cpp:42 in 'step'"}},
        {Value(Table::list({"-line"})),
         std::nullopt,
         100,
         {"sim.cpp:42 in 'step'", "render.cpp:10 in 'draw'", "sim.cpp:7 in '?'"}},
        {Value("colour"),
         std::nullopt,
         100,
         {"render.cpp:10 in 'draw'", "sim.cpp:42 in 'step'", "sim.cpp:7 in '?'"}},
        {Value("-avg"), "SIM", 1, {"sim.cpp:42 in 'step'"}},
        {Value("min"), "SIM", 1, {"sim.cpp:7 in '?'"}},
    };
    for (const Case& c : cases) {
        log.clear();
        p->reportTimeCounter(c.maxRows, c.keys, c.pattern);
        auto lines = printed();
        ASSERT_GE(lines.size(), 4u);
        std::vector<std::string> labels;
        for (auto it = lines.begin() + 2; it != lines.end() - 2; ++it)
            labels.push_back(it->substr(it->rfind("|  ") + 3));
        EXPECT_EQ(labels, c.labels) << toText(c.keys);
    }
}

TEST_F(ProfilerTest, NestedCallsAreTimedInnermostFirst)
{
    auto p = Profiler::create();
    p->setTimeHook();
    Profiler::hookCall(step);
    clock += 1;
    timed(step, 2);
    clock += 1;
    Profiler::hookReturn(step);
    EXPECT_EQ(p->timeCounter.times[step], (std::vector<double>{2, 4}));
    EXPECT_TRUE(p->timeCounter.calls[step].empty());
}

TEST_F(ProfilerTest, OneHookAtATime)
{
    auto counting = Profiler::create();
    auto timing = Profiler::create();
    counting->setCallHook();
    timing->setTimeHook();
    call(draw, 2);
    EXPECT_TRUE(counting->counter.empty()) << "the later hook replaced the earlier one";
    EXPECT_EQ(timing->timeCounter.times[draw].size(), 2u);

    timing.reset();
    EXPECT_FALSE(Profiler::hookInstalled()) << "a profiler takes its hook with it";
    call(draw, 1);
    EXPECT_TRUE(counting->counter.empty());
}

TEST_F(ProfilerTest, ScopesAreCallsOfWhereTheyAreWritten)
{
    {
        Profiler::Scope idle("nobody listens");
    }
    auto p = Profiler::create();
    p->setCallHook();
    for (int i = 0; i < 3; ++i) {
        Profiler::Scope s;
    }
    ASSERT_EQ(p->counter.size(), 1u);
    const auto& [source, lines] = *p->counter.begin();
    EXPECT_NE(source.find("Profiler_test.cpp"), std::string::npos);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines.begin()->second.count, 3);
    // The enclosing function: its whole signature where the library knows it, else its name.
    EXPECT_NE(lines.begin()->second.name.find("TestBody"), std::string::npos);
}

TEST(FpsMonitor, ReportsTheRateEveryPeriod)
{
    testing_support::ActionRootScope actions;
    testing_support::LogCapture log;
    FpsMonitor::setRateSource([] { return 58.5; });
    std::vector<double> rates;
    auto monitor = FpsMonitor::create(0.5, [&](double fps) { rates.push_back(fps); })->play();
    actions.frames(29);
    EXPECT_TRUE(rates.empty());
    actions.frames(1);
    EXPECT_EQ(rates, (std::vector<double>{58.5}));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].pieces,
              (std::vector<std::string>{"[debug][13:04:05]", "FpsMonitor:onTimer", "FPS:", "58.5"}));
    actions.frames(30);
    EXPECT_EQ(rates.size(), 2u);
    monitor->stop();
    actions.frames(60);
    EXPECT_EQ(rates.size(), 2u);

    FpsMonitor::setRateSource(nullptr);
    monitor->play();
    actions.frames(30);
    EXPECT_EQ(rates.back(), 0) << "the frame driver's rate: no real second has passed in a test";
    monitor.reset();
    actions.frames(60);
    EXPECT_EQ(rates.size(), 3u) << "a dropped monitor stops";
}
