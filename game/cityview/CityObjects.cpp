// The city view's cache: layout objects, sounds, year marks, the hint panel and the building pictures.
#include "game/cityview/CityObjects.h"

#include "core/ImageResourceAccess.h"
#include "core/ResourceDataSource.h"
#include "core/ResourceLoader.h"
#include "core/SettingValue.h"
#include "core/SettingsLoader.h"
#include "display/graphics/GraphicCache.h"
#include "display/graphics/Sprite.h"
#include "display/image/Image.h"
#include "display/media/ImageLoader.h"
#include "display/render/Renderer.h"
#include "display/render/Texture.h"
#include "game/cityview/SpriteAnchor.h"
#include "model/content/BuildingInfoFactory.h"
#include "model/content/BuildingPredicates.h"
#include "model/content/LevelDescriptionsFactory.h"
#include "model/level/Level.h"
#include "screens/core/Screen.h"
#include "screens/tobjects/TImage.h"
#include "screens/tobjects/TMessage.h"

namespace Tidewell {

namespace {

// Paint textures are made for colour indices 0 to 4, each cast to BuildingColor; GetColoredSprite
// finds nothing for any other index.
constexpr int kPaintColorCount = 5;

// The decade of the running level; 0 while there is none.
int CurrentDecade(const CityCore::PlayCity& city) {
    const vux::RefCounterPtr<CityCore::Level>& level = city.GetLevel();
    const int levelNumber = level ? level->GetLevelIndex() : 0;
    // Levels 1 to 10 give decade 1 and levels 11 to 20 give decade 2: level 11 gives (11 - 1) / 10
    // + 1 = 2, and level 10 gives 9 / 10 + 1 = 1.
    return levelNumber > 0 ? (levelNumber - 1) / 10 + 1 : 0;
}

// Disables every object in the list and hands back the same pointer, so a load and its disabling
// fit in one expression.
vux::TObjectList* Disabled(vux::TObjectList* list) {
    list->DisableAll();
    return list;
}

} // namespace

// The members are loaded in this order, and each one gets its own slice of the progress range. The
// building cache takes the last and largest slice, from 0.38 to 1.0. The city's event sink is
// added last, so StateChanged only ever runs on a fully loaded object.
CityObjects::CityObjects(vux::Screen* screen, vux::ScreenManager* screenManager, CityCore::PlayCity* playCity,
                         vux::LoadProgress progress)
    : m_screen(screen), m_playCity(playCity), m_settings(vux::LoadSettingsNode(kSettingsPath)) {
    m_markerObjects = Disabled(vux::TObjectList::LoadFromResourceStrict(
        kMarkerPath, screen, progress.SubRange(0.0f, 0.05f, "BuildingMarker")));
    m_overlayObjects =
        Disabled(vux::TObjectList::LoadFromResource(kOverlayPath, screen, progress.SubRange(0.05f, 0.3f, "Overlays")));
    // Unlike the other lists, the autohint list is left enabled; ShowAutoHint reads its messages
    // by id.
    m_autohintObjects =
        vux::TObjectList::LoadFromResource(kAutohintPath, screen, progress.SubRange(0.3f, 0.31f, "Autohints"));
    m_soundObjects =
        Disabled(vux::TObjectList::LoadFromResource(kSoundPath, screen, progress.SubRange(0.31f, 0.32f, "Samples")));
    const vux::RefCounterPtr<TutorScreen> hintPanel(
        new TutorScreen(playCity, screenManager, TutorPanelKind::Hint, progress.SubRange(0.32f, 0.37f, "TutorScreen")));
    // The local pointer holds a reference to the new panel while m_hintPanel is set from its raw
    // pointer.
    m_hintPanel = hintPanel.Get();
    LoadYearMarks(progress.SubRange(0.37f, 0.38f, "YearMarks"));
    FillBuildingCache(progress.SubRange(0.38f, 1.0f, "Cache"));
    // If the setting is absent, the colour falls back to opaque black, the same value the member
    // starts with.
    m_focusedBuildingAddColor = vux::ReadSettingValue<vux::Color>(*m_settings, L"Properties/FocusedBuilding/AddColor",
                                                                  vux::Color{0, 0, 0, 255});
    m_playCity->AddEventSink(this);
}

// Removes the sink that the constructor added.
CityObjects::~CityObjects() { m_playCity->RemoveEventSink(this); }

void CityObjects::LoadYearMarks(vux::LoadProgress progress) {
    vux::RefCounterPtr<vux::SettingsNode> node;
    // Without the settings node there are no year marks, and GetYearMark answers false for every
    // year.
    if (!vux::TryLoadSettingsNode(kYearMarkPath, node)) {
        progress.SetProgress(1.0f);
        return;
    }
    const std::wstring source = node->GetValue(L"Source", std::wstring());
    const CityCore::LevelDescriptionsFactory& levels = CityCore::LevelDescriptionsFactory::Instance();
    const int first = levels.GetFirstLevelIndex();
    const int last = levels.GetLastLevelIndex();
    vux::ResourceDataSource& data = vux::ResourceLoader::Instance().GetDataSource();
    // An empty Source skips the loop, and levels at or below zero are never looked at.
    for (int level = first; !source.empty() && level > 0 && level <= last; ++level) {
        // With a start year of 100, level 3 gives year 102, and the locator is Source followed by
        // "102".
        const int year = levels.GetStartYear() + level - 1;
        const std::wstring locator = source + std::to_wstring(year);
        vux::RefCounterPtr<vux::InputStream> stream;
        // The stream is opened only to see whether the picture exists, and it is released before
        // the TImage loads the same locator. A year without a picture gets no entry in the map.
        if (data.Open(locator, stream) && stream) {
            stream.Reset();
            m_yearMarks[year] = vux::RefCounterPtr<vux::TImage>(new vux::TImage(m_screen, node.Get(), locator));
        }
        // With first = 1 and last = 4, level 2 reports 2 / 4 = 0.5.
        progress.SetProgress(static_cast<float>(level - first + 1) / static_cast<float>(last - first + 1));
    }
    progress.SetProgress(1.0f);
}

// Makes textures for every building type of the current decade. Types already in the cache are
// reused, and entries from earlier decades are kept.
void CityObjects::FillBuildingCache(vux::LoadProgress progress) {
    CityCore::BuildingInfoList types;
    CityCore::BuildingInfoFactory::Instance().Select(types,
                                                     CityCore::BuildingForDecadePredicate(CurrentDecade(*m_playCity)));
    const std::size_t count = types.size();
    for (std::size_t k = 0; k < count; ++k) {
        GetBuildingTextures(*types[k]);
        progress.SetProgress(static_cast<float>(k + 1) / static_cast<float>(count));
    }
    // When no type is selected, the loop never divides by zero, and this line alone completes the
    // progress.
    progress.SetProgress(1.0f);
}

const CityObjects::BuildingTextures& CityObjects::GetBuildingTextures(const CityCore::BuildingInfo& type) {
    // Entries are keyed by the BuildingInfo's address, so the same object always finds the same
    // entry. Because std::map never moves its nodes, a returned reference stays valid after later
    // insertions.
    auto found = m_buildingCache.find(&type);
    if (found == m_buildingCache.end()) found = m_buildingCache.emplace(&type, MakeBuildingTextures(type)).first;
    return found->second;
}

bool CityObjects::HasBuildingTextures(const CityCore::BuildingInfo& type) const {
    // Only looks; unlike GetBuildingTextures, it never creates an entry.
    return m_buildingCache.count(&type) != 0;
}

CityObjects::BuildingTextures CityObjects::MakeBuildingTextures(const CityCore::BuildingInfo& type) {
    vux::GraphicCache& cache = m_screen->GetContext().GetGraphicCache();
    BuildingTextures record;
    const std::wstring buildName = type.GetBuildAnimationName();
    // The frame count is at least 1, so the strip division below never divides by zero.
    const int frames = type.build.BuildFrames > 0 ? type.build.BuildFrames : 1;
    const vux::ResourceLocator luminanceLocator(buildName + L"_luminance");

    // If the grey picture is still in the graphic cache, the construction strip is taken from the
    // cache by name too.
    if (cache.Find(luminanceLocator, record.luminanceTexture)) {
        record.buildTexture = cache.GetTexture(buildName, 0, frames);
    } else {
        // The grey picture is the last frame of the construction strip. When
        // the cache has lost it (a language change clears the caches) it is
        // made again from the picture rather than failing.
        vux::RefCounterPtr<vux::Image> image;
        vux::TryLoadImageResource(cache.GetImageResourceAccess(), image, buildName);
        record.buildTexture = cache.GetTextureEx(0, vux::ResourceLocator(buildName), image.Get(), frames, true);
        if (image) {
            // The last frame starts at Width / frames * (frames - 1). A width of 802 with 4 frames
            // gives 200 * 3 = 600, and the rectangle from 600 to 802 also takes in the 2 pixels
            // left over by the integer division.
            const int left = image->Width / frames * (frames - 1);
            vux::RefCounterPtr<vux::Image> grey;
            vux::Image::CreateLuminanceImage(*image, vux::RectI(left, 0, image->Width, image->Height), grey);
            m_screen->GetContext().GetRenderer()->GetGraphicFactory().CreateTexture(0, grey, 1,
                                                                                    record.luminanceTexture);
            // Storing the texture under the luminance locator lets the next call take the quick
            // path through Find.
            cache.Put(luminanceLocator, record.luminanceTexture);
        } else {
            // A missing picture shows the placeholder, grey or not.
            record.luminanceTexture = record.buildTexture;
        }
    }
    // With no fancy frames, fancyTexture stays null and GetFancySprite answers false.
    if (type.fancy.FancyAnimationFrames > 0)
        record.fancyTexture = cache.GetTexture(type.GetFancyAnimationName(), 0, type.fancy.FancyAnimationFrames);
    if (type.paint.PaintPossible) {
        for (int color = 0; color < kPaintColorCount; ++color)
            record.colorTextures[color] =
                cache.GetTexture(type.GetColoredElementName(static_cast<CityCore::BuildingColor>(color)), 0, 1);
    }
    return record;
}

void CityObjects::MakeSprite(const CityCore::BuildingInfo& type, const vux::RefCounterPtr<vux::Texture>& texture,
                             vux::RefCounterPtr<vux::Sprite>& out) const {
    // Each call makes a new sprite; only the textures are shared through the cache.
    out = vux::RefCounterPtr<vux::Sprite>(new vux::Sprite(texture, m_screen->GetContext().GetRenderer().Get()));
    CityCore::SetSpriteAnchorPixels(*out, type.AnchorX, type.AnchorY);
}

void CityObjects::GetBuildingSprite(const CityCore::BuildingInfo& type, vux::RefCounterPtr<vux::Sprite>& out) {
    MakeSprite(type, GetBuildingTextures(type).buildTexture, out);
}

bool CityObjects::GetFancySprite(const CityCore::BuildingInfo& type, vux::RefCounterPtr<vux::Sprite>& out) {
    const BuildingTextures& textures = GetBuildingTextures(type);
    // On false, `out` is left as it was.
    if (!textures.fancyTexture) return false;
    MakeSprite(type, textures.fancyTexture, out);
    return true;
}

void CityObjects::GetLuminanceSprite(const CityCore::BuildingInfo& type, vux::RefCounterPtr<vux::Sprite>& out) {
    MakeSprite(type, GetBuildingTextures(type).luminanceTexture, out);
}

bool CityObjects::GetColoredSprite(const CityCore::BuildingInfo& type, int color,
                                   vux::RefCounterPtr<vux::Sprite>& out) {
    // A type that cannot be painted is refused before the cache is consulted, so no entry is made
    // for it.
    if (!type.paint.PaintPossible) return false;
    const BuildingTextures& textures = GetBuildingTextures(type);
    const auto found = textures.colorTextures.find(color);
    if (found == textures.colorTextures.end() || !found->second) return false;
    MakeSprite(type, found->second, out);
    return true;
}

bool CityObjects::GetYearMark(int year, vux::RefCounterPtr<vux::TImage>& out) const {
    const auto found = m_yearMarks.find(year);
    if (found == m_yearMarks.end()) return false;
    // The caller gets a clone rather than the shared mark from the map. If the clone is not a
    // TImage, `out` is null and the answer is false.
    out = vux::RefCounterPtr<vux::TImage>(dynamic_cast<vux::TImage*>(found->second->Clone()));
    return static_cast<bool>(out);
}

bool CityObjects::IsTutorialRunning() const { return m_playCity->GetTutorMode()->IsActive(); }

bool CityObjects::ShowHintText(const vux::MessageDescription& message, bool force, TutorBalloonCloseHandler* listener) {
    // Keeps a reference to the listener for the length of the call, also when nothing is shown.
    vux::RefCounterPtr<TutorBalloonCloseHandler> held(listener);
    if (IsTutorialRunning()) return true;
    if (!m_hintPanel->IsFree() && !force) return false;
    m_hintPanel->ShowText(message, 0.0f, true, false, listener);
    return true;
}

bool CityObjects::IsLessonHint(const std::wstring& id) { return id == L"Build" || id == L"AttractivityDropped"; }

bool CityObjects::ShowAutoHint(const std::wstring& id, bool force) {
    const bool tutorial = IsTutorialRunning();
    // During the tutorial, a hint with no presenter or one that is not a lesson hint counts as
    // handled, so PollAutoHint drops its generator.
    if (tutorial && (m_lessonHintPresenter == nullptr || !IsLessonHint(id))) return true;
    // Only outside the tutorial can a busy panel refuse a hint; a lesson hint goes to the
    // presenter even while the panel is busy.
    if (!tutorial && !m_hintPanel->IsFree() && !force) return false;
    vux::MessageDescription message;
    vux::GetMessageDescription(*m_autohintObjects, id, message);
    // The panel's own button answers a hint; the balloon shows only its text.
    message.Buttons.clear();
    if (tutorial)
        m_lessonHintPresenter->ShowLessonHint(message);
    else
        m_hintPanel->ShowText(message, 0.0f, true, false, nullptr);
    return true;
}

void CityObjects::StateChanged(CityCore::PlayCity*, int flags) {
    // The empty LoadProgress reports nowhere; types already cached stay as they are.
    if ((flags & CityCore::PlayCityEventSink::kDecadeChanged) != 0) FillBuildingCache(vux::LoadProgress());
}

} // namespace Tidewell
