// Reading a unit's module list of 10,000 records, as the unit menu does, and
// the parts of that reading.
#include <benchmark/benchmark.h>

#include <string>

#include <pugixml.hpp>

#include "platform/platform_client.h"
#include "platform/records.h"

namespace {

std::string moduleList(int records) {
  std::string x = "<E><B><R><return><curso>101</curso><id_unidad>11</id_unidad><libre>0</libre><cursar>1</cursar>"
                  "<post>0</post><modulos>";
  for (int i = 0; i < records; ++i)
    x += "<item><cod_modulo>Level 1_u" + std::to_string(1 + i / 16) + "_l" + std::to_string(1 + i % 8) +
         "</cod_modulo><id_modulo>" + std::to_string(i) + "</id_modulo><id_unidad_modulo>" + std::to_string(i) +
         "</id_unidad_modulo><tipo>1</tipo><cursar>1</cursar><cursado>0</cursado><p>0</p><t>12</t>"
         "<aprobado>0</aprobado><pasos>1,2,3</pasos></item>";
  return x + "</modulos></return></R></B></E>";
}

// From the bytes received to the records the unit menu uses.
void BM_ReadModuleList(benchmark::State& state) {
  const std::string body = moduleList(static_cast<int>(state.range(0)));
  std::size_t read = 0;
  for (auto _ : state) {
    platform::SoapAnswer a = platform::readAnswer(body);
    read += platform::readUnitRecord(*a.returnElement).modulos->size();
  }
  benchmark::DoNotOptimize(read);
  state.SetBytesProcessed(static_cast<std::int64_t>(body.size()) * state.iterations());
}
BENCHMARK(BM_ReadModuleList)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

// Where the time goes: the parser alone (the floor), the answer walked to its
// return element and its nodes laid out, and the records read from an answer.
void BM_ParserAlone(benchmark::State& state) {
  const std::string body = moduleList(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    pugi::xml_document doc;
    benchmark::DoNotOptimize(
        doc.load_buffer(body.data(), body.size(), pugi::parse_default | pugi::parse_fragment).status);
  }
}
BENCHMARK(BM_ParserAlone)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_AnswerAlone(benchmark::State& state) {
  const std::string body = moduleList(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(platform::readAnswer(body).levels);
}
BENCHMARK(BM_AnswerAlone)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_RecordsAlone(benchmark::State& state) {
  const platform::SoapAnswer a = platform::readAnswer(moduleList(static_cast<int>(state.range(0))));
  std::size_t read = 0;
  for (auto _ : state) read += platform::readUnitRecord(*a.returnElement).modulos->size();
  benchmark::DoNotOptimize(read);
}
BENCHMARK(BM_RecordsAlone)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
