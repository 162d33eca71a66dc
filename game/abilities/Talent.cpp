#include "game/abilities/Talent.h"

#include <sstream>

HELLAS_REGISTER_RECORD(TalentElement)
HELLAS_REGISTER_COMPONENT(Talent, engine::Component)

void TalentElement::Reflect(engine::TypeBuilder<TalentElement>& t) {
    t.Field("typeOfBuff", &TalentElement::typeOfBuff)
        .Field("valuePerLevel", &TalentElement::valuePerLevel)
        .Field("valueIsPercent", &TalentElement::valueIsPercent);
}

std::string TalentElement::ToString() const {
    std::ostringstream out;
    out << valuePerLevel;
    if (valueIsPercent) out << '%';
    return out.str();
}

void Talent::Reflect(engine::TypeBuilder<Talent>& t) {
    t.Field("caption", &Talent::caption)
        .Field("description", &Talent::description)
        .Field("limitedLevelUpgrade", &Talent::limitedLevelUpgrade)
        .Field("level", &Talent::level)
        .Field("elements", &Talent::elements);
}
