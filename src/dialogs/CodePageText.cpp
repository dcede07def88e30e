/*
 * Converts typed text to and from bytes of the current code page for fixed-width fields, walking
 * the text one character at a time, with a surrogate pair counted as one. FitNameToField measures
 * a name without cutting it. CheckNameFitsField turns that measure into a refusal message on a
 * label and a selection in the box. MakeNameRefusedLabel makes the hidden label the message is
 * shown on.
 */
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
        // Stops at the first character whose bytes would overflow. For example, with maxBytes 5, 4
        // bytes held and a 2-byte character next, 6 > 5, so the 4 bytes come back and nothing
        // after them is added.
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

NameFit FitNameToField(const QString& text, size_t maxBytes) {
    const std::u16string wide = text.toStdU16String();
    NameFit fit;
    for (size_t i = 0; i < wide.size();) {
        const bool pair =
            QChar::isHighSurrogate(wide[i]) && i + 1 < wide.size() && QChar::isLowSurrogate(wide[i + 1]);
        const size_t units = pair ? 2 : 1;
        const std::optional<std::string> one = WideToAnsiExact(std::u16string_view(wide).substr(i, units));
        // A character with no exact code-page form ends the scan at once. overAt is reset to -1 so
        // that only lackingAt reports, even when the length had already overflowed.
        if (!one) {
            fit.lackingAt = static_cast<qsizetype>(i);
            fit.lacking = text.mid(fit.lackingAt, static_cast<qsizetype>(units));
            fit.overAt = -1;
            return fit;
        }
        // Only the first overflow position is kept, but bytes keeps counting so the message can
        // give the size of the whole name.
        if (fit.overAt < 0 && fit.bytes + one->size() > maxBytes) {
            fit.overAt = static_cast<qsizetype>(i);
        }
        fit.bytes += one->size();
        i += units;
    }
    return fit;
}

bool CheckNameFitsField(QLineEdit& box, QLabel& message, const NameRefusalTexts& texts, size_t maxBytes) {
    const QString text = box.text();
    const NameFit fit = FitNameToField(text, maxBytes);
    qsizetype from = 0;
    qsizetype length = 0;
    if (fit.lackingAt >= 0) {
        // A character the code page lacks: no length would help.
        message.setText(texts.characterLacking.arg(fit.lacking));
        from = fit.lackingAt;
        length = fit.lacking.size();
    } else if (fit.overAt >= 0) {
        // Every character can be written; there are just too many bytes of them.
        message.setText(texts.tooLong.arg(QString::number(fit.bytes), QString::number(maxBytes)));
        from = fit.overAt;
        length = text.size() - fit.overAt;
    } else {
        message.clear();
        message.hide();
        return true;
    }
    message.show();
    // The window grows to show the whole message.
    message.window()->adjustSize();
    box.setFocus();
    box.setSelection(static_cast<int>(from), static_cast<int>(length));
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
