/*
 * Registers the quiz engine along with the kit, clip and popup behaviours. The engine's factory
 * reads and checks a movie's question table before it builds a player and attaches it.
 */
#include "quiz/quiz.h"

#include <string>

#include "kit/clip_kinds.h"
#include "quiz/clips.h"
#include "quiz/question_table.h"
#include "quiz/quiz_player.h"
#include "quiz/quiz_popup.h"
#include "runtime/package.h"

namespace quiz {

void registerQuiz(rt::BehaviourRegistry& registry, platform::Context& ctx) {
  // The factory keeps this address and uses it whenever a movie is bound, after this function has
  // returned.
  platform::Context* context = &ctx;
  registry.registerEngine(kQuizKind, [context](rt::Movie& movie, const nlohmann::json& tables) -> rt::EnginePtr {
    const rt::TableReader reader = rt::tablesReader(movie);
    QuestionTable table = readQuestionTable(reader, tables);
    const rt::Package* pkg = rt::packageOf(movie);
    if (pkg && pkg->main) {
      std::vector<TableProblem> problems = checkQuestionTable(table, *pkg->main);
      if (!problems.empty()) reader.fail(problems.front().field, problems.front().reason);
    }
    // The player's constructor dereferences both pointers, so a missing one has to be caught
    // first.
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
