/*
 * Reads and parses the description, runs the generator on it, then saves the report lines if a
 * path was given. Each step that fails prints a message and ends the run with 1, while a wrong
 * argument count gives 2. The report is written after the generator succeeds, so a failed
 * generation writes none.
 */
#include "Generator.h"
#include "platform/FileSystem.h"

#include <fstream>
#include <iostream>

// contentgen DESCRIPTION.json ROOT [REPORT]: writes the content a description names under ROOT,
// and what the run reports (placeholder rows, balance figures) to REPORT when given.
int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::cerr << "usage: contentgen DESCRIPTION.json ROOT [REPORT]\n";
        return 2;
    }
    auto text = plat::fs::readFile(argv[1]);
    if (!text) {
        std::cerr << "contentgen: cannot read " << argv[1] << "\n";
        return 1;
    }
    // With exceptions off, bad JSON comes back as a discarded value, which has to be tested before
    // use.
    auto description = nlohmann::ordered_json::parse(*text, nullptr, false);
    if (description.is_discarded()) {
        std::cerr << "contentgen: " << argv[1] << " is not JSON\n";
        return 1;
    }
    const std::string path = argv[1];
    // The generator also gets the description's directory: data/a.json gives data, and a bare
    // a.json gives a dot.
    const auto slash = path.rfind('/');
    contentgen::Generator generator(argv[2], slash == std::string::npos ? std::string(".") : path.substr(0, slash));
    if (!generator.run(description)) {
        std::cerr << "contentgen: " << generator.error() << "\n";
        return 1;
    }
    if (argc == 4) {
        std::string report;
        for (const std::string& line : generator.report())
            report += line + "\n";
        std::string error;
        if (!plat::fs::writeFileAtomic(argv[3], report, &error)) {
            std::cerr << "contentgen: cannot write " << argv[3] << " " << error << "\n";
            return 1;
        }
    }
    std::cout << "contentgen: " << generator.written().size() << " files under " << argv[2] << "\n";
    return 0;
}
