#pragma once
// vux::TObjectRegistry: the layout type names in their fixed order and the factory of each.

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "core/FrameworkSingleton.h"
#include "screens/tobjects/TObjectFactory.h"

namespace vux {

// The type names a layout may use, in lookup order. A type whose class is
// built installs its factory at start-up (see RegisterFactory); until then
// its name is known but FindFactory gives null for it.
inline constexpr std::array<std::wstring_view, 18> TObjectTypeNames = {
    L"TPanel",  L"TScrollPanel", L"TImage",   L"TTiledImage", L"TSpriteAni", L"TParticleEmitter",
    L"TText",   L"TFlyingText",  L"TMessage", L"TCursor",     L"TTavoSound", L"TTavoMusic",
    L"TButton", L"TCheckBox",    L"TSlider",  L"TEdit",       L"TVideo",     L"TFlash",
};

class TObjectRegistry : public FrameworkSingleton {
public:
    static TObjectRegistry& Instance();

    // The factory whose type name equals `name` exactly; null when none.
    TObjectFactory* FindFactory(std::wstring_view name) const;

    // Installs the factory in the place of its type name and returns the
    // factory it displaces (null when none). A name outside the fixed list
    // throws: layouts could never reach it.
    std::unique_ptr<TObjectFactory> SetFactory(std::unique_ptr<TObjectFactory> factory);
    // Removes and returns the factory of `name` (null when none).
    std::unique_ptr<TObjectFactory> RemoveFactory(std::wstring_view name);

private:
    friend class SingletonHolderT<TObjectRegistry>;
    TObjectRegistry();

    std::array<std::unique_ptr<TObjectFactory>, TObjectTypeNames.size()> m_factories;
};

// Installs a factory for the lifetime of the registry; the types' own files
// call it from their start-up registration.
template <class T>
void RegisterTObjectType(std::wstring typeName) {
    TObjectRegistry::Instance().SetFactory(std::make_unique<TObjectFactoryT<T>>(std::move(typeName)));
}

// At least two characters, an upper-case "T", then a character that upper-casing leaves alone.
bool IsTObjectName(std::wstring_view name);

} // namespace vux
