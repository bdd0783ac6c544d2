// The behaviours of the shell package's clips: state clips that rest on each
// frame, the menu buttons, the popups, the avatar chooser, the voice link and
// the medal message. Each reaches the shell of its movie when it acts.
#include <memory>

#include "runtime/clip.h"
#include "runtime/debug.h"
#include "runtime/movie.h"
#include "runtime/stage.h"
#include "shell/retry_button.h"
#include "shell/shell.h"

namespace shell {

namespace {

using nlohmann::json;
using Weak = std::weak_ptr<rt::DisplayObject>;

constexpr int kRetryCountdownEnd = 330;

// The clip behind a weak reference while it is still on show.
rt::Clip* live(const Weak& w) {
  auto p = w.lock();
  if (!p || p->destroyed()) return nullptr;
  return p->asClip();
}

Shell* shellOf(const rt::DisplayObject& o) { return Shell::of(o.movie()); }

// Every frame of the clip waits.
void restOnEveryFrame(rt::Clip& clip) {
  Weak self = clip.weak_from_this();
  for (int f = 1; f <= clip.totalFrames(); ++f)
    clip.addFrameScript(f, [self] {
      if (rt::Clip* c = live(self)) c->stop();
    });
}

// Adds to frame f's rest a step of its own.
void onFrame(rt::Clip& clip, int f, std::function<void(rt::Clip&)> fn) {
  Weak self = clip.weak_from_this();
  clip.addFrameScript(f, [self, fn = std::move(fn)] {
    rt::Clip* c = live(self);
    if (!c) return;
    c->stop();
    fn(*c);
  });
}

// Binds a click of a named child (on the frame shown now).
void onChildClick(rt::Clip& clip, const std::string& childName, const std::string& id, std::function<void()> fn) {
  rt::DisplayObject* child = clip.getChildByName(childName);
  if (!child) {
    rt::debugLine("shell", "no " + childName + " in " + clip.name);
    return;
  }
  child->addEventListener(rt::EventType::Click, id, [fn = std::move(fn)](rt::Event&) { fn(); });
}

rt::Clip* childClip(rt::Clip& clip, const std::string& name) {
  rt::DisplayObject* o = clip.getChildByName(name);
  return o ? o->asClip() : nullptr;
}

rt::Clip* asClipOrNull(rt::DisplayObject& o) { return o.asClip(); }

// ---- behaviours

void bindRest(rt::DisplayObject& o, rt::Movie&, const json&) {
  if (rt::Clip* c = asClipOrNull(o)) restOnEveryFrame(*c);
}

void bindHand(rt::DisplayObject& o, rt::Movie&, const json&) {
  rt::Clip* c = asClipOrNull(o);
  if (!c) return;
  if (auto fin = c->frameOfLabel("fin")) onFrame(*c, *fin, [](rt::Clip&) {});
}

std::string checkMenuButton(const json& p) {
  if (!p.is_object() || !p.contains("kind") || !p["kind"].is_string()) return "needs a kind (lesson, quiz, pretest, unit)";
  std::string k = p["kind"].get<std::string>();
  if (k != "lesson" && k != "quiz" && k != "pretest" && k != "unit") return "kind must be lesson, quiz, pretest or unit";
  if (!p.contains("n") || !p["n"].is_number_integer() || p["n"].get<int>() < 1 || p["n"].get<int>() > 8)
    return "needs a row number n from 1 to 8";
  return {};
}

void bindMenuButton(rt::DisplayObject& o, rt::Movie&, const json& params) {
  rt::Clip* c = asClipOrNull(o);
  if (!c) return;
  restOnEveryFrame(*c);
  std::string kind = params.value("kind", "");
  int n = params.value("n", 0);
  Weak self = c->weak_from_this();
  rt::DisplayObject* press = c->getChildByName("btn_press");
  rt::DisplayObject* target = press ? press : c;
  // The click acts only on the frames that take one; the shell checks which.
  target->addEventListener(rt::EventType::Click, "pulsado", [self, kind, n](rt::Event&) {
    rt::Clip* btn = live(self);
    if (!btn) return;
    if (Shell* s = shellOf(*btn)) s->menuButtonClick(kind, n, btn->currentFrame());
  });
}

void bindLoginPopup(rt::DisplayObject& o, rt::Movie&, const json&) {
  rt::Clip* c = asClipOrNull(o);
  if (!c) return;
  // It only shows messages: the login button beside it stays in reach.
  c->mouseEnabled = false;
  c->mouseChildren = false;
  restOnEveryFrame(*c);
  onFrame(*c, 6, [](rt::Clip& popup) {
    Shell* s = shellOf(popup);
    auto* field = dynamic_cast<rt::TextField*>(popup.getChildByName("mensajePopup"));
    // Plain text: markup from the platform is shown as characters.
    if (s && field) field->setText(s->respuesta_plataforma);
  });
}

void bindMenuPopup(rt::DisplayObject& o, rt::Movie&, const json&) {
  rt::Clip* c = asClipOrNull(o);
  if (!c) return;
  restOnEveryFrame(*c);
  Weak self = c->weak_from_this();
  c->defineMethod(kRetryMethod, [self](const std::string&) {
    rt::Clip* popup = live(self);
    if (!popup) return;
    if (rt::Clip* anim = childClip(*popup, "animacionReintentos")) anim->gotoAndPlay(2);
  });
  onFrame(*c, 5, [](rt::Clip& popup) {
    Weak w = popup.weak_from_this();
    onChildClick(popup, "cerrar_btn", "salirApp", [w] {
      if (rt::Clip* p = live(w))
        if (Shell* s = shellOf(*p)) s->quit();
    });
  });
  onFrame(*c, 6, [](rt::Clip& popup) {
    Weak w = popup.weak_from_this();
    onChildClick(popup, "cerrar_btn", "cierreSesionApp", [w] {
      if (rt::Clip* p = live(w))
        if (Shell* s = shellOf(*p)) s->CierreSessionAPP();
    });
  });
}

void bindRetryAnimation(rt::DisplayObject& o, rt::Movie&, const json&) {
  rt::Clip* c = asClipOrNull(o);
  if (!c) return;
  Weak self = c->weak_from_this();
  c->addFrameScript(1, [self] {
    if (rt::Clip* a = live(self)) a->stop();
  });
  c->addFrameScript(2, [self] {
    rt::Clip* a = live(self);
    if (!a || !a->parent()) return;
    if (rt::DisplayObject* btn = a->parent()->getChildByName("mc_btn_reintento"))
      if (rt::Clip* b = btn->asClip()) b->gotoAndStop(2);
  });
  // The countdown ends on its frame 330, whatever the drawing adds after it.
  c->addFrameScript(kRetryCountdownEnd, [self] {
    rt::Clip* a = live(self);
    if (!a) return;
    a->stop();
    if (Shell* s = shellOf(*a)) s->retryMenuRequest();
  });
}

void bindExitLogin(rt::DisplayObject& o, rt::Movie&, const json&) {
  rt::Clip* c = asClipOrNull(o);
  if (!c) return;
  restOnEveryFrame(*c);
  onFrame(*c, 2, [](rt::Clip& popup) {
    Weak w = popup.weak_from_this();
    onChildClick(popup, "bt_yes", "exitAPP", [w] {
      if (rt::Clip* p = live(w))
        if (Shell* s = shellOf(*p)) s->quit();
    });
    onChildClick(popup, "bt_not", "closePopup", [w] {
      if (rt::Clip* p = live(w)) p->gotoAndStop(1);
    });
  });
}

void bindExitMenu(rt::DisplayObject& o, rt::Movie&, const json&) {
  rt::Clip* c = asClipOrNull(o);
  if (!c) return;
  restOnEveryFrame(*c);
  onFrame(*c, 2, [](rt::Clip& popup) {
    Weak w = popup.weak_from_this();
    onChildClick(popup, "bt_yes", "exitHost", [w] {
      if (rt::Clip* p = live(w))
        if (Shell* s = shellOf(*p)) s->SalirConexionAPP();
    });
    onChildClick(popup, "bt_not", "closePopup", [w] {
      if (rt::Clip* p = live(w)) p->gotoAndStop(1);
    });
    if (Shell* s = shellOf(popup)) s->openExitConfirmation();
  });
}

// The platform's message box: a text area made on showing, removed on close.
void bindPlatformBox(rt::DisplayObject& o, rt::Movie&, const json&) {
  rt::Clip* c = asClipOrNull(o);
  if (!c) return;
  restOnEveryFrame(*c);
  onFrame(*c, 2, [](rt::Clip& box) {
    Shell* s = shellOf(box);
    if (rt::DisplayObject* old = box.getChildByName("cajaTexto")) box.removeChild(old);
    auto area = std::make_shared<rt::TextField>();
    area->name = "cajaTexto";
    area->setX(-150);
    area->setY(-60);
    area->width = 300;
    area->height = 120;
    area->wordWrap = true;
    area->multiline = true;
    area->selectable = false;
    box.addChild(area);
    // HTML through the renderer's whitelist: no link is followed, no image loaded.
    area->setHtmlText(s ? s->respuesta_plataforma : std::string());
    Weak w = box.weak_from_this();
    onChildClick(box, "cerrar_btn", "closePopup", [w] {
      rt::Clip* b = live(w);
      if (!b) return;
      if (rt::DisplayObject* t = b->getChildByName("cajaTexto")) b->removeChild(t);
      b->gotoAndStop(1);
    });
  });
}

void bindSoundClip(rt::DisplayObject& o, rt::Movie&, const json&) {
  if (rt::Clip* c = asClipOrNull(o)) restOnEveryFrame(*c);
}

std::string checkFixedAvatar(const json& p) {
  if (!p.is_object() || !p.contains("n") || !p["n"].is_number_integer() || p["n"].get<int>() < 1 || p["n"].get<int>() > 40)
    return "needs an avatar number n from 1 to 40";
  return {};
}

void bindFixedAvatar(rt::DisplayObject& o, rt::Movie&, const json& params) {
  rt::Clip* c = asClipOrNull(o);
  if (!c) return;
  int n = params.value("n", 1);
  o.buttonMode = true;
  onFrame(*c, 1, [n](rt::Clip& self) {
    if (rt::Clip* pic = childClip(self, "avatar_mc")) pic->gotoAndStop(n);
  });
}

void bindAvatarChooser(rt::DisplayObject& o, rt::Movie&, const json&) {
  rt::Clip* c = asClipOrNull(o);
  if (!c) return;
  restOnEveryFrame(*c);
  onFrame(*c, 2, [](rt::Clip& chooser) {
    Weak w = chooser.weak_from_this();
    onChildClick(chooser, "cerrar_btn", "closePopup", [w] {
      rt::Clip* ch = live(w);
      if (!ch) return;
      for (int k = 1; k <= 6; ++k)
        if (rt::Clip* snd = childClip(*ch, "sonido" + std::to_string(k) + "_btn")) snd->gotoAndStop(1);
      ch->gotoAndStop(1);
    });
    for (int k = 1; k <= 6; ++k)
      if (rt::Clip* snd = childClip(chooser, "sonido" + std::to_string(k) + "_btn")) snd->gotoAndStop(1);
    // The preview opens on the avatar chosen so far.
    if (Shell* s = shellOf(chooser))
      if (rt::Clip* preview = childClip(chooser, "avatar_mc")) preview->gotoAndStop(s->myAvatar);
    for (int n = 1; n <= 40; ++n) {
      char id[16];
      std::snprintf(id, sizeof id, "avatar%02d", n);
      onChildClick(chooser, "avatar" + std::to_string(n) + "_btn", id, [w, n] {
        rt::Clip* ch = live(w);
        if (!ch) return;
        if (Shell* s = shellOf(*ch)) s->chooseAvatar(n);
        if (rt::Clip* preview = childClip(*ch, "avatar_mc")) preview->gotoAndStop(n);
        int k = ((n - 1) % 6) + 1;
        if (rt::Clip* snd = childClip(*ch, "sonido" + std::to_string(k) + "_btn")) snd->gotoAndPlay(2);
      });
    }
  });
}

void bindVoiceLink(rt::DisplayObject& o, rt::Movie&, const json&) {
  rt::Clip* c = asClipOrNull(o);
  if (!c) return;
  restOnEveryFrame(*c);
  onFrame(*c, 2, [](rt::Clip& link) {
    Weak w = link.weak_from_this();
    onChildClick(link, "btn_url_voz", "goURLVOZ", [w] {
      if (rt::Clip* l = live(w))
        if (Shell* s = shellOf(*l)) s->goURLVOZ();
    });
  });
}

void bindMedalMessage(rt::DisplayObject& o, rt::Movie&, const json&) {
  rt::Clip* c = asClipOrNull(o);
  if (!c) return;
  restOnEveryFrame(*c);
  // Silent: the spoken messages wait on their first frame for the next medal.
  onFrame(*c, 1, [](rt::Clip& msg) {
    for (int k = 1; k <= 3; ++k)
      if (rt::Clip* audio = childClip(msg, "audio" + std::to_string(k) + "_mc")) audio->gotoAndStop(1);
  });
  for (int f = 2; f <= 4; ++f)
    onFrame(*c, f, [f](rt::Clip& msg) {
      if (rt::Clip* audio = childClip(msg, "audio" + std::to_string(f - 1) + "_mc")) audio->gotoAndPlay(2);
      if (Shell* s = shellOf(msg))
        if (platform::Mixer* m = s->mixer()) m->setVolume(1);
    });
}

}  // namespace

void registerShell(rt::BehaviourRegistry& registry, ShellServices& services) {
  ShellServices* svc = &services;
  registry.registerEngine(kEngineKind, [svc](rt::Movie& movie, const json&) -> rt::EnginePtr {
    return std::make_shared<Shell>(movie, *svc);
  });
  registerRetryButton(registry);
  registry.registerBehaviour("shell.rest", bindRest);
  registry.registerBehaviour("shell.hand", bindHand);
  registry.registerBehaviour("shell.menuButton", bindMenuButton, checkMenuButton);
  registry.registerBehaviour("shell.loginPopup", bindLoginPopup);
  registry.registerBehaviour("shell.menuPopup", bindMenuPopup);
  registry.registerBehaviour("shell.retryAnim", bindRetryAnimation);
  registry.registerBehaviour("shell.exitLogin", bindExitLogin);
  registry.registerBehaviour("shell.exitMenu", bindExitMenu);
  registry.registerBehaviour("shell.platformBox", bindPlatformBox);
  registry.registerBehaviour("shell.soundClip", bindSoundClip);
  registry.registerBehaviour("shell.fixedAvatar", bindFixedAvatar, checkFixedAvatar);
  registry.registerBehaviour("shell.avatarChooser", bindAvatarChooser);
  registry.registerBehaviour("shell.voiceLink", bindVoiceLink);
  registry.registerBehaviour("shell.medalMessage", bindMedalMessage);
}

}  // namespace shell
