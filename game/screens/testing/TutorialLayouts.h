#pragma once
// Small layouts of the tutorial's screens for tests: the arrows screen with its samples, and the guard.

#include <string>

namespace Tidewell::test {

// The <Arrows> element: every plain and click sample on "gfx/arrow" (click ones with MouseOffset 30, 40) and "Mouse"
// on "gfx/mouse", with the given properties and extra keys; `omitted` names a sample left out.
std::string TutorArrowsXml(const std::string& properties = "", const std::string& screenKeys = "",
                           const std::string& omitted = "");
// The <Guard> element: the "Denied" animation on "gfx/denied" (2 frames) and the given properties.
std::string TutorGuardXml(const std::string& properties = "");

} // namespace Tidewell::test
