#pragma once
// The runner pages' clip kinds. Packages name them as a class's behaviour:
//
// runner.course: the scrolling course. Rests on its first and last frames;
//   on each test frame it tests, in this order, the coin area `moneda_mc`
//   (touching the page's runner: the page's coin sound `audio_bonus_mc` and
//   score clip `puntaje_mc` play from frame 2 and the named coin turns fully
//   transparent) and the obstacle named (touching: the page's `colision_monos`).
//   Names resolve on the frame shown; touching is the bounds' overlap.
//   params: { "tests": [ {"frame": 55, "crash": "objeto_mc"}, {"frame": 68, "coin": "moneda1"},
//                        {"frame": 1145, "coin": "moneda2", "crash": "objeto_mc"} ] }
// runner.score: the score clip. Rests on frame 1; at "at" it rests, parks the
//   page's crash sound on its frame 1, adds 10 to `contador` and shows the
//   total in the page's `puntaje`.
//   params: { "at": 35 }
// runner.rightAnswer: a question's right answer. Rests on frame 1, where a
//   touch plays it from "in"; frame 2 covers the question's answers (the page's
//   `bloqueaBotones_mc` to 2); at "actAt" it rests and sends the page to its
//   label and plays it. The star meter `estrellas_mc` goes to its frame at
//   "starAt", frame 2 (with the touch) or "actAt" (with the jump, before it).
//   params: { "actAt": 40, "starAt": 2, "star": 2, "label": "bien1" }
//         | { "actAt": 40, "starAt": 40, "starFrom": "eframe", "labelFrom": "nextLabelP8" }
// runner.wrongAnswer: a wrong answer. Rests on frame 1, where a touch plays
//   it from "in"; frame 2 starts the page's `mal_mc` from frame 2; it rests
//   on "last", where a touch plays it again.
//   params: { "last": 32 }
// runner.figure: a runner. Rests on its look "rest"; each animation that
//   ends on one of "ends" goes back to the label "loop" and plays.
//   params: { "loop": "corre", "rest": "normal", "ends": [9, 29, 41] }
#include "runtime/behaviour_registry.h"

namespace runner {

inline constexpr const char* kCourseKind = "runner.course";
inline constexpr const char* kScoreKind = "runner.score";
inline constexpr const char* kRightAnswerKind = "runner.rightAnswer";
inline constexpr const char* kWrongAnswerKind = "runner.wrongAnswer";
inline constexpr const char* kFigureKind = "runner.figure";

// How much a collected coin adds.
inline constexpr int kCoinPoints = 10;

void registerClips(rt::BehaviourRegistry& registry);

}  // namespace runner
