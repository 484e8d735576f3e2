#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tmxwriter {

// Writes map files for tests and the tile-map demo: cell data of gids in each of the
// file's encodings.
enum class Encoding { Plain, Csv, Base64, Zlib, Gzip };

std::string base64(const std::string& bytes);
std::string littleEndian(const std::vector<std::uint32_t>& gids);
std::string zlibBytes(const std::string& bytes, bool gzip);
// A <data> element holding the gids.
std::string dataElement(const std::vector<std::uint32_t>& gids, Encoding encoding);
// A whole map text: a width × height map of 32-px cells, the given inside.
std::string mapText(int width, int height, const std::string& inside);

} // namespace tmxwriter
