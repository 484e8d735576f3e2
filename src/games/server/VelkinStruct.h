#pragma once

namespace velkin {

// Which section of the player record changed; the record keeps one dirty mark for all of them.
constexpr int velkin_DB_FLAG_ALL = 0xFFFFFF;
constexpr int velkin_DB_FLAG_BASE = 1;
constexpr int velkin_DB_FLAG_VELKIN = 2;
constexpr int velkin_DB_FLAG_MISSION = 4;
constexpr int velkin_DB_FLAG_BUY_INFO = 8;
constexpr int velkin_DB_FLAG_STORY = 16;
constexpr int velkin_DB_FLAG_MAIL = 32;
constexpr int velkin_DB_FLAG_SKILL_POINT = 64;
constexpr int velkin_DB_FLAG_SIGN = 128;

} // namespace velkin
