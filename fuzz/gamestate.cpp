// Fuzz target "gamestate": a saved game state loaded into a running game, which must save again.
#include <cstdint>

#include "BytesInputStream.h"
#include "FuzzWorld.h"
#include "core/Exception.h"
#include "core/Random.h"
#include "core/XmlFactory.h"
#include "core/XmlNode.h"
#include "model/play/PlayCity.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace bayvane::fuzz;
    FuzzWorld::Instance();
    vux::RefCounterPtr<vux::XmlNode> root;
    try {
        BytesInputStream stream(L"game.xml", AsText(data, size));
        vux::XmlFactory::LoadFromStream(stream, root);
    } catch (const vux::Exception&) {
        return 0;
    }
    // One running game for the whole run, as the program loads a saved game
    // into the game it runs: a load is tried on a scratch game first, so a
    // refused state leaves the running one as it was.
    static const vux::RefCounterPtr<CityCore::PlayCity> city(new CityCore::PlayCity(false));
    // The same numbers for every input, whatever ran before it.
    vux::SeedRand(1);
    try {
        bool loaded = false;
        try {
            city->Load(*root);
            loaded = true;
        } catch (const vux::Exception&) {
        }
        if (loaded) {
            // What was accepted runs a few frames and saves again.
            for (int frame = 0; frame < 4; ++frame) city->UpdateCity(0.25f);
            vux::RefCounterPtr<vux::XmlNode> again;
            vux::XmlFactory::CreateDocument(L"game", again);
            city->Save(*again);
        }
    } catch (const vux::Exception&) {
    }
    return 0;
}
