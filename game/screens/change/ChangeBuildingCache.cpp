// ChangeBuildingCache: picture paths, filling per decade, lookups with the on-demand fallback.
#include "game/screens/change/ChangeBuildingCache.h"

#include "core/Log.h"
#include "display/context/GameContext.h"
#include "display/graphics/GraphicCache.h"
#include "display/image/Image.h"
#include "display/media/ImageLoader.h"
#include "display/render/GraphicFactory.h"
#include "display/render/Renderer.h"
#include "display/render/Texture.h"
#include "display/render/TextureOptions.h"
#include "model/base/EnumNames.h"
#include "model/content/BuildingInfoFactory.h"
#include "model/content/BuildingPredicates.h"
#include "screens/core/TScreen.h"

namespace Tidewell {

namespace {

// The number of colours a paintable type gets textures for; FillType makes slots 0 to 4 from it.
constexpr int kColourCount = 5;

// Paintability decides both the colour suffix of the path and which colour slot Get reads, so the
// two always agree.
bool IsPaintable(const CityCore::BuildingInfo& type) { return type.paint.PaintPossible; }

} // namespace

// The textures are made before the cache registers as a sink, so no decade change can arrive
// during the first fill; playCity must not be null, since Fill uses it at once.
ChangeBuildingCache::ChangeBuildingCache(vux::TScreen& owner, CityCore::PlayCity* playCity, vux::LoadProgress progress)
    : m_owner(&owner), m_playCity(playCity) {
    Fill(progress);
    m_playCity->AddEventSink(this);
}

// Unregisters so the city no longer calls StateChanged on a destroyed cache.
ChangeBuildingCache::~ChangeBuildingCache() { m_playCity->RemoveEventSink(this); }

std::wstring ChangeBuildingCache::MakePath(const CityCore::BuildingInfo& type, int colour) {
    std::wstring path = kPicturePath + type.InternalName;
    // A paintable type asked for ColorNone gets the blue picture, so every paintable path carries
    // a colour name and a non-paintable one never does.
    if (IsPaintable(type))
        path += L"_" + CityCore::ColorToName(colour == CityCore::ColorNone ? CityCore::ColorBlue : colour);
    return path;
}

vux::RefCounterPtr<vux::Texture> ChangeBuildingCache::Get(const vux::RefCounterPtr<CityCore::BuildingInfo>& type,
                                                          int colour, bool grey) {
    Entry& entry = GetEntry(type);
    // The map's operator[] adds an empty slot for a colour never filled, so a miss gives a null
    // texture instead of failing; a non-paintable type always reads the ColorNone slot, whatever
    // colour is asked.
    vux::RefCounterPtr<vux::Texture> texture =
        grey ? entry.grey : entry.colours[IsPaintable(*type) ? colour : CityCore::ColorNone];
    if (texture) return texture;
    vux::Log(vux::LogWarning) << L"ChangeBuildingCache failed. BuildingId: " << type->InternalName << L", Color: "
                              << CityCore::ColorToName(colour) << L", Luminance: " << (grey ? 1 : 0);
    // The texture made here is returned but not stored, so each later miss of the same slot logs
    // and loads again.
    return MakeTexture(*type, colour, grey);
}

void ChangeBuildingCache::Fill(vux::LoadProgress progress) {
    const CityCore::Level* level = m_playCity->GetLevel().Get();
    // Without a level, decade 0 selects the types.
    const int decade = level != nullptr ? level->GetDecade() : 0;
    CityCore::BuildingInfoList types;
    CityCore::BuildingInfoFactory::Instance().Select(types, CityCore::BuildingForDecadePredicate(decade));
    const std::size_t count = types.size();
    // Counting from 1 lets k / count reach exactly 1 on the last type, e.g. 4 types report 0.25,
    // 0.5, 0.75, 1; with no types the loop is skipped and only the final 1.0 is reported.
    for (std::size_t k = 1; k <= count; ++k) {
        const vux::RefCounterPtr<CityCore::BuildingInfo>& type = types[k - 1];
        if (!IsFilled(*type)) FillType(type);
        vux::RefCounterPtr<CityCore::BuildingInfo> target;
        // The type an upgrade leads to may belong to another decade; filling it here keeps the
        // upgrade tab's picture ready too.
        if (type->GetUpgradeInfo(target) && target && !IsFilled(*target)) FillType(target);
        progress.SetProgress(static_cast<float>(k) / static_cast<float>(count));
    }
    progress.SetProgress(1.0f);
}

bool ChangeBuildingCache::IsFilled(const CityCore::BuildingInfo& type) const {
    const auto found = m_entries.find(&type);
    // The grey texture is made last in FillType, so it marks a finished fill; an entry made by
    // GetEntry alone, or one whose grey picture failed to load, counts as unfilled and is tried
    // again by the next Fill.
    return found != m_entries.end() && found->second.grey;
}

void ChangeBuildingCache::StateChanged(CityCore::PlayCity*, int flags) {
    // Other flags are ignored; the refill reports to a default-constructed progress.
    if ((flags & CityCore::PlayCityEventSink::kDecadeChanged) != 0) Fill(vux::LoadProgress());
}

ChangeBuildingCache::Entry& ChangeBuildingCache::GetEntry(const vux::RefCounterPtr<CityCore::BuildingInfo>& type) {
    Entry& entry = m_entries[type.Get()];
    // The entry holds its type, so the key stays valid for the cache's life.
    if (!entry.type) entry.type = type;
    return entry;
}

void ChangeBuildingCache::FillType(const vux::RefCounterPtr<CityCore::BuildingInfo>& type) {
    Entry& entry = GetEntry(type);
    if (IsPaintable(*type)) {
        // A paintable type gets a texture for each of the five colour indices, loaded now so that
        // Get finds them stored.
        for (int colour = 0; colour < kColourCount; ++colour) entry.colours[colour] = MakeTexture(*type, colour, false);
    } else {
        entry.colours[CityCore::ColorNone] = MakeTexture(*type, CityCore::ColorNone, false);
    }
    entry.grey = MakeTexture(*type, CityCore::ColorNone, true);
}

vux::RefCounterPtr<vux::Texture> ChangeBuildingCache::MakeTexture(const CityCore::BuildingInfo& type, int colour,
                                                                  bool grey) {
    vux::GameContext& context = m_owner->GetContext();
    vux::GraphicCache& graphics = context.GetGraphicCache();
    const std::wstring path = MakePath(type, colour);
    // Colour textures come through the graphic cache with compression; grey ones are built from
    // the raw image instead.
    if (!grey) return graphics.GetTexture(path, vux::UseCompression, 1);
    vux::RefCounterPtr<vux::Image> image;
    vux::LoadImageResource(path, graphics.GetImageResourceAccess(), image);
    vux::RefCounterPtr<vux::Texture> texture;
    // A picture that fails to load yields a null texture, which Get then logs as a miss.
    if (!image) return texture;
    // The luminance conversion reads colour pixels only; the placeholder of a missing picture is grey already and
    // is used as it is rather than failing the whole popup.
    vux::RefCounterPtr<vux::Image> luminance = image;
    if (image->PixelType == vux::PixelRGBA || image->PixelType == vux::PixelRGB)
        vux::Image::CreateLuminanceImage(*image, vux::RectI(0, 0, image->Width, image->Height), luminance);
    context.GetRenderer()->GetGraphicFactory().CreateTexture(vux::TextureOptionsNone, luminance, 1, texture);
    return texture;
}

} // namespace Tidewell
