// vux::SpriteAnimation: the animator table, update, reset and the finished state.

#include "display/graphics/SpriteAnimation.h"

namespace vux {

// Holds a sprite and a table of animators indexed by the kind's value, creating each kind lazily
// through Create when its getter is first called. Update hands the elapsed time to every present
// animator in table order unless paused, Reset puts back each one's captured start state, and
// IsFinished is false as soon as any present animator is unfinished. The getters return references
// to objects owned by unique_ptr slots, so they stay valid for the animation's life.
SpriteAnimation::SpriteAnimation(const RefCounterPtr<RendererClock>& clock, const RefCounterPtr<Sprite>& sprite)
    : m_clock(clock), m_sprite(sprite) {}

SpriteAnimation::~SpriteAnimation() = default;

template <class T>
T& SpriteAnimation::Create(SpriteAnimatorKind kind) {
    const auto index = static_cast<std::size_t>(kind);
    // Grows the table so the kind's slot exists; a first request for TransparencyAnimatorKind (4)
    // resizes to 5, leaving the unused slots null.
    if (m_animators.size() <= index) m_animators.resize(index + 1);
    // A slot already holding this type is returned as it is, so repeated getter calls keep the
    // same animator with its speeds and captured state.
    if (auto* present = dynamic_cast<T*>(m_animators[index].get())) return *present;
    auto created = std::make_unique<T>();
    // The reference is taken before the move; only ownership passes to the table, so the object
    // does not move.
    T& result = *created;
    m_animators[index] = std::move(created);
    return result;
}

impl::SpriteFrameAnimator& SpriteAnimation::GetFrameAnimator() {
    return Create<impl::SpriteFrameAnimator>(FrameAnimatorKind);
}

impl::SpriteRotationAnimator& SpriteAnimation::GetRotationAnimator() {
    return Create<impl::SpriteRotationAnimator>(RotationAnimatorKind);
}

impl::SpriteTransparencyAnimator& SpriteAnimation::GetTransparencyAnimator() {
    return Create<impl::SpriteTransparencyAnimator>(TransparencyAnimatorKind);
}

SpriteAnimator* SpriteAnimation::FindAnimator(SpriteAnimatorKind kind) const {
    const auto index = static_cast<std::size_t>(kind);
    // Kinds never requested lie beyond the table or in null slots; both give null without growing
    // it.
    return index < m_animators.size() ? m_animators[index].get() : nullptr;
}

void SpriteAnimation::Update(float elapsed) {
    // While paused the elapsed time is dropped, not saved for later.
    if (m_paused) return;
    for (auto& animator : m_animators)
        if (animator) animator->Update(*m_sprite, elapsed);
}

void SpriteAnimation::Reset() {
    for (auto& animator : m_animators)
        if (animator) animator->Restore(*m_sprite);
}

bool SpriteAnimation::IsFinished() {
    for (auto& animator : m_animators)
        if (animator && !animator->IsFinished()) return false;
    return true;
}

} // namespace vux
