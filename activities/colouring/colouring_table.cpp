#include "activities/colouring/colouring_table.h"

#include <nlohmann/json.hpp>

#include "activities/colouring/colouring_clips.h"
#include "player/page_player.h"
#include "runtime/clip.h"

namespace colouring {

using nlohmann::json;
using rt::TableReader;

ColouringTable readTable(const player::ActivitySite& site) {
  const TableReader& r = site.reader;
  const json& t = site.table;
  std::string top = player::ActivitySite::field("");
  r.requireObject(t, top);
  r.keys(t, top, {"flagFrame", "waitFrame", "starts"});
  ColouringTable out;
  int last = site.page.row().report - 1;
  out.flagFrame = r.frameBetween(t, "flagFrame", top, 3, last);
  out.waitFrame = r.frameBetween(t, "waitFrame", top, out.flagFrame + 1, last);
  auto final = site.root().frameOfLabel(kFinalLabel);
  if (!final || *final <= out.waitFrame || *final > last)
    site.refuse("", "the main timeline must label \"final\" between the wait frame and the report frame");
  if (const json* starts = r.optionalList(t, "starts", top)) {
    for (std::size_t i = 0; i < starts->size(); ++i) {
      std::string f = player::ActivitySite::field(TableReader::at("starts", i));
      const json& s = (*starts)[i];
      r.requireObject(s, f);
      r.keys(s, f, {"frame", "clip", "from"});
      out.starts.push_back({r.frameBetween(s, "frame", f, 3, last), r.requiredText(s, "clip", f),
                            r.integer(s, "from", f, 2)});
    }
  }
  return out;
}

}  // namespace colouring
