#include "plot/PlotSection.h"

#include "model/ValueCodes.h"
#include "plot/CurveMath.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

namespace {

// 10 / ln 10: 10 * log10(x) through the faster natural logarithm.
constexpr double kDbPerNeper = 4.342944819032518;

bool AllFinite(const BiquadCoefficients& c) {
    return std::isfinite(c.b0) && std::isfinite(c.b1) && std::isfinite(c.b2) && std::isfinite(c.a1) &&
           std::isfinite(c.a2);
}

// Keeps a value the arithmetic could not represent off the screen mapping's way (as selects, so
// that the loops stay vectorised).
inline double Finite(double v) {
    const bool finite = std::fabs(v) <= std::numeric_limits<double>::max();
    const double off = v > 0 ? PlotSection::kResponseLimit : (v < 0 ? -PlotSection::kResponseLimit : 0.0);
    return finite ? v : off;
}

// How the phase, folded into a quarter turn either side by the arctangent, is unfolded: the type
// fixes in which half of the circle its phase lies.
enum class Unfold { None, AddIfNegative, SubtractIfPositive, AllPass2 };

Unfold UnfoldFor(int type, double gain) {
    switch (type) {
    case SectionHighPass2:
    case SectionAllPass1:
    case SectionHighPass1:
    case SectionProtoHighPass2:
    case SectionProtoHighPassG:
        return Unfold::AddIfNegative;
    case SectionLowPass2:
    case SectionLowPass1:
    case SectionProtoLowPass2:
    case SectionProtoLowPassG:
        return Unfold::SubtractIfPositive;
    case SectionAllPass2:
        return Unfold::AllPass2;
    case SectionLowShelf:
        return gain > 0 ? Unfold::SubtractIfPositive : gain < 0 ? Unfold::AddIfNegative : Unfold::None;
    case SectionHighShelf:
        return gain > 0 ? Unfold::AddIfNegative : gain < 0 ? Unfold::SubtractIfPositive : Unfold::None;
    default:
        return Unfold::None;
    }
}

} // namespace

std::complex<double> PlotSection::ComplexAdd(std::complex<double> a, std::complex<double> b) {
    return {a.real() + b.real(), a.imag() + b.imag()};
}

double PlotSection::ComplexAbs(std::complex<double> z) {
    return std::sqrt(z.real() * z.real() + z.imag() * z.imag());
}

const PlotSection::Response& PlotSection::response() const {
    if (!m_response) {
        m_response = std::make_unique<Response>();
    }
    return *m_response;
}

PlotSection::Response& PlotSection::response() {
    return const_cast<Response&>(std::as_const(*this).response());
}

void PlotSection::SetSectionParameter(double gain, double freq, double q, int type) {
    m_gain = gain;
    m_freq = freq;
    m_q = q;
    m_type = type;
    CalcSectionResponse();
}

void PlotSection::SetSectionPrototype(double gain, double freq, double q, int type, float c0, float c1) {
    m_c0 = c0;
    m_c1 = c1;
    SetSectionParameter(gain, freq, q, type);
}

bool PlotSection::CalcBiquadCoefficients(BiquadCoefficients& out) const {
    const double K = std::tan(std::numbers::pi * m_freq / CurveGrid::kSampleRate);
    const double K2 = K * K;
    const double q = m_q;
    const double c0 = m_c0;
    const double c1 = m_c1;
    // Gain 0 takes the boost branch with V = 1; the terms are formed so that V = 1 gives bit for
    // bit the denominator's values, and with them a response of exactly 0.
    const bool boost = m_gain >= 0;
    const double V = boost ? std::pow(10.0, 0.05 * m_gain) : std::pow(10.0, -0.05 * m_gain);
    const double sqrtV = std::sqrt(V);
    BiquadCoefficients c;
    switch (m_type) {
    case SectionPeak:
        if (boost) {
            const double D = 1 + K / q + K2;
            c.b0 = (1 + V * K / q + K2) / D;
            c.b1 = 2 * (K2 - 1) / D;
            c.b2 = (1 - V * K / q + K2) / D;
            c.a1 = c.b1;
            c.a2 = (1 - K / q + K2) / D;
        } else {
            const double D = 1 + V * K / q + K2;
            c.b0 = (1 + K / q + K2) / D;
            c.b1 = 2 * (K2 - 1) / D;
            c.b2 = (1 - K / q + K2) / D;
            c.a1 = c.b1;
            c.a2 = (1 - V * K / q + K2) / D;
        }
        break;
    case SectionLowShelf:
        if (boost) {
            const double D = 1 + K / q + K2;
            c.b0 = (1 + sqrtV * K / q + V * K2) / D;
            c.b1 = 2 * (V * K2 - 1) / D;
            c.b2 = (1 - sqrtV * K / q + V * K2) / D;
            c.a1 = 2 * (K2 - 1) / D;
            c.a2 = (1 - K / q + K2) / D;
        } else {
            const double D = 1 + sqrtV * K / q + V * K2;
            c.b0 = (1 + K / q + K2) / D;
            c.b1 = 2 * (K2 - 1) / D;
            c.b2 = (1 - K / q + K2) / D;
            c.a1 = 2 * (V * K2 - 1) / D;
            c.a2 = (1 - sqrtV * K / q + V * K2) / D;
        }
        break;
    case SectionHighShelf:
        if (boost) {
            const double D = 1 + K / q + K2;
            c.b0 = (V + sqrtV * K / q + K2) / D;
            c.b1 = 2 * (K2 - V) / D;
            c.b2 = (V - sqrtV * K / q + K2) / D;
            c.a1 = 2 * (K2 - 1) / D;
            c.a2 = (1 - K / q + K2) / D;
        } else {
            // Numerator and denominator normalised alike: D2 = D1 / V.
            const double D1 = V + sqrtV * K / q + K2;
            const double D2 = 1 + K / (sqrtV * q) + K2 / V;
            c.b0 = (1 + K / q + K2) / D1;
            c.b1 = 2 * (K2 - 1) / D1;
            c.b2 = (1 - K / q + K2) / D1;
            c.a1 = 2 * (K2 / V - 1) / D2;
            c.a2 = (1 - K / (sqrtV * q) + K2 / V) / D2;
        }
        break;
    case SectionHighPass2: {
        const double D = 1 + K / q + K2;
        c.b0 = 1 / D;
        c.b1 = -2 / D;
        c.b2 = 1 / D;
        c.a1 = 2 * (K2 - 1) / D;
        c.a2 = (1 - K / q + K2) / D;
        break;
    }
    case SectionLowPass2: {
        const double D = 1 + K / q + K2;
        c.b0 = K2 / D;
        c.b1 = 2 * K2 / D;
        c.b2 = K2 / D;
        c.a1 = 2 * (K2 - 1) / D;
        c.a2 = (1 - K / q + K2) / D;
        break;
    }
    case SectionBandPass: {
        const double D = q + K + q * K2;
        c.b0 = 2 * K / D;
        c.b1 = 0;
        c.b2 = -2 * K / D;
        c.a1 = 2 * q * (K2 - 1) / D;
        c.a2 = (q - K + q * K2) / D;
        break;
    }
    case SectionAllPass1: {
        const double D = 1 + K;
        c.b0 = (1 - K) / D;
        c.b1 = -1;
        c.b2 = 0;
        c.a1 = (K - 1) / D;
        c.a2 = 0;
        break;
    }
    case SectionLowPass1: {
        const double D = 1 + K;
        c.b0 = K / D;
        c.b1 = K / D;
        c.b2 = 0;
        c.a1 = (K - 1) / D;
        c.a2 = 0;
        break;
    }
    case SectionHighPass1: {
        const double D = 1 + K;
        c.b0 = 1 / D;
        c.b1 = -1 / D;
        c.b2 = 0;
        c.a1 = (K - 1) / D;
        c.a2 = 0;
        break;
    }
    case SectionFlat:
        break;
    case SectionProtoLowPass1: {
        const double D = 1 + K / c0;
        c.b0 = (K / c0) / D;
        c.b1 = c.b0;
        c.b2 = 0;
        c.a1 = (K / c0 - 1) / D;
        c.a2 = 0;
        break;
    }
    case SectionProtoLowPass2: {
        const double D = 1 + c0 * K + K2;
        c.b0 = K2 / D;
        c.b1 = 2 * K2 / D;
        c.b2 = K2 / D;
        c.a1 = 2 * (K2 - 1) / D;
        c.a2 = (1 - c0 * K + K2) / D;
        break;
    }
    case SectionProtoLowPassG: {
        const double D = 1 + (c0 / c1) * K + K2 / c1;
        c.b0 = (K2 / c1) / D;
        c.b1 = (2 * K2 / c1) / D;
        c.b2 = c.b0;
        c.a1 = 2 * (K2 / c1 - 1) / D;
        c.a2 = (1 - (c0 / c1) * K + K2 / c1) / D;
        break;
    }
    case SectionProtoHighPass1: {
        const double D = 1 + c0 * K;
        c.b0 = 1 / D;
        c.b1 = -1 / D;
        c.b2 = 0;
        c.a1 = (c0 * K - 1) / D;
        c.a2 = 0;
        break;
    }
    case SectionProtoHighPass2: {
        const double D = 1 + c0 * K + K2;
        c.b0 = 1 / D;
        c.b1 = -2 / D;
        c.b2 = 1 / D;
        c.a1 = 2 * (K2 - 1) / D;
        c.a2 = (1 - c0 * K + K2) / D;
        break;
    }
    case SectionProtoHighPassG: {
        const double D = 1 + c0 * K + c1 * K2;
        c.b0 = 1 / D;
        c.b1 = -2 / D;
        c.b2 = 1 / D;
        c.a1 = 2 * (c1 * K2 - 1) / D;
        c.a2 = (1 - c0 * K + c1 * K2) / D;
        break;
    }
    case SectionAllPass2: {
        const double D = 1 + K / q + K2;
        c.b0 = (1 - K / q + K2) / D;
        c.b1 = 2 * (K2 - 1) / D;
        c.b2 = 1;
        c.a1 = c.b1;
        c.a2 = c.b0;
        break;
    }
    default:
        return false;
    }
    out = c;
    return true;
}

void PlotSection::CalcSectionResponse() {
    BiquadCoefficients c;
    const bool usable = m_type == SectionFlat || (m_freq > 0.0 && m_freq < CurveGrid::kNyquist);
    // Settings that describe no filter draw flat. So does a section whose N and M are the same at
    // every point: exactly 0 in both views (flat, and every shelf or peak of 0 dB, which is what
    // all sections start as).
    const bool flat = !usable || !CalcBiquadCoefficients(c) || !AllFinite(c) ||
                      (c.b0 == 1.0 && c.b1 == c.a1 && c.b2 == c.a2);
    if (flat) {
        if (m_response) {
            m_response->fill(0.0);
        }
        return;
    }
    if (!m_response) {
        // Every point is written below: no need to clear it first.
        m_response = std::make_unique_for_overwrite<Response>();
    }
    if (m_phase) {
        CalcPhase(c);
    } else {
        CalcMagnitude(c);
    }
}

namespace {

// The response loops come in an AVX2 build as well, picked at load time where the processor has
// it: four points per step instead of two. Without contraction (ISO mode) both builds round alike.
// Not under ThreadSanitizer: the load-time pick runs before its runtime is up and crashes.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__)
#define NARVO_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define NARVO_VECTOR_CLONES
#endif

// N = b0 + b1 e^{-jw} + b2 e^{-2jw} and M = 1 + a1 e^{-jw} + a2 e^{-2jw} at every grid point, handed
// to `value`; the results go to `out`. Written for the vectoriser: the
// coefficients are locals and nothing aliases.
template <typename Value>
NARVO_VECTOR_CLONES void Evaluate(const BiquadCoefficients& c, double* __restrict out, Value value) {
    const CurveGrid& grid = CurveGrid::Instance();
    const double* __restrict cos1 = grid.Cos1().data();
    const double* __restrict sin1 = grid.Sin1().data();
    const double* __restrict cos2 = grid.Cos2().data();
    const double* __restrict sin2 = grid.Sin2().data();
    const double b0 = c.b0, b1 = c.b1, b2 = c.b2, a1 = c.a1, a2 = c.a2;
    for (int i = 0; i < CurveGrid::kPoints; ++i) {
        const double nr = b0 + b1 * cos1[i] + b2 * cos2[i];
        const double ni = -b1 * sin1[i] - b2 * sin2[i];
        const double mr = 1.0 + a1 * cos1[i] + a2 * cos2[i];
        const double mi = -a1 * sin1[i] - a2 * sin2[i];
        out[i] = value(nr, ni, mr, mi);
    }
}

// The phase in curve units from the ratio Im(N conj M) / Re(N conj M) held in `v`: the arctangent
// folds it into -9..+9, and the type's half of the circle unfolds it again. A loop of its own
// (not fused with the evaluation) keeps the vectorised body within the registers.
template <Unfold mode> NARVO_VECTOR_CLONES void PhaseFromRatio(double* __restrict v, double f0) {
    const double scale = PhaseScale;
    const double half = PhaseLimit; // a half turn in curve units
    const double* __restrict freq = CurveGrid::Instance().Frequencies().data();
    for (int i = 0; i < CurveGrid::kPoints; ++i) {
        double p = curve_math::Atan(v[i]) * scale;
        const double up = p + half;
        const double down = p - half;
        if constexpr (mode == Unfold::AddIfNegative) {
            p = p < 0 ? up : p;
        } else if constexpr (mode == Unfold::SubtractIfPositive) {
            p = p > 0 ? down : p;
        } else if constexpr (mode == Unfold::AllPass2) {
            // Below f0 the phase runs from 0 to -180 degrees; above, it has passed -180 and is
            // shown from +180 back to 0.
            p = p > 0 ? down : p;
            const double back = p + half;
            p = freq[i] > f0 ? back : p;
        }
        v[i] = Finite(p);
    }
}

} // namespace

void PlotSection::CalcMagnitude(const BiquadCoefficients& c) {
    // -20 log10(|M| / |N|) = 10 log10(|N|^2 / |M|^2): first the ratio at every point (vectorised),
    // then the library logarithm, which no vectorised form here beats.
    double* out = response().data();
    Evaluate(c, out, [](double nr, double ni, double mr, double mi) {
        return (nr * nr + ni * ni) / (mr * mr + mi * mi);
    });
    for (int i = 0; i < kPoints; ++i) {
        const double r = out[i];
        if (r >= std::numeric_limits<double>::min() && r <= std::numeric_limits<double>::max()) {
            out[i] = kDbPerNeper * std::log(r);
        } else {
            // A true zero, or a ratio that left the number range: held at the response limit.
            out[i] = r > 1.0 ? kResponseLimit : (r >= 0.0 ? -kResponseLimit : 0.0);
        }
    }
}

void PlotSection::CalcPhase(const BiquadCoefficients& c) {
    double* out = response().data();
    Evaluate(c, out, [](double nr, double ni, double mr, double mi) {
        return (ni * mr - nr * mi) / (nr * mr + ni * mi);
    });
    switch (UnfoldFor(m_type, m_gain)) {
    case Unfold::None:
        PhaseFromRatio<Unfold::None>(out, m_freq);
        break;
    case Unfold::AddIfNegative:
        PhaseFromRatio<Unfold::AddIfNegative>(out, m_freq);
        break;
    case Unfold::SubtractIfPositive:
        PhaseFromRatio<Unfold::SubtractIfPositive>(out, m_freq);
        break;
    case Unfold::AllPass2:
        PhaseFromRatio<Unfold::AllPass2>(out, m_freq);
        break;
    }
}
