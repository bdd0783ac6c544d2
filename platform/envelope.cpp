#include "platform/envelope.h"

#include <pugixml.hpp>


namespace platform {

namespace {

constexpr const char* kXsi = "http://www.w3.org/2001/XMLSchema-instance";
constexpr const char* kXsd = "http://www.w3.org/2001/XMLSchema";
constexpr const char* kSoapEnv = "http://schemas.xmlsoap.org/soap/envelope/";
constexpr const char* kSoapEnc = "http://schemas.xmlsoap.org/soap/encoding/";
constexpr const char* kUrn = "urn:wssIxo";

// XML 1.0 cannot carry C0 control characters other than tab, line feed and
// carriage return, not even as character references; they are left out so
// the request stays well-formed.
std::string xmlSafe(std::string_view v) {
  std::string out;
  out.reserve(v.size());
  for (char c : v) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 && c != '\t' && c != '\n' && c != '\r') continue;
    out.push_back(c);
  }
  return out;
}

// Text content set through the serialiser; an empty value leaves the element
// empty, so it is written as an empty-element tag.
void setText(pugi::xml_node n, std::string_view v) {
  std::string safe = xmlSafe(v);
  if (!safe.empty()) n.text().set(safe.c_str());
}

pugi::xml_node textChild(pugi::xml_node parent, const char* name, std::string_view v) {
  pugi::xml_node n = parent.append_child(name);
  setText(n, v);
  return n;
}

// The envelope down to the operation element, which is returned.
pugi::xml_node openEnvelope(pugi::xml_document& doc, std::string_view operation) {
  pugi::xml_node env = doc.append_child("soapenv:Envelope");
  env.append_attribute("xmlns:xsi") = kXsi;
  env.append_attribute("xmlns:xsd") = kXsd;
  env.append_attribute("xmlns:soapenv") = kSoapEnv;
  env.append_attribute("xmlns:urn") = kUrn;
  env.append_child("soapenv:Header");
  pugi::xml_node body = env.append_child("soapenv:Body");
  std::string opName = "urn:" + xmlSafe(operation);
  pugi::xml_node op = body.append_child(opName.c_str());
  op.append_attribute("soapenv:encodingStyle") = kSoapEnc;
  return op;
}

pugi::xml_node param(pugi::xml_node op, const std::string& name) {
  pugi::xml_node p = op.append_child(name.c_str());
  p.append_attribute("xsi:type") = "xsd:string";
  return p;
}

// The serialiser writes a carriage return inside text as it is, and the
// receiving parser would turn it into a line feed; as a character reference it
// arrives unchanged. The markup itself holds no carriage return, so every one
// written comes from a value.
struct KeepCarriageReturns : pugi::xml_writer {
  std::string out;
  void write(const void* data, size_t size) override {
    const char* p = static_cast<const char*>(data);
    for (size_t i = 0; i < size; ++i) {
      if (p[i] == '\r') {
        out += "&#13;";
      } else {
        out.push_back(p[i]);
      }
    }
  }
};

std::string serialise(const pugi::xml_document& doc) {
  KeepCarriageReturns writer;
  doc.save(writer, "  ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
  std::string s = std::move(writer.out);
  // Lines are separated by a line feed: none after the last one.
  if (!s.empty() && s.back() == '\n') s.pop_back();
  return s;
}

}  // namespace

std::string buildEnvelope(std::string_view operation, const std::vector<Param>& params) {
  pugi::xml_document doc;
  pugi::xml_node op = openEnvelope(doc, operation);
  for (const Param& p : params) setText(param(op, p.name), p.value);
  return serialise(doc);
}

std::string envelopeObtieneWSUsuario(std::string_view usuario) {
  return buildEnvelope("obtieneWSUsuario", {{"usuario", std::string(usuario)}});
}

std::string envelopeLogin(std::string_view usuario, std::string_view clave, std::string_view modulo) {
  return buildEnvelope("login", {{"usuario", std::string(usuario)},
                                 {"clave", std::string(clave)},
                                 {"modulo", std::string(modulo)}});
}

std::string envelopeVerificaConexion(std::string_view usuario_id) {
  return buildEnvelope("verificaConexion", {{"usuario_id", std::string(usuario_id)}});
}

std::string envelopeCerrarSesion(std::string_view usuario_id) {
  return buildEnvelope("cerrarSesion", {{"usuario_id", std::string(usuario_id)}});
}

std::string envelopeObtieneDatosModulo(std::string_view usuario_id, std::string_view modulo) {
  return buildEnvelope("obtieneDatosModulo", {{"usuario_id", std::string(usuario_id)}, {"modulo", std::string(modulo)}});
}

std::string envelopeRegistraTiempo(const TimeReport& r) {
  return buildEnvelope("registraTiempo", {{"usuario_id", r.usuario_id},
                                          {"curso", r.curso},
                                          {"id_modulo", r.id_modulo},
                                          {"id_unidad", r.id_unidad},
                                          {"paso", r.paso},
                                          {"nombre_paso", r.nombre_paso},
                                          {"Ttotal", r.Ttotal}});
}

std::string envelopeRegistraEvaluacion(const EvaluationReport& r) {
  pugi::xml_document doc;
  pugi::xml_node op = openEnvelope(doc, "registraEvaluacion");
  pugi::xml_node datos = param(op, "datos");

  pugi::xml_node usuario = datos.append_child("datos_usuario");
  textChild(usuario, "usuario_id", r.usuario_id);
  textChild(usuario, "curso", r.curso);
  textChild(usuario, "id_unidad", r.id_unidad);
  textChild(usuario, "id_modulo", r.id_modulo);
  textChild(usuario, "id_unidad_modulo", r.id_unidad_modulo);
  textChild(usuario, "fecha_ini", r.fecha_ini);
  textChild(usuario, "hora_ini", r.hora_ini);

  pugi::xml_node preguntas = datos.append_child("preguntas");
  unsigned long long total = static_cast<unsigned long long>(r.respuestas_correctas) + r.respuestas_incorrectas;
  preguntas.append_attribute("total_preguntas") = std::to_string(total).c_str();
  preguntas.append_attribute("total_respuestas_correctas") = std::to_string(r.respuestas_correctas).c_str();
  preguntas.append_attribute("total_respuestas_incorrectas") = std::to_string(r.respuestas_incorrectas).c_str();
  preguntas.append_attribute("tiempo_total") = xmlSafe(r.tiempo_total).c_str();
  for (const EvaluationQuestion& q : r.preguntas) {
    pugi::xml_node p = preguntas.append_child("pregunta");
    textChild(p, "id_pregunta", q.id_pregunta);
    textChild(p, "titulo_pregunta", q.titulo_pregunta);
    textChild(p, "respuesta_plataforma", q.respuesta_plataforma);
    textChild(p, "respuesta_usuario", q.respuesta_usuario);
    textChild(p, "valor_respuesta", q.valor_respuesta);
  }
  return serialise(doc);
}

std::string maskSecrets(std::string_view body) {
  // The serialiser escapes every "<" of a value, so the password's content
  // runs from the end of its start tag to the next "<".
  std::string out;
  std::size_t pos = 0;
  while (true) {
    std::size_t open = body.find("<clave", pos);
    if (open == std::string_view::npos) break;
    std::size_t after = open + 6;
    if (after < body.size() && body[after] != '>' && body[after] != ' ' && body[after] != '/' &&
        body[after] != '\t' && body[after] != '\n') {
      out.append(body.substr(pos, after - pos));
      pos = after;
      continue;
    }
    std::size_t gt = body.find('>', after);
    if (gt == std::string_view::npos) {
      pos = open;
      break;
    }
    out.append(body.substr(pos, gt + 1 - pos));
    if (body[gt - 1] == '/') {  // an empty password: nothing to hide
      pos = gt + 1;
      continue;
    }
    std::size_t lt = body.find('<', gt + 1);
    out.append("***");
    pos = lt == std::string_view::npos ? body.size() : lt;
  }
  out.append(body.substr(pos));
  return out;
}

}  // namespace platform
