#pragma once

#include <cstddef>
#include <string>

// Generated data files in the module form that stress the reader's bookkeeping, with a
// literal-form file of the same size to compare them with. Shared by the tests and the data
// benchmark.
namespace testing_support {

// `local t0 = {}`, `local t1 = {t0, t0}`, ... `return tN`: a file of a few hundred bytes whose
// value, written out, has about 2^(N+1) entries.
inline std::string sharedChainFile(int last)
{
    std::string out = "local t0 = {}\n";
    for (int i = 1; i <= last; ++i) {
        std::string prev = "t" + std::to_string(i - 1);
        out += "local t" + std::to_string(i) + " = {" + prev + ", " + prev + "}\n";
    }
    return out + "return t" + std::to_string(last) + "\n";
}

// One table holding `tables` empty tables, stored `stores` times into the first `slots`
// positions of another, in turn. With a slot per store the value stands for stores × tables
// entries, which is past the reader's cap; a few slots keep it under.
inline std::string manyStoresOfABigTableFile(int tables, int stores, int slots)
{
    std::string out = "local big = {";
    out.reserve(static_cast<std::size_t>(tables) * 3 + static_cast<std::size_t>(stores) * 16 + 64);
    for (int i = 0; i < tables; ++i)
        out += i ? ",{}" : "{}";
    out += "}\nlocal holder = {}\n";
    for (int i = 1; i <= stores; ++i)
        out += "holder[" + std::to_string((i - 1) % slots + 1) + "] = big\n";
    return out + "return holder\n";
}

// `bindings` bound tables, each stored once into the returned one.
inline std::string manyBindingsFile(int bindings)
{
    std::string out = "local root = {}\n";
    for (int i = 0; i < bindings; ++i)
        out += "local t" + std::to_string(i) + " = {n = " + std::to_string(i) + "}\n";
    for (int i = 0; i < bindings; ++i)
        out += "root[" + std::to_string(i + 1) + "] = t" + std::to_string(i) + "\n";
    return out + "return root\n";
}

// A literal-form file of about `bytes` bytes: a list of small records.
inline std::string flatFileOfSize(std::size_t bytes)
{
    std::string out = "return {\n";
    out.reserve(bytes + 32);
    for (int i = 0; out.size() < bytes; ++i)
        out += "{n = " + std::to_string(i) + ", k = {}},\n";
    return out + "}\n";
}

} // namespace testing_support
