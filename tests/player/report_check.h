#pragma once
// The end of a page played on the page test host: its report and hand-over.
#include <gtest/gtest.h>

#include <string>

#include "tests/player/page_world.h"

namespace playertest {

// The page plays into its report frame, sends its page number as nombre_paso
// and, answered, tells the shell avancePaginas with its tag and goMovie with the next.
inline void expectReportAndHandOver(World& w, int report, const std::string& number, const std::string& tag,
                                    const std::string& next) {
  ASSERT_TRUE(w.stepTo(report));
  ASSERT_EQ(w.http.requests().size(), 1u);
  EXPECT_NE(w.http.requests()[0].body.find("<nombre_paso xsi:type=\"xsd:string\">" + number + "<"), std::string::npos);
  w.answer(0, timeAnswer(("1," + number).c_str()));
  w.driver.settle();
  w.step(2);
  ASSERT_GE(w.host.calls.size(), 2u);
  EXPECT_EQ(w.host.calls[0], "avancePaginas " + tag);
  EXPECT_EQ(w.host.calls[1], "goMovie " + next);
}

}  // namespace playertest
