/*
 * Collects rows, refuses those that do not fit, and prints the table as JSON text. Each accepted
 * row is appended to a vector, while a map from (id, key) to position serves the lookups. Sorting
 * is done on a list of positions when the text is made, so the stored rows keep their insertion
 * order and the map stays valid.
 */
#include "Tables.h"

#include <algorithm>
#include <numeric>

namespace contentgen {

DataTable::DataTable(std::string file, std::vector<std::string> fields, std::vector<std::string> types)
    : m_file(std::move(file)), m_fields(std::move(fields)), m_types(std::move(types))
{
}

// Returns the column count when the name is unknown, so a caller must compare the result with a
// size before indexing.
std::size_t DataTable::column(const std::string& field) const
{
    const auto it = std::find(m_fields.begin(), m_fields.end(), field);
    return it == m_fields.end() ? m_fields.size() : std::size_t(it - m_fields.begin());
}

bool DataTable::add(Row row, std::string& error)
{
    const std::string where = m_file + " row " + std::to_string(row.id) +
                              (row.key.empty() ? std::string() : " \"" + row.key + "\"") + " (from " + row.origin +
                              ")";
    if (row.cells.size() != m_fields.size()) {
        error = where + ": " + std::to_string(row.cells.size()) + " cells for " + std::to_string(m_fields.size()) +
                " columns";
        return false;
    }
    const auto k = std::make_pair(row.id, row.key);
    if (m_index.count(k)) {
        if (m_unique) {
            error = where + ": duplicate id, first from " + m_rows[m_index[k]].origin;
            return false;
        }
    } else {
        // With uniqueness off, a repeated pair is stored but not indexed, so find keeps returning
        // the first row added.
        m_index[k] = m_rows.size();
    }
    m_rows.push_back(std::move(row));
    return true;
}

const DataTable::Row* DataTable::find(long long id, const std::string& key) const
{
    const auto it = m_index.find(std::make_pair(id, key));
    return it == m_index.end() ? nullptr : &m_rows[it->second];
}

std::string DataTable::cell(long long id, const std::string& field) const
{
    // No key is passed, so this reaches only rows whose key is empty.
    const Row* r = find(id);
    const std::size_t c = column(field);
    return r && c < r->cells.size() ? r->cells[c] : std::string();
}

std::string DataTable::text() const
{
    std::vector<std::size_t> order(m_rows.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    const bool textKeyed = !m_types.empty() && m_types[0] == "S";
    // Stability matters: without a text key, ids 5, 3, 5 come out as 3, 5, 5 with the two fives in
    // their added order.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (m_rows[a].id != m_rows[b].id)
            return m_rows[a].id < m_rows[b].id;
        return textKeyed && m_rows[a].key < m_rows[b].key;
    });
    std::string out = "{\n\"fields\": " + nlohmann::ordered_json(m_fields).dump() +
                      ",\n\"types\": " + nlohmann::ordered_json(m_types).dump() + ",\n\"values\": [";
    for (std::size_t i = 0; i < order.size(); ++i)
        out += std::string(i ? "," : "") + "\n " + nlohmann::ordered_json(m_rows[order[i]].cells).dump();
    return out + "\n]\n}\n";
}

} // namespace contentgen
