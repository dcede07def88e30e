#pragma once

#include "plot/CurveGrid.h"

#include <array>
#include <complex>
#include <memory>

// The filter a section evaluates; each is the bilinear image of an analogue prototype H(s) with
// s normalised to the section's frequency.
enum PlotSectionType : int {
    SectionPeak = 1,            // boost (s^2 + (V/Q)s + 1)/(s^2 + s/Q + 1), cut the inverse
    SectionLowShelf = 2,        // boost (s^2 + (sqrt V/Q)s + V)/(s^2 + s/Q + 1), cut the inverse
    SectionHighShelf = 3,       // boost (V s^2 + (sqrt V/Q)s + 1)/(s^2 + s/Q + 1), cut the inverse
    SectionHighPass2 = 4,       // s^2/(s^2 + s/Q + 1)
    SectionLowPass2 = 5,        // 1/(s^2 + s/Q + 1)
    SectionBandPass = 6,        // (2s/Q)/(s^2 + s/Q + 1)
    SectionAllPass1 = 7,        // (s - 1)/(s + 1)
    SectionLowPass1 = 8,        // 1/(s + 1)
    SectionHighPass1 = 9,       // s/(s + 1)
    SectionFlat = 10,           // 1
    SectionProtoLowPass1 = 11,  // 1/(1 + c0 s)
    SectionProtoLowPass2 = 12,  // 1/(s^2 + c0 s + 1)
    SectionProtoLowPassG = 13,  // 1/(1 + c0 s + c1 s^2)
    SectionProtoHighPass1 = 14, // s/(s + c0)
    SectionProtoHighPass2 = 15, // s^2/(s^2 + c0 s + 1)
    SectionProtoHighPassG = 16, // s^2/(s^2 + c0 s + c1)
    SectionAllPass2 = 17,       // (s^2 - s/Q + 1)/(s^2 + s/Q + 1)
};

// H(z) = (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2).
struct BiquadCoefficients {
    double b0 = 1.0;
    double b1 = 0.0;
    double b2 = 0.0;
    double a1 = 0.0;
    double a2 = 0.0;
};

// One filter's settings and its response on the curve grid: dB in magnitude mode, phase in curve
// units (18 = 180 degrees) in phase mode.
class PlotSection {
public:
    static constexpr int kPoints = CurveGrid::kPoints;
    using Response = std::array<double, kPoints>;
    // Where a response that left the number range is held, in curve units: far off every axis,
    // yet finite for the screen mapping.
    static constexpr double kResponseLimit = 1000.0;

    PlotSection() = default;

    // Store the settings and recompute the response. SetSectionParameter keeps c0 and c1.
    void SetSectionParameter(double gain, double freq, double q, int type);
    void SetSectionPrototype(double gain, double freq, double q, int type, float c0, float c1);

    // Fills the response from the stored settings. A type outside 1..17, a frequency that is not
    // inside (0, 48 kHz) or settings whose coefficients are not finite give a flat response.
    void CalcSectionResponse();
    // The digital coefficients of the stored settings; false for a type outside 1..17.
    bool CalcBiquadCoefficients(BiquadCoefficients& out) const;

    static std::complex<double> ComplexAdd(std::complex<double> a, std::complex<double> b);
    static double ComplexAbs(std::complex<double> z);

    float c0() const { return m_c0; }
    float c1() const { return m_c1; }
    bool GetPhase() const { return m_phase; }
    // Switches what the next computation yields; recomputes nothing.
    void SetPhase(bool on) { m_phase = on; }
    int GetType() const { return m_type; }
    double GetFreq() const { return m_freq; }
    double GetGain() const { return m_gain; }
    double GetQ() const { return m_q; }

    // The response. Other code may overwrite it (the editors copy a channel total into a section).
    // A reference stays valid as long as the section.
    const Response& response() const;
    Response& response();
    // True while the response has been 0 at every point since the section was made. Such a
    // section holds no curve in memory yet: twelve calculators of 48 sections would otherwise
    // write 19 MB of zeros at start-up. Readers that only add curves skip it.
    bool IsUntouched() const { return !m_response; }

private:
    void CalcMagnitude(const BiquadCoefficients& c);
    void CalcPhase(const BiquadCoefficients& c);

    float m_c0 = 0.0f;
    float m_c1 = 0.0f;
    bool m_phase = false;
    int m_type = SectionFlat;
    double m_freq = 1000.0;
    double m_gain = 0.0;
    double m_q = 0.4;
    // Made on first use, never released (references stay valid); null while all 0.
    mutable std::unique_ptr<Response> m_response;
};
