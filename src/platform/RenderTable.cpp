/*
 * Keeps the one process-wide render table; each set replaces it whole and raises the generation,
 * even for an equal table.
 */
#include "platform/RenderTable.h"

namespace plat::renderManager {

namespace {
RenderTable g_table;
std::uint64_t g_generation = 0;
} // namespace

void setRenderTable(RenderTable table)
{
    g_table = std::move(table);
    ++g_generation;
}

const RenderTable& renderTable()
{
    return g_table;
}

std::uint64_t generation()
{
    return g_generation;
}

} // namespace plat::renderManager
