#pragma once
// The shell: the application's main timeline (content/shell.json, engine kind
// "shell"). It logs the child in against the learning platform, shows the
// main menu and the unit menu as the platform's module data says, keeps the
// session state that loaded movies read, and hosts every other movie (scene
// "LOAD"), for which it is the platform::Host.
//
// Timeline: opening frames 1-305 (scene "intro"), the login frame 306 (scene
// "login"), the main menu 307-336 (entry script 308, rests on 336), the unit
// menu 337-451 ("unidad1"), the movie host 452 ("LOAD").
//
// Wiring (app/main.cpp):
//   platform::Context ctx{...};               // http, clock, calendar, mixer, stage
//   shell::ShellServices services{&ctx, &browser, [&]{ app.requestExit(); }, &movieLoader};
//   shell::registerShell(rt::BehaviourRegistry::global(), services);
//   // ...the other subsystems register with the same ctx: ctx.host becomes the shell...
//   rt::MoviePtr shellMovie = shell::startShell(shellLoader, stage);
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/platform_call.h"
#include "platform/platform_client.h"
#include "platform/records.h"
#include "runtime/lifetime.h"
#include "runtime/movie.h"
#include "runtime/package.h"

namespace rt {
class BrowserOpener;
class Stage;
}  // namespace rt

namespace shell {

inline constexpr const char* kEngineKind = "shell";
inline constexpr const char* kShellPackage = "shell";

// Shell frame numbers of the scripted frames.
inline constexpr int kFrameLogin = 306;
inline constexpr int kFrameMainEntry = 308;
inline constexpr int kFrameMainRest = 336;
inline constexpr int kFrameUnitEntry = 337;
inline constexpr int kFrameUnitSort = 351;
inline constexpr int kFrameUnitRow1 = 401;
inline constexpr int kFrameUnitMedal = 451;
inline constexpr int kFrameLoad = 452;

// Module codes built into the course.
inline constexpr const char* kPretestCode = "Level 1_u1_pretest1";
inline constexpr const char* kLoginModuleCode = "Level 1_u1_l1";
std::string lessonCode(int n);  // "Level 1_u1_l1".."Level 1_u1_l8"
std::string quizCode(int n);    // "Level 1_u1_test1".."Level 1_u1_test8"

// The not-registered message of the directory's "0".
inline constexpr const char* kNotRegisteredText =
    "Atenci\xC3\xB3n:\nUsuario no registrado en Plataforma, contacta a tu docente.";

// What the shell needs of the application.
struct ShellServices {
  platform::Context* context = nullptr;   // http, clock, mixer, stage; its host becomes the shell
  rt::BrowserOpener* browser = nullptr;   // the voice link
  std::function<void()> exit;             // ends the application
  rt::PackageLoader* movies = nullptr;    // loads the movies the shell hosts
};

// One lesson's or quiz's row entry, picked out of the unit's module answer.
struct RowEntry {
  platform::ModuleRecord module;
  std::string pasos;        // the StepList text ("0" when the module has none)
  unsigned totalPasos = 0;  // its count
};

class Shell : public platform::Host, public rt::Engine {
 public:
  Shell(rt::Movie& movie, ShellServices& services);
  ~Shell() override;
  Shell(const Shell&) = delete;
  Shell& operator=(const Shell&) = delete;

  // The shell of a movie built from the shell's package, or nullptr.
  static Shell* of(const rt::Movie* movie);

  // platform::Host
  platform::SessionState& session() override { return session_; }
  void goMovie(const std::string& tag) override;
  void exitMovie(const std::string& tag) override;
  void avancePaginas(const std::string& tag) override;

  rt::Clip& timeline() const { return *root_; }
  rt::Movie& movie() const { return movie_; }

  // ---- fields of the shell (the names the course gives them)
  std::string targetMenu;
  unsigned reintentos = 1;
  int myAvatar = 1;
  std::string urlSoapServerIxo;
  std::string urlIxoSoap;
  std::string v_usuario, v_clave, v_codigo_curso;
  std::string v_id_usuario;
  std::string v_cod_moduloApp;
  platform::Value v_cursar_moduloApp, v_modulo_cursadoApp, v_modulo_aprobadoApp;
  std::string respuesta_plataforma;
  platform::Value validaAPK, mensajeAPK;
  std::string nombreApellidoAPK, colegioAPK;
  platform::Value v_mensajeAPK, v_vozAPK;
  std::string v_contenido_mensajeAPK, v_voz_urlAPK;
  // Positions 0 to 3 of the latest UnitRecord.
  platform::Value v_cursoAPK, v_id_unidadAPK, v_unidad_libreAPK, v_cursar_unidadAPK;
  std::string v_modulo;
  std::string rutaSWF;
  std::string verificaAvanceConexionResponseApp;
  // Unit menu: the answer's modules in answer order, the row tables, passed flags.
  std::vector<platform::ModuleRecord> modulosAPK;
  std::array<std::optional<RowEntry>, 8> lecciones, evaluaciones;
  std::array<int, 8> totalLecciones{}, totalEvaluaciones{};
  int sumaLecciones = 0, sumaEvaluaciones = 0;
  // Tags reported through avancePaginas (nothing reads them; kept for the developer).
  std::vector<std::string> avancePaginasTags;

  // ---- operations (clicks and answers reach these; tests may call them)
  void pressBtn();
  void validaLogin();
  void CierreSessionAPP();
  void obtieneDatosModuloPretestAPP();
  void obtieneDatosModuloLecciones();
  void showPopup();
  void showAvatar();
  void chooseAvatar(int n);
  void goURLVOZ();
  void goMenu();
  void exitHost();
  // The end of a retry countdown: the current menu's module request again.
  void retryMenuRequest();
  // A menu button's click on the frame it shows now.
  void menuButtonClick(const std::string& kind, int n, int frame);
  // The menus' exit confirmation: opened (frame 2), yes.
  void openExitConfirmation();
  void SalirConexionAPP();
  void quit();

  // The current scene's popMensajes to a frame (1 hides it).
  void showMessage(int frame);
  // The busy indicator of the current scene idle.
  void setIdle();
  void idleWithMessage(int frame);

  platform::Mixer* mixer() const;

 private:
  using Call = platform::PlatformCall;
  // A call to the endpoint whose outcomes the shell handles.
  Call makeCall(const std::string& endpoint, const platform::HandlerIds& ids, platform::Outcomes outcomes);
  // Sent within this visit of the scene: answers that arrive after the visit
  // has ended are ignored.
  bool send(Call& call, const std::string& body) { return call.send(body, visit_.watch()); }
  void newVisit() { visit_.renew(); }
  Call directorioCall();
  Call cierreCall();
  Call moduleCall(const platform::HandlerIds& ids, std::function<void(const platform::SoapAnswer&)> answered);
  // The login screen's busy indicator off and a message shown.
  void loginFailed(int message);
  // Whether Enter in a login field acts now.
  bool enterActs() const;

  // Frame scripts.
  void loginFrame();
  void mainEntry();
  void unitEntry();
  void unitSort();
  void unitRow(int n);
  void unitMedal();
  void loadEntry();

  // Login chain.
  void validaUrlUsuario();
  void completeHandlerUrlUsuario(const platform::SoapAnswer& a);
  void ioErrorHandlerUrlUsuario();
  void validaDatosLogin();
  void completeHandlerLogin(const platform::SoapAnswer& a);
  void verificaConexionAPP();
  void completeHandlerVerifica(const platform::SoapAnswer& a);
  void completeHandlerCierreSession(const platform::SoapAnswer& a);
  void countedFailure();

  // Menus.
  void sendModuleRequest(Call& call, const std::string& code);
  platform::UnitRecord takeUnitAnswer(const platform::SoapAnswer& a);
  void completeHandlerDatosModulo(const platform::SoapAnswer& a);
  void completeHandlerDatosModuloLecciones(const platform::SoapAnswer& a);
  void closeMainButtons();
  void showGreeting();

  // Host.
  void verificaAvanceConexionAPP();
  void completeHandlerVerificaAvance(const platform::SoapAnswer& a);
  void loadMovieSWF(const std::string& path);
  void loadComplete(rt::MoviePtr movie);
  void showLoadingCaption(bool on);
  void errorHandler(const std::string& message);
  void hostFailed();
  void clearStageExtras();
  void emptyContainer();
  void removeContainer();

  rt::DisplayObject* child(const std::string& name) const;
  rt::Clip* clip(const std::string& name) const;
  void goFrame(const std::string& path, int frame);

  rt::Movie& movie_;
  rt::Clip* root_;
  ShellServices& services_;
  platform::SessionState session_;
  std::unique_ptr<platform::PlatformClient> client_;
  rt::Lifetime visit_;
  Call directorio_, login_, verifica_, cierre_, datosModulo_, datosLecciones_, verificaAvance_, salir_;
  // Exit requests sent from an earlier showing of the menus' exit question.
  std::vector<Call> salirEnviados_;
  std::shared_ptr<rt::MovieContainer> loader_;
  std::string contenidoMensajeLogin_;  // the platform message as the login gave it
};

// Registers the engine "shell", the behaviours of its package and the shared
// retry button. The services must outlive every shell the registry makes.
void registerShell(rt::BehaviourRegistry& registry, ShellServices& services);

// Loads the shell's package and puts its timeline at the bottom of the stage,
// named "shell"; the opening frames start playing. The package's frame rate
// becomes the stage's. Returns nullptr (with the reason) when it cannot load.
rt::MoviePtr startShell(rt::PackageLoader& loader, rt::Stage& stage, std::string* error = nullptr);

}  // namespace shell
