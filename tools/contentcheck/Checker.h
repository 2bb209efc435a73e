#pragma once
// Checks a list of references against one data directory and writes the failures into a report.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "DataFolder.h"
#include "Report.h"
#include "Request.h"
#include "SoundArchives.h"

namespace ContentCheck {

class Checker {
public:
    Checker(DataFolder& data, SoundArchives sounds);

    // Each distinct thing is checked once (every picture decoded once); a failure names all who ask.
    void Check(const RequestList& requests, Report& report);

private:
    // What one decoded picture, font, effects file or video came to.
    struct Outcome {
        std::string Problem; // empty when it loaded
        int Width = 0;
        int Height = 0;
        std::vector<std::string> Emitters;
    };

    const Outcome& Picture(const std::wstring& locator, const std::wstring& language);
    const Outcome& Font(const std::wstring& name);
    const Outcome& EffectsFile(const std::wstring& locator);
    const Outcome& Video(const std::wstring& locator);
    // Empty when the thing is as asked, else what is wrong.
    std::vector<std::string> Problems(const Request& request);
    std::vector<std::string> PictureProblems(const Request& request);
    std::vector<std::string> TextProblems(const Request& request);

    DataFolder& m_data;
    SoundArchives m_sounds;
    std::map<std::wstring, Outcome> m_pictures;
    std::map<std::wstring, Outcome> m_fonts;
    std::map<std::wstring, Outcome> m_effects;
    std::map<std::wstring, Outcome> m_videos;
};

} // namespace ContentCheck
