// princess-content-check: checks a content folder against the names the game asks for (one a
// line on standard input, as content/catalogue.py --game prints them), with the limits and the
// decoders the game uses. One line per problem on standard output; exit 0 when there is none, 1
// when there are, 2 on a usage mistake.

#include "ContentCheck.h"
#include "ScopedEnvironment.h"

#include "engine/app/Engine.h"

#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 3 || std::string(argv[1]) != "--content") {
        std::cerr << "usage: princess-content-check --content DIR < names\n";
        return 2;
    }
    const std::string dir = argv[2];
    if (!std::filesystem::is_directory(dir)) {
        std::cerr << "princess-content-check: " << dir << " is not a folder\n";
        return 2;
    }
    std::vector<std::string> names;
    for (std::string line; std::getline(std::cin, line);)
        if (!line.empty())
            names.push_back(line);

    // The reasons are read from the engine's log; on the terminal only the report is wanted.
    ScopedEnvironment quiet("PRINCESS_QUIET", "1");
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() /
                                          ("princess-content-check-" + std::to_string(::getpid()));
    engine::Engine::Config config;
    config.contentDir = dir;
    config.writableDir = scratch.string();
    size_t problems = 0, files = 0;
    {
        engine::Engine engine(std::move(config));
        ContentCheck check(engine);
        check.check(names);
        for (const ContentCheck::Problem& problem : check.problems())
            std::cout << problem.text() << "\n";
        problems = check.problems().size();
        files = check.filesChecked();
    }
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    std::cout << "content check: " << files << " files, " << problems
              << (problems == 1 ? " problem" : " problems") << "\n";
    return problems == 0 ? 0 : 1;
}
