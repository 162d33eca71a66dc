#pragma once
#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/defs/RewardType.h"

// One daily mission as a scene holds it: what it asks, what it pays and whether it was claimed.
// Data only; the screens that show missions read it.
class MissionDay : public engine::Component {
    HELLAS_COMPONENT(MissionDay)
public:
    static void Reflect(engine::TypeBuilder<MissionDay>& t) {
        t.Field("m_description", &MissionDay::m_description)
            .Field("m_rewardType", &MissionDay::m_rewardType)
            .Field("m_reward", &MissionDay::m_reward)
            .Field("isClaimed", &MissionDay::isClaimed);
    }

    const std::string& Description() const { return m_description; }
    void SetDescription(const std::string& value) { m_description = value; }
    ::RewardType RewardType() const { return m_rewardType; }
    void SetRewardType(::RewardType value) { m_rewardType = value; }
    std::int32_t Reward() const { return m_reward; }
    void SetReward(std::int32_t value) { m_reward = value; }
    bool IsClaimed() const { return isClaimed; }
    void SetIsClaimed(bool value) { isClaimed = value; }

private:
    std::string m_description;
    ::RewardType m_rewardType = ::RewardType::COIN;
    std::int32_t m_reward = 0;
    bool isClaimed = false;
};
