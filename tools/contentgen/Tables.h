#pragma once

#include <nlohmann/json.hpp>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace contentgen {

// One data table in the game's file form ("fields", "types", "values" of text cells), built row
// by row. Rows are written sorted by id; rows of one id keep the order they were added in (the
// step order of a story, the view order of a view set). A table keyed by a text (the text
// styles) has id 0 on every row and sorts by its key.
class DataTable {
public:
    DataTable(std::string file, std::vector<std::string> fields, std::vector<std::string> types);

    const std::string& file() const { return m_file; }
    const std::vector<std::string>& fields() const { return m_fields; }
    std::size_t column(const std::string& field) const;

    // Refuse a second row with the same (id, key); `key` is the second key column of a two-level
    // table or the text key of a text-keyed table, empty for one-level tables.
    void setUnique(bool unique) { m_unique = unique; }

    struct Row {
        long long id = 0;
        std::string key;
        std::vector<std::string> cells;
        std::string origin; // the description file and entry the row came from
    };
    // False when the row breaks uniqueness or has the wrong number of cells; `error` says why,
    // naming the table, the row and where it came from.
    [[nodiscard]] bool add(Row row, std::string& error);
    const std::vector<Row>& rows() const { return m_rows; }
    const Row* find(long long id, const std::string& key = std::string()) const;
    // The cell of a row by column name, "" when the row or column is missing.
    std::string cell(long long id, const std::string& field) const;

    // The file text: one row per line, sorted by id (then key for text-keyed tables), stable.
    std::string text() const;

private:
    std::string m_file;
    std::vector<std::string> m_fields, m_types;
    bool m_unique = true;
    std::vector<Row> m_rows;
    std::map<std::pair<long long, std::string>, std::size_t> m_index;
};

} // namespace contentgen
