// The processor keeps names and passwords as 8-bit text in the code page of the interface language
// (Windows-1252 for English, GBK for Chinese). glibc iconv does the conversion; every call opens
// its own descriptor, so concurrent callers never share iconv state, and only the code page name
// is shared, behind a mutex.

#include "platform/CodePage.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <iconv.h>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace {

// UTF-32LE is spelled out byte by byte on both sides, so the host byte order never matters.
constexpr const char* kWideCharset = "UTF-32LE";
constexpr char32_t kReplacementChar = 0xFFFD;

std::mutex& CodePageMutex() {
    static std::mutex m;
    return m;
}

std::string& CodePageName() {
    static std::string name = "WINDOWS-1252";
    return name;
}

class IconvHandle {
public:
    IconvHandle(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~IconvHandle() {
        if (IsOpen()) {
            iconv_close(m_cd);
        }
    }
    IconvHandle(const IconvHandle&) = delete;
    IconvHandle& operator=(const IconvHandle&) = delete;

    bool IsOpen() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    iconv_t Get() const { return m_cd; }

private:
    iconv_t m_cd;
};

void AppendUtf32Le(std::string& out, char32_t c) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<char>((static_cast<uint32_t>(c) >> shift) & 0xFF));
    }
}

char32_t ReadUtf32Le(const char* p) {
    uint32_t c = 0;
    for (int i = 3; i >= 0; --i) {
        c = (c << 8) | static_cast<uint8_t>(p[i]);
    }
    return static_cast<char32_t>(c);
}

// UTF-16 to code points; a lone surrogate has no code point and stays as 0xFFFFFFFF, which no
// code page can encode.
std::vector<char32_t> DecodeUtf16(std::u16string_view text) {
    constexpr char32_t kInvalid = 0xFFFFFFFF;
    std::vector<char32_t> out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t u = text[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            out.push_back(0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            out.push_back(kInvalid);
        } else {
            out.push_back(u);
        }
    }
    return out;
}

void AppendUtf16(std::u16string& out, char32_t c) {
    if (c >= 0x10000 && c <= 0x10FFFF) {
        c -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        out.push_back(static_cast<char16_t>(kReplacementChar));
    } else {
        out.push_back(static_cast<char16_t>(c));
    }
}

bool CodePageKnown(const std::string& name) {
    const IconvHandle to(name.c_str(), kWideCharset);
    const IconvHandle from(kWideCharset, name.c_str());
    return to.IsOpen() && from.IsOpen();
}

} // namespace

bool SetAnsiCodePage(const std::string& codePage) {
    if (codePage.empty() || !CodePageKnown(codePage)) {
        return false;
    }
    const std::lock_guard lock(CodePageMutex());
    CodePageName() = codePage;
    return true;
}

std::string AnsiCodePage() {
    const std::lock_guard lock(CodePageMutex());
    return CodePageName();
}

namespace {

// One code point at a time, so an unencodable one is known and the rest still converts. A
// multi-byte page writes at most 4 bytes per character. With `strict` the first unencodable
// character ends the conversion with nothing; otherwise it becomes '?'.
std::optional<std::string> Encode(std::u16string_view text, bool strict) {
    const IconvHandle cd(AnsiCodePage().c_str(), kWideCharset);
    if (!cd.IsOpen()) {
        return strict ? std::nullopt : std::optional<std::string>(std::string(text.size(), '?'));
    }
    std::string out;
    for (char32_t c : DecodeUtf16(text)) {
        std::string in;
        AppendUtf32Le(in, c);
        char* inPtr = in.data();
        size_t inLeft = in.size();
        char buf[16];
        char* outPtr = buf;
        size_t outLeft = sizeof buf;
        const size_t rc = iconv(cd.Get(), &inPtr, &inLeft, &outPtr, &outLeft);
        if (rc == static_cast<size_t>(-1) || inLeft != 0) {
            if (strict) {
                return std::nullopt;
            }
            out.push_back('?');
            iconv(cd.Get(), nullptr, nullptr, nullptr, nullptr); // back to the initial state
        } else {
            out.append(buf, static_cast<size_t>(outPtr - buf));
        }
    }
    // Close a shift sequence; Windows-1252 and GBK have none, other pages might.
    char tail[16];
    char* tailPtr = tail;
    size_t tailLeft = sizeof tail;
    if (iconv(cd.Get(), nullptr, nullptr, &tailPtr, &tailLeft) != static_cast<size_t>(-1)) {
        out.append(tail, static_cast<size_t>(tailPtr - tail));
    }
    return out;
}

} // namespace

std::string WideToAnsi(std::u16string_view text) {
    return *Encode(text, false);
}

std::optional<std::string> WideToAnsiExact(std::u16string_view text) {
    return Encode(text, true);
}

std::u16string AnsiNameToWide(std::string_view field) {
    return AnsiToWide(field.substr(0, std::min(field.find('\0'), field.size())));
}

std::u16string AnsiToWide(std::string_view bytes) {
    const IconvHandle cd(kWideCharset, AnsiCodePage().c_str());
    std::u16string out;
    if (!cd.IsOpen()) {
        return std::u16string(bytes.size(), static_cast<char16_t>(kReplacementChar));
    }
    std::string in(bytes);
    char* inPtr = in.data();
    size_t inLeft = in.size();
    // Every input byte yields at most one character: 4 bytes each, plus room for a shift reset.
    std::string buf(4 * (in.size() + 4), '\0');
    while (inLeft > 0) {
        char* outPtr = buf.data();
        size_t outLeft = buf.size();
        const size_t rc = iconv(cd.Get(), &inPtr, &inLeft, &outPtr, &outLeft);
        const size_t written = static_cast<size_t>(outPtr - buf.data());
        for (size_t i = 0; i + 4 <= written; i += 4) {
            AppendUtf16(out, ReadUtf32Le(buf.data() + i));
        }
        if (rc != static_cast<size_t>(-1)) {
            break;
        }
        if (errno == EILSEQ) {
            // A byte the code page does not define: U+FFFD for it, then go on with the next byte.
            out.push_back(static_cast<char16_t>(kReplacementChar));
            ++inPtr;
            --inLeft;
            iconv(cd.Get(), nullptr, nullptr, nullptr, nullptr);
        } else if (errno == EINVAL) {
            // A multi-byte character cut off by the end of the field.
            out.push_back(static_cast<char16_t>(kReplacementChar));
            break;
        } else if (errno != E2BIG) {
            break;
        }
    }
    return out;
}
