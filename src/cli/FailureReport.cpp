// Every subcommand's failures end the same way: exit 1 and a message, never
// an abort that leaves the user a core dump instead of a reason.
#include <exception>
#include <iostream>
#include <new>

#include "cli/Command.h"
#include "core/Error.h"

namespace veltaro::cli {

int report_failures(const std::string& activity, const std::function<int()>& work) {
    try {
        return work();
    } catch (const VeltaroError& e) {
        std::cerr << e.what() << "\n";
    } catch (const std::bad_alloc&) {
        std::cerr << "not enough memory to " << activity << "\n";
    } catch (const std::exception& e) {
        std::cerr << "cannot " << activity << ": " << e.what() << "\n";
    }
    return 1;
}

} // namespace veltaro::cli
