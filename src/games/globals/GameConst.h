#pragma once

namespace velkin {

// Global ticks per second; the bootstrap's tick runs every 60 / GLOBAL_FPS frames.
constexpr int GLOBAL_FPS = 10;

// What a purchase is paid with or turned into; 3 is also the shop type of the sign-in rows.
constexpr int buy_TYPE_GOLD = 0;
constexpr int buy_TYPE_POWER = 1;
constexpr int buy_TYPE_SIGN = 3;
constexpr int buy_TYPE_DIAMOND = 4;
constexpr int buy_TYPE_RMB = 5;

// The store rows of the quick purchases: gold for diamonds, diamonds for real money.
constexpr int ID_STORE_QUICK_GOLD = 23;
constexpr int ID_STORE_QUICK_DIAMOND = 1;

// The banner printed under a data error that the data designers must look at.
inline constexpr const char* SS = "\n"
                                  "  +--------------------------------------------------+\n"
                                  "  |   !!!   DATA ERROR   !!!   数据表出错了   !!!    |\n"
                                  "  |                                                  |\n"
                                  "  |   请策划同学检查上面报错的数据表和数据行。       |\n"
                                  "  |   Data designers: check the table and the row    |\n"
                                  "  |   named in the error above.                      |\n"
                                  "  +--------------------------------------------------+\n";

} // namespace velkin
