#pragma once

#include <array>

// The 4096-point logarithmic frequency grid every curve lives on, f(i) = 48000^(i/4096) Hz at a
// 96 kHz sample rate. Built once: the frequencies and the unit-circle points e^{-jw} and e^{-2jw}
// are the same for every evaluation, and computing them is most of an evaluation's cost.
class CurveGrid {
public:
    static constexpr int kPoints = 4096;
    static constexpr double kSampleRate = 96000.0;
    static constexpr double kNyquist = 48000.0;

    static const CurveGrid& Instance();

    double Freq(int i) const { return m_freq[i]; }
    // w(i) = pi * f(i) / 48000 and the parts of e^{-jw} = cos w - j sin w, e^{-2jw} likewise.
    const std::array<double, kPoints>& Frequencies() const { return m_freq; }
    const std::array<double, kPoints>& Cos1() const { return m_cos1; }
    const std::array<double, kPoints>& Sin1() const { return m_sin1; }
    const std::array<double, kPoints>& Cos2() const { return m_cos2; }
    const std::array<double, kPoints>& Sin2() const { return m_sin2; }

    // The grid position of a frequency, x = 4096 * log10(f) / log10(48000). Always finite: the
    // frequency goes through DisplayFreq first, so a bad one cannot reach the screen mapping.
    static double PointOf(double hz);
    // A frequency the panels can show: NaN and anything not above 0 become 1 Hz (the grid's first
    // point), anything above 48 kHz (infinity too) becomes 48 kHz.
    static double DisplayFreq(double hz);

private:
    CurveGrid();

    std::array<double, kPoints> m_freq{};
    std::array<double, kPoints> m_cos1{};
    std::array<double, kPoints> m_sin1{};
    std::array<double, kPoints> m_cos2{};
    std::array<double, kPoints> m_sin2{};
};
