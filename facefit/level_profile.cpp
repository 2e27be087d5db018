/*
 * Reads the profile at its shown tilt, levels it by the lid-to-ear line within the range, and
 * reads it again at the new tilt, keeping that second reading only when it still finds a profile
 * facing the same way.
 */
#include "level_profile.hpp"

#include <cmath>
#include <utility>

namespace veidora::facefit {

LevelledProfile levelProfile(const Outline& outline, const ColourView& colours,
                             std::span<const Point, kSidePointCount> defaults, double shownTilt,
                             TiltRange range) noexcept {
    LevelledProfile out;
    // The fallback tilt, truncated toward zero: 3.7 gives 3 and -2.5 gives -2.
    out.tilt = static_cast<int>(std::trunc(shownTilt));
    out.profile = analyseProfile(outline, &colours, defaults, shownTilt);
    if (!out.profile.found)
        return out;
    const LevelPoints points = findLevelPoints(colours, out.profile);
    out.slope = uprightingSlope(points, out.profile.facing);
    const auto levelling = profileLevelling(points, out.profile.facing, range.min, range.max);
    if (!levelling)
        return out;
    out.tilt = levelling->tilt;
    // The int tilt is compared with the double: with a fractional shownTilt such as 3.7, any
    // levelled tilt differs and the profile is read again.
    if (out.tilt == shownTilt)
        return out;
    // The brow is read as the photo is shown; at the new tilt it may lie elsewhere.
    ProfileResult again = analyseProfile(outline, &colours, defaults, out.tilt);
    if (again.found && again.facing == out.profile.facing)
        out.profile = std::move(again);
    return out;
}

} // namespace veidora::facefit
