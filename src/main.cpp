/*
 * Turns the command line into a run of the game: it parses the options, prepares the process, runs
 * the entry and the frame loop, then writes the requested output and shuts down. Everything the
 * entry depends on, such as the seed, resolution, clock, fixture and battle, is set before
 * runEntry. Captures and widget dumps happen during the loop through hooks that work on local
 * variables of main. The exit code is 2 for bad arguments or unreadable input files, and a failed
 * capture or dump turns a code of 0 into 1.
 */
#include "entry.h"
#include "games/fixture/UiLaunch.h"
#include "games/scenes/ScenePlay.h"
#include "games/scenes/SceneSplash.h"
#include "games/ui/window/WindowTree.h"
#include "norva/core/Application.h"
#include "norva/core/Services.h"
#include "norva/manager/InputManager.h"
#include "platform/App.h"
#include "platform/Clock.h"
#include "platform/Env.h"
#include "platform/FileSystem.h"
#include "platform/InputScript.h"
#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "platform/Random.h"
#include "platform/SoundSystem.h"
#include "platform/Window.h"

#include <SDL.h>
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// An empty optional means the option was not given, which main tells apart from a given zero, as
// with a seed of 0.
struct Options {
    std::optional<std::uint64_t> frames;
    std::optional<std::string> screenshot;
    // Frames to capture on the way, in frame order, each into its own file.
    std::vector<std::pair<std::uint64_t, std::string>> shotsAt;
    // Frames whose open windows' widget trees are written, in frame order, each as JSON.
    std::vector<std::pair<std::uint64_t, std::string>> dumpsAt;
    std::optional<std::uint64_t> seed;
    std::optional<std::pair<int, int>> window;
    std::optional<std::string> input;
    std::optional<long long> battle;
    bool fire = false;
    std::optional<std::string> ui;
    std::optional<std::string> uiReport;
    bool probeGl = false;
};

void usage(FILE* out)
{
    std::fputs("usage: velkin [--frames N] [--screenshot FILE.png] [--screenshot-at FRAME:FILE.png]...\n"
               "              [--dump-ui-at FRAME:FILE.json]... [--seed N] [--window WxH] [--launch KEY=VALUE]...\n"
               "              [--input FILE] [--battle ID [--fire]] [--ui FIXTURE.json [--ui-report FILE]] [--probe-gl]\n"
               "  --frames N          run N fixed steps of 1/60 s without waiting, then exit 0\n"
               "  --screenshot FILE   write the last frame as a PNG file\n"
               "  --screenshot-at FRAME:FILE  write frame FRAME as a PNG file (repeatable)\n"
               "  --dump-ui-at FRAME:FILE     write the open windows' widget trees at frame FRAME as JSON (repeatable)\n"
               "  --seed N            seed the random generator\n"
               "  --window WxH        report a device resolution of W x H pixels\n"
               "  --launch KEY=VALUE  set a launch value of the host\n"
               "  --input FILE        feed the timed touches and keys of an input script\n"
               "  --battle ID         open the battle of mission ID after the bootstrap, not the title\n"
               "  --fire              with --battle: the endless mode\n"
               "  --ui FIXTURE.json   run a UI fixture where the title would open (test tooling)\n"
               "  --ui-report FILE    with --ui: write what the run posted, sent, requested and played as JSON\n"
               "  --probe-gl          check that an OpenGL 3.3 core context comes up, then exit\n",
               out);
}

// The whole text must be a number: "12x", "+5", an empty text and a value too large for T all
// fail. With a signed T a minus sign is accepted, so callers with such types check the range
// themselves.
template <class T> bool parseUnsigned(std::string_view s, T& out)
{
    auto res = std::from_chars(s.data(), s.data() + s.size(), out);
    return res.ec == std::errc() && res.ptr == s.data() + s.size();
}

// Accepts "1280x720" as 1280 and 720. Both sides must be from 16 to 16384, ends included, which
// also rejects negative numbers.
bool parseWindow(std::string_view s, std::pair<int, int>& out)
{
    auto x = s.find('x');
    if (x == std::string_view::npos)
        return false;
    int w = 0, h = 0;
    if (!parseUnsigned(s.substr(0, x), w) || !parseUnsigned(s.substr(x + 1), h))
        return false;
    if (w < 16 || h < 16 || w > 16384 || h > 16384)
        return false;
    out = {w, h};
    return true;
}

// "FRAME:FILE" with a frame from 1 and a file name.
std::optional<std::pair<std::uint64_t, std::string>> frameAndFile(std::optional<std::string_view> v)
{
    // The first colon splits the text, so the file name may contain more of them. "120:a.png"
    // gives frame 120 and a.png, while "0:a.png" and "120:" are refused.
    const auto colon = v ? v->find(':') : std::string_view::npos;
    std::uint64_t frame = 0;
    if (colon == std::string_view::npos || !parseUnsigned(v->substr(0, colon), frame) || frame == 0 ||
        colon + 1 >= v->size())
        return std::nullopt;
    return std::pair{frame, std::string(v->substr(colon + 1))};
}

// Any unknown option or bad value ends parsing with nullopt, and main prints the usage. If an
// option that holds one value is repeated, the last one wins.
std::optional<Options> parse(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // Takes the next argument and moves i past it, so the loop doesn't read the value as an
        // option. At the end of the line it returns nothing.
        auto value = [&]() -> std::optional<std::string_view> {
            if (i + 1 >= argc)
                return std::nullopt;
            return std::string_view(argv[++i]);
        };
        if (a == "--frames") {
            auto v = value();
            std::uint64_t n = 0;
            if (!v || !parseUnsigned(*v, n))
                return std::nullopt;
            o.frames = n;
        } else if (a == "--screenshot") {
            auto v = value();
            if (!v || v->empty())
                return std::nullopt;
            o.screenshot = std::string(*v);
        } else if (a == "--screenshot-at" || a == "--dump-ui-at") {
            auto at = frameAndFile(value());
            if (!at)
                return std::nullopt;
            (a == "--screenshot-at" ? o.shotsAt : o.dumpsAt).push_back(std::move(*at));
        } else if (a == "--seed") {
            auto v = value();
            std::uint64_t n = 0;
            if (!v || !parseUnsigned(*v, n))
                return std::nullopt;
            o.seed = n;
        } else if (a == "--window") {
            auto v = value();
            std::pair<int, int> wh;
            if (!v || !parseWindow(*v, wh))
                return std::nullopt;
            o.window = wh;
        } else if (a == "--launch") {
            auto v = value();
            if (!v)
                return std::nullopt;
            // The first equals sign splits the pair: "a=b=c" sets a to "b=c". The value may be
            // empty, the key may not.
            auto eq = v->find('=');
            if (eq == std::string_view::npos || eq == 0)
                return std::nullopt;
            // Launch values go straight to the environment during parsing and are not kept in
            // Options.
            plat::Env::setLaunchValue(std::string(v->substr(0, eq)), std::string(v->substr(eq + 1)));
        } else if (a == "--input") {
            auto v = value();
            if (!v || v->empty())
                return std::nullopt;
            o.input = std::string(*v);
        } else if (a == "--battle") {
            auto v = value();
            long long id = 0;
            if (!v || !parseUnsigned(*v, id) || id < 1)
                return std::nullopt;
            o.battle = id;
        } else if (a == "--ui" || a == "--ui-report") {
            auto v = value();
            if (!v || v->empty())
                return std::nullopt;
            (a == "--ui" ? o.ui : o.uiReport) = std::string(*v);
        } else if (a == "--fire") {
            o.fire = true;
        } else if (a == "--probe-gl") {
            o.probeGl = true;
        } else if (a == "--help" || a == "-h") {
            usage(stdout);
            std::exit(0);
        } else {
            return std::nullopt;
        }
    }
    // Combinations are checked after the loop, so the order of the options on the command line
    // doesn't matter.
    if (o.fire && !o.battle)
        return std::nullopt;
    if ((o.uiReport && !o.ui) || (o.ui && o.battle))
        return std::nullopt;
    // The capture hooks in main walk this list with one index and need ascending frames. The
    // stable sort keeps shots of the same frame in the order given.
    std::stable_sort(o.shotsAt.begin(), o.shotsAt.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return o;
}

// Opens a small window just to see whether the context comes up, prints the renderer, and returns
// 0 only if OpenGL 3.3 is there.
int probeGl()
{
    plat::Window& w = plat::Window::get();
    if (!w.open("probe", 64, 64)) {
        std::fprintf(stderr, "no GL context: %s\n", SDL_GetError());
        return 1;
    }
    std::printf("%s\n", w.rendererInfo().c_str());
    bool ok = w.hasGL33();
    w.close();
    SDL_Quit();
    return ok ? 0 : 1;
}

// The script's view points land on the window's pixels as the layers stretch the view.
void playInputScript(plat::InputScript script)
{
    const norva::Application& app = norva::Application::get();
    auto player = std::make_shared<plat::InputScriptPlayer>(std::move(script));
    // A view 640 wide on a screen 1280 wide gives a scale of 2. A view size of zero falls back to
    // 1 instead of dividing by it.
    player->setScale(app.viewWidth > 0 ? app.screenWidth / app.viewWidth : 1,
                     app.viewHeight > 0 ? app.screenHeight / app.viewHeight : 1);
    player->setCustomTouchSink([](plat::TouchPhase phase, int id, double x, double y, int tapCount) {
        norva::InputManager::get().onCustomTouch(phase, id, x, y, tapCount);
    });
    plat::InputScriptPlayer::install(std::move(player));
}

// These SDL drivers show no window on a screen; main treats a run on them like one with a frame
// count.
bool headlessDriver()
{
    const char* d = SDL_getenv("SDL_VIDEODRIVER");
    return d && (std::strcmp(d, "offscreen") == 0 || std::strcmp(d, "dummy") == 0);
}

} // namespace

int main(int argc, char** argv)
{
    auto options = parse(argc, argv);
    if (!options) {
        usage(stderr);
        return 2;
    }
    // The probe returns before the entry runs, so no game state is set up for it.
    if (options->probeGl)
        return probeGl();
    // Read before the entry, which may change the working directory.
    std::optional<plat::InputScript> script;
    if (options->input) {
        std::string error;
        script = plat::InputScript::load(*options->input, &error);
        if (!script) {
            std::fprintf(stderr, "velkin: input script %s: %s\n", options->input->c_str(), error.c_str());
            return 2;
        }
    }

    if (options->ui) {
        std::string error;
        auto fixture = velkin::UiFixture::load(*options->ui, &error);
        // An unknown host fills the error text, so it takes the same exit as a fixture that failed
        // to load.
        if (fixture && !velkin::isUiFixtureHost(fixture->host))
            error = "unknown host: " + fixture->host + " (bare or hub)";
        if (!fixture || !error.empty()) {
            std::fprintf(stderr, "velkin: --ui %s: %s\n", options->ui->c_str(), error.c_str());
            return 2;
        }
        velkin::uiLaunch().fixturePath = *options->ui;
        velkin::uiLaunch().fixture = std::move(fixture);
        if (options->uiReport) {
            std::error_code ec;
            // The report is written after the run, when the working directory may have changed, so
            // the path is made absolute now. If that fails, the path is used as given.
            auto path = std::filesystem::absolute(*options->uiReport, ec);
            velkin::uiLaunch().reportPath = ec ? *options->uiReport : path.string();
        }
        // The fixture opens in place of the title, so the bootstrap before it still runs.
        velkin::titleStandIn() = [] { return velkin::openUiLaunch(); };
    }

    if (options->seed)
        plat::random::seed(*options->seed);
    else
        plat::random::seedFromClock();
    if (options->window) {
        plat::Env::info().horizontalResolution = options->window->first;
        plat::Env::info().verticalResolution = options->window->second;
    }
    // Scripted and headless runs follow the frames, not the wall clock, so they repeat exactly.
    bool scripted = options->frames.has_value() || headlessDriver();
    // Both switches come before runEntry, so the bootstrap already runs on the simulated clock and
    // the deterministic queue. Either a frame count or a headless driver is enough.
    if (scripted) {
        plat::useSimulationDeviceClock();
        plat::mainQueue::setDeterministic(true);
    }

    // The entry runs next, so the battle's launch data must be in place by now.
    if (options->battle) {
        velkin::battleLaunch().levelId = options->battle;
        velkin::battleLaunch().fire = options->fire;
        velkin::battleLaunch().seed = options->seed;
    }
    velkin::runEntry();
    // The player takes its scale from the application's view and screen sizes, so it is installed
    // after the entry has run.
    if (script)
        playInputScript(std::move(*script));
    plat::App& app = plat::App::get();
    // The last frame is kept only when --screenshot needs it, since that capture happens after the
    // loop has ended.
    app.setCaptureLastFrame(options->screenshot.has_value());
    // A paced run may step past a frame between two drawings: its shot is the next one drawn.
    std::size_t nextShot = 0;
    bool shotFailed = false;
    if (!options->shotsAt.empty())
        app.setCaptureHooks(
            [&](std::uint64_t frame) {
                // Asks for a capture once the frame reaches the next shot. It compares with "at
                // least" because the exact frame may never be drawn.
                return nextShot < options->shotsAt.size() && frame >= options->shotsAt[nextShot].first;
            },
            [&](std::uint64_t) {
                // One drawing serves every shot that is due: with shots at 10 and 12 and drawings
                // at 9 and 13, both files show frame 13. The index moves on even when a write
                // fails, so a shot is tried once.
                for (; nextShot < options->shotsAt.size() && options->shotsAt[nextShot].first <= plat::Clock::frame();
                     ++nextShot) {
                    const std::string& file = options->shotsAt[nextShot].second;
                    if (!plat::Window::get().capture(file)) {
                        std::fprintf(stderr, "velkin: the screenshot could not be written to %s\n", file.c_str());
                        shotFailed = true;
                    }
                }
            });
    // Benchmark tooling: every pass's cost, one "frame wall-seconds main-thread-cpu-seconds
    // process-cpu-seconds drawn" line each, into a file.
    std::vector<std::pair<std::uint64_t, plat::App::PassTiming>> frameTimes;
    const auto frameTimesFile = plat::Env::launchValue("__frame_times__");
    // Test tooling: the widget trees of the frames asked for, written after the frame is drawn.
    std::sort(options->dumpsAt.begin(), options->dumpsAt.end());
    std::size_t nextDump = 0;
    bool dumpFailed = false;
    // The recorder is installed only when something uses it; timings and dumps share this one
    // callback.
    if (frameTimesFile || !options->dumpsAt.empty())
        app.setFrameTimeRecorder([&](std::uint64_t frame, const plat::App::PassTiming& timing) {
            if (frameTimesFile)
                frameTimes.emplace_back(frame, timing);
            // Dumps catch up like the shots do: every entry whose frame has been reached is
            // written, and nextDump remembers how far the list has come.
            for (; nextDump < options->dumpsAt.size() && options->dumpsAt[nextDump].first <= frame; ++nextDump) {
                const std::string& file = options->dumpsAt[nextDump].second;
                if (!plat::fs::writeFileAtomic(file, velkin::openWindowsJson() + "\n")) {
                    std::fprintf(stderr, "velkin: the widget trees could not be written to %s\n", file.c_str());
                    dumpFailed = true;
                }
            }
        });
    // With a frame count the loop runs unpaced for that many frames; without one it is paced and
    // runs until something ends it.
    int code = app.run(options->frames, !options->frames.has_value());
    // A run that ended by its frame count or by the window's close button still ends the
    // application: the exit hooks flush what is pending (a record saved on the last frame).
    if (!norva::Application::get().hasExited())
        norva::Application::get().exit(code);
    // The hooks refer to local variables of main, so they are removed once the loop is over.
    app.setCaptureHooks(nullptr, nullptr);
    app.setFrameTimeRecorder(nullptr);
    // A code that is already nonzero is kept, here and below: 0 becomes 1, but 3 stays 3.
    if (!velkin::finishUiLaunch())
        code = code ? code : 1;
    // An index short of the list's end means the run stopped before that frame came up, which
    // counts as a failure just like a failed write.
    if (dumpFailed || nextDump < options->dumpsAt.size()) {
        if (nextDump < options->dumpsAt.size())
            std::fprintf(stderr, "velkin: the run ended before frame %llu of --dump-ui-at\n",
                         static_cast<unsigned long long>(options->dumpsAt[nextDump].first));
        code = code ? code : 1;
    }
    if (shotFailed || nextShot < options->shotsAt.size()) {
        if (nextShot < options->shotsAt.size())
            std::fprintf(stderr, "velkin: the run ended before frame %llu of --screenshot-at\n",
                         static_cast<unsigned long long>(options->shotsAt[nextShot].first));
        code = code ? code : 1;
    }
    // This needs the window and its kept frame, so it comes before the shutdown below.
    if (options->screenshot && !plat::Window::get().capture(*options->screenshot)) {
        std::fprintf(stderr, "velkin: the screenshot could not be written to %s\n", options->screenshot->c_str());
        code = code ? code : 1;
    }
    // A failed write of the timings is reported but leaves the exit code alone.
    if (frameTimesFile) {
        std::string text;
        for (const auto& [frame, t] : frameTimes)
            text += std::to_string(frame) + " " + std::to_string(t.wallSeconds) + " " +
                    std::to_string(t.threadCpuSeconds) + " " + std::to_string(t.processCpuSeconds) + " " +
                    (t.drawn ? "1" : "0") + "\n";
        if (!plat::fs::writeFileAtomic(*frameTimesFile, text))
            std::fprintf(stderr, "velkin: the frame times could not be written to %s\n", frameTimesFile->c_str());
    }
    // The queue is flushed before the services go and again afterwards, so that work queued during
    // their shutdown also runs while sound and window still exist.
    plat::mainQueue::flush();
    // The services go before the sound device and the GL context they hold objects of.
    norva::Services::shutdown();
    plat::mainQueue::flush();
    plat::SoundSystem::shutdownCurrent();
    // The window goes before SDL_Quit, which shuts down the SDL subsystems it was opened with.
    plat::Window::get().close();
    SDL_Quit();
    return code;
}
