// The behaviours of the shell package's clips: state clips that rest on each
// frame, the menu buttons, the popups, the avatar chooser, the voice link and
// the medal message. Each reaches the shell of its movie when it acts.
#include <memory>

#include <nlohmann/json.hpp>

#include "kit/clip_helpers.h"
#include "kit/clip_kinds.h"
#include "kit/guard.h"
#include "kit/params.h"
#include "kit/retry_button.h"
#include "runtime/clip.h"
#include "runtime/debug.h"
#include "runtime/movie.h"
#include "runtime/stage.h"
#include "shell/shell.h"

namespace shell {

namespace {

using nlohmann::json;
using kit::childClip;
using kit::onChildClick;
using kit::onRestFrame;
using kit::restOnEveryFrame;

constexpr int kRetryCountdownEnd = 330;

// Looks the shell up from the object's movie at each call. The handlers below call it when they
// run, not when they are bound, and test the result for null before using it.
Shell* shellOf(const rt::DisplayObject& o) { return Shell::of(o.movie()); }

rt::Clip* asClipOrNull(rt::DisplayObject& o) { return o.asClip(); }

// ---- behaviours

void bindHand(rt::DisplayObject& o, rt::Movie&, const json&) {
  rt::Clip* c = asClipOrNull(o);
  if (!c) return;
  // A clip without the label "fin" is left as it was. The empty handler gives the frame no action
  // beyond the kit's own.
  if (auto fin = c->frameOfLabel("fin")) onRestFrame(*c, *fin, [](rt::Clip&) {});
}

// Checks the two values that bindMenuButton reads later. A kind outside the four words, or a row
// such as 0 or 9, is reported against its own field.
void readMenuButton(const rt::TableReader& r, const json& p) {
  r.requireObject(p, "");
  std::string k = r.requiredText(p, "kind", "");
  if (k != "lesson" && k != "quiz" && k != "pretest" && k != "unit") r.fail("kind", "must be lesson, quiz, pretest or unit");
  int n = r.requiredInteger(p, "n", "");
  if (n < 1 || n > 8) r.fail("n", "must be a row number from 1 to 8");
}

void bindMenuButton(rt::DisplayObject& o, rt::Movie&, const json& params) {
  rt::Clip* c = asClipOrNull(o);
  if (!c) return;
  restOnEveryFrame(*c);
  // The fallbacks "" and 0 are values readMenuButton refuses, so they cannot pass for a real
  // button. Both values are copied into the handler, which outlives this call.
  std::string kind = params.value("kind", "");
  int n = params.value("n", 0);
  // The click acts only on the frames that take one; the shell checks which.
  // Those frames also hold the hit area "btn_press", which gives the button
  // its pointer and pressed looks and the hand: the other frames are pictures.
  c->addEventListener(rt::EventType::Click, "pulsado", kit::guard(*c, [kind, n](rt::Clip& btn) {
                        // The frame is read at the click, not at binding: the same button can
                        // stand on different frames over time, and the shell decides by the
                        // current one.
                        if (Shell* s = shellOf(btn)) s->menuButtonClick(kind, n, btn.currentFrame());
                      }));
}

void bindLoginPopup(rt::DisplayObject& o, rt::Movie&, const json&) {
  rt::Clip* c = asClipOrNull(o);
  if (!c) return;
  // It only shows messages: the login button beside it stays in reach.
  c->mouseEnabled = false;
  c->mouseChildren = false;
  restOnEveryFrame(*c);
  // The text is read when the popup reaches frame 6, so respuesta_plataforma must hold the message
  // before the popup is sent there.
  onRestFrame(*c, 6, [](rt::Clip& popup) {
    Shell* s = shellOf(popup);
    // The cast gives null both for a missing child and for one that is not a text field; in either
    // case the popup opens without setting a text.
    auto* field = dynamic_cast<rt::TextField*>(popup.getChildByName("mensajePopup"));
    // Plain text: markup from the platform is shown as characters.
    if (s && field) field->setText(s->respuesta_plataforma);
  });
}

// A click of the clip's child that reaches the shell.
void onChildClickToShell(rt::Clip& clip, const std::string& child, const std::string& id, void (Shell::*op)()) {
  // The operation is a pointer to a member function, captured by value. The shell it acts on is
  // found only at the click, and without a shell the click does nothing.
  onChildClick(clip, child, id, [op](rt::Clip& self) {
    if (Shell* s = shellOf(self)) (s->*op)();
  });
}

// For popups whose closed state is frame 1 and that have nothing else to undo on closing. The
// platform box and the avatar chooser clean up first, so they bind their own close handlers.
void closeOnChildClick(rt::Clip& clip, const std::string& child) {
  onChildClick(clip, child, "closePopup", [](rt::Clip& self) { self.gotoAndStop(1); });
}

void bindMenuPopup(rt::DisplayObject& o, rt::Movie&, const json&) {
  rt::Clip* c = asClipOrNull(o);
  if (!c) return;
  restOnEveryFrame(*c);
  // Starts the countdown under the kit's retry method name. It enters at frame 2 because the
  // animation rests on frame 1; from there bindRetryAnimation's scripts take over.
  c->defineMethod(kit::kRetryMethod, kit::guard(*c, [](rt::Clip& popup) {
                    if (rt::Clip* anim = childClip(popup, "animacionReintentos")) anim->gotoAndPlay(2);
                  }));
  // The close button has the same name on frames 5 and 6 but another meaning: on 5 it quits, on 6
  // it ends the session through CierreSessionAPP. So each is bound on its own frame, with its own
  // id.
  onRestFrame(*c, 5, [](rt::Clip& popup) { onChildClickToShell(popup, "cerrar_btn", "salirApp", &Shell::quit); });
  onRestFrame(*c, 6, [](rt::Clip& popup) {
    onChildClickToShell(popup, "cerrar_btn", "cierreSesionApp", &Shell::CierreSessionAPP);
  });
}

void bindRetryAnimation(rt::DisplayObject& o, rt::Movie&, const json&) {
  rt::Clip* c = asClipOrNull(o);
  if (!c) return;
  // Only frame 1 rests here, unlike the clips that rest on every frame: once sent to frame 2, the
  // animation must run on by itself to the countdown's end.
  kit::restOn(*c, {1});
  c->addFrameScript(2, kit::guard(*c, [](rt::Clip& a) {
                      // The retry button is a sibling of this clip, so it is reached through the
                      // parent. A detached clip, or a parent without that button, skips the step
                      // and the countdown still runs.
                      if (!a.parent()) return;
                      if (rt::DisplayObject* btn = a.parent()->getChildByName("mc_btn_reintento"))
                        if (rt::Clip* b = btn->asClip()) b->gotoAndStop(2);
                    }));
  // The countdown ends on its frame 330, whatever the drawing adds after it.
  onRestFrame(*c, kRetryCountdownEnd, [](rt::Clip& a) {
    if (Shell* s = shellOf(a)) s->retryMenuRequest();
  });
}

void bindExitLogin(rt::DisplayObject& o, rt::Movie&, const json&) {
  rt::Clip* c = asClipOrNull(o);
  if (!c) return;
  restOnEveryFrame(*c);
  onRestFrame(*c, 2, [](rt::Clip& popup) {
    onChildClickToShell(popup, "bt_yes", "exitAPP", &Shell::quit);
    closeOnChildClick(popup, "bt_not");
  });
}

void bindExitMenu(rt::DisplayObject& o, rt::Movie&, const json&) {
  rt::Clip* c = asClipOrNull(o);
  if (!c) return;
  restOnEveryFrame(*c);
  // Frame 2 is the open state. "Yes" calls SalirConexionAPP here, while the login's popup quits;
  // "no" only returns to frame 1.
  onRestFrame(*c, 2, [](rt::Clip& popup) {
    onChildClickToShell(popup, "bt_yes", "exitHost", &Shell::SalirConexionAPP);
    closeOnChildClick(popup, "bt_not");
    // Runs each time the popup reaches its open frame, after both answers are bound, and not when
    // the popup is first set up.
    if (Shell* s = shellOf(popup)) s->openExitConfirmation();
  });
}

// The platform's message box: a text area made on showing, removed on close.
void bindPlatformBox(rt::DisplayObject& o, rt::Movie&, const json&) {
  rt::Clip* c = asClipOrNull(o);
  if (!c) return;
  restOnEveryFrame(*c);
  onRestFrame(*c, 2, [](rt::Clip& box) {
    Shell* s = shellOf(box);
    // Frame 2 can be reached again without a click on the close button. Removing the earlier area
    // first keeps a single child named "cajaTexto", the name by which the close handler finds it.
    if (rt::DisplayObject* old = box.getChildByName("cajaTexto")) box.removeChild(old);
    auto area = std::make_shared<rt::TextField>();
    area->name = "cajaTexto";
    // Centres the area on the box's origin: 300 wide from -150 reaches 150, and 120 high from -60
    // reaches 60. A change of size needs a matching change of position.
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
    // The area was added by code, so it is removed here before the box goes back to frame 1;
    // closeOnChildClick would only change the frame.
    onChildClick(box, "cerrar_btn", "closePopup", [](rt::Clip& b) {
      if (rt::DisplayObject* t = b.getChildByName("cajaTexto")) b.removeChild(t);
      b.gotoAndStop(1);
    });
  });
}

void bindSoundClip(rt::DisplayObject& o, rt::Movie&, const json&) {
  if (rt::Clip* c = asClipOrNull(o)) restOnEveryFrame(*c);
}

// The range matches the chooser's 40 avatars, as n is used directly as a frame number of
// "avatar_mc".
void readFixedAvatar(const rt::TableReader& r, const json& p) {
  r.requireObject(p, "");
  int n = r.requiredInteger(p, "n", "");
  if (n < 1 || n > 40) r.fail("n", "must be an avatar number from 1 to 40");
}

void bindFixedAvatar(rt::DisplayObject& o, rt::Movie&, const json& params) {
  rt::Clip* c = asClipOrNull(o);
  if (!c) return;
  int n = params.value("n", 1);
  o.buttonMode = true;
  onRestFrame(*c, 1, [n](rt::Clip& self) {
    if (rt::Clip* pic = childClip(self, "avatar_mc")) pic->gotoAndStop(n);
  });
}

// Sends "sonido1_btn" to "sonido6_btn" back to frame 1, passing over names the chooser lacks. It
// runs both on opening and on closing, so a sound clip started by a pick does not stay on a later
// frame.
void resetSounds(rt::Clip& chooser) {
  for (int k = 1; k <= 6; ++k)
    if (rt::Clip* snd = childClip(chooser, "sonido" + std::to_string(k) + "_btn")) snd->gotoAndStop(1);
}

void bindAvatarChooser(rt::DisplayObject& o, rt::Movie&, const json&) {
  rt::Clip* c = asClipOrNull(o);
  if (!c) return;
  restOnEveryFrame(*c);
  onRestFrame(*c, 2, [](rt::Clip& chooser) {
    onChildClick(chooser, "cerrar_btn", "closePopup", [](rt::Clip& ch) {
      resetSounds(ch);
      ch.gotoAndStop(1);
    });
    resetSounds(chooser);
    // The preview opens on the avatar chosen so far.
    if (Shell* s = shellOf(chooser))
      if (rt::Clip* preview = childClip(chooser, "avatar_mc")) preview->gotoAndStop(s->myAvatar);
    // The pictures are children of the chooser's open frame, so their clicks are bound on reaching
    // frame 2. Each handler copies its own n, since the loop variable is gone by the time of a
    // click.
    for (int n = 1; n <= 40; ++n) {
      char id[16];
      // The id is padded to two digits while the child's name is not: n = 7 gives the id
      // "avatar07" for the child "avatar7_btn".
      std::snprintf(id, sizeof id, "avatar%02d", n);
      onChildClick(chooser, "avatar" + std::to_string(n) + "_btn", id, [n](rt::Clip& ch) {
        if (Shell* s = shellOf(ch)) s->chooseAvatar(n);
        if (rt::Clip* preview = childClip(ch, "avatar_mc")) preview->gotoAndStop(n);
        // Forty avatars share six sounds in turn: avatar 6 gives 5 % 6 + 1 = 6, avatar 7 starts
        // again at 1, and avatar 40 gives 39 % 6 + 1 = 4.
        int k = ((n - 1) % 6) + 1;
        if (rt::Clip* snd = childClip(ch, "sonido" + std::to_string(k) + "_btn")) snd->gotoAndPlay(2);
      });
    }
  });
}

void bindVoiceLink(rt::DisplayObject& o, rt::Movie&, const json&) {
  rt::Clip* c = asClipOrNull(o);
  if (!c) return;
  restOnEveryFrame(*c);
  onRestFrame(*c, 2, [](rt::Clip& link) { onChildClickToShell(link, "btn_url_voz", "goURLVOZ", &Shell::goURLVOZ); });
}

void bindMedalMessage(rt::DisplayObject& o, rt::Movie&, const json&) {
  rt::Clip* c = asClipOrNull(o);
  if (!c) return;
  restOnEveryFrame(*c);
  // Silent: the spoken messages wait on their first frame for the next medal.
  onRestFrame(*c, 1, [](rt::Clip& msg) {
    for (int k = 1; k <= 3; ++k)
      if (rt::Clip* audio = childClip(msg, "audio" + std::to_string(k) + "_mc")) audio->gotoAndStop(1);
  });
  // Frame f plays the message numbered f - 1, because frame 1 is the silent state: frame 2 plays
  // "audio1_mc" and frame 4 plays "audio3_mc".
  for (int f = 2; f <= 4; ++f)
    onRestFrame(*c, f, [f](rt::Clip& msg) {
      if (rt::Clip* audio = childClip(msg, "audio" + std::to_string(f - 1) + "_mc")) audio->gotoAndPlay(2);
      // Sets the mixer's volume to 1 for the message. A shell can be without a mixer, so both
      // pointers are tested.
      if (Shell* s = shellOf(msg))
        if (platform::Mixer* m = s->mixer()) m->setVolume(1);
    });
}

}  // namespace

void registerShell(rt::BehaviourRegistry& registry, ShellServices& services) {
  // The engine factory keeps this pointer and uses it whenever a shell is made, so the services
  // must outlive the registry's use of the factory. Each call makes a new Shell for its movie.
  ShellServices* svc = &services;
  registry.registerEngine(kEngineKind, [svc](rt::Movie& movie, const json&) -> rt::EnginePtr {
    return std::make_shared<Shell>(movie, *svc);
  });
  kit::registerKit(registry);
  registry.registerBehaviour("shell.hand", bindHand);
  // Only the menu button and the fixed avatar read params, so only these two are registered with a
  // check.
  registry.registerBehaviour("shell.menuButton", bindMenuButton, kit::paramsCheck(readMenuButton));
  registry.registerBehaviour("shell.loginPopup", bindLoginPopup);
  registry.registerBehaviour("shell.menuPopup", bindMenuPopup);
  registry.registerBehaviour("shell.retryAnim", bindRetryAnimation);
  registry.registerBehaviour("shell.exitLogin", bindExitLogin);
  registry.registerBehaviour("shell.exitMenu", bindExitMenu);
  registry.registerBehaviour("shell.platformBox", bindPlatformBox);
  registry.registerBehaviour("shell.soundClip", bindSoundClip);
  registry.registerBehaviour("shell.fixedAvatar", bindFixedAvatar, kit::paramsCheck(readFixedAvatar));
  registry.registerBehaviour("shell.avatarChooser", bindAvatarChooser);
  registry.registerBehaviour("shell.voiceLink", bindVoiceLink);
  registry.registerBehaviour("shell.medalMessage", bindMedalMessage);
}

}  // namespace shell
