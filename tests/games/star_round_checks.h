#pragma once
// Checks the star-round game pages share: the report of a finished game and
// its hand-over, and extrellas on the meter.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/player/page_world.h"

namespace starroundtest {

// The page plays into its report frame, sends its page number as nombre_paso
// and, answered, tells the shell avancePaginas with its tag and goMovie with the next.
inline void expectReportAndHandOver(playertest::World& w, int report, const std::string& number, const std::string& tag,
                                    const std::string& next) {
  ASSERT_TRUE(w.stepTo(report));
  ASSERT_EQ(w.http.requests().size(), 1u);
  EXPECT_NE(w.http.requests()[0].body.find("<nombre_paso xsi:type=\"xsd:string\">" + number + "<"), std::string::npos);
  w.answer(0, playertest::timeAnswer(("1," + number).c_str()));
  w.driver.settle();
  w.step(2);
  ASSERT_GE(w.host.calls.size(), 2u);
  EXPECT_EQ(w.host.calls[0], "avancePaginas " + tag);
  EXPECT_EQ(w.host.calls[1], "goMovie " + next);
}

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
