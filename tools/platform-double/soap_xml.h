#pragma once
// XML helpers of the platform double: reading incoming envelopes by element
// local names, checking them against the platform's request conventions, and
// writing answers. Everything here takes any text and never throws.
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace platform_double {

inline constexpr const char* kEnvelopeNs = "http://schemas.xmlsoap.org/soap/envelope/";
inline constexpr const char* kEncodingNs = "http://schemas.xmlsoap.org/soap/encoding/";
inline constexpr const char* kXsiNs = "http://www.w3.org/2001/XMLSchema-instance";
inline constexpr const char* kXsdNs = "http://www.w3.org/2001/XMLSchema";
inline constexpr const char* kPlatformNs = "urn:wssIxo";

// "soapenv:Body" -> "Body"; "Body" -> "Body".
std::string_view local_name(std::string_view qualified);
std::string_view prefix_of(std::string_view qualified);
// The namespace a prefix stands for at `node` ("" prefix: the default namespace),
// or "" when it is not declared.
std::string namespace_for_prefix(pugi::xml_node node, std::string_view prefix);
// The namespace of an element's name.
std::string element_namespace(pugi::xml_node node);
// First child element with that local name, or an empty node.
pugi::xml_node child_by_local(pugi::xml_node parent, std::string_view local);
// n-th child element (0-based), or an empty node.
pugi::xml_node element_child(pugi::xml_node parent, int index);

// The operation element of a parsed envelope: Envelope > Body > first element.
// Empty when the document is not shaped so.
pugi::xml_node find_operation(const pugi::xml_document& doc);

// The parameters that each operation takes, in the order the client sends them.
const std::vector<std::string>* expected_parameters(const std::string& operation);

// Where a request strays from the conventions the client follows: envelope
// namespaces and prefixes, header and body, operation namespace and encoding
// style, parameter names, order and typing.
void check_envelope(const std::string& body, const pugi::xml_document& doc, const std::string& operation,
                    std::vector<std::string>& warnings);

// Answers. Each starts with an XML declaration and uses its own prefixes.
struct AnswerDoc {
  pugi::xml_document doc;
  pugi::xml_node envelope;
  pugi::xml_node body;
  pugi::xml_node response;
  pugi::xml_node ret;  // the return element
  explicit AnswerDoc(const std::string& operation);
  std::string text() const;
};
// Appends <name xsi:type="xsd:string">value</name>.
pugi::xml_node add_field(pugi::xml_node parent, const char* name, const std::string& value);
std::string soap_fault(const std::string& code, const std::string& message);
std::string xml_text(const pugi::xml_document& doc);

// Raw-text scanning, for keeping request bodies as received. Finds start tags
// and end tags by local name without parsing, so it works on any text.
struct TagSpan {
  std::size_t begin = std::string::npos;  // offset of '<'
  std::size_t end = std::string::npos;    // offset after '>'
  bool self_closing = false;
  bool found() const { return begin != std::string::npos; }
};
TagSpan find_start_tag(const std::string& text, std::string_view local, std::size_t from = 0);
TagSpan find_end_tag(const std::string& text, std::string_view local, std::size_t from = 0);
TagSpan find_last_end_tag(const std::string& text, std::string_view local);
// Every element with that local name gets "[redacted]" as its content.
std::string redact_element_text(const std::string& text, std::string_view local);
// The raw markup between an element's start and end tags ("" when absent).
std::string raw_element_content(const std::string& text, std::string_view local);

}  // namespace platform_double
