#pragma once
// The quiz player: the behaviour of the main timeline of every lesson quiz and
// of the pretest, driven by the movie's question table. It sets up on frame 2
// (back button, start date and time, chronometer, the session's ids), records
// each question's answer on its frames, sends the evaluation report and then
// the time report from the final frame, and leaves through the host.
//
// Reporting fails safe: a transport failure (including an HTTP error status and
// a send refused at once) offers a retry while the shared counter `reintentos`
// is at most 3 and shows the final message above it; an answer that cannot be
// read shows the final message at once. A retry sends again only the report
// that failed, so an accepted evaluation is never recorded twice. Leaving the
// quiz drops whatever is still on its way.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/platform_call.h"
#include "quiz/question_table.h"
#include "runtime/movie.h"

namespace quiz {

// The engine kind quiz packages declare.
inline constexpr const char* kQuizKind = "quiz";

enum class ReportState {
  Idle,                // before the final frame
  EvaluationInFlight,  // registraEvaluacion sent
  TimeInFlight,        // registraTiempo sent
  RetryOffer,          // popup frame 4
  FinalMessage,        // popup frame 5 (and after it is closed: given up)
  Done,                // the time report was accepted
};
const char* reportStateName(ReportState s);

class QuizPlayer : public rt::Engine {
 public:
  QuizPlayer(rt::Movie& movie, platform::Context& ctx, QuestionTable table);
  ~QuizPlayer();
  // Binds the frame scripts to the main timeline.
  void attach();

  const QuestionTable& table() const { return table_; }

  // The timeline's fields ("v_cronometro", "v_respuesta_usuario_3", "nextBien",
  // "Ttotal"...) live in the movie's field store, where the pictures write
  // their answers too.
  int correctas() const;
  int incorrectas() const;
  std::uint32_t reintentos() const;
  ReportState reportState() const { return state_; }
  // How many times each report was sent (refused sends included).
  int evaluationSends() const { return evaluationSends_; }
  int timeSends() const { return timeSends_; }
  bool left() const { return left_; }

  // The back button.
  void unloader();
  // Builds and sends the evaluation report; returns at once.
  void saveEvaluacion();
  // Builds and sends the time report; returns at once.
  void guardarAvance();
  // The end of the retry countdown: sends again the report that failed.
  void retry();

  // The chronometer's text for an elapsed time.
  static std::string chronometer(std::uint32_t elapsedMs);
  // Whole seconds of a millisecond timer, halves up.
  static std::int64_t wholeSeconds(std::uint64_t ms);

 private:
  enum class Failed { None, Evaluation, Time };
  void setup();
  void onFrame();
  void setupQuestion(const Question& q);
  void startPrompt(const Question& q);
  void rightAnswer(const Question& q);
  void wrongAnswer(const Question& q);
  void finalFrame();
  void exitFrame(bool advance);
  void leave();

  platform::EvaluationReport buildReport() const;
  platform::Outcomes reportOutcomes(const std::string& name, const std::string& sender, Failed which,
                                    void (QuizPlayer::*answered)(const platform::SoapAnswer&));
  platform::PlatformCall timeReportCall();
  void onEvaluationAnswer(const platform::SoapAnswer& a);
  void onTimeAnswer(const platform::SoapAnswer& a);
  void transportFailure(Failed which);
  void refusedLater(Failed which);
  void finalMessage();
  void showPopup(int frame);
  void stopSounds();
  rt::Clip* root() const { return movie_.root(); }
  rt::FieldStore& fields() const { return movie_.fields(); }
  // The name of question k's field: `v_respuesta_usuario_` + "3".
  static std::string recordField(const char* prefix, int k) { return prefix + std::to_string(k); }

  rt::Movie& movie_;
  platform::Context& ctx_;
  QuestionTable table_;

  bool chronoRunning_ = false;

  // Reporting.
  platform::PlatformClient client_;
  platform::PlatformCall loaderSaveEval_;     // new at every send
  platform::PlatformCall loaderGrabarAvance_;  // made at the final frame, reused
  ReportState state_ = ReportState::Idle;
  Failed failed_ = Failed::None;
  int evaluationSends_ = 0, timeSends_ = 0;
  bool left_ = false;
  // Ends with the player: nothing it scheduled reaches it afterwards.
  rt::Lifetime life_;
};

// The quiz player of a movie, or nullptr when the movie is no quiz.
QuizPlayer* playerOf(rt::Movie& movie);

}  // namespace quiz
