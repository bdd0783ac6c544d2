#pragma once
// The page frame every lesson page carries: mute and setup frames, page
// buttons with their step marks, back, pause and play, the time report and
// the hand-over. One implementation serves every page; its package's page
// table row says which page it is and where the frames lie.
//
// Frame scripts it puts on the page's main timeline: 1 (mute), 2 (setup), the
// report frame, the next-page frame (or a resting closing page's rest frame)
// and the exit frame. The timeline's frame
// hook is the player's too: after each frame's own script it runs the page's
// extra steps for that frame, then the cue sheet, then the work added with
// addFrameWork (the hosted activity's first).
//
// The page's fields (`LEX`, `Tini`, `datosString`, `origFRN`...) live in the
// movie's field store under the names the page frame gives them.
//
// An activity page names its kind in its tables ("activity", with the kind's
// own table under "activityTable"; see player/activity.h); the player makes
// it when the page loads, refusing the load for an unknown kind or a table
// the kind refuses, and tells it of setup, frames, pause, play and leaving.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/host.h"
#include "platform/platform_call.h"
#include "platform/time_report.h"
#include "player/activity.h"
#include "player/cue_sheet.h"
#include "player/page_row.h"
#include "runtime/display_object.h"
#include "runtime/movie.h"

namespace player {

// Whole seconds of a millisecond reading, halves upwards: the time report's one rule.
using platform::wholeSeconds;

class PagePlayer : public rt::Engine {
 public:
  // tables: the package's tables ("page": the row, "cues": the sheet,
  // "activity" and "activityTable": the hosted activity, found in activities).
  // Throws std::runtime_error when they do not describe a page this movie can
  // be, rt::PackageError when the activity is unknown or refuses its table.
  PagePlayer(rt::Movie& movie, const nlohmann::json& tables, const platform::Context& ctx,
             const ActivityRegistry* activities = nullptr);
  ~PagePlayer();
  PagePlayer(const PagePlayer&) = delete;
  PagePlayer& operator=(const PagePlayer&) = delete;

  const PageRow& row() const { return row_; }
  // The movie's field store, where the page's fields live.
  rt::FieldStore& fields() const { return movie_.fields(); }
  rt::Movie& movie() const { return movie_; }
  const platform::Context& context() const { return ctx_; }
  // The hosted activity, or nullptr on a plain narrated page.
  Activity* activity() const { return activity_.get(); }
  CueRunner& cues() { return cues_; }
  rt::Clip& page() const { return *root_; }

  // The page's own steps for the setup frame, after the common ones and the row's extras.
  void addSetupStep(std::function<void()> step) { setupSteps_.push_back(std::move(step)); }
  // Work after the page frame's own work and the cue sheet of every frame entered.
  void addFrameWork(std::function<void(int frame)> fn) { frameWork_.push_back(std::move(fn)); }

  // The operations (also defined by name on the page's main timeline:
  // "escenaA".."escenaL", "goPagina", "unloaderN", "pausaN", "tocarN",
  // "stopAllN", "playAllN").
  void escena(int page);
  void goPagina(const std::string& tag);
  void unloader();
  void pausa();
  void tocar();
  // Every clip of the container's tree, the container too if it is one, stops where it stands.
  static void stopAll(rt::DisplayObject& container);
  // Sets going again the clips that pause stopped, and no others.
  void playAll();
  void closePopup();

  bool paused() const { return paused_; }
  // True once the page has handed itself to the shell (goMovie / exitMovie).
  bool left() const { return left_; }
  // Reports sent by this showing of the page (each its own runner).
  std::size_t reportsSent() const { return calls_.size(); }

 private:
  void muteFrame();
  void setupFrame();
  void reportFrame();
  void guardarAvance();
  void completeHandlerGrabarAvance(const platform::SoapAnswer& a);
  void ioErrorHandlerGrabarAvance(const rt::HttpResult& r);
  void nextPageFrame();
  void restFrame();
  void exitFrame();
  void afterFrame(int frame);
  void runExtras(ExtraStep::At at, int frame);
  void markSteps();
  void wire(const std::string& path, const std::string& id, std::function<void()> fn);
  void silence();
  void restoreRate();
  void leave();
  void makeActivity(const nlohmann::json& tables, const ActivityRegistry* activities);
  // Tells the activity, once, that the page is being left.
  void activityLeaving(Leaving how);
  rt::Stage* stage() const;
  // A field holding a whole number (0 when unset or no number).
  std::int64_t wholeField(const std::string& name) const;
  platform::ReportFields reportFields() const;
  platform::Host* host() const { return ctx_.host; }
  std::string n() const { return std::to_string(row_.number); }

  rt::Movie& movie_;
  rt::Clip* root_;
  PageRow row_;
  platform::Context ctx_;
  CueRunner cues_;
  std::vector<std::function<void()>> setupSteps_;
  std::vector<std::function<void(int)>> frameWork_;
  std::vector<std::unique_ptr<platform::PlatformCall>> calls_;
  std::unique_ptr<platform::PlatformClient> client_;
  bool paused_ = false;
  bool left_ = false;
  // The clips pause stopped while they played, with the frame each stood on;
  // play sets only these going, and only those still standing where pause
  // left them (a clip that a handler parked meanwhile stays parked).
  struct Stopped {
    std::weak_ptr<rt::DisplayObject> clip;
    int frame;
  };
  std::vector<Stopped> stoppedByPause_;
  // Ends with the player: nothing it scheduled reaches it afterwards.
  rt::Lifetime life_;
  // Declared last: it goes before the page frame it may reach.
  std::unique_ptr<Activity> activity_;
  bool activityLeft_ = false;
};

// The page player of a movie bound by the "page" engine, or nullptr.
PagePlayer* pagePlayerOf(rt::Movie& movie);

// The activity of the movie's page as a kind's engine, or nullptr when the
// page hosts none of that kind; the same for the movie a clip plays in.
template <class Engine>
Engine* activityOf(rt::Movie& movie) {
  PagePlayer* page = pagePlayerOf(movie);
  return page ? dynamic_cast<Engine*>(page->activity()) : nullptr;
}
template <class Engine>
Engine* activityOf(const rt::DisplayObject& clip) {
  rt::Movie* movie = clip.movie();
  return movie ? activityOf<Engine>(*movie) : nullptr;
}

}  // namespace player
