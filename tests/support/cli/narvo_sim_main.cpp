// narvo-sim: the simulated processor as a process of its own, for tests that run the whole editor.
// It prints one line per transport ("pty PATH", "tcp ADDR:PORT") and then "ready", serves until
// SIGTERM or SIGINT, and exits 0.

#include "model/ImageLayout.h"
#include "support/SimImageDump.h"
#include "support/SimMovingLevels.h"
#include "support/SimProcessor.h"
#include "support/SimPtyRunner.h"
#include "support/SimTcpRunner.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <pthread.h>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Printed to stdout for --help, and to stderr by Fail after every argument error.
constexpr std::string_view kUsage =
    "usage: narvo-sim [--tcp ADDR:PORT] [--pty] [options]\n"
    "  --tcp ADDR:PORT         serve TCP on this numeric IPv4 address (port 0: a free port)\n"
    "  --pty                   serve on a pseudo-terminal; its path is printed\n"
    "  --device-id N           device ID 0..255 (default 1)\n"
    "  --identity TEXT         identity reply (default \"Narvo V020 DSP 2x6\")\n"
    "  --locked PASSWORD       locked with this password (up to 4 characters)\n"
    "  --image FILE            current image: 928 raw bytes or a .prs preset file\n"
    "  --preset-name N=NAME    preset N (1..20) holds the current image under NAME; repeatable\n"
    "  --channel-name CH=HEX   channel CH (0 InA .. 7 Out6) of the current image is named by these\n"
    "                          bytes, in hex (up to 8, e.g. b5cdd2f4); repeatable\n"
    "  --plain-reply ack|echo|data|none  reply to value commands and keep-alives (default ack;\n"
    "                          echo: their own code, data: their own code and data)\n"
    "  --delay MS[-MS]         delay every reply (by a time drawn from the range for each)\n"
    "  --answer-twice          write every reply twice, the copy 5 ms after the reply (after\n"
    "                          --delay, which only the first copy waits)\n"
    "  --twice-gap MS[-MS]     with --answer-twice: the copy this long after the reply instead\n"
    "                          (a time drawn from the range for each copy)\n"
    "  --twice-chance P        with --answer-twice: only this share of the replies (0..1, e.g.\n"
    "                          0.33) goes out twice, drawn at random\n"
    "  --twice-seed N          the seed of that draw (default 1): the same replies each run\n"
    "  --late-reply HEX=MS     the reply to requests of this code (hex, e.g. 21) comes MS later\n"
    "  --late-once HEX=MS      the same for the first such reply only; the replies after it wait\n"
    "                          behind it (a processor that stalls once)\n"
    "  --late-number N         with --late-reply or --late-once: only the requests numbered N\n"
    "                          (first data byte, e.g. 18: the last chunk of each preset)\n"
    "  --late-lock MS          the first lock status reply of each session comes MS late; the\n"
    "                          replies after it wait behind it\n"
    "  --late-lock-aside MS    the same, but the replies after it go out meanwhile\n"
    "  --reply-from ID         answer with this device ID\n"
    "  --noise-every N         after every Nth reply, a lone 0x10 byte of line noise in a write of\n"
    "                          its own right behind it (ahead of its copy, if it has one)\n"
    "  --noise-bytes HEX       with --noise-every: these bytes instead (hex, e.g. 10 or 55aa10)\n"
    "  --trickle MS            answer nothing, send a stray byte every MS for 60 s after each request\n"
    "  --log FILE              write every received frame as a line of hex bytes\n"
    "  --trace FILE            write every received frame (\"<\") and every write of reply bytes or\n"
    "                          line noise (\">\") as a line: milliseconds since the start, the mark,\n"
    "                          hex bytes\n"
    "  --dump-image FILE       keep FILE holding the current image (928 raw bytes): written at the\n"
    "                          start and again whenever a request changes it, by rename\n"
    "  --moving-levels         the level meters move as with a programme playing (default: silence)\n";

// The whole text must be a decimal int within [min, max]. An empty string, trailing characters
// such as "12x", or a value out of range give nothing, because from_chars must stop exactly at the
// end of the text.
std::optional<int> ParseInt(std::string_view text, int min, int max) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max) {
        return std::nullopt;
    }
    return value;
}

// "MS" or "MS-MS": the least time and how much more may be drawn.
std::optional<std::pair<int, int>> ParseRange(std::string_view text) {
    // Without a dash, substr(0, npos) is the whole text. For "20-50" the result is {20, 30}. The
    // upper end is parsed with the lower end as its minimum, so "50-20" fails. Both ends stay
    // within 600000 ms, and "-5" fails because the part before the dash is empty.
    const size_t dash = text.find('-');
    const auto least = ParseInt(text.substr(0, dash), 0, 600000);
    if (!least) {
        return std::nullopt;
    }
    if (dash == std::string_view::npos) {
        return std::pair{*least, 0};
    }
    const auto most = ParseInt(text.substr(dash + 1), *least, 600000);
    if (!most) {
        return std::nullopt;
    }
    return std::pair{*least, *most - *least};
}

// Accepts either a raw image of exactly kImageSize bytes or a preset file. A file that cannot be
// opened, or one with another size and no FileIdentity header, gives nothing.
std::optional<UnitImage> ReadImageFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    UnitImage image{};
    if (bytes.size() == kImageSize) {
        std::copy(bytes.begin(), bytes.end(), image.begin());
        return image;
    }
    // A preset file: FileIdentity, then image bytes 2 to 915.
    const size_t bodyAt = FileIdentity.size();
    // The preset file must be at least header plus body long; any bytes after the body are
    // ignored. Only kBodyBytes from kBodyFirst on are filled, and the rest keeps the zeros of
    // image{}.
    if (bytes.size() >= bodyAt + layout::kBodyBytes &&
        std::equal(FileIdentity.begin(), FileIdentity.end(), bytes.begin())) {
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(bodyAt), layout::kBodyBytes,
                    image.begin() + layout::kBodyFirst);
        return image;
    }
    return std::nullopt;
}

// "b5cdd2f4" as its bytes; nothing for an odd count or a non-hex digit.
std::optional<std::string> ParseHexBytes(std::string_view hex) {
    // Each byte takes two digits, so an odd length cannot be split into bytes.
    if (hex.size() % 2 != 0) {
        return std::nullopt;
    }
    std::string bytes;
    for (size_t i = 0; i < hex.size(); i += 2) {
        unsigned value = 0;
        // Each pair must parse completely in base 16, so "g1" fails. "ff" gives 255, which is then
        // stored in one char.
        const auto [end, ec] = std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
        if (ec != std::errc() || end != hex.data() + i + 2) {
            return std::nullopt;
        }
        bytes += static_cast<char>(value);
    }
    return bytes;
}

// Writes upper-case hex with one space between bytes: {0x0A, 0xFF} gives "0A FF", and an empty
// frame gives an empty line.
std::string HexLine(const BSTM& frame) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string line;
    for (uint8_t b : frame) {
        if (!line.empty()) {
            line += ' ';
        }
        line += kDigits[b >> 4];
        line += kDigits[b & 0x0F];
    }
    return line;
}

// Holds everything parsed from the command line. main applies it only after the whole parse has
// succeeded.
struct Settings {
    std::optional<std::pair<std::string, uint16_t>> tcp;
    bool pty = false;
    bool movingLevels = false;
    std::string logPath;
    std::string tracePath;
    std::string dumpPath;
    std::string imagePath;
    std::vector<std::pair<int, std::string>> presetNames;
    std::vector<std::pair<int, std::string>> channelNames;
    std::optional<std::string> password;
    SimOptions options;
    SimFaults faults;
};

// Prints the message, then the usage, to stderr. It returns 2 so a caller can hand it straight
// back as the exit code.
int Fail(std::string_view message) {
    std::fprintf(stderr, "narvo-sim: %.*s\n%.*s", static_cast<int>(message.size()), message.data(),
                 static_cast<int>(kUsage.size()), kUsage.data());
    return 2;
}

// Returns an exit code when the arguments end the run (help or an error).
std::optional<int> ParseArgs(int argc, char** argv, Settings& s) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // next consumes the following argument by advancing i, so the loop does not visit it
        // again. At the end of argv it gives nothing.
        const auto next = [&]() -> std::optional<std::string_view> {
            if (i + 1 >= argc) {
                return std::nullopt;
            }
            return std::string_view(argv[++i]);
        };
        // Options that take no value are handled before next() is called, so they never use up the
        // argument that follows.
        if (arg == "--help" || arg == "-h") {
            std::fwrite(kUsage.data(), 1, kUsage.size(), stdout);
            return 0;
        }
        if (arg == "--pty") {
            s.pty = true;
            continue;
        }
        if (arg == "--moving-levels") {
            s.movingLevels = true;
            continue;
        }
        if (arg == "--answer-twice") {
            s.faults.answerTwice = true;
            continue;
        }
        // Every remaining option takes a value, which is fetched before the option is recognised.
        // An option given as the last argument fails here with "needs a value".
        const auto value = next();
        if (!value) {
            return Fail(std::string(arg) + " needs a value");
        }
        if (arg == "--tcp") {
            const size_t colon = value->rfind(':');
            const auto port =
                colon == std::string_view::npos ? std::nullopt : ParseInt(value->substr(colon + 1), 0, 65535);
            if (!port) {
                return Fail("--tcp takes ADDR:PORT");
            }
            s.tcp.emplace(std::string(value->substr(0, colon)), static_cast<uint16_t>(*port));
        } else if (arg == "--device-id" || arg == "--reply-from") {
            const auto id = ParseInt(*value, 0, 255);
            if (!id) {
                return Fail(std::string(arg) + " takes 0..255");
            }
            if (arg == "--device-id") {
                s.options.deviceId = static_cast<uint8_t>(*id);
            } else {
                s.faults.replyFromId = static_cast<uint8_t>(*id);
            }
        } else if (arg == "--identity") {
            s.options.identity = std::string(*value);
        } else if (arg == "--locked") {
            if (value->size() > SimProcessor::kPasswordBytes) {
                return Fail("--locked takes up to 4 characters");
            }
            s.password = std::string(*value);
        } else if (arg == "--image") {
            s.imagePath = std::string(*value);
        } else if (arg == "--preset-name") {
            const size_t eq = value->find('=');
            const auto n = eq == std::string_view::npos
                               ? std::nullopt
                               : ParseInt(value->substr(0, eq), 1, SimProcessor::kPresetCount);
            if (!n) {
                return Fail("--preset-name takes N=NAME with N 1..20");
            }
            s.presetNames.emplace_back(*n, std::string(value->substr(eq + 1)));
        } else if (arg == "--channel-name") {
            const size_t eq = value->find('=');
            const auto ch =
                eq == std::string_view::npos ? std::nullopt : ParseInt(value->substr(0, eq), 0, 7);
            // The name bytes are parsed only when the channel part was valid. At most
            // kChannelNameBytes bytes are accepted, so a shorter name is allowed.
            const auto bytes = ch ? ParseHexBytes(value->substr(eq + 1)) : std::nullopt;
            if (!bytes || bytes->size() > layout::kChannelNameBytes) {
                return Fail("--channel-name takes CH=HEX with CH 0..7 and up to 8 bytes");
            }
            s.channelNames.emplace_back(*ch, *bytes);
        } else if (arg == "--plain-reply") {
            if (*value == "ack") {
                s.options.plainReply = PlainReply::Ack;
            } else if (*value == "echo") {
                s.options.plainReply = PlainReply::Echo;
            } else if (*value == "data") {
                s.options.plainReply = PlainReply::Data;
            } else if (*value == "none") {
                s.options.plainReply = PlainReply::None;
            } else {
                return Fail("--plain-reply takes ack, echo, data or none");
            }
        } else if (arg == "--delay") {
            const auto ms = ParseRange(*value);
            if (!ms) {
                return Fail("--delay takes milliseconds, or a range of them");
            }
            s.faults.delay = std::chrono::milliseconds(ms->first);
            s.faults.delaySpread = std::chrono::milliseconds(ms->second);
        } else if (arg == "--late-reply" || arg == "--late-once") {
            const size_t eq = value->find('=');
            // The code must be exactly one hex byte. "21=300" gives code 0x21, 300 ms late.
            // "2=300" fails on its odd digit count, and "2100=300" because it is two bytes.
            const auto code =
                eq == std::string_view::npos ? std::nullopt : ParseHexBytes(value->substr(0, eq));
            const auto ms = code ? ParseInt(value->substr(eq + 1), 0, 600000) : std::nullopt;
            if (!ms || code->size() != 1) {
                return Fail(std::string(arg) + " takes HEX=MS, one code byte in hex");
            }
            s.faults.lateCommand = static_cast<uint8_t>(code->front());
            s.faults.lateBy = std::chrono::milliseconds(*ms);
            // Both options write the same fields, so when both are given the last one wins.
            s.faults.lateOnce = arg == "--late-once";
        } else if (arg == "--late-number") {
            const auto number = ParseInt(*value, 0, 255);
            if (!number) {
                return Fail("--late-number takes a number from 0 to 255");
            }
            s.faults.lateNumber = static_cast<uint8_t>(*number);
        } else if (arg == "--twice-chance") {
            double chance = -1;
            // The negated test also rejects NaN, for which both comparisons are false.
            const auto [end, ec] = std::from_chars(value->data(), value->data() + value->size(), chance);
            if (ec != std::errc() || end != value->data() + value->size() ||
                !(chance >= 0.0 && chance <= 1.0)) {
                return Fail("--twice-chance takes a share from 0 to 1");
            }
            s.faults.twiceChance = chance;
        } else if (arg == "--twice-seed") {
            const auto seed = ParseInt(*value, 1, 1 << 30);
            if (!seed) {
                return Fail("--twice-seed takes a number from 1");
            }
            s.faults.twiceSeed = static_cast<uint32_t>(*seed);
        } else if (arg == "--twice-gap") {
            const auto ms = ParseRange(*value);
            if (!ms) {
                return Fail("--twice-gap takes milliseconds, or a range of them");
            }
            // Sets the general gap of the faults, which also spaces the writes of a split reply
            // and the unsolicited frames, not only the copies.
            s.faults.gap = std::chrono::milliseconds(ms->first);
            s.faults.gapSpread = std::chrono::milliseconds(ms->second);
        } else if (arg == "--late-lock" || arg == "--late-lock-aside") {
            const auto ms = ParseInt(*value, 1, 600000);
            if (!ms) {
                return Fail(std::string(arg) + " takes milliseconds");
            }
            s.options.lateLockAnswer = std::chrono::milliseconds(*ms);
            // Either option sets the delay, and only --late-lock-aside sets lateLockAside. When
            // both are given, the last one wins.
            s.options.lateLockAside = arg == "--late-lock-aside";
        } else if (arg == "--noise-every") {
            const auto n = ParseInt(*value, 1, 1000000);
            if (!n) {
                return Fail("--noise-every takes a number from 1");
            }
            s.faults.noiseEvery = *n;
        } else if (arg == "--noise-bytes") {
            const auto bytes = ParseHexBytes(*value);
            if (!bytes || bytes->empty()) {
                return Fail("--noise-bytes takes one or more bytes in hex");
            }
            s.faults.noiseBytes.assign(bytes->begin(), bytes->end());
        } else if (arg == "--trickle") {
            const auto ms = ParseInt(*value, 1, 60000);
            if (!ms) {
                return Fail("--trickle takes milliseconds");
            }
            s.faults.trickleEvery = std::chrono::milliseconds(*ms);
            // Enough bytes to fill 60 s, by integer division: 500 ms gives 120 bytes, and 60000 ms
            // gives one.
            s.faults.trickleBytes = 60000 / *ms;
        } else if (arg == "--log") {
            s.logPath = std::string(*value);
        } else if (arg == "--trace") {
            s.tracePath = std::string(*value);
        } else if (arg == "--dump-image") {
            s.dumpPath = std::string(*value);
        } else {
            return Fail("unknown option " + std::string(arg));
        }
    }
    // At least one transport must be chosen, or there would be nothing to serve.
    if (!s.tcp && !s.pty) {
        return Fail("give --tcp, --pty or both");
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    Settings settings;
    if (const auto code = ParseArgs(argc, argv, settings)) {
        return *code;
    }

    // Block the stop signals before any thread starts, so that only sigwait below sees them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    // Threads started later inherit this mask, so SIGTERM and SIGINT stay pending for sigwait
    // instead of ending the process.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    SimProcessor sim(settings.options);
    sim.SetFaults(settings.faults);
    if (!settings.imagePath.empty()) {
        const auto image = ReadImageFile(settings.imagePath);
        if (!image) {
            return Fail("cannot read an image from " + settings.imagePath);
        }
        sim.LoadImage(*image);
    }
    // Names are written into a copy of the current image, which already reflects --image, and the
    // copy is then loaded back once. Each name field is zeroed first, so a 2-byte name is followed
    // by zeros and no old bytes remain.
    if (!settings.channelNames.empty()) {
        UnitImage image = sim.Image();
        for (const auto& [ch, name] : settings.channelNames) {
            const auto at = image.begin() + static_cast<std::ptrdiff_t>(layout::NameOffset(ch));
            std::fill_n(at, layout::kChannelNameBytes, uint8_t{0});
            std::copy(name.begin(), name.end(), at);
        }
        sim.LoadImage(image);
    }
    // Each named preset stores the image as it stands after --image and --channel-name, so every
    // named preset holds that same image.
    for (const auto& [preset, name] : settings.presetNames) {
        sim.StorePreset(preset, sim.Image());
        sim.SetPresetName(preset, name);
    }
    if (settings.password) {
        sim.SetLockPassword(*settings.password);
    }

    std::ofstream log;
    // Serialises lines written to the log and trace files, so two observer calls never interleave
    // within one line.
    std::mutex logMutex;
    if (!settings.logPath.empty()) {
        log.open(settings.logPath, std::ios::out | std::ios::trunc);
        if (!log) {
            return Fail("cannot write " + settings.logPath);
        }
    }
    std::ofstream trace;
    const auto traceStart = std::chrono::steady_clock::now();
    // Each line holds the milliseconds since start with three decimals, the mark, and the hex
    // bytes. Every line is flushed, so the file is current while the process still runs.
    const auto traceLine = [&](char mark, const BSTM& bytes) {
        const std::chrono::duration<double, std::milli> at = std::chrono::steady_clock::now() - traceStart;
        std::lock_guard lock(logMutex);
        trace << std::fixed << std::setprecision(3) << at.count() << ' ' << mark << ' ' << HexLine(bytes)
              << '\n'
              << std::flush;
    };
    if (!settings.tracePath.empty()) {
        trace.open(settings.tracePath, std::ios::out | std::ios::trunc);
        if (!trace) {
            return Fail("cannot write " + settings.tracePath);
        }
        sim.SetWriteObserver([&](const BSTM& bytes) { traceLine('>', bytes); });
    }
    std::optional<SimImageDump> dump;
    if (!settings.dumpPath.empty()) {
        // The starting image is written at once, so FILE already exists before "ready" is printed.
        dump.emplace(settings.dumpPath);
        if (!dump->Update(sim.Image())) {
            return Fail("cannot write the image: " + dump->Error());
        }
    }
    if (log.is_open() || trace.is_open() || dump) {
        // Called after the frame has been applied and before it is answered, so the file already
        // holds a change when the editor hears that it was taken.
        sim.SetFrameObserver([&](const BSTM& frame) {
            if (log.is_open()) {
                std::lock_guard lock(logMutex);
                log << HexLine(frame) << '\n' << std::flush;
            }
            if (trace.is_open()) {
                traceLine('<', frame);
            }
            // A failed dump write is only reported on stderr; serving goes on.
            if (dump && !dump->Update(sim.Image())) {
                std::fprintf(stderr, "narvo-sim: cannot write the image: %s\n", dump->Error().c_str());
            }
        });
    }

    std::unique_ptr<SimPtyRunner> pty;
    std::unique_ptr<SimTcpRunner> tcp;
    if (settings.pty) {
        pty = std::make_unique<SimPtyRunner>(sim);
        if (!pty->Start()) {
            std::fprintf(stderr, "narvo-sim: cannot open a pseudo-terminal\n");
            return 1;
        }
        // stdout is flushed only after "ready" below, so a reader sees this line no later than
        // "ready".
        std::printf("pty %s\n", pty->SlavePath().c_str());
    }
    if (settings.tcp) {
        tcp = std::make_unique<SimTcpRunner>(sim, settings.tcp->first, settings.tcp->second);
        if (!tcp->Start()) {
            std::fprintf(stderr, "narvo-sim: cannot listen on %s: %s\n", settings.tcp->first.c_str(),
                         tcp->Error().c_str());
            return 1;
        }
        // Port() is the port actually bound, so with port 0 this line tells which free port was
        // picked.
        std::printf("tcp %s:%u\n", tcp->Address().c_str(), static_cast<unsigned>(tcp->Port()));
    }
    // The levels change every 50 ms, as often as an editor asks for them.
    std::mutex stopMutex;
    std::condition_variable stopChanged;
    bool stopping = false;
    std::thread levelMover;
    if (settings.movingLevels) {
        levelMover = std::thread([&] {
            const auto start = std::chrono::steady_clock::now();
            // The lock is held while the levels are set and is released only inside wait_for, so
            // stopping is always read under the mutex.
            std::unique_lock lock(stopMutex);
            while (!stopping) {
                const SimLevels now = MovingLevelsAt(
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
                sim.SetLevels(now.levels, now.activityMask);
                // The predicate form wakes as soon as main sets stopping and notifies, so the
                // thread ends without waiting out the 50 ms.
                stopChanged.wait_for(lock, std::chrono::milliseconds(50), [&] { return stopping; });
            }
        });
    }

    // "ready" comes after every transport line and is followed by a flush, so a reader that waits
    // for it has already received all of them.
    std::printf("ready\n");
    std::fflush(stdout);

    int signal = 0;
    // Blocks the main thread until SIGTERM or SIGINT arrives. The signal number is not used,
    // because both end the run the same way.
    sigwait(&stopSignals, &signal);
    // The level thread is stopped first, then the TCP runner, whose Stop joins its thread, and
    // then the pty runner.
    if (levelMover.joinable()) {
        {
            std::lock_guard lock(stopMutex);
            stopping = true;
        }
        stopChanged.notify_all();
        levelMover.join();
    }
    if (tcp) {
        tcp->Stop();
    }
    if (pty) {
        pty->Stop();
    }
    // Clears the frame observer, which captures log, trace and dump by reference. These locals are
    // destroyed before sim, which was declared ahead of them.
    sim.SetFrameObserver(nullptr);
    return 0;
}
