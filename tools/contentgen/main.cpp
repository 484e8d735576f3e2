#include "Generator.h"
#include "platform/FileSystem.h"

#include <iostream>

// contentgen DESCRIPTION.json ROOT: writes the content a description names under ROOT.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: contentgen DESCRIPTION.json ROOT\n";
        return 2;
    }
    auto text = plat::fs::readFile(argv[1]);
    if (!text) {
        std::cerr << "contentgen: cannot read " << argv[1] << "\n";
        return 1;
    }
    auto description = nlohmann::ordered_json::parse(*text, nullptr, false);
    if (description.is_discarded()) {
        std::cerr << "contentgen: " << argv[1] << " is not JSON\n";
        return 1;
    }
    contentgen::Generator generator(argv[2]);
    if (!generator.run(description)) {
        std::cerr << "contentgen: " << generator.error() << "\n";
        return 1;
    }
    std::cout << "contentgen: " << generator.written().size() << " files under " << argv[2] << "\n";
    return 0;
}
