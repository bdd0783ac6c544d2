// The pick-one pages whose options animate before they act or take the wrong
// picture away, as shipped, on the page test host: L6P10 (the path: every
// picture plays itself, then moves the page; a right one moves the path on)
// and L6P3 (a right pick hides the question's alternativaMala and jumps at
// once; question 1's wrong picture plays as the page jumps, question 6's hides
// itself, plays, then asks again).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "runtime/package.h"
#include "runtime/symbol.h"

#include "tests/activities/pick_one/pick_one_world.h"

namespace {

using pickonetest::cueFrames;
using pickonetest::World;

struct Page {
  const char* tag;
  std::vector<int> waits;
};

const Page kL6P10{"L6P10", {494, 566, 643, 737, 851, 947}};
const Page kL6P3{"L6P3", {424, 478, 540, 596, 647, 715}};

class OwnAnimationPage : public ::testing::Test {
 protected:
  World w{playertest::realContentDir()};
  void open(const Page& p) {
    page_ = &p;
    w.host.state.v_modulo_pasosLeccionesApp = "1,2";
    ASSERT_TRUE(w.open(std::string("U1/") + p.tag)) << w.lastError;
  }
  bool waitingOn(std::size_t k, int limit = 3000) {
    for (int i = 0; i < limit; ++i) {
      if (w.frame() == page_->waits[k] && !w.root()->isPlaying()) return true;
      w.step();
    }
    return false;
  }
  rt::Clip* optionClip(const std::string& cls) {
    rt::DisplayObject* o = w.one(cls);
    return o ? o->asClip() : nullptr;
  }
  // The page row: report frame, the next-page and exit frames after it, the next page.
  void expectRow(int report, const std::string& next) {
    const auto& row = w.page()->row();
    EXPECT_EQ(row.report, report);
    EXPECT_EQ(row.nextPage, report + 1);
    EXPECT_EQ(row.exit, report + 2);
    EXPECT_EQ(row.nextTag(), next);
  }
  const Page* page_ = nullptr;
};

// ---------------------------------------------------------------- L6P10

struct PathOption {
  const char* cls;
  std::size_t question;  // 0-based
  bool right;
  int end;
  const char* target;
};

// Each question's wrong picture before its right one.
const std::vector<PathOption> kPathOptions{
    {"S_82", 0, false, 65, "p1"},   {"S_80", 0, true, 67, "p2"},    {"mal2_86", 1, false, 65, "p2-2"},
    {"S_85", 1, true, 67, "p3"},    {"mal3_89", 2, false, 65, "p3-2"}, {"S_88", 2, true, 67, "p4"},
    {"mal4_92", 3, false, 65, "p4-2"}, {"S_91", 3, true, 67, "p5"}, {"mal5_95", 4, false, 65, "p5-2"},
    {"S_94", 4, true, 67, "p6"},    {"S_97", 5, true, 67, "fin"},
};

class PathPage : public OwnAnimationPage {
 protected:
  void SetUp() override { open(kL6P10); }
  // Question q's right picture at its wait, played to its end frame.
  void right(std::size_t q) {
    ASSERT_TRUE(waitingOn(q)) << q + 1;
    for (const auto& o : kPathOptions) {
      if (o.question == q && o.right) {
        ASSERT_TRUE(w.clickClass(o.cls));
      }
    }
    w.step(66);
  }
  void answerRightUpTo(std::size_t k) {
    for (std::size_t q = 0; q < k; ++q) right(q);
  }
};

TEST_F(PathPage, CarriesItsRowCuesAndLabelsWithinTheirBounds) {
  const nlohmann::json& t = rt::packageOf(*w.movie())->tables();
  EXPECT_EQ(cueFrames(t["cues"], "Wait"), kL6P10.waits);
  EXPECT_EQ(cueFrames(t["cues"], "MouthOpen", "randy.pico"), (std::vector<int>{191, 458, 544, 618, 708, 828, 923}));
  EXPECT_EQ(cueFrames(t["cues"], "MouthClose", "randy.pico"),
            (std::vector<int>{175, 213, 442, 479, 565, 642, 736, 850, 946}));
  EXPECT_EQ(cueFrames(t["cues"], "ClipStart", "camino"), (std::vector<int>{271, 495, 567, 645, 764, 870, 948}));
  std::vector<std::string> stretches;
  for (const auto& row : t["cues"])
    for (const auto& c : row["cues"])
      if (c[0] == "ClipStart") stretches.push_back(c[2].get<std::string>());
  EXPECT_EQ(stretches, (std::vector<std::string>{"p1", "p1", "p2", "p3", "p4", "p6", "p8"}));
  expectRow(1040, "L6P11");
  EXPECT_EQ(w.labelFrame("p2"), 495);
  EXPECT_EQ(w.labelFrame("p3"), 567);
  EXPECT_EQ(w.labelFrame("fin"), 948);
  EXPECT_GE(w.labelFrame("p4"), 644);
  EXPECT_LE(w.labelFrame("p4"), 645);
  struct Bound {
    const char* label;
    int from, to;
  };
  for (const Bound& b : std::vector<Bound>{{"p1", 3, 494}, {"p5", 738, 764}, {"p6", 852, 870}, {"p2-2", 496, 566},
                                           {"p3-2", 568, 643}, {"p4-2", 646, 737}, {"p5-2", 765, 851}}) {
    EXPECT_GE(w.labelFrame(b.label), b.from) << b.label;
    EXPECT_LE(w.labelFrame(b.label), b.to) << b.label;
  }
  for (const char* l : {"p1", "p2", "p3", "p4", "p6", "p8"}) EXPECT_TRUE(w.clip("camino")->frameOfLabel(l)) << l;
}

// Every picture, at its question's wait: its animation from "in", the page
// still at the wait one frame before its end frame, then at its target.
TEST_F(PathPage, EveryPicturePlaysToItsEndFrameAndThenSendsThePageToItsLabel) {
  for (const auto& o : kPathOptions) {
    ASSERT_TRUE(waitingOn(o.question)) << o.cls;
    rt::Clip* c = optionClip(o.cls);
    ASSERT_NE(c, nullptr) << o.cls;
    // A right picture leaves the stage with the jump it makes: held here, it
    // can still be read once gone.
    std::shared_ptr<rt::DisplayObject> held;
    for (const auto& child : w.root()->children())
      if (child.get() == c) held = child;
    ASSERT_NE(held, nullptr) << o.cls;
    EXPECT_EQ(c->totalFrames(), o.end) << o.cls;
    ASSERT_TRUE(w.clickClass(o.cls));
    EXPECT_EQ(c->currentFrame(), c->frameOfLabel("in").value_or(0)) << o.cls;
    w.step(o.end - 3);
    EXPECT_EQ(w.frame(), page_->waits[o.question]) << o.cls << " still waiting";
    w.step();
    EXPECT_EQ(c->currentFrame(), o.end) << o.cls;
    EXPECT_FALSE(c->isPlaying()) << o.cls;
    EXPECT_EQ(w.frame(), w.labelFrame(o.target)) << o.cls;
    if (!o.right) {
      ASSERT_TRUE(waitingOn(o.question)) << o.cls << " asked again";
    }
  }
}

// A wrong pick never moves the path: it stays on the stretch it rests on.
TEST_F(PathPage, AWrongPickGivesThePathNoGotoAndAsksTheQuestionAgain) {
  answerRightUpTo(2);
  ASSERT_TRUE(waitingOn(2));
  rt::Clip* camino = w.clip("camino");
  const int rests = camino->currentFrame();
  EXPECT_FALSE(camino->isPlaying());
  for (int round = 0; round < 3; ++round) {
    ASSERT_TRUE(w.clickClass("mal3_89"));
    ASSERT_TRUE(w.stepTo(w.labelFrame("p3-2"), 80)) << round;
    ASSERT_TRUE(waitingOn(2)) << round;
    EXPECT_EQ(camino->currentFrame(), rests) << round;
    EXPECT_FALSE(camino->isPlaying());
  }
}

TEST_F(PathPage, ASecondTouchRestartsThePictureAndThePageMovesOnce) {
  ASSERT_TRUE(waitingOn(0));
  ASSERT_TRUE(w.clickClass("S_80"));
  w.step(30);
  ASSERT_TRUE(w.clickClass("S_80"));
  w.step(64);
  EXPECT_EQ(w.frame(), kL6P10.waits[0]) << "the first start's end never comes";
  w.step();
  EXPECT_EQ(w.frame(), 495);
}

TEST_F(PathPage, ThePathPlaysItsFirstStretchTwiceAndEveryRightPickItsNextOne) {
  rt::Clip* camino = w.clip("camino");
  std::vector<std::string> starts;
  // A stretch starts where the resting path is set playing.
  bool was = camino->isPlaying();
  auto stepWatching = [&] {
    w.step();
    if (!was && camino->isPlaying())
      for (const char* l : {"p1", "p2", "p3", "p4", "p6", "p8"})
        if (camino->frameOfLabel(l) == camino->currentFrame())
          starts.push_back(std::string(l) + "@" + std::to_string(w.frame()));
    was = camino->isPlaying();
  };
  for (std::size_t q = 0; q < 6; ++q) {
    while (!(w.frame() == kL6P10.waits[q] && !w.root()->isPlaying())) stepWatching();
    for (const auto& o : kPathOptions) {
      if (o.question == q && o.right) {
        ASSERT_TRUE(w.clickClass(o.cls));
      }
    }
    for (int i = 0; i < 67; ++i) stepWatching();
  }
  EXPECT_EQ(starts, (std::vector<std::string>{"p1@271", "p1@495", "p2@567", "p3@645", "p4@764", "p6@870", "p8@948"}));
  ASSERT_TRUE(w.stepTo(1040));
  EXPECT_EQ(camino->currentFrame(), 121) << "its last stretch played to its end";
}

TEST_F(PathPage, RightAtEveryQuestionReachesTheReportAndHandsOver) {
  answerRightUpTo(6);
  ASSERT_TRUE(w.stepTo(1040));
  pickonetest::expectReportAndHandOver(w, "L6P10", "10", "L6P11");
}

// A wrong picture still animating when its question is won leaves the stage
// with the question's options: it never pulls the page back.
TEST_F(PathPage, AWrongPictureStillPlayingWhenTheQuestionIsWonNeverActs) {
  right(0);
  ASSERT_TRUE(waitingOn(1));
  ASSERT_TRUE(w.clickClass("S_85"));
  w.step(10);
  ASSERT_TRUE(w.clickClass("mal2_86"));
  ASSERT_TRUE(w.stepTo(567, 70));
  EXPECT_TRUE(w.ofClass("mal2_86").empty());
  for (int i = 0; i < 70; ++i) {
    w.step();
    ASSERT_NE(w.frame(), w.labelFrame("p2-2"));
  }
}

// Pause while a picture animates, then play: the picture goes on from where it
// stood, the page is carried past its stop, and the picture leaves with it.
TEST_F(PathPage, PauseDuringAPicturesAnimationThenPlayCarriesThePageOn) {
  ASSERT_TRUE(waitingOn(0));
  ASSERT_TRUE(w.clickClass("S_80"));
  w.step(10);
  rt::Clip* picture = optionClip("S_80");
  const int at = picture->currentFrame();
  ASSERT_TRUE(w.click("pause_btn"));
  w.step(40);
  EXPECT_EQ(picture->currentFrame(), at);
  EXPECT_EQ(w.frame(), 494);
  ASSERT_TRUE(w.click("play_btn"));
  w.step();
  EXPECT_EQ(w.frame(), 495);
  EXPECT_TRUE(w.ofClass("S_80").empty());
  EXPECT_TRUE(w.clip("camino")->isPlaying()) << "the path moves on from 495";
}

TEST_F(PathPage, QuestionSixShowsAnInertPictureBesideItsRightOne) {
  w.root()->gotoAndStop(947);
  ASSERT_NE(w.one("otra_imagen_p6"), nullptr);
  ASSERT_NE(w.one("S_97"), nullptr);
  ASSERT_TRUE(w.clickClass("otra_imagen_p6"));
  w.step(80);
  EXPECT_EQ(w.frame(), 947);
}

// ---------------------------------------------------------------- L6P3

class HidingPage : public OwnAnimationPage {
 protected:
  void SetUp() override { open(kL6P3); }
  rt::DisplayObject* mala() { return w.root()->find("alternativaMala"); }
  void rightAt(std::size_t q) {
    static const char* const rights[] = {"S_74", "S_79", "S_83", "S_85", "S_88", "S_91"};
    ASSERT_TRUE(waitingOn(q)) << q + 1;
    ASSERT_TRUE(w.clickClass(rights[q])) << q + 1;
  }
};

TEST_F(HidingPage, CarriesItsRowCuesAndLabelsWithinTheirBounds) {
  const nlohmann::json& t = rt::packageOf(*w.movie())->tables();
  EXPECT_EQ(cueFrames(t["cues"], "Wait"), kL6P3.waits);
  EXPECT_EQ(cueFrames(t["cues"], "MouthClose", "randy.pico"), (std::vector<int>{166, 230, 311, 424, 478, 540, 596, 647, 715}));
  EXPECT_EQ(cueFrames(t["cues"], "MouthOpen", "randy.pico"),
            (std::vector<int>{205, 276, 394, 426, 454, 479, 504, 541, 569, 597, 621, 648, 677, 716}));
  EXPECT_EQ(cueFrames(t["cues"], "ClipStart", "randy.aletas"), (std::vector<int>{276, 426, 479, 541, 597, 648, 716}));
  EXPECT_EQ(cueFrames(t["cues"], "ClipSet", "randy.aletas"), (std::vector<int>{166, 454, 504, 569, 596, 621, 677}));
  EXPECT_EQ(cueFrames(t["cues"], "MouthOpen", "casp.cara.boca"), (std::vector<int>{766}));
  EXPECT_EQ(cueFrames(t["cues"], "MouthClose", "casp.cara.boca"), (std::vector<int>{795}));
  expectRow(835, "L6P4");
  EXPECT_GE(w.labelFrame("bien1"), 425);
  EXPECT_LE(w.labelFrame("bien1"), 426);
  const std::vector<int> bien{479, 541, 597, 648, 716};
  for (int k = 2; k <= 6; ++k) EXPECT_EQ(w.labelFrame("bien" + std::to_string(k)), bien[k - 2]) << k;
  EXPECT_GT(w.labelFrame("p1"), 2);
  EXPECT_LE(w.labelFrame("p1"), 424);
  EXPECT_GT(w.labelFrame("p6"), 648);
  EXPECT_LE(w.labelFrame("p6"), 715);
}

// Every question places its own alternativaMala: question 1 the picture of
// S_76, question 6 that of S_92, the others a picture that takes no touch.
TEST_F(HidingPage, EveryQuestionPlacesItsOwnAlternativaMala) {
  const std::vector<std::string> own{"S_76", "imagen_mala_2", "imagen_mala_3", "imagen_mala_4", "imagen_mala_5", "S_92"};
  for (std::size_t k = 0; k < kL6P3.waits.size(); ++k) {
    w.root()->gotoAndStop(kL6P3.waits[k]);
    ASSERT_NE(mala(), nullptr) << k + 1;
    EXPECT_EQ(mala()->symbol()->id, own[k]) << k + 1;
    EXPECT_TRUE(mala()->visible) << k + 1;
  }
}

struct HidingRight {
  const char* cls;
  std::size_t question;
  const char* label;
};

// Each right pick hides that question's alternativaMala and moves the page at
// once; the next question's picture is its own, shown again.
TEST_F(HidingPage, EveryRightPickHidesTheWrongPictureAndJumpsAtOnce) {
  const std::vector<HidingRight> rights{{"S_74", 0, "bien1"}, {"S_79", 1, "bien2"}, {"S_83", 2, "bien3"},
                                        {"S_85", 3, "bien4"}, {"S_88", 4, "bien5"}, {"S_91", 5, "bien6"}};
  for (const auto& r : rights) {
    ASSERT_TRUE(waitingOn(r.question)) << r.cls;
    rt::DisplayObject* m = mala();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->visible) << r.cls << ": a hiding on an earlier question spares this one";
    auto keep = m->shared_from_this();
    ASSERT_TRUE(w.clickClass(r.cls));
    EXPECT_FALSE(keep->visible) << r.cls;
    EXPECT_FALSE(keep->mouseEnabled) << r.cls;
    EXPECT_FALSE(keep->useHandCursor) << r.cls;
    EXPECT_EQ(w.frame(), w.labelFrame(r.label)) << r.cls;
    EXPECT_TRUE(w.root()->isPlaying());
  }
  ASSERT_TRUE(w.stepTo(835));
  pickonetest::expectReportAndHandOver(w, "L6P3", "3", "L6P4");
}

TEST_F(HidingPage, QuestionOnesWrongPicturePlaysWhileTheQuestionIsAskedAgainAtOnce) {
  ASSERT_TRUE(waitingOn(0));
  rt::Clip* s76 = optionClip("S_76");
  ASSERT_TRUE(w.clickClass("S_76"));
  EXPECT_EQ(w.frame(), w.labelFrame("p1")) << "in the same click";
  EXPECT_EQ(s76->currentFrame(), 2);
  EXPECT_TRUE(mala()->visible) << "question 1's wrong pick hides nothing";
  w.step(25);
  EXPECT_EQ(s76->currentFrame(), 27);
  w.step(5);
  EXPECT_EQ(s76->currentFrame(), 27) << "it rests on its frame 27";
  EXPECT_FALSE(s76->isPlaying());
  ASSERT_TRUE(waitingOn(0));
  rightAt(0);
  EXPECT_EQ(w.frame(), w.labelFrame("bien1"));
}

TEST_F(HidingPage, OnQuestionsTwoToFiveTheWrongPictureChangesNothing) {
  rightAt(0);
  for (std::size_t k = 1; k <= 4; ++k) {
    ASSERT_TRUE(waitingOn(k));
    std::string cls = "imagen_mala_" + std::to_string(k + 1);
    ASSERT_TRUE(w.clickClass(cls)) << cls;
    w.step(40);
    EXPECT_EQ(w.frame(), kL6P3.waits[k]) << cls;
    EXPECT_TRUE(mala()->visible) << cls;
    rightAt(k);
  }
}

// Question 6's wrong picture is its alternativaMala: hidden before the
// question is asked again, it stays hidden and takes no click at its place.
TEST_F(HidingPage, QuestionSixsWrongPictureHidesItselfPlaysAndAsksAgainWithoutIt) {
  for (std::size_t k = 0; k < 5; ++k) rightAt(k);
  ASSERT_TRUE(waitingOn(5));
  rt::Clip* s92 = optionClip("S_92");
  ASSERT_EQ(static_cast<rt::DisplayObject*>(s92), mala());
  rt::Rect box = s92->getBounds(nullptr);
  ASSERT_TRUE(w.clickClass("S_92"));
  EXPECT_FALSE(s92->visible);
  EXPECT_EQ(s92->currentFrame(), 2);
  w.step(24);
  EXPECT_EQ(w.frame(), 715) << "still waiting at its frame 26";
  w.step();
  EXPECT_EQ(w.frame(), w.labelFrame("p6"));
  ASSERT_TRUE(waitingOn(5));
  EXPECT_EQ(mala(), static_cast<rt::DisplayObject*>(s92)) << "the same picture, still on the stage";
  EXPECT_FALSE(s92->visible);
  // Its place takes no click any more.
  w.driver.clickAt(box.x + box.w / 2, box.y + box.h / 2);
  w.step(40);
  EXPECT_EQ(w.frame(), 715);
  EXPECT_EQ(s92->currentFrame(), 27);
  rightAt(5);
  EXPECT_EQ(w.frame(), w.labelFrame("bien6"));
}

TEST_F(HidingPage, QuestionSixsWrongPictureStillPlayingWhenTheQuestionIsWonNeverActs) {
  for (std::size_t k = 0; k < 5; ++k) rightAt(k);
  ASSERT_TRUE(waitingOn(5));
  ASSERT_TRUE(w.clickClass("S_92"));
  w.step(5);
  rightAt(5);
  EXPECT_EQ(w.frame(), 716);
  EXPECT_TRUE(w.ofClass("S_92").empty());
  ASSERT_TRUE(w.stepTo(835, 200)) << "on to the report, never back to p6";
}

TEST_F(HidingPage, TheWingsMoveAndRestOnTheirCues) {
  ASSERT_TRUE(w.stepTo(277));
  EXPECT_TRUE(w.clip("randy.aletas")->isPlaying());
  ASSERT_TRUE(waitingOn(0));
  EXPECT_TRUE(w.clip("randy.aletas")->isPlaying()) << "they rest again only at 454";
  rightAt(0);
  ASSERT_TRUE(w.stepTo(427));
  EXPECT_TRUE(w.clip("randy.aletas")->isPlaying()) << "set moving at 426";
  ASSERT_TRUE(w.stepTo(455));
  EXPECT_EQ(w.frameOf("randy.aletas"), 1);
  EXPECT_FALSE(w.clip("randy.aletas")->isPlaying());
}

// The same class name stands for a different clip on each page.
TEST(OwnAnimationPackages, S88IsEachPagesOwnClass) {
  World w10(playertest::realContentDir());
  ASSERT_TRUE(w10.open("U1/L6P10")) << w10.lastError;
  World w3(playertest::realContentDir());
  ASSERT_TRUE(w3.open("U1/L6P3")) << w3.lastError;
  w10.root()->gotoAndStop(643);
  w3.root()->gotoAndStop(647);
  ASSERT_NE(w10.one("S_88"), nullptr);
  ASSERT_NE(w3.one("S_88"), nullptr);
  const nlohmann::json& on10 = *w10.one("S_88")->symbol()->params;
  const nlohmann::json& on3 = *w3.one("S_88")->symbol()->params;
  EXPECT_EQ(on10["label"], "p4");
  EXPECT_EQ(on10["actAt"], 67);
  EXPECT_EQ(on3["label"], "bien5");
  EXPECT_EQ(on3["hide"], "alternativaMala");
  ASSERT_TRUE(w3.clickClass("S_88"));
  EXPECT_EQ(w3.frame(), 648);
  ASSERT_TRUE(w10.clickClass("S_88"));
  EXPECT_EQ(w10.frame(), 643) << "L6P10's S_88 acts at its end frame";
}

}  // namespace
