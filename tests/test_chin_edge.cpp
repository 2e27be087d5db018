// Where brightness falls clearly going down a profile: the chin's edge above its shadow.
#include "chin_edge.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace veidora::facefit;

namespace {

// `above` rows of `light`, then rows falling to `dark` over `soft` rows, then `below` rows of it.
std::vector<float> step(int above, float light, int soft, float dark, int below) {
    std::vector<float> p(static_cast<std::size_t>(above), light);
    for (int i = 1; i <= soft; ++i)
        p.push_back(light + (dark - light) * static_cast<float>(i) / static_cast<float>(soft + 1));
    p.insert(p.end(), static_cast<std::size_t>(below), dark);
    return p;
}

TEST(ClearFalls, EachFallAtItsMiddle) {
    std::vector<float> two = step(10, 150, 0, 110, 6); // a fainter fall, then a strong one
    const std::vector<float> strong = step(0, 110, 0, 40, 10);
    two.insert(two.end(), strong.begin(), strong.end());
    std::vector<float> slight = step(10, 150, 0, 135, 6); // too slight to count, then a clear one
    const std::vector<float> clear = step(0, 135, 0, 60, 10);
    slight.insert(slight.end(), clear.begin(), clear.end());
    struct Case {
        const char* what;
        std::vector<float> luma;
        std::vector<double> at;
    };
    const Case cases[] = {
        {"a sharp edge", step(12, 150, 0, 60, 12), {11.5}},
        {"a soft edge: one fall", step(10, 150, 5, 60, 10), {12}},
        {"two edges", two, {9.5, 15.5}},
        {"a slight fall, then a clear one", slight, {15.5}},
    };
    for (const Case& c : cases) {
        const std::vector<double> at = clearFalls(c.luma, 3, 0.15f);
        ASSERT_EQ(at.size(), c.at.size()) << c.what;
        for (std::size_t i = 0; i < at.size(); ++i)
            EXPECT_NEAR(at[i], c.at[i], 0.5) << c.what;
    }
}

TEST(ClearFalls, NothingWithoutAClearFall) {
    struct Case {
        const char* what;
        std::vector<float> luma;
    };
    const Case cases[] = {
        {"even", step(20, 150, 0, 150, 0)},
        {"a slight fall", step(10, 150, 0, 135, 10)},
        {"a rise", step(10, 60, 0, 150, 10)},
        {"shorter than the rows compared", step(2, 150, 0, 60, 2)},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(clearFalls(c.luma, 3, 0.15f).empty()) << c.what;
}

} // namespace
