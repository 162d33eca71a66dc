/*
 * Plays one floating text from activation to the end of its duration. OnEnable restarts the clock
 * and records the starting position, and DoUpdate derives position, scale and alpha from them
 * through the curves. The text must be placed before it is enabled, because that position is the
 * base of the whole rise.
 */
#include "game/abilities/HUDTextBehaviour.h"

#include "engine/render/Camera.h"

HELLAS_REGISTER_COMPONENT(HUDTextBehaviour, engine::Component)

void HUDTextBehaviour::Reflect(engine::TypeBuilder<HUDTextBehaviour>& t) {
    t.Field("duration", &HUDTextBehaviour::duration)
        .Field("curvePosition", &HUDTextBehaviour::curvePosition)
        .Field("curveScale", &HUDTextBehaviour::curveScale)
        .Field("curveAlpha", &HUDTextBehaviour::curveAlpha);
}

HUDTextBehaviour::HUDTextBehaviour()
    : curvePosition(ValueCurve::Constant(0.0f)),
      curveScale(ValueCurve::Constant(1.0f)),
      curveAlpha(ValueCurve::Constant(1.0f)) {}

engine::TextMesh* HUDTextBehaviour::TextMesh() {
    if (!_tmp) _tmp.Reset(GetComponent<engine::TextMesh>());
    return _tmp.Get();
}

void HUDTextBehaviour::Awake() {
    if (engine::TextMesh* text = TextMesh()) text->sortingOrder = 15;
    // The rotation is set once, so the text does not follow a camera that turns later.
    if (engine::Camera* cam = engine::Camera::main())
        transform().SetRotation(engine::Quaternion::LookRotation(cam->transform().forward()));
}

void HUDTextBehaviour::OnEnable() {
    elapsedTime = 0.0f;
    originPos = transform().position();
}

void HUDTextBehaviour::DoUpdate(float deltaTime) {
    elapsedTime += deltaTime;
    // A text with no duration is over at once rather than divided by zero.
    const float t = duration > 0.0f ? elapsedTime / duration : 1.0f;
    // Each step starts from originPos, not from the last position, so the curve gives the height
    // itself: 0.5 s into a 2 s text it is read at 0.25.
    transform().SetPosition(originPos + engine::Vector3::up * curvePosition.Evaluate(t));
    transform().SetLocalScale(engine::Vector3::one * curveScale.Evaluate(t));
    if (engine::TextMesh* text = TextMesh()) text->color.a = curveAlpha.Evaluate(t);
    if (duration <= elapsedTime)
        if (engine::GameObject* go = instance_.Get()) go->SetActive(false);
}
