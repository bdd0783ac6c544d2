/*
 * Registers an engine factory that turns a package's tables into a checked, attached player, then
 * adds the behaviours that its clips use. A malformed or inconsistent table ends in a TableError
 * before a player exists.
 */
#include "quiz/quiz.h"

#include <string>

#include "kit/clip_kinds.h"
#include "quiz/clips.h"
#include "quiz/question_table.h"
#include "quiz/quiz_player.h"
#include "quiz/quiz_popup.h"

namespace quiz {

void registerQuiz(rt::BehaviourRegistry& registry, platform::Context& ctx) {
  platform::Context* context = &ctx;
  registry.registerEngine(kQuizKind, [context](rt::Movie& movie, const nlohmann::json& tables) -> rt::EnginePtr {
    QuestionTable table = parseQuestionTable(tables);
    const rt::Package* pkg = rt::packageOf(movie);
    if (pkg && pkg->main) {
      // Only the first problem found goes into the error.
      std::vector<std::string> problems = checkQuestionTable(table, *pkg->main);
      if (!problems.empty()) throw TableError(problems.front());
    }
    // The player's constructor dereferences both, so this test must come first.
    if (!context->http || !context->stage) throw TableError("the quiz player needs an HTTP client and a stage");
    auto player = std::make_shared<QuizPlayer>(movie, *context, std::move(table));
    player->attach();
    return player;
  });
  kit::registerKit(registry);
  registerClips(registry);
  registerPopup(registry);
}

}  // namespace quiz
