// One frame's tween step with many live tweens of the kinds the game runs at once: value fades,
// moves, scales, punches and panel sequences. Goal: under 0.2 ms for 1,000 live tweens.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/TweenRunner.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {

void BM_TweenStep(benchmark::State& state) {
    World w;
    const int count = static_cast<int>(state.range(0));
    std::vector<float> values(static_cast<std::size_t>(count));
    int made = 0;
    // made counts tweens and i counts turns, because a sequence turn adds three at once. For 1000,
    // 142 rounds of five turns make 994, four more turns reach 998, the next falls back to a
    // single scale (999), and one last fade completes the count.
    for (int i = 0; made < count; ++i) {
        auto* go = GameObject::Create("T");
        Transform& t = go->transform();
        // The fade lambdas keep this raw pointer, so values is sized once up front and must not
        // grow afterwards.
        float* v = &values[static_cast<std::size_t>(made)];
        switch (i % 5) {
            case 0:
            case 1:
                Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 2.0f).SetLoops(-1, LoopType::Yoyo);
                ++made;
                break;
            case 2:
                Tweens::LocalMove(t, {3, 1, 0}, 1.5f).SetEase(Ease::InOutQuad).SetLoops(-1, LoopType::Yoyo);
                ++made;
                break;
            case 3:
                Tweens::PunchScale(t, {0.2f, 0.2f, 0.2f}, 0.5f, 5, 0.5f).SetLoops(-1);
                ++made;
                break;
            case 4: {
                if (made + 3 > count) {
                    Tweens::Scale(t, 1.1f, 1.0f).SetLoops(-1, LoopType::Yoyo);
                    ++made;
                    break;
                }
                Sequence s = Tweens::NewSequence();
                s.Append(Tweens::Scale(t, 1.1f, 0.2f)).Append(Tweens::Scale(t, 1.0f, 0.1f));
                s.SetEase(Ease::OutQuad).SetUpdate(true).SetLoops(-1);
                // The sequence counts as well as its two scales.
                made += 3;
                break;
            }
        }
    }
    TweenRunner& runner = w.Module<TweenRunner>();
    // Nothing here steps the world, so both frame times are set by hand.
    w.time().deltaTime = w.time().unscaledDeltaTime = 1.0f / 60.0f;
    // One step runs untimed, which keeps first-step work out of the measurement.
    runner.PostLateUpdate();
    for (auto _ : state) runner.PostLateUpdate();
    state.counters["live"] = static_cast<double>(count);
}
BENCHMARK(BM_TweenStep)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
