#include "shell/shell.h"

#include "platform/envelope.h"
#include "platform/settings.h"
#include "runtime/browser.h"
#include "runtime/debug.h"
#include "runtime/stage.h"
#include "shell/menu_rules.h"

namespace shell {

using platform::SoapAnswer;

std::string lessonCode(int n) { return "Level 1_u1_l" + std::to_string(n); }
std::string quizCode(int n) { return "Level 1_u1_test" + std::to_string(n); }

namespace {
constexpr const char* kCdataOpen = "<![CDATA[";
constexpr const char* kCdataClose = "]]>";
constexpr int kRowStep = 5;

std::string greeting(const std::string& name) { return "Hi " + name + "!"; }
}  // namespace

// ------------------------------------------------------------------ set-up

Shell::Shell(rt::Movie& movie, ShellServices& services)
    : movie_(movie), root_(movie.root()), services_(services) {
  platform::Context* ctx = services_.context;
  if (!ctx || !ctx->http || !ctx->stage) throw std::runtime_error("the shell needs an HTTP client and a stage");
  client_ = std::make_unique<platform::PlatformClient>(*ctx->http, ctx->stage->events());
  ctx->host = this;

  root_->addFrameScript(51, [] {});
  root_->addFrameScript(kFrameLogin, [this] { loginFrame(); });
  root_->addFrameScript(kFrameMainEntry, [this] { mainEntry(); });
  root_->addFrameScript(kFrameMainRest, [this] { root_->stop(); });
  root_->addFrameScript(kFrameUnitEntry, [this] { unitEntry(); });
  root_->addFrameScript(kFrameUnitSort, [this] { unitSort(); });
  for (int n = 1; n <= 8; ++n) root_->addFrameScript(kFrameUnitRow1 + kRowStep * (n - 1), [this, n] { unitRow(n); });
  root_->addFrameScript(kFrameUnitMedal, [this] { unitMedal(); });
  root_->addFrameScript(kFrameLoad, [this] { loadEntry(); });
}

Shell::~Shell() {
  if (services_.context && services_.context->host == this) services_.context->host = nullptr;
}

Shell* Shell::of(const rt::Movie* movie) {
  if (!movie || movie->unloaded()) return nullptr;
  const rt::Package* p = rt::packageOf(*movie);
  if (!p || p->kind != kEngineKind || !movie->engine) return nullptr;
  return static_cast<Shell*>(movie->engine.get());
}

platform::Mixer* Shell::mixer() const { return services_.context ? services_.context->mixer : nullptr; }

std::unique_ptr<platform::SoapCall> Shell::makeCall(const std::string& endpoint) {
  return client_->makeCall(endpoint);
}

void Shell::retire(Call& call) {
  // A call may be retired from inside its own handler: its memory goes at the
  // end of the dispatch, and nothing it still had on its way is delivered.
  if (call.soap) {
    call.soap->cancel();
    rt::bury(std::shared_ptr<platform::SoapCall>(std::move(call.soap)));
  }
  call = {};
}

bool Shell::send(Call& call, const std::string& body, bool tieToVisit) {
  if (!call.soap) return false;
  call.visit = tieToVisit ? visit_.watch() : rt::Watch{};
  return call.soap->send(body);
}

rt::DisplayObject* Shell::child(const std::string& name) const { return root_->find(name); }

rt::Clip* Shell::clip(const std::string& name) const {
  rt::DisplayObject* o = child(name);
  return o ? o->asClip() : nullptr;
}

void Shell::goFrame(const std::string& path, int frame) {
  if (rt::Clip* c = clip(path)) c->gotoAndStop(frame);
}

void Shell::showMessage(int frame) { goFrame("popMensajes", frame); }

void Shell::setIdle() {
  if (clip("login_datos_mc")) goFrame("login_datos_mc", 1);
  if (clip("loading_lecciones_mc")) goFrame("loading_lecciones_mc", 2);
}

void Shell::quit() {
  if (services_.exit) services_.exit();
}

// ------------------------------------------------------------------ login

void Shell::loginFrame() {
  newVisit();
  targetMenu.clear();
  reintentos = 1;
  myAvatar = 1;
  urlSoapServerIxo = platform::directoryUrl();
  urlIxoSoap.clear();
  session_.urlIxoSoapApp.clear();
  v_usuario.clear();
  v_clave.clear();
  v_codigo_curso.clear();
  session_.idUsuarioApp.clear();
  v_id_usuario.clear();
  session_.v_cursoApp.clear();
  session_.v_id_unidadApp.clear();
  session_.v_id_moduloApp.clear();
  session_.v_id_unidad_moduloApp.clear();
  v_cod_moduloApp.clear();
  v_cursar_moduloApp = v_modulo_cursadoApp = v_modulo_aprobadoApp = std::string();
  respuesta_plataforma.clear();
  validaAPK = mensajeAPK = std::string();
  nombreApellidoAPK.clear();
  colegioAPK.clear();
  // Every request of an earlier stay dies here.
  retire(login_);
  retire(verifica_);
  retire(cierre_);
  retire(datosModulo_);
  retire(datosLecciones_);
  retire(verificaAvance_);
  retire(directorio_);
  directorio_.soap = makeCall(urlSoapServerIxo);

  if (rt::DisplayObject* exit = child("bt_exit"))
    exit->addEventListener(rt::EventType::Click, "showPopup", [this](rt::Event&) { showPopup(); });
  root_->stop();
  if (rt::DisplayObject* btn = child("login_btn"))
    btn->addEventListener(rt::EventType::Click, "pressBtn", [this](rt::Event&) { pressBtn(); });
}

void Shell::pressBtn() {
  goFrame("login_datos_mc", 2);
  validaLogin();
}

void Shell::validaLogin() {
  showMessage(1);
  auto* user = dynamic_cast<rt::TextField*>(child("user"));
  auto* pass = dynamic_cast<rt::TextField*>(child("pass"));
  v_usuario = user ? user->text() : std::string();
  v_clave = pass ? pass->text() : std::string();
  v_codigo_curso = kLoginModuleCode;
  if (v_usuario.empty() && v_clave.empty()) {
    goFrame("login_datos_mc", 1);
    showMessage(3);
    return;
  }
  validaUrlUsuario();
}

void Shell::countedFailure() {
  setIdle();
  showMessage(reintentos > 3 ? 5 : 4);
  ++reintentos;
}

void Shell::validaUrlUsuario() {
  if (!directorio_.soap) directorio_.soap = makeCall(urlSoapServerIxo);
  auto& call = *directorio_.soap;
  // Attached at every send; an id already attached is not attached twice.
  call.onComplete("completeHandlerUrlUsuario", [this](const SoapAnswer& a) {
    if (directorio_.visit.alive()) completeHandlerUrlUsuario(a);
  });
  call.onTransportFailure("ioErrorHandlerUrlUsuario", [this](const rt::HttpResult&) {
    if (directorio_.visit.alive()) ioErrorHandlerUrlUsuario();
  });
  call.onSecurityError("securityErrorHandlerUrlUsuario", [] {});
  call.onHttpStatus("httpStatusHandlerUrlUsuario", [](int) {});
  if (!send(directorio_, platform::envelopeObtieneWSUsuario(v_usuario))) {
    goFrame("login_datos_mc", 1);
    showMessage(4);
  }
}

void Shell::completeHandlerUrlUsuario(const SoapAnswer& a) {
  if (!a.readable()) {
    goFrame("login_datos_mc", 1);
    showMessage(4);
    return;
  }
  platform::Value endpoint = a.returnText();
  urlIxoSoap = platform::textOr(endpoint);
  session_.urlIxoSoapApp = urlIxoSoap;
  rt::debugLine("urlIxoSoap", urlIxoSoap);
  if (platform::equalsText(endpoint, "0")) {
    goFrame("login_datos_mc", 1);
    respuesta_plataforma = kNotRegisteredText;
    showMessage(6);
    return;
  }
  validaDatosLogin();
}

void Shell::ioErrorHandlerUrlUsuario() { countedFailure(); }

void Shell::validaDatosLogin() {
  retire(login_);
  login_.soap = makeCall(urlIxoSoap);
  login_.soap->onComplete("completeHandlerLogin", [this](const SoapAnswer& a) {
    if (login_.visit.alive()) completeHandlerLogin(a);
  });
  login_.soap->onTransportFailure("ioErrorHandlerLogin", [this](const rt::HttpResult&) {
    if (!login_.visit.alive()) return;
    goFrame("login_datos_mc", 1);
    showMessage(4);
  });
  // The password goes into the envelope only; it is never written to a log.
  if (!send(login_, platform::envelopeLogin(v_usuario, v_clave, v_codigo_curso))) {
    goFrame("login_datos_mc", 1);
    showMessage(4);
  }
}

void Shell::completeHandlerLogin(const SoapAnswer& a) {
  auto unreadable = [this] {
    goFrame("login_datos_mc", 1);
    showMessage(5);
  };
  if (!a.readable()) return unreadable();
  const platform::AnswerNode& ret = *a.returnElement;
  validaAPK = ret.field(0);
  mensajeAPK = ret.field(1);
  // Both outcomes read positions 0 and 1: a record without them is no answer
  // at all, not a refusal with an empty message.
  if (!validaAPK || !mensajeAPK) return unreadable();
  if (platform::isOne(validaAPK)) {
    std::optional<platform::LoginRecord> rec = platform::readLoginRecord(ret);
    if (!rec) return unreadable();
    session_.idUsuarioApp = platform::textOr(rec->mensaje);
    nombreApellidoAPK = platform::textOr(rec->nombreApellido);
    colegioAPK = platform::textOr(rec->colegio);
    v_mensajeAPK = rec->mensajeFlag;
    v_contenido_mensajeAPK = platform::textOr(rec->contenidoMensaje);
    contenidoMensajeLogin_ = v_contenido_mensajeAPK;
    v_vozAPK = rec->vozFlag;
    v_voz_urlAPK = platform::textOr(rec->vozUrl);
    verificaConexionAPP();
    return;
  }
  respuesta_plataforma = platform::textOr(mensajeAPK);
  if (auto* user = dynamic_cast<rt::TextField*>(child("user"))) user->setText("");
  if (auto* pass = dynamic_cast<rt::TextField*>(child("pass"))) pass->setText("");
  goFrame("login_datos_mc", 1);
  showMessage(6);
}

void Shell::verificaConexionAPP() {
  v_id_usuario = session_.idUsuarioApp;
  retire(verifica_);
  verifica_.soap = makeCall(urlIxoSoap);
  verifica_.soap->onComplete("completeHandlerVerifica", [this](const SoapAnswer& a) {
    if (verifica_.visit.alive()) completeHandlerVerifica(a);
  });
  verifica_.soap->onTransportFailure("ioErrorHandlerVerifica", [this](const rt::HttpResult&) {
    if (!verifica_.visit.alive()) return;
    goFrame("login_datos_mc", 1);
    showMessage(4);
  });
  if (!send(verifica_, platform::envelopeVerificaConexion(v_id_usuario))) {
    goFrame("login_datos_mc", 1);
    showMessage(4);
  }
}

void Shell::completeHandlerVerifica(const SoapAnswer& a) {
  if (!a.readable()) {
    goFrame("login_datos_mc", 1);
    showMessage(4);
    return;
  }
  if (platform::isOne(a.returnText())) {
    root_->play();  // on into the main menu
    return;
  }
  goFrame("login_datos_mc", 1);
  showMessage(5);
}

// ------------------------------------------------------------------ logout

void Shell::CierreSessionAPP() {
  if (!cierre_.soap) {
    cierre_.soap = makeCall(urlIxoSoap);
  }
  auto& call = *cierre_.soap;
  call.onComplete("completeHandlerCierreSession", [this](const SoapAnswer& a) {
    if (cierre_.visit.alive()) completeHandlerCierreSession(a);
  });
  call.onTransportFailure("ioErrorHandlerCierreSession", [this](const rt::HttpResult&) {
    if (cierre_.visit.alive()) countedFailure();
  });
  call.onSecurityError("securityErrorHandlerCierreSession", [] {});
  call.onHttpStatus("httpStatusHandlerCierreSession", [](int) {});
  if (!send(cierre_, platform::envelopeCerrarSesion(session_.idUsuarioApp))) {
    setIdle();
    showMessage(4);
  }
}

void Shell::completeHandlerCierreSession(const SoapAnswer& a) {
  if (a.readable() && platform::isOne(a.returnText())) {
    root_->gotoAndPlay(1, "login");
    return;
  }
  setIdle();
  showMessage(5);
}

// ------------------------------------------------------------------ exit confirmations

void Shell::showPopup() { goFrame("popupSalir", 2); }

void Shell::openExitConfirmation() {
  // A question shown again after yes and no keeps the request already on its
  // way: its answer still ends the application.
  if (salir_.soap && salir_.soap->inFlight())
    salirEnviados_.push_back(std::move(salir_.soap));
  retire(salir_);
  salir_.soap = makeCall(urlIxoSoap);
  salir_.soap->onComplete("completeHandlerSalir", [this](const SoapAnswer& a) {
    if (!a.readable()) showMessage(4);
    quit();
  });
  salir_.soap->onTransportFailure("ioErrorHandlerSalir", [this](const rt::HttpResult&) {
    showMessage(4);
    quit();
  });
}

void Shell::SalirConexionAPP() {
  if (!salir_.soap) openExitConfirmation();
  // Not tied to the menu's visit: once yes is pressed the application quits
  // whatever happens on screen meanwhile. A refused send changes nothing.
  send(salir_, platform::envelopeCerrarSesion(session_.idUsuarioApp), false);
}

void Shell::exitHost() { quit(); }

// ------------------------------------------------------------------ main menu

void Shell::closeMainButtons() {
  goFrame("btn_pretest1", 1);
  if (rt::Clip* hand = clip("animaMano1")) hand->gotoAndStop("fin");
  goFrame("btn_unidad", 1);
}

void Shell::showGreeting() {
  goFrame("avatar_mc", myAvatar);
  if (auto* n = dynamic_cast<rt::TextField*>(child("nombre_txt"))) n->setText(greeting(nombreApellidoAPK));
  if (auto* c = dynamic_cast<rt::TextField*>(child("colegio_txt"))) c->setText(colegioAPK);
}

void Shell::mainEntry() {
  newVisit();
  targetMenu = "main";
  closeMainButtons();
  goFrame("url_voz_mc", 1);

  retire(cierre_);
  cierre_.soap = makeCall(urlIxoSoap);
  if (rt::DisplayObject* exit = child("bt_exit"))
    exit->addEventListener(rt::EventType::Click, "showPopup", [this](rt::Event&) { showPopup(); });

  retire(datosModulo_);
  datosModulo_.soap = makeCall(urlIxoSoap);
  datosModulo_.soap->onComplete("completeHandlerDatosModulo", [this](const SoapAnswer& a) {
    if (datosModulo_.visit.alive()) completeHandlerDatosModulo(a);
  });
  datosModulo_.soap->onTransportFailure("ioErrorHandlerDatosModulo", [this](const rt::HttpResult&) {
    if (datosModulo_.visit.alive()) countedFailure();
  });
  datosModulo_.soap->onSecurityError("securityErrorHandlerDatosModulo", [] {});
  datosModulo_.soap->onHttpStatus("httpStatusHandlerDatosModulo", [](int) {});

  goFrame("popMensajePlataforma_mc", 1);
  goFrame("loading_lecciones_mc", 1);
  reintentos = 1;
  v_modulo = kPretestCode;
  obtieneDatosModuloPretestAPP();

  if (rt::DisplayObject* avatarBtn = child("avatar_popup_btn")) {
    avatarBtn->buttonMode = true;
    avatarBtn->addEventListener(rt::EventType::Click, "showAvatar", [this](rt::Event&) { showAvatar(); });
  }
  showGreeting();
}

void Shell::obtieneDatosModuloPretestAPP() { sendModuleRequest(datosModulo_, v_modulo); }

// Both menus ask the same way: busy indicator on, then the request; a send
// refused at once shows the try-again message.
void Shell::sendModuleRequest(Call& call, const std::string& code) {
  goFrame("loading_lecciones_mc", 1);
  if (!send(call, platform::envelopeObtieneDatosModulo(v_id_usuario, code))) {
    goFrame("loading_lecciones_mc", 2);
    showMessage(4);
  }
}

// The unit record of a module answer, its values kept; none (and the
// try-again message shown) when the answer is unreadable.
std::optional<platform::UnitRecord> Shell::takeUnitAnswer(const SoapAnswer& a) {
  if (!a.readable()) {
    setIdle();
    showMessage(4);
    return std::nullopt;
  }
  platform::UnitRecord unit = platform::readUnitRecord(*a.returnElement);
  v_cursoAPK = unit.curso;
  v_id_unidadAPK = unit.id_unidad;
  v_unidad_libreAPK = unit.unidad_libre;
  v_cursar_unidadAPK = unit.cursar_unidad;
  return unit;
}

void Shell::completeHandlerDatosModulo(const SoapAnswer& a) {
  std::optional<platform::UnitRecord> answer = takeUnitAnswer(a);
  if (!answer) return;
  const platform::UnitRecord& unit = *answer;
  if (unit.cursoEmpty()) {
    closeMainButtons();
    setIdle();
    showMessage(6);
    return;
  }
  goFrame("url_voz_mc", platform::isOne(v_vozAPK) ? 2 : 1);
  if (platform::isOne(v_mensajeAPK)) {
    // From the login's own text each time, so that a marker the first removal
    // formed anew is shown the same at every entry.
    v_contenido_mensajeAPK = strReplace(contenidoMensajeLogin_, kCdataOpen, "");
    v_contenido_mensajeAPK = strReplace(v_contenido_mensajeAPK, kCdataClose, "");
    respuesta_plataforma = v_contenido_mensajeAPK;
    goFrame("popMensajePlataforma_mc", 2);
  } else {
    respuesta_plataforma.clear();
    goFrame("popMensajePlataforma_mc", 1);
  }
  if (platform::isOne(unit.cursar_unidad)) {
    if (!unit.modulos) {
      setIdle();
      showMessage(4);
      return;
    }
    session_.v_cursoApp = platform::textOr(unit.curso);
    session_.v_id_unidadApp = platform::textOr(unit.id_unidad);
    for (const platform::ModuleRecord& m : *unit.modulos) {
      if (!platform::equalsText(m.cod_modulo, v_modulo)) continue;
      // No stop at the first match: of several, the last one decides.
      session_.v_id_moduloApp = platform::textOr(m.id_modulo);
      session_.v_id_unidad_moduloApp = platform::textOr(m.id_unidad_modulo);
      v_cod_moduloApp = platform::textOr(m.cod_modulo);
      v_cursar_moduloApp = m.cursar_modulo;
      v_modulo_cursadoApp = m.modulo_cursado;
      v_modulo_aprobadoApp = m.modulo_aprobado;
      int pretest = pretestButtonFrame(m);
      goFrame("btn_pretest1", pretest);
      if (rt::Clip* hand = clip("animaMano1")) hand->gotoAndStop("fin");
      goFrame("btn_unidad", unitButtonFrame(pretest, unit.unidad_libre));
    }
  } else {
    closeMainButtons();
    setIdle();
    showMessage(6);
  }
  setIdle();
}

// ------------------------------------------------------------------ unit menu

void Shell::unitEntry() {
  newVisit();
  targetMenu = "unidad1";
  for (int n = 1; n <= 8; ++n) {
    goFrame("btn_leccion" + std::to_string(n), 1);
    goFrame("btn_quiz" + std::to_string(n), 1);
    if (rt::DisplayObject* row = child("avance_leccion" + std::to_string(n))) {
      row->visible = false;
      // Marks of an earlier answer never show through.
      for (int k = 1; k <= 12; ++k) goFrame("avance_leccion" + std::to_string(n) + ".L" + std::to_string(k), 1);
    }
  }
  totalLecciones.fill(0);
  totalEvaluaciones.fill(0);
  sumaLecciones = sumaEvaluaciones = 0;
  if (rt::DisplayObject* exit = child("bt_exit"))
    exit->addEventListener(rt::EventType::Click, "showPopup", [this](rt::Event&) { showPopup(); });
  if (rt::DisplayObject* back = child("btn_back"))
    back->addEventListener(rt::EventType::Click, "goMenu", [this](rt::Event&) { goMenu(); });

  retire(datosLecciones_);
  datosLecciones_.soap = makeCall(urlIxoSoap);
  modulosAPK.clear();
  lecciones.fill(std::nullopt);
  evaluaciones.fill(std::nullopt);
  reintentos = 1;
  datosLecciones_.soap->onComplete("completeHandlerDatosModuloLecciones", [this](const SoapAnswer& a) {
    if (datosLecciones_.visit.alive()) completeHandlerDatosModuloLecciones(a);
  });
  datosLecciones_.soap->onTransportFailure("ioErrorHandlerDatosModulosLecciones", [this](const rt::HttpResult&) {
    if (datosLecciones_.visit.alive()) countedFailure();
  });
  datosLecciones_.soap->onSecurityError("securityErrorHandlerDatosModuloLecciones", [] {});
  datosLecciones_.soap->onHttpStatus("httpStatusHandlerDatosModuloLecciones", [](int) {});
  obtieneDatosModuloLecciones();
  root_->stop();
  goFrame("mensaje_medalla", 1);
  goFrame("medallas", 1);
  showGreeting();
}

void Shell::obtieneDatosModuloLecciones() {
  sendModuleRequest(datosLecciones_, lessonCode(1));
}

void Shell::completeHandlerDatosModuloLecciones(const SoapAnswer& a) {
  std::optional<platform::UnitRecord> answer = takeUnitAnswer(a);
  if (!answer) return;
  const platform::UnitRecord& unit = *answer;
  if (unit.cursoEmpty()) {
    setIdle();
    showMessage(6);
    return;
  }
  if (platform::isOne(unit.cursar_unidad)) {
    if (!unit.modulos) {
      setIdle();
      showMessage(4);
      return;
    }
    modulosAPK = *unit.modulos;
    root_->play();
    return;
  }
  for (int n = 1; n <= 8; ++n) {
    goFrame("btn_leccion" + std::to_string(n), 1);
    goFrame("btn_quiz" + std::to_string(n), 1);
  }
  setIdle();
  showMessage(6);
}

void Shell::unitSort() {
  lecciones.fill(std::nullopt);
  evaluaciones.fill(std::nullopt);
  for (int n = 1; n <= 8; ++n) {
    for (const platform::ModuleRecord& m : modulosAPK) {
      if (platform::equalsText(m.cod_modulo, lessonCode(n)))
        lecciones[n - 1] = RowEntry{m, platform::StepList::text(m.modulo_pasos), platform::StepList::count(m.modulo_pasos)};
      if (platform::equalsText(m.cod_modulo, quizCode(n))) evaluaciones[n - 1] = RowEntry{m, "0", 0};
    }
  }
}

void Shell::unitRow(int n) {
  const std::optional<RowEntry>& l = lecciones[n - 1];
  if (!l) return;
  if (rt::DisplayObject* row = child("avance_leccion" + std::to_string(n))) {
    if (auto* rowClip = row->asClip())
      for (int k = 1; k <= 12; ++k)
        if (platform::StepList::marks(l->pasos, k))
          if (rt::Clip* mark = dynamic_cast<rt::Clip*>(rowClip->getChildByName("L" + std::to_string(k))))
            mark->gotoAndStop(4);
  }
  ButtonState lesson = lessonButton(l->module, l->totalPasos, v_unidad_libreAPK);
  goFrame("btn_leccion" + std::to_string(n), lesson.frame);
  if (lesson.passed) totalLecciones[n - 1] = 1;
  const std::optional<RowEntry>& q = evaluaciones[n - 1];
  std::optional<platform::ModuleRecord> quiz;
  if (q) quiz = q->module;
  ButtonState qs = quizButton(quiz, l->module.modulo_aprobado, v_unidad_libreAPK);
  goFrame("btn_quiz" + std::to_string(n), qs.frame);
  if (qs.passed) totalEvaluaciones[n - 1] = 1;
}

void Shell::unitMedal() {
  sumaLecciones = sumaEvaluaciones = 0;
  for (int v : totalLecciones) sumaLecciones += v;
  for (int v : totalEvaluaciones) sumaEvaluaciones += v;
  int medal = medalFrame(sumaLecciones, sumaEvaluaciones);
  if (medal > 1) {
    goFrame("mensaje_medalla", medal);
    goFrame("medallas", medal);
  }
  for (int n = 1; n <= 8; ++n)
    if (rt::DisplayObject* row = child("avance_leccion" + std::to_string(n))) row->visible = true;
  goFrame("loading_lecciones_mc", 2);
  root_->stop();
}

void Shell::goMenu() {
  if (rt::DisplayObject* back = child("btn_back")) back->removeEventListener(rt::EventType::Click, "goMenu");
  root_->gotoAndPlay(1, "main");
}

// ------------------------------------------------------------------ menu buttons

void Shell::menuButtonClick(const std::string& kind, int n, int frame) {
  if (n < 1 || n > 8) return;
  if (kind == "lesson" || kind == "quiz") {
    bool lesson = kind == "lesson";
    if (lesson ? (frame < 2 || frame > 4) : frame != 3) return;
    const std::optional<RowEntry>& e = lesson ? lecciones[n - 1] : evaluaciones[n - 1];
    if (!e) return;
    session_.idUsuarioApp = v_id_usuario;
    session_.v_cursoApp = platform::textOr(v_cursoAPK);
    session_.v_id_unidadApp = platform::textOr(v_id_unidadAPK);
    session_.v_id_moduloApp = platform::textOr(e->module.id_modulo);
    session_.v_id_unidad_moduloApp = platform::textOr(e->module.id_unidad_modulo);
    if (lesson) {
      session_.v_modulo_pasosLeccionesApp = e->pasos;
      rutaSWF = "U1/L" + std::to_string(n) + "P1" + rt::kPackageExtension;
    } else {
      rutaSWF = "U1/evaluacion" + std::to_string(n) + rt::kPackageExtension;
    }
    root_->gotoAndStop(1, "LOAD");
  } else if (kind == "pretest") {
    if (frame != 3) return;
    if (rt::Clip* hand = clip("animaMano1")) hand->gotoAndStop("fin");
    rutaSWF = std::string("PRETEST/first_evaluation_1") + rt::kPackageExtension;
    root_->gotoAndStop(1, "LOAD");
  } else if (kind == "unit") {
    if (frame != 2 && frame != 3) return;
    root_->gotoAndStop(1, "unidad1");
  }
}

// ------------------------------------------------------------------ retry

void Shell::retryMenuRequest() {
  // Hidden first, so that a request refused at once shows its message again.
  showMessage(1);
  if (targetMenu == "main")
    obtieneDatosModuloPretestAPP();
  else if (targetMenu == "unidad1")
    obtieneDatosModuloLecciones();
}

// ------------------------------------------------------------------ avatar, voice

void Shell::showAvatar() { goFrame("popAvatar_mc", 2); }

void Shell::chooseAvatar(int n) {
  if (n < 1 || n > 40) return;
  goFrame("avatar_mc", n);
  myAvatar = n;
}

void Shell::goURLVOZ() {
  if (!services_.browser) {
    showMessage(4);
    return;
  }
  // Only an http or https address is opened, with the child's id URL-encoded
  // into its query; the opener gets an argument vector, never a shell line.
  rt::OpenResult r = rt::openUrl(*services_.browser, v_voz_urlAPK, {{"id_usuario", v_id_usuario}});
  if (r != rt::OpenResult::Opened) showMessage(4);
}

// ------------------------------------------------------------------ movie host

void Shell::loadEntry() {
  newVisit();
  if (rt::DisplayObject* exit = child("bt_exit"))
    exit->addEventListener(rt::EventType::Click, "exitHost", [this](rt::Event&) { exitHost(); });
  retire(verificaAvance_);
  verificaAvance_.soap = makeCall(urlIxoSoap);
  verificaAvance_.soap->onComplete("completeHandlerVerificaAvance", [this](const SoapAnswer& a) {
    if (verificaAvance_.visit.alive()) completeHandlerVerificaAvance(a);
  });
  verificaAvance_.soap->onTransportFailure("ioErrorHandlerVerificaAvance", [this](const rt::HttpResult&) {
    if (verificaAvance_.visit.alive()) hostFailed();
  });
  removeContainer();
  loader_ = std::make_shared<rt::MovieContainer>();
  loader_->name = "loader";
  verificaAvanceConexionAPP();
  root_->stop();
}

void Shell::verificaAvanceConexionAPP() {
  v_id_usuario = session_.idUsuarioApp;
  if (!verificaAvance_.soap) return hostFailed();
  if (!send(verificaAvance_, platform::envelopeVerificaConexion(v_id_usuario))) {
    // Nothing would move the scene on: show the unit menu as every other failure does.
    rt::debugLine("verificaConexion", "refused");
    hostFailed();
  }
}

void Shell::completeHandlerVerificaAvance(const SoapAnswer& a) {
  if (!a.readable()) return hostFailed();
  verificaAvanceConexionResponseApp = platform::textOr(a.returnText());
  if (platform::isOne(a.returnText())) {
    loadMovieSWF(rutaSWF);
  } else {
    hostFailed();
  }
}

void Shell::loadMovieSWF(const std::string& path) {
  if (platform::Mixer* m = mixer()) m->stopAll();
  emptyContainer();
  if (platform::Mixer* m = mixer()) m->setVolume(1);
  showLoadingCaption(true);
  bool started = services_.movies &&
                 services_.movies->load(
                     path, [this](rt::MoviePtr movie) { loadComplete(std::move(movie)); },
                     [this](const std::string& message) { errorHandler(message); }, visit_.watch());
  if (!started) hostFailed();
}

void Shell::loadComplete(rt::MoviePtr movie) {
  if (!loader_) loader_ = std::make_shared<rt::MovieContainer>();
  if (loader_->parent() != root_) {
    int index = root_->numChildren() > 0 ? 1 : 0;
    root_->addChildAt(loader_, index);
  }
  loader_->load(std::move(movie));
  // The load scene's "loading" caption stands above the container; the movie
  // now covers the stage, so the caption goes until the next load.
  showLoadingCaption(false);
}

void Shell::showLoadingCaption(bool on) {
  if (rt::DisplayObject* caption = child("load_texto")) caption->visible = on;
}

void Shell::errorHandler(const std::string& message) {
  rt::debugLine("loadMovieSWF", message);
  hostFailed();
}

void Shell::hostFailed() {
  removeContainer();
  root_->gotoAndPlay(1, "unidad1");
}

void Shell::clearStageExtras() {
  rt::Stage* stage = root_->stage();
  if (!stage) return;
  while (stage->numChildren() > 1) stage->removeChildAt(stage->numChildren() - 1);
}

void Shell::emptyContainer() {
  if (loader_) loader_->unload();
}

void Shell::removeContainer() {
  if (!loader_) return;
  loader_->unload();
  if (rt::Container* p = loader_->parent()) p->removeChild(loader_.get());
}

void Shell::goMovie(const std::string& tag) {
  clearStageExtras();
  emptyContainer();
  // Only a lesson page's tag becomes a path: no other text reaches the files.
  if (!isLessonPageTag(tag)) {
    rt::debugLine("goMovie", "refused tag " + tag);
    return hostFailed();
  }
  rutaSWF = "U1/" + tag + rt::kPackageExtension;
  verificaAvanceConexionAPP();
}

void Shell::exitMovie(const std::string& tag) {
  clearStageExtras();
  removeContainer();
  avancePaginas(tag);
  if (targetMenu == "main")
    root_->gotoAndPlay(1, "main");
  else
    root_->gotoAndPlay(1, "unidad1");
}

void Shell::avancePaginas(const std::string& tag) {
  rt::debugLine("avancePaginas", tag);
  avancePaginasTags.push_back(tag);
}

// ------------------------------------------------------------------ start

rt::MoviePtr startShell(rt::PackageLoader& loader, rt::Stage& stage, std::string* error) {
  rt::LoadResult r = loader.loadNow(kShellPackage);
  if (!r) {
    if (error) *error = r.error;
    return nullptr;
  }
  if (const rt::Package* p = rt::packageOf(*r.movie); p && p->frameRate) stage.setFrameRate(*p->frameRate);
  rt::ClipPtr root = r.movie->rootPtr();
  root->name = "shell";
  stage.addChildAt(root, 0);
  rt::runPendingScripts(*root);
  return r.movie;
}

}  // namespace shell
