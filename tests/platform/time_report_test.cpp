// The one time report a lesson page and a quiz keep on their fields: the ids
// copied from the session under the movie's suffix, and whole seconds by one
// rule from the start mark to the report.
#include <gtest/gtest.h>

#include "platform/time_report.h"

namespace {

platform::SessionState session() {
  platform::SessionState s;
  s.urlIxoSoapApp = "http://platform/soap";
  s.idUsuarioApp = "1234";
  s.v_cursoApp = "7";
  s.v_id_unidadApp = "21";
  s.v_id_moduloApp = "305";
  s.v_id_unidad_moduloApp = "88";
  return s;
}

TEST(TimeReport, WholeSecondsRoundHalvesUp) {
  EXPECT_EQ(platform::wholeSeconds(0), 0);
  EXPECT_EQ(platform::wholeSeconds(499), 0);
  EXPECT_EQ(platform::wholeSeconds(500), 1);
  EXPECT_EQ(platform::wholeSeconds(1499), 1);
  EXPECT_EQ(platform::wholeSeconds(1500), 2);
}

TEST(TimeReport, APageAndAQuizReportTheirOwnIdsAndTheSecondsBetweenTheirMarks) {
  const struct {
    platform::ReportFields names;
    const char* userField;
  } movies[] = {{{"GrabarAvance", "4"}, "idUsuarioAppGrabarAvance"}, {{"Eval", "evaluacion"}, "idUsuarioAppEval"}};
  for (const auto& m : movies) {
    rt::FieldStore f;
    platform::copyReportIds(f, session(), m.names);
    EXPECT_EQ(f.text(m.userField), "1234");
    EXPECT_EQ(f.text("v_id_unidad_moduloAppEval"), "88");
    platform::markTimeStart(f, 10'400);   // 10 s
    platform::markTimeEnd(f, 73'600, m.names);  // 74 s
    platform::TimeReport r = platform::timeReportOf(f, m.names);
    EXPECT_EQ(r.usuario_id, "1234");
    EXPECT_EQ(r.curso, "7");
    EXPECT_EQ(r.id_modulo, "305");
    EXPECT_EQ(r.id_unidad, "21");
    EXPECT_EQ(r.paso, "1");
    EXPECT_EQ(r.nombre_paso, m.names.stepName);
    EXPECT_EQ(r.Ttotal, "64");
  }
}

TEST(TimeReport, AnEndMarkBeforeTheStartSendsNoSign) {
  rt::FieldStore f;
  platform::markTimeStart(f, 9'000);
  platform::markTimeEnd(f, 2'000, {"Eval", "evaluacion"});
  EXPECT_EQ(platform::timeReportOf(f, {"Eval", "evaluacion"}).Ttotal, "0");
}

}  // namespace
