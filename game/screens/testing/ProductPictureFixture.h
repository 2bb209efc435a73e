#pragma once
// Pictures of the game's popups drawn from the product's data with the software device.

#include <string>

#include "runtime/engine/LayoutTypes.h"
#include "screens/testing/PictureFixture.h"

namespace Tidewell::test {

// The popups' paper.
constexpr vux::Color kPopupPaper(0xFD, 0xF5, 0xE6);

class ProductPictureTest : public vux::test::PictureFixture {
protected:
    ProductPictureTest() {
        // The product's data, read where it is kept.
        ReadDataFrom(BAYVANE_SOURCE_DATA_DIR);
        vux::RegisterLayoutTypes();
    }

    // The screen alone over black, captured under the name.
    vux::RefCounterPtr<vux::Image> Draw(vux::Screen& screen, const std::string& name) {
        return Capture(
            [&] {
                screen.GetContext().GetRenderer()->Clear(vux::Color(0, 0, 0));
                screen.Draw();
            },
            name);
    }
};

} // namespace Tidewell::test
