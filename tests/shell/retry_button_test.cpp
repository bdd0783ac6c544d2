// The shared retry button placed by a package other than the shell's.
#include "kit/retry_button.h"

#include <gtest/gtest.h>

#include "runtime/driver.h"
#include "runtime/movie.h"
#include "runtime/package.h"
#include "tests/shell/content_dir.h"

namespace {

struct Holder {
  int retries = 0;
};

class RetryButtonTest : public ::testing::Test {
 protected:
  // Both registrations come before loadNow, so the package's names are known by the time its movie
  // is built. The container is named "movie" and the movie's root "root" because the tests address
  // objects by path, as in movie.root.popup.
  void SetUp() override {
    kit::registerRetryButton(registry_);
    // The factory returns an empty pointer: the holder movie gets no engine here, only the
    // behaviour registered next.
    registry_.registerEngine("shelltest", [](rt::Movie&, const nlohmann::json&) { return rt::EnginePtr(); });
    registry_.registerBehaviour("shelltest.holder", [this](rt::DisplayObject& o, rt::Movie&, const nlohmann::json&) {
      // The string argument is ignored and each call counted, so a click that reached the holder
      // twice would show as 2.
      o.defineMethod("reIntentos", [this](const std::string&) { ++holder_.retries; });
    });
    loader_ = std::make_unique<rt::PackageLoader>(driver_.stage().events(), registry_, dir_.path());
    auto result = loader_->loadNow("T/retry_holder");
    ASSERT_TRUE(result) << result.error;
    container_ = std::make_shared<rt::MovieContainer>();
    container_->name = "movie";
    driver_.stage().addChild(container_);
    result.movie->root()->name = "root";
    container_->load(result.movie);
    driver_.step();
  }

  shelltest::ContentDir dir_;
  rt::BehaviourRegistry registry_;
  rt::Driver driver_;
  // Constructed with references into driver_ and registry_, so it is declared after them and
  // destroyed before them.
  std::unique_ptr<rt::PackageLoader> loader_;
  std::shared_ptr<rt::MovieContainer> container_;
  Holder holder_;
};

TEST_F(RetryButtonTest, ReadyButtonCallsTheHolderOnce) {
  EXPECT_EQ(driver_.frameOf("movie.root.popup.mc_btn_reintento"), 1);
  EXPECT_FALSE(driver_.playing("movie.root.popup.mc_btn_reintento"));
  ASSERT_TRUE(driver_.click("movie.root.popup.mc_btn_reintento.cerrar_btn"));
  EXPECT_EQ(holder_.retries, 1);
}

TEST_F(RetryButtonTest, UsedButtonTakesNoClick) {
  driver_.clip("movie.root.popup.mc_btn_reintento")->gotoAndStop(2);
  // Three more frames pass to show that the clip rests on frame 2.
  driver_.step(3);
  EXPECT_EQ(driver_.frameOf("movie.root.popup.mc_btn_reintento"), 2);
  EXPECT_EQ(driver_.find("movie.root.popup.mc_btn_reintento.cerrar_btn"), nullptr);
  // The result is left unchecked on purpose: what matters is that the holder's count stays at 0,
  // whether or not the click finds a target.
  driver_.click("movie.root.popup.mc_btn_reintento");
  EXPECT_EQ(holder_.retries, 0);
  // Back on the ready frame it takes a click again.
  driver_.clip("movie.root.popup.mc_btn_reintento")->gotoAndStop(1);
  ASSERT_TRUE(driver_.click("movie.root.popup.mc_btn_reintento.cerrar_btn"));
  EXPECT_EQ(holder_.retries, 1);
}

TEST_F(RetryButtonTest, TheSharedDefinitionIsThePlacedSymbol) {
  rt::DisplayObject* button = driver_.find("movie.root.popup.mc_btn_reintento");
  ASSERT_NE(button, nullptr);
  ASSERT_NE(button->symbol(), nullptr);
  EXPECT_EQ(button->symbol()->id, kit::kRetryButtonSymbol);
}

}  // namespace
