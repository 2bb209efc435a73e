// ModalResult's printed form.
#include "screens/core/ModalResult.h"

#include <ostream>

#include "core/Conversions.h"

namespace vux {

// Converts the wide control name to UTF-8 so it can go to the narrow stream.
void PrintTo(const ModalResult& result, std::ostream* out) {
    *out << "{Code " << result.Code << ", ControlName \"" << WideToUtf8(result.ControlName) << "\"}";
}

} // namespace vux
