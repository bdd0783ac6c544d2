#pragma once
// The time report a lesson page and a quiz send, kept on the movie's fields
// as their clips read them: the endpoint and the ids, copied from the session
// once when the movie starts; the start mark; at the report the end mark and
// the whole seconds between.
#include <cstdint>
#include <string>

#include "platform/envelope.h"
#include "platform/session_state.h"
#include "runtime/fields.h"

namespace platform {

// Whole seconds of a millisecond reading, halves upwards (1499 ms: 1, 1500 ms: 2).
std::int64_t wholeSeconds(std::uint64_t ms);
// A number field as a whole number; 0 for one that holds no number.
std::int64_t wholeField(const rt::FieldStore& fields, const std::string& name);

// The ids of one movie's report, by the suffix its fields carry:
// idUsuarioApp<suffix>, v_cursoApp<suffix>, v_id_unidadApp<suffix>,
// v_id_moduloApp<suffix>; the unit-module id is v_id_unidad_moduloAppEval on
// every movie.
struct ReportFields {
  std::string suffix;
  std::string stepName;  // nombrepaso: the page's number, or "evaluacion"
};

// urlIxoSoap and the ids, from the session.
void copyReportIds(rt::FieldStore& fields, const SessionState& session, const ReportFields& names);
// Tini: the start mark, in whole seconds of the application's clock (its
// reading, or 0 without a clock).
void markTimeStart(rt::FieldStore& fields, std::uint64_t nowMs);
// Tfin, Ttotal (never below 0: the clock never runs back, and no sign is ever
// sent), paso and nombrepaso, before anything is sent.
void markTimeEnd(rt::FieldStore& fields, std::uint64_t nowMs, const ReportFields& names);
// The report the fields hold now.
TimeReport timeReportOf(const rt::FieldStore& fields, const ReportFields& names);

}  // namespace platform
