// Frame overhead of the object model, routine resumes and JSON record writing.
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/reflect/Serializer.h"

using namespace engine;

namespace {

class Ticker : public Component {
public:
    int n = 0;

protected:
    void Update() override { ++n; }
};

class Waiter : public Component {
public:
    Routine IELoop() {
        for (;;) co_await NextFrame();
    }
};

// Goal: under 20 ns per active component per frame with 10,000 components.
void BM_FramePerComponent(benchmark::State& state) {
    World w;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) GameObject::Create("T")->AddComponent<Ticker>();
    w.Step(1.0f / 60.0f);
    for (auto _ : state) w.Step(1.0f / 60.0f);
    state.counters["ns_per_component"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FramePerComponent)->Arg(10000);

void BM_RoutineResume(benchmark::State& state) {
    World w;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto* c = GameObject::Create("R")->AddComponent<Waiter>();
        c->SetEnabled(false);
        c->StartCoroutine(c->IELoop());
    }
    for (auto _ : state) w.Step(1.0f / 60.0f);
    state.counters["resumes"] = benchmark::Counter(static_cast<double>(state.iterations()) * count, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RoutineResume)->Arg(1000);

struct Row {
    HELLAS_RECORD(Row)
    std::string name = "Hoplite";
    int level = 3;
    float ratio = 0.25f;
    std::vector<int> talents{1, 2, 3, 4, 5, 6};
    static void Reflect(TypeBuilder<Row>& t) {
        t.Key("00", "name", &Row::name).Key("01", "level", &Row::level).Key("02", "ratio", &Row::ratio).Key("03", "talents", &Row::talents);
    }
};
HELLAS_REGISTER_RECORD(Row)

struct Big {
    HELLAS_RECORD(Big)
    std::vector<Row> rows;
    static void Reflect(TypeBuilder<Big>& t) { t.Key("00", "rows", &Big::rows); }
};
HELLAS_REGISTER_RECORD(Big)

// Goal: under 1 ms for a 50 KB record.
void BM_JsonWrite50KB(benchmark::State& state) {
    Big big;
    while (JsonRecord::ToText(big).size() < 50 * 1024) big.rows.resize(big.rows.size() + 50);
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text = JsonRecord::ToText(big);
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_JsonWrite50KB)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
