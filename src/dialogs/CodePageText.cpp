#include "dialogs/CodePageText.h"

#include "model/ValueCodes.h"
#include "platform/CodePage.h"

std::string CodePageTextCut(const QString& text, size_t maxBytes) {
    const std::u16string wide = text.toStdU16String();
    std::string bytes;
    // Character by character, so the cut never splits one.
    for (size_t i = 0; i < wide.size();) {
        const bool pair =
            QChar::isHighSurrogate(wide[i]) && i + 1 < wide.size() && QChar::isLowSurrogate(wide[i + 1]);
        const size_t units = pair ? 2 : 1;
        const std::string one = WideToAnsi(std::u16string_view(wide).substr(i, units));
        if (bytes.size() + one.size() > maxBytes) {
            break;
        }
        bytes += one;
        i += units;
    }
    return bytes;
}

QString CodePageBytesToText(std::string_view bytes) {
    return QString::fromStdU16String(AnsiToWide(bytes));
}
