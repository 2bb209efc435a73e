// artgen: draws the pictures of the default data directory (ground elements, buildings, the interface) and its contact
// sheet.
//
//   artgen <data directory> [<output directory>]
//   artgen --sheet <file.png> [<data directory>]
//
// Reads the descriptions of the data directory (ground elements, buildings,
// the map's grid, the levels' years) and writes every picture they name, and
// the build menu's, popups', main menu's, tutorial's and demolish mode's pictures, the plain button's reload, the
// story videos with their banner and buttons and the slide shows' pictures, below
// the output directory (the data directory when none is given).

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "AppIcon.h"
#include "BuildMenu.h"
#include "Buildings.h"
#include "CityLife.h"
#include "Content.h"
#include "Demolish.h"
#include "Ground.h"
#include "Hud.h"
#include "MainMenu.h"
#include "Minimap.h"
#include "Newspaper.h"
#include "Popups.h"
#include "Portraits.h"
#include "Sheet.h"
#include "Sky.h"
#include "Slides.h"
#include "StandardScreens.h"
#include "Story.h"
#include "TutorArrows.h"
#include "TutorPortraits.h"
#include "Widgets.h"

#ifndef ARTGEN_DATA_DIR
#define ARTGEN_DATA_DIR "data"
#endif

namespace {

// Runs the jobs on up to two threads; the first failure is rethrown. Every
// job writes files of its own, so the order does not change the output.
void RunJobs(const std::vector<std::function<void()>>& jobs) {
    std::atomic<std::size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureLock;
    const auto worker = [&] {
        for (std::size_t i = next++; i < jobs.size(); i = next++) {
            try {
                jobs[i]();
            } catch (...) {
                const std::lock_guard<std::mutex> lock(failureLock);
                if (!failure) failure = std::current_exception();
            }
        }
    };
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 2u);
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(worker);
    worker();
    for (std::thread& t : pool) t.join();
    if (failure) std::rethrow_exception(failure);
}

} // namespace

int main(int argc, char** argv) {
    try {
        const std::string first = argc > 1 ? argv[1] : "";
        if (first == "--sheet" && (argc == 3 || argc == 4)) {
            const artgen::Content content = artgen::ReadContent(argc == 4 ? argv[3] : ARTGEN_DATA_DIR);
            artgen::WriteContactSheet(content, argv[2]);
            return 0;
        }
        if (argc < 2 || argc > 3 || first.empty() || first[0] == '-') {
            std::fprintf(stderr,
                         "usage: artgen <data directory> [<output directory>]\n"
                         "       artgen --sheet <file.png> [<data directory>]\n");
            return 2;
        }
        const std::string out = argc == 3 ? argv[2] : argv[1];
        const artgen::Content content = artgen::ReadContent(first);
        std::vector<std::function<void()>> jobs;
        // The largest pictures first, so that the two threads end together.
        std::vector<const artgen::BuildingDesc*> order;
        for (const artgen::BuildingDesc& b : content.buildings) order.push_back(&b);
        std::stable_sort(order.begin(), order.end(),
                         [](const auto* a, const auto* b) { return a->sizeX * a->sizeY > b->sizeX * b->sizeY; });
        for (const artgen::BuildingDesc* b : order)
            jobs.emplace_back([&content, b, &out] { artgen::WriteBuildingPictures(content.grid, *b, out); });
        for (const artgen::GroundElementDesc& e : content.ground)
            jobs.emplace_back([&content, &e, &out] {
                artgen::WriteGroundPicture(content.grid, e, out);
                artgen::WriteLandmarkAnimation(content.grid, e, out);
            });
        for (const artgen::BuildingDesc* b : order)
            jobs.emplace_back([&content, b, &out] {
                const artgen::Portrait building(content.grid, *b, std::nullopt);
                artgen::WriteChoiceButton(*b, building, out);
                artgen::WriteChangePopupBuilding(content.grid, *b, out);
            });
        jobs.emplace_back([&out] {
            artgen::WriteBuildMenuFurniture(out);
            artgen::WriteChangePopupFurniture(out);
            artgen::WriteLevelPopupPictures(out);
        });
        jobs.emplace_back([&content, &out] { artgen::WriteYearMarks(content, out); });
        jobs.emplace_back([&out] { artgen::WriteMainMenuScene(out); });
        jobs.emplace_back([&out] { artgen::WriteMainMenuBoard(out); });
        jobs.emplace_back([&out] { artgen::WriteTutorArrows(out); });
        jobs.emplace_back([&out] { artgen::WriteDemolishPictures(out); });
        jobs.emplace_back([&out] { artgen::WriteMinimapPictures(out); });
        jobs.emplace_back([&out] { artgen::WriteNewspaperPictures(out); });
        jobs.emplace_back([&out] { artgen::WriteAppIcons(out); });
        jobs.emplace_back([&out] { artgen::WriteHudPictures(out); });
        jobs.emplace_back([&out] { artgen::WriteHeroinePictures(out); });
        jobs.emplace_back([&out] { artgen::WriteCityMarkPictures(out); });
        jobs.emplace_back([&out] { artgen::WriteSkyPictures(out); });
        jobs.emplace_back([&out] { artgen::WriteStandardScreenPictures(out); });
        jobs.emplace_back([&out] {
            artgen::WriteStoryVideos(out);
            artgen::WriteStoryPictures(out);
        });
        jobs.emplace_back([&content, &out] {
            artgen::WriteTutorPortraits(content, out);
            artgen::WritePlainButtonReload(out);
        });
        RunJobs(jobs);
        // The slides are put together from the pictures above.
        artgen::WriteSlidePictures(out);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "artgen: %s\n", error.what());
        return 1;
    }
}
