#include "dialogs/CodePageText.h"

#include "model/ValueCodes.h"
#include "platform/CodePage.h"

#include <QLabel>
#include <QLineEdit>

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

CodePageMiss FirstCharOutsideCodePage(const QString& text) {
    const std::u16string wide = text.toStdU16String();
    for (size_t i = 0; i < wide.size();) {
        const bool pair =
            QChar::isHighSurrogate(wide[i]) && i + 1 < wide.size() && QChar::isLowSurrogate(wide[i + 1]);
        const size_t units = pair ? 2 : 1;
        if (!WideToAnsiExact(std::u16string_view(wide).substr(i, units))) {
            return {static_cast<qsizetype>(i),
                    text.mid(static_cast<qsizetype>(i), static_cast<qsizetype>(units))};
        }
        i += units;
    }
    return {};
}

CodePageMiss FirstCharNotKept(const QString& text, size_t maxBytes) {
    const std::u16string wide = text.toStdU16String();
    size_t bytes = 0;
    for (size_t i = 0; i < wide.size();) {
        const bool pair =
            QChar::isHighSurrogate(wide[i]) && i + 1 < wide.size() && QChar::isLowSurrogate(wide[i + 1]);
        const size_t units = pair ? 2 : 1;
        const std::optional<std::string> one = WideToAnsiExact(std::u16string_view(wide).substr(i, units));
        bytes += one ? one->size() : 0;
        if (!one || bytes > maxBytes) {
            return {static_cast<qsizetype>(i),
                    text.mid(static_cast<qsizetype>(i), static_cast<qsizetype>(units))};
        }
        i += units;
    }
    return {};
}

bool CheckNameFitsCodePage(QLineEdit& box, QLabel& message, const QString& refusedText, size_t maxBytes) {
    const CodePageMiss miss = FirstCharNotKept(box.text(), maxBytes);
    if (miss.at < 0) {
        message.clear();
        message.hide();
        return true;
    }
    message.setText(refusedText.arg(miss.character));
    message.show();
    // The window grows to show the whole message.
    message.window()->adjustSize();
    box.setFocus();
    box.setSelection(static_cast<int>(miss.at), static_cast<int>(miss.character.size()));
    return false;
}

QLabel* MakeNameRefusedLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("lbNameRefused"));
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: #c00000;"));
    label->hide();
    return label;
}
