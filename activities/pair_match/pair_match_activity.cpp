/*
 * Runs the matching on fields of the page's main timeline: a pick writes its key into a slot, the
 * pair rule reads both slots back, and the marks show what is still held. The phase opens at the
 * set-up frame and closes once the page passes its stop or is left; it decides whether picks are
 * stored and whether the page may be played on. Emptying the slots also forgets the held clips and
 * puts the marks to rest, so these stay in step.
 */
#include "activities/pair_match/pair_match_activity.h"

#include <vector>

#include "kit/clip_helpers.h"
#include "player/page_player.h"
#include "runtime/clip.h"

namespace pair_match {

namespace {

constexpr const char* kSlots = "respuestas";
constexpr const char* kMade = "vector";
constexpr const char* kTotal = "total";
constexpr const char* kWrongSound = "audio_nok_mc";

std::string cloudOf(int pair) { return "nube" + std::to_string(pair); }
std::string pictureOf(int pair) { return "btn" + std::to_string(pair) + "_mc"; }

}  // namespace

PairMatchActivity::PairMatchActivity(const player::ActivitySite& site, PairMatchTable table)
    : TableEngine(site, std::move(table)) {
  defineOperation("validar", [this](const std::string&) { validar(); });
}

void PairMatchActivity::frame(int frame) {
  if (frame == table_.setUpFrame()) setUp();
  if (frame == table_.stopFrame() && phase_ == Phase::Open &&
      fields_.number(kTotal) < table_.pairs)
    main_.stop();
  // Strictly after the stop, so picks still count while the page stands on it. The phase changes
  // before showHeld, which reads it to put both marks to rest.
  if (frame > table_.stopFrame() && phase_ == Phase::Open) {
    phase_ = Phase::Past;
    showHeld();
  }
}

void PairMatchActivity::leaving(player::Leaving) { phase_ = Phase::Past; }

// Entering the set-up frame again starts the matching over, with no pair made and nothing held.
void PairMatchActivity::setUp() {
  rt::FieldStore& f = fields_;
  for (int k = 1; k <= table_.pairs; ++k) {
    f.setText(table_.promptField(k), pairKey(k));
    f.setText(table_.pictureField(k), pairKey(k));
  }
  f.setNumber(kTotal, 0);
  emptySlots();
  f.setList(kMade, std::vector<std::string>(static_cast<std::size_t>(table_.pairs), "0"));
  phase_ = Phase::Open;
}

void PairMatchActivity::emptySlots() {
  fields_.setList(kSlots, std::vector<std::string>(static_cast<std::size_t>(table_.pairs)));
  heldPrompt_.reset();
  heldPicture_.reset();
  showHeld();
}

void PairMatchActivity::showHeld() {
  std::vector<std::string> slots = fields_.list(kSlots);
  // Guarantees both entries exist whatever the field holds; an added entry is empty and so reads
  // as nothing held.
  slots.resize(2);
  auto show = [&](const char* markName, const std::weak_ptr<rt::DisplayObject>& held, const std::string& slot) {
    rt::Clip* mark = kit::childClip(main_, markName);
    if (!mark) return;
    mark->mouseEnabled = false;  // the pick beneath it takes the touches
    // The clip is held weakly: if it has been destroyed, lock() gives null and the mark rests.
    std::shared_ptr<rt::DisplayObject> over = held.lock();
    if (phase_ == Phase::Open && over && !slot.empty()) {
      mark->setX(over->x());
      mark->setY(over->y());
      mark->gotoAndStop(2);
    } else {
      mark->gotoAndStop(1);
    }
  };
  show(kPromptMark, heldPrompt_, slots[0]);
  show(kPictureMark, heldPicture_, slots[1]);
}

bool PairMatchActivity::presionado(Side side, int pair, rt::DisplayObject* touched) {
  if (pair < 1 || pair > table_.pairs) return false;
  if (phase_ != Phase::Open) return phase_ == Phase::Past && side == Side::Prompt;
  rt::FieldStore& f = fields_;
  std::vector<std::string> slots = f.list(kSlots);
  slots.resize(static_cast<std::size_t>(table_.pairs));
  // Without a touched clip the pick still fills its slot, but no mark is shown for it.
  std::weak_ptr<rt::DisplayObject> held = touched ? touched->weak_from_this() : std::weak_ptr<rt::DisplayObject>{};
  if (side == Side::Prompt) {
    slots[0] = f.text(table_.promptField(pair));
    heldPrompt_ = held;
  } else {
    slots[1] = f.text(table_.pictureField(pair));
    heldPicture_ = held;
  }
  // The slots are stored first because showHeld and validar read them from the field, not from
  // this vector. A first pick gets its mark here; a second one makes validar empty both slots,
  // which clears the marks again.
  f.setList(kSlots, slots);
  showHeld();
  validar();
  return side == Side::Prompt;
}

bool PairMatchActivity::cloudPresionado() {
  if (phase_ == Phase::Open) validar();
  return phase_ != Phase::BeforeSetUp;
}

void PairMatchActivity::validar() {
  if (phase_ == Phase::BeforeSetUp) return;
  rt::FieldStore& f = fields_;
  std::vector<std::string> slots = f.list(kSlots);
  slots.resize(2);
  std::vector<std::string> made = f.list(kMade);
  made.resize(static_cast<std::size_t>(table_.pairs), "0");
  const std::string& prompt = slots[0];
  const std::string& picture = slots[1];
  // A lone pick meets neither test below and keeps waiting. Prompt "dos" with picture "cinco"
  // passes k = 1 and is wrong at k = 2. Equality is tested first, since equal keys would also
  // satisfy the second test.
  for (int k = 1; k <= table_.pairs; ++k) {
    const std::string& key = pairKey(k);
    if (prompt == key && picture == key) {
      start(cloudOf(k));
      if (rt::Clip* btn = clip(pictureOf(k))) btn->gotoAndStop(2);
      // Making the same pair again sets the same entry, so the total counts different pairs only.
      made[static_cast<std::size_t>(k - 1)] = "1";
      f.setList(kMade, made);
      emptySlots();
      break;
    }
    if ((prompt == key && !picture.empty()) || (!prompt.empty() && picture == key)) {
      start(kWrongSound);
      emptySlots();
      // The local slots still hold both keys after the field is emptied; without leaving the loop,
      // "dos" and "cinco" would play the wrong-pair sound again at k = 5.
      break;
    }
  }
  int total = 0;
  for (const std::string& m : made) total += m == "1" ? 1 : 0;
  f.setNumber(kTotal, total);
  // Only while the page stands at or before its stop: later, playing it would
  // carry it past its report frame before the platform's answer.
  if (total >= table_.pairs && phase_ == Phase::Open) main_.play();
}

void PairMatchActivity::start(const std::string& name) {
  if (rt::Clip* c = clip(name)) c->gotoAndPlay("in");
}

rt::Clip* PairMatchActivity::clip(const std::string& name) const {
  return kit::clipOrSay(main_, name, "validar");
}

}  // namespace pair_match
