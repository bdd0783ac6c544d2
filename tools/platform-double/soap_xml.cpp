/*
 * Checks incoming SOAP envelopes, builds outgoing ones and cuts element text out of raw XML. One
 * half works on a pugixml tree: find_operation picks the operation element, check_envelope lists
 * where a request strays from the expected form, and AnswerDoc, add_field and soap_fault build
 * answers that xml_text serialises. The other half scans characters directly, so it needs no
 * parsed tree and also takes text that is not well-formed. Elements are looked up by local name,
 * so an unusual prefix leads to a warning, not to an operation that cannot be found.
 */
#include "tools/platform-double/soap_xml.h"

#include <cstring>
#include <map>
#include <sstream>

namespace platform_double {

// The result is a view into the argument's characters and must not outlive them. "urn:login" gives
// "login"; a name without a colon comes back whole.
std::string_view local_name(std::string_view qualified) {
  auto colon = qualified.find(':');
  return colon == std::string_view::npos ? qualified : qualified.substr(colon + 1);
}

std::string_view prefix_of(std::string_view qualified) {
  auto colon = qualified.find(':');
  return colon == std::string_view::npos ? std::string_view{} : qualified.substr(0, colon);
}

// Walks from the node up through its ancestors, so the nearest declaration wins, as XML scoping
// requires. An empty prefix looks up the default namespace. An empty result means either no
// declaration or one that resets the namespace to nothing.
std::string namespace_for_prefix(pugi::xml_node node, std::string_view prefix) {
  std::string attr = prefix.empty() ? std::string("xmlns") : "xmlns:" + std::string(prefix);
  for (pugi::xml_node n = node; n; n = n.parent()) {
    if (n.type() != pugi::node_element) continue;
    if (pugi::xml_attribute a = n.attribute(attr.c_str())) return a.value();
  }
  return {};
}

std::string element_namespace(pugi::xml_node node) {
  return namespace_for_prefix(node, prefix_of(node.name()));
}

pugi::xml_node child_by_local(pugi::xml_node parent, std::string_view local) {
  for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_element && local_name(c.name()) == local) return c;
  }
  return {};
}

// The index is zero-based and counts elements only, so blanks and comments between them do not
// shift it. A null parent or an index past the end gives a null node.
pugi::xml_node element_child(pugi::xml_node parent, int index) {
  int i = 0;
  for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    if (i++ == index) return c;
  }
  return {};
}

// Body is found by name, not by position, so a request with or without a Header works. Without a
// Body, the null node passes through element_child and comes out as null.
pugi::xml_node find_operation(const pugi::xml_document& doc) {
  pugi::xml_node env = doc.document_element();
  if (!env || local_name(env.name()) != "Envelope") return {};
  pugi::xml_node body = child_by_local(env, "Body");
  return element_child(body, 0);
}

// The pointer refers to a static table and stays valid; nullptr means the operation is unknown.
// The order within each list matters, because check_envelope compares it as a sequence.
const std::vector<std::string>* expected_parameters(const std::string& operation) {
  static const std::map<std::string, std::vector<std::string>> table = {
      {"obtieneWSUsuario", {"usuario"}},
      {"login", {"usuario", "clave", "modulo"}},
      {"verificaConexion", {"usuario_id"}},
      {"cerrarSesion", {"usuario_id"}},
      {"obtieneDatosModulo", {"usuario_id", "modulo"}},
      {"registraTiempo", {"usuario_id", "curso", "id_modulo", "id_unidad", "paso", "nombre_paso", "Ttotal"}},
      {"registraEvaluacion", {"datos"}},
  };
  auto it = table.find(operation);
  return it == table.end() ? nullptr : &it->second;
}

namespace {

// Elements or text other than blanks.
bool holds_content(pugi::xml_node n) {
  for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_element) return true;
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
      std::string_view v = c.value();
      if (v.find_first_not_of(" \t\r\n") != std::string_view::npos) return true;
    }
  }
  return false;
}

}  // namespace

// Only appends to `warnings` and rejects nothing, so one request can collect several. It stops
// early when there is no root or no operation element, as the later checks need them. `operation`
// serves only to choose the expected parameter list.
void check_envelope(const std::string& body, const pugi::xml_document& doc, const std::string& operation,
                    std::vector<std::string>& warnings) {
  auto warn = [&](std::string w) { warnings.push_back(std::move(w)); };
  // Tested on the raw text, since whether the tree holds a declaration node depends on the parse
  // options.
  if (body.compare(0, 5, "<?xml") == 0) warn("the body starts with an XML declaration");
  pugi::xml_node env = doc.document_element();
  if (!env) return;
  if (local_name(env.name()) != "Envelope" || element_namespace(env) != kEnvelopeNs)
    warn("the root is not a SOAP 1.1 Envelope");
  if (prefix_of(env.name()) != "soapenv") warn("the envelope's prefix is not soapenv");
  // The four declarations, in the order the client writes them.
  std::vector<std::pair<std::string, std::string>> decls;
  // Only prefixed declarations are gathered. A default xmlns on the envelope is passed over here,
  // but it puts unprefixed parameters in a namespace and is reported for them below.
  for (pugi::xml_attribute a = env.first_attribute(); a; a = a.next_attribute()) {
    std::string_view n = a.name();
    if (n.substr(0, 6) == "xmlns:") decls.emplace_back(std::string(n.substr(6)), a.value());
  }
  const std::vector<std::pair<std::string, std::string>> wanted = {
      {"xsi", kXsiNs}, {"xsd", kXsdNs}, {"soapenv", kEnvelopeNs}, {"urn", kPlatformNs}};
  // Comparing whole vectors covers prefixes, URIs, order and count at once, so an extra
  // declaration warns too.
  if (decls != wanted) warn("the envelope does not declare xsi, xsd, soapenv and urn in that order");
  pugi::xml_node header = element_child(env, 0);
  pugi::xml_node bodyEl = child_by_local(env, "Body");
  if (!header || local_name(header.name()) != "Header" || element_namespace(header) != kEnvelopeNs)
    warn("the envelope's first child is not a Header");
  else if (holds_content(header))
    warn("the Header is not empty");
  // Node comparison is by identity: the Body found by name must be the very element at position 1.
  // With the Header left out, Body sits at position 0 and both this warning and the Header one are
  // given.
  if (!bodyEl || bodyEl != element_child(env, 1) || element_namespace(bodyEl) != kEnvelopeNs)
    warn("the envelope's second child is not the Body");
  if (element_child(env, 2)) warn("the envelope has more than two children");
  pugi::xml_node op = element_child(bodyEl, 0);
  if (!op) return;
  if (element_child(bodyEl, 1)) warn("the Body holds more than one element");
  if (element_namespace(op) != kPlatformNs) warn("the operation element is not in urn:wssIxo");
  if (prefix_of(op.name()) != "urn") warn("the operation element's prefix is not urn");
  int attrs = 0;
  bool encoding_ok = false;
  for (pugi::xml_attribute a = op.first_attribute(); a; a = a.next_attribute()) {
    std::string_view n = a.name();
    // Namespace declarations appear as ordinary attributes in pugixml, so they are left out of the
    // count.
    if (n.substr(0, 5) == "xmlns") continue;
    ++attrs;
    if (local_name(n) == "encodingStyle" &&
        namespace_for_prefix(op, prefix_of(n)) == kEnvelopeNs && std::strcmp(a.value(), kEncodingNs) == 0)
      encoding_ok = true;
  }
  if (!encoding_ok || attrs != 1) warn("the operation element lacks soapenv:encodingStyle as its only attribute");

  const std::vector<std::string>* params = expected_parameters(operation);
  std::vector<std::string> got;
  for (pugi::xml_node p = op.first_child(); p; p = p.next_sibling()) {
    if (p.type() == pugi::node_element) {
      got.emplace_back(p.name());
      // An unprefixed name still inherits a default namespace from any ancestor, so both the
      // prefix and the scope are checked.
      if (!prefix_of(p.name()).empty() || !namespace_for_prefix(p, "").empty())
        warn(std::string("parameter ") + p.name() + " is qualified");
      pugi::xml_attribute type;
      int pattrs = 0;
      for (pugi::xml_attribute a = p.first_attribute(); a; a = a.next_attribute()) {
        if (std::string_view(a.name()).substr(0, 5) == "xmlns") continue;
        ++pattrs;
        if (local_name(a.name()) == "type") type = a;
      }
      std::string_view tv = type ? type.value() : "";
      // The attribute's value is itself a qualified name, so its prefix is resolved in the
      // parameter's scope. Both the namespaces and the literal prefixes must match: another prefix
      // bound to the same schema URI still warns.
      bool typed = type && namespace_for_prefix(p, prefix_of(type.name())) == kXsiNs &&
                   local_name(tv) == "string" && namespace_for_prefix(p, prefix_of(tv)) == kXsdNs &&
                   prefix_of(type.name()) == "xsi" && prefix_of(tv) == "xsd";
      if (!typed || pattrs != 1) warn(std::string("parameter ") + p.name() + " is not typed xsi:type=\"xsd:string\"");
    } else if ((p.type() == pugi::node_pcdata || p.type() == pugi::node_cdata) &&
               std::string_view(p.value()).find_first_not_of(" \t\r\n") != std::string_view::npos) {
      warn("the operation element holds text");
    }
  }
  // Skipped for unknown operations. Missing, extra, prefixed and reordered parameters all differ
  // here: login sent as usuario, modulo, clave reports [usuario,modulo,clave].
  if (params && got != *params) {
    std::string list;
    for (const auto& g : got) list += (list.empty() ? "" : ",") + g;
    warn("parameters are [" + list + "], not in the operation's order");
  }
}

// The members are handles into `doc`, so they are usable only while it lives. For "login" the tree
// ends in ns1:loginResponse with an unqualified return element, held in `ret`. The xsi and xsd
// prefixes declared here are the ones add_field's type attribute relies on.
AnswerDoc::AnswerDoc(const std::string& operation) {
  pugi::xml_node decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "UTF-8";
  envelope = doc.append_child("SOAP-ENV:Envelope");
  envelope.append_attribute("xmlns:SOAP-ENV") = kEnvelopeNs;
  envelope.append_attribute("xmlns:ns1") = kPlatformNs;
  envelope.append_attribute("xmlns:xsd") = kXsdNs;
  envelope.append_attribute("xmlns:xsi") = kXsiNs;
  envelope.append_attribute("xmlns:SOAP-ENC") = kEncodingNs;
  envelope.append_attribute("SOAP-ENV:encodingStyle") = kEncodingNs;
  body = envelope.append_child("SOAP-ENV:Body");
  response = body.append_child(("ns1:" + operation + "Response").c_str());
  ret = response.append_child("return");
}

std::string AnswerDoc::text() const { return xml_text(doc); }

std::string xml_text(const pugi::xml_document& doc) {
  std::ostringstream out;
  doc.save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
  return out.str();
}

// The parent must sit under an element declaring xsi and xsd. An empty value adds no text node,
// leaving an element with just its type attribute. Markup characters in the value are escaped when
// the document is saved.
pugi::xml_node add_field(pugi::xml_node parent, const char* name, const std::string& value) {
  pugi::xml_node n = parent.append_child(name);
  n.append_attribute("xsi:type") = "xsd:string";
  if (!value.empty()) n.text().set(value.c_str());
  return n;
}

// `code` is given without a prefix: "Server" becomes "SOAP-ENV:Server", which resolves through the
// declaration on the envelope.
std::string soap_fault(const std::string& code, const std::string& message) {
  pugi::xml_document doc;
  pugi::xml_node decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "UTF-8";
  pugi::xml_node env = doc.append_child("SOAP-ENV:Envelope");
  env.append_attribute("xmlns:SOAP-ENV") = kEnvelopeNs;
  pugi::xml_node fault = env.append_child("SOAP-ENV:Body").append_child("SOAP-ENV:Fault");
  fault.append_child("faultcode").text().set(("SOAP-ENV:" + code).c_str());
  fault.append_child("faultstring").text().set(message.c_str());
  return xml_text(doc);
}

namespace {

bool name_char(char c) {
  // The NUL test must come first: strchr also matches the string's terminator. A colon counts as a
  // name character, so qualified names are read whole.
  return c != '\0' && std::strchr(" \t\r\n/>=\"'<", c) == nullptr;
}

// Reads the tag that opens at `lt` ('<'); returns its span and name, or a span
// with begin npos when it is no element tag.
TagSpan read_tag(const std::string& text, std::size_t lt, bool& closing, std::string_view& name) {
  TagSpan span;
  std::size_t i = lt + 1;
  closing = false;
  if (i < text.size() && text[i] == '/') {
    closing = true;
    ++i;
  }
  // Comments, CDATA sections, doctypes and processing instructions are not element tags.
  if (i >= text.size() || text[i] == '!' || text[i] == '?') return span;
  std::size_t n0 = i;
  while (i < text.size() && name_char(text[i])) ++i;
  if (i == n0) return span;
  name = std::string_view(text).substr(n0, i - n0);
  // Holds the quote character that opened an attribute value, so a '>' inside it does not end the
  // tag: <a b="x>y"> is read to its last character. The other kind of quote inside is plain data.
  char quote = 0;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      span.begin = lt;
      span.end = i + 1;
      span.self_closing = !closing && i > lt && text[i - 1] == '/';
      return span;
    }
  }
  // The text ended inside the tag; `begin` was never set, so the caller sees nothing found.
  return span;
}

TagSpan find_tag(const std::string& text, std::string_view local, std::size_t from, bool want_closing) {
  // Resumes one character after each rejected '<', not after the tag, so a malformed tag cannot
  // hide the ones behind it.
  for (std::size_t lt = text.find('<', from); lt != std::string::npos; lt = text.find('<', lt + 1)) {
    bool closing = false;
    std::string_view name;
    TagSpan span = read_tag(text, lt, closing, name);
    if (span.found() && closing == want_closing && local_name(name) == local) return span;
  }
  return {};
}

}  // namespace

TagSpan find_start_tag(const std::string& text, std::string_view local, std::size_t from) {
  return find_tag(text, local, from, false);
}

TagSpan find_end_tag(const std::string& text, std::string_view local, std::size_t from) {
  return find_tag(text, local, from, true);
}

// Each search starts at the end of the previous match, which guarantees progress. Without a match
// the span is returned as not found.
TagSpan find_last_end_tag(const std::string& text, std::string_view local) {
  TagSpan last;
  for (TagSpan s = find_end_tag(text, local, 0); s.found(); s = find_end_tag(text, local, s.end)) last = s;
  return last;
}

std::string redact_element_text(const std::string& text, std::string_view local) {
  static const std::string kMark = "[redacted]";
  std::string out = text;
  std::size_t from = 0;
  while (true) {
    TagSpan start = find_start_tag(out, local, from);
    if (!start.found()) break;
    if (start.self_closing) {
      from = start.end;
      continue;
    }
    TagSpan end = find_end_tag(out, local, start.end);
    // Without an end tag everything up to the end of the text is replaced, so a cut-off body does
    // not keep the value.
    std::size_t stop = end.found() ? end.begin : out.size();
    out.replace(start.end, stop - start.end, kMark);
    // The replacement changes the length, so the next position is computed from the mark and not
    // from the old end tag. In <clave>abc</clave>, characters 7 to 9 become the 10-character mark
    // and the search goes on at 17, on the end tag.
    from = start.end + kMark.size();
  }
  return out;
}

// Spans from the first start tag to the last end tag, so nested elements of the same name stay
// inside the result. The text is returned as written, with entities undecoded. An absent,
// self-closing, unclosed or empty element gives an empty string.
std::string raw_element_content(const std::string& text, std::string_view local) {
  TagSpan start = find_start_tag(text, local);
  if (!start.found() || start.self_closing) return {};
  TagSpan end = find_last_end_tag(text, local);
  // An end tag lying before the start tag, as in </datos><datos>, would make the length below wrap
  // around.
  if (!end.found() || end.begin < start.end) return {};
  return text.substr(start.end, end.begin - start.end);
}

}  // namespace platform_double
