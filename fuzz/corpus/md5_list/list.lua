return {
    ["games/r/cfg/a.json"] = "0cc175b9c0f1b6a831c399e269772661",
    ["fonts/main.ttf"] = "92EB5FFEE6AE2FEC3AD71C777531578F",
}
