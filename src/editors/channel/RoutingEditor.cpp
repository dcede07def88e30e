/*
 * Runs the routing page, where each output has one routing button and one mix up-down per input.
 * Attach wires these with the output's channel captured and the input taken from the control's
 * Tag. ShowImage loads them from the model, while RoutingClick and MixChanging store into the
 * model and ask pbMatrix to repaint. Painting rebuilds the lines each time from the model's
 * routing masks, shifting their ends by how far each row has moved since Attach recorded the rows'
 * centres. Clicking a block label of the signal-flow rows switches to the page that edits that
 * block.
 */
#include "editors/channel/RoutingEditor.h"

#include "controls/BitmapButton.h"
#include "controls/Label.h"
#include "controls/UpDown.h"
#include "controls/ValueBox.h"
#include "editors/EditorContext.h"
#include "form/FormNames.h"
#include "form/PaintBox.h"
#include "model/LUnitControl.h"
#include "model/ValueCodes.h"

#include <QPainter>
#include <QPen>

namespace {

// Where the lines meet the rows at the design height: the middle of each input and output row.
constexpr std::array<int, kInputCount> kInputY = {41, 166};
// Indexed by position 0 to 5 among the outputs, not by channel index.
constexpr std::array<int, kOutputCount> kOutputY = {0, 41, 83, 124, 166, 206};
// The inputs' curve colours: InA purple, InB olive.
const std::array<QColor, kInputCount> kInputColors = {QColor(0x80, 0x00, 0x80), QColor(0x80, 0x80, 0x00)};

// ch is a channel index: channel 2 gives "Out1".
QString OutputTail(int ch) {
    return QStringLiteral("Out") + QString::number(ch - 1);
}

// The signal-flow blocks and the page each one leads to ("" for the channel's own page).
struct Block {
    const char16_t* stem;
    const char16_t* page;
};
// A block with an empty page leads to its channel's own page button, rzbMenu plus the suffix of
// the label's Tag.
constexpr Block kInputBlocks[] = {{u"lbMatrixGain", u""},
                                  {u"lbMatrixHpLp", u""},
                                  {u"lbMatrixPeq", u""},
                                  {u"lbMatrixDelay", u"rzbMenuDelay"},
                                  {u"lbMatrixGate", u"rzbMenuGate"},
                                  {u"lbMatrixGeq", u"rzbMenuGeq"}};
constexpr Block kOutputBlocks[] = {{u"lbMatrixGain", u""},
                                   {u"lbMatrixMute", u""},
                                   {u"lbMatrixPeq", u""},
                                   {u"lbMatrixXover", u""},
                                   {u"lbMatrixDelay", u"rzbMenuDelay"},
                                   {u"lbMatrixComp", u"rzbMenuComp"},
                                   {u"lbMatrixPhase", u"rzbMenuLimit"}};

// The cursor is set again on every mouse move over the label.
void HandOnHover(Label& label) {
    // A widget's cursor shows only while the pointer is over it, so leaving needs no handler.
    label.SetOnMouseMove([](Label& sender, const QMouseEvent&) { sender.setCursor(Qt::PointingHandCursor); });
}

} // namespace

// With no shifts, masks[2] = 0b11 gives two lines to output 2: InA's from y 41 to 83 and InB's
// from 166 to 83, each spanning the full width.
std::vector<RoutingLine> RoutingLines(const std::array<uint16_t, kOutputCount>& masks,
                                      const RowShifts& shifts, int width) {
    std::vector<RoutingLine> lines;
    for (int i = 0; i < kInputCount; ++i) {
        for (int j = 0; j < kOutputCount; ++j) {
            if ((masks[static_cast<size_t>(j)] & (1u << i)) == 0) {
                continue;
            }
            const int fromY = kInputY[static_cast<size_t>(i)] + shifts.inputs[static_cast<size_t>(i)];
            const int toY = kOutputY[static_cast<size_t>(j)] + shifts.outputs[static_cast<size_t>(j)];
            lines.push_back({i, j, QLine(0, fromY, width, toY), kInputColors[static_cast<size_t>(i)]});
        }
    }
    return lines;
}

void RoutingEditor::Attach() {
    EditorContext& c = Context();
    for (int ch = kInputCount; ch < kChannelCount; ++ch) {
        for (int input = 0; input < kInputCount; ++input) {
            const QString x = InputLetter(input);
            if (auto* button = c.Find<BitmapButton>(QStringLiteral("rzb") + x + QStringLiteral("Matrix") +
                                                    OutputTail(ch))) {
                // The button's Tag, read in RoutingClick, names the input; only the output is
                // captured.
                button->SetOnClick([this, ch](BitmapButton& sender) { RoutingClick(sender, ch); });
            }
            if (auto* mix = c.Find<UpDown>(QStringLiteral("udMixGain") + x + OutputTail(ch))) {
                // The bool reference and the direction are not used.
                mix->SetOnChanging([this, ch](UpDown& sender, bool&, int v, UpDown::Direction) {
                    MixChanging(sender, ch, v);
                });
            }
        }
    }
    if (auto* box = c.Find<PaintBox>(u"pbMatrix")) {
        box->SetOnPaint(
            [this](PaintBox& sender, QPainter& painter) { PaintRouting(painter, sender.width()); });
    }
    // Taken after the handlers are set, these centres are the base that CurrentLines measures row
    // movement against; nullopt here leaves every later line unshifted.
    m_builtCentres = RowCentres();
    for (int ch = 0; ch < kChannelCount; ++ch) {
        const bool input = IsInput(ch);
        const auto blocks =
            input ? std::span<const Block>(kInputBlocks) : std::span<const Block>(kOutputBlocks);
        for (const Block& block : blocks) {
            auto* label = c.Find<Label>(ChannelName(block.stem, ch));
            if (label == nullptr) {
                continue;
            }
            const QString page = *block.page != u'\0' ? QString::fromUtf16(block.page) : QString();
            // Only the graphic equaliser's block also selects the channel on the target page.
            const bool geq = QStringView(block.stem) == u"lbMatrixGeq";
            label->SetOnClick([this, page, geq](Label& sender) {
                const int tag = sender.GetTag();
                if (page.isEmpty()) {
                    if (IsChannel(tag)) {
                        GoToPage(QStringLiteral("rzbMenu") + Suffix(tag));
                    }
                    return;
                }
                // Without the GEQ page button, neither the page change nor the selection happens.
                if (geq && Context().Find<BitmapButton>(page) == nullptr) {
                    return;
                }
                GoToPage(page);
                if (geq) {
                    // Only an input has a GEQ selector; it is clicked and then held down like a
                    // page button.
                    if (auto* select = Context().Find<BitmapButton>(ChannelName(u"rzbGeqSel", tag));
                        IsInput(tag) && select) {
                        select->Click();
                        select->SetDown(true);
                    }
                }
            });
            HandOnHover(*label);
        }
        if (auto* name = c.Find<Label>(ChannelName(u"lbMatrixChName", ch))) {
            HandOnHover(*name);
        }
    }
}

void RoutingEditor::ShowImage() {
    EditorContext& c = Context();
    const LUnitControl& model = c.Model();
    for (int ch = kInputCount; ch < kChannelCount; ++ch) {
        const uint16_t mask = model.GetRoutingMask(ch);
        for (int input = 0; input < kInputCount; ++input) {
            auto* button = c.Find<BitmapButton>(QStringLiteral("rzb") + InputLetter(input) +
                                                QStringLiteral("Matrix") + OutputTail(ch));
            if (button == nullptr) {
                // A missing button or up-down ends the whole refresh, and the lines are then not
                // repainted.
                return;
            }
            button->SetDown((mask & (1u << input)) != 0);
        }
        for (int input = 0; input < kInputCount; ++input) {
            // The model stores the mix as an offset from the up-down's minimum, so a stored 0 is
            // shown at GetMin(); MixChanging subtracts the minimum again when storing.
            auto* mix = c.Find<UpDown>(QStringLiteral("udMixGain") + InputLetter(input) + OutputTail(ch));
            if (mix == nullptr) {
                return;
            }
            // A move runs the up-down's handler, which writes the box even now.
            mix->SetPosition(model.GetMixGain(ch, input) + mix->GetMin());
        }
    }
    RepaintLines();
}

void RoutingEditor::RoutingClick(BitmapButton& sender, int ch) {
    if (!IsOutput(ch)) {
        return;
    }
    // The button's Down state becomes the matrix bit for the input named by its Tag.
    Context().Model().SetMatrix(ch, sender.GetTag(), sender.IsDown() ? 1 : 0);
    RepaintLines();
}

void RoutingEditor::MixChanging(UpDown& sender, int ch, int newValue) {
    EditorContext& c = Context();
    const auto v = static_cast<int16_t>(newValue);
    // Out-of-range values, non-outputs and Tags other than 0 or 1 are ignored without touching the
    // box.
    if (!IsOutput(ch) || v < sender.GetMin() || v > sender.GetMax()) {
        return;
    }
    const int input = sender.GetTag();
    if (input != 0 && input != 1) {
        return;
    }
    const QString x = InputLetter(input);
    auto* button =
        c.Find<BitmapButton>(QStringLiteral("rzb") + x + QStringLiteral("Matrix") + OutputTail(ch));
    auto* box = c.Find<ValueBox>(QStringLiteral("cvd") + x + QStringLiteral("Matrix") + OutputTail(ch));
    if (button == nullptr || box == nullptr) {
        return;
    }
    box->SetText(QString::fromStdString(FormatGainText(v)));
    // Returning here, after the box text is written, keeps ShowImage's moves from writing back to
    // the model or repainting once per move.
    if (c.IsUiUpdating()) {
        return;
    }
    c.Model().SetMix(ch, button->GetTag(), static_cast<uint16_t>(v - sender.GetMin()));
    RepaintLines();
}

void RoutingEditor::PaintRouting(QPainter& painter, int width) const {
    for (const RoutingLine& line : CurrentLines(width)) {
        // Each line is drawn 2 pixels wide in its input's colour, InA's first, so InB's lies on
        // top where they cross.
        painter.setPen(QPen(line.color, 2));
        painter.drawLine(line.line);
    }
}

std::vector<RoutingLine> RoutingEditor::CurrentLines(int width) const {
    const EditorContext& c = Context();
    // Without a model no lines are drawn; output j's mask belongs to channel j + kInputCount.
    if (!c.HasModel()) {
        return {};
    }
    std::array<uint16_t, kOutputCount> masks{};
    for (int j = 0; j < kOutputCount; ++j) {
        masks[static_cast<size_t>(j)] = c.Model().GetRoutingMask(j + kInputCount);
    }
    RowShifts shifts;
    const std::optional<RowShifts> now = RowCentres();
    // Shifts stay 0 unless both the current and the recorded centres exist. For example, output
    // row 2 built with its centre at 100 and now at 112 shifts by 12, so its line end moves from
    // 83 to 95.
    if (now && m_builtCentres) {
        for (size_t i = 0; i < shifts.inputs.size(); ++i) {
            shifts.inputs[i] = now->inputs[i] - m_builtCentres->inputs[i];
        }
        for (size_t j = 0; j < shifts.outputs.size(); ++j) {
            shifts.outputs[j] = now->outputs[j] - m_builtCentres->outputs[j];
        }
    }
    return RoutingLines(masks, shifts, width);
}

std::optional<RowShifts> RoutingEditor::RowCentres() const {
    const EditorContext& c = Context();
    auto* box = c.Find<QWidget>(u"pbMatrix");
    if (box == nullptr) {
        return std::nullopt;
    }
    // Both points are mapped into window coordinates, so their difference is the row's middle
    // measured from the box's top.
    const auto centre = [box](const QWidget* row) {
        return row->mapTo(row->window(), QPoint(0, row->height() / 2)).y() -
               box->mapTo(box->window(), QPoint()).y();
    };
    RowShifts centres;
    for (int i = 0; i < kInputCount; ++i) {
        auto* row = c.Find<QWidget>(QStringLiteral("plMatrixIn") + ChannelTail(i));
        if (row == nullptr) {
            return std::nullopt;
        }
        centres.inputs[static_cast<size_t>(i)] = centre(row);
    }
    for (int j = 0; j < kOutputCount; ++j) {
        // Output rows are numbered from 1, while input rows are named by ChannelTail.
        auto* row = c.Find<QWidget>(QStringLiteral("plMatrixOut") + QString::number(j + 1));
        if (row == nullptr) {
            return std::nullopt;
        }
        centres.outputs[static_cast<size_t>(j)] = centre(row);
    }
    return centres;
}

void RoutingEditor::RepaintLines() {
    if (auto* box = Context().Find<PaintBox>(u"pbMatrix")) {
        // update only schedules a repaint; the lines are rebuilt in PaintRouting.
        box->update();
    }
}

void RoutingEditor::GoToPage(const QString& pageButton) {
    EditorContext& c = Context();
    auto* button = c.Find<BitmapButton>(pageButton);
    if (button == nullptr) {
        return;
    }
    // The page button is clicked and held down, and the routing page's own button is released, so
    // only the new page's button shows as pressed.
    button->Click();
    button->SetDown(true);
    if (auto* matrix = c.Find<BitmapButton>(u"rzbMenuMatrix")) {
        matrix->SetDown(false);
    }
}
