#pragma once

// The catalogue of the game's messages: every bus message (norva::MsgManager) and scene message
// (SceneBase_::postMsg / registerMsgHandler) the game posts, sends or handles is named here once,
// and code uses the constant, never the text. Each line says the payload, then who posts it and
// who handles it. tests/games/globals/GameMessages_test.cpp reads this file and every post and
// handler of the game's sources and fails on a message posted that nothing handles, handled
// that nothing posts, or written as a text where it is used, except the entries of the three
// lists at the end, each with its reason.

namespace velkin {

// Replies of the game server and the story.
inline constexpr const char* MSG_MISSION_STORY = "mission_story"; // (story line or nil); story reply -> World
inline constexpr const char* MSG_NEXT_STORY = "next_story";       // (story line or nil); World -> wStoryNew
inline constexpr const char* MSG_STORY_END = "storyEnd";          // (); wStoryNew at the story's end
inline constexpr const char* MSG_MISSION_START = "mission_start"; // (reply record); start reply -> World
inline constexpr const char* MSG_MISSION_END = "mission_end";     // (reply record); end reply -> World
inline constexpr const char* MSG_CONTINUE_GAME = "continue_game"; // (); paid relive reply -> World, wGameLose, wGameAnim
inline constexpr const char* MSG_UPDATE_BASE_INFO = "updateBaseInfo"; // (); base info stored -> World, hub windows
inline constexpr const char* MSG_UPDATE_SINGLE_MISSION = "updateSingleMission"; // (); mission push -> level grid
inline constexpr const char* MSG_PAY_SUC = "paySuccess";   // (store id); purchase reply -> World, shop windows
inline constexpr const char* MSG_LOTTERY_END = "lotteryEnd"; // (); draw reply -> the lottery page
inline constexpr const char* MSG_LOTTERY_VELKIN = "lotteryVelKin"; // (hero data id); draw reply -> the lottery page
inline constexpr const char* MSG_LOTTERY_COMBO_VELKIN = "lotteryComboVelKin"; // (hero ids); ten-draw reply -> page
inline constexpr const char* MSG_UPDATE_MAIL = "updateMail";         // (reply record); mail reply -> mail windows
inline constexpr const char* MSG_UPDATE_SIGN_LIST = "updateSignList"; // (); sign-in reply -> the sign-in page
inline constexpr const char* MSG_SET_MAIN_MENU_TIP = "setMainMenuTip"; // (); sign-in reply -> wMainMenu
inline constexpr const char* MSG_ADD_TIP = "addTip"; // (markup text); replies, platform, battle -> wTip

// The managers' per-tick notices and the shell.
inline constexpr const char* MSG_UPDATE_LIST = "updateList";   // (); mgrTower, the roster changed -> hero windows
inline constexpr const char* MSG_UPDATE_TOWER = "updateTower"; // (position, hero); mgrTower -> hero windows
inline constexpr const char* MSG_UPDATE_MAIL_LIST = "updateMailList"; // (); mgrMail -> wMail
inline constexpr const char* MSG_REFRESH_UPDATE = "refreshUpdate";    // (); mgrUpdate -> wUpdate
inline constexpr const char* MSG_SHOW_CONN_NET = "showConnNet";       // (); mgrNet -> wMsgBoxNet
inline constexpr const char* MSG_CLOSE_CONN_NET_WINDOW = "closeConnNetWindow"; // (); mgrNet -> wMsgBoxNet
inline constexpr const char* MSG_UPDATE_LEVEL_BUTTON = "updateLevelButton"; // (); chapter info set -> wWorldMap
inline constexpr const char* MSG_CLOSE_LOADING = "closeLoading"; // (); the hub and battle loading -> wLoading
inline constexpr const char* MSG_LOADING_STEP = "loadStep";      // (step); a named constant; nothing posts it
inline constexpr const char* MSG_EXIT_GAME = "exitGame";         // (); the exit box's confirm button -> mgrUI
inline constexpr const char* MSG_CANCEL_EXIT_GAME = "cancelExitGame"; // (); the exit box's back button -> mgrUI
inline constexpr const char* MSG_BACK_MAIN = "backMain"; // (); the HTTP error box's button
inline constexpr const char* MSG_UPDATE_LOGIN = "updateLogin"; // (account name); wLogin saved the account -> wMain
inline constexpr const char* MSG_RSP_RADIS = "rspRadisMsg"; // (); showLevelRaids, one frame after opening
inline constexpr const char* MSG_OPTION_CLOSE = "optionclose"; // scene (touch event); wUpdateOption's button
inline constexpr const char* MSG_CONFIRM_EXIT = "confirmExit"; // (); the settings' exit box's confirm -> wSetting

// The platform bridge.
inline constexpr const char* MSG_RMB_PAY_SUC = "rmbPaySuccess"; // (store id) -> shop windows
inline constexpr const char* MSG_RMB_PAY_FAL = "rmbPayFail";    // (store id) -> shop windows
inline constexpr const char* MSG_CONFIRM_PAY_FOR_LETTERY = "ConfirmPayForLettery"; // (don't ask again); box -> page
inline constexpr const char* MSG_GET_CDKEY_SUC = "getCDKeySuc"; // (gift code) -> the lottery page
inline constexpr const char* MSG_USE_CDKEY_OVER = "useCDKeyOver"; // () -> wCDKey

// The tutorial.
inline constexpr const char* MSG_CLEAN_SCRIPT = "clean_script"; // (); "cleanScript" command -> GuideManager
inline constexpr const char* MSG_AUTO_BUILD_TOWER = "autoBuildTower"; // (hero id, base); "moveTower" -> the hub
inline constexpr const char* MSG_CHANGE_TOWER_BASE = "changeTowerBase"; // (base, base); its command -> the hub
// "reward_" + an award type: the "reward" command's award message, (item id).
inline constexpr const char* MSG_REWARD_PREFIX = "reward_";
inline constexpr const char* MSG_REWARD_SKILL = "reward_skill"; // (skill id, amount); tutorial, World -> World

// The battle and its windows.
inline constexpr const char* MSG_SKILL_CLICK = "skill_click"; // sent ({name, btn, count, id}); cSkillBtn -> World, hub menu
inline constexpr const char* MSG_BUY_BB_CLICK = "buyBianBianClick"; // (); endless HUD's buy button -> World
inline constexpr const char* MSG_REVIVE = "revive";                 // (); World's relive -> EndObject
inline constexpr const char* MSG_MISSION_HP = "setMissionHP";       // (life, max); EndObject -> wGameHud
inline constexpr const char* MSG_MISSION_MONSTER = "setMissionMonster"; // (count); World -> wGameHud
inline constexpr const char* MSG_MISSION_BO = "setMissionBo";       // (wave); World -> wGameHud
inline constexpr const char* MSG_SET_ENERGY = "setEnergy";          // (energy); Skill -> wGameHud
inline constexpr const char* MSG_SET_GOLD = "setGold";              // (beans); World -> wGameHud
inline constexpr const char* MSG_SET_SKILL = "setSkill";            // (counts of the four skills); World -> wGameHud
inline constexpr const char* MSG_SET_COMBINED_SKILL = "setCombinedSkill"; // (ids, stars); World -> HUDs
inline constexpr const char* MSG_ADD_ITEM = "addItem"; // (type, amount, view id, x, y); Item -> wGameHud
inline constexpr const char* MSG_CLOSE_WINDOWS = "close_windows"; // (); World granted skills -> wMsgBoxConvert
inline constexpr const char* MSG_DISPOSE_BATTLE = "disposeBattle"; // (); battle reload, ready UI -> battle windows
inline constexpr const char* MSG_DISPOSE_BATTLE_READY = "disposeBattleReady"; // (); startBattleUI -> ready windows
// Also a bus message: ScenePlay posts it outside a run, where an open pause window resumes.
inline constexpr const char* MSG_BACK_LEVEL = "backLevel"; // scene (); result and pause windows -> ScenePlay
inline constexpr const char* MSG_BATTLE = "battle";        // scene (); World's count-down, wBattleReady -> ScenePlay
inline constexpr const char* MSG_BUILD_SAVE_BATTLE_TOWER = "buildSaveBattleTower"; // scene (); wBattleReady
inline constexpr const char* MSG_AUTO = "auto";                // scene (); wBattleReady's Auto -> ScenePlay
// Also a bus message (hero, x, y): the roster's card handed over to the hub, wTowerNew -> wMainMenu.
inline constexpr const char* MSG_CREATE_TOWER = "createTower"; // scene (hero, point); wBattleReady -> ScenePlay
inline constexpr const char* MSG_AGAIN_MISSION = "againMission"; // scene (); wGameLose -> ScenePlay
inline constexpr const char* MSG_CONFRIM_AGAIN = "confrimAgain"; // (); the bag warning's confirm -> wGameLose
inline constexpr const char* MSG_NEXT_MISSION = "nextMission";   // scene (); result windows -> ScenePlay
inline constexpr const char* MSG_PAUSE_GAME = "pauseGame";       // scene (); wGameHud -> ScenePlay
inline constexpr const char* MSG_RESUME_GAME = "resumeGame";     // scene (); wGamePause -> ScenePlay
inline constexpr const char* MSG_SET_SPEED = "setSpeed";         // scene (speed); wGameHud -> ScenePlay
// The pre-battle strip and the level grid.
inline constexpr const char* MSG_CONFRIM_PLAY = "confrimPlay"; // (); bag warning's confirm -> wBattleReady, grid
inline constexpr const char* MSG_START_GAME = "startGame";     // (); -> wBattleReady, which posts "battle"
inline constexpr const char* MSG_CLICK_TOWER = "clickTower";   // scene (hero); wBattleReady's card tap

// Resource boxes and the shortage box's convert button, on the bus and as scene messages to
// the hub and the battle.
inline constexpr const char* MSG_GOLD = "gold";       // scene (); -> SceneLevelSelect: the mall's page 3
inline constexpr const char* MSG_DIAMOND = "diamond"; // scene (); -> SceneLevelSelect: the mall's page 1
inline constexpr const char* MSG_POWER = "power";     // scene (); -> SceneLevelSelect
inline constexpr const char* MSG_BUY_DIAMOND = "buyDiamond"; // the resource box's buy button

// Offers.
inline constexpr const char* MSG_FIRST_REWARD_CONFIRM = "firstRewarConfirm"; // (); wFirstReward's claim
inline constexpr const char* MSG_TIME_REWARD_BUY = "timeRewardBuy";          // (); wTimeReward's buy rows
inline constexpr const char* MSG_TIME_REWARD_STATE = "timeRewardState"; // (offers or nil); offer reply -> wTimeReward

// The message boxes' celebrations, played by every open box but the conversion offer.
inline constexpr const char* MSG_SHOW_LEVEL_UP = "showLevelUp";     // (); the upgrade window -> message boxes
inline constexpr const char* MSG_SHOW_NEW_VELKIN = "showNewVelKin"; // (); wMsgBoxItem, 4 stars up -> message boxes
// The hub.
inline constexpr const char* MSG_BATTLE_READY_CLOSE = "battleReadyClose"; // (); roster, hub's tap -> wMainMenu
inline constexpr const char* MSG_CLOSE_READY = "closeReady"; // (); wMainMenu's tap ends placing -> wTowerNew
// The hero windows.
inline constexpr const char* MSG_SELECT_TOWER = "selectTower"; // (hero or nil); roster card, picker -> roster, upgrades
inline constexpr const char* MSG_SELECT_MATERIAL = "selectMaterial"; // (list of heroes); picker -> upgrade windows
inline constexpr const char* MSG_SHOW_PANEL = "showPanel"; // (); nothing posts it -> wTowerNew shows its panel
inline constexpr const char* MSG_UPGRADE = "upgrade"; // (); the upgrade's confirm box -> upgrade windows
inline constexpr const char* MSG_SET_VISIBLE_SKILL_PANEL = "setVisibleSkillPanel"; // (flag); wMainMenu -> wMainHud

// The components.
inline constexpr const char* MSG_SORT_LIST = "sortList"; // (sort fields, "-" for largest first); cFilter -> hero lists
inline constexpr const char* MSG_SELECT_ITEM = "selectItem"; // (hero record, checked); cMaterial -> the hero picker
inline constexpr const char* MSG_DELETE_MATERIAL = "deleteMaterial"; // (1-based card position); cMaterialList

// Where a message travels.
enum class MsgRoute { Bus, Scene };

struct MsgException {
    const char* name;
    MsgRoute route;
    const char* reason;
};

// (a) Reaching outside the code or carried as data: the tutorial scripts and data tables name
// them, widgets are handed them as values (message-box buttons' and resource boxes' msgIds), or
// the platform bridge delivers them.
inline constexpr MsgException MSG_FROM_OUTSIDE[] = {
    {MSG_EXIT_GAME, MsgRoute::Bus, "the exit box's confirm button's msgId (SceneSplash)"},
    {MSG_CANCEL_EXIT_GAME, MsgRoute::Bus, "the exit box's back button's msgId (SceneSplash)"},
    {MSG_GOLD, MsgRoute::Scene, "the shortage box's convert button's and the gold box's msgId"},
    {MSG_DIAMOND, MsgRoute::Scene, "the shortage box's convert button's and the diamond box's msgId"},
    {MSG_POWER, MsgRoute::Scene, "the shortage box's convert button's msgId"},
    {MSG_BUY_DIAMOND, MsgRoute::Scene, "the resource box's buy button's msgId"},
    {MSG_REWARD_PREFIX, MsgRoute::Bus, "a prefix: the tutorial script's award type completes the name"},
    {MSG_CONFIRM_EXIT, MsgRoute::Bus, "the settings' exit box's confirm button's msgId (wSetting)"},
    {MSG_CONFIRM_PAY_FOR_LETTERY, MsgRoute::Bus, "the lottery confirm box's confirm button's msgId (pMallLottery)"},
    {MSG_BUY_DIAMOND, MsgRoute::Bus, "the lottery page's diamond box's msgId (wMall turns to its first tab)"},
    {MSG_LOADING_STEP, MsgRoute::Bus, "named in the game's constants; nothing posts it and wLoading does not hear it"},
    {MSG_CONFRIM_AGAIN, MsgRoute::Bus, "the bag warning box's confirm button's msgId (wGameLose)"},
    {MSG_CONFRIM_PLAY, MsgRoute::Bus, "the bag warning box's confirm button's msgId (wBattleReady)"},
    {MSG_START_GAME, MsgRoute::Bus, "heard by wBattleReady as the game has it; nothing posts it"},
    {MSG_UPGRADE, MsgRoute::Bus, "the upgrade's confirm box's confirm button's msgId (wUpgradeNew)"},
    {MSG_SHOW_PANEL, MsgRoute::Bus, "heard by wTowerNew; nothing in the game posts it (the roster's tests do)"},
};

// (b) Posted with no listener (or, for the next mission, heard with no poster), as the game has it.
inline constexpr MsgException MSG_UNHEARD[] = {
    {MSG_RSP_RADIS, MsgRoute::Bus, "the sweep's notice; nothing listens"},
    {MSG_STORY_END, MsgRoute::Bus, "the story's end; nothing listens"},
    {MSG_BACK_MAIN, MsgRoute::Bus, "the HTTP error box's button; nothing listens"},
    {MSG_DELETE_MATERIAL, MsgRoute::Bus, "the material list's tap; nothing listens"},
    {MSG_SET_ENERGY, MsgRoute::Bus, "the battle energy; the HUD does not show it"},
    {MSG_NEXT_MISSION, MsgRoute::Scene, "the battle scene's handler; no result window posts it"},
    {MSG_CLICK_TOWER, MsgRoute::Scene, "wBattleReady's card tap; the battle scene has no handler"},
    {MSG_OPTION_CLOSE, MsgRoute::Scene, "the update option stub's button; no scene handles it and it is dropped"},
};

} // namespace velkin
