#pragma once

#include "controls/GroupBox.h"
#include "plot/Colors.h"

#include <array>
#include <functional>

#include <QPoint>
#include <QString>

class BandBypassButton;
class QValidator;
class Label;
class Selector;
class UpDown;
class ValueBox;

// The parametric band table of one channel: one row per band with its number, a box each for
// frequency, Q and gain, a type list and a bypass button. While bands are edited the table holds
// their current values; every change fires OnChange synchronously (from the value setters, a bypass
// click, a type the user picks, typed entry, the stepping buttons and SetChannelNumber when the
// count changes), never from SetNowIndex, SetColor, the text operations, the layout, the colour and
// visibility setters, a type selected from code, a mouse-down or the wheel.
//
// A row holds integer steps: frequency step = FreqCode - 170, Q index = QIndex, gain step =
// EqGainCode - 120, the type as the selected item of its list (-1 for none) and a bypass flag. The
// setters store what they are given; the editors and typed entry keep the ranges.
//
// Rows are laid out only when the table's size differs from the size of the last layout (the
// property setters ask for a layout; a resize does too). The first layout selects type 0 in every
// shown row; later ones keep the types.
class TMyPEQType8 : public GroupBox {
    Q_OBJECT

public:
    static constexpr int kRowCount = 50;
    static constexpr int kTypeCount = 9;
    static constexpr TColor kHighlightColor = 0x00B000; // text of the current row
    static constexpr TColor kBypassedColor = 0x8080FF;  // face of a bypassed band's button

    using ChangeHandler = std::function<void(TMyPEQType8& sender)>;
    using EditMouseDownHandler = std::function<void(TMyPEQType8& sender, Qt::MouseButton button,
                                                    Qt::KeyboardModifiers shift, int x, int y)>;
    using TypeWheelHandler = std::function<void(Selector& sender, Qt::KeyboardModifiers shift, int wheelDelta,
                                                QPoint mousePos, bool& handled)>;

    explicit TMyPEQType8(QWidget* parent = nullptr);
    ~TMyPEQType8() override;

    // Value interface. Rows outside 0..49 are ignored (getters give 0, or -1 for the type).
    double GetFreqValue(int r) const; // Hz
    double GetQValue(int r) const;    // the Q of the row's Q index
    double GetGainValue(int r) const; // dB
    int GetTypeValue(int r) const;    // PeqType, -1 when nothing is selected
    bool GetBypassValue(int r) const;
    void SetFreqValue(int r, double hz);
    void SetQValue(int r, double qIndex); // takes the Q index, truncated toward zero
    void SetGainValue(int r, double db);  // the box shows the value as given, the step truncates
    void SetTypeValue(int r, int type);   // a type outside the list selects nothing
    void SetBypassValue(int r, bool bypass);
    void SetEqParamValue(int r, double hz, double qIndex, double db, int type, bool bypass);

    // The held steps themselves.
    int GetFreqStep(int r) const;
    int GetQIndex(int r) const;
    int GetGainStep(int r) const;

    // Current row. The row handlers only move it (previous := current, current := their row);
    // SetNowIndex(GetNowIndex()) then moves the highlight from the old row to the new one.
    // SetNowIndex(-1) takes the highlight off and keeps the current row.
    int GetNowIndex() const { return m_nowIndex; }
    int GetPrevIndex() const { return m_prevIndex; }
    void SetNowIndex(int r);
    // Text colour of the row's three boxes; rows at or beyond ChannelNumber are left alone.
    void SetColor(int r, TColor color);
    TColor GetColor(int r) const;
    TColor GetNormalTextColor() const { return m_normalTextColor; }

    // Texts of the type lists (PeqType order) and of the bypass buttons. The setters only store;
    // ChangeLanguage puts them into every shown row, keeping each row's selection.
    void SetEqTypeString(const QString& text, int i);
    void SetBypassString(const QString& text);
    QString GetEqTypeString(int i) const;
    QString GetBypassString() const { return m_bypassText; }
    void ChangeLanguage();

    // Lays the rows out when the size differs from the last layout's.
    void RePaint();

    int GetChannelNumber() const { return m_channelNumber; }
    void SetChannelNumber(int n); // rows shown, 0..50; fires OnChange when it changes
    bool GetUpdownVisable() const { return m_updownVisible; }
    void SetUpdownVisable(bool visible);
    bool GetTitleVisable() const { return m_titleVisible; }
    void SetTitleVisable(bool visible);
    int GetTopBottomSpace() const { return m_topBottomSpace; }
    void SetTopBottomSpace(int space); // keeps the low eight bits; no layout
    TColor GetLabelColor() const { return m_labelColor; }
    void SetLabelColor(TColor color);
    TColor GetEditBackColor() const { return m_editBackColor; }
    void SetEditBackColor(TColor color);
    TColor GetBypassBackColor() const { return m_bypassBackColor; }
    void SetBypassBackColor(TColor color);

    void SetOnChange(ChangeHandler handler) { m_onChange = std::move(handler); }
    void SetOnEditMouseDown(EditMouseDownHandler handler) { m_onEditMouseDown = std::move(handler); }
    void SetOnPeqTypeMouseWheel(TypeWheelHandler handler) { m_onPeqTypeMouseWheel = std::move(handler); }

    // The controls of row r (0..49), for the editors that place things over the table and for tests;
    // nullptr outside 0..49. The stepping buttons exist once UpdownVisable was first set.
    ValueBox* FreqEdit(int r);
    ValueBox* QEdit(int r);
    ValueBox* GainEdit(int r);
    Selector* TypeList(int r);
    BandBypassButton* BypassButton(int r);
    Label* NumberLabel(int r);
    UpDown* StepButton(int r, int column); // column 0 frequency, 1 Q, 2 gain
    Label* TitleLabel(int i) const;        // 0..5

protected:
    // Recolours the bypass buttons and fires OnChange; nothing at all without OnChange.
    virtual void Change();

    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Column { Freq = 0, Q = 1, Gain = 2 };

    struct Row {
        int freqStep = 0;
        int qIndex = 0;
        int gainStep = 0;
        unsigned char bypass = 0;
        TColor textColor = colors::clBlack;
        bool built = false; // the controls exist
        Label* number = nullptr;
        ValueBox* edits[3] = {nullptr, nullptr, nullptr};
        UpDown* steps[3] = {nullptr, nullptr, nullptr};
        Selector* type = nullptr;
        BandBypassButton* bypassButton = nullptr;
    };

    // Where the last placement put the rows; a row's controls are made when it is first shown or
    // touched and are then placed by it, so the rows that stay hidden cost nothing.
    struct Placement {
        int titleSpace = 0;
        int columnWidth = 0;
        int rowHeight = 0;
        int editWidth = 0;
        int topBottomSpace = 0;
        int shownRows = 0;
    };

    Row* RowAt(int r);
    const Row* RowAt(int r) const;
    // The row with its controls made; nullptr outside 0..49.
    Row* Built(int r);
    void BuildRow(int k);
    void BuildStepButtons(Row& row, int k);
    void PlaceRow(Row& row, int k);
    // The platform window of the lists: on first need, the type texts (built-in ones unless a
    // language gave its own) are appended to every shown row's list and item 1 selected.
    void EnsureWindow();
    void PlaceRows(bool fillTypeLists);
    void WriteFreq(Row& row, double hz);
    void WriteGain(Row& row, double db);
    void WriteQ(Row& row, double qIndex);
    void ApplyStyle();
    // Puts the table's face on the parts of a row that draw text: under a style sheet a child does
    // not take its parent's font, and an open list is a window of its own.
    void ApplyFace(Row& row);
    void ApplyBypassFace(Row& row, TColor color);
    void MoveCurrentTo(int r);
    void TypedEntry(ValueBox& box, Column column);
    void Step(int r, Column column, int delta);
    QStringList TypeTexts() const;

    std::array<Row, kRowCount> m_rows;
    QValidator* m_validator = nullptr;
    std::array<QString, kTypeCount> m_typeTexts;
    QString m_bypassText;
    std::array<Label*, 6> m_titles = {};
    Placement m_place;
    bool m_stepButtons = false;
    bool m_windowCreated = false;
    bool m_textsGiven = false;
    bool m_laidOut = false;
    int m_nowIndex = 0;
    int m_prevIndex = 0;
    TColor m_normalTextColor = colors::clBlack;
    int m_layoutWidth = 490;
    int m_layoutHeight = 420;

    int m_channelNumber = kRowCount;
    bool m_updownVisible = false;
    bool m_titleVisible = false;
    int m_topBottomSpace = 15;
    TColor m_labelColor = colors::clBlack;
    TColor m_editBackColor = colors::clBlack;
    TColor m_bypassBackColor = colors::clBlack;

    ChangeHandler m_onChange;
    EditMouseDownHandler m_onEditMouseDown;
    TypeWheelHandler m_onPeqTypeMouseWheel;
};
