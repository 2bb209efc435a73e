// Text ids, tips and tutor texts of a level's to-do tasks, and strict whole-number parsing
#include "model/content/LevelDescription.h"

#include <locale>
#include <sstream>

#include "core/TextTable.h"

namespace CityCore {

std::wstring TodoTaskInfo::GetTextId(const wchar_t* leaf) const {
    std::wostringstream id;
    id.imbue(std::locale::classic());
    id << L"level_" << level << L"/TodoTask_" << Id << L'/' << leaf;
    return id.str();
}

std::wstring TodoTaskInfo::GetTipText() const { return vux::GetAreaText(textArea, GetTextId(L"TaskTip")); }

std::wstring TodoTaskInfo::GetTutorText() const {
    if (!UseTaskTutor) return std::wstring();
    return vux::GetAreaText(textArea, GetTextId(L"TaskTutor"));
}

// The value is changed only on success. Leading spaces are skipped by the extraction, but anything
// after the number fails: " 12" gives 12, while "12 " is rejected by peek. An out-of-range number
// sets failbit and is rejected.
bool ParseWholeInt(const std::wstring& text, int& value) {
    std::wistringstream stream(text);
    stream.imbue(std::locale::classic());
    int parsed = 0;
    stream >> parsed;
    if (stream.fail()) return false;
    if (stream.peek() != std::char_traits<wchar_t>::eof()) return false;
    value = parsed;
    return true;
}

} // namespace CityCore
