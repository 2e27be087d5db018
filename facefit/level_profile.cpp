#include "level_profile.hpp"

#include "levelling.hpp"

#include <cmath>
#include <utility>

namespace veidora::facefit {

LevelledProfile levelProfile(const Outline& outline, const ColourView& colours,
                             std::span<const Point, kSidePointCount> defaults, double shownTilt,
                             TiltRange range) noexcept {
    LevelledProfile out;
    out.tilt = static_cast<int>(std::trunc(shownTilt));
    out.profile = analyseProfile(outline, &colours, defaults, shownTilt);
    if (!out.profile.found)
        return out;
    out.slope = uprightingSlope(findLevelPoints(colours, out.profile), out.profile.facing);
    if (!out.slope)
        return out;
    const double shownSlope = out.profile.facing == Facing::Left ? *out.slope : -*out.slope;
    out.tilt = levellingTilt(shownSlope, range.min, range.max).tilt;
    if (out.tilt == shownTilt)
        return out;
    // The brow is read as the photo is shown; at the new tilt it may lie elsewhere.
    ProfileResult again = analyseProfile(outline, &colours, defaults, out.tilt);
    if (again.found && again.facing == out.profile.facing)
        out.profile = std::move(again);
    return out;
}

} // namespace veidora::facefit
