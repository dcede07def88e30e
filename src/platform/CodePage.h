#pragma once

#include <optional>
#include <string>
#include <string_view>

// The processor's 8-bit texts. The code page is the only state here: the interface
// language sets it, every conversion reads it.

// Converts UI text to the processor's 8-bit code page; a character the code page lacks becomes
// '?'. The result carries no terminator of its own (std::string keeps one after size()).
std::string WideToAnsi(std::u16string_view text);
// The same conversion without any replacement: nothing when the code page lacks one of the
// characters (a name must never go out with a '?' the user did not type).
std::optional<std::string> WideToAnsiExact(std::u16string_view text);
// The code page WideToAnsi converts to: an iconv name such as "WINDOWS-1252" (the default) or
// "GBK". Returns false, keeping the current one, when iconv does not know the name.
bool SetAnsiCodePage(const std::string& codePage);
std::string AnsiCodePage();
// The reverse, for names read from the processor or a file. A byte the code page does not define,
// or a multi-byte character cut off at the end, becomes U+FFFD.
std::u16string AnsiToWide(std::string_view bytes);
// A name field (a channel's 8 bytes, a preset's 14): its bytes up to the first zero byte, or all of
// them when it has none, converted as AnsiToWide does.
std::u16string AnsiNameToWide(std::string_view field);
