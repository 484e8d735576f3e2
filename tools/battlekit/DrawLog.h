#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace battlekit {

// Seeds the process-wide generator and, while it lives, records every gfGetRandom draw: call
// site, bounds and value. One seed draws the same numbers on any standard library.
class DrawLog {
public:
    struct Draw {
        std::string site; // file:line
        long long a = 0, b = 0, value = 0;
    };

    explicit DrawLog(std::uint64_t seed, bool record = true);
    ~DrawLog();
    DrawLog(const DrawLog&) = delete;
    DrawLog& operator=(const DrawLog&) = delete;

    const std::vector<Draw>& draws() const { return m_draws; }
    void add(Draw d) { m_draws.push_back(std::move(d)); }
    // One JSON line per draw.
    std::string jsonLines() const;

private:
    std::vector<Draw> m_draws;
    bool m_record = false;
};

} // namespace battlekit
