#pragma once
// A headless world for one lesson page: the stage on a test clock, the
// scripted HTTP client, a host that unloads the page when it leaves and
// loads the next one from the content folder, and the registry with the
// player's engine and behaviours (and the activity kinds a test adds).
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/host.h"
#include "player/page_player.h"
#include "player/register.h"
#include "runtime/driver.h"
#include "runtime/fake_http.h"
#include "runtime/graphics.h"
#include "runtime/movie.h"
#include "runtime/package.h"
#include "runtime/sound.h"
#include "runtime/timers.h"

namespace playertest {

// The test pages of tests/player/packages beside the real shared definitions.
inline const std::string& testContentDir() {
  static std::string dir = [] {
    namespace fs = std::filesystem;
    fs::path d = fs::temp_directory_path() / ("course-player-" + std::to_string(std::random_device{}()));
    fs::create_directories(d);
    fs::create_directory_symlink(fs::path(PLAYER_CONTENT_DIR) / "shared", d / "shared");
    fs::create_directory_symlink(fs::path(PLAYER_TEST_PACKAGES) / "U1", d / "U1");
    return d.string();
  }();
  return dir;
}

inline std::string realContentDir() { return PLAYER_CONTENT_DIR; }

class World;

// The pages' global sound controls, counted as the tests read them and
// carried out on the runtime's sound service, so that a page's sounds stop
// and fall silent as they do in the course.
class ServiceMixer : public platform::RecordingMixer {
 public:
  explicit ServiceMixer(rt::SoundService& sound) : sound_(sound) {}
  void stopAll() override {
    RecordingMixer::stopAll();
    sound_.stopAll();
  }
  void setVolume(double v) override {
    RecordingMixer::setVolume(v);
    sound_.setVolume(v);
  }

 private:
  rt::SoundService& sound_;
};

// What a page asks of the shell, and the shell's side of it: a page that
// leaves is unloaded at once; the next one loads between frames, and a tag
// with no movie shows the unit menu.
class TestHost : public platform::Host {
 public:
  explicit TestHost(World& w) : world_(w) {}
  platform::SessionState state;
  std::vector<std::string> calls;
  bool unloadOnLeave = true;
  std::vector<double> ratesAtLoad;  // the stage rate when each next movie started
  platform::SessionState& session() override { return state; }
  void goMovie(const std::string& tag) override;
  void exitMovie(const std::string& tag) override;
  void avancePaginas(const std::string& tag) override { calls.push_back("avancePaginas " + tag); }

 private:
  World& world_;
};

class World {
 public:
  explicit World(std::string contentDir = testContentDir())
      : http(driver.stage().events()), timers(driver.stage()), audio(driver.clock()), sound(driver.stage(), audio),
        mixer(sound), host(*this), loader(driver.stage().events(), registry, std::move(contentDir)) {
    ctx.host = &host;
    ctx.http = &http;
    ctx.clock = &driver.clock();
    ctx.calendar = &driver.calendar();
    ctx.mixer = &mixer;
    ctx.stage = &driver.stage();
    ctx.timers = &timers;
    ctx.sound = &sound;
    player::registerPlayer(registry, ctx, &activities);
    container = std::make_shared<rt::MovieContainer>();
    container->name = "loader";
    driver.stage().addChild(container);
    host.state.idUsuarioApp = "77";
    host.state.v_cursoApp = "5";
    host.state.v_id_unidadApp = "9";
    host.state.v_id_moduloApp = "31";
    host.state.v_id_unidad_moduloApp = "402";
    host.state.urlIxoSoapApp = "http://127.0.0.1:8642/ws/child";
    host.state.v_modulo_pasosLeccionesApp = "0";
  }
  ~World() {
    if (container) container->unload();
    rt::flushGraveyard();
  }

  // Loads a movie into the container now; its frame 1 runs. False when it does not load.
  bool open(const std::string& path) {
    rt::LoadResult r = loader.loadNow(path);
    if (!r) {
      lastError = r.error;
      return false;
    }
    r.movie->root()->name = "page";
    container->load(r.movie);
    return true;
  }
  rt::Movie* movie() const { return container->movie(); }
  player::PagePlayer* page() const { return movie() ? player::pagePlayerOf(*movie()) : nullptr; }
  rt::Clip* root() const { return movie() ? movie()->root() : nullptr; }
  int frame() const { return root() ? root()->currentFrame() : 0; }
  std::string tag() const { return page() ? page()->row().tag() : std::string(); }
  rt::Clip* clip(const std::string& path) const {
    rt::DisplayObject* o = root() ? root()->find(path) : nullptr;
    return o ? o->asClip() : nullptr;
  }
  bool click(const std::string& path) { return driver.click("loader.page." + path); }
  void step(int n = 1) { driver.step(n); }
  // Steps until the page shows the frame (or leaves); false when it never does.
  bool stepTo(int target, int limit = 5000) {
    const rt::Movie* m = movie();
    for (int i = 0; i < limit && movie() == m && m && frame() != target; ++i) step();
    return movie() == m && frame() == target;
  }
  // One tick with the clock set first (the clock rule's readings).
  void tickAt(std::uint64_t ms) {
    driver.clock().set(ms);
    driver.stage().tick();
  }
  void answer(std::size_t i, const std::string& body) {
    http.answer(i, 200, body);
  }

  rt::Driver driver;
  rt::FakeHttpClient http;
  rt::TimerService timers;
  // What the page's sounds do, through the runtime's sound service: what
  // starts, when, and its id.
  rt::RecordingAudio audio;
  rt::SoundService sound;
  ServiceMixer mixer;
  TestHost host;
  platform::Context ctx;
  rt::BehaviourRegistry registry;
  player::ActivityRegistry activities;  // the kinds a test registers
  rt::PackageLoader loader;
  std::shared_ptr<rt::MovieContainer> container;
  std::string lastError;
};

inline void TestHost::goMovie(const std::string& tag) {
  calls.push_back("goMovie " + tag);
  if (!unloadOnLeave) return;
  world_.container->unload();
  World* w = &world_;
  world_.driver.stage().events().post([this, w, tag] {
    ratesAtLoad.push_back(w->driver.stage().frameRate());
    if (!w->open("U1/" + tag)) calls.push_back("menu unidad1");
  });
}

inline void TestHost::exitMovie(const std::string& tag) {
  calls.push_back("exitMovie " + tag);
  if (!unloadOnLeave) return;
  world_.container->unload();
  calls.push_back("menu unidad1");
}

// Whether the object, as it stands now, draws the picture of that word (such
// as "speaker", the look of something that speaks when touched).
inline bool drawsPicture(const rt::DisplayObject& o, const std::string& word) {
  std::vector<const rt::Graphics*> drawings;
  o.collectDrawing(drawings);
  for (const rt::Graphics* g : drawings)
    for (const rt::DrawOp& op : g->ops())
      if (op.kind == rt::DrawOp::Picture && op.word == word) return true;
  return false;
}

// The lines the sound service was asked to say since its log was cleared.
inline std::vector<std::string> saidSince(const rt::RecordingAudio& audio) {
  std::vector<std::string> said;
  for (const auto& e : audio.log())
    if (e.kind == rt::RecordingAudio::Entry::Play) said.insert(said.end(), e.says.begin(), e.says.end());
  return said;
}

// A registraTiempo answer whose return element holds res and, if given, modulo_pasos.
inline std::string timeAnswer(const char* pasos) {
  std::string ret = "<return><res>1</res>";
  if (pasos) ret += std::string("<modulo_pasos>") + pasos + "</modulo_pasos>";
  ret += "</return>";
  return "<?xml version=\"1.0\"?><SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\">"
         "<SOAP-ENV:Body><ns1:registraTiempoResponse xmlns:ns1=\"urn:wssIxo\">" +
         ret + "</ns1:registraTiempoResponse></SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

}  // namespace playertest

namespace playertest {

// A package of a content folder with one change to its tables, in a content
// folder of its own beside the real shared definitions.
class ChangedPackage {
 public:
  ChangedPackage(const std::string& fromDir, const std::string& tag,
                 const std::function<void(nlohmann::json& tables)>& change) : tag_(tag) {
    namespace fs = std::filesystem;
    dir_ = fs::temp_directory_path() / ("course-changed-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir_ / "U1");
    fs::create_directory_symlink(fs::path(PLAYER_CONTENT_DIR) / "shared", dir_ / "shared");
    std::ifstream in(fs::path(fromDir) / "U1" / (tag + ".json"));
    nlohmann::json doc = nlohmann::json::parse(in);
    change(doc["tables"]);
    std::ofstream(dir_ / "U1" / (tag + ".json")) << doc.dump();
  }
  ~ChangedPackage() { std::filesystem::remove_all(dir_); }
  ChangedPackage(const ChangedPackage&) = delete;
  ChangedPackage& operator=(const ChangedPackage&) = delete;
  std::string dir() const { return dir_.string(); }
  std::string file() const { return (dir_ / "U1" / (tag_ + ".json")).string(); }

 private:
  std::filesystem::path dir_;
  std::string tag_;
};

}  // namespace playertest
