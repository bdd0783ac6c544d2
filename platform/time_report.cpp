/*
 * Keeps the time report's values on the movie's fields from the movie's start until the report is
 * sent. markTimeEnd subtracts the Tini that markTimeStart left, and timeReportOf reads what
 * copyReportIds and markTimeEnd wrote, so they run in that order and with the same ReportFields.
 */
#include "platform/time_report.h"

namespace platform {

std::int64_t wholeSeconds(std::uint64_t ms) { return static_cast<std::int64_t>((ms + 500) / 1000); }

std::int64_t wholeField(const rt::FieldStore& fields, const std::string& name) {
  double v = fields.number(name);
  // NaN is the one value unequal to itself; casting it to an integer is undefined, so it becomes
  // 0. Other values lose their fraction.
  return v == v ? static_cast<std::int64_t>(v) : 0;
}

void copyReportIds(rt::FieldStore& f, const SessionState& s, const ReportFields& names) {
  f.setText("urlIxoSoap", s.urlIxoSoapApp);
  f.setText("idUsuarioApp" + names.suffix, s.idUsuarioApp);
  f.setText("v_cursoApp" + names.suffix, s.v_cursoApp);
  f.setText("v_id_unidadApp" + names.suffix, s.v_id_unidadApp);
  f.setText("v_id_moduloApp" + names.suffix, s.v_id_moduloApp);
  f.setText("v_id_unidad_moduloAppEval", s.v_id_unidad_moduloApp);
}

void markTimeStart(rt::FieldStore& f, std::uint64_t nowMs) { f.setNumber("Tini", static_cast<double>(wholeSeconds(nowMs))); }

void markTimeEnd(rt::FieldStore& f, std::uint64_t nowMs, const ReportFields& names) {
  std::int64_t tfin = wholeSeconds(nowMs);
  // Both marks are rounded before subtracting, so 1499 ms to 1500 ms gives 2 - 1 = 1 second.
  std::int64_t total = tfin - wholeField(f, "Tini");
  if (total < 0) total = 0;
  f.setNumber("Tfin", static_cast<double>(tfin));
  f.setNumber("Ttotal", static_cast<double>(total));
  f.setText("paso", "1");
  f.setText("nombrepaso", names.stepName);
}

TimeReport timeReportOf(const rt::FieldStore& f, const ReportFields& names) {
  return {.usuario_id = f.text("idUsuarioApp" + names.suffix),
          .curso = f.text("v_cursoApp" + names.suffix),
          .id_modulo = f.text("v_id_moduloApp" + names.suffix),
          .id_unidad = f.text("v_id_unidadApp" + names.suffix),
          .paso = f.text("paso"),
          .nombre_paso = f.text("nombrepaso"),
          .Ttotal = std::to_string(wholeField(f, "Ttotal"))};
}

}  // namespace platform
