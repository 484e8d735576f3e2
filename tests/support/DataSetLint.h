#pragma once

#include <string>
#include <vector>

namespace testing_support {

// Checks the data tables the registry holds (after gfInitAllDataTable) as the game and the local
// server will read them: every fixed id the code names, every cross-reference between tables,
// every file a row names (under the working directory), and the authoring rules the readers
// rely on. Each problem names the table, the row and the column: "Store row 5 column Limit: ...".
std::vector<std::string> lintDataSet();

} // namespace testing_support
