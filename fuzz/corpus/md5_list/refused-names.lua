return {
    ["../outside.txt"] = "0cc175b9c0f1b6a831c399e269772661",
    ["/etc/passwd"] = "0cc175b9c0f1b6a831c399e269772661",
    ["a/b.md5"] = "0cc175b9c0f1b6a831c399e269772661",
    [7] = "x",
    ok = 3,
}
