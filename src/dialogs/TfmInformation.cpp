#include "dialogs/TfmInformation.h"

#include <QLabel>
#include <QPushButton>

namespace {

// A run of this many characters without a blank may be broken.
constexpr qsizetype kLongestUnbroken = 24;
// A message longer than this (a file's path and why it failed) gets a wider window than a line of
// text needs, so that it is not a tall narrow column; both stay far narrower than any screen.
constexpr qsizetype kLongMessage = 120;
constexpr int kMessageWidth = 260;
constexpr int kLongMessageWidth = 480;

// A message may name a file by a long path with no blank in it, which a label does not break: the
// window would grow wider than the screen. Such a run gets invisible break points (zero-width
// spaces) after each folder separator and within a long name; the text reads as before.
QString WithBreaksInLongRuns(const QString& text) {
    constexpr QChar kBreak(0x200B);
    QString out;
    out.reserve(text.size() + text.size() / 8);
    qsizetype runStart = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !text.at(i).isSpace()) {
            continue;
        }
        const QStringView run = QStringView(text).mid(runStart, i - runStart);
        if (run.size() <= kLongestUnbroken) {
            out += run;
        } else {
            qsizetype sinceBreak = 0;
            for (qsizetype k = 0; k < run.size(); ++k) {
                const QChar c = run.at(k);
                out += c;
                ++sinceBreak;
                const bool last = k + 1 == run.size();
                // A character outside the basic plane is two code units: never broken between them.
                const bool withinPair = !last && c.isHighSurrogate() && run.at(k + 1).isLowSurrogate();
                if (!last && !withinPair && (c == u'/' || c == u'\\' || sinceBreak >= kLongestUnbroken)) {
                    out += kBreak;
                    sinceBreak = 0;
                }
            }
        }
        if (i < text.size()) {
            out += text.at(i);
        }
        runStart = i + 1;
    }
    return out;
}

constexpr MessageDialogLayout kInformationLayout{
    .windowName = u"fmInformation",
    .labelName = u"lbMessage",
    .captionKey = u"SID_INFO_TITLE",
    .okKey = u"SID_EXIT_OK",
};
} // namespace

TfmInformation::TfmInformation(DialogHost& host, QWidget* parent)
    : MessageDialog(host, kInformationLayout, parent) {
    connect(OkButton(), &QPushButton::clicked, this, &TfmInformation::btnOKClick);
}

void TfmInformation::SetMessage(const QString& text) {
    MessageLabel()->setMinimumWidth(text.size() > kLongMessage ? kLongMessageWidth : kMessageWidth);
    MessageLabel()->setText(WithBreaksInLongRuns(text));
}

void TfmInformation::btnOKClick() {
    done(QDialog::Accepted);
}
