/*
 * Reads a page's words into a table whose frames rise from the blank frame towards the report
 * frame, and refuses word clips that close another mouth.
 */
#include "activities/listen_repeat/listen_repeat_table.h"

#include <nlohmann/json.hpp>

#include "activities/listen_repeat/listen_repeat_clips.h"
#include "player/page_player.h"
#include "runtime/symbol.h"

namespace listen_repeat {

ListenRepeatTable readTable(const player::ActivitySite& site) {
  const rt::TableObject t = site.tableObject({"mouth", "blank", "words"});
  const int report = site.page.row().report;
  ListenRepeatTable out;
  out.mouth = t.requiredText("mouth");
  out.blank = t.frameBetween("blank", 3, report - 1);
  const rt::TableList words = t.list("words");
  if (words.empty()) words.fail("a listen-and-repeat page says at least one word");
  // Each stop is looked for after the one before it: with blank 2224 the first starts at 2225, and
  // after a stop of 2244 the next starts at 2245. No two words can then share a stop.
  int after = out.blank;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const rt::TableObject o = words.object(i, {"clip", "stop"});
    Word w;
    w.clip = o.requiredText("clip");
    site.requirePlaced(w.clip, o.fieldOf("clip"));
    w.stop = o.frameBetween("stop", after + 1, report - 1);
    after = w.stop;
    out.words.push_back(w);
  }
  // A word clip closes the mouth the page speaks with.
  for (const rt::Symbol* word : site.placedOfKind(kWordClip)) {
    // A missing or non-text mouth is passed over here, since the word clip's own parameter reader
    // requires it as text.
    auto mouth = word->params->find("mouth");
    if (mouth != word->params->end() && mouth->is_string() && mouth->get<std::string>() != out.mouth)
      site.refuseClip(*word, "mouth", "mouth",
                      "the word closes " + mouth->get<std::string>() + ", the page speaks with " + out.mouth);
  }
  return out;
}

}  // namespace listen_repeat
