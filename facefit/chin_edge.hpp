#pragma once

// The chin's lowest point on the skin's edge, below which the neck lies in the chin's shadow.
// Plain C++ on a plain pixel buffer.

#include "face_chip.hpp"
#include "face_fit.hpp"

#include <optional>
#include <span>
#include <vector>

namespace veidora::facefit {

// Every clear fall in brightness going down a profile of rows, top first: each where the means
// of the `half` rows above and the `half` rows below differ most within `half` rows either side,
// placed where the rows cross half way between the two (in rows, interpolated). A fall counts
// when it is at least `leastShare` of the brightness above it.
std::vector<double> clearFalls(std::span<const float> luma, int half, float leastShare);

// The model's chin point `chin` moved along the face's midline onto the edge where the lit skin
// of the chin gives way to the shadow or the neck below: the clear edge nearest the point,
// looked for a short way below it and a shorter way above (where the point lies in the chin's
// shadow). In picture pixels; nullopt where the point lies on that edge already or no clear
// edge lies within that reach (a beard, a soft light): then the model's point stands.
std::optional<Point> findChinEdge(const Pixels& px, const Frame& fr, Point chin);

} // namespace veidora::facefit
