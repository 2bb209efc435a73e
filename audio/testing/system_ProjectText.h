#pragma once
// Project documents for the sound system tests, written from patch names, types and bodies

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace Kest::test {

// One patch of a test project: its name, player type and further elements.
struct cPatchText {
    std::string name;
    std::string playerType;
    std::string body;
};

inline std::string StringList(const std::string& parent, std::initializer_list<std::string> names) {
    std::string text = "<" + parent + "><StringList>";
    for (const std::string& name : names) text += "<String>" + name + "</String>";
    return text + "</StringList></" + parent + ">";
}

// A project document with its "Project Settings" patch and the given patches.
inline std::string ProjectText(const std::vector<cPatchText>& patches, int loadPriority = 0) {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Project><Name>Test</Name>\n"
        "<PropertySet><Name>Project Settings</Name><PlayerType>ProjectSettings</PlayerType>"
        "<LoadPriority>" +
        std::to_string(loadPriority) + "</LoadPriority></PropertySet>\n";
    for (const cPatchText& patch : patches) {
        text += "<PropertySet>";
        if (!patch.name.empty()) text += "<Name>" + patch.name + "</Name>";
        if (!patch.playerType.empty()) text += "<PlayerType>" + patch.playerType + "</PlayerType>";
        text += patch.body + "</PropertySet>\n";
    }
    return text + "</Project>\n";
}

} // namespace Kest::test
