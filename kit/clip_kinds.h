#pragma once
// The clip kinds every activity, game and quiz shares, registered under one
// naming rule: "kit." and what the clip is. Packages name them as a symbol's
// or class's behaviour, with these params:
//
// kit.rest: rests (stops) on the given frames, on every frame when none are given.
//   params: { "frames": [1, 12, 13] }
// kit.answer: a touchable option. Its touch may write one field of its movie,
//   then moves the main timeline to a label (given, or read from a field such
//   as "nextBien") and plays it; at once, or, with "actAt", when the clip's own
//   animation (started at "playFrom") reaches that frame. Wired on frame 1
//   (stopping there with "stop"), once however often frame 1 is entered.
//   It may also start a named clip of the main timeline ("start", from "in" or
//   frame 2, or from its label "startAt"), let the page play on from where it
//   stands instead of a jump ("resume"), play a named clip on from where it
//   rests at the touch ("play", beside the option's own animation), hand its
//   jump to an operation of the page ("via", which decides where the page
//   goes), and send a named clip to a frame when its own animation reaches a
//   frame ("sendAt").
//   "playFrom" without "actAt": the touch plays the option's own animation,
//   which rests on its last frame, and acts at once. "hide": the touch first
//   takes a named object of the main timeline away (invisible, taking no
//   pointer, no hand). "over": the pointer entering the option starts a named
//   clip of the main timeline (from "in" or frame 2), wired on frame 1 too.
//   params: { "label": "bien1" } | { "labelFrom": "nextMal" } | { "start": "mal_mc" } | { "play": "audio_nok_mc" },
//           "hide": "alternativaMala", "over": "overBoton",
//           "write": { "field": "v_respuesta_usuario_1", "value": "Imagen 2" },
//           "stop": false, "playFrom": "in", "actAt": 27, "via": "goOn", "startAt": "1nn", "resume": true,
//           "sendAt": { "frame": 2, "clip": "bloqueaBotones_mc", "to": 2 }
// kit.prompt: speaks its prompt again when touched: rests on frame 1, plays
//   from "in", and at its last spoken frame goes to "normal" and stops; with
//   "park", the page then goes to that label and waits there, wherever it was.
//   params: { "last": 31 }, "park": "preg1"
// kit.feedback: shows right or wrong. Rests on frame 1; a start (startClip, or
//   its method "start") sends it to "in" (frame 2 without that label) and
//   plays it, starting a playing one over. Its last scripted frame stops it and
//   then, once a start, moves the main timeline to a label and plays it: the
//   label given, or the one a field holds then (a debug line names it; an
//   empty field leaves the page where it is).
//   With "via" the label goes to that operation of the page, which decides.
//   params: { "label": "p1" } | { "labelFrom": "nextLabel" }, "last": 40 (default: its last frame),
//           "via": "askAgain"
// kit.questionOption: an option inside a question clip. A click sends the
//   question clip (the option's parent) to the option's label and plays it.
//   Without "rollOverEnd" the option never stops and is wired on frame 1.
//   With it the option rests on frame 1; the pointer coming onto it plays it
//   from its label "over" (starting it over when it plays), and at that end
//   frame it goes back to frame 1 and rests. Clicks answer on every frame.
//   params: { "label": "bien" } | { "label": "mal", "rollOverEnd": 37 }
// kit.clickBlocker: two frames, each stops. Frame 1 draws nothing and takes no
//   pointer; frame 2 covers what lies under it and takes its clicks.
// kit.starMeter: rests on each frame it is sent to.
// kit.retryButton: see kit/retry_button.h.
#include <functional>

#include "runtime/behaviour_registry.h"
#include "runtime/clip.h"

namespace kit {

inline constexpr const char* kRest = "kit.rest";
inline constexpr const char* kAnswer = "kit.answer";
inline constexpr const char* kPrompt = "kit.prompt";
inline constexpr const char* kFeedback = "kit.feedback";
inline constexpr const char* kClickBlocker = "kit.clickBlocker";
inline constexpr const char* kStarMeter = "kit.starMeter";
inline constexpr const char* kQuestionOption = "kit.questionOption";

// The method a feedback clip offers for its start.
inline constexpr const char* kStartMethod = "start";

// Makes the clip a click blocker (kit.clickBlocker); onCover runs with it each
// time it comes to rest covering on frame 2.
void makeClickBlocker(rt::Clip& clip, std::function<void(rt::Clip&)> onCover = {});

// Registers every kind above and the retry button. Registering again changes nothing.
void registerKit(rt::BehaviourRegistry& registry);
// One kind each (registerKit registers them all).
void registerAnswerClip(rt::BehaviourRegistry& registry);
void registerFeedbackClip(rt::BehaviourRegistry& registry);
void registerQuestionOption(rt::BehaviourRegistry& registry);

}  // namespace kit
