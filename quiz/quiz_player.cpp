#include "quiz/quiz_player.h"

#include <cstdio>
#include <map>

#include "platform/envelope.h"
#include "runtime/clock.h"
#include "runtime/debug.h"
#include "runtime/package.h"
#include "runtime/stage.h"

namespace quiz {

namespace {

std::string twoDigits(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", n);
  return buf;
}

// "v_respuesta_usuario_12" with prefix "v_respuesta_usuario_" gives 12; 0 otherwise.
int suffixNumber(const std::string& name, const std::string& prefix) {
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return 0;
  int n = 0;
  for (std::size_t i = prefix.size(); i < name.size(); ++i) {
    char c = name[i];
    if (c < '0' || c > '9' || n > 1000) return 0;
    n = n * 10 + (c - '0');
  }
  return n;
}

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
  return "?";
}

QuizPlayer::QuizPlayer(rt::Movie& movie, platform::Context& ctx, QuestionTable table)
    : movie_(movie), ctx_(ctx), table_(std::move(table)), client_(*ctx.http, ctx.stage->events()) {
  records_.resize(table_.questions.size());
}

QuizPlayer::~QuizPlayer() = default;

std::string QuizPlayer::chronometer(std::uint32_t e) {
  unsigned hh = (e % 216000000u) / 3600000u;
  unsigned mm = (e % 3600000u) / 60000u;
  unsigned ss = (e % 60000u) / 1000u;
  return twoDigits(static_cast<int>(hh)) + ":" + twoDigits(static_cast<int>(mm)) + ":" + twoDigits(static_cast<int>(ss));
}

std::int64_t QuizPlayer::wholeSeconds(std::uint64_t ms) { return static_cast<std::int64_t>((ms + 500) / 1000); }

void QuizPlayer::attach() {
  rt::Clip* main = root();
  if (!main) return;
  rt::Watch alive = life_.watch();
  // Several steps may fall on one frame (a prompt that starts on its set-up
  // frame): they run in table order, fields first.
  std::map<int, std::vector<std::function<void(QuizPlayer&)>>> scripts;
  scripts[2].push_back([](QuizPlayer& p) { p.setup(); });
  for (const Question& q : table_.questions) {
    const Question* qp = &q;
    scripts[q.setup].push_back([qp](QuizPlayer& p) { p.setupQuestion(*qp); });
    scripts[q.promptStart].push_back([qp](QuizPlayer& p) { p.startPrompt(*qp); });
    scripts[q.wait].push_back([](QuizPlayer& p) { p.root()->stop(); });
    scripts[q.rightFrame].push_back([qp](QuizPlayer& p) { p.rightAnswer(*qp); });
    scripts[q.jump].push_back([qp](QuizPlayer& p) { p.root()->gotoAndPlay(qp->jumpTo); });
    scripts[q.wrongFrame].push_back([qp](QuizPlayer& p) { p.wrongAnswer(*qp); });
  }
  scripts[table_.finalFrame].push_back([](QuizPlayer& p) { p.finalFrame(); });
  if (table_.backFrame == table_.exitFrame) {
    // One exit frame for the normal end and the back button alike.
    scripts[table_.exitFrame].push_back([](QuizPlayer& p) { p.exitFrame(false); });
  } else {
    scripts[table_.exitFrame].push_back([](QuizPlayer& p) { p.exitFrame(p.table_.advanceOnExit); });
    scripts[table_.backFrame].push_back([](QuizPlayer& p) { p.exitFrame(false); });
  }
  for (auto& [frame, steps] : scripts) {
    main->addFrameScript(frame, [this, alive, steps = std::move(steps)] {
      for (const auto& step : steps) {
        if (!alive.alive() || left_) return;
        step(*this);
      }
    });
  }
  movie_.onUnload([this, alive] {
    if (alive.alive()) leave();
  });
}

// ---------------------------------------------------------------- frame 2

void QuizPlayer::setup() {
  rt::Clip* main = root();
  rt::Watch alive = life_.watch();
  if (rt::DisplayObject* back = main->find("btnUnload")) {
    back->addEventListener(rt::EventType::Click, "unloader", [this, alive](rt::Event&) {
      if (alive.alive()) unloader();
    });
  } else {
    rt::debugLine("quiz", "no btnUnload on frame 2");
  }

  rt::DateTime now = ctx_.calendar ? ctx_.calendar->now() : rt::DateTime{};
  v_fecha_iniApp_ = twoDigits(now.day) + "-" + twoDigits(now.month) + "-" + std::to_string(now.year);
  v_hora_iniApp_ = twoDigits(now.hour) + ":" + twoDigits(now.minute) + ":" + twoDigits(now.second);

  std::uint64_t ms = ctx_.clock ? ctx_.clock->nowMs() : 0;
  lastTime_ = ms;
  chronoRunning_ = true;
  main->addEventListener(rt::EventType::EnterFrame, "onFrame", [this, alive](rt::Event&) {
    if (alive.alive()) onFrame();
  });

  platform::SessionState empty;
  const platform::SessionState& s = ctx_.host ? ctx_.host->session() : empty;
  urlIxoSoap_ = s.urlIxoSoapApp;
  idUsuarioAppEval_ = s.idUsuarioApp;
  v_cursoAppEval_ = s.v_cursoApp;
  v_id_unidadAppEval_ = s.v_id_unidadApp;
  v_id_moduloAppEval_ = s.v_id_moduloApp;
  v_id_unidad_moduloAppEval_ = s.v_id_unidad_moduloApp;
  Tini_ = wholeSeconds(ms);
  rt::debugLine("v_fecha_iniApp", v_fecha_iniApp_);
  rt::debugLine("v_hora_iniApp", v_hora_iniApp_);
}

void QuizPlayer::onFrame() {
  if (!chronoRunning_ || left_ || !ctx_.clock) return;
  auto e = static_cast<std::uint32_t>(ctx_.clock->nowMs() - lastTime_);
  v_cronometro_ = chronometer(e);
}

// ---------------------------------------------------------------- questions

void QuizPlayer::setupQuestion(const Question& q) {
  if (q.number == 1) {
    correctas_ = 0;
    incorrectas_ = 0;
    if (table_.mode == Mode::Pretest) {
      etiquetasBien_.clear();
      etiquetasMal_.clear();
      alternativas_.clear();
      titulos_.clear();
      for (const Question& k : table_.questions) {
        etiquetasBien_.push_back(k.rightLabel);
        etiquetasMal_.push_back(k.wrongLabel);
        titulos_.push_back(k.prompt);
      }
      for (int i = 1; i <= table_.pictureCount; ++i) alternativas_.push_back(pictureName(i));
      nextBien_.clear();
      nextMal_.clear();
    }
  }
  std::size_t k = static_cast<std::size_t>(q.number - 1);
  if (table_.mode == Mode::Pretest) {
    nextBien_ = etiquetasBien_[k];
    nextMal_ = etiquetasMal_[k];
  }
  Record& r = records_[k];
  r.id = q.number;
  r.titulo = q.prompt;
  r.plataforma = pictureName(q.right);
  r.usuario.clear();
  r.valor.clear();
}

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
  Record& r = records_[static_cast<std::size_t>(q.number - 1)];
  r.usuario = pictureName(q.right);
  r.valor = "Correcta";
  ++correctas_;
}

void QuizPlayer::wrongAnswer(const Question& q) {
  Record& r = records_[static_cast<std::size_t>(q.number - 1)];
  // The pretest's pictures write nothing: with two pictures the wrong one is
  // the other picture. Lesson quiz pictures have written their own name.
  if (table_.mode == Mode::Pretest) r.usuario = pictureName(table_.pictureCount + 1 - q.right);
  r.valor = "Incorrecta";
  ++incorrectas_;
}

// ---------------------------------------------------------------- the end

void QuizPlayer::finalFrame() {
  reintentos_ = 1;
  // The time report's values and carrier are in place before anything is
  // sent, so no answer can find them missing.
  Tfin_ = wholeSeconds(ctx_.clock ? ctx_.clock->nowMs() : 0);
  Ttotal_ = Tfin_ - Tini_;
  paso_ = "1";
  nombrepaso_ = "evaluacion";
  loaderGrabarAvance_ = timeReportCall();
  root()->stop();
  saveEvaluacion();
}

void QuizPlayer::exitFrame(bool advance) {
  stopSounds();
  root()->stop();
  leave();
  if (!ctx_.host) return;
  if (advance) ctx_.host->avancePaginas(table_.tag);
  ctx_.host->exitMovie(table_.tag);
}

void QuizPlayer::leave() {
  if (left_) return;
  left_ = true;
  // What is still on its way is dropped: nothing reaches a quiz that has gone.
  loaderSaveEval_.cancel();
  loaderGrabarAvance_.cancel();
}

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
  platform::EvaluationReport r;
  r.usuario_id = idUsuarioAppEval_;
  r.curso = v_cursoAppEval_;
  r.id_unidad = v_id_unidadAppEval_;
  r.id_modulo = v_id_moduloAppEval_;
  r.id_unidad_modulo = v_id_unidad_moduloAppEval_;
  r.fecha_ini = v_fecha_iniApp_;
  r.hora_ini = v_hora_iniApp_;
  r.respuestas_correctas = static_cast<unsigned>(correctas_ < 0 ? 0 : correctas_);
  r.respuestas_incorrectas = static_cast<unsigned>(incorrectas_ < 0 ? 0 : incorrectas_);
  r.tiempo_total = v_cronometro_;
  for (const Record& rec : records_)
    r.preguntas.push_back({std::to_string(rec.id), rec.titulo, rec.plataforma, rec.usuario, rec.valor});
  return r;
}

// The outcomes of one of the two reports: the answer read down to the
// operation's response (what it says is not examined), every handler writing
// its line for the developer.
platform::Outcomes QuizPlayer::reportOutcomes(const std::string& name, const std::string& sender, Failed which,
                                              void (QuizPlayer::*answered)(const platform::SoapAnswer&)) {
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

platform::PlatformCall QuizPlayer::timeReportCall() {
  return platform::timeReportCall(client_, urlIxoSoap_,
                                  reportOutcomes("GrabarAvance", "guardarAvance", Failed::Time, &QuizPlayer::onTimeAnswer));
}

void QuizPlayer::saveEvaluacion() {
  if (left_) return;
  loaderSaveEval_ = platform::PlatformCall(
      client_, urlIxoSoap_, platform::HandlerIds::withAllFour("SaveEvalUrl"),
      reportOutcomes("SaveEvalUrl", "saveEvaluacion", Failed::Evaluation, &QuizPlayer::onEvaluationAnswer));
  state_ = ReportState::EvaluationInFlight;
  ++evaluationSends_;
  loaderSaveEval_.send(platform::envelopeRegistraEvaluacion(buildReport()), life_.watch());
}

void QuizPlayer::guardarAvance() {
  if (left_) return;
  if (!loaderGrabarAvance_) loaderGrabarAvance_ = timeReportCall();
  state_ = ReportState::TimeInFlight;
  ++timeSends_;
  loaderGrabarAvance_.send(platform::envelopeRegistraTiempo({.usuario_id = idUsuarioAppEval_,
                                                             .curso = v_cursoAppEval_,
                                                             .id_modulo = v_id_moduloAppEval_,
                                                             .id_unidad = v_id_unidadAppEval_,
                                                             .paso = paso_,
                                                             .nombre_paso = nombrepaso_,
                                                             .Ttotal = std::to_string(Ttotal_)}),
                           life_.watch());
}

// A send refused at once fails like a lost connection, but later, as a
// failure would arrive: the step that sent it (a retry hiding its popup) ends
// first, and the child is always left with a message.
void QuizPlayer::refusedLater(Failed which) {
  rt::Watch alive = life_.watch();
  ctx_.stage->events().post(
      [this, alive, which] {
        if (alive.alive() && !left_) transportFailure(which);
      },
      movie_.watch());
}

void QuizPlayer::onEvaluationAnswer(const platform::SoapAnswer& a) {
  rt::debugLine("completeHandlerSaveEvalUrl", a.returnElement ? a.returnElement->value : std::string());
  guardarAvance();
}

void QuizPlayer::onTimeAnswer(const platform::SoapAnswer& a) {
  rt::debugLine("completeHandlerGrabarAvance", a.returnElement ? a.returnElement->value : std::string());
  state_ = ReportState::Done;
  failed_ = Failed::None;
  root()->play();
}

void QuizPlayer::transportFailure(Failed which) {
  failed_ = which;
  if (reintentos_ > 3) {
    finalMessage();
  } else {
    state_ = ReportState::RetryOffer;
    showPopup(4);
  }
  ++reintentos_;
}

void QuizPlayer::finalMessage() {
  state_ = ReportState::FinalMessage;
  failed_ = Failed::None;
  showPopup(5);
}

void QuizPlayer::retry() {
  if (left_) return;
  Failed which = failed_;
  failed_ = Failed::None;
  if (which == Failed::Evaluation) saveEvaluacion();
  else if (which == Failed::Time) guardarAvance();
  else rt::debugLine("quiz", "retry without a failed report");
}

void QuizPlayer::showPopup(int frame) {
  rt::DisplayObject* o = root()->find("popMensajes");
  rt::Clip* c = o ? o->asClip() : nullptr;
  if (!c) {
    rt::debugLine("quiz", "no popMensajes");
    return;
  }
  c->gotoAndStop(frame);
}

// ---------------------------------------------------------------- fields

std::string QuizPlayer::field(const std::string& name) const {
  if (name == "v_fecha_iniApp") return v_fecha_iniApp_;
  if (name == "v_hora_iniApp") return v_hora_iniApp_;
  if (name == "v_cronometro") return v_cronometro_;
  if (name == "urlIxoSoap") return urlIxoSoap_;
  if (name == "idUsuarioAppEval") return idUsuarioAppEval_;
  if (name == "v_cursoAppEval") return v_cursoAppEval_;
  if (name == "v_id_unidadAppEval") return v_id_unidadAppEval_;
  if (name == "v_id_moduloAppEval") return v_id_moduloAppEval_;
  if (name == "v_id_unidad_moduloAppEval") return v_id_unidad_moduloAppEval_;
  if (name == "lastTime") return std::to_string(lastTime_);
  if (name == "Tini") return std::to_string(Tini_);
  if (name == "Tfin") return std::to_string(Tfin_);
  if (name == "Ttotal") return std::to_string(Ttotal_);
  if (name == "paso") return paso_;
  if (name == "nombrepaso") return nombrepaso_;
  if (name == "v_respuestas_correctas") return std::to_string(correctas_);
  if (name == "v_respuestas_incorrectas") return std::to_string(incorrectas_);
  if (name == "reintentos") return std::to_string(reintentos_);
  if (name == "nextBien") return nextBien_;
  if (name == "nextMal") return nextMal_;
  auto rec = [&](const char* prefix) -> const Record* {
    int k = suffixNumber(name, prefix);
    return k >= 1 && k <= static_cast<int>(records_.size()) ? &records_[static_cast<std::size_t>(k - 1)] : nullptr;
  };
  if (const Record* r = rec("v_id_pregunta_")) return r->id ? std::to_string(r->id) : std::string();
  if (const Record* r = rec("v_titulo_pregunta_")) return r->titulo;
  if (const Record* r = rec("v_respuesta_plataforma_")) return r->plataforma;
  if (const Record* r = rec("v_respuesta_usuario_")) return r->usuario;
  if (const Record* r = rec("v_valor_respuesta_")) return r->valor;
  return {};
}

bool QuizPlayer::setField(const std::string& name, const std::string& value) {
  int k = suffixNumber(name, "v_respuesta_usuario_");
  if (k < 1 || k > static_cast<int>(records_.size())) return false;
  records_[static_cast<std::size_t>(k - 1)].usuario = value;
  return true;
}

QuizPlayer* playerOf(rt::Movie& movie) {
  const rt::Package* pkg = rt::packageOf(movie);
  if (!pkg || pkg->kind != kQuizKind || !movie.engine) return nullptr;
  return static_cast<QuizPlayer*>(movie.engine.get());
}

}  // namespace quiz
