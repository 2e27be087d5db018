#pragma once

// A head in front of a busy scene: the backdrop flooded in from the frame stops at the scene's
// first edge, so the first cut has nothing plain to learn the background from. Part of the
// OpenCV adapter: only profile_finder.cpp includes this header.

#include <opencv2/core.hpp>

namespace veidora::facefit {

// The working copy's longer side for the cut on a busy scene: twice the plain cut's, as the
// scene's edges crowd the head's.
inline constexpr int kBusyWorkSize = 320;

// Whether the backdrop reached from the frame without crossing an edge (`reached`, 0 or 255)
// covers too little of the picture to be a plain one.
bool isBusyBackdrop(const cv::Mat& reached);

// GrabCut on `work` (3 channels) with the picture's outer frame taken for sure background and
// the rest left to the colour models; GrabCut's mask (cv::GC_*) after it.
cv::Mat cutFromBusyScene(const cv::Mat& work);

} // namespace veidora::facefit
