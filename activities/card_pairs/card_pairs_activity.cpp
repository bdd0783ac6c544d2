/*
 * Judges each try of the game from the page's fields and two members, open_ and inTry_. A click
 * enters through cardPresionado, which counts the card and starts its flip; the turned card then
 * reports to validarCartas, which marks a pair as matched or starts the delay clip. After a failed
 * try, delayEnded turns both cards back. The count inTry_ goes back to 0 only at a pair or at the
 * delay's end, so further clicks are refused until then.
 */
#include "activities/card_pairs/card_pairs_activity.h"

#include <nlohmann/json.hpp>

#include "kit/clip_helpers.h"
#include "player/page_player.h"
#include "runtime/clip.h"

namespace card_pairs {

namespace {

constexpr const char* kLock = "bloqueaCartas";
constexpr const char* kFlip = "movie_carta_mc";

}  // namespace

CardPairsActivity::CardPairsActivity(const player::ActivitySite& site, CardPairsTable table)
    : TableEngine(site, std::move(table)) {
  // Splits at the first comma: "listen,listen_01_mc" gives the key "listen" and the name
  // "listen_01_mc". An argument without a comma is ignored.
  defineOperation("validarCartas", [this](const std::string& arg) {
    auto comma = arg.find(',');
    if (comma != std::string::npos) validarCartas(arg.substr(0, comma), arg.substr(comma + 1));
  });
  defineOperation("goMovie", [this](const std::string& name) { turnFaceDown(name); });
  defineOperation("cartaOK", [this](const std::string& name) { cartaOK(name); });
}

void CardPairsActivity::frame(int frame) {
  rt::FieldStore& f = fields_;
  if (frame == table_.setUp) {
    for (const auto& [field, word] : table_.words) f.setText(field, word);
    f.setList("movies", {});
    for (const char* name : {"movie1", "movie2", "carta1", "carta2"}) f.setText(name, "");
    f.setNumber("contadorCartas", 0);
    // Holds the pairs found plus one, so it doubles as the frame of premios_mc: the first pair
    // shows frame 2, the sixth frame 7.
    f.setNumber("monedas", 1);
    // A lock that already has a value keeps it, while the fields above start over.
    if (!f.has(kLock)) f.setText(kLock, "false");
    open_ = true;
  }
  if (frame == table_.stop) {
    f.setText(kLock, "false");
    // Six pairs found on the way here: the page does not wait for a seventh.
    if (f.number("monedas") <= kPairs) main_.stop();
  }
}

// From here clicks and reports are refused until the set-up frame opens the game again.
void CardPairsActivity::leaving(player::Leaving) { open_ = false; }

bool CardPairsActivity::locked() const { return fields_.text(kLock) == "true"; }

bool CardPairsActivity::cardPresionado(rt::Clip& c) {
  if (!open_ || locked() || inTry_ >= 2 || c.currentFrame() != 1) return false;
  // turnFaceDown puts the card on frame 1 while its flip still plays "out", so the card's own
  // frame is not proof enough: the flip must be at rest too.
  rt::Clip* flip = kit::clipAt(c, kFlip);
  if (!flip || flip->isPlaying() || flip->currentFrame() != 1) return false;
  ++inTry_;
  flip->gotoAndPlay("in");
  return true;
}

// The empty result also tells card() that a name is not in the table.
std::string CardPairsActivity::keyFieldOf(const std::string& name) const {
  for (const auto& c : table_.cards)
    if (c.name == name) return c.keyField;
  return {};
}

void CardPairsActivity::validarCartas(const std::string& key, const std::string& name) {
  rt::FieldStore& f = fields_;
  if (!open_) return;
  if (f.text("carta1").empty()) f.setText("carta1", key);
  else f.setText("carta2", key);
  std::vector<std::string> movies = f.list("movies");
  movies.push_back(name);
  f.setList("movies", movies);
  double count = f.number("contadorCartas") + 1;
  f.setNumber("contadorCartas", count);
  if (count == 2) f.setText(kLock, "true");
  // After one card carta2 is still empty, so a key with text in it cannot match yet.
  if (f.text("carta1") == f.text("carta2")) {
    double monedas = f.number("monedas") + 1;
    f.setNumber("monedas", monedas);
    if (rt::Clip* meter = clip("premios_mc")) meter->gotoAndStop(static_cast<int>(monedas));
    cartaOK(movies.size() > 0 ? movies[0] : std::string());
    cartaOK(movies.size() > 1 ? movies[1] : std::string());
    f.setText("carta1", "");
    f.setText("carta2", "");
    f.setNumber("contadorCartas", 0);
    if (rt::Clip* s = clip("audio_bien_mc")) s->gotoAndPlay(2);
    f.setList("movies", {});
    f.setText(kLock, "false");
    inTry_ = 0;
    // The sixth pair makes monedas 7, above kPairs, and the page moves on.
    if (monedas > kPairs) main_.play();
  } else if (count == 2) {
    // The list is emptied below, so the two names move to the fields delayEnded reads.
    f.setText("movie1", movies[0]);
    f.setText("movie2", movies[1]);
    f.setText("carta1", "");
    f.setText("carta2", "");
    f.setNumber("contadorCartas", 0);
    f.setList("movies", {});
    if (rt::Clip* s = clip("audio_bad_mc")) s->gotoAndPlay(2);
    if (rt::Clip* o = clip("bloquea_mc")) o->gotoAndStop(2);
    if (rt::Clip* d = clip("movieCartas_mc")) d->gotoAndPlay("in");
    // The lock has to be off before the delay ends, because turnFaceDown does nothing while it is
    // on.
    f.setText(kLock, "false");
  }
}

void CardPairsActivity::turnFaceDown(const std::string& name) {
  if (locked()) return;
  rt::Clip* c = card(name);
  if (!c) return;
  c->gotoAndStop(1);
  if (rt::Clip* flip = kit::clipAt(*c, kFlip)) flip->gotoAndPlay("out");
}

void CardPairsActivity::cartaOK(const std::string& name) {
  if (rt::Clip* c = card(name)) c->gotoAndStop(3);
}

void CardPairsActivity::delayEnded() {
  rt::FieldStore& f = fields_;
  turnFaceDown(f.text("movie1"));
  turnFaceDown(f.text("movie2"));
  f.setList("movies", {});
  f.setText("movie1", "");
  f.setText("movie2", "");
  f.setNumber("contadorCartas", 0);
  if (rt::Clip* o = clip("bloquea_mc")) o->gotoAndStop(1);
  // Only now can a new try begin, with both cards sent back to frame 1.
  inTry_ = 0;
}

rt::Clip* CardPairsActivity::card(const std::string& name) const {
  if (keyFieldOf(name).empty()) return nullptr;  // only the twelve cards
  return clip(name);
}

rt::Clip* CardPairsActivity::clip(const std::string& name) const {
  return kit::clipOrSay(main_, name, "cartas");
}

}  // namespace card_pairs
