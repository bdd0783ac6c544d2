#pragma once
// A check the star-round game pages share: extrellas on the meter.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/player/page_world.h"
#include "tests/player/report_check.h"

namespace starroundtest {

// extrellas with counts 0, 7 and -1 leaves the meter on frame 1, with 1..stars
// sends it to the count's frame + 1, and a count past the last leaves it there.
inline void expectExtrellasOnlyForOneToStars(playertest::World& w, const std::string& meter, int stars,
                                             const std::function<void(int)>& setCount) {
  auto meterFrame = [&] {
    rt::Clip* c = w.clip(meter);
    return c ? c->currentFrame() : 0;
  };
  for (int n : {0, stars + 1, -1}) {
    setCount(n);
    ASSERT_TRUE(w.root()->callMethod("extrellas"));
    EXPECT_EQ(meterFrame(), 1) << n;
  }
  for (int n = 1; n <= stars; ++n) {
    setCount(n);
    ASSERT_TRUE(w.root()->callMethod("extrellas"));
    EXPECT_EQ(meterFrame(), n + 1) << n;
  }
  setCount(stars + 1);
  w.root()->callMethod("extrellas");
  EXPECT_EQ(meterFrame(), stars + 1) << "a count past the last leaves the meter where it is";
}

}  // namespace starroundtest
