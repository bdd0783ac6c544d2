/*
 * Runs the shell movie through frame scripts on its root clip: login, main menu, unit menu and the
 * scene that loads a lesson, quiz or pretest. Login chains three requests (directory, login,
 * connection check), and the directory's answer is the endpoint the later requests use. Each menu
 * asks for module data and turns the answer into button frames; a click stores the session's ids
 * and rutaSWF and jumps to the load scene, which checks the connection again before loading.
 * Playhead and requests take turns: a scene stops, and the answer's handler moves it on.
 */
#include "shell/shell.h"

#include "platform/envelope.h"
#include "platform/settings.h"
#include "runtime/browser.h"
#include "runtime/debug.h"
#include "runtime/stage.h"
#include "shell/menu_rules.h"

namespace shell {

using platform::SoapAnswer;

// Lesson 3 gives "Level 1_u1_l3". unitSort compares these codes with each module's cod_modulo, so
// a changed spelling leaves the rows empty.
std::string lessonCode(int n) { return "Level 1_u1_l" + std::to_string(n); }
std::string quizCode(int n) { return "Level 1_u1_test" + std::to_string(n); }

namespace {
constexpr const char* kCdataOpen = "<![CDATA[";
constexpr const char* kCdataClose = "]]>";
// The unit menu's rows are worked out five frames apart: row 1 at kFrameUnitRow1, row 3 ten frames
// later.
constexpr int kRowStep = 5;

std::string greeting(const std::string& name) { return "Hi " + name + "!"; }
}  // namespace

// ------------------------------------------------------------------ set-up

Shell::Shell(rt::Movie& movie, ShellServices& services)
    : movie_(movie), root_(movie.root()), services_(services) {
  // Checked before anything is registered, because the client built next dereferences both
  // pointers.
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
  // Cleared only while it still points here, so that another host registered in the meantime stays
  // in place.
  if (services_.context && services_.context->host == this) services_.context->host = nullptr;
}

Shell* Shell::of(const rt::Movie* movie) {
  if (!movie || movie->unloaded()) return nullptr;
  return movie->engineAs<Shell>();
}

platform::Mixer* Shell::mixer() const { return services_.context ? services_.context->mixer : nullptr; }

Shell::Call Shell::makeCall(const std::string& endpoint, const platform::HandlerIds& ids,
                           platform::Outcomes outcomes) {
  return Call(*client_, endpoint, ids, std::move(outcomes));
}

rt::DisplayObject* Shell::child(const std::string& name) const { return root_->find(name); }

// Null both when the name is not found and when the object found is no clip.
rt::Clip* Shell::clip(const std::string& name) const {
  rt::DisplayObject* o = child(name);
  return o ? o->asClip() : nullptr;
}

// A path that leads to no clip is passed over silently, so callers may name clips that the current
// scene does not have. Dots reach into a clip, as in "avance_leccion2.L5".
void Shell::goFrame(const std::string& path, int frame) {
  if (rt::Clip* c = clip(path)) c->gotoAndStop(frame);
}

void Shell::showMessage(int frame) { goFrame("popMensajes", frame); }

// The two indicators count differently: login_datos_mc rests on frame 1 and is busy on 2, while
// loading_lecciones_mc is busy on 1 and rests on 2.
void Shell::setIdle() {
  if (clip("login_datos_mc")) goFrame("login_datos_mc", 1);
  if (clip("loading_lecciones_mc")) goFrame("loading_lecciones_mc", 2);
}

void Shell::idleWithMessage(int frame) {
  setIdle();
  showMessage(frame);
}

void Shell::quit() {
  if (services_.exit) services_.exit();
}

// ------------------------------------------------------------------ login

void Shell::loginFrame() {
  newVisit();
  targetMenu.clear();
  // Starts at 1, not 0; countedFailure compares it before raising it.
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
  login_ = {};
  verifica_ = {};
  cierre_ = {};
  datosModulo_ = {};
  datosLecciones_ = {};
  verificaAvance_ = {};
  // Made after urlSoapServerIxo is set, since that is its endpoint. The other calls stay empty
  // because theirs, urlIxoSoap, is known only once the directory has answered.
  directorio_ = directorioCall();

  if (rt::DisplayObject* exit = child("bt_exit"))
    exit->addEventListener(rt::EventType::Click, "showPopup", [this](rt::Event&) { showPopup(); });
  // The login scene waits here until completeHandlerVerifica lets the root play on.
  root_->stop();
  if (rt::DisplayObject* btn = child("login_btn"))
    btn->addEventListener(rt::EventType::Click, "pressBtn", [this](rt::Event&) { pressBtn(); });
  // Enter as on any login form: in the name it moves on to the password, in
  // the password it logs in, as the login button does.
  if (rt::DisplayObject* user = child("user"))
    user->addEventListener(rt::EventType::KeyDown, "enterUser", [this](rt::Event& e) {
      auto* pass = dynamic_cast<rt::TextField*>(child("pass"));
      rt::Stage* stage = root_->stage();
      if (e.keyCode != rt::key::Enter || !pass || !stage || !enterActs()) return;
      stage->setFocus(pass);
      pass->setCaret(pass->text().size());
    });
  if (rt::DisplayObject* pass = child("pass"))
    pass->addEventListener(rt::EventType::KeyDown, "enterPass", [this](rt::Event& e) {
      if (e.keyCode != rt::key::Enter || !enterActs()) return;
      // A held key repeats: one attempt at a time from the keyboard.
      if (rt::Clip* busy = clip("login_datos_mc"); busy && busy->currentFrame() == 2) return;
      pressBtn();
    });
}

bool Shell::enterActs() const {
  // The exit question stands over the form: the keys wait for its answer.
  rt::Clip* exit = clip("popupSalir");
  // Frame 1 is the closed popup and showPopup puts it on 2; a scene without the popup counts as
  // closed.
  return !exit || exit->currentFrame() == 1;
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
  // Only a form with both fields empty is turned away here. A name without a password, or the
  // reverse, still goes to the platform, which decides.
  if (v_usuario.empty() && v_clave.empty()) {
    goFrame("login_datos_mc", 1);
    showMessage(3);
    return;
  }
  validaUrlUsuario();
}

void Shell::countedFailure() {
  // With reintentos starting at 1, the first three counted failures show message 4 and the fourth
  // and later ones message 5. The count runs on until the login, main menu or unit menu is entered
  // again; a success in between does not reset it.
  idleWithMessage(reintentos > 3 ? 5 : 4);
  ++reintentos;
}

// Does not count towards reintentos. Putting login_datos_mc back on 1 also lets Enter in the
// password field start a new attempt, which it refuses while the clip is on 2.
void Shell::loginFailed(int message) {
  goFrame("login_datos_mc", 1);
  showMessage(message);
}

Shell::Call Shell::directorioCall() {
  // Only a failed transfer goes through countedFailure; an unreadable answer and a refused send
  // show message 4 without raising the count.
  return makeCall(urlSoapServerIxo, platform::HandlerIds::withAllFour("UrlUsuario"),
                  {.answered = [this](const SoapAnswer& a) { completeHandlerUrlUsuario(a); },
                   .unreadable = [this](const SoapAnswer&) { loginFailed(4); },
                   .failed = [this](const rt::HttpResult&) { ioErrorHandlerUrlUsuario(); },
                   .refused = [this] { loginFailed(4); }});
}

void Shell::validaUrlUsuario() {
  // One directory call serves repeated attempts, as its endpoint stays the same. The login call is
  // built anew for each attempt because its endpoint comes from the directory's latest answer.
  if (!directorio_) directorio_ = directorioCall();
  send(directorio_, platform::envelopeObtieneWSUsuario(v_usuario));
}

void Shell::completeHandlerUrlUsuario(const SoapAnswer& a) {
  platform::Value endpoint = a.returnText();
  urlIxoSoap = platform::textOr(endpoint);
  session_.urlIxoSoapApp = urlIxoSoap;
  rt::debugLine("urlIxoSoap", urlIxoSoap);
  // The text "0" in place of an endpoint means the user is not registered, so the chain ends
  // before any login is sent.
  if (platform::equalsText(endpoint, "0")) {
    respuesta_plataforma = kNotRegisteredText;
    loginFailed(6);
    return;
  }
  validaDatosLogin();
}

void Shell::ioErrorHandlerUrlUsuario() { countedFailure(); }

void Shell::validaDatosLogin() {
  // Here an unreadable answer gives message 5, while a failed or refused request gives message 4.
  login_ = makeCall(urlIxoSoap, platform::HandlerIds::of("Login"),
                    {.answered = [this](const SoapAnswer& a) { completeHandlerLogin(a); },
                     .unreadable = [this](const SoapAnswer&) { loginFailed(5); },
                     .failed = [this](const rt::HttpResult&) { loginFailed(4); },
                     .refused = [this] { loginFailed(4); }});
  // The password goes into the envelope only; it is never written to a log.
  send(login_, platform::envelopeLogin(v_usuario, v_clave, v_codigo_curso));
}

void Shell::completeHandlerLogin(const SoapAnswer& a) {
  auto unreadable = [this] { loginFailed(5); };
  const platform::AnswerNode& ret = *a.returnElement;
  validaAPK = ret.field(0);
  mensajeAPK = ret.field(1);
  // Both outcomes read positions 0 and 1: a record without them is no answer
  // at all, not a refusal with an empty message.
  if (!validaAPK || !mensajeAPK) return unreadable();
  if (platform::isOne(validaAPK)) {
    // A flag of 1 is not enough: the whole record must be readable before anything of it reaches
    // the session.
    std::optional<platform::LoginRecord> rec = platform::readLoginRecord(ret);
    if (!rec) return unreadable();
    // On success the record's mensaje is the user's id; on a refusal the same position holds the
    // text to show.
    session_.idUsuarioApp = platform::textOr(rec->mensaje);
    nombreApellidoAPK = platform::textOr(rec->nombreApellido);
    colegioAPK = platform::textOr(rec->colegio);
    v_mensajeAPK = rec->mensajeFlag;
    v_contenido_mensajeAPK = platform::textOr(rec->contenidoMensaje);
    // A second copy stays untouched, because the main menu strips markers from
    // v_contenido_mensajeAPK and starts again from this one at each answer.
    contenidoMensajeLogin_ = v_contenido_mensajeAPK;
    v_vozAPK = rec->vozFlag;
    v_voz_urlAPK = platform::textOr(rec->vozUrl);
    verificaConexionAPP();
    return;
  }
  // The platform's own words are kept for message 6, and both fields are emptied so that the next
  // attempt starts from a blank form.
  respuesta_plataforma = platform::textOr(mensajeAPK);
  if (auto* user = dynamic_cast<rt::TextField*>(child("user"))) user->setText("");
  if (auto* pass = dynamic_cast<rt::TextField*>(child("pass"))) pass->setText("");
  loginFailed(6);
}

void Shell::verificaConexionAPP() {
  // The menus' requests and the voice address read v_id_usuario, so it is copied from the session
  // before the check is sent.
  v_id_usuario = session_.idUsuarioApp;
  verifica_ = makeCall(urlIxoSoap, platform::HandlerIds::of("Verifica"),
                       {.answered = [this](const SoapAnswer& a) { completeHandlerVerifica(a); },
                        .unreadable = [this](const SoapAnswer&) { loginFailed(4); },
                        .failed = [this](const rt::HttpResult&) { loginFailed(4); },
                        .refused = [this] { loginFailed(4); }});
  send(verifica_, platform::envelopeVerificaConexion(v_id_usuario));
}

void Shell::completeHandlerVerifica(const SoapAnswer& a) {
  if (platform::isOne(a.returnText())) {
    root_->play();  // on into the main menu
    return;
  }
  loginFailed(5);
}

// ------------------------------------------------------------------ logout

Shell::Call Shell::cierreCall() {
  return makeCall(urlIxoSoap, platform::HandlerIds::withAllFour("CierreSession"),
                  {.answered = [this](const SoapAnswer& a) { completeHandlerCierreSession(a); },
                   .unreadable = [this](const SoapAnswer&) { idleWithMessage(5); },
                   .failed = [this](const rt::HttpResult&) { countedFailure(); },
                   .refused = [this] { idleWithMessage(4); }});
}

void Shell::CierreSessionAPP() {
  // mainEntry has normally made this call already; it is built here only when none is held.
  if (!cierre_) cierre_ = cierreCall();
  send(cierre_, platform::envelopeCerrarSesion(session_.idUsuarioApp));
}

void Shell::completeHandlerCierreSession(const SoapAnswer& a) {
  if (platform::isOne(a.returnText())) {
    // Going back to the login scene runs loginFrame, which clears the user's data and the menus'
    // calls.
    root_->gotoAndPlay(1, "login");
    return;
  }
  idleWithMessage(5);
}

// ------------------------------------------------------------------ exit confirmations

void Shell::showPopup() { goFrame("popupSalir", 2); }

void Shell::openExitConfirmation() {
  // A question shown again after yes and no keeps the request already on its
  // way: its answer still ends the application.
  if (salir_.inFlight()) salirEnviados_.push_back(std::move(salir_));
  // The application quits even when the platform could not be told. It is copied into both
  // handlers, since this local is gone by the time they run.
  auto failedThenQuit = [this] {
    showMessage(4);
    quit();
  };
  salir_ = makeCall(urlIxoSoap, platform::HandlerIds::of("Salir"),
                    {.answered = [this](const SoapAnswer&) { quit(); },
                     .unreadable = [failedThenQuit](const SoapAnswer&) { failedThenQuit(); },
                     .failed = [failedThenQuit](const rt::HttpResult&) { failedThenQuit(); }});
}

void Shell::SalirConexionAPP() {
  // A call already held is used again, so pressing yes twice does not open a second one.
  if (!salir_) openExitConfirmation();
  // Not tied to the menu's visit: once yes is pressed the application quits
  // whatever happens on screen meanwhile. A refused send changes nothing.
  salir_.send(platform::envelopeCerrarSesion(session_.idUsuarioApp));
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

  // Built on each entry with the endpoint of the current login, ready for CierreSessionAPP.
  cierre_ = cierreCall();
  if (rt::DisplayObject* exit = child("bt_exit"))
    exit->addEventListener(rt::EventType::Click, "showPopup", [this](rt::Event&) { showPopup(); });

  datosModulo_ = moduleCall(platform::HandlerIds::withAllFour("DatosModulo"),
                            [this](const SoapAnswer& a) { completeHandlerDatosModulo(a); });

  goFrame("popMensajePlataforma_mc", 1);
  goFrame("loading_lecciones_mc", 1);
  reintentos = 1;
  // Must be set before the request: the request sends this code, and the answer's handler picks
  // the module by it.
  v_modulo = kPretestCode;
  obtieneDatosModuloPretestAPP();

  if (rt::DisplayObject* avatarBtn = child("avatar_popup_btn")) {
    avatarBtn->buttonMode = true;
    avatarBtn->addEventListener(rt::EventType::Click, "showAvatar", [this](rt::Event&) { showAvatar(); });
  }
  showGreeting();
}

void Shell::obtieneDatosModuloPretestAPP() { sendModuleRequest(datosModulo_, v_modulo); }

// Both menus ask the same way: a failure counts towards the fatal message, an
// unreadable answer shows the try-again message, and so does a send refused
// at once.
Shell::Call Shell::moduleCall(const platform::HandlerIds& ids, std::function<void(const SoapAnswer&)> answered) {
  return makeCall(urlIxoSoap, ids,
                  {.answered = std::move(answered),
                   .unreadable = [this](const SoapAnswer&) { idleWithMessage(4); },
                   .failed = [this](const rt::HttpResult&) { countedFailure(); },
                   .refused =
                       [this] {
                         goFrame("loading_lecciones_mc", 2);
                         showMessage(4);
                       }});
}

// Busy indicator on, then the request.
void Shell::sendModuleRequest(Call& call, const std::string& code) {
  goFrame("loading_lecciones_mc", 1);
  send(call, platform::envelopeObtieneDatosModulo(v_id_usuario, code));
}

// The unit record of a module answer, its values kept.
platform::UnitRecord Shell::takeUnitAnswer(const SoapAnswer& a) {
  // Reads returnElement without a null check, so call it only from an answered handler. The kept
  // values outlive the answer: unitRow needs v_unidad_libreAPK some frames later, and
  // menuButtonClick needs the course and unit ids.
  platform::UnitRecord unit = platform::readUnitRecord(*a.returnElement);
  v_cursoAPK = unit.curso;
  v_id_unidadAPK = unit.id_unidad;
  v_unidad_libreAPK = unit.unidad_libre;
  v_cursar_unidadAPK = unit.cursar_unidad;
  return unit;
}

void Shell::completeHandlerDatosModulo(const SoapAnswer& a) {
  const platform::UnitRecord unit = takeUnitAnswer(a);
  // An answer without a course is treated like a unit that may not be taken: buttons closed and
  // message 6.
  if (unit.cursoEmpty()) {
    closeMainButtons();
    idleWithMessage(6);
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
    // The unit may be taken but its module list is absent: message 4 instead of a menu that merely
    // looks closed.
    if (!unit.modulos) {
      idleWithMessage(4);
      return;
    }
    session_.v_cursoApp = platform::textOr(unit.curso);
    session_.v_id_unidadApp = platform::textOr(unit.id_unidad);
    for (const platform::ModuleRecord& m : *unit.modulos) {
      // When no module has the wanted code, the loop changes nothing and the buttons stay closed
      // as mainEntry left them.
      if (!platform::equalsText(m.cod_modulo, v_modulo)) continue;
      // No stop at the first match: of several, the last one decides.
      session_.v_id_moduloApp = platform::textOr(m.id_modulo);
      session_.v_id_unidad_moduloApp = platform::textOr(m.id_unidad_modulo);
      v_cod_moduloApp = platform::textOr(m.cod_modulo);
      v_cursar_moduloApp = m.cursar_modulo;
      v_modulo_cursadoApp = m.modulo_cursado;
      v_modulo_aprobadoApp = m.modulo_aprobado;
      // The pretest's frame comes first because the unit button's frame depends on it.
      int pretest = pretestButtonFrame(m);
      goFrame("btn_pretest1", pretest);
      if (rt::Clip* hand = clip("animaMano1")) hand->gotoAndStop("fin");
      goFrame("btn_unidad", unitButtonFrame(pretest, unit.unidad_libre));
    }
  } else {
    closeMainButtons();
    idleWithMessage(6);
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
      // The row stays hidden while its marks are being set; unitMedal shows all the rows together
      // at the end.
      row->visible = false;
      // Marks of an earlier answer never show through.
      for (int k = 1; k <= 12; ++k) goFrame("avance_leccion" + std::to_string(n) + ".L" + std::to_string(k), 1);
    }
  }
  // unitRow only ever writes a 1, so without this reset a pass from an earlier visit would still
  // count towards the medal.
  totalLecciones.fill(0);
  totalEvaluaciones.fill(0);
  sumaLecciones = sumaEvaluaciones = 0;
  if (rt::DisplayObject* exit = child("bt_exit"))
    exit->addEventListener(rt::EventType::Click, "showPopup", [this](rt::Event&) { showPopup(); });
  if (rt::DisplayObject* back = child("btn_back"))
    back->addEventListener(rt::EventType::Click, "goMenu", [this](rt::Event&) { goMenu(); });

  platform::HandlerIds ids = platform::HandlerIds::withAllFour("DatosModuloLecciones");
  ids.ioError = "ioErrorHandlerDatosModulosLecciones";  // the course spells this one so
  datosLecciones_ = moduleCall(ids, [this](const SoapAnswer& a) { completeHandlerDatosModuloLecciones(a); });
  // Emptied before asking, so that a click or a row script finds no modules from an earlier visit.
  modulosAPK.clear();
  lecciones.fill(std::nullopt);
  evaluaciones.fill(std::nullopt);
  reintentos = 1;
  obtieneDatosModuloLecciones();
  // The scene waits here; completeHandlerDatosModuloLecciones plays it on to the frames that sort
  // the modules and fill the rows.
  root_->stop();
  goFrame("mensaje_medalla", 1);
  goFrame("medallas", 1);
  showGreeting();
}

void Shell::obtieneDatosModuloLecciones() {
  // Only lesson 1's code is sent, yet unitSort looks for all eight lessons and quizzes among the
  // modules of this one answer.
  sendModuleRequest(datosLecciones_, lessonCode(1));
}

void Shell::completeHandlerDatosModuloLecciones(const SoapAnswer& a) {
  const platform::UnitRecord unit = takeUnitAnswer(a);
  if (unit.cursoEmpty()) {
    idleWithMessage(6);
    return;
  }
  if (platform::isOne(unit.cursar_unidad)) {
    if (!unit.modulos) {
      idleWithMessage(4);
      return;
    }
    // Copied because the record is local and the frames that read the modules run after this
    // handler has returned. The loading indicator is left busy on this path until unitMedal sets
    // it to rest.
    modulosAPK = *unit.modulos;
    root_->play();
    return;
  }
  for (int n = 1; n <= 8; ++n) {
    goFrame("btn_leccion" + std::to_string(n), 1);
    goFrame("btn_quiz" + std::to_string(n), 1);
  }
  idleWithMessage(6);
}

void Shell::unitSort() {
  lecciones.fill(std::nullopt);
  evaluaciones.fill(std::nullopt);
  for (int n = 1; n <= 8; ++n) {
    // The search goes through all modules for each number, so of several with the same code the
    // last one is kept. The order in the answer does not matter otherwise.
    for (const platform::ModuleRecord& m : modulosAPK) {
      if (platform::equalsText(m.cod_modulo, lessonCode(n)))
        lecciones[n - 1] = RowEntry{m, platform::StepList::text(m.modulo_pasos), platform::StepList::count(m.modulo_pasos)};
      // A quiz has no pages to mark, so its step text is "0" and its count 0.
      if (platform::equalsText(m.cod_modulo, quizCode(n))) evaluaciones[n - 1] = RowEntry{m, "0", 0};
    }
  }
}

void Shell::unitRow(int n) {
  const std::optional<RowEntry>& l = lecciones[n - 1];
  // Without the lesson's module the whole row is skipped: its quiz stays closed too, even if the
  // answer had a module for it.
  if (!l) return;
  if (rt::DisplayObject* row = child("avance_leccion" + std::to_string(n))) {
    if (auto* rowClip = row->asClip())
      for (int k = 1; k <= 12; ++k)
        if (platform::StepList::marks(l->pasos, k))
          if (rt::Clip* mark = dynamic_cast<rt::Clip*>(rowClip->getChildByName("L" + std::to_string(k))))
            mark->gotoAndStop(4);
  }
  // Both buttons are decided by the rules in menu_rules; this method only gathers their input and
  // shows the result.
  ButtonState lesson = lessonButton(l->module, l->totalPasos, v_unidad_libreAPK);
  goFrame("btn_leccion" + std::to_string(n), lesson.frame);
  if (lesson.passed) totalLecciones[n - 1] = 1;
  const std::optional<RowEntry>& q = evaluaciones[n - 1];
  std::optional<platform::ModuleRecord> quiz;
  // Stays empty when the answer had no such quiz; quizButton accepts that and returns a frame for
  // it.
  if (q) quiz = q->module;
  // The quiz also depends on whether its lesson is passed, so the lesson's modulo_aprobado goes in
  // with it.
  ButtonState qs = quizButton(quiz, l->module.modulo_aprobado, v_unidad_libreAPK);
  goFrame("btn_quiz" + std::to_string(n), qs.frame);
  if (qs.passed) totalEvaluaciones[n - 1] = 1;
}

void Shell::unitMedal() {
  // Summed afresh from the per-row flags, each 0 or 1, so running this frame again does not count
  // a pass twice.
  sumaLecciones = sumaEvaluaciones = 0;
  for (int v : totalLecciones) sumaLecciones += v;
  for (int v : totalEvaluaciones) sumaEvaluaciones += v;
  int medal = medalFrame(sumaLecciones, sumaEvaluaciones);
  // Frame 1 means no medal, and unitEntry has already put both clips there.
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
  // Taken off by the same name it was added with, so a second click cannot start the jump again.
  if (rt::DisplayObject* back = child("btn_back")) back->removeEventListener(rt::EventType::Click, "goMenu");
  root_->gotoAndPlay(1, "main");
}

// ------------------------------------------------------------------ menu buttons

void Shell::menuButtonClick(const std::string& kind, int n, int frame) {
  // Guards the array index n - 1, but applies to every kind: the pretest and unit buttons must
  // pass a number from 1 to 8 as well.
  if (n < 1 || n > 8) return;
  if (kind == "lesson" || kind == "quiz") {
    bool lesson = kind == "lesson";
    // The frame shown decides whether a click counts. A lesson opens on 2, 3 or 4, so also when
    // already passed; a quiz opens on 3 alone, so a taken one does not open again.
    if (lesson ? (frame < 2 || frame > 4) : frame != 3) return;
    const std::optional<RowEntry>& e = lesson ? lecciones[n - 1] : evaluaciones[n - 1];
    if (!e) return;
    // The session must describe the chosen module before the jump, because the load scene reads
    // the user's id from it.
    session_.idUsuarioApp = v_id_usuario;
    session_.v_cursoApp = platform::textOr(v_cursoAPK);
    session_.v_id_unidadApp = platform::textOr(v_id_unidadAPK);
    session_.v_id_moduloApp = platform::textOr(e->module.id_modulo);
    session_.v_id_unidad_moduloApp = platform::textOr(e->module.id_unidad_modulo);
    if (lesson) {
      session_.v_modulo_pasosLeccionesApp = e->pasos;
      // A lesson starts at its first page: lesson 3 gives "U1/L3P1" plus the package extension.
      rutaSWF = "U1/L" + std::to_string(n) + "P1" + rt::kPackageExtension;
    } else {
      rutaSWF = "U1/evaluacion" + std::to_string(n) + rt::kPackageExtension;
    }
    root_->gotoAndStop(1, "LOAD");
  } else if (kind == "pretest") {
    // No ids are stored here: completeHandlerDatosModulo has already put the pretest module's into
    // the session.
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
  // Each menu writes its own name into targetMenu on entry. The login clears it, so a retry there
  // sends nothing.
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
  // Remembered because showGreeting sets the avatar again on each menu entry; the login puts it
  // back to 1.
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
  verificaAvance_ = makeCall(urlIxoSoap, platform::HandlerIds::of("VerificaAvance"),
                             {.answered = [this](const SoapAnswer& a) { completeHandlerVerificaAvance(a); },
                              .unreadable = [this](const SoapAnswer&) { hostFailed(); },
                              .failed = [this](const rt::HttpResult&) { hostFailed(); },
                              .refused =
                                  [this] {
                                    // Nothing would move the scene on: show the unit menu as every other failure does.
                                    rt::debugLine("verificaConexion", "refused");
                                    hostFailed();
                                  }});
  removeContainer();
  // A new container for this scene. It joins the display list only in loadComplete, so nothing is
  // added when the check or the load fails.
  loader_ = std::make_shared<rt::MovieContainer>();
  loader_->name = "loader";
  verificaAvanceConexionAPP();
  root_->stop();
}

void Shell::verificaAvanceConexionAPP() {
  v_id_usuario = session_.idUsuarioApp;
  // goMovie comes through here too, without passing loadEntry; if no call is held, the unit menu
  // is shown instead.
  if (!verificaAvance_) return hostFailed();
  send(verificaAvance_, platform::envelopeVerificaConexion(v_id_usuario));
}

void Shell::completeHandlerVerificaAvance(const SoapAnswer& a) {
  verificaAvanceConexionResponseApp = platform::textOr(a.returnText());
  if (platform::isOne(a.returnText())) {
    // The path is read only now, after the check has succeeded, so rutaSWF must be set before the
    // check is sent.
    loadMovieSWF(rutaSWF);
  } else {
    hostFailed();
  }
}

void Shell::loadMovieSWF(const std::string& path) {
  // The old movie's sounds stop before it is unloaded, and the volume goes back to 1 so that the
  // next movie does not start at a level the last one left.
  if (platform::Mixer* m = mixer()) m->stopAll();
  emptyContainer();
  if (platform::Mixer* m = mixer()) m->setVolume(1);
  showLoadingCaption(true);
  // Without a movie service the expression is false and ends in hostFailed, just as a load that
  // could not start. The visit's watch goes along with the request as its owner.
  bool started = services_.movies &&
                 services_.movies->load(
                     path, [this](rt::MoviePtr movie) { loadComplete(std::move(movie)); },
                     [this](const std::string& message) { errorHandler(message); }, visit_.watch());
  if (!started) hostFailed();
}

void Shell::loadComplete(rt::MoviePtr movie) {
  if (!loader_) loader_ = std::make_shared<rt::MovieContainer>();
  // After goMovie the container is still attached, as it was only emptied, so it is added just
  // once. Index 1 puts it right above the root's first child and below the others.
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
  // Removed before the jump, so that no half-loaded or old movie lies over the unit menu.
  removeContainer();
  root_->gotoAndPlay(1, "unidad1");
}

void Shell::clearStageExtras() {
  rt::Stage* stage = root_->stage();
  if (!stage) return;
  while (stage->numChildren() > 1) stage->removeChildAt(stage->numChildren() - 1);
}

void Shell::emptyContainer() {
  // Leaves the container in the display list for the next page, where removeContainer detaches it
  // as well.
  if (loader_) loader_->unload();
}

void Shell::removeContainer() {
  if (!loader_) return;
  loader_->unload();
  // loader_ still holds the object after it is detached, so loadComplete can attach the same
  // container again.
  if (rt::Container* p = loader_->parent()) p->removeChild(loader_.get());
}

void Shell::goMovie(const std::string& tag) {
  // Moves from page to page without entering the load scene again: the old page is cleared first,
  // then the connection is checked with the call loadEntry made.
  clearStageExtras();
  emptyContainer();
  // Only a lesson page's tag becomes a path: no other text reaches the files.
  if (!isLessonPageTag(tag)) {
    rt::debugLine("goMovie", "refused tag " + tag);
    return hostFailed();
  }
  // The tag "L2P5" becomes "U1/L2P5" plus the package extension.
  rutaSWF = "U1/" + tag + rt::kPackageExtension;
  verificaAvanceConexionAPP();
}

void Shell::exitMovie(const std::string& tag) {
  clearStageExtras();
  removeContainer();
  avancePaginas(tag);
  // Loading a movie does not change targetMenu, so it still names the menu the child came from.
  // Entering that menu again asks for fresh module data, which brings the buttons up to date.
  if (targetMenu == "main")
    root_->gotoAndPlay(1, "main");
  else
    root_->gotoAndPlay(1, "unidad1");
}

void Shell::avancePaginas(const std::string& tag) {
  rt::debugLine("avancePaginas", tag);
  // Tags are kept in the order of leaving, repeats included.
  avancePaginasTags.push_back(tag);
}

// ------------------------------------------------------------------ start

rt::MoviePtr startShell(rt::PackageLoader& loader, rt::Stage& stage, std::string* error) {
  rt::LoadResult r = loader.loadNow(kShellPackage);
  if (!r) {
    // The reason is written only when the caller passed a string for it; a null result tells of
    // the failure either way.
    if (error) *error = r.error;
    return nullptr;
  }
  // A package that names no frame rate leaves the stage's own in force.
  if (const rt::Package* p = rt::packageOf(*r.movie); p && p->frameRate) stage.setFrameRate(*p->frameRate);
  rt::ClipPtr root = r.movie->rootPtr();
  root->name = "shell";
  // Index 0 is a rule to keep: clearStageExtras removes everything above the first child.
  stage.addChildAt(root, 0);
  // Comes after the root is on the stage, since the shell's scripts and handlers reach the stage
  // through root_->stage().
  rt::runPendingScripts(*root);
  return r.movie;
}

}  // namespace shell
