#pragma once
// A quiz movie loaded from the real content packages into a movie container
// on a headless stage, with a scripted HTTP client and a host that unloads the
// movie when it leaves, as the shell does.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/host.h"
#include "quiz/quiz.h"
#include "quiz/quiz_player.h"
#include "runtime/driver.h"
#include "runtime/fake_http.h"
#include "runtime/movie.h"
#include "runtime/package.h"

namespace quiztest {

// exitMovie unloads the movie before it returns, as the shell's host does.
class UnloadingHost : public platform::RecordingHost {
 public:
  rt::MovieContainer* container = nullptr;
  void exitMovie(const std::string& tag) override {
    platform::RecordingHost::exitMovie(tag);
    if (container) container->unload();
  }
  void goMovie(const std::string& tag) override {
    platform::RecordingHost::goMovie(tag);
    if (container) container->unload();
  }
};

void registerRetryButtonForTests(rt::BehaviourRegistry& registry);

inline const char* kEndpoint = "http://127.0.0.1:8642/ws/ixo";

// A readable answer: envelope, body, response, return.
inline std::string okAnswer(const std::string& op, const std::string& value = "1") {
  return "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body><ns1:" + op +
         "Response><return>" + value + "</return></ns1:" + op + "Response></soapenv:Body></soapenv:Envelope>";
}

class QuizFixture : public ::testing::Test {
 protected:
  rt::Driver driver;
  rt::FakeHttpClient http{driver.stage().events()};
  UnloadingHost host;
  platform::RecordingMixer mixer;
  platform::Context ctx;
  rt::BehaviourRegistry registry;
  std::shared_ptr<rt::MovieContainer> container = std::make_shared<rt::MovieContainer>();
  std::unique_ptr<rt::PackageLoader> loader;
  std::weak_ptr<rt::Movie> movieWeak;
  rt::Movie* movie = nullptr;

  void SetUp() override {
    ctx.host = &host;
    ctx.http = &http;
    ctx.clock = &driver.clock();
    ctx.calendar = &driver.calendar();
    ctx.mixer = &mixer;
    ctx.stage = &driver.stage();
    quiz::registerQuiz(registry, ctx);
    registerRetryButtonForTests(registry);
    loader = std::make_unique<rt::PackageLoader>(driver.stage().events(), registry, COURSE_CONTENT_DIR);
    container->name = "host";
    driver.stage().addChild(container);
    host.container = container.get();
    host.state.idUsuarioApp = "1234";
    host.state.v_cursoApp = "7";
    host.state.v_id_unidadApp = "21";
    host.state.v_id_moduloApp = "305";
    host.state.v_id_unidad_moduloApp = "88";
    host.state.urlIxoSoapApp = kEndpoint;
    driver.calendar().set({2024, 3, 5, 9, 7, 3});
  }

  void TearDown() override { container->unload(); }

  // Loads the movie and shows its frame 1.
  void load(const std::string& path) {
    rt::LoadResult r = loader->loadNow(path);
    ASSERT_TRUE(r.movie) << r.error;
    r.movie->root()->name = "root";
    movieWeak = r.movie;
    movie = r.movie.get();
    container->load(r.movie);
  }

  bool loaded() const { return !movieWeak.expired() && container->movie() != nullptr && !container->movie()->unloaded(); }
  quiz::QuizPlayer& player() { return *quiz::playerOf(*movie); }
  // A field of the quiz timeline, as a clip of the quiz reads it.
  std::string field(const std::string& name) { return movie->fields().text(name); }
  rt::Clip* root() { return movie->root(); }
  int frame() { return loaded() ? root()->currentFrame() : 0; }
  std::string path(const std::string& child) { return "host.root." + child; }
  int popupFrame() { return driver.frameOf(path("popMensajes")); }

  // Plays until the main timeline shows the frame (stopped or passing), at most `limit` ticks.
  bool stepTo(int target, int limit = 6000) {
    for (int i = 0; i < limit; ++i) {
      if (!loaded()) return false;
      if (root()->currentFrame() == target) return true;
      driver.step();
    }
    return loaded() && root()->currentFrame() == target;
  }

  // Waits at question K's wait frame and touches picture `position`.
  void touchAtWait(const quiz::Question& q, int position) {
    ASSERT_TRUE(stepTo(q.wait)) << "question " << q.number;
    driver.step();  // still waiting one frame later
    ASSERT_EQ(frame(), q.wait) << "question " << q.number << " does not wait";
    ASSERT_FALSE(root()->isPlaying());
    ASSERT_TRUE(driver.click(path("imagen" + std::to_string(position)))) << "question " << q.number;
  }

  // Answers every question right and plays into the final frame.
  void playToFinal() {
    for (const quiz::Question& q : player().table().questions) {
      touchAtWait(q, q.right);
      if (HasFatalFailure()) return;
    }
    ASSERT_TRUE(stepTo(player().table().finalFrame));
  }

  std::string op(std::size_t i) const {
    const std::string& b = http.requests().at(i).body;
    auto p = b.find("<urn:");
    return p == std::string::npos ? "" : b.substr(p + 5, b.find_first_of(" >", p) - p - 5);
  }
};

}  // namespace quiztest
