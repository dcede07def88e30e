/*
 * Answers --help and --version on the terminal and refuses every other argument with a short usage
 * and exit code 2; it gives no answer only when no arguments are given.
 */
#include "app/CommandLine.h"

#include "model/ValueCodes.h"

#include <string_view>

namespace {

constexpr std::string_view kUsage = "Usage: narvo-editor [--help | --version]\n";

constexpr std::string_view kHelp =
    "The desktop editor for the Narvo digital loudspeaker processor.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Without an argument the editor starts; it needs a display. It looks for a processor on USB,\n"
    "then at the network address of the connect window (menu Setting ID/IP), then on the serial\n"
    "ports. NARVO_SERIAL_PORTS chooses the serial ports: a colon-separated list of device paths,\n"
    "or empty for none.\n";

// Writes exactly size bytes, so string_views need no terminating zero.
void Put(std::FILE* to, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), to);
}

} // namespace

std::optional<int> AnswerCommandLine(int argc, const char* const* argv, std::FILE* out, std::FILE* err) {
    if (argc <= 1) {
        return std::nullopt;
    }
    const std::string_view first = argv[1];
    if (argc == 2 && first == "--help") {
        Put(out, kUsage);
        Put(out, kHelp);
        return 0;
    }
    if (argc == 2 && first == "--version") {
        Put(out, TitleText);
        Put(out, " ");
        Put(out, VersionText);
        Put(out, "\n");
        return 0;
    }
    // The only way to reach this line with a valid first argument is to pass extra words, for
    // example "--help x", and then argv[2] ("x") is the one named.
    const std::string_view refused = (first == "--help" || first == "--version") ? argv[2] : first;
    Put(err, "narvo-editor: unknown argument '");
    Put(err, refused);
    Put(err, "'\n");
    Put(err, kUsage);
    return 2;
}
