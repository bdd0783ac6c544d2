#include "player/page_player.h"

#include <nlohmann/json.hpp>

#include "kit/guard.h"
#include "platform/records.h"
#include "platform/time_report.h"
#include "runtime/debug.h"
#include "runtime/package.h"
#include "runtime/stage.h"

namespace player {

namespace {

template <class F>
void eachClip(rt::DisplayObject& o, F&& fn) {
  if (o.destroyed()) return;
  if (rt::Clip* c = o.asClip()) fn(*c);
  if (!o.isContainer()) return;
  auto& kids = static_cast<rt::Container&>(o).children();
  // Indexed, with the size read again each time, so that a child list changed by fn does not leave
  // a dead iterator.
  for (std::size_t i = 0; i < kids.size(); ++i)
    if (kids[i]) eachClip(*kids[i], fn);
}

// Keeps empty entries: "1,,3" gives three, and an empty string gives one empty entry. markSteps()
// therefore tests the text and not the number of entries.
std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    std::size_t at = s.find(sep, start);
    out.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return out;
}

}  // namespace

PagePlayer::PagePlayer(rt::Movie& movie, const nlohmann::json& tables, const platform::Context& ctx,
                       const ActivityRegistry* activities)
    : movie_(movie), root_(movie.root()), ctx_(ctx) {
  const rt::TableReader reader = rt::tablesReader(movie);
  if (!root_) reader.fail("main", "the movie has no main timeline");
  if (!tables.is_object() || !tables.contains("page")) reader.fail("tables.page", "the page table row is missing");
  row_ = readPageRow(tables["page"], reader);
  if (root_->totalFrames() < row_.exit)
    reader.fail("tables.page.exit", "the main timeline ends before frame " + std::to_string(row_.exit));
  auto labelled = root_->frameOfLabel(row_.backLabel);
  if (!labelled || *labelled != row_.exit)
    reader.fail("tables.page.backLabel",
                "the main timeline must carry " + row_.backLabel + " on frame " + std::to_string(row_.exit));
  cues_ = CueRunner(readCueSheet(tables.contains("cues") ? tables["cues"] : nlohmann::json(), reader));
  if (!cues_.sheet().empty() && cues_.sheet().frames.back().frame > root_->totalFrames())
    reader.fail("tables.cues", "a cue frame lies beyond the main timeline");

  if (ctx_.http && stage()) client_ = std::make_unique<platform::PlatformClient>(*ctx_.http, stage()->events());

  rt::Watch alive = life_.watch();
  auto guarded = [this, alive](void (PagePlayer::*fn)()) { return kit::guard(alive, [this, fn] { (this->*fn)(); }); };
  root_->addFrameScript(1, guarded(&PagePlayer::muteFrame));
  root_->addFrameScript(2, guarded(&PagePlayer::setupFrame));
  root_->addFrameScript(row_.report, guarded(&PagePlayer::reportFrame));
  if (row_.form == PageForm::HandOver) root_->addFrameScript(row_.nextPage, guarded(&PagePlayer::nextPageFrame));
  if (row_.form == PageForm::Resting) root_->addFrameScript(row_.rest, guarded(&PagePlayer::restFrame));
  root_->addFrameScript(row_.exit, guarded(&PagePlayer::exitFrame));
  root_->setFrameHook(kit::guard(alive, [this](int frame) { afterFrame(frame); }));

  // The operations by name, for clips of the page that call them.
  for (int k = 1; k <= 12; ++k)
    root_->defineMethod(std::string("escena") + char('A' + k - 1), kit::guard(alive, [this, k] { escena(k); }));
  root_->defineMethod("goPagina", kit::guard(alive, [this](const std::string& tag) { goPagina(tag); }));
  root_->defineMethod("unloader" + n(), guarded(&PagePlayer::unloader));
  root_->defineMethod("pausa" + n(), guarded(&PagePlayer::pausa));
  root_->defineMethod("tocar" + n(), guarded(&PagePlayer::tocar));
  root_->defineMethod("stopAll" + n(), kit::guard(alive, [this] { stopAll(*root_); }));
  root_->defineMethod("playAll" + n(), guarded(&PagePlayer::playAll));
  // An answer or failure on its way when the page goes never reaches it.
  movie_.onUnload(kit::guard(alive, [this] {
    activityLeaving(Leaving::Unloaded);
    left_ = true;
    for (auto& c : calls_) c->cancel();
  }));

  makeActivity(tables, activities);
}

void PagePlayer::makeActivity(const nlohmann::json& tables, const ActivityRegistry* activities) {
  rt::TableReader reader = rt::tablesReader(movie_);
  auto table = tables.find("activityTable");
  auto kind = tables.find("activity");
  if (kind == tables.end()) {
    if (table != tables.end()) reader.fail(ActivitySite::kTableField, "no \"activity\" names the kind it is for");
    return;
  }
  if (!kind->is_string() || kind->get<std::string>().empty())
    reader.fail("tables.activity", "must name an activity kind");
  const ActivityFactory* factory = activities ? activities->find(kind->get<std::string>()) : nullptr;
  if (!factory) reader.fail("tables.activity", "unknown activity kind '" + kind->get<std::string>() + "'");
  // Static because the site holds a reference to it, which an engine may keep after this call.
  static const nlohmann::json kNoTable = nlohmann::json::object();
  // The site itself is a local, so a factory must copy what its engine needs later and not keep a
  // pointer to the site.
  ActivitySite site{*this, movie_, ctx_, table == tables.end() ? kNoTable : *table, reader};
  activity_ = (*factory)(site);
  if (!activity_) reader.fail("tables.activity", "the kind made no activity");

  rt::Watch alive = life_.watch();
  for (const auto& entry : activity_->operations()) {
    std::string name = entry.first;
    // The operation is looked up by name on each call, so the method holds no reference into the
    // activity's map. Once the activity has been told the page is leaving, the call does nothing.
    root_->defineMethod(name, [this, alive, name](const std::string& arg) {
      if (!alive.alive() || activityLeft_ || left_) return;
      auto op = activity_->operations().find(name);
      if (op != activity_->operations().end()) op->second(arg);
    });
  }
  addSetupStep([this] { activity_->setup(); });
  addFrameWork([this](int frame) {
    if (!activityLeft_) activity_->frame(frame);
  });
}

void PagePlayer::activityLeaving(Leaving how) {
  if (!activity_ || activityLeft_) return;
  // Set before the call, so that a leaving() which triggers another way out is not told twice.
  activityLeft_ = true;
  activity_->leaving(how);
}

PagePlayer::~PagePlayer() {
  for (auto& c : calls_) c->cancel();
}

std::int64_t PagePlayer::wholeField(const std::string& name) const { return platform::wholeField(fields(), name); }

// The page's report fields carry GrabarAvance; its step is the page's number.
platform::ReportFields PagePlayer::reportFields() const { return {"GrabarAvance", n()}; }

rt::Stage* PagePlayer::stage() const {
  if (ctx_.stage) return ctx_.stage;
  return root_ ? root_->stage() : nullptr;
}

// ---------------------------------------------------------------- frames

void PagePlayer::silence() {
  // The volume goes to 0 as well, so a sound started later on a leaving page stays unheard until
  // the next setupFrame() raises it.
  if (ctx_.mixer) {
    ctx_.mixer->stopAll();
    ctx_.mixer->setVolume(0);
  }
}

void PagePlayer::muteFrame() {
  silence();
  runExtras(ExtraStep::At::Mute, 1);
}

void PagePlayer::setupFrame() {
  rt::FieldStore& f = fields();
  const platform::SessionState* s = host() ? &host()->session() : nullptr;
  // The endpoint and the ids the report sends, copied once.
  if (s) platform::copyReportIds(f, *s, reportFields());
  // The start mark; the clock counts from the application's start.
  platform::markTimeStart(f, ctx_.clock ? ctx_.clock->nowMs() : 0);
  // A page starts audible, whatever the page before it left.
  if (ctx_.mixer) ctx_.mixer->setVolume(1);
  // Back and the twelve page buttons.
  wire("btnUnload", "unloader" + n(), [this] { unloader(); });
  for (int k = 1; k <= 12; ++k)
    wire("btn_p" + std::to_string(k), std::string("escena") + char('A' + k - 1), [this, k] { escena(k); });
  // Where the page stands in its lesson, for the hand-over.
  f.setText("LEX", row_.LEX);
  f.setText("PACTUAL", row_.PACTUAL);
  f.setText("PNEXT", row_.PNEXT);
  // The steps the platform has recorded, marked beside the page buttons.
  if (s) {
    f.setText("datosString", s->v_modulo_pasosLeccionesApp);
    markSteps();
  }
  // The rate pause stops and play and leaving restore.
  if (rt::Stage* st = stage()) f.setNumber("origFRN", static_cast<int>(st->frameRate()));
  // Pause and play.
  wire("pause_btn", "pausa" + n(), [this] { pausa(); });
  wire("play_btn", "tocar" + n(), [this] { tocar(); });
  // The row's extra steps for the setup frame, then the page's own.
  runExtras(ExtraStep::At::Setup, 2);
  for (auto& step : setupSteps_) {
    if (left_ || root_->destroyed()) return;
    step();
  }
}

void PagePlayer::markSteps() {
  rt::FieldStore& f = fields();
  std::string list = f.text("datosString");
  f.setList("tempArray", split(list, ','));
  // No list at all marks nothing.
  if (list.empty()) return;
  std::vector<std::string> entries = f.list("tempArray");
  for (int k = 1; k <= 12; ++k) {
    bool marked = false;
    for (const auto& entry : entries)
      if (platform::StepList::marks(entry, k)) marked = true;
    if (!marked) continue;
    rt::DisplayObject* o = root_->getChildByName("ico_btn_p" + std::to_string(k));
    if (rt::Clip* c = o ? o->asClip() : nullptr) c->gotoAndStop(2);
    else rt::debugLine("ico_btn_p" + std::to_string(k), "not on the page");
  }
}

void PagePlayer::wire(const std::string& path, const std::string& id, std::function<void()> fn) {
  rt::DisplayObject* o = root_->getChildByName(path);
  if (!o) {
    rt::debugLine(path, "not on the page");
    return;
  }
  o->addEventListener(rt::EventType::Click, id, kit::guard(life_.watch(), std::move(fn)));
}

void PagePlayer::reportFrame() {
  rt::FieldStore& f = fields();
  platform::markTimeEnd(f, ctx_.clock ? ctx_.clock->nowMs() : 0, reportFields());
  if (client_) {
    guardarAvance();
  } else {
    rt::debugLine("guardarAvance", "no HTTP client");
  }
  root_->stop();
}

void PagePlayer::guardarAvance() {
  const rt::FieldStore& f = fields();
  // Each report its own runner: one on its way is never replaced by the next.
  calls_.push_back(std::make_unique<platform::PlatformCall>(platform::timeReportCall(
      *client_, f.text("urlIxoSoap"),
      {.answered = [this](const platform::SoapAnswer& a) { completeHandlerGrabarAvance(a); },
       .unreadable = [](const platform::SoapAnswer&) { rt::debugLine("completeHandlerGrabarAvance", "unreadable answer"); },
       .failed = [this](const rt::HttpResult& r) { ioErrorHandlerGrabarAvance(r); },
       .refused = [] { rt::debugLine("guardarAvance", "send refused"); }})));
  calls_.back()->send(platform::envelopeRegistraTiempo(platform::timeReportOf(f, reportFields())),
                      life_.watch());
}

void PagePlayer::completeHandlerGrabarAvance(const platform::SoapAnswer& a) {
  if (left_ || root_->destroyed()) return;
  // The new list goes into the session before the timeline moves on, so the next page's
  // setupFrame() marks its steps from it.
  if (host()) host()->session().v_modulo_pasosLeccionesApp = platform::readStepListAnswer(*a.returnElement);
  root_->play();
}

// Shows frame 4 of popMensajes and leaves the timeline stopped at the report; the child goes on
// with play or leaves by a button.
void PagePlayer::ioErrorHandlerGrabarAvance(const rt::HttpResult& r) {
  if (left_ || root_->destroyed()) return;
  rt::debugLine("ioErrorHandlerGrabarAvance", r.error);
  rt::DisplayObject* o = root_->getChildByName("popMensajes");
  if (rt::Clip* c = o ? o->asClip() : nullptr) c->gotoAndStop(4);
}

void PagePlayer::closePopup() {
  rt::DisplayObject* o = root_->getChildByName("popMensajes");
  if (rt::Clip* c = o ? o->asClip() : nullptr) c->gotoAndStop(1);
}

void PagePlayer::nextPageFrame() {
  if (left_) return;
  activityLeaving(Leaving::HandOver);
  root_->stop();
  silence();
  stopAll(*root_);
  // The tags are copied and leave() is done before the host is called, so nothing here reads the
  // page after goMovie().
  std::string own = row_.tag(), next = row_.nextTag();
  leave();
  if (host()) {
    host()->avancePaginas(own);
    host()->goMovie(next);
  }
}

void PagePlayer::restFrame() {
  if (left_) return;
  // The page falls silent and still here until the child leaves it: back, a
  // page button, or play (or an answer that comes now), which moves it on into
  // the exit frame.
  silence();
  stopAll(*root_);
  root_->stop();
}

// Closing passes its tag to avancePaginas() and then to exitMovie(); the other two forms call only
// exitMovie(). For a HandOver page, left_ still being false means nextPageFrame() has not run, so
// the page was left before its hand-over.
void PagePlayer::exitFrame() {
  if (left_) return;
  // After the back button the activity has already heard Back and this does nothing; it counts
  // when the page played on to here.
  activityLeaving(Leaving::Exit);
  if (row_.form != PageForm::HandOver) {
    // Reached by playing on as well as by back: it silences and stops the page itself.
    silence();
    stopAll(*root_);
    root_->stop();
    std::string own = row_.tag();
    leave();
    if (host()) {
      // The resting page leaves its tag to exitMovie, which passes it on itself.
      if (row_.form == PageForm::Closing) host()->avancePaginas(own);
      host()->exitMovie(own);
    }
    return;
  }
  if (ctx_.mixer) ctx_.mixer->stopAll();
  root_->stop();
  std::string own = row_.tag();
  leave();
  if (host()) host()->exitMovie(own);
}

// Extras come first, then cues, then the added frame work such as the activity's. An earlier part
// may end the page or jump, and work for a frame the timeline has left is dropped: after a cue
// that moves it from 5 to 9, the work for 5 is skipped.
void PagePlayer::afterFrame(int frame) {
  runExtras(ExtraStep::At::Frame, frame);
  if (left_ || root_->destroyed()) return;
  cues_.enter(*root_, frame);
  for (auto& fn : frameWork_) {
    if (left_ || root_->destroyed() || root_->currentFrame() != frame) return;
    fn(frame);
  }
}

void PagePlayer::runExtras(ExtraStep::At at, int frame) {
  for (const ExtraStep& s : row_.extraSteps) {
    // Only At::Frame steps compare the frame number; for Mute and Setup the argument plays no
    // part.
    if (s.at != at || (at == ExtraStep::At::Frame && s.frame != frame)) continue;
    if (s.what == "rest") {
      rt::DisplayObject* o = root_->find(s.target);
      if (rt::Clip* c = o ? o->asClip() : nullptr) c->gotoAndStop(1);
      else rt::debugLine("extra step", "no clip " + s.target);
    } else if (s.what == "backListener") {
      rt::DisplayObject* back = root_->getChildByName("btnUnload");
      if (!back) {
        rt::debugLine("btnUnload", "not on the page");
        continue;
      }
      // Copied into the handler, which runs long after this loop. The target is looked up at click
      // time, and an empty one means the page's own timeline.
      std::string target = s.target, method = s.method;
      back->addEventListener(rt::EventType::Click, method, kit::guard(*root_, [target, method](rt::Clip& page) {
                               rt::DisplayObject* owner = target.empty() ? &page : page.find(target);
                               if (!owner || !owner->callMethod(method))
                                 rt::debugLine("btnUnload", "no " + method + " on " + target);
                             }));
    }
  }
}

// ---------------------------------------------------------------- buttons

void PagePlayer::escena(int page) { goPagina(row_.LEX + "P" + std::to_string(page)); }

// Takes a full page tag. escena(3) on a page whose LEX is "L2" asks for "L2P3".
void PagePlayer::goPagina(const std::string& tag) {
  if (left_) return;
  activityLeaving(Leaving::PageButton);
  restoreRate();
  silence();
  stopAll(*root_);
  leave();
  if (host()) host()->goMovie(tag);
}

// Does not call leave(): left_ stays false so that exitFrame() still does its work when the jump
// lands there, and calls the host.
void PagePlayer::unloader() {
  if (left_) return;
  activityLeaving(Leaving::Back);
  restoreRate();
  silence();
  stopAll(*root_);
  root_->gotoAndPlay(row_.backLabel);
}

void PagePlayer::leave() {
  // Also when a paused page is moved to its exit frame by its content.
  restoreRate();
  left_ = true;
  // A report on its way is dropped: its answer must not reach a page that is gone.
  for (auto& c : calls_) c->cancel();
}

void PagePlayer::restoreRate() {
  // The next movie and the shell's scenes must never start at rate 0.
  if (paused_) {
    if (rt::Stage* st = stage()) st->setFrameRate(static_cast<double>(wholeField("origFRN")));
  }
  // Cleared so that a second call, as when goPagina() goes on to leave(), changes nothing.
  paused_ = false;
  stoppedByPause_.clear();
}

void PagePlayer::stopAll(rt::DisplayObject& container) {
  eachClip(container, [](rt::Clip& c) { c.stop(); });
}

void PagePlayer::pausa() {
  if (left_ || paused_) return;  // a second pause changes nothing
  paused_ = true;
  if (rt::Stage* st = stage()) st->setFrameRate(0);
  stoppedByPause_.clear();
  eachClip(*root_, [this](rt::Clip& c) {
    // The main timeline is left out because tocar() starts it itself. The frame is kept so that
    // playAll() can tell when a clip was moved during the pause.
    if (&c != root_ && c.isPlaying()) stoppedByPause_.push_back({c.weak_from_this(), c.currentFrame()});
    c.stop();
  });
  root_->stop();
  if (activity_ && !activityLeft_) activity_->paused();
}

void PagePlayer::playAll() {
  // Moved out first, so that the loop walks its own list even if a script started by play() pauses
  // the page again.
  auto clips = std::move(stoppedByPause_);
  stoppedByPause_.clear();
  for (auto& s : clips) {
    auto o = s.clip.lock();
    if (!o || o->destroyed()) continue;
    rt::Clip* c = o->asClip();
    // Moved and stopped while the page was paused (a click's handler closed a
    // mouth, parked a clip): it rests where it was put.
    if (!c || (!c->isPlaying() && c->currentFrame() != s.frame)) continue;
    // A clip paused on frame 12 and still there plays on; one parked on frame 1 meanwhile has been
    // skipped above.
    c->play();
  }
}

void PagePlayer::tocar() {
  if (left_) return;
  if (rt::Stage* st = stage()) {
    // Play without pause leaves the rate as it is.
    if (paused_) st->setFrameRate(static_cast<double>(wholeField("origFRN")));
  }
  paused_ = false;
  playAll();
  root_->play();
  // left_ is tested again because something set going above may have taken the page away.
  if (activity_ && !activityLeft_ && !left_) activity_->played();
}

PagePlayer* pagePlayerOf(rt::Movie& movie) {
  return movie.engineAs<PagePlayer>();
}

}  // namespace player
