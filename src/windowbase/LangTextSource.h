#pragma once

#include <QString>
#include <QStringView>

// Where a window takes its user-interface texts from: the main window, in its current language.
class LangTextSource {
public:
    virtual ~LangTextSource() = default;

    // The text of `key` (SID_...) in the current language.
    virtual QString GetLangText(QStringView key) const = 0;

protected:
    LangTextSource() = default;
    LangTextSource(const LangTextSource&) = default;
    LangTextSource& operator=(const LangTextSource&) = default;
};
