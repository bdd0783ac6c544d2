// The dodge-and-collect page reached from lesson 8's menu button through page
// 1's page button: a run ended by the fifth life stores its score as the best
// one, the page reports and hands over, and a new course on the same data
// directory shows the stored best score at its next run's end; the pie clock
// drawn by the cairo renderer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "games/dodge/dodge_game.h"
#include "player/page_player.h"
#include "runtime/backends/cairo_renderer.h"
#include "runtime/text_field.h"
#include "tests/app/course_flow.h"
#include "tests/app/screens.h"

namespace {

namespace fs = std::filesystem;

class DodgePageFlow : public flowtest::Screens {
 protected:
  rt::Clip* page() { return shownMovie() ? shownMovie()->root() : nullptr; }
  dodge::DodgeCollectGame* game() {
    player::PagePlayer* p = shownMovie() ? player::pagePlayerOf(*shownMovie()) : nullptr;
    return p ? dynamic_cast<dodge::DodgeCollectGame*>(p->activity()) : nullptr;
  }
  rt::DisplayObject* find(const std::string& path) { return page() ? page()->find(path) : nullptr; }

  // From the unit menu to the page's start screen, and the run started.
  void toRun() {
    ASSERT_TRUE(driver.click("shell.btn_leccion8"));
    ASSERT_TRUE(stepUntil([&] { return shownPath() == "U1/L8P1"; }, 200));
    driver.step(24);
    ASSERT_TRUE(driver.click(find("btn_p10")));
    ASSERT_TRUE(stepUntil([&] { return shownPath() == "U1/L8P10"; }, 200));
    ASSERT_TRUE(stepUntil([&] { return page()->currentFrame() == 482; }, 1000));
    driver.stage().pointerMove(400, 280);
    ASSERT_TRUE(driver.click(find("mess_mc.btn_start")));
    ASSERT_TRUE(game() && game()->running());
    // Every strip far away: only what the test brings reaches the hero.
    for (const char* s : {"colisiones", "colisiones2", "colisiones3", "colisionesBad"}) find(s)->setX(1e7);
  }
  // The strip moved so that its object meets the hit box on the next frame.
  void bring(const std::string& strip, const std::string& object) {
    const rt::Rect box = find("hero.hero_all.hit")->getBounds(page());
    const rt::Rect b = find(strip + "." + object)->getBounds(page());
    rt::DisplayObject* s = find(strip);
    const double step = strip == "colisionesBad" ? game()->speed() : 50;
    s->setX(s->x() + box.x + box.w / 2 + step - (b.x + b.w / 2));
    s->setY(s->y() + box.y + box.h / 2 - (b.y + b.h / 2));
    driver.step();
    s->setX(1e7);
  }
  std::string html(const std::string& path) { return static_cast<rt::TextField*>(find(path))->htmlText(); }
  double storedBest() {
    std::ifstream in(dataDir / "game.json");
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    return j.is_object() ? j.value("max_score", -1.0) : -1.0;
  }
};

// The run lost: its closing frames, with the game's own buttons, drawn as the course lays them out.
TEST_F(DodgePageFlow, TheRunsEndLooksAsItsReference) {
  startWithLessonsOpen({8});
  toRun();
  for (int life = 0; life < 5; ++life) {
    bring("colisionesBad", "bad3");
    driver.step(11);
  }
  ASSERT_TRUE(stepUntil([&] { return page()->currentFrame() == 483; }, 80));
  driver.step(6);
  expectScreen("dodge_run_over");
}

TEST_F(DodgePageFlow, AFifthLifeStoresTheBestScoreWhichANewCourseReadsBack) {
  startWithLessonsOpen({8});
  toRun();
  bring("colisiones", "objeto4");
  bring("colisiones", "objeto4");
  driver.step(12);
  ASSERT_EQ(game()->contador(), 20);
  for (int life = 0; life < 5; ++life) {
    bring("colisionesBad", "bad3");
    driver.step(11);
  }
  ASSERT_EQ(find("life_mc")->asClip()->currentFrame(), 6);
  ASSERT_TRUE(stepUntil([&] { return page()->currentFrame() == 483; }, 80));
  EXPECT_EQ(storedBest(), 20);
  EXPECT_EQ(html("mess_mc.score_mc.lines.txt_max_score"), "<font color=\"#D2F3FF\">High score: 20</font>");
  ASSERT_TRUE(stepUntil([&] { return shownPath() == "U1/L8P11"; }, 400));
  expectOneReportOf("10");

  // The application again, on the same device.
  course.reset();
  start();
  login();
  toUnitMenu();
  toRun();
  // The clock half run out, drawn: its picture shows on the left half only.
  rt::FieldStore& f = shownMovie()->fields();
  f.setNumber("t", 90);
  find("timer_mc")->callMethod("show_time");
  rt::CairoRenderer cairo(1024, 768);
  cairo.render(driver.stage());
  const rt::Rect clock = find("timer_mc")->getBounds();
  const int cy = static_cast<int>(clock.y + clock.h / 2), cx = static_cast<int>(clock.x + clock.w / 2);
  EXPECT_EQ(cairo.pixel(cx - 25, cy) & 0xFFFFFF, 0xFFCA28u) << "the picture on the left";
  EXPECT_EQ(cairo.pixel(cx + 25, cy) & 0xFFFFFF, 0x455A64u) << "the clock's face on the right";
  fs::path png = dataDir / "dodge_clock.png";
  ASSERT_TRUE(cairo.writePng(png.string()));
  EXPECT_GT(fs::file_size(png), 0u);

  driver.step(6);
  ASSERT_TRUE(driver.click(find("btn_back")));
  ASSERT_TRUE(stepUntil([&] { return page()->currentFrame() == 483; }, 80));
  EXPECT_EQ(html("mess_mc.score_mc.lines.txt_score"), "<font color=\"#D2F3FF\">Score: 0</font>");
  EXPECT_EQ(html("mess_mc.score_mc.lines.txt_max_score"), "<font color=\"#D2F3FF\">High score: 20</font>");
  EXPECT_EQ(storedBest(), 20);
}

}  // namespace
