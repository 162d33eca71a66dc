// Frame overhead of the object model, routine resumes and JSON record writing.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/reflect/Serializer.h"

using namespace engine;

namespace {

// The same behaviours twice: declared with HELLAS_COMPONENT, the frame knows which steps each
// type overrides; declared without, a type counts as overriding every step, which is how every
// component was stepped before the per-step lists.
class Ticker : public Component {
    HELLAS_COMPONENT(Ticker)
public:
    int n = 0;

protected:
    void Update() override { ++n; }
};
HELLAS_REGISTER_COMPONENT(Ticker, Component)

class Idle : public Component {
    HELLAS_COMPONENT(Idle)
};
HELLAS_REGISTER_COMPONENT(Idle, Component)

class OldTicker : public Component {
public:
    int n = 0;

protected:
    void Update() override { ++n; }
};

class OldIdle : public Component {};

class Waiter : public Component {
public:
    Routine IELoop() {
        for (;;) co_await NextFrame();
    }
};

// Goals: under 3 ns per component at 10,000 and under 6 ns at 100,000, half of them without an
// Update. "Before" steps the same objects the way every component was stepped before.
template <class WithUpdate, class WithoutUpdate>
void FramePerComponent(benchmark::State& state) {
    World w;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        GameObject* g = GameObject::Create("T");
        if (i % 2) g->AddComponent<WithoutUpdate>();
        else g->AddComponent<WithUpdate>();
    }
    w.Step(1.0f / 60.0f);
    for (auto _ : state) w.Step(1.0f / 60.0f);
    state.counters["ns_per_component"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * count, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
void BM_FramePerComponent_Before(benchmark::State& state) { FramePerComponent<OldTicker, OldIdle>(state); }
void BM_FramePerComponent(benchmark::State& state) { FramePerComponent<Ticker, Idle>(state); }
BENCHMARK(BM_FramePerComponent_Before)->Arg(10000)->Arg(100000);
BENCHMARK(BM_FramePerComponent)->Arg(10000)->Arg(100000);

// World positions of 10,000 objects three levels down, read 4 times a frame with one root moved
// each frame. "Before" walks the parent chain on every read, as reads did before the cache.
template <bool Cached>
void TransformReads(benchmark::State& state) {
    World w;
    std::vector<Transform*> leaves;
    std::vector<Transform*> roots;
    for (int r = 0; r < 100; ++r) {
        GameObject* root = GameObject::Create("Root");
        root->transform().SetPosition({static_cast<float>(r), 0, 0});
        root->transform().SetRotation(Quaternion::Euler({0, static_cast<float>(r), 0}));
        roots.push_back(&root->transform());
        for (int i = 0; i < 100; ++i) {
            GameObject* mid = GameObject::Create("Mid", root);
            mid->transform().SetLocalPosition({0, 1, static_cast<float>(i)});
            GameObject* leaf = GameObject::Create("Leaf", mid);
            leaf->transform().SetLocalPosition({1, 0, 0});
            leaves.push_back(&leaf->transform());
        }
    }
    std::size_t frame = 0;
    for (auto _ : state) {
        Transform& moved = *roots[frame++ % roots.size()];
        moved.SetPosition(moved.position() + Vector3{0, 0.01f, 0});
        Vector3 sum;
        for (int k = 0; k < 4; ++k)
            for (Transform* t : leaves) sum += Cached ? t->position() : t->parent()->TransformPoint(t->localPosition());
        benchmark::DoNotOptimize(sum);
    }
    state.counters["ns_per_read"] = benchmark::Counter(static_cast<double>(state.iterations()) * 4 * leaves.size(),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
void BM_TransformReads_Before(benchmark::State& state) { TransformReads<false>(state); }
void BM_TransformReads(benchmark::State& state) { TransformReads<true>(state); }
BENCHMARK(BM_TransformReads_Before);
BENCHMARK(BM_TransformReads);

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
