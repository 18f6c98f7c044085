/*
 * Sorts the window program's arguments into an action, a file and an error text, leaving any
 * printing or exiting to the caller. Unknown options and surplus files are judged only after the
 * loop.
 */
#include "core/CommandLine.h"

namespace veltaro {

const char* const COMMAND_LINE_USAGE =
    "usage: veltaro [FILE]\n"
    "Opens the window; with FILE (CSV, Excel workbook or JETI log) that file is loaded at once.\n"
    "  --help     this text\n"
    "  --version  the version\n";

CommandLine parse_command_line(const std::vector<std::string>& args) {
    CommandLine out;
    std::vector<std::string> files;
    std::string unknown;
    bool options_ended = false;
    for (const std::string& arg : args) {
        // A lone "-" counts as a file, and after "--" so does every argument, even --help.
        bool is_option = !options_ended && arg.size() > 1 && arg[0] == '-';
        if (!is_option) {
            files.push_back(arg);
        } else if (arg == "--") {
            options_ended = true;
        } else if (arg == "--help" || arg == "-h") {
            // Returning at once lets help win over an unknown option seen earlier.
            out.action = CommandLine::Action::Help;
            return out;
        } else if (arg == "--version") {
            out.action = CommandLine::Action::Version;
            return out;
        } else if (unknown.empty()) {
            unknown = arg;
        }
    }
    // An unknown option is reported ahead of surplus files: -x a b gives "unknown option: -x".
    if (!unknown.empty()) {
        out.action = CommandLine::Action::UsageError;
        out.error = "unknown option: " + unknown;
    } else if (files.size() > 1) {
        out.action = CommandLine::Action::UsageError;
        out.error = "only one FILE can be opened";
    } else if (!files.empty()) {
        out.file = files.front();
    }
    return out;
}

} // namespace veltaro
