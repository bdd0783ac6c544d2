#pragma once
// Request bodies of the platform's operations: a SOAP 1.1 envelope in the
// indented form every platform request uses (no XML declaration, two spaces a
// level, a text-only element on one line with its text, an empty element as an
// empty-element tag, lines joined by LF, UTF-8). Every value goes through the
// XML serialiser, so markup in a value is always sent escaped.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One parameter of an operation, typed xsd:string.
struct Param {
  std::string name;
  std::string value;
};

// The generic form: <urn:operation> with one child per parameter, in order.
std::string buildEnvelope(std::string_view operation, const std::vector<Param>& params);

std::string envelopeObtieneWSUsuario(std::string_view usuario);
std::string envelopeLogin(std::string_view usuario, std::string_view clave, std::string_view modulo);
std::string envelopeVerificaConexion(std::string_view usuario_id);
std::string envelopeCerrarSesion(std::string_view usuario_id);
std::string envelopeObtieneDatosModulo(std::string_view usuario_id, std::string_view modulo);

// The time report of a lesson page (paso "1", nombre_paso the page number) or of
// a quiz (paso "1", nombre_paso "evaluacion"). Module id goes before unit id.
struct TimeReport {
  std::string usuario_id{};
  std::string curso{};
  std::string id_modulo{};
  std::string id_unidad{};
  std::string paso = "1";
  std::string nombre_paso{};
  std::string Ttotal{};  // whole seconds, decimal
};
std::string envelopeRegistraTiempo(const TimeReport& r);

// One question of a quiz's evaluation report.
struct EvaluationQuestion {
  std::string id_pregunta;
  std::string titulo_pregunta;
  std::string respuesta_plataforma;  // "Imagen 1" ...
  std::string respuesta_usuario;
  std::string valor_respuesta;  // "Correcta" or "Incorrecta"
};

// The single parameter `datos` of registraEvaluacion: nested elements, not text.
// Unit id comes before module id here (the time report has the other order).
struct EvaluationReport {
  std::string usuario_id;
  std::string curso;
  std::string id_unidad;
  std::string id_modulo;
  std::string id_unidad_modulo;
  std::string fecha_ini;  // day-month-year
  std::string hora_ini;   // hours:minutes:seconds
  unsigned respuestas_correctas = 0;
  unsigned respuestas_incorrectas = 0;
  std::string tiempo_total;  // the chronometer, hh:mm:ss
  std::vector<EvaluationQuestion> preguntas;
};
std::string envelopeRegistraEvaluacion(const EvaluationReport& r);

// A request body fit for a debug line: the password's content replaced by "***".
std::string maskSecrets(std::string_view body);

}  // namespace platform
