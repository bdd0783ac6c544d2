// The listen-and-repeat pages (L5P3, L6P1) on the page test host: pregunta,
// repite, the try-again clip, the answers at the word stops, and each page
// played to its report and the hand-over.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

#include "activities/listen_repeat/listen_repeat_activity.h"
#include "activities/listen_repeat/register.h"
#include "kit/clip_kinds.h"
#include "player/page_player.h"
#include "runtime/sound.h"
#include "runtime/vocabulary.h"
#include "tests/player/page_world.h"

namespace {

using listen_repeat::ListenRepeatActivity;
using testing::HasSubstr;

constexpr const char* kHead = "cabeza.boca";

struct PageFacts {
  const char* tag;
  int report;
  int blank;
  std::vector<int> stops;
  int malLast;
  const char* next;
  const char* nombre;
};
const PageFacts kL6P1{"L6P1", 2797, 2224, {2244, 2289, 2333, 2378, 2424, 2471, 2514, 2554, 2594, 2630}, 151, "L6P2", "1"};
const PageFacts kL5P3{"L5P3", 1030, 447, {473, 518, 562, 607, 653, 700, 748, 788, 833, 878}, 128, "L5P4", "3"};

class ListenWorld : public playertest::World {
 public:
  ListenWorld() : playertest::World(playertest::realContentDir()) {
    listen_repeat::registerKind(registry, activities, ctx);
    kit::registerKit(registry);
  }
  ListenRepeatActivity* activity() const { return movie() ? player::activityOf<ListenRepeatActivity>(*movie()) : nullptr; }
  bool talking() const { return clip(kHead) && clip(kHead)->currentFrame() != 1; }
  rt::Clip* word(int k) const { return clip(k < 10 ? "audio0" + std::to_string(k) : "audio10"); }
  rt::FieldValue pregunta() const { return page()->fields().get("pregunta"); }
  void toStop(const PageFacts& p, int n) {
    if (!movie()) {
      ASSERT_TRUE(open(std::string("U1/") + p.tag)) << lastError;
    }
    for (int k = 1; k <= n; ++k) {
      ASSERT_TRUE(stepTo(p.stops[static_cast<std::size_t>(k - 1)])) << "word " << k;
      step(2);
      ASSERT_EQ(frame(), p.stops[static_cast<std::size_t>(k - 1)]);
      if (k < n) {
        ASSERT_TRUE(click("opcion_bien" + std::to_string(k)));
      }
    }
  }
  // Steps until the clip rests on its frame 1 again after its start, at most limit frames.
  void toEndOf(const std::string& path, int limit = 400) {
    for (int i = 0; i < limit && clip(path)->isPlaying(); ++i) step();
  }
};

// repite by its argument, at the tenth stop: the word clip plays for a word's
// number; the head talks for any.
struct RepiteCase {
  const char* name;
  const char* arg;
  int word;  // 0: no word clip starts
};
void PrintTo(const RepiteCase& c, std::ostream* os) { *os << c.name; }
class Repite : public testing::TestWithParam<RepiteCase> {};

TEST_P(Repite, SaysTheWordOfANumberAndTalksForAnyArgument) {
  ListenWorld w;
  ASSERT_NO_FATAL_FAILURE(w.toStop(kL6P1, 10));
  w.step(40);
  ASSERT_FALSE(w.talking());
  ASSERT_TRUE(w.root()->callMethod("repite", GetParam().arg));
  EXPECT_TRUE(w.talking());
  for (int k = 1; k <= 10; ++k) {
    ASSERT_NE(w.word(k), nullptr) << "every word clip stands on the stage from its word on";
    EXPECT_EQ(w.word(k)->isPlaying() && w.word(k)->currentFrame() == 2, k == GetParam().word) << "word " << k;
  }
  EXPECT_EQ(w.frame(), kL6P1.stops[9]) << "the page keeps waiting";
  w.step(30);
  if (GetParam().word) {
    EXPECT_FALSE(w.talking()) << "the word clip's end closes the mouth";
  }
  EXPECT_EQ(w.frame(), kL6P1.stops[9]);
}

INSTANTIATE_TEST_SUITE_P(Args, Repite,
                         testing::Values(RepiteCase{"One", "1", 1}, RepiteCase{"Ten", "10", 10},
                                         RepiteCase{"Empty", "", 0}, RepiteCase{"Eleven", "11", 0},
                                         RepiteCase{"NoNumber", "cuatro", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ListenRepeatPage, PreguntaHoldsNoValueThenEmptyThenEachStopsNumber) {
  for (const PageFacts* p : {&kL6P1, &kL5P3}) {
    SCOPED_TRACE(p->tag);
    ListenWorld w;
    ASSERT_TRUE(w.open(std::string("U1/") + p->tag));
    ASSERT_TRUE(w.stepTo(p->blank - 1));
    EXPECT_FALSE(w.page()->fields().has("pregunta"));
    w.step();
    EXPECT_EQ(w.pregunta(), rt::FieldValue(std::string()));
    ASSERT_NO_FATAL_FAILURE(w.toStop(*p, 1));
    EXPECT_EQ(w.pregunta(), rt::FieldValue(1.0));
    w.step(20);
    EXPECT_EQ(w.frame(), p->stops[0]) << "a word stop waits";
  }
}

// A wrong answer starts the try-again clip; its end says the word the page
// stands on then, and the page keeps waiting.
TEST(ListenRepeatPage, AWrongAnswerSaysTheCurrentWordAgainWhenTheTryAgainClipEnds) {
  ListenWorld w;
  ASSERT_NO_FATAL_FAILURE(w.toStop(kL5P3, 3));
  w.step(30);
  ASSERT_TRUE(w.click("opcion_mal3"));
  EXPECT_EQ(w.clip("mal_mc")->currentFrame(), 2);
  w.step(60);
  ASSERT_TRUE(w.click("opcion_mal3"));
  EXPECT_EQ(w.clip("mal_mc")->currentFrame(), 2) << "a wrong answer while it plays starts it over";
  w.step(kL5P3.malLast - 3);
  EXPECT_FALSE(w.word(3)->isPlaying());
  w.step(2);
  EXPECT_TRUE(w.word(3)->isPlaying()) << "the word is said once, when the clip ends";
  EXPECT_TRUE(w.talking());
  EXPECT_EQ(w.frame(), kL5P3.stops[2]);
}

// At every stop of both pages a wrong answer, when the try-again clip ends,
// has the word said again: the stop's right card's word, once.
TEST(ListenRepeatPage, RepiteSaysEachStopsWordAgain) {
  auto vocabulary = rt::Vocabulary::load(playertest::realContentDir());
  const std::vector<std::pair<const PageFacts*, std::vector<std::string>>> pages{
      {&kL5P3, {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten"}},
      {&kL6P1, {"book", "pencil", "ruler", "eraser", "notebook", "scissors", "chair", "desk", "crayon", "schoolbag"}}};
  for (const auto& [p, words] : pages) {
    ListenWorld w;
    ASSERT_TRUE(w.open(std::string("U1/") + p->tag)) << w.lastError;
    for (int k = 1; k <= 10; ++k) {
      SCOPED_TRACE(std::string(p->tag) + " word " + std::to_string(k));
      ASSERT_TRUE(w.stepTo(p->stops[static_cast<std::size_t>(k - 1)]));
      w.step(30);  // the word's own clip has said it
      w.audio.clearLog();
      ASSERT_TRUE(w.click("opcion_mal" + std::to_string(k)));
      w.step(p->malLast + 1);
      std::vector<std::string> said;
      for (const auto& e : w.audio.log())
        if (e.kind == rt::RecordingAudio::Entry::Play) said.insert(said.end(), e.says.begin(), e.says.end());
      EXPECT_EQ(said, std::vector<std::string>{vocabulary->find(words[static_cast<std::size_t>(k - 1)])->english});
      ASSERT_TRUE(w.click("opcion_bien" + std::to_string(k)));
    }
  }
}

// The word clips are no controls: only repite starts them. At each word stop
// every word clip shown rests without a speaker's look, and a touch on it
// neither says a word nor moves the page.
TEST(ListenRepeatPage, AWordClipAtRestLooksLikeNoSpeakerAndATouchSaysNothing) {
  for (const PageFacts* p : {&kL5P3, &kL6P1}) {
    ListenWorld w;
    ASSERT_TRUE(w.open(std::string("U1/") + p->tag)) << w.lastError;
    for (int k = 1; k <= 10; ++k) {
      SCOPED_TRACE(std::string(p->tag) + " word " + std::to_string(k));
      const int stop = p->stops[static_cast<std::size_t>(k - 1)];
      ASSERT_TRUE(w.stepTo(stop));
      for (int j = 1; j <= 10; ++j) {
        rt::Clip* c = w.word(j);
        if (!c || !c->stage()) continue;
        EXPECT_FALSE(c->isPlaying()) << "word clip " << j;
        EXPECT_FALSE(playertest::drawsPicture(*c, "speaker")) << "word clip " << j;
        w.audio.clearLog();
        w.driver.click(c);
        w.step(30);
        EXPECT_TRUE(playertest::saidSince(w.audio).empty()) << "word clip " << j;
        EXPECT_EQ(w.frame(), stop);
      }
      ASSERT_TRUE(w.click("opcion_bien" + std::to_string(k)));
    }
  }
}

// The try-again clip reads pregunta at its end: after play carried the page
// to the next stop, the newer word is said.
TEST(ListenRepeatPage, TheTryAgainClipEndingAfterTheNextStopSaysTheNewerWord) {
  ListenWorld w;
  ASSERT_NO_FATAL_FAILURE(w.toStop(kL6P1, 5));
  ASSERT_TRUE(w.click("opcion_mal5"));
  ASSERT_TRUE(w.click("play_btn"));
  ASSERT_TRUE(w.stepTo(kL6P1.stops[5], 200));
  w.toEndOf("mal_mc");
  EXPECT_EQ(w.pregunta(), rt::FieldValue(6.0));
  EXPECT_TRUE(w.word(6)->isPlaying());
  EXPECT_FALSE(w.word(5)->isPlaying());
}

// A right answer at a stop plays the page on and starts the shine; one given
// at a stop the page has left moves nothing.
TEST(ListenRepeatPage, ARightAnswerPlaysThePageOnFromItsOwnStopOnly) {
  ListenWorld w;
  ASSERT_NO_FATAL_FAILURE(w.toStop(kL5P3, 2));
  ASSERT_TRUE(w.click("opcion_bien2"));
  EXPECT_TRUE(w.root()->isPlaying());
  EXPECT_TRUE(w.clip("bien_mc")->isPlaying());
  ASSERT_TRUE(w.stepTo(kL5P3.stops[2]));
  ASSERT_TRUE(w.root()->callMethod("sigue", "2"));
  EXPECT_FALSE(w.root()->isPlaying()) << "a late answer never skips a word";
}

// Every page played word by word to its report, then the hand-over; both
// pages in both orders in one process, each running its own word clips.
TEST(ListenRepeatPage, BothPagesInBothOrdersPlayToTheirReportsWithTheirOwnClips) {
  for (const auto& order : {std::vector<const PageFacts*>{&kL5P3, &kL6P1}, std::vector<const PageFacts*>{&kL6P1, &kL5P3}}) {
    for (const PageFacts* p : order) {
      SCOPED_TRACE(p->tag);
      ListenWorld w;
      ASSERT_NO_FATAL_FAILURE(w.toStop(*p, 10));
      bool l6 = std::string(p->tag) == "L6P1";
      EXPECT_EQ(w.word(1)->totalFrames(), l6 ? 21 : 25);
      EXPECT_EQ(w.word(1)->currentFrame(), l6 ? 1 : 25) << "L6P1's word 1 rests; L5P3's played through once";
      ASSERT_TRUE(w.click("opcion_bien10"));
      ASSERT_TRUE(w.stepTo(p->report));
      w.step(2);
      ASSERT_EQ(w.http.requests().size(), 1u);
      EXPECT_THAT(w.http.requests()[0].body,
                  HasSubstr(std::string("<nombre_paso xsi:type=\"xsd:string\">") + p->nombre + "</nombre_paso>"));
      w.answer(0, playertest::timeAnswer("1"));
      w.step(3);
      ASSERT_GE(w.host.calls.size(), 2u);
      EXPECT_EQ(w.host.calls[1], std::string("goMovie ") + p->next);
    }
  }
}

// Play on a word stop goes on to the next word; resting clips stay at rest.
TEST(ListenRepeatPage, PlayOnAWordStopGoesOnAndRestingClipsStayAtRest) {
  ListenWorld w;
  ASSERT_NO_FATAL_FAILURE(w.toStop(kL6P1, 1));
  w.step(30);
  ASSERT_TRUE(w.click("pause_btn"));
  ASSERT_TRUE(w.click("play_btn"));
  w.step(2);
  EXPECT_GT(w.frame(), kL6P1.stops[0]);
  EXPECT_EQ(w.word(1)->currentFrame(), 1);
  EXPECT_FALSE(w.word(1)->isPlaying());
  EXPECT_EQ(w.clip("mal_mc")->currentFrame(), 1);
  EXPECT_FALSE(w.clip("mal_mc")->isPlaying());
  EXPECT_FALSE(w.clip("bien_mc")->isPlaying());
  EXPECT_FALSE(w.talking());
}

}  // namespace
