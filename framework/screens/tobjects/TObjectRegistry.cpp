// vux::TObjectRegistry: the layout type names in their fixed order and the factory of each.
#include "screens/tobjects/TObjectRegistry.h"

#include "core/Conversions.h"
#include "core/Exception.h"

namespace vux {

namespace {

// Keeps one factory slot per name in TObjectTypeNames, at the same index as that name, so a name's
// place in the list is its slot. FindFactory, SetFactory and RemoveFactory each go through
// IndexOfType, which returns the list's size for a name it does not find. Since m_factories has
// exactly as many slots as there are names, an index at or past its size means the name is
// unknown. The comparison is exact, so "tpanel" finds no slot.
std::size_t IndexOfType(std::wstring_view name) {
    for (std::size_t i = 0; i < TObjectTypeNames.size(); ++i)
        if (TObjectTypeNames[i] == name) return i;
    return TObjectTypeNames.size();
}

} // namespace

TObjectRegistry& TObjectRegistry::Instance() { return SingletonHolderT<TObjectRegistry>::Instance(); }

TObjectRegistry::TObjectRegistry() = default;

TObjectFactory* TObjectRegistry::FindFactory(std::wstring_view name) const {
    const std::size_t index = IndexOfType(name);
    return index < m_factories.size() ? m_factories[index].get() : nullptr;
}

std::unique_ptr<TObjectFactory> TObjectRegistry::SetFactory(std::unique_ptr<TObjectFactory> factory) {
    if (!factory) return nullptr;
    const std::wstring name = factory->GetTypeName();
    const std::size_t index = IndexOfType(name);
    if (index >= m_factories.size())
        throw Exception(L"TObjectRegistry::SetFactory: unknown T-object type name \"" + name + L"\".");
    // The swap puts the new factory in its slot and leaves the displaced one, which may be null,
    // in `factory` to be returned.
    std::swap(m_factories[index], factory);
    return factory;
}

std::unique_ptr<TObjectFactory> TObjectRegistry::RemoveFactory(std::wstring_view name) {
    const std::size_t index = IndexOfType(name);
    if (index >= m_factories.size()) return nullptr;
    return std::move(m_factories[index]);
}

bool IsTObjectName(std::wstring_view name) {
    if (name.size() < 2 || name[0] != L'T') return false;
    // Only the second character is upper-cased and compared. "TPanel" passes and "Tpanel" fails. A
    // character that upper-casing leaves unchanged, such as a digit, passes, so "T1" is accepted.
    return ToUpperWide(name.substr(1, 1)) == name.substr(1, 1);
}

} // namespace vux
