#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The writer's side of the patch stream, for the release tooling and the tests: records in
// their byte form and the zlib stream around them.
namespace velkin::patch_stream {

// A write record: path length, path, op ("+" unless given), data length, data.
std::string writeRecord(std::string_view path, std::string_view data, char op = '+');
// A delete record: path length, path, "-".
std::string deleteRecord(std::string_view path);
// Little-endian 32-bit number, as the records carry their lengths.
std::string le32(std::uint32_t n);
// The bytes as one zlib stream (gzip framing when asked).
std::string deflate(std::string_view raw, int level = 6, bool gzip = false);

} // namespace velkin::patch_stream
