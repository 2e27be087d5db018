#include "busy_backdrop.hpp"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace veidora::facefit {

namespace {

// Studio backdrops flood in over 0.47 to 0.66 of the picture, a busy scene over 0.10 to 0.18:
// below this share the backdrop is not plain.
constexpr double kLeastPlainReach = 0.3;
// The frame's share of the picture's width along the left and right sides taken for sure
// background: even a tightly framed profile leaves this much of the room ahead of the nose and
// behind the head. Above it, only a thin band: the hair may come close to the top. The bottom is
// left open: the body leaves the picture there.
constexpr double kSureSide = 0.1;
constexpr double kSureTop = 0.04;
// More rounds than the plain cut: the scene's many colours take longer to sort out.
constexpr int kBusyRounds = 5;
// As the plain cut: the same picture gives the same cut whatever ran before on the thread.
constexpr std::uint64_t kBusySeed = 0x5eed;

} // namespace

bool isBusyBackdrop(const cv::Mat& reached) {
    return cv::countNonZero(reached) < kLeastPlainReach * static_cast<double>(reached.total());
}

cv::Mat cutFromBusyScene(const cv::Mat& work) {
    cv::Mat mask(work.size(), CV_8UC1, cv::Scalar(cv::GC_PR_FGD));
    const int side = std::max(1, static_cast<int>(std::lround(kSureSide * work.cols)));
    const int top = std::max(1, static_cast<int>(std::lround(kSureTop * work.rows)));
    mask.rowRange(0, top).setTo(cv::GC_BGD);
    mask.colRange(0, side).setTo(cv::GC_BGD);
    mask.colRange(work.cols - side, work.cols).setTo(cv::GC_BGD);
    cv::theRNG().state = kBusySeed;
    cv::Mat bgd, fgd;
    cv::grabCut(work, mask, cv::Rect(), bgd, fgd, kBusyRounds, cv::GC_INIT_WITH_MASK);
    return mask;
}

} // namespace veidora::facefit
