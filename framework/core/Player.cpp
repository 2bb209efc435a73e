// A player profile's id and name, and whether it is the built-in default player
#include "core/Player.h"

#include <utility>

namespace vux {

Player::Player(const Guid& id, std::wstring name, PlayerNameKind nameKind)
    : m_id(id), m_name(std::move(name)), m_nameKind(nameKind) {}

bool Player::IsDefault() const { return m_id.IsZero(); }

} // namespace vux
