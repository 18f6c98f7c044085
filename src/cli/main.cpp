// veltaro-cli: the core from the command line.
#include <cstdio>
#include <iostream>
#include <map>

#include "cli/Command.h"

namespace veltaro::cli {

namespace {
struct Entry {
    std::string usage;
    CommandFn fn;
};
std::map<std::string, Entry>& registry() {
    static std::map<std::string, Entry> commands;
    return commands;
}
} // namespace

CommandRegistrar::CommandRegistrar(const char* name, const char* usage, CommandFn fn) {
    registry()[name] = Entry{usage, std::move(fn)};
}

} // namespace veltaro::cli

int main(int argc, char** argv) {
    using namespace veltaro::cli;
    auto print_usage = [] {
        std::cerr << "usage:\n";
        for (auto& [name, e] : registry()) std::cerr << "  veltaro-cli " << e.usage << "\n";
    };
    if (argc < 2) { print_usage(); return 2; }
    auto it = registry().find(argv[1]);
    if (it == registry().end()) { print_usage(); return 2; }
    std::vector<std::string> args(argv + 2, argv + argc);
    try {
        return it->second.fn(args);
    } catch (const UsageError& e) {
        if (!e.what.empty()) std::cerr << e.what << "\n";
        std::cerr << "usage: veltaro-cli " << it->second.usage << "\n";
        return 2;
    }
}
