/*
 * Drives one shown movie a frame at a time: act chooses a play when the movie or its path changes,
 * then hands that play a fresh Look on each call. The choice rests on the movie's tables and on
 * whether ears were given, which selects listening plays over knowing ones. A play reports back
 * through the child it is handed, by counting wrong answers or calling lost, and act reads the
 * lost flag once the play's frame has returned. The free functions at the end are the searches and
 * table lookups that plays share.
 */
#include "tests/child/scripted_child.h"

#include <algorithm>

#include "player/page_player.h"
#include "quiz/quiz_player.h"
#include "runtime/clip.h"
#include "runtime/container.h"
#include "runtime/driver.h"
#include "runtime/movie.h"
#include "runtime/package.h"
#include "runtime/symbol.h"
#include "tests/child/plays.h"

namespace child {

namespace {

// Filled from kindPlays() on first use, so addKind can replace or extend that list whenever it is
// called.
std::map<std::string, PlayMaker>& kinds() {
  static std::map<std::string, PlayMaker> k = kindPlays();
  return k;
}

// The listening child's plays, from the same list (a kind whose knowing play
// reads no right answer keeps it: click-all, colouring, step clicks, dodge).
std::map<std::string, PlayMaker>& listeningKinds() {
  static std::map<std::string, PlayMaker> k = kindListeningPlays();
  return k;
}

const nlohmann::json& noTables() {
  static const nlohmann::json none = nlohmann::json::object();
  return none;
}

const nlohmann::json& tablesOf(const rt::Movie& movie) {
  return movie.package ? movie.package->tables() : noTables();
}

// Parents come before what they hold, and a destroyed object is skipped together with its whole
// subtree.
void collect(rt::Container& c, const std::string& behaviour, bool deep, std::vector<rt::DisplayObject*>& out) {
  for (const auto& o : c.children()) {
    if (!o || o->destroyed()) continue;
    if (o->symbol() && o->symbol()->behaviour == behaviour) out.push_back(o.get());
    if (deep)
      if (rt::Container* inner = o->asContainer()) collect(*inner, behaviour, deep, out);
  }
}

}  // namespace

void ScriptedChild::addKind(const std::string& kind, PlayMaker make) { kinds()[kind] = std::move(make); }

// Only the address of the ears is kept, so they must outlive their use here.
void ScriptedChild::listenBy(const Ears& ears, std::shared_ptr<const rt::Vocabulary> words) {
  ears_ = &ears;
  words_ = std::move(words);
  movie_ = nullptr;  // the shown page is played afresh, by listening
}

// Only the first reason on a page is recorded; act clears the flag when it starts a new play.
void ScriptedChild::lost(const std::string& why) {
  if (lostHere_) return;
  lostHere_ = true;
  lost_.push_back({path_, why});
}

bool ScriptedChild::hasPlay(const std::string& kind) { return kinds().count(kind) != 0; }

ScriptedChild::ScriptedChild(rt::Driver& driver) : driver_(driver) {}
ScriptedChild::~ScriptedChild() = default;

bool ScriptedChild::meetsQuestion() { return ++questions_ % 3 == 0; }

std::unique_ptr<Play> ScriptedChild::playFor(rt::Movie& movie, bool listening) {
  const nlohmann::json& tables = tablesOf(movie);
  if (quiz::playerOf(movie)) return listening ? listenQuizPlay(tables) : makeQuizPlay(tables);
  if (!player::pagePlayerOf(movie)) return nullptr;
  auto kind = tables.find("activity");
  if (kind == tables.end() || !kind->is_string()) return makePagePlay(tables);
  auto& makers = listening ? listeningKinds() : kinds();
  auto make = makers.find(kind->get<std::string>());
  if (make != makers.end()) return make->second(tables);
  // An unknown kind is listed once, however many pages carry it.
  if (std::find(unknown_.begin(), unknown_.end(), kind->get<std::string>()) == unknown_.end())
    unknown_.push_back(kind->get<std::string>());
  return makePagePlay(tables);
}

void ScriptedChild::act(rt::Movie* shown) {
  if (!shown || shown->unloaded() || !shown->root()) {
    movie_ = nullptr;
    play_.reset();
    return;
  }
  // A new movie, or the same page shown again, gets a fresh play.
  if (shown != movie_ || shown->path() != path_) {
    movie_ = shown;
    path_ = shown->path();
    play_ = playFor(*shown, ears_ != nullptr);
    stoodAt_ = 0;
    lostHere_ = false;
  }
  if (!play_) return;
  rt::Clip& root = *shown->root();
  if (waitAtStops_ > 0) {
    if (root.isPlaying()) {
      stoodAt_ = 0;
    } else if (root.currentFrame() != stoodAt_) {
      stoodAt_ = root.currentFrame();
      stoodFor_ = 0;
    }
    // With a wait of 3, three calls return here and the fourth reaches the play. A stoodAt_ of 0
    // means not standing, so a running timeline is never held back.
    if (stoodAt_ && stoodFor_ < waitAtStops_) {
      ++stoodFor_;
      return;
    }
  }
  Look look{driver_, *shown, root, tablesOf(*shown), root.currentFrame(), root.isPlaying()};
  const bool wasLost = lostHere_;
  play_->frame(look, *this);
  // The play is swapped here and not in lost(), which runs inside play_->frame and would destroy
  // the play still executing.
  if (lostHere_ && !wasLost) play_ = helped_ ? playFor(*shown, false) : nullptr;
}

std::vector<rt::DisplayObject*> withBehaviour(rt::Clip& root, const std::string& behaviour) {
  std::vector<rt::DisplayObject*> out;
  collect(root, behaviour, false, out);
  return out;
}

std::vector<rt::DisplayObject*> allWithBehaviour(rt::Clip& root, const std::string& behaviour) {
  std::vector<rt::DisplayObject*> out;
  collect(root, behaviour, true, out);
  return out;
}

const nlohmann::json& activityTable(const nlohmann::json& tables) {
  auto t = tables.find("activityTable");
  return t == tables.end() ? noTables() : *t;
}

std::set<int> framesOf(const nlohmann::json& list, const char* key) {
  std::set<int> out;
  for (const auto& e : list) out.insert(e.is_number() ? e.get<int>() : e.value(key, 0));
  return out;
}

const nlohmann::json& paramsOf(const rt::DisplayObject& o) {
  if (o.symbol() && o.symbol()->params) return *o.symbol()->params;
  return noTables();
}

bool shown(const rt::DisplayObject& o) {
  for (const rt::DisplayObject* p = &o; p; p = p->parent())
    if (p->destroyed() || !p->visible) return false;
  return o.stage() != nullptr;
}

void StopPlay::frame(const Look& look, ScriptedChild& child) {
  if (look.playing || !isStop(look.frame)) {
    actedAt_ = 0;
    return;
  }
  // After acting with a patience of 120, the next 119 calls return and the 120th tries again. When
  // atStop returns false nothing is marked, so it is tried on the next frame.
  if (actedAt_ == look.frame && ++waited_ < patience) return;
  if (atStop(look, child)) {
    actedAt_ = look.frame;
    waited_ = 0;
  }
}

}  // namespace child
