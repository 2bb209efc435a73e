/*
 * Saves the city as a named game state except in demolish mode, and loads a named state back
 * through Load.
 */
#include "model/PlayCity.h"

#include "model/GameStateStorage.h"

namespace CityCore {

void PlayCity::SaveGameState(const std::wstring& stateId)
{
    if (m_demolishMode)
        return;
    SaveGameStateDocument(stateId, *this);
}

void PlayCity::LoadGameState(const std::wstring& stateId)
{
    vux::RefCounterPtr<vux::XmlNode> root = LoadGameStateDocument(stateId);
    Load(*root);
}

} // namespace CityCore
