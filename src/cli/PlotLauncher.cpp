// veltaro-cli plot: drawing needs Qt's widgets, which take a good part of a
// command's start to load. They live in a program of their own that this
// command becomes, so every other command starts without them.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <unistd.h>

#include "cli/Command.h"
#include "cli/PlotUsage.h"

namespace veltaro::cli {

namespace {

// The drawing program beside this one: <prefix>/libexec/veltaro/veltaro-plot
// for <prefix>/bin/veltaro-cli, in the build tree as in an installation.
std::filesystem::path plot_program() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::filesystem::path bin = ec ? std::filesystem::path(".") : self.parent_path();
    return bin.parent_path() / "libexec" / "veltaro" / "veltaro-plot";
}

int launch_plot(const std::vector<std::string>& args) {
    const std::string program = plot_program().string();
    std::vector<char*> argv;
    std::string name = "veltaro-plot";
    argv.push_back(name.data());
    std::vector<std::string> own(args);
    for (std::string& a : own) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::cout.flush();
    execv(program.c_str(), argv.data());
    // Only reached when the program could not be started.
    std::cerr << "cannot draw: " << program << ": " << std::strerror(errno) << "\n";
    return 1;
}

const CommandRegistrar registrar("plot", plot_usage(), launch_plot);

} // namespace

} // namespace veltaro::cli
