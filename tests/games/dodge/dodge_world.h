#pragma once
// The page test host with the dodge-and-collect game registered on the real
// L8P10 page, with the sound, tween and storage services the game uses (the
// record "game" in a data directory of the test's own).
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "games/dodge/dodge_game.h"
#include "games/dodge/register.h"
#include "runtime/clip.h"
#include "runtime/event.h"
#include "runtime/sound.h"
#include "runtime/storage.h"
#include "runtime/text_field.h"
#include "runtime/tween.h"
#include "tests/player/page_world.h"

namespace dodgetest {

inline constexpr int kPrepare = 443;
inline constexpr int kStartScreen = 482;
inline constexpr int kTheEnd = 483;
inline constexpr int kReport = 605;

// A data directory that goes with the test.
class DataDir {
 public:
  DataDir() {
    path_ = std::filesystem::temp_directory_path() / ("course-dodge-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(path_);
  }
  ~DataDir() { std::filesystem::remove_all(path_); }
  DataDir(const DataDir&) = delete;
  DataDir& operator=(const DataDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class World : public playertest::World {
 public:
  explicit World(const std::filesystem::path& dataDir)
      : playertest::World(playertest::realContentDir()),
        tweens(driver.stage()),
        storage(dataDir) {
    ctx.tweens = &tweens;
    ctx.storage = &storage;
    dodge::registerKind(registry, activities, ctx);
  }
  ~World() {
    if (container) container->unload();
    rt::flushGraveyard();
  }

  bool openGame() { return open("U1/L8P10"); }
  dodge::DodgeCollectGame* game() const {
    return page() ? dynamic_cast<dodge::DodgeCollectGame*>(page()->activity()) : nullptr;
  }
  rt::DisplayObject* object(const std::string& path) const { return root() ? root()->find(path) : nullptr; }
  int frameOf(const std::string& path) const {
    rt::Clip* c = clip(path);
    return c ? c->currentFrame() : 0;
  }
  std::string text(const std::string& path) const {
    rt::DisplayObject* o = object(path);
    return o && o->kind() == rt::Kind::Text ? static_cast<rt::TextField*>(o)->text() : std::string("?");
  }
  std::string html(const std::string& path) const {
    rt::DisplayObject* o = object(path);
    return o && o->kind() == rt::Kind::Text ? static_cast<rt::TextField*>(o)->htmlText() : std::string("?");
  }
  void pointerTo(double y) { driver.stage().pointerMove(400, y); }
  void enter() { driver.key(rt::key::Enter); }
  // Waits on the start screen, then starts the run with the start button.
  bool startRun() {
    if (!stepTo(kStartScreen)) return false;
    if (!click("mess_mc.btn_start")) return false;
    return game() && game()->running();
  }

  rt::TweenService tweens;
  rt::Storage storage;
};

}  // namespace dodgetest
