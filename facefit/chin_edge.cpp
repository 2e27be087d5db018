#include "chin_edge.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace veidora::facefit {

namespace {

// The model puts its chin point on the bony chin, on the chin's edge or up to about a tenth of an
// eye distance above it where the soft tissue reaches lower; further off it has followed a
// beard or a fold. The edge is looked for that far below it and no further: the neck's own
// shadow edges lie further below.
constexpr double kReach = 0.1;
// Under a light from above the model's point may lie in the chin's own shadow, up to a few
// hundredths of an eye distance below the lit edge; the edge is looked for this far above it
// too, well short of the fold under the lower lip (about a third of an eye distance up).
constexpr double kReachUp = 0.06;
// Each row is read across this far either side of the midline: wide enough to average the
// skin's pores and stubble away, narrow enough that the chin's curve stays level across it.
constexpr double kAcross = 0.04;
// Rows this far apart, and the edge's fall measured between the means of this many rows above
// and below: a chin's shadow edge is a few hundredths of an eye distance soft.
constexpr double kRowStep = 1.0 / 128;
constexpr int kFallRows = 3;
// The edge is placed to within the rows its fall is measured over: a model's point that near it
// is on it already, and moving it would only add the rows' noise.
constexpr double kOnEdge = kFallRows * kRowStep;
// A fall of at least this share of the brightness above it is an edge the eye sees; a lit
// chin's underside is darker than that by far, a soft turn of the skin is not.
constexpr float kLeastFall = 0.15f;

// The mean brightness of the row across the midline at `x`, `y` eye distances below the eyes.
float rowLuma(const Pixels& px, const Frame& fr, double x, double y) {
    constexpr int kSamples = 9; // a sample every hundredth of an eye distance across

    float sum = 0;
    for (int i = 0; i < kSamples; ++i) {
        const double dx = -kAcross + 2 * kAcross * i / (kSamples - 1);
        sum += px.luma(fr.toImage(x + dx, y));
    }
    return sum / kSamples;
}

} // namespace

std::vector<double> clearFalls(std::span<const float> luma, int half, float leastShare) {
    const int n = static_cast<int>(luma.size());
    std::vector<double> out;
    if (half < 1 || n < 2 * half + 1)
        return out;
    const auto mean = [&](int from) {
        float sum = 0;
        for (int i = from; i < from + half; ++i)
            sum += luma[static_cast<std::size_t>(i)];
        return sum / static_cast<float>(half);
    };
    // fall[i]: between the rows above row i + 0.5 and the rows below it.
    const int first = half - 1, last = n - half - 1;
    std::vector<float> fall(static_cast<std::size_t>(n), 0.0f), above(fall.size(), 0.0f);
    for (int i = first; i <= last; ++i) {
        const std::size_t k = static_cast<std::size_t>(i);
        above[k] = mean(i - half + 1);
        fall[k] = above[k] - mean(i + 1);
    }
    for (int best = first; best <= last; ++best) {
        const std::size_t b = static_cast<std::size_t>(best);
        if (!(fall[b] >= leastShare * std::max(above[b], 1.0f)))
            continue;
        // The steepest within the rows it is measured over: one edge, however soft, is one fall.
        bool peak = true;
        for (int j = std::max(first, best - half); j <= std::min(last, best + half) && peak; ++j)
            peak = j == best || (j < best ? fall[static_cast<std::size_t>(j)] < fall[b]
                                          : fall[static_cast<std::size_t>(j)] <= fall[b]);
        if (!peak)
            continue;
        // Where the rows cross half way between the two sides' brightness: steadier than the
        // fall's own peak, which a soft edge spreads over several rows.
        const float mid = above[b] - fall[b] / 2;
        double at = best + 0.5;
        for (int i = best - half + 2; i <= best + half; ++i) {
            const float a = luma[static_cast<std::size_t>(i - 1)],
                        c = luma[static_cast<std::size_t>(i)];
            if (a > mid && c <= mid) {
                at = i - 1 + static_cast<double>((a - mid) / (a - c));
                break;
            }
        }
        out.push_back(at);
    }
    return out;
}

std::optional<Point> findChinEdge(const Pixels& px, const Frame& fr, Point chin) {
    const Point at = fr.toFace(chin);
    // From above the reach up, so that a fall at its end is measured too, down past the reach
    // below.
    const int up = static_cast<int>(std::lround(kReachUp / kRowStep)) + kFallRows;
    const int down = static_cast<int>(std::lround(kReach / kRowStep)) + kFallRows;
    std::vector<float> luma;
    for (int i = -up; i <= down; ++i)
        luma.push_back(rowLuma(px, fr, at.x, at.y + i * kRowStep));
    // The edge nearest the model's point: further falls are the neck's own shadows below or
    // the lip's fold above.
    std::optional<double> nearest;
    for (const double fall : clearFalls(luma, kFallRows, kLeastFall)) {
        const double off = (fall - up) * kRowStep;
        if (off >= -kReachUp && off <= kReach && (!nearest || std::abs(off) < std::abs(*nearest)))
            nearest = off;
    }
    if (!nearest || std::abs(*nearest) <= kOnEdge)
        return std::nullopt; // no edge within reach, or the model's point on its blur already
    return fr.toImage(at.x, at.y + *nearest);
}

} // namespace veidora::facefit
