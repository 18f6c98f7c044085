// veltaro-cli: the core from the command line.
#include <csignal>
#include <cstdio>
#include <exception>
#include <iostream>
#include <map>
#include <new>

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

CommandRegistrar::CommandRegistrar(const char* name, std::string usage, CommandFn fn) {
    registry()[name] = Entry{std::move(usage), std::move(fn)};
}

} // namespace veltaro::cli

int main(int argc, char** argv) {
    using namespace veltaro::cli;
    // Past a file-size limit (ulimit -f) a write then fails with EFBIG and is
    // reported like a full disk, instead of the signal ending the program
    // halfway through with temporary files left behind.
    std::signal(SIGXFSZ, SIG_IGN);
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
    } catch (const std::bad_alloc&) {
        // Outside a subcommand's own report (while its arguments are read).
        std::cerr << "veltaro-cli: not enough memory\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "veltaro-cli: " << e.what() << "\n";
        return 1;
    }
}
