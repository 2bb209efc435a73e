// The self-checking saves of the kill test.
#include "SaveSequence.h"

#include "core/XmlFactory.h"
#include "core/XmlTextChild.h"
#include "core/XmlValue.h"
#include "model/buildings/BuildingList.h"
#include "model/city/BankAccount.h"
#include "model/city/CityModel.h"
#include "model/content/BuildingInfoFactory.h"
#include "model/play/PlayCity.h"

namespace savetorture {

namespace {

// The balance carries n as kBalanceBase + kBalanceStep * n, so CheckGame can recover n by
// subtracting and dividing; save 3 gets 1000021.
constexpr std::int64_t kBalanceBase = 1000000;
constexpr std::int64_t kBalanceStep = 7;
// Cabin counts cycle as n mod 24, so save 50 gets 2 cabins.
constexpr int kMaxCabins = 24;
// View centres lay n out in rows of this width: save 5000 maps to (904, 1).
constexpr int kViewRow = 4096;
constexpr std::uint64_t kLcgMultiplier = 6364136223846793005u;
constexpr std::uint64_t kLcgIncrement = 1442695040888963407u;
constexpr std::uint64_t kFnvOffset = 14695981039346656037u;
constexpr std::uint64_t kFnvPrime = 1099511628211u;

std::wstring Payload(std::int64_t n) {
    // A small linear congruential sequence seeded by n: every save differs in
    // length and content.
    std::uint64_t state = static_cast<std::uint64_t>(n) * kLcgMultiplier + kLcgIncrement;
    // Bits 33 and up of the first state, taken mod 98304, plus one give 1 to 98304 letters; the
    // same n always regenerates the same text, which CheckPlayerDocument relies on.
    const std::size_t length = 1 + static_cast<std::size_t>((state >> 33) % (96 * 1024));
    std::wstring text(length, L'a');
    for (wchar_t& letter : text) {
        state = state * kLcgMultiplier + kLcgIncrement;
        // The top five bits (0 to 31) reduced mod 26 pick a letter from a to z.
        letter = static_cast<wchar_t>(L'a' + static_cast<int>((state >> 59) % 26));
    }
    return text;
}

std::wstring Digest(const std::wstring& text) {
    // An FNV-1a style hash over each character's code value.
    std::uint64_t hash = kFnvOffset;
    for (wchar_t letter : text) hash = (hash ^ static_cast<std::uint32_t>(letter)) * kFnvPrime;
    std::wstring hex(16, L'0');
    // Fills the 16 hex digits from the last one backwards, shifting four bits per digit, so a
    // small hash keeps leading '0' digits.
    for (std::size_t i = 16; i-- > 0; hash >>= 4) hex[i] = L"0123456789abcdef"[hash & 15];
    return hex;
}

int CabinsOf(std::int64_t n) { return static_cast<int>(n % kMaxCabins); }

CityCore::FloatPair ViewOf(std::int64_t n) {
    return {static_cast<float>(n % kViewRow), static_cast<float>(n / kViewRow)};
}

// Cabins sit on a grid six wide, three cells apart from (12, 12); cabin 7 goes to (15, 15).
CityCore::IntPair CabinCell(int i) { return {12 + (i % 6) * 3, 12 + (i / 6) * 3}; }

} // namespace

vux::RefCounterPtr<vux::XmlNode> MakePlayerDocument(std::int64_t n) {
    vux::RefCounterPtr<vux::XmlNode> root;
    vux::XmlFactory::CreateDocument(kDataName, root);
    const std::wstring payload = Payload(n);
    // The check regenerates the payload from Sequence, so a document whose Payload came from
    // another save fails even when its Digest matches that payload.
    vux::WriteXmlValue<std::int64_t>(*root, L"Sequence", n);
    vux::SetChildElementText(*root, L"Payload", payload);
    vux::SetChildElementText(*root, L"Digest", Digest(payload));
    return root;
}

std::int64_t CheckPlayerDocument(const vux::XmlNode& root) {
    const std::int64_t n = vux::ReadXmlValue<std::int64_t>(root, L"Sequence", -1);
    // A missing Sequence reads as the default -1 and is rejected here, as is any negative value.
    if (n < 0) return -1;
    const std::wstring payload = root.GetChildText(L"Payload", std::wstring());
    if (payload != Payload(n) || root.GetChildText(L"Digest", std::wstring()) != Digest(payload)) return -1;
    return n;
}

void ShapeGame(CityCore::PlayCity& city, std::int64_t n) {
    // The balance holds n itself; the view and cabin count are redundant copies that CheckGame
    // compares against it.
    city.GetBankAccount()->SetBalance(kBalanceBase + kBalanceStep * n, nullptr);
    city.SetViewCenterCell(ViewOf(n));
    CityCore::CityModel& model = *city.GetCityModel();
    const int wanted = CabinsOf(n);
    // Removes from the back of the building list until the count fits: shrinking from 10 to 2
    // drops the last eight.
    while (model.GetBuildings()->GetCount() > wanted)
        model.RemoveBuilding(model.GetBuildings()->GetItems().back().Get());
    const auto cabin = CityCore::BuildingInfoFactory::Instance().GetInfo(L"L_Cabin");
    const CityCore::CityTime now = city.GetClock()->GetCityTime();
    // Each new cabin goes to the cell for the current count, so growing from 2 to 4 fills (18, 12)
    // and (21, 12), each set to build progress 1.0 at the current city time.
    while (model.GetBuildings()->GetCount() < wanted) {
        auto building = model.AddBuilding(cabin, CabinCell(model.GetBuildings()->GetCount()));
        building->GetBuildState().SetProgress(1.0f, now);
    }
}

std::int64_t CheckGame(CityCore::PlayCity& city) {
    const std::int64_t offset = city.GetBankAccount()->GetBalance() - kBalanceBase;
    // An offset below zero or not a multiple of the step cannot come from ShapeGame: 1000021 gives
    // offset 21 and n 3.
    if (offset < 0 || offset % kBalanceStep != 0) return -1;
    const std::int64_t n = offset / kBalanceStep;
    const CityCore::FloatPair view = city.GetViewCenterCell();
    // A balance from one save with a view or cabin count from another fails here.
    if (view != ViewOf(n) || city.GetCityModel()->GetBuildings()->GetCount() != CabinsOf(n)) return -1;
    return n;
}

} // namespace savetorture
