#pragma once

// The side search with the levelling in it: the profile is read, the lid-to-ear line found on
// it gives the tilt that stands the head upright, and the profile is read again as it will be
// shown at that tilt. Plain C++.

#include "level_points.hpp"
#include "profile_fit.hpp"

#include <optional>

namespace veidora::facefit {

// The whole degrees the page can turn its photo by.
struct TiltRange {
    int min = 0;
    int max = 0;
};

struct LevelledProfile {
    ProfileResult profile;
    // uprightingSlope (level_points.hpp): the page levels the profile by turning it to 0,
    // as it levels a front photo by its eye line. nullopt when the line was not found.
    std::optional<double> slope;
    // The tilt the page will show the photo at (that of `slope`, or `shownTilt` without one);
    // `profile` was read at it.
    int tilt = 0;
};

// Reads the profile on `outline` at the tilt it is shown at now, levels it within `range` and,
// when the tilt changes, reads it again at the new tilt. Never throws.
LevelledProfile levelProfile(const Outline& outline, const ColourView& colours,
                             std::span<const Point, kSidePointCount> defaults, double shownTilt,
                             TiltRange range) noexcept;

} // namespace veidora::facefit
