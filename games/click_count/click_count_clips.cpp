/*
 * Binds two clip kinds through frame scripts that carry a round from click to answer. A click
 * restarts the figure's animation, whose start frame calls the page's counting operation by name,
 * so figure and game share no pointer. A question clip plays to its stop frame, and from there one
 * of two runs ends either by replaying the clip or by setting the page's timeline going again. The
 * same reader functions serve the registered checks and the binding, which also compares the
 * numbers with the clip's real frames and labels and logs a mismatch.
 */
#include "games/click_count/click_count_clips.h"

#include <string>

#include "kit/clip_helpers.h"
#include "kit/guard.h"
#include "kit/params.h"
#include "runtime/clip.h"
#include "runtime/debug.h"

namespace click_count {

namespace {

using nlohmann::json;

std::string nameOf(const rt::Clip& clip) { return clip.name.empty() ? clip.className() : clip.name; }

struct FigureParams {
  std::string count;
  int back = 0;
};

FigureParams readFigure(const rt::TableReader& r, const json& p) {
  r.keys(p, "", {"count", "back"});
  FigureParams f;
  f.count = r.requiredText(p, "count", "");
  if (f.count.empty()) r.fail("count", "must name the page's counting operation");
  f.back = r.requiredInteger(p, "back", "");
  // Frame 1 is the rest and the animation can start on frame 2 at the earliest, so 3 is the lowest
  // useful value; the clip's real start frame is compared in bindFigure.
  if (f.back < 3) r.fail("back", "must be a frame after the click animation starts");
  return f;
}

void bindFigure(rt::DisplayObject& object, rt::Movie&, const json& params) {
  rt::Clip* clip = object.asClip();
  if (!clip) return;
  const FigureParams p = readFigure(kit::paramsReader(), params);
  const int in = kit::startFrame(*clip);
  // The reader sees the numbers but not the clip, so the upper bound is tested here. With back at
  // 44, a clip of 43 frames fails: it rests on frame 1 with no click wired and counts nothing.
  if (p.back > clip->totalFrames() || p.back <= in) {
    rt::debugLine(nameOf(*clip), "a figure needs its back frame after in and within its frames");
    kit::restOn(*clip, {1});
    return;
  }
  kit::clickOnRestFrame(*clip, 1, "presionado", [](rt::Clip& self) { kit::startClip(self); });
  // Counting hangs on the start frame rather than on the click handler, so a click counts when it
  // brings the clip there. The operation's name is copied into the script because the params end
  // with this function.
  clip->addFrameScript(in, kit::guard(*clip, [count = p.count](rt::Clip& self) {
                         rt::Clip* page = self.root();
                         if (!page || !page->callMethod(count)) rt::debugLine(nameOf(self), "no operation " + count + " on the page");
                       }));
  clip->addFrameScript(p.back, kit::guard(*clip, [](rt::Clip& self) { self.gotoAndStop(1); }));
}

struct QuestionParams {
  int stop = 0, wrongEnd = 0, rightEnd = 0;
  std::string prompt;
};

QuestionParams readQuestion(const rt::TableReader& r, const json& p) {
  r.keys(p, "", {"stop", "wrongEnd", "rightEnd", "prompt"});
  QuestionParams q;
  q.stop = r.requiredInteger(p, "stop", "");
  if (q.stop < 2) r.fail("stop", "must come after the question's first frame");
  q.wrongEnd = r.requiredInteger(p, "wrongEnd", "");
  // At least one frame must lie between stop and wrongEnd. With stop 15, wrongEnd starts at 17;
  // with wrongEnd 51, rightEnd starts at 53.
  if (q.wrongEnd <= q.stop + 1) r.fail("wrongEnd", "the wrong run must lie after the stop frame");
  q.rightEnd = r.requiredInteger(p, "rightEnd", "");
  if (q.rightEnd <= q.wrongEnd + 1) r.fail("rightEnd", "the right run must lie after the wrong run");
  q.prompt = r.text(p, "prompt", "", {});
  // A missing prompt means a question without speech; one that is present but empty is refused.
  if (p.contains("prompt") && q.prompt.empty()) r.fail("prompt", "must name the spoken question's child");
  return q;
}

// A run's label must lie within the run, or a run would pass the other's end.
bool labelWithin(const rt::Clip& clip, const char* label, int after, int last) {
  auto f = clip.frameOfLabel(label);
  return f && *f > after && *f <= last;
}

void bindQuestion(rt::DisplayObject& object, rt::Movie&, const json& params) {
  rt::Clip* clip = object.asClip();
  if (!clip) return;
  const QuestionParams p = readQuestion(kit::paramsReader(), params);
  // With 15, 51 and 75, "mal" must stand on frames 16 to 51 and "bien" on 52 to 75. A mismatch is
  // logged and the scripts below are still added.
  if (p.rightEnd > clip->totalFrames() || !labelWithin(*clip, "mal", p.stop, p.wrongEnd) ||
      !labelWithin(*clip, "bien", p.wrongEnd, p.rightEnd))
    rt::debugLine(nameOf(*clip), "a question clip needs mal after its stop, bien after its wrong run, and its right end within its frames");
  kit::onRestFrame(*clip, p.stop, [prompt = p.prompt](rt::Clip& self) {
    if (prompt.empty()) return;
    if (rt::Clip* spoken = kit::childClip(self, prompt)) spoken->gotoAndPlay(2);
    else rt::debugLine(nameOf(self), "no " + prompt + " in the question clip");
  });
  clip->addFrameScript(p.wrongEnd, kit::guard(*clip, [](rt::Clip& self) { self.gotoAndPlay(1); }));
  // The page has been waiting on the round's wait frame, so playing it leads into the next round's
  // setup.
  clip->addFrameScript(p.rightEnd, kit::guard(*clip, [](rt::Clip& self) {
                         if (rt::Clip* page = self.root()) page->play();
                       }));
}

}  // namespace

void registerClips(rt::BehaviourRegistry& registry) {
  registry.registerBehaviour(kFigure, bindFigure, kit::paramsCheck(readFigure));
  registry.registerBehaviour(kQuestion, bindQuestion, kit::paramsCheck(readQuestion));
}

}  // namespace click_count
