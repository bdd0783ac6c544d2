/*
 * Runs a quiz as steps bound to frames of the main timeline, which attach() derives from the
 * question table. The steps share the movie's field store, where answers, counters and report
 * values are kept. The final frame stops the timeline and sends the evaluation; its answer starts
 * the time report, and that report's answer plays the timeline on. A transport failure records
 * which report failed, and retry() reads that record. leave() sets left_ and cancels both calls;
 * the frame steps, the sends and retry() test left_ before they act.
 */
#include "quiz/quiz_player.h"

#include <cstdio>
#include <map>

#include "kit/guard.h"
#include "platform/envelope.h"
#include "platform/time_report.h"
#include "runtime/clock.h"
#include "runtime/debug.h"
#include "runtime/package.h"
#include "runtime/stage.h"

namespace quiz {

namespace {

// Pads to at least two digits and cuts nothing: 7 gives "07", 123 stays "123". The buffer has room
// for the longest int with its sign.
std::string twoDigits(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", n);
  return buf;
}

// The fields of each question's record, in the evaluation report's order.
constexpr const char* kIdPregunta = "v_id_pregunta_";
constexpr const char* kTituloPregunta = "v_titulo_pregunta_";
constexpr const char* kRespuestaPlataforma = "v_respuesta_plataforma_";
constexpr const char* kRespuestaUsuario = "v_respuesta_usuario_";
constexpr const char* kValorRespuesta = "v_valor_respuesta_";

// Whole numbers kept as fields read back as whole numbers.
std::int64_t whole(double n) { return n == n ? static_cast<std::int64_t>(n) : 0; }

// The quiz's report fields carry Eval; its step is "evaluacion".
const platform::ReportFields kReportFields{"Eval", "evaluacion"};

}  // namespace

const char* reportStateName(ReportState s) {
  switch (s) {
    case ReportState::Idle: return "idle";
    case ReportState::EvaluationInFlight: return "evaluation in flight";
    case ReportState::TimeInFlight: return "time in flight";
    case ReportState::RetryOffer: return "retry offer";
    case ReportState::FinalMessage: return "final message";
    case ReportState::Done: return "done";
  }
  // Reached only by a value outside the enumerators, as each of them returns above.
  return "?";
}

// ctx.http and ctx.stage are dereferenced in the initializer list, so both must be set before a
// player is made. The references to the movie and the context are kept, so both must outlive the
// player.
QuizPlayer::QuizPlayer(rt::Movie& movie, platform::Context& ctx, QuestionTable table)
    : movie_(movie), ctx_(ctx), table_(std::move(table)), client_(*ctx.http, ctx.stage->events()) {
  // The timeline's fields as they stand before its frame 2: a question's
  // record reads empty until its set-up frame.
  rt::FieldStore& f = fields();
  for (const char* name : {"v_fecha_iniApp", "v_hora_iniApp", "v_cronometro", "urlIxoSoap", "idUsuarioAppEval",
                           "v_cursoAppEval", "v_id_unidadAppEval", "v_id_moduloAppEval", "v_id_unidad_moduloAppEval",
                           "paso", "nombrepaso", "nextBien", "nextMal"})
    f.setText(name, "");
  for (const char* name : {"lastTime", "Tini", "Tfin", "Ttotal", "v_respuestas_correctas", "v_respuestas_incorrectas",
                           "reintentos"})
    f.setNumber(name, 0);
  // Five fields for each question, numbered from 1: a table of three questions gets fifteen, the
  // last being v_valor_respuesta_3. buildReport() can then read a record for a question that was
  // never reached.
  for (std::size_t k = 1; k <= table_.questions.size(); ++k)
    for (const char* prefix : {kIdPregunta, kTituloPregunta, kRespuestaPlataforma, kRespuestaUsuario, kValorRespuesta})
      f.setText(recordField(prefix, static_cast<int>(k)), "");
}

QuizPlayer::~QuizPlayer() = default;

// The hours start again after 60 of them, as 216,000,000 ms is 60 hours. 3,725,000 ms gives 1, 2
// and 5, shown as "01:02:05"; the odd milliseconds are cut off.
std::string QuizPlayer::chronometer(std::uint32_t e) {
  unsigned hh = (e % 216000000u) / 3600000u;
  unsigned mm = (e % 3600000u) / 60000u;
  unsigned ss = (e % 60000u) / 1000u;
  return twoDigits(static_cast<int>(hh)) + ":" + twoDigits(static_cast<int>(mm)) + ":" + twoDigits(static_cast<int>(ss));
}

std::int64_t QuizPlayer::wholeSeconds(std::uint64_t ms) { return platform::wholeSeconds(ms); }

// Collects the steps by frame number and then installs one script for each frame that has any.
// Without a root clip nothing is bound, not even the unload handler.
void QuizPlayer::attach() {
  rt::Clip* main = root();
  if (!main) return;
  rt::Watch alive = life_.watch();
  // Several steps may fall on one frame (a prompt that starts on its set-up
  // frame): they run in table order, fields first.
  std::map<int, std::vector<std::function<void(QuizPlayer&)>>> scripts;
  scripts[2].push_back([](QuizPlayer& p) { p.setup(); });
  for (const Question& q : table_.questions) {
    // The steps hold pointers into table_.questions, so that vector must not grow or be replaced
    // once they are bound.
    const Question* qp = &q;
    scripts[q.setup].push_back([qp](QuizPlayer& p) { p.setupQuestion(*qp); });
    scripts[q.promptStart].push_back([qp](QuizPlayer& p) { p.startPrompt(*qp); });
    scripts[q.wait].push_back([](QuizPlayer& p) { p.root()->stop(); });
    // This is pushed before the jump, so when rightFrame and jump are the same frame the answer is
    // counted before the playhead moves away.
    scripts[q.rightFrame].push_back([qp](QuizPlayer& p) { p.rightAnswer(*qp); });
    scripts[q.jump].push_back([qp](QuizPlayer& p) { p.root()->gotoAndPlay(qp->jumpTo); });
    scripts[q.wrongFrame].push_back([qp](QuizPlayer& p) { p.wrongAnswer(*qp); });
  }
  scripts[table_.finalFrame].push_back([](QuizPlayer& p) { p.finalFrame(); });
  if (table_.backFrame == table_.exitFrame) {
    // One exit frame for the normal end and the back button alike.
    scripts[table_.exitFrame].push_back([](QuizPlayer& p) { p.exitFrame(false); });
  } else {
    // With separate frames the table decides whether the normal end advances the host's pages; the
    // back button's frame passes false.
    scripts[table_.exitFrame].push_back([](QuizPlayer& p) { p.exitFrame(p.table_.advanceOnExit); });
    scripts[table_.backFrame].push_back([](QuizPlayer& p) { p.exitFrame(false); });
  }
  for (auto& [frame, steps] : scripts) {
    main->addFrameScript(frame, [this, alive, steps = std::move(steps)] {
      for (const auto& step : steps) {
        // Tested before each step, because an earlier step on the same frame may have left the
        // quiz or ended the player. The watch comes first, since left_ can be read only while the
        // player exists.
        if (!alive.alive() || left_) return;
        step(*this);
      }
    });
  }
  // Covers a movie that is unloaded without reaching an exit frame: its reports are cancelled all
  // the same.
  movie_.onUnload(kit::guard(alive, [this] { leave(); }));
}

// ---------------------------------------------------------------- frame 2

void QuizPlayer::setup() {
  rt::Clip* main = root();
  rt::Watch alive = life_.watch();
  // The button has to be on the timeline when this frame's script runs. Without it the quiz plays
  // on and only a debug line tells of it.
  if (rt::DisplayObject* back = main->find("btnUnload")) {
    back->addEventListener(rt::EventType::Click, "unloader", kit::guard(alive, [this] { unloader(); }));
  } else {
    rt::debugLine("quiz", "no btnUnload on frame 2");
  }

  rt::FieldStore& f = fields();
  // Without a calendar a default DateTime is written. The date reads day, month, year: 5 March
  // 2024 becomes "05-03-2024".
  rt::DateTime now = ctx_.calendar ? ctx_.calendar->now() : rt::DateTime{};
  f.setText("v_fecha_iniApp", twoDigits(now.day) + "-" + twoDigits(now.month) + "-" + std::to_string(now.year));
  f.setText("v_hora_iniApp", twoDigits(now.hour) + ":" + twoDigits(now.minute) + ":" + twoDigits(now.second));

  std::uint64_t ms = ctx_.clock ? ctx_.clock->nowMs() : 0;
  // A double holds whole numbers exactly up to 2^53, so a millisecond reading below that comes
  // back unchanged in onFrame().
  f.setNumber("lastTime", static_cast<double>(ms));
  chronoRunning_ = true;
  main->addEventListener(rt::EventType::EnterFrame, "onFrame", kit::guard(alive, [this] { onFrame(); }));

  platform::SessionState empty;
  // Without a host the ids are copied from an empty session, so this step runs the same way in
  // both cases.
  platform::copyReportIds(f, ctx_.host ? ctx_.host->session() : empty, kReportFields);
  // Given the same reading as lastTime, so the time report and the chronometer count from one
  // moment.
  platform::markTimeStart(f, ms);
  rt::debugLine("v_fecha_iniApp", f.text("v_fecha_iniApp"));
  rt::debugLine("v_hora_iniApp", f.text("v_hora_iniApp"));
}

// Rewrites v_cronometro at each frame entered. buildReport() sends that text as the total time, so
// the report is as fresh as the last frame and not measured anew.
void QuizPlayer::onFrame() {
  if (!chronoRunning_ || left_ || !ctx_.clock) return;
  auto since = static_cast<std::uint64_t>(fields().number("lastTime"));
  auto e = static_cast<std::uint32_t>(ctx_.clock->nowMs() - since);
  fields().setText("v_cronometro", chronometer(e));
}

// ---------------------------------------------------------------- questions

void QuizPlayer::setupQuestion(const Question& q) {
  rt::FieldStore& f = fields();
  // The first question's set-up frame resets both counters and, in the pretest, fills the lists
  // that the later questions index, so it has to run before theirs.
  if (q.number == 1) {
    f.setNumber("v_respuestas_correctas", 0);
    f.setNumber("v_respuestas_incorrectas", 0);
    if (table_.mode == Mode::Pretest) {
      std::vector<std::string> bien, mal, alternativas, titulos;
      for (const Question& k : table_.questions) {
        bien.push_back(k.rightLabel);
        mal.push_back(k.wrongLabel);
        titulos.push_back(k.prompt);
      }
      for (int i = 1; i <= table_.pictureCount; ++i) alternativas.push_back(pictureName(i));
      f.setList("etiquetasBien", std::move(bien));
      f.setList("etiquetasMal", std::move(mal));
      f.setList("alternativas", std::move(alternativas));
      f.setList("titulos", std::move(titulos));
      f.setText("nextBien", "");
      f.setText("nextMal", "");
    }
  }
  // Questions count from 1 and the lists from 0, so question 3 uses entry 2. An index past a
  // list's end gives an empty label instead of a read out of range.
  std::size_t k = static_cast<std::size_t>(q.number - 1);
  if (table_.mode == Mode::Pretest) {
    // The labels come from the field store and not from table_, so a list changed there after
    // question 1 is what counts.
    std::vector<std::string> bien = f.list("etiquetasBien"), mal = f.list("etiquetasMal");
    f.setText("nextBien", k < bien.size() ? bien[k] : std::string());
    f.setText("nextMal", k < mal.size() ? mal[k] : std::string());
  }
  // A number here marks the question as set up. Until then the field holds the constructor's empty
  // text, which buildReport() turns into "0".
  f.setNumber(recordField(kIdPregunta, q.number), q.number);
  f.setText(recordField(kTituloPregunta, q.number), q.prompt);
  f.setText(recordField(kRespuestaPlataforma, q.number), pictureName(q.right));
  // Emptied so that a question whose set-up frame runs again does not show its earlier answer and
  // verdict.
  f.setText(recordField(kRespuestaUsuario, q.number), "");
  f.setText(recordField(kValorRespuesta, q.number), "");
}

// A missing prompt clip costs only the prompt: the step logs it and the timeline goes on to the
// question's wait frame.
void QuizPlayer::startPrompt(const Question& q) {
  rt::DisplayObject* o = root()->find(q.promptClip);
  rt::Clip* c = o ? o->asClip() : nullptr;
  if (!c) {
    rt::debugLine("quiz", "no prompt clip " + q.promptClip);
    return;
  }
  c->gotoAndPlay("in");
}

void QuizPlayer::rightAnswer(const Question& q) {
  rt::FieldStore& f = fields();
  f.setText(recordField(kRespuestaUsuario, q.number), pictureName(q.right));
  f.setText(recordField(kValorRespuesta, q.number), "Correcta");
  // The count lives in the field store alone, so it is read back, raised by one and written again.
  f.setNumber("v_respuestas_correctas", correctas() + 1);
}

// In the pretest the picture taken is worked out as pictureCount + 1 - right: with two pictures
// and picture 1 right, it is 2; with picture 2 right, it is 1.
void QuizPlayer::wrongAnswer(const Question& q) {
  rt::FieldStore& f = fields();
  // The pretest's pictures write nothing: with two pictures the wrong one is
  // the other picture. Lesson quiz pictures have written their own name.
  if (table_.mode == Mode::Pretest)
    f.setText(recordField(kRespuestaUsuario, q.number), pictureName(table_.pictureCount + 1 - q.right));
  f.setText(recordField(kValorRespuesta, q.number), "Incorrecta");
  f.setNumber("v_respuestas_incorrectas", incorrectas() + 1);
}

// NaN counts as 0 through whole(), and a fraction is cut towards zero.
int QuizPlayer::correctas() const { return static_cast<int>(whole(fields().number("v_respuestas_correctas"))); }
int QuizPlayer::incorrectas() const { return static_cast<int>(whole(fields().number("v_respuestas_incorrectas"))); }
std::uint32_t QuizPlayer::reintentos() const { return static_cast<std::uint32_t>(whole(fields().number("reintentos"))); }

// ---------------------------------------------------------------- the end

void QuizPlayer::finalFrame() {
  rt::FieldStore& f = fields();
  // Set once for both reports, so failures of the evaluation and of the time report use up the
  // same allowance of retries.
  f.setNumber("reintentos", 1);
  // The time report's values and carrier are in place before anything is
  // sent, so no answer can find them missing.
  platform::markTimeEnd(f, ctx_.clock ? ctx_.clock->nowMs() : 0, kReportFields);
  loaderGrabarAvance_ = timeReportCall();
  // The timeline waits on this frame until onTimeAnswer() plays it on; the back button can still
  // move it away.
  root()->stop();
  saveEvaluacion();
}

void QuizPlayer::exitFrame(bool advance) {
  stopSounds();
  root()->stop();
  // Done before the host is called, so the reports are cancelled and left_ is set whatever the
  // host then does with the movie, and also when there is no host.
  leave();
  if (!ctx_.host) return;
  if (advance) ctx_.host->avancePaginas(table_.tag);
  ctx_.host->exitMovie(table_.tag);
}

void QuizPlayer::leave() {
  // The exit frame and the unload handler both end here, so the second call must do nothing.
  if (left_) return;
  left_ = true;
  // What is still on its way is dropped: nothing reaches a quiz that has gone.
  loaderSaveEval_.cancel();
  loaderGrabarAvance_.cancel();
}

// Only moves the playhead. A report on its way goes on until leave() runs, from an exit frame or
// the unloading of the movie.
void QuizPlayer::unloader() {
  if (left_) return;
  stopSounds();
  root()->gotoAndPlay(table_.backLabel);
}

void QuizPlayer::stopSounds() {
  if (ctx_.mixer) ctx_.mixer->stopAll();
}

// ---------------------------------------------------------------- reports

platform::EvaluationReport QuizPlayer::buildReport() const {
  const rt::FieldStore& f = fields();
  platform::EvaluationReport r;
  r.usuario_id = f.text("idUsuarioAppEval");
  r.curso = f.text("v_cursoAppEval");
  r.id_unidad = f.text("v_id_unidadAppEval");
  r.id_modulo = f.text("v_id_moduloAppEval");
  r.id_unidad_modulo = f.text("v_id_unidad_moduloAppEval");
  r.fecha_ini = f.text("v_fecha_iniApp");
  r.hora_ini = f.text("v_hora_iniApp");
  int correct = correctas(), wrong = incorrectas();
  // A negative count would turn into a huge one as unsigned, so it is sent as 0.
  r.respuestas_correctas = static_cast<unsigned>(correct < 0 ? 0 : correct);
  r.respuestas_incorrectas = static_cast<unsigned>(wrong < 0 ? 0 : wrong);
  r.tiempo_total = f.text("v_cronometro");
  // Goes through the table and not through the answers, so the report has one entry for each
  // question of the table, in number order.
  for (int k = 1; k <= static_cast<int>(table_.questions.size()); ++k) {
    // A question whose set-up frame never came sends its number all the same.
    std::string id = f.text(recordField(kIdPregunta, k));
    r.preguntas.push_back({id.empty() ? std::string("0") : id, f.text(recordField(kTituloPregunta, k)),
                           f.text(recordField(kRespuestaPlataforma, k)), f.text(recordField(kRespuestaUsuario, k)),
                           f.text(recordField(kValorRespuesta, k))});
  }
  return r;
}

// The outcomes of one of the two reports: the answer read down to the
// operation's response (what it says is not examined), every handler writing
// its line for the developer.
platform::Outcomes QuizPlayer::reportOutcomes(const std::string& name, const std::string& sender, Failed which,
                                              void (QuizPlayer::*answered)(const platform::SoapAnswer&)) {
  // An unreadable answer ends in the final message with no retry, while a failed or refused send
  // goes through transportFailure(). The HTTP status and security handlers only log and leave the
  // state alone. The handlers capture this bare; a watch on the player's lifetime goes with each
  // send().
  return {.answered = [this, answered](const platform::SoapAnswer& a) { (this->*answered)(a); },
          .unreadable =
              [this, name](const platform::SoapAnswer&) {
                rt::debugLine("completeHandler" + name, "unreadable answer");
                finalMessage();
              },
          .failed =
              [this, name, which](const rt::HttpResult& r) {
                rt::debugLine("ioErrorHandler" + name, r.error);
                transportFailure(which);
              },
          .refused =
              [this, sender, which] {
                rt::debugLine(sender, "the send was refused");
                refusedLater(which);
              },
          .httpStatus = [name](int status) { rt::debugLine("httpStatusHandler" + name, std::to_string(status)); },
          .security = [name] { rt::debugLine("securityErrorHandler" + name, "security error"); },
          .reads = platform::Reads::Response};
}

// The address is read from the field store when the call is made, so a reused call keeps the one
// it started with.
platform::PlatformCall QuizPlayer::timeReportCall() {
  return platform::timeReportCall(client_, fields().text("urlIxoSoap"),
                                  reportOutcomes("GrabarAvance", "guardarAvance", Failed::Time, &QuizPlayer::onTimeAnswer));
}

void QuizPlayer::saveEvaluacion() {
  if (left_) return;
  loaderSaveEval_ = platform::PlatformCall(
      client_, fields().text("urlIxoSoap"), platform::HandlerIds::withAllFour("SaveEvalUrl"),
      reportOutcomes("SaveEvalUrl", "saveEvaluacion", Failed::Evaluation, &QuizPlayer::onEvaluationAnswer));
  // State and count are set before send(), so an outcome that arrives during the send finds them
  // in place and is not overwritten.
  state_ = ReportState::EvaluationInFlight;
  ++evaluationSends_;
  // The report is built again at each send, so a retry carries the fields as they are by then.
  loaderSaveEval_.send(platform::envelopeRegistraEvaluacion(buildReport()), life_.watch());
}

void QuizPlayer::guardarAvance() {
  if (left_) return;
  // finalFrame() has normally made this call already; the test serves a send that comes before it.
  if (!loaderGrabarAvance_) loaderGrabarAvance_ = timeReportCall();
  state_ = ReportState::TimeInFlight;
  ++timeSends_;
  loaderGrabarAvance_.send(platform::envelopeRegistraTiempo(platform::timeReportOf(fields(), kReportFields)),
                           life_.watch());
}

// A send refused at once fails like a lost connection, but later, as a
// failure would arrive: the step that sent it (a retry hiding its popup) ends
// first, and the child is always left with a message.
void QuizPlayer::refusedLater(Failed which) {
  ctx_.stage->events().post(
      kit::guard(life_.watch(),
                 [this, which] {
                   // The quiz may be left between the post and this turn of the loop, so left_ is
                   // asked again here.
                   if (!left_) transportFailure(which);
                 }),
      movie_.watch());
}

// Whatever readable answer comes back counts as accepted: its text is logged and the time report
// follows. An answer without a return element logs an empty text.
void QuizPlayer::onEvaluationAnswer(const platform::SoapAnswer& a) {
  rt::debugLine("completeHandlerSaveEvalUrl", a.returnElement ? a.returnElement->value() : std::string());
  guardarAvance();
}

void QuizPlayer::onTimeAnswer(const platform::SoapAnswer& a) {
  rt::debugLine("completeHandlerGrabarAvance", a.returnElement ? a.returnElement->value() : std::string());
  state_ = ReportState::Done;
  failed_ = Failed::None;
  // Releases the stop made in finalFrame(), so the timeline can run on towards its exit.
  root()->play();
}

void QuizPlayer::transportFailure(Failed which) {
  failed_ = which;
  std::uint32_t tries = reintentos();
  // The counter starts at 1 and rises after each failure, so failures at 1, 2 and 3 offer a retry
  // and the fourth, at 4, brings the final message.
  if (tries > 3) {
    finalMessage();
  } else {
    state_ = ReportState::RetryOffer;
    showPopup(4);
  }
  fields().setNumber("reintentos", tries + 1.0);
}

void QuizPlayer::finalMessage() {
  state_ = ReportState::FinalMessage;
  // With nothing marked as failed, a retry() that still comes after this only writes a debug line.
  failed_ = Failed::None;
  showPopup(5);
}

void QuizPlayer::retry() {
  if (left_) return;
  // Taken and cleared before sending, so a second call without a new failure sends nothing, and a
  // failure raised by the new send is not wiped out afterwards.
  Failed which = failed_;
  failed_ = Failed::None;
  if (which == Failed::Evaluation) saveEvaluacion();
  else if (which == Failed::Time) guardarAvance();
  else rt::debugLine("quiz", "retry without a failed report");
}

// state_ has already changed when this runs; without the popup clip the player stays in that state
// and only logs.
void QuizPlayer::showPopup(int frame) {
  rt::DisplayObject* o = root()->find("popMensajes");
  rt::Clip* c = o ? o->asClip() : nullptr;
  if (!c) {
    rt::debugLine("quiz", "no popMensajes");
    return;
  }
  c->gotoAndStop(frame);
}

QuizPlayer* playerOf(rt::Movie& movie) {
  return movie.engineAs<QuizPlayer>();
}

}  // namespace quiz
