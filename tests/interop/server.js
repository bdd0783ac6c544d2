// A SOAP server built with the npm soap package, for the interoperability test:
// it serves a description of the seven operations in namespace urn:wssIxo on
// 127.0.0.1 (an ephemeral port, printed as "listening on <port>"), answers
// them with fixed values in its own prefixes and an XML declaration, and keeps
// every raw request (headers and body) for GET /log.
'use strict';
const http = require('http');
const soap = require('soap');

const ops = {
  obtieneWSUsuario: ['usuario'],
  login: ['usuario', 'clave', 'modulo'],
  verificaConexion: ['usuario_id'],
  cerrarSesion: ['usuario_id'],
  obtieneDatosModulo: ['usuario_id', 'modulo'],
  registraTiempo: ['usuario_id', 'curso', 'id_modulo', 'id_unidad', 'paso', 'nombre_paso', 'Ttotal'],
  registraEvaluacion: ['datos'],
};

function wsdl() {
  const enc = 'use="encoded" namespace="urn:wssIxo" encodingStyle="http://schemas.xmlsoap.org/soap/encoding/"';
  let messages = '', portOps = '', bindingOps = '';
  for (const [op, params] of Object.entries(ops)) {
    messages += `<message name="${op}Request">` + params.map(p => `<part name="${p}" type="xsd:string"/>`).join('') + '</message>';
    messages += `<message name="${op}Response"><part name="return" type="xsd:anyType"/></message>`;
    portOps += `<operation name="${op}"><input message="tns:${op}Request"/><output message="tns:${op}Response"/></operation>`;
    bindingOps += `<operation name="${op}"><soap:operation soapAction="/soap/action/query" style="rpc"/>` +
      `<input><soap:body ${enc}/></input><output><soap:body ${enc}/></output></operation>`;
  }
  return `<?xml version="1.0" encoding="UTF-8"?>
<definitions name="wssIxo" targetNamespace="urn:wssIxo" xmlns:tns="urn:wssIxo"
  xmlns:soap="http://schemas.xmlsoap.org/wsdl/soap/" xmlns:xsd="http://www.w3.org/2001/XMLSchema"
  xmlns:SOAP-ENC="http://schemas.xmlsoap.org/soap/encoding/" xmlns="http://schemas.xmlsoap.org/wsdl/">
${messages}
<portType name="wssIxoPortType">${portOps}</portType>
<binding name="wssIxoBinding" type="tns:wssIxoPortType"><soap:binding style="rpc" transport="http://schemas.xmlsoap.org/soap/http"/>${bindingOps}</binding>
<service name="wssIxo"><port name="wssIxoPort" binding="tns:wssIxoBinding"><soap:address location="http://127.0.0.1/ws"/></port></service>
</definitions>`;
}

const received = [];  // {headers, body, operation, args}
let port = 0;

function moduleRecord(code, id, open, steps) {
  return {
    cod_modulo: code, id_modulo: id, id_unidad_modulo: '9' + id, tipo_modulo: '1', cursar_modulo: open,
    modulo_cursado: '0', modulo_puntaje_usuario: '0', modulo_puntaje_total: '0', modulo_aprobado: '0', modulo_pasos: steps,
  };
}

const answer = {
  obtieneWSUsuario: (a) => ({ return: a.usuario === 'ana' ? `http://127.0.0.1:${port}/ws` : '0' }),
  login: (a) => ({
    return: {
      valida: a.clave === 'p<w&d' ? '1' : '0',
      id: '77',
      datos: { nombre: 'Ana Interop', colegio: 'Escuela & Co', mensaje: '1', contenido: '<b>hola</b>', voz: '0', url: '' },
    },
  }),
  verificaConexion: () => ({ return: '1' }),
  cerrarSesion: () => ({ return: '1' }),
  obtieneDatosModulo: () => ({
    return: {
      curso: '5', id_unidad: '6', unidad_libre: '0', cursar_unidad: '1', aprueba_post_test: '0',
      modulos: { item: [moduleRecord('Level 1_u1_l1', '31', '1', '1,2,5'), moduleRecord('Level 1_u1_test1', '32', '0', '0')] },
    },
  }),
  registraTiempo: () => ({ return: { res: '1', modulo_pasos: '1,3' } }),
  registraEvaluacion: () => ({ return: '1' }),
};

// Parameters typed with xsi:type arrive as {attributes, $value}; plain ones as text.
function plain(args) {
  const out = {};
  for (const [k, v] of Object.entries(args || {})) {
    if (k === 'attributes') continue;
    out[k] = v !== null && typeof v === 'object' && '$value' in v ? v.$value : v;
  }
  return out;
}

const port_ops = {};
for (const op of Object.keys(ops)) {
  port_ops[op] = (args) => {
    const a = plain(args);
    received.push({ operation: op, args: a, raw_args: args });
    return answer[op](a);
  };
}
const service = { wssIxo: { wssIxoPort: port_ops } };

const server = http.createServer((req, res) => {
  if (req.method === 'GET' && req.url === '/log') {
    res.writeHead(200, { 'content-type': 'application/json' });
    res.end(JSON.stringify(received));
    return;
  }
  res.writeHead(404);
  res.end();
});

server.listen(0, '127.0.0.1', () => {
  port = server.address().port;
  const ready = () => process.stdout.write(`listening on ${port}\n`);
  const s = soap.listen(server, { path: '/ws', services: service, xml: wsdl(), callback: ready });
  // The platform has one action for every operation. This stack would take the
  // action to choose the method, so it is set aside before dispatch (the raw
  // headers stay as received) and the method is found by the body's element.
  s.authorizeConnection = (req) => {
    delete req.headers.soapaction;
    return true;
  };
  s.log = (type, data, req) => {
    if (type === 'received') received.push({ raw: String(data), headers: req ? req.rawHeaders : [] });
  };
});

process.on('SIGTERM', () => process.exit(0));
