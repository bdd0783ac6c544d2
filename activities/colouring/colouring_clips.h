#pragma once
// The clip kinds of the colouring pages: a drawing whose palette buttons pick
// the current colour and whose parts take it when clicked, and a check clip
// that moves the page on once something is painted.
//
// The drawing (behaviour "colouring.drawing", its class names the drawing):
//   params: { "palette": [ ["b_rojo", "#FF0000"], ... ],   loop order
//             "parts": ["obj0", ...], "brush": "pincel",
//             "names": "colores_audio" }                   optional: the spoken names on the page
// On its first frame, once: it stops; the cursor becomes "auto"; each palette
// button in order makes its colour current, shows it as a flat swatch and is
// wired to `valueColor`; each part is wired to `changeColor`, `btn_over` and
// `btn_out`. A colour is applied as rt::ColorTransform::flat, copied into the
// object: a later pick leaves painted parts as they are.
//
// The check clip (behaviour "colouring.check"): its click (`presionado`) sends
// the page to "final" when the page's `presionadoColor` is true, and starts
// `mensaje` from frame 2 otherwise.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "runtime/behaviour_registry.h"
#include "runtime/fields.h"
#include "runtime/table_reader.h"

namespace colouring {

inline constexpr const char* kDrawingBehaviour = "colouring.drawing";
inline constexpr const char* kCheckBehaviour = "colouring.check";

// The page's painted flag: unset when the page loads, "false" from the flag
// frame, "true" after every part click; only "true" counts.
inline constexpr const char* kFlag = "presionadoColor";
inline constexpr const char* kFinalLabel = "final";
inline constexpr const char* kReminder = "mensaje";

struct Drawing {
  std::vector<std::pair<std::string, std::uint32_t>> palette;  // btts with set_colors, in loop order
  std::vector<std::string> parts;                              // partesPizzaBtns
  std::string brush = "pincel";
  std::string names;  // the page's spoken-names clip, "" for none
};

Drawing readDrawing(const rt::TableReader& r, const nlohmann::json& params);

// Whether the page's flag holds true.
bool painted(const rt::FieldStore& fields);

// The behaviours of the drawings and the check clip.
void registerClips(rt::BehaviourRegistry& behaviours);

}  // namespace colouring
