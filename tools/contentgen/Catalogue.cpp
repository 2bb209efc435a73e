// The default content's building types and decade landmarks, their queries and buildings_info.xml
#include "Catalogue.h"

// [SECTION] Building types
// [SECTION] Decade landmarks
// [SECTION] Queries
// [SECTION] buildings_info.xml

#include <algorithm>

#include "XmlOut.h"

namespace contentgen {

// [SECTION] Building types
//
// Upgrades keep the footprint, so an upgraded building never needs more room
// than the one it replaces. Each chain steps up roughly once per two decades;
// a type whose upgrade has arrived leaves the build menu, and every category
// keeps a stand-alone or newest type buildable in every year.
// Economy per profit day: lodging beds x income, recreation relax capacity
// for an upkeep of about one per guest, leisure rent of about eight per guest
// it needs.
//
// Prices: the rows hold the prices of the first decade; a type (its build,
// upgrade and paint price, and so demolition and services) costs
// PriceScale(decade it arrives) times that. Income grows with the town, a
// type's price with its decade, so that a new type stays a choice to save for
// and the bank never outgrows the build menu.

namespace {

using C = Category;

constexpr double kPriceGrowthPerDecade = 1.25;
constexpr double kLandmarkPriceFactor = 1.5;
// The last decades' landmarks grow with the decade on top of the prices: a little less of the base there, so
// that their dearest parts fit into a year beside the goals.
constexpr int kLateLandmarkDecade = 7;
constexpr double kLateLandmarkPriceFactor = 1.25;
// A landmark part keeps the character busy for twenty profit days (15 s
// each), half of a year or more: a player who leaves the landmark's to-do
// until the goals are met runs out of year, one who plans it in early does
// not. Parts grow a little slower each decade.
constexpr float kLandmarkPartSeconds = 240.0f;
constexpr float kLandmarkPartSecondsPerDecade = 2.0f;

double PriceScale(int year) { return 1.0 + kPriceGrowthPerDecade * (year - kStartYear) / 10.0; }

long Scaled(long price, int year) {
    // Prices end in a round ten.
    return static_cast<long>(static_cast<double>(price) * PriceScale(year) / 10.0 + 0.5) * 10;
}

BuildingType Make(std::string name, C category, int year, const char* size, int x, int y, long cost, int amount,
                  long money) {
    BuildingType t{};
    t.name = std::move(name);
    t.category = category;
    t.year = year;
    t.sizeType = size;
    t.sizeX = x;
    t.sizeY = y;
    t.cost = cost;
    t.amount = amount;
    t.money = money;
    t.demolishCost = cost / 10;
    t.buildSound = "house";
    t.land = true;
    return t;
}

struct Builder {
    BuildingType t;
    Builder& Upgrade(const char* to, long cost) {
        t.upgradeTo = to;
        t.upgradeCost = cost;
        return *this;
    }
    Builder& Paint(long cost) {
        t.paintCost = cost;
        return *this;
    }
    Builder& Services(unsigned s) {
        t.services = s;
        return *this;
    }
    Builder& Sound(const char* s) {
        t.buildSound = s;
        return *this;
    }
    Builder& BeachOnly() {
        t.beach = true;
        t.land = false;
        return *this;
    }
    Builder& Beach() {
        t.beach = true;
        return *this;
    }
    Builder& Green() {
        t.green = true;
        return *this;
    }
    Builder& Aging(int start, int period) {
        t.startAging = start;
        t.agingPeriod = period;
        return *this;
    }
    Builder& PluralNameEn() {
        t.pluralNameEn = true;
        return *this;
    }
    Builder& Fancy(int frames) {
        t.fancyFrames = frames;
        return *this;
    }
    Builder& Text(std::string en, std::string de, std::string descEn, std::string descDe) {
        t.nameEn = std::move(en);
        t.nameDe = std::move(de);
        t.descriptionEn = std::move(descEn);
        t.descriptionDe = std::move(descDe);
        return *this;
    }
};

std::vector<BuildingType> MakeBuildings() {
    std::vector<Builder> rows = {
        // Lodging: small 2x2 chain
        {Make("L_Cabin", C::Lodging, 1920, "small", 2, 2, 1500, 20, 6)},
        {Make("L_Cottage", C::Lodging, 1925, "small", 2, 2, 3000, 30, 7)},
        {Make("L_Bungalow", C::Lodging, 1950, "small", 2, 2, 7000, 45, 9)},
        {Make("L_Villa", C::Lodging, 1975, "small", 2, 2, 14000, 60, 12)},
        // Lodging: medium 3x3 chain
        {Make("L_Guesthouse", C::Lodging, 1922, "medium", 3, 3, 3500, 40, 6)},
        {Make("L_Inn", C::Lodging, 1935, "medium", 3, 3, 7000, 60, 8)},
        {Make("L_Motel", C::Lodging, 1955, "medium", 3, 3, 13000, 90, 9)},
        {Make("L_Apartments", C::Lodging, 1980, "medium", 3, 3, 24000, 130, 11)},
        // Lodging: large 4x4 chain
        {Make("L_Hotel", C::Lodging, 1930, "large", 4, 4, 12000, 90, 8)},
        {Make("L_GrandHotel", C::Lodging, 1950, "large", 4, 4, 26000, 160, 10)},
        {Make("L_Resort", C::Lodging, 1985, "large", 4, 4, 52000, 240, 13)},
        // Recreation
        {Make("R_Playground", C::Recreation, 1920, "small", 2, 2, 1000, 20, 20)},
        {Make("R_Minigolf", C::Recreation, 1950, "small", 2, 2, 5000, 50, 45)},
        {Make("R_Beachchairs", C::Recreation, 1920, "small", 1, 2, 600, 15, 10)},
        {Make("R_Cabanas", C::Recreation, 1960, "small", 1, 2, 3000, 35, 25)},
        {Make("R_Fountain", C::Recreation, 1923, "small", 2, 2, 2200, 35, 30)},
        {Make("R_Park", C::Recreation, 1927, "medium", 3, 3, 4500, 70, 55)},
        {Make("R_Gardens", C::Recreation, 1960, "medium", 3, 3, 11000, 130, 90)},
        {Make("R_Zoo", C::Recreation, 1940, "large", 4, 4, 16000, 200, 150)},
        {Make("R_Waterpark", C::Recreation, 1980, "large", 4, 4, 40000, 380, 260)},
        // Leisure
        {Make("S_IceCream", C::Leisure, 1920, "small", 1, 2, 800, 10, 80)},
        {Make("S_Snackbar", C::Leisure, 1950, "small", 1, 2, 3000, 30, 220)},
        {Make("S_Cafe", C::Leisure, 1922, "small", 2, 2, 2000, 25, 180)},
        {Make("S_Restaurant", C::Leisure, 1940, "small", 2, 2, 6000, 60, 420)},
        {Make("S_Cinema", C::Leisure, 1928, "medium", 3, 3, 6000, 60, 450)},
        {Make("S_Multiplex", C::Leisure, 1975, "medium", 3, 3, 25000, 200, 1500)},
        {Make("S_Dancehall", C::Leisure, 1935, "medium", 3, 3, 8000, 80, 600)},
        {Make("S_Disco", C::Leisure, 1965, "medium", 3, 3, 18000, 150, 1200)},
        {Make("S_Casino", C::Leisure, 1960, "large", 4, 4, 35000, 300, 2400)},
        {Make("S_Mall", C::Leisure, 1985, "large", 4, 4, 52000, 500, 4200)},
    };
    auto row = [&](const char* name) -> Builder& {
        for (Builder& b : rows)
            if (b.t.name == name) return b;
        return rows.front();
    };

    row("L_Cabin")
        .Upgrade("L_Cottage", 1500)
        .Paint(150)
        .Services(kClean)
        .Aging(8, 6)
        .Text("Beach Cabin", "Strandhütte", "A simple wooden cabin for twenty summer guests.",
              "Eine einfache Holzhütte für zwanzig Sommergäste.");
    row("L_Cottage")
        .Upgrade("L_Bungalow", 4000)
        .Paint(250)
        .Services(kClean)
        .Text("Cottage", "Ferienhäuschen", "A cosy cottage with a small garden.",
              "Ein gemütliches Häuschen mit kleinem Garten.");
    row("L_Bungalow")
        .Upgrade("L_Villa", 8000)
        .Paint(400)
        .Services(kClean)
        .Text("Bungalow", "Bungalow", "A flat-roofed bungalow in the modern style.",
              "Ein Flachdach-Bungalow im modernen Stil.");
    row("L_Villa").Paint(700).Services(kDeliver).Text(
        "Seaside Villa", "Strandvilla", "A villa with a terrace facing the sea.", "Eine Villa mit Terrasse zum Meer.");
    row("L_Guesthouse")
        .Upgrade("L_Inn", 4000)
        .Services(kRepair)
        .Text("Guesthouse", "Pension", "Rooms with breakfast, run by a local family.",
              "Zimmer mit Frühstück, geführt von einer Familie aus dem Ort.");
    row("L_Inn")
        .Upgrade("L_Motel", 7000)
        .Paint(500)
        .Services(kRepair)
        .Text("Inn", "Gasthof", "A roomy inn with a dining hall.", "Ein geräumiger Gasthof mit Speisesaal.");
    row("L_Motel")
        .Upgrade("L_Apartments", 12000)
        .Paint(700)
        .Services(kRepair | kDeliver)
        .Text("Motel", "Motel", "Rooms by the car park for travellers on the coast road.",
              "Zimmer am Parkplatz für Reisende auf der Küstenstraße.");
    row("L_Apartments")
        .PluralNameEn()
        .Services(kRepair)
        .Text("Holiday Apartments", "Ferienwohnungen", "Apartments with kitchens for longer stays.",
              "Wohnungen mit Küche für längere Aufenthalte.");
    row("L_Hotel")
        .Upgrade("L_GrandHotel", 14000)
        .Paint(600)
        .Services(kDeliver | kRepair)
        .Text("Hotel", "Hotel", "A proper hotel with a lobby and a porter.",
              "Ein richtiges Hotel mit Empfangshalle und Portier.");
    row("L_GrandHotel")
        .Upgrade("L_Resort", 30000)
        .Paint(1000)
        .Services(kDeliver)
        .Text("Grand Hotel", "Grandhotel", "Chandeliers, a ballroom and a view of the bay.",
              "Kronleuchter, ein Ballsaal und Blick über die Bucht.");
    row("L_Resort")
        .Paint(1500)
        .Services(kClean | kDeliver | kRepair)
        .Text("Beach Resort", "Strandresort", "A resort with pools, spa and two hundred and forty beds.",
              "Ein Resort mit Pools, Spa und zweihundertvierzig Betten.");

    row("R_Playground")
        .Upgrade("R_Minigolf", 3000)
        .Services(kRepair)
        .Sound("recreation")
        .Text("Playground", "Spielplatz", "Swings and a sandpit keep the children happy.",
              "Schaukeln und ein Sandkasten machen die Kinder froh.");
    row("R_Minigolf")
        .Services(kRepair)
        .Sound("recreation")
        .Fancy(12)
        .Text("Mini Golf", "Minigolf", "Eighteen crooked holes for the whole family.",
              "Achtzehn verwinkelte Bahnen für die ganze Familie.");
    row("R_Beachchairs")
        .PluralNameEn()
        .Upgrade("R_Cabanas", 2000)
        .BeachOnly()
        .Sound("beach")
        .Fancy(8)
        .Text("Beach Chairs", "Strandkörbe", "Wicker beach chairs in a row on the sand.",
              "Strandkörbe in einer Reihe auf dem Sand.");
    row("R_Cabanas")
        .PluralNameEn()
        .Paint(200)
        .BeachOnly()
        .Sound("beach")
        .Text("Cabanas", "Strandzelte", "Shady striped tents on the beach.", "Schattige gestreifte Zelte am Strand.");
    row("R_Fountain")
        .Services(kClean)
        .Sound("fountain")
        .Fancy(10)
        .Text("Fountain", "Springbrunnen", "A splashing fountain on a little square.",
              "Ein plätschernder Brunnen auf einem kleinen Platz.");
    row("R_Park")
        .Upgrade("R_Gardens", 6000)
        .Green()
        .Sound("recreation")
        .Text("Park", "Park", "Lawns, benches and shady trees.", "Wiesen, Bänke und schattige Bäume.");
    row("R_Gardens")
        .PluralNameEn()
        .Services(kClean)
        .Green()
        .Sound("recreation")
        .Text("Botanical Gardens", "Botanischer Garten", "Flower beds and a glass house of palms.",
              "Blumenbeete und ein Glashaus voller Palmen.");
    row("R_Zoo")
        .Services(kDeliver)
        .Sound("recreation")
        .Fancy(16)
        .Text("Zoo", "Zoo", "Seals, parrots and a lion who yawns a lot.",
              "Robben, Papageien und ein Löwe, der viel gähnt.");
    row("R_Waterpark")
        .Services(kRepair)
        .Sound("fountain")
        .Fancy(16)
        .Text("Water Park", "Erlebnisbad", "Slides, wave pools and a lazy river.",
              "Rutschen, Wellenbecken und ein gemächlicher Fluss.");

    row("S_IceCream")
        .Upgrade("S_Snackbar", 2500)
        .Beach()
        .Services(kDeliver)
        .Text("Ice Cream Stand", "Eisstand", "Three flavours and a striped awning.",
              "Drei Sorten und eine gestreifte Markise.");
    row("S_Snackbar")
        .Paint(200)
        .Beach()
        .Services(kDeliver)
        .Text("Snack Bar", "Imbiss", "Chips, sausages and cold drinks.", "Pommes, Würstchen und kalte Getränke.");
    row("S_Cafe")
        .Upgrade("S_Restaurant", 4000)
        .Paint(200)
        .Services(kClean | kDeliver)
        .Text("Café", "Café", "Coffee and cake on the terrace.", "Kaffee und Kuchen auf der Terrasse.");
    row("S_Restaurant")
        .Paint(400)
        .Services(kClean | kDeliver)
        .Text("Restaurant", "Restaurant", "Fresh fish from the harbour.", "Frischer Fisch aus dem Hafen.");
    row("S_Cinema")
        .Upgrade("S_Multiplex", 15000)
        .Services(kRepair)
        .Text("Cinema", "Kino", "Talking pictures every evening.", "Jeden Abend Tonfilme.");
    row("S_Multiplex")
        .Services(kClean | kRepair)
        .Text("Multiplex", "Großkino", "Eight screens and a mountain of popcorn.", "Acht Säle und ein Berg Popcorn.");
    row("S_Dancehall")
        .Upgrade("S_Disco", 9000)
        .Paint(400)
        .Services(kClean)
        .Text("Dance Hall", "Tanzsaal", "A band plays swing until midnight.",
              "Eine Kapelle spielt Swing bis Mitternacht.");
    row("S_Disco").Paint(800).Services(kClean).Fancy(12).Text(
        "Disco", "Diskothek", "Mirror balls and dancing until dawn.", "Discokugeln und Tanzen bis zum Morgengrauen.");
    row("S_Casino")
        .Paint(1500)
        .Services(kClean | kRepair)
        .Text("Casino", "Spielbank", "Roulette, cards and a dress code.", "Roulette, Karten und Kleiderordnung.");
    row("S_Mall")
        .Services(kDeliver | kRepair)
        .Text("Shopping Mall", "Einkaufszentrum", "Shops, cafés and air conditioning.",
              "Geschäfte, Cafés und eine Klimaanlage.");

    std::vector<BuildingType> out;
    for (Builder& b : rows) out.push_back(b.t);
    for (BuildingType& t : out) {
        t.cost = Scaled(t.cost, t.year);
        t.paintCost = Scaled(t.paintCost, t.year);
        t.demolishCost = t.cost / 10;
        for (const Builder& next : rows)
            if (next.t.name == t.upgradeTo) t.upgradeCost = Scaled(t.upgradeCost, next.t.year);
    }
    return out;
}

} // namespace

const char* CategoryName(Category category) {
    switch (category) {
    case Category::Lodging:
        return "lodging";
    case Category::Recreation:
        return "recreation";
    case Category::Leisure:
        return "leisure";
    }
    return "lodging";
}

const std::vector<BuildingType>& Buildings() {
    static const std::vector<BuildingType> buildings = MakeBuildings();
    return buildings;
}

// [SECTION] Decade landmarks
//
// One 4x4 site per decade, built in five parts (six frames). Part costs grow
// by the decade's base: base, 1.5, 2, 2.5 and 3 times it; each part takes
// the character kLandmarkPartSeconds.

const std::vector<DecadeSite>& DecadeSites() {
    static const std::vector<DecadeSite> sites = [] {
        const char* en[kDecadeCount] = {"Lighthouse",        "Pier",     "Bandstand",    "Town Hall",
                                        "Observation Tower", "Aquarium", "Ferris Wheel", "Marina"};
        const char* de[kDecadeCount] = {"Leuchtturm",    "Seebrücke", "Musikpavillon", "Rathaus",
                                        "Aussichtsturm", "Aquarium",  "Riesenrad",     "Jachthafen"};
        std::vector<DecadeSite> list;
        for (int d = 1; d <= kDecadeCount; ++d) {
            DecadeSite s;
            s.name = "DecadeSite" + std::to_string(kStartYear + 10 * (d - 1));
            s.decade = d;
            s.width = 4;
            s.height = 4;
            s.frames = 6;
            const double factor = d >= kLateLandmarkDecade ? kLateLandmarkPriceFactor : kLandmarkPriceFactor;
            const long base = Scaled(static_cast<long>(factor * 2000.0 * d), kStartYear + 10 * (d - 1));
            for (int part = 0; part < s.frames - 1; ++part) s.partCosts.push_back(base + base * part / 2);
            s.partBuildTime = kLandmarkPartSeconds + kLandmarkPartSecondsPerDecade * static_cast<float>(d - 1);
            s.nameEn = en[d - 1];
            s.nameDe = de[d - 1];
            list.push_back(s);
        }
        return list;
    }();
    return sites;
}

// [SECTION] Queries

const BuildingType* FindBuilding(const std::string& name) {
    for (const BuildingType& t : Buildings())
        if (t.name == name) return &t;
    return nullptr;
}

long ServiceCost(const BuildingType& type) { return std::max(40L, type.cost / 25 / 10 * 10); }

long ServiceOverdueCost(const BuildingType& type) { return 2 * ServiceCost(type); }

bool IsBuildable(const BuildingType& type, int year) {
    if (type.year > year) return false;
    if (!type.upgradeTo.empty()) {
        const BuildingType* next = FindBuilding(type.upgradeTo);
        if (next && next->year <= year) return false;
    }
    return true;
}

const BuildingType* CheapestBuildable(Category category, int year) {
    const BuildingType* best = nullptr;
    for (const BuildingType& t : Buildings())
        if (t.category == category && t.land && IsBuildable(t, year) && (!best || t.cost < best->cost)) best = &t;
    return best;
}

// [SECTION] buildings_info.xml

namespace {

// Half the height of a map cell in pixels (GridPointAY = GridPointBY).
constexpr int kCellHalfHeight = 32;

// Room in a building's picture above its footprint's top vertex: what the
// tallest type of each size needs (a six-storey resort on 4 x 4 cells).
int BuildingHeadroom(const BuildingType& t) {
    const int cells = t.sizeX * t.sizeY;
    return cells >= 16 ? 240 : cells >= 9 ? 180 : cells >= 4 ? 130 : 100;
}

} // namespace

std::string BuildingsInfoXml() {
    XmlOut x("buildings_info");
    x.Comment("Generated by tools/contentgen from Catalogue.cpp; edit there.");
    x.Open("Paths");
    x.Value("PathToElements", "project/Buildings");
    x.Value("PathToChoiceButtons", "project/BuildingChoice");
    x.Close();

    x.Open("Buildings");
    for (const BuildingType& t : Buildings()) {
        x.Open("Building");
        x.Value("InternalName", t.name);
        x.Value("BuildingCategory", CategoryName(t.category));
        x.Value("AvailableDecade", t.year);
        x.Value("BuildingSizeType", t.sizeType);
        x.Value("BuildingSizeX", t.sizeX);
        x.Value("BuildingSizeY", t.sizeY);
        const std::string base = t.name.substr(2);
        x.Value("BuildingName", base);
        x.Value("ElementPath", base);
        // The picture's anchor is the footprint's left vertex in the map's
        // 128 x 64 pixel cells: the footprint's top vertex lies half a cell
        // height per row above it, and the building rises above that.
        x.Value("AnchorX", 0);
        x.Value("AnchorY", kCellHalfHeight * t.sizeY + BuildingHeadroom(t));
        switch (t.category) {
        case Category::Lodging:
            x.Value("Capacity", t.amount);
            x.Value("CapacityIncome", t.money);
            break;
        case Category::Recreation:
            x.Value("RelaxCapacity", t.amount);
            x.Value("Cost", t.money);
            break;
        case Category::Leisure:
            x.Value("NeedGuests", t.amount);
            x.Value("Rent", t.money);
            break;
        }
        if (t.startAging > 0) {
            x.Value("AgingPossible", "true");
            x.Value("StartAging", t.startAging);
            x.Value("AgingPeriod", t.agingPeriod);
        }
        x.Value("CanBuildOnLand", t.land ? "true" : "false");
        x.Value("CanBuildOnBeach", t.beach ? "true" : "false");
        x.Value("BuildingCost", t.cost);
        x.Value("BuildFrames", t.sizeX * t.sizeY >= 16 ? 12 : t.sizeX * t.sizeY >= 9 ? 10 : 8);
        x.Value("BuildSound", t.buildSound);
        x.Value("DemolishPossible", "true");
        if (t.green) x.Value("DemolishGreen", "true");
        x.Value("DemolishCost", t.demolishCost);
        if (!t.upgradeTo.empty()) {
            x.Value("UpgradePossible", "true");
            x.Value("UpgradeCost", t.upgradeCost);
            x.Value("UpgradeWithBuilding", t.upgradeTo);
        }
        if (t.paintCost > 0) {
            x.Value("PaintPossible", "true");
            x.Value("PaintCost", t.paintCost);
        }
        const struct {
            unsigned flag;
            const char* possible;
            const char* cost;
            const char* overdue;
        } services[] = {{kClean, "CleanPossible", "CleanCost", "CleanOverdueCost"},
                        {kDeliver, "DeliveryPossible", "DeliveryCost", "DeliveryOverdueCost"},
                        {kRepair, "RepairPossible", "RepairCost", "RepairOverdueCost"}};
        for (const auto& s : services) {
            if (!(t.services & s.flag)) continue;
            x.Value(s.possible, "true");
            x.Value(s.cost, ServiceCost(t));
            x.Value(s.overdue, ServiceOverdueCost(t));
        }
        if (t.fancyFrames > 0) {
            x.Value("FancyAnimationSuffix", "_idle");
            x.Value("FancyAnimationFrames", t.fancyFrames);
            x.Value("FancyAnimationFrameRate", 8);
            x.Value("FancySound", base + "Idle");
        }
        x.Close();
    }
    x.Close();

    x.Open("BuildingSizes");
    const struct {
        const char* type;
        float build, demolish, paint, manage;
    } sizes[] = {{"small", 8, 4, 4, 3}, {"medium", 12, 6, 6, 4}, {"large", 18, 9, 8, 5}};
    for (const auto& s : sizes) {
        x.Open("Size");
        x.Value("SizeType", s.type);
        x.Value("BuildTime", s.build);
        x.Value("DemolishTime", s.demolish);
        x.Value("PaintTime", s.paint);
        x.Value("ManageTime", s.manage);
        x.Close();
    }
    x.Close();

    // The character works from the cell in front of a building's first corner;
    // every block of the map has a street along that side.
    x.Open("ActorPositions");
    for (const char* key : {"Build", "Demolish", "Paint", "Clean", "Deliver", "Repair"}) x.Value(key, "0,-1");
    x.Close();

    x.Open("DecadeBuildings");
    for (const DecadeSite& s : DecadeSites()) {
        x.Open(s.name);
        x.Value("InternalName", s.name);
        for (std::size_t part = 0; part < s.partCosts.size(); ++part)
            x.Value("Part" + std::to_string(part + 1) + "Cost", s.partCosts[part]);
        x.Value("PartBuildTime", s.partBuildTime);
        x.Value("ActorPosition", "0,-1");
        x.Value("ButtonPosition", "2,2");
        x.Close();
    }
    x.Close();
    return x.Finish();
}

} // namespace contentgen
