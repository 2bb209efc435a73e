// Choosing the mouse cursor by kind through the context's cursor manager.
#include "screens/core/CursorSelection.h"

#include "display/context/GameContext.h"
#include "screens/core/CursorManagerImpl.h"

namespace vux {

void SelectCursor(GameContext& context, int kind, const std::wstring& name) {
    impl::CursorManagerImpl* manager = context.GetCursorManager();
    if (manager == nullptr) return;
    switch (kind) {
    case CursorKindStandard:
        manager->SetCursor(L"CursorStd");
        break;
    case CursorKindActive:
        // SetCursor returns false for a name the cursor list lacks, so the fallback applies; if
        // "CursorStd" is missing too, the earlier cursor stays.
        if (!manager->SetCursor(L"CursorAni")) manager->SetCursor(L"CursorStd");
        break;
    case CursorKindNamed:
        if (!manager->SetCursor(name)) manager->SetCursor(L"CursorStd");
        break;
    default:
        // The hidden flag stays until a later SetCursor succeeds, which clears it.
        manager->SetCursorHidden(true);
        break;
    }
}

} // namespace vux
