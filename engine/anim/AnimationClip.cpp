/*
 * Builds animation clips from JSON text or from code, and samples their root motion. Registration
 * at program start ties the .clip extension to Parse, which is how Load gets from a resource path
 * to a clip. Parse stops at the first bad entry, so a clip it returns has a positive length,
 * sorted events within that length, and either no root motion or at least two keys in strictly
 * rising time. SampleRoot relies on that key order for its search.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimData.h"

namespace engine {

using animdata::Index;
using animdata::Member;

namespace {
const bool kRegistered = [] {
    animdata::RegisterKind<AnimationClip>(".clip", "Animation clip");
    return true;
}();
}  // namespace

void AnimationClip::SampleRoot(float time, Vector3& position, float& yaw) const {
    if (rootMotion.empty()) {
        position = Vector3::zero;
        yaw = 0.0f;
        return;
    }
    if (time <= rootMotion.front().time) {
        position = rootMotion.front().position;
        yaw = rootMotion.front().yaw;
        return;
    }
    if (time >= rootMotion.back().time) {
        position = rootMotion.back().position;
        yaw = rootMotion.back().yaw;
        return;
    }
    // Times at or beyond the ends have returned above, so a time in between finds a key that has
    // another before it. A time equal to a key's makes that key a, with f = 0.
    auto next = std::upper_bound(rootMotion.begin(), rootMotion.end(), time,
                                 [](float t, const RootMotionKey& k) { return t < k.time; });
    const RootMotionKey& b = *next;
    const RootMotionKey& a = *(next - 1);
    const float span = b.time - a.time;
    // With keys at 0 s and 1 s and z going from 0 to 1.2, time 0.25 gives f = 0.25 and z = 0.3.
    const float f = span > 0.0f ? (time - a.time) / span : 1.0f;
    position = Vector3::Lerp(a.position, b.position, f);
    // Yaw is not wrapped: 350 to 10 turns back through 180, so a 20 degree turn onward needs 370
    // as its second key.
    yaw = a.yaw + (b.yaw - a.yaw) * f;
}

std::shared_ptr<AnimationClip> AnimationClip::Parse(std::string_view text, const std::string& file) {
    const animdata::Reader r(file);
    const nlohmann::json j = r.Parse(text);
    r.OnlyKeys(j, {"length", "loop", "events", "rootMotion"}, "");
    auto clip = std::make_shared<AnimationClip>();
    // Read before the lists, whose times are checked against it.
    clip->length = r.RequiredNumber(j, "length", "");
    if (!(clip->length > 0.0f)) r.Fail("length", "must be above 0");
    clip->loop = r.Bool(j, "loop", "", false);

    if (const nlohmann::json* events = r.List(j, "events", "")) {
        for (std::size_t i = 0; i < events->size(); ++i) {
            const std::string entry = Index("events", i);
            const nlohmann::json& e = (*events)[i];
            r.OnlyKeys(e, {"time", "function", "int", "float", "string"}, entry);
            AnimationEvent ev;
            ev.time = r.RequiredNumber(e, "time", entry);
            if (ev.time < 0.0f || ev.time > clip->length)
                r.Fail(Member(entry, "time"), "outside the clip (0 to " + std::to_string(clip->length) + " s)");
            ev.functionName = r.RequiredText(e, "function", entry);
            ev.arg.stringParameter = r.Text(e, "string", entry);
            ev.arg.floatParameter = r.Number(e, "float", entry, 0.0f);
            const float whole = r.Number(e, "int", entry, 0.0f);
            // 2.5 is refused because its floor is 2, and the 2e9 limit keeps the cast within a
            // 32-bit int.
            if (whole != std::floor(whole) || std::fabs(whole) > 2e9f) r.Fail(Member(entry, "int"), "expected a whole number");
            ev.arg.intParameter = static_cast<int>(whole);
            clip->events.push_back(std::move(ev));
        }
        // The file may list events in any order; those at the same time keep their file order.
        std::stable_sort(clip->events.begin(), clip->events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }

    if (const nlohmann::json* keys = r.List(j, "rootMotion", "")) {
        for (std::size_t i = 0; i < keys->size(); ++i) {
            const std::string entry = Index("rootMotion", i);
            const nlohmann::json& k = (*keys)[i];
            r.OnlyKeys(k, {"time", "position", "yaw"}, entry);
            RootMotionKey key;
            key.time = r.RequiredNumber(k, "time", entry);
            if (key.time < 0.0f || key.time > clip->length) r.Fail(Member(entry, "time"), "outside the clip");
            // Unlike events, keys are not sorted here, and two at the same time are refused.
            if (!clip->rootMotion.empty() && key.time <= clip->rootMotion.back().time)
                r.Fail(Member(entry, "time"), "keys must come in rising time order");
            key.position = r.Vector(k, "position", entry);
            key.yaw = r.Number(k, "yaw", entry, 0.0f);
            clip->rootMotion.push_back(key);
        }
        // An empty list passes and means no root motion.
        if (clip->rootMotion.size() == 1) r.Fail("rootMotion", "needs at least two keys");
    }
    return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::Create(std::string name, float length, bool loop,
                                                     std::vector<AnimationEvent> events) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    // A length of 0 or less becomes 1 second instead of failing, and event times are not checked
    // against it.
    clip->length = length > 0.0f ? length : 1.0f;
    clip->loop = loop;
    clip->events = std::move(events);
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::Load(std::string_view path) {
    (void)kRegistered;
    // The path is given without .clip. A file that Parse rejects is logged and comes back as null,
    // not as an exception.
    return Resources::Load<AnimationClip>(path);
}

}  // namespace engine
