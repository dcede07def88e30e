/*
 * Shows a table of equalizer bands in a group box: each row has a number, frequency, Q and gain
 * boxes, a type list, a bypass button and optional step buttons. Rows sit in a fixed array and get
 * their widgets on first use through Built; a row's values are kept as integer steps that its
 * boxes only display. Typed entries, step clicks, list picks and bypass clicks update the row,
 * move the current row and end in Change, which refreshes bypass faces and calls the handler.
 * PlaceRows computes a placement that PlaceRow reads, hiding rows past the channel number;
 * EnsureWindow fills the lists once.
 */
#include "plot/widgets/TMyPEQType8.h"

#include "controls/Contrast.h"
#include "controls/Label.h"
#include "controls/Selector.h"
#include "controls/UpDown.h"
#include "controls/ValueBox.h"
#include "model/ValueCodes.h"
#include "platform/CodePage.h"
#include "plot/BandValues.h"
#include "plot/FilterTables.h"
#include "plot/widgets/BandBypassButton.h"
#include "plot/widgets/PanelColor.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QAbstractItemView>
#include <QFont>
#include <QMouseEvent>
#include <QPointer>
#include <QValidator>
#include <QWheelEvent>

namespace {

// Texts the lists and buttons carry until a language gives its own; twelve characters each, so
// they line up in a fixed-width font.
const std::array<const char*, TMyPEQType8::kTypeCount> kBuiltinTypeTexts = {
    " Peak       ", " Low Shelf  ", " High Shelf ", " LPF -6dB   ", " LPF -12dB  ",
    " HPF -6dB   ", " HPF -12dB  ", " Allpass 1  ", " Allpass 2  "};
// Bypass caption used when no SetBypassString came before EnsureWindow.
const char* const kBuiltinBypassText = "   BYPASS   ";
// Six titles: the number column, then the five value, type and bypass columns.
const std::array<const char*, 6> kTitleTexts = {"EQ", "Frequency", "Q", "Gain", "Type", "Bypass"};

// Height of every box, list, button and number label in a row.
constexpr int kEditHeight = 21;
// The highlighted item of an open type list.
const QColor kListHighlight(0x2a, 0x6d, 0xb0);
const QColor kListHighlightText(0xff, 0xff, 0xff);
// Longest text the validator lets the user type into a value box.
constexpr int kTypedLength = 7;
// Top given to rows past the channel number; they are also hidden, so this only keeps them out of
// the visible area.
constexpr int kHiddenTop = 10000;
// Ranges of the stepping buttons: frequency step, Q index, gain step.
constexpr int kStepMin[3] = {-kFreqCodeKHz, 0, -kEqGainCodeZero};
// Frequency steps count from the 1 kHz code, so that code's button range is the code range shifted
// down by kFreqCodeKHz; gain is symmetric around zero, in tenths of a dB.
constexpr int kStepMax[3] = {kFreqCodeMax - kFreqCodeKHz, kQIndexMax, kEqGainCodeZero};
// Start positions only: every click is refused and turned into a Step on the row's stored value
// instead.
constexpr int kStepStart[3] = {0, 20, 0};

// The colour as #rrggbb, the form style sheets take.
QString Css(TColor c) {
    return ToQColor(c).name(QColor::HexRgb);
}

// Truncates toward zero without an out-of-range cast: 3.9 gives 3, -3.9 gives -3, NaN gives 0 and
// 1e12 gives the int maximum.
int TruncToInt(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    const double t = std::trunc(value);
    if (t >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (t <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(t);
}

// Typing stops at seven characters, while the table itself may write longer texts ("20.16KHz");
// QLineEdit's maxLength would cut those.
class TypedLengthValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Checks length only; whether the text is a valid value is decided in TypedEntry when the
    // entry is applied.
    State validate(QString& input, int&) const override {
        return input.size() <= kTypedLength ? Acceptable : Invalid;
    }
};

} // namespace

// One validator, owned by the table, serves every value box of every row.
TMyPEQType8::TMyPEQType8(QWidget* parent) : GroupBox(parent), m_validator(new TypedLengthValidator(this)) {
    resize(m_layoutWidth, m_layoutHeight);
    for (std::size_t i = 0; i < m_titles.size(); ++i) {
        auto* title = new Label(QString::fromLatin1(kTitleTexts[i]), this);
        title->setAlignment(Qt::AlignCenter);
        title->setVisible(false);
        m_titles[i] = title;
    }
    // With false nothing is built or filled: this only places the titles and computes the
    // placement that rows built later read.
    PlaceRows(false);
}

TMyPEQType8::~TMyPEQType8() = default;

// Rows get their widgets on first access; an index outside the array gives nullptr and builds
// nothing.
TMyPEQType8::Row* TMyPEQType8::Built(int r) {
    Row* row = RowAt(r);
    if (row != nullptr && !row->built) {
        BuildRow(r);
    }
    return row;
}

void TMyPEQType8::BuildRow(int k) {
    Row& row = m_rows[static_cast<std::size_t>(k)];
    row.built = true;
    row.number = new Label(QString::number(k + 1), this);
    row.number->SetTag(k);
    row.number->setAlignment(Qt::AlignCenter);
    // Band colours repeat every 14 rows: row 15 (k = 14) takes row 1's colour.
    const QColor numberColor = ToQColor(BandColors[static_cast<std::size_t>(k % 14)]);
    row.number->SetFontColor(numberColor);
    // The darker band colours do not read on the dark page: every number stands on a plate.
    row.number->SetBackdrop(contrast::Backdrop(numberColor));
    row.number->setAttribute(Qt::WA_TranslucentBackground);

    // The index doubles as the Column value, and Step uses that value to index the boxes and step
    // ranges, so the enum must stay Freq, Q, Gain as 0, 1, 2.
    for (int c = 0; c < 3; ++c) {
        auto* edit = new ValueBox(this);
        edit->SetTag(k);
        edit->setAlignment(Qt::AlignCenter);
        const auto column = static_cast<Column>(c);
        edit->SetOnKeyDown([this, column](ValueBox& box, int& key, Qt::KeyboardModifiers) {
            // The keypad's Enter and the main one alike; the key goes on to the box.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                TypedEntry(box, column);
            }
        });
        // Leaving the box applies its text as well, so an entry takes effect without Enter.
        edit->SetOnExit([this, column](ValueBox& box) { TypedEntry(box, column); });
        edit->installEventFilter(this);
        edit->setValidator(m_validator);
        // ApplyStyle's per-row colour rule selects boxes by this property.
        edit->setProperty("bandRow", k);
        row.edits[c] = edit;
    }
    row.edits[0]->SetText(QString::number(k));
    row.edits[1]->SetText(QString::fromStdString(QIndexText(0)));
    row.edits[2]->SetText(QStringLiteral("0dB"));

    row.type = new Selector(this);
    row.type->SetTag(k);
    row.type->SetOnChange([this](Selector& sender) {
        // Only the user's pick arrives here; the selection itself is the new type.
        MoveCurrentTo(sender.GetTag());
        Change();
    });
    row.type->installEventFilter(this);

    row.bypassButton = new BandBypassButton(this);
    row.bypassButton->SetTag(k);
    row.bypassButton->SetKeyboardReachable(true);
    // A click flips the row's bypass and shows the new face at once, then Change repaints the
    // faces again when a handler is set.
    row.bypassButton->SetOnClick([this](PushButton& sender) {
        Row* clicked = Built(sender.GetTag());
        if (clicked == nullptr) {
            return;
        }
        MoveCurrentTo(sender.GetTag());
        clicked->bypass = clicked->bypass != 0 ? 0 : 1;
        ApplyBypassFace(*clicked, clicked->bypass != 0 ? kBypassedColor : m_bypassBackColor);
        Change();
    });
    // Without step buttons enabled the row gets none; SetUpdownVisable adds them to rows built
    // earlier.
    if (m_stepButtons) {
        BuildStepButtons(row, k);
    }
    ApplyFace(row);
    PlaceRow(row, k);
}

void TMyPEQType8::ApplyFace(Row& row) {
    const QFont face = font();
    QFont numberFont = face;
    numberFont.setPixelSize(16); // 12 points
    row.number->setFont(numberFont);
    for (ValueBox* edit : row.edits) {
        edit->setFont(face);
    }
    row.type->setFont(face);
    row.type->view()->setFont(face);
    row.bypassButton->setFont(face);
}

// A second call for the same row does nothing. The buttons start hidden, and PlaceRow decides
// whether they show.
void TMyPEQType8::BuildStepButtons(Row& row, int k) {
    if (row.steps[0] != nullptr) {
        return;
    }
    for (int c = 0; c < 3; ++c) {
        auto* button = new UpDown(Qt::Vertical, this);
        button->SetTag(k);
        button->SetRange(kStepMin[c], kStepMax[c]);
        button->SetPosition(kStepStart[c]);
        button->setVisible(false);
        const auto column = static_cast<Column>(c);
        button->SetOnChanging([this, column](UpDown& sender, bool& allowChange, int, UpDown::Direction dir) {
            // A click steps the row's own value, whatever the button last held.
            allowChange = false;
            // A change with no direction is dropped; up and down step the row by one.
            if (dir != UpDown::Direction::None) {
                Step(sender.GetTag(), column, dir == UpDown::Direction::Up ? 1 : -1);
            }
        });
        row.steps[c] = button;
    }
}

TMyPEQType8::Row* TMyPEQType8::RowAt(int r) {
    return r >= 0 && r < kRowCount ? &m_rows[static_cast<std::size_t>(r)] : nullptr;
}

const TMyPEQType8::Row* TMyPEQType8::RowAt(int r) const {
    return r >= 0 && r < kRowCount ? &m_rows[static_cast<std::size_t>(r)] : nullptr;
}

// --- value interface ---

double TMyPEQType8::GetFreqValue(int r) const {
    const Row* row = RowAt(r);
    // Frequency is 1000 times FreqStep to the power of the step, so step 0 is 1000 Hz and negative
    // steps go lower.
    return row != nullptr ? 1000.0 * std::pow(FreqStep, static_cast<double>(row->freqStep)) : 0.0;
}

double TMyPEQType8::GetQValue(int r) const {
    const Row* row = RowAt(r);
    return row != nullptr ? QIndexValue(row->qIndex) : 0.0;
}

double TMyPEQType8::GetGainValue(int r) const {
    const Row* row = RowAt(r);
    return row != nullptr ? row->gainStep * 0.1 : 0.0;
}

int TMyPEQType8::GetTypeValue(int r) const {
    const Row* row = RowAt(r);
    // -1 for a row not yet built, as its type list does not exist yet.
    return row != nullptr && row->built ? row->type->GetItemIndex() : -1;
}

bool TMyPEQType8::GetBypassValue(int r) const {
    const Row* row = RowAt(r);
    return row != nullptr && row->bypass != 0;
}

int TMyPEQType8::GetFreqStep(int r) const {
    const Row* row = RowAt(r);
    return row != nullptr ? row->freqStep : 0;
}

int TMyPEQType8::GetQIndex(int r) const {
    const Row* row = RowAt(r);
    return row != nullptr ? row->qIndex : 0;
}

int TMyPEQType8::GetGainStep(int r) const {
    const Row* row = RowAt(r);
    return row != nullptr ? row->gainStep : 0;
}

void TMyPEQType8::WriteFreq(Row& row, double hz) {
    // The frequency is stored as a step, and the box shows that step's text rather than the Hz
    // given.
    row.freqStep = FreqStepFromHz(hz);
    row.edits[0]->SetText(QString::fromStdString(FreqStepText(row.freqStep)));
}

void TMyPEQType8::WriteGain(Row& row, double db) {
    // The gain is stored as a step, while the box text comes from the dB value as passed.
    row.gainStep = GainStepFromDb(db);
    row.edits[2]->SetText(QString::fromStdString(GainText(db)));
}

void TMyPEQType8::WriteQ(Row& row, double qIndex) {
    // The argument is a Q index, not a Q: 2.7 is stored as index 2.
    row.qIndex = TruncToInt(qIndex);
    row.edits[1]->SetText(QString::fromStdString(QIndexText(row.qIndex)));
}

void TMyPEQType8::SetFreqValue(int r, double hz) {
    if (Row* row = Built(r)) {
        WriteFreq(*row, hz);
        Change();
    }
}

void TMyPEQType8::SetQValue(int r, double qIndex) {
    if (Row* row = Built(r)) {
        WriteQ(*row, qIndex);
        Change();
    }
}

void TMyPEQType8::SetGainValue(int r, double db) {
    if (Row* row = Built(r)) {
        WriteGain(*row, db);
        Change();
    }
}

void TMyPEQType8::SetTypeValue(int r, int type) {
    if (Row* row = Built(r)) {
        // The lists must hold their items before an index is chosen.
        EnsureWindow();
        row->type->SetItemIndex(type);
        Change();
    }
}

void TMyPEQType8::SetBypassValue(int r, bool bypass) {
    // The row is not built here and the button is not touched: its face follows in Change, and
    // only when a handler is set.
    if (Row* row = RowAt(r)) {
        row->bypass = bypass ? 1 : 0;
        Change();
    }
}

// Writes every field of a row with a single Change at the end, so the handler runs once.
void TMyPEQType8::SetEqParamValue(int r, double hz, double qIndex, double db, int type, bool bypass) {
    Row* row = Built(r);
    if (row == nullptr) {
        return;
    }
    EnsureWindow();
    WriteFreq(*row, hz);
    WriteGain(*row, db);
    row->type->SetItemIndex(type);
    row->bypass = bypass ? 1 : 0;
    WriteQ(*row, qIndex);
    Change();
}

// --- current row and colours ---

void TMyPEQType8::MoveCurrentTo(int r) {
    // Only records the move; no colour changes until SetNowIndex.
    m_prevIndex = m_nowIndex;
    m_nowIndex = r;
}

// With current row 2 and a click on row 5, MoveCurrentTo(5) leaves prev 2 and now 5;
// SetNowIndex(5) then restores row 2 and highlights row 5. An index of -1 only restores the
// current row's colour and keeps the index.
void TMyPEQType8::SetNowIndex(int r) {
    if (r == -1) {
        SetColor(m_nowIndex, m_normalTextColor);
        return;
    }
    if (r == m_nowIndex) {
        if (m_prevIndex == m_nowIndex) {
            return;
        }
        SetColor(m_prevIndex, m_normalTextColor);
        m_prevIndex = m_nowIndex;
        SetColor(m_nowIndex, kHighlightColor);
        return;
    }
    SetColor(m_nowIndex, m_normalTextColor);
    m_nowIndex = r;
    SetColor(r, kHighlightColor);
}

void TMyPEQType8::SetColor(int r, TColor color) {
    // Rows past the channel number are skipped; the others are built if needed.
    if (r < 0 || r >= m_channelNumber) {
        return;
    }
    Row& row = *Built(r);
    // Restyling rebuilds the whole sheet, so it runs only for a real change.
    if (row.textColor != color) {
        row.textColor = color;
        ApplyStyle();
    }
}

TColor TMyPEQType8::GetColor(int r) const {
    const Row* row = RowAt(r);
    // Black for an index with no row.
    return row != nullptr ? row->textColor : colors::clBlack;
}

// The form's style sheet would win over a palette, so the table carries the colours of its boxes and
// lists in a sheet of its own, one rule per row; one sheet restyles the table in a single pass.
void TMyPEQType8::ApplyStyle() {
    QString sheet;
    for (int k = 0; k < kRowCount; ++k) {
        const Row& row = m_rows[static_cast<std::size_t>(k)];
        // Unbuilt rows get no rule, so the sheet grows only with the rows in use.
        if (row.built) {
            sheet +=
                QStringLiteral("QLineEdit[bandRow=\"%1\"] { color: %2; }\n").arg(k).arg(Css(row.textColor));
        }
    }
    // The open list writes its items in the box's text colour, so it takes the box's background
    // too: a darker list from the window's look would leave them unreadable.
    sheet +=
        QStringLiteral("QLineEdit[bandBack=\"true\"] { background-color: %1; }\n"
                       "QComboBox[bandBack=\"true\"] { background-color: %1; color: %2; }\n"
                       "QComboBox[bandBack=\"true\"] QAbstractItemView { background-color: %1; color: %2; "
                       "selection-background-color: %3; selection-color: %4; }\n")
            .arg(Css(m_editBackColor), Css(m_normalTextColor), kListHighlight.name(QColor::HexRgb),
                 kListHighlightText.name(QColor::HexRgb));
    setStyleSheet(sheet);
}

void TMyPEQType8::ApplyBypassFace(Row& row, TColor color) {
    // Only the button's face colour changes; the stored bypass flag is untouched.
    row.bypassButton->SetFaceColor(ToQColor(color));
}

// --- texts ---

void TMyPEQType8::SetEqTypeString(const QString& text, int i) {
    if (i >= 0 && i < kTypeCount) {
        m_typeTexts[static_cast<std::size_t>(i)] = text;
        // Marks the texts as given, so EnsureWindow no longer writes the built-in ones over them;
        // the lists show them only after ChangeLanguage or a full layout.
        m_textsGiven = true;
    }
}

QString TMyPEQType8::GetEqTypeString(int i) const {
    return i >= 0 && i < kTypeCount ? m_typeTexts[static_cast<std::size_t>(i)] : QString();
}

void TMyPEQType8::SetBypassString(const QString& text) {
    m_bypassText = text;
    m_textsGiven = true;
}

QStringList TMyPEQType8::TypeTexts() const {
    return QStringList(m_typeTexts.begin(), m_typeTexts.end());
}

// Refills each shown row's list with the current texts, keeping its selection, and renews the
// bypass captions; rows are built as needed.
void TMyPEQType8::ChangeLanguage() {
    EnsureWindow();
    const QStringList texts = TypeTexts();
    for (int k = 0; k < m_channelNumber; ++k) {
        Row& row = *Built(k);
        const int selected = row.type->GetItemIndex();
        row.type->SetItems(texts);
        row.type->SetItemIndex(selected);
        row.bypassButton->SetCaption(m_bypassText);
    }
}

// Runs once: at first show or at the first value, type or layout call that needs the lists.
void TMyPEQType8::EnsureWindow() {
    if (m_windowCreated) {
        return;
    }
    m_windowCreated = true;
    if (!m_textsGiven) {
        for (int i = 0; i < kTypeCount; ++i) {
            m_typeTexts[static_cast<std::size_t>(i)] =
                QString::fromLatin1(kBuiltinTypeTexts[static_cast<std::size_t>(i)]);
        }
        m_bypassText = QString::fromLatin1(kBuiltinBypassText);
    }
    const QStringList texts = TypeTexts();
    for (int k = 0; k < m_channelNumber; ++k) {
        Selector* list = Built(k)->type;
        list->addItems(texts);
        // Lists filled here start at item 1; the first full layout then sets every shown row to 0.
        list->SetItemIndex(1);
    }
}

// --- layout ---

void TMyPEQType8::RePaint() {
    // A call at the size of the last layout does nothing, whatever property changed before it.
    if (width() == m_layoutWidth && height() == m_layoutHeight) {
        return;
    }
    m_layoutWidth = width();
    m_layoutHeight = height();
    EnsureWindow();
    PlaceRows(true);
}

void TMyPEQType8::PlaceRows(bool fillTypeLists) {
    m_place.titleSpace = m_titleVisible ? 13 : 0;
    // 68 pixels go to the number column and gaps, and the rest splits into five columns: a width
    // of 568 gives 100.
    m_place.columnWidth = (width() - 68) / 5;
    // At least one row high: a table without rows must not divide by zero.
    m_place.rowHeight =
        (height() - m_topBottomSpace - m_place.titleSpace - 16) / std::max(1, m_channelNumber);
    // With step buttons shown, each box gives its right 20 pixels to its button.
    m_place.editWidth = m_updownVisible ? m_place.columnWidth - 20 : m_place.columnWidth;
    m_place.topBottomSpace = m_topBottomSpace;
    m_place.shownRows = m_channelNumber;
    const int c = m_place.columnWidth;
    const int h = m_place.rowHeight;
    if (fillTypeLists) {
        // At each full layout the normal text colour is read back from row 0.
        m_normalTextColor = m_rows[0].textColor;
    }

    // With columns 100 wide the other titles start at 41, 149, 257, 365 and 473, above the boxes
    // at 40, 148 and 256, the list at 364 and the bypass button at 478.
    m_titles[0]->setGeometry(12, m_topBottomSpace, 20, h);
    for (int i = 1; i < 6; ++i) {
        m_titles[static_cast<std::size_t>(i)]->setGeometry(8 * i + (i - 1) * c + 33, m_topBottomSpace, c - 15,
                                                           h);
    }

    const QStringList texts = TypeTexts();
    // Every built row is visited, so rows past the channel number are moved away and hidden too.
    for (int k = 0; k < kRowCount; ++k) {
        const bool shown = k < m_channelNumber;
        Row& row = m_rows[static_cast<std::size_t>(k)];
        if (!row.built) {
            if (shown && fillTypeLists) {
                Built(k); // placed as it is made
            }
            // Rows still unbuilt, hidden or not, have nothing to place.
            if (!row.built) {
                continue;
            }
        } else {
            PlaceRow(row, k);
        }
        if (shown && fillTypeLists) {
            // The first layout starts every shown row at type 0; later ones keep what the rows hold.
            const int selected = m_laidOut ? row.type->GetItemIndex() : 0;
            // SetItems replaces the items, while EnsureWindow appended to empty lists.
            row.type->SetItems(texts);
            row.type->SetItemIndex(selected);
            row.bypassButton->SetCaption(m_bypassText);
        }
    }
    if (fillTypeLists) {
        // From now on the layout keeps each row's own type.
        m_laidOut = true;
    }
}

void TMyPEQType8::PlaceRow(Row& row, int k) {
    const Placement& p = m_place;
    const int c = p.columnWidth;
    const bool shown = k < p.shownRows;
    // With spacing 10, titles 13 and rows 32 high, row 2 sits at 10 + 13 + 64 + 8 = 95.
    const int y = shown ? p.topBottomSpace + p.titleSpace + p.rowHeight * k + 8 : kHiddenTop;
    row.number->setGeometry(12, y, 20, kEditHeight);
    for (int e = 0; e < 3; ++e) {
        const int left = 40 + e * (8 + c);
        row.edits[e]->setGeometry(left, y - 1, p.editWidth, kEditHeight);
        // The step button fills the 20 pixels the narrowed box left free.
        if (UpDown* step = row.steps[e]) {
            step->setGeometry(left + p.editWidth, y, 20, kEditHeight - 2);
            step->setVisible(shown && m_updownVisible);
        }
    }
    // The list keeps the boxes' height: a drop-down list is as tall as its font, not as the row.
    row.type->setGeometry(64 + 3 * c, y - 1, c + 8, kEditHeight);
    row.bypassButton->setGeometry(78 + 4 * c, y - 1, c - 14, kEditHeight);
    row.number->setVisible(shown);
    for (ValueBox* edit : row.edits) {
        edit->setVisible(shown);
    }
    row.type->setVisible(shown);
    row.bypassButton->setVisible(shown);
}

// --- properties ---

void TMyPEQType8::SetChannelNumber(int n) {
    // Only stores the count and calls Change; rows show or hide when PlaceRows runs, since
    // PlaceRow reads the count from the placement.
    n = std::clamp(n, 0, kRowCount);
    if (n == m_channelNumber) {
        return;
    }
    m_channelNumber = n;
    Change();
}

void TMyPEQType8::SetUpdownVisable(bool visible) {
    if (visible == m_updownVisible) {
        return;
    }
    // The first showing builds buttons for rows made so far; later rows get theirs in BuildRow.
    // Hiding keeps them.
    if (visible && !m_stepButtons) {
        m_stepButtons = true;
        for (int k = 0; k < kRowCount; ++k) {
            if (m_rows[static_cast<std::size_t>(k)].built) {
                BuildStepButtons(m_rows[static_cast<std::size_t>(k)], k);
            }
        }
    }
    for (int k = 0; k < m_channelNumber; ++k) {
        for (UpDown* step : Built(k)->steps) {
            if (step != nullptr) {
                step->setVisible(visible);
            }
        }
    }
    m_updownVisible = visible;
    RePaint();
}

void TMyPEQType8::SetTitleVisable(bool visible) {
    if (visible == m_titleVisible) {
        return;
    }
    for (Label* title : m_titles) {
        title->setVisible(visible);
    }
    m_titleVisible = visible;
    RePaint();
}

void TMyPEQType8::SetTopBottomSpace(int space) {
    // Only the low eight bits count, so 300 becomes 44; the value is used at the next layout.
    m_topBottomSpace = space & 0xFF;
}

void TMyPEQType8::SetLabelColor(TColor color) {
    if (color == m_labelColor) {
        return;
    }
    for (Label* title : m_titles) {
        title->SetFontColor(ToQColor(color));
    }
    m_labelColor = color;
    RePaint();
}

// Only shown rows get the property, so rows built later match no background rule until the colour
// changes again.
void TMyPEQType8::SetEditBackColor(TColor color) {
    if (color == m_editBackColor) {
        return;
    }
    m_editBackColor = color;
    for (int k = 0; k < m_channelNumber; ++k) {
        Row& row = *Built(k);
        for (ValueBox* edit : row.edits) {
            edit->setProperty("bandBack", true);
        }
        row.type->setProperty("bandBack", true);
    }
    ApplyStyle();
    RePaint();
}

void TMyPEQType8::SetBypassBackColor(TColor color) {
    if (color == m_bypassBackColor) {
        return;
    }
    // Shown rows are built as needed to take the new face.
    m_bypassBackColor = color;
    for (int k = 0; k < m_channelNumber; ++k) {
        ApplyBypassFace(*Built(k), color);
    }
    RePaint();
}

// --- events ---

void TMyPEQType8::Change() {
    // With no handler set nothing happens, not even the bypass faces.
    if (!m_onChange) {
        return;
    }
    for (int k = 0; k < m_channelNumber; ++k) {
        Row& row = *Built(k);
        ApplyBypassFace(row, row.bypass != 0 ? kBypassedColor : m_bypassBackColor);
    }
    // The copy keeps the running handler alive if it replaces m_onChange during the call.
    auto handler = m_onChange;
    handler(*this);
}

void TMyPEQType8::resizeEvent(QResizeEvent* event) {
    GroupBox::resizeEvent(event);
    RePaint();
}

void TMyPEQType8::changeEvent(QEvent* event) {
    GroupBox::changeEvent(event);
    // Titles and built rows follow the new font; number labels keep their own pixel size.
    if (event->type() == QEvent::FontChange) {
        for (Label* title : m_titles) {
            title->setFont(font());
        }
        for (Row& row : m_rows) {
            if (row.built) {
                ApplyFace(row);
            }
        }
    }
}

void TMyPEQType8::showEvent(QShowEvent* event) {
    GroupBox::showEvent(event);
    EnsureWindow();
}

bool TMyPEQType8::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        // Only this table's boxes count; a box's tag is its row index.
        if (auto* edit = qobject_cast<ValueBox*>(watched); edit != nullptr && edit->parent() == this) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            MoveCurrentTo(edit->GetTag());
            if (auto handler = m_onEditMouseDown) {
                // The point is in the box's own coordinates.
                const QPoint at = mouse->position().toPoint();
                handler(*this, mouse->button(), mouse->modifiers(), at.x(), at.y());
            }
        }
    } else if (event->type() == QEvent::Wheel) {
        if (auto* list = qobject_cast<Selector*>(watched); list != nullptr && list->parent() == this) {
            if (auto handler = m_onPeqTypeMouseWheel) {
                const auto* wheel = static_cast<QWheelEvent*>(event);
                bool handled = false;
                handler(*list, wheel->modifiers(), wheel->angleDelta().y(), wheel->position().toPoint(),
                        handled);
                if (handled) {
                    // A handled wheel stops here, before the list can change its selection.
                    return true;
                }
            }
        }
    }
    return GroupBox::eventFilter(watched, event);
}

// --- typed entry and stepping ---

void TMyPEQType8::TypedEntry(ValueBox& box, Column column) {
    Row* row = Built(box.GetTag());
    if (row == nullptr) {
        return;
    }
    // The text is parsed as narrow characters after conversion from UTF-16.
    const std::string text = WideToAnsi(box.GetText().toStdU16String());
    bool accepted = true;
    switch (column) {
    case Column::Freq:
        if (const auto code = TypedFreqCode(text)) {
            // A code of kFreqCodeKHz is step 0, that is 1000 Hz.
            row->freqStep = *code - kFreqCodeKHz;
        } else {
            accepted = false;
        }
        // The box always shows the stored step's text, so a rejected entry brings back the old
        // value.
        box.SetText(QString::fromStdString(FreqStepText(row->freqStep)));
        break;
    case Column::Q:
        if (const auto index = TypedQIndex(text)) {
            row->qIndex = *index;
        } else {
            accepted = false;
        }
        box.SetText(QString::fromStdString(QIndexText(row->qIndex)));
        break;
    case Column::Gain:
        if (const auto step = TypedGainStep(text)) {
            row->gainStep = *step;
        } else {
            accepted = false;
        }
        // Gain steps are tenths of a dB: step 25 shows as 2.5 dB.
        box.SetText(QString::fromStdString(GainText(row->gainStep / 10.0)));
        break;
    }
    if (!accepted) {
        box.SendEndKey();
    }
    MoveCurrentTo(box.GetTag());
    Change();
}

void TMyPEQType8::Step(int r, Column column, int delta) {
    Row* row = Built(r);
    if (row == nullptr) {
        return;
    }
    // Steps stay within the step buttons' own ranges: a gain already at its top ignores Up.
    const int c = static_cast<int>(column);
    switch (column) {
    case Column::Freq:
        row->freqStep = std::clamp(row->freqStep + delta, kStepMin[c], kStepMax[c]);
        row->edits[c]->SetText(QString::fromStdString(FreqStepText(row->freqStep)));
        break;
    case Column::Q:
        row->qIndex = std::clamp(row->qIndex + delta, kStepMin[c], kStepMax[c]);
        row->edits[c]->SetText(QString::fromStdString(QIndexText(row->qIndex)));
        break;
    case Column::Gain:
        row->gainStep = std::clamp(row->gainStep + delta, kStepMin[c], kStepMax[c]);
        row->edits[c]->SetText(QString::fromStdString(GainText(row->gainStep / 10.0)));
        break;
    }
    MoveCurrentTo(r);
    Change();
}

// --- row controls ---

ValueBox* TMyPEQType8::FreqEdit(int r) {
    // Like every control accessor here, this builds the row on first use.
    Row* row = Built(r);
    return row != nullptr ? row->edits[0] : nullptr;
}

ValueBox* TMyPEQType8::QEdit(int r) {
    Row* row = Built(r);
    return row != nullptr ? row->edits[1] : nullptr;
}

ValueBox* TMyPEQType8::GainEdit(int r) {
    Row* row = Built(r);
    return row != nullptr ? row->edits[2] : nullptr;
}

Selector* TMyPEQType8::TypeList(int r) {
    Row* row = Built(r);
    return row != nullptr ? row->type : nullptr;
}

BandBypassButton* TMyPEQType8::BypassButton(int r) {
    Row* row = Built(r);
    return row != nullptr ? row->bypassButton : nullptr;
}

Label* TMyPEQType8::NumberLabel(int r) {
    Row* row = Built(r);
    return row != nullptr ? row->number : nullptr;
}

UpDown* TMyPEQType8::StepButton(int r, int column) {
    Row* row = Built(r);
    // Null for a column outside 0..2, or when the row has no step buttons.
    return row != nullptr && column >= 0 && column < 3 ? row->steps[column] : nullptr;
}

Label* TMyPEQType8::TitleLabel(int i) const {
    // Titles exist from construction, so no building is needed.
    return i >= 0 && i < 6 ? m_titles[static_cast<std::size_t>(i)] : nullptr;
}
