#pragma once

#include <array>
#include <map>

#include <QString>
#include <QStringList>
#include <QVector>

// One picture of a code page: a titled table. The first row is drawn as the table's head when
// `headRow` is set.
struct CodeTable {
    QString title;
    QVector<QStringList> rows;
    bool headRow = false;
    // Relative widths of the columns; empty: equal widths.
    QVector<int> columnWeights;
};

// Everything one language's code page shows: the window's caption, the ten pictures with their
// places in the column, and the rich-text blocks of the label behind them, each shown in the gap
// above the picture of its index.
struct CodePageContent {
    static constexpr int kPictureCount = 10;

    QString caption;
    std::array<int, kPictureCount> tops{};
    std::array<int, kPictureCount> heights{};
    std::array<CodeTable, kPictureCount> pictures;
    std::map<int, QString> gapTexts; // picture index -> HTML
};

CodePageContent EnglishCodePage();
CodePageContent ChineseCodePage();
