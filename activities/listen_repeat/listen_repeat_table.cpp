#include "activities/listen_repeat/listen_repeat_table.h"

#include <cmath>
#include <optional>

#include <nlohmann/json.hpp>

#include "activities/listen_repeat/listen_repeat_clips.h"
#include "player/cue_sheet.h"
#include "player/page_player.h"
#include "runtime/clip.h"
#include "runtime/debug.h"
#include "runtime/symbol.h"
#include "runtime/value.h"

namespace listen_repeat {

ListenRepeatTable readTable(const player::ActivitySite& site) {
  const rt::TableReader& r = site.reader;
  const nlohmann::json& t = site.table;
  std::string top = player::ActivitySite::field("");
  r.requireObject(t, top);
  r.keys(t, top, {"mouth", "blank", "words"});
  const int report = site.page.row().report;
  ListenRepeatTable out;
  out.mouth = r.requiredText(t, "mouth", top);
  out.blank = r.frameBetween(t, "blank", top, 3, report - 1);
  const nlohmann::json& words = r.list(t, "words", top);
  if (words.empty()) site.refuse("words", "a listen-and-repeat page says at least one word");
  int after = out.blank;
  for (std::size_t i = 0; i < words.size(); ++i) {
    std::string at = rt::TableReader::at("words", i);
    std::string f = player::ActivitySite::field(at);
    r.requireObject(words[i], f);
    r.keys(words[i], f, {"clip", "stop"});
    Word w;
    w.clip = r.requiredText(words[i], "clip", f);
    if (!site.places(w.clip)) site.refuse(at + ".clip", "the main timeline places no " + w.clip);
    w.stop = r.frameBetween(words[i], "stop", f, after + 1, report - 1);
    after = w.stop;
    out.words.push_back(w);
  }
  // A word clip closes the mouth the page speaks with.
  for (const rt::Symbol* word : site.placedOfKind(kWordClip)) {
    auto mouth = word->params->find("mouth");
    if (mouth != word->params->end() && mouth->is_string() && mouth->get<std::string>() != out.mouth)
      site.refuseClip(*word, "mouth", "mouth",
                      "the word closes " + mouth->get<std::string>() + ", the page speaks with " + out.mouth);
  }
  return out;
}

}  // namespace listen_repeat
