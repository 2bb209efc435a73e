// The city's required templates: a building part, task overlay or heroine clip whose template is missing stops the
// drawers with the not-found error naming it; the optional ones are simply left out.
#include <gtest/gtest.h>

#include <string>

#include "core/Exception.h"
#include "game/cityview/testing/BuildingDrawerFixture.h"
#include "model/city/CityModel.h"
#include "model/work/PlayActor.h"

namespace Tidewell {
namespace {

// What the city holds when the controller starts, or what happens after it has started.
enum class Scene { WorkingCottage, Kiosk, QueuedPaintTask, CottageWaitingForColour, Demolition };

// One parameter row: the template name removed before the scene plays, the scene that needs it,
// and whether its absence must raise. `dropped` is also looked for in the error message after
// being widened char by char, so it only matches there for names whose chars widen unchanged.
struct TemplateCase {
    const char* dropped;
    Scene scene;
    bool raises;
};

// Lets gtest print a parameter row in failure output as the dropped name and the scene's enum
// number, e.g. "Purple (3)" for the colour-waiting cottage.
void PrintTo(const TemplateCase& c, std::ostream* out) {
    *out << c.dropped << " (" << static_cast<int>(c.scene) << ")";
}

class RequiredOverlayTemplatesTest : public test::BuildingDrawerTest,
                                     public ::testing::WithParamInterface<TemplateCase> {
protected:
    // A finished cottage painted green and not waiting for a colour; the working, paint-task and
    // demolition scenes all start from it.
    vux::RefCounterPtr<CityCore::Building> Cottage() {
        const vux::RefCounterPtr<CityCore::Building> cottage = Add(L"cottage", {4, 6});
        cottage->GetBuildState().BuildProgress = 1.0f;
        cottage->GetPaintState().Color = CityCore::ColorGreen;
        cottage->GetPaintState().SelectColorWaiting = false;
        return cottage;
    }

    // Sets the scene up and runs what needs the template: the controller's start, or the demolition's start.
    void Play(Scene scene) {
        // Every case sets the city up before calling Start, so the controller's start meets the
        // finished scene; only Demolition needs its template after Start.
        switch (scene) {
        case Scene::WorkingCottage:
            Cottage();
            Start();
            return;
        case Scene::Kiosk:
            Add(L"kiosk", {8, 8})->GetBuildState().BuildProgress = 1.0f;
            Start();
            return;
        case Scene::QueuedPaintTask:
            // The paint task is queued before Start, so the planned-task overlays are wanted when
            // the controller starts.
            City().GetActor()->AddPaintTask(Cottage(), CityCore::ColorRed);
            Start();
            return;
        // Built here rather than by Cottage(), which clears SelectColorWaiting. The ASSERT_TRUE
        // returns from Play early if the cottage is not waiting, so Start is then never reached.
        case Scene::CottageWaitingForColour: {
            const vux::RefCounterPtr<CityCore::Building> cottage = Add(L"cottage", {4, 6});
            cottage->GetBuildState().BuildProgress = 1.0f;
            cottage->GetPaintState().SelectColorWaiting = true;
            ASSERT_TRUE(cottage->GetPaintState().IsWaitingForColor());
            Start();
            return;
        }
        // Start comes first, so a missing template raises from StartDemolishing and not from the
        // controller's start.
        case Scene::Demolition: {
            const vux::RefCounterPtr<CityCore::Building> cottage = Cottage();
            Start();
            City().GetCityModel()->StartDemolishing(cottage.Get());
            return;
        }
        }
    }
};

TEST_P(RequiredOverlayTemplatesTest, AMissingRequiredTemplateRaisesItsNameAndAnOptionalOneIsLeftOut) {
    const TemplateCase& c = GetParam();
    DropTemplate(c.dropped);
    // An optional template: the whole scene must play without any exception.
    if (!c.raises) {
        EXPECT_NO_THROW(Play(c.scene));
        return;
    }
    // A required template: Play must throw vux::Exception. Returning normally adds a failure; an
    // exception of another type leaves the test body and gtest reports it.
    try {
        Play(c.scene);
        ADD_FAILURE() << "no error for the missing " << c.dropped;
    } catch (const vux::Exception& error) {
        // The message carries both the generic not-found text and the dropped name.
        EXPECT_NE(error.GetMessage().find(L"T-object was not found"), std::wstring::npos);
        const std::string name = c.dropped;
        EXPECT_NE(error.GetMessage().find(std::wstring(name.begin(), name.end())), std::wstring::npos) << error.what();
    }
}

// "MarkerForRent" appears twice: required for the kiosk scene, optional for the cottage scene.
INSTANTIATE_TEST_SUITE_P(PartsAndOverlays, RequiredOverlayTemplatesTest,
                         ::testing::Values(TemplateCase{"DemolishBig", Scene::WorkingCottage, true},
                                           TemplateCase{"MarkerClosed", Scene::WorkingCottage, true},
                                           TemplateCase{"MarkerForRent", Scene::Kiosk, true},
                                           // Only a leisure building needs the for-rent sign.
                                           TemplateCase{"MarkerForRent", Scene::WorkingCottage, false},
                                           TemplateCase{"PlannedCheckMark", Scene::QueuedPaintTask, true},
                                           // The kind's badge and its disappearing are optional.
                                           TemplateCase{"PlannedPaint", Scene::QueuedPaintTask, false},
                                           TemplateCase{"PlannedPaint_Disappear", Scene::QueuedPaintTask, false},
                                           TemplateCase{"Purple", Scene::CottageWaitingForColour, true},
                                           TemplateCase{"Blue", Scene::CottageWaitingForColour, true},
                                           TemplateCase{"Demolish", Scene::Demolition, true}));

// The heroine's layout without one of its clips, or without its object list.
class RequiredHeroineClipsTest : public test::CityViewTest {
protected:
    // Removes one clip from HeroineXml, from its opening tag through the first matching closing
    // tag after it. For "Objects" the whole heroine node is replaced by one holding only
    // IdleStandTime. The ASSERT returns before the layout is written when the clip's tag is
    // absent.
    void WriteHeroineWithout(const std::string& clip) {
        std::string heroine = HeroineXml();
        if (clip == "Objects") {
            heroine = "<ActorGirl><IdleStandTime>2</IdleStandTime></ActorGirl>";
        } else {
            const std::size_t begin = heroine.find("<" + clip + ">");
            const std::string end = "</" + clip + ">";
            ASSERT_NE(begin, std::string::npos) << clip;
            heroine.erase(begin, heroine.find(end, begin) + end.size() - begin);
        }
        // The minimal city layout the drawer needs, with the edited heroine node appended last.
        WriteCityLayout(
            "<City><BuildMarker><TImage>"
            "<Enabled><Source>gfx/tile</Source></Enabled>"
            "<Disabled><Source>gfx/tile</Source></Disabled>"
            "<Nearby><Source>gfx/tile</Source></Nearby>"
            "</TImage></BuildMarker><OverlayObjects/><Sounds><TTavoSound/></Sounds>" +
            heroine + "</City>");
    }
};

TEST_F(RequiredHeroineClipsTest, TheCityDrawerRaisesForAMissingClipOrLayoutButNotForAMissingSecondLoop) {
    struct Case {
        const char* missing;
        const wchar_t* named; // in the error, or null when nothing is raised
    };
    // `named` is the text expected in the error: the clip's own name, or the path
    // "ActorGirl/Objects" for the object list. PaintLoop2 and WalkAround must load without error.
    for (const Case& c :
         {Case{"PaintExit", L"PaintExit"}, Case{"RunNorth", L"RunNorth"}, Case{"IdleRopeEnter", L"IdleRopeEnter"},
          Case{"Objects", L"ActorGirl/Objects"}, Case{"PaintLoop2", nullptr}, Case{"WalkAround", nullptr}}) {
        SCOPED_TRACE(c.missing);
        WriteHeroineWithout(c.missing);
        bool raised = false;
        try {
            // Building the drawer is what reads the heroine's layout; when it succeeds the girl
            // drawer must exist.
            const vux::RefCounterPtr<PlayCityDrawer> drawer(new PlayCityDrawer(&DrawersContext(), vux::LoadProgress()));
            EXPECT_NE(drawer->GetGirlDrawer(), nullptr);
        } catch (const vux::Exception& error) {
            raised = true;
            // An error for a case that expects none ends the test here, with the message shown.
            ASSERT_NE(c.named, nullptr) << error.what();
            EXPECT_NE(error.GetMessage().find(c.named), std::wstring::npos) << error.what();
        }
        // Catches both directions: an error for an optional clip, and no error for a required one.
        EXPECT_EQ(raised, c.named != nullptr);
    }
}

} // namespace
} // namespace Tidewell
