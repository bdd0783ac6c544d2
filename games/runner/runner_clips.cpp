/*
 * Gives five kinds of clip on a runner page their frame scripts and clicks. Each kind pairs a
 * reader, which turns the JSON params into checked values, with a binder that attaches the
 * scripts; registerClips passes the same reader to kit::paramsCheck, so each rule is written once.
 * The scripts look up the clips they drive by instance name when they run, not when they are
 * bound. They share state with the game through the movie's fields: the score clip adds to
 * `contador`, and the right answer can read the star frame and label that RunnerGame stored there.
 */
#include "games/runner/runner_clips.h"

#include <memory>
#include <vector>

#include "kit/clip_helpers.h"
#include "kit/guard.h"
#include "kit/params.h"
#include "runtime/clip.h"
#include "runtime/debug.h"
#include "runtime/fields.h"
#include "runtime/movie.h"
#include "runtime/text_field.h"
#include "runtime/value.h"

namespace runner {

namespace {

using nlohmann::json;
using rt::TableReader;

constexpr const char* kRunnerName = "clarice_mc";

// --- course ---------------------------------------------------------------

struct CourseTest {
  int frame = 0;
  std::string coin, crash;  // either may be empty
};

// Frames must rise strictly from 2, so a frame has at most one entry and a coin and an obstacle
// met together share it. After a test on 55 another on 55 fails, while 68 passes.
std::vector<CourseTest> readCourse(const TableReader& r, const json& p) {
  r.keys(p, "", {"tests"});
  const json& list = r.list(p, "tests", "");
  std::vector<CourseTest> out;
  int before = 1;
  for (std::size_t i = 0; i < list.size(); ++i) {
    std::string f = TableReader::at("tests", i);
    r.requireObject(list[i], f);
    r.keys(list[i], f, {"frame", "coin", "crash"});
    CourseTest t{r.requiredInteger(list[i], "frame", f), r.text(list[i], "coin", f, {}), r.text(list[i], "crash", f, {})};
    if (t.frame <= before) r.fail(TableReader::join(f, "frame"), "must be a frame after " + std::to_string(before));
    if (t.coin.empty() && t.crash.empty()) r.fail(f, "tests a coin, an obstacle or both");
    before = t.frame;
    out.push_back(t);
  }
  return out;
}

// The overlap is measured on `moneda_mc`; the coin named in the params is only hidden after a hit.
// A missing area or runner counts as no hit.
void coinTest(rt::Clip& course, const std::string& coin) {
  rt::DisplayObject* area = course.getChildByName("moneda_mc");
  rt::Clip* main = course.root();
  rt::DisplayObject* figure = main ? main->getChildByName(kRunnerName) : nullptr;
  if (!area || !figure || !area->hitTestObject(*figure)) return;
  if (rt::Clip* sound = kit::pageClip(course, "audio_bonus_mc")) sound->gotoAndPlay(2);
  if (rt::Clip* score = kit::pageClip(course, "puntaje_mc")) score->gotoAndPlay(2);
  if (rt::DisplayObject* shown = course.getChildByName(coin)) shown->alpha = 0;
}

void crashTest(rt::Clip& course, const std::string& obstacle) {
  rt::DisplayObject* o = course.getChildByName(obstacle);
  rt::Clip* main = course.root();
  rt::DisplayObject* figure = main ? main->getChildByName(kRunnerName) : nullptr;
  if (!o || !figure || !o->hitTestObject(*figure)) return;
  // The operation is looked up by name on the root clip, so this file needs no reference to
  // RunnerGame. A page that lacks it gets a debug line and the course runs on.
  if (!main->callMethod("colision_monos")) rt::debugLine(course.name, "no operation colision_monos on the page");
}

void bindCourse(rt::DisplayObject& object, rt::Movie&, const json& p) {
  rt::Clip* clip = object.asClip();
  if (!clip) return;
  kit::restOn(*clip, {1, clip->totalFrames()});
  for (const CourseTest& t : readCourse(kit::paramsReader(), p)) {
    // The last frame is a rest frame and takes no test: on a course of 1200 frames a test on 1199
    // is bound and one on 1200 is reported and skipped, while the other tests still apply.
    if (t.frame >= clip->totalFrames()) {
      rt::debugLine(object.name, "a test past the course's last frame");
      continue;
    }
    // The test is captured by value because the vector it comes from ends with the loop, long
    // before the script runs.
    clip->addFrameScript(t.frame, kit::guard(*clip, [t](rt::Clip& self) {
                           // A frame that tests both tests the coin first.
                           if (!t.coin.empty()) coinTest(self, t.coin);
                           // The crash has to come second: `colision_monos` sends the course to
                           // another frame, where the coin's names could resolve differently.
                           if (!t.crash.empty()) crashTest(self, t.crash);
                         }));
  }
}

// --- score ----------------------------------------------------------------

int readScore(const TableReader& r, const json& p) {
  r.keys(p, "", {"at"});
  int at = r.requiredInteger(p, "at", "");
  // coinTest starts the clip on frame 2, so 3 is the first frame it can reach by playing on.
  if (at < 3) r.fail("at", "must be a frame after the animation's start");
  return at;
}

void bindScore(rt::DisplayObject& object, rt::Movie&, const json& p) {
  rt::Clip* clip = object.asClip();
  if (!clip) return;
  int at = readScore(kit::paramsReader(), p);
  kit::restOn(*clip, {1});
  kit::onRestFrame(*clip, at, [](rt::Clip& self) {
    if (rt::Clip* sound = kit::pageClip(self, "audio_colision_mc")) sound->gotoAndStop(1);
    rt::Movie* movie = self.movie();
    if (!movie) return;
    // The field holds the true total and the text only displays it, so a page without `puntaje`
    // still counts. With `contador` at 20 the field becomes 30.
    double total = movie->fields().number("contador") + kCoinPoints;
    movie->fields().setNumber("contador", total);
    rt::Clip* main = self.root();
    if (rt::TextField* text = main ? kit::textAt(*main, "puntaje") : nullptr)
      text->setText(rt::formatNumber(total));
  });
}

// --- answers --------------------------------------------------------------

struct RightParams {
  int actAt = 0, starAt = 0, star = 0;
  std::string starFrom, label, labelFrom;
};

RightParams readRight(const TableReader& r, const json& p) {
  r.keys(p, "", {"actAt", "starAt", "star", "starFrom", "label", "labelFrom"});
  RightParams a;
  a.actAt = r.requiredInteger(p, "actAt", "");
  a.starAt = r.requiredInteger(p, "starAt", "");
  a.star = r.integer(p, "star", "", 0);
  a.starFrom = r.text(p, "starFrom", "", {});
  a.label = r.text(p, "label", "", {});
  a.labelFrom = r.text(p, "labelFrom", "", {});
  if (a.actAt < 3) r.fail("actAt", "must be a frame after the covering frame 2");
  // bindRight calls showStar from the scripts on these two frames only; with another value the
  // meter would not move.
  if (a.starAt != 2 && a.starAt != a.actAt) r.fail("starAt", "must be 2 (the touch) or actAt (the jump)");
  // Comparing the two presence tests catches both faults at once: they are equal when both keys
  // are given and when neither is. Presence is tested because an absent star also reads as 0.
  if (p.contains("star") == p.contains("starFrom")) r.fail("star", "give exactly one of star and starFrom");
  if (p.contains("star") && a.star < 1) r.fail("star", "must be a frame number");
  if (p.contains("label") == p.contains("labelFrom")) r.fail("label", "give exactly one of label and labelFrom");
  return a;
}

// A starFrom field is read at the moment of showing, since setupQuestion rewrites it for each
// question; for question 3 it holds 4.
void showStar(rt::Clip& self, const RightParams& a) {
  int frame = a.star;
  if (!a.starFrom.empty()) {
    rt::Movie* movie = self.movie();
    frame = movie ? static_cast<int>(movie->fields().number(a.starFrom)) : 0;
  }
  if (rt::Clip* meter = kit::pageClip(self, "estrellas_mc")) meter->gotoAndStop(frame);
}

void bindRight(rt::DisplayObject& object, rt::Movie&, const json& p) {
  rt::Clip* clip = object.asClip();
  if (!clip) return;
  // Both frame scripts outlive this call and share one read-only copy of the params.
  auto a = std::make_shared<const RightParams>(readRight(kit::paramsReader(), p));
  kit::clickOnRestFrame(*clip, 1, "presionado", [](rt::Clip& self) { self.gotoAndPlay("in"); });
  clip->addFrameScript(2, kit::guard(*clip, [a](rt::Clip& self) {
                         if (a->starAt == 2) showStar(self, *a);
                         if (rt::Clip* blocker = kit::pageClip(self, "bloqueaBotones_mc")) blocker->gotoAndStop(2);
                       }));
  kit::onRestFrame(*clip, a->actAt, [a](rt::Clip& self) {
    if (a->starAt == a->actAt) showStar(self, *a);
    rt::Clip* main = self.root();
    // Checked after showStar, which moves another clip, so that nothing below works on a clip that
    // has been destroyed meanwhile.
    if (!main || self.destroyed()) return;
    std::string label = a->label;
    if (!a->labelFrom.empty()) {
      rt::Movie* movie = self.movie();
      // Read on arrival, not at binding, because the field holds the label of whichever question
      // was set up last.
      label = movie ? movie->fields().text(a->labelFrom) : std::string();
      rt::debugLine(a->labelFrom, label);
    }
    if (label.empty()) return;  // nowhere to go: the page stays on the question
    main->gotoAndPlay(label);
  });
}

int readWrong(const TableReader& r, const json& p) {
  r.keys(p, "", {"last"});
  int last = r.requiredInteger(p, "last", "");
  // Frame 2 starts the feedback clip, so the clip can rest on 3 at the earliest.
  if (last < 3) r.fail("last", "must be a frame after the feedback's start");
  return last;
}

void bindWrong(rt::DisplayObject& object, rt::Movie&, const json& p) {
  rt::Clip* clip = object.asClip();
  if (!clip) return;
  int last = readWrong(kit::paramsReader(), p);
  kit::clickOnRestFrame(*clip, 1, "presionado", [](rt::Clip& self) { self.gotoAndPlay("in"); });
  clip->addFrameScript(2, kit::guard(*clip, [](rt::Clip& self) {
                         if (rt::Clip* feedback = kit::pageClip(self, "mal_mc")) feedback->gotoAndPlay(2);
                       }));
  kit::restOn(*clip, {last});
}

// --- figure ---------------------------------------------------------------

struct FigureParams {
  std::string loop, rest;
  std::vector<int> ends;
};

FigureParams readFigure(const TableReader& r, const json& p) {
  r.keys(p, "", {"loop", "rest", "ends"});
  FigureParams f{r.requiredText(p, "loop", ""), r.requiredText(p, "rest", ""), {}};
  const json& ends = r.list(p, "ends", "");
  for (std::size_t i = 0; i < ends.size(); ++i) {
    // The type test comes first, since get<int>() on a string would throw the JSON library's own
    // error instead of a fault naming this entry.
    if (!ends[i].is_number_integer() || ends[i].get<int>() < 2) r.fail(TableReader::at("ends", i), "must be a frame after the first");
    f.ends.push_back(ends[i].get<int>());
  }
  return f;
}

void bindFigure(rt::DisplayObject& object, rt::Movie&, const json& p) {
  rt::Clip* clip = object.asClip();
  if (!clip) return;
  FigureParams f = readFigure(kit::paramsReader(), p);
  // The rest look is resolved to a frame number once, here. If the label is missing the figure
  // gets no rest frame, but its loops below are still bound.
  if (auto rest = clip->frameOfLabel(f.rest)) kit::restOn(*clip, {*rest});
  else rt::debugLine(object.name, "no look " + f.rest);
  // Each script carries its own copy of the loop label. With ends 9, 29 and 41, an animation that
  // plays into 29 goes back to the loop instead of running on into frame 30.
  for (int end : f.ends)
    clip->addFrameScript(end, kit::guard(*clip, [loop = f.loop](rt::Clip& self) { self.gotoAndPlay(loop); }));
}

}  // namespace

void registerClips(rt::BehaviourRegistry& registry) {
  registry.registerBehaviour(kCourseKind, bindCourse, kit::paramsCheck(readCourse));
  registry.registerBehaviour(kScoreKind, bindScore, kit::paramsCheck(readScore));
  registry.registerBehaviour(kRightAnswerKind, bindRight, kit::paramsCheck(readRight));
  registry.registerBehaviour(kWrongAnswerKind, bindWrong, kit::paramsCheck(readWrong));
  registry.registerBehaviour(kFigureKind, bindFigure, kit::paramsCheck(readFigure));
}

}  // namespace runner
