// The city screen's hints, in every language: the cases of each key and what Nora says in each
#include "Hints.h"

#include <map>
#include <string>
#include <vector>

namespace contentgen {

namespace {

struct Hint {
    const char* key;
    const char* kase;
    const char* en;
    const char* de;
};

// "{BUILDING OF THE TASK}", "{NEARBY CONDITION BUILDING}" and "{FARAWAY
// CONDITION BUILDING}" are filled in by the city screen.
const Hint kHints[] = {
    {"ClickManagmentOverdue", "Main",
     "This building has waited far too long and is closed! Click the round mark over it to pay for the service - "
     "until then I can't start any job behind it in my list.",
     "Dieses Gebäude wartet schon viel zu lange und ist geschlossen! Klick die runde Marke darüber an, um den Dienst "
     "zu bezahlen - bis dahin kann ich keine Arbeit dahinter auf meiner Liste anfangen."},

    {"ClickManagmentActive", "Main",
     "This building needs a service. Click the round mark over it to pay before it closes, and I'll hurry over - "
     "the jobs behind it in my list wait until then.",
     "Dieses Gebäude braucht einen Dienst. Klick die runde Marke darüber an, um zu bezahlen, bevor es schließt, dann "
     "eile ich hin - die Arbeiten dahinter auf meiner Liste warten so lange."},

    {"ManyOpenedBuildTodos", "NotZeroBuildingPermits",
     "Several buildings are still on your list. Let's start with {BUILDING OF THE TASK} - there's room by the street.",
     "Auf deiner Liste stehen noch mehrere Gebäude. Fangen wir mit {BUILDING OF THE TASK} an - an der Straße ist noch "
     "Platz."},
    {"ManyOpenedBuildTodos", "ZeroBuildingPermits",
     "Several buildings are still on your list, like {BUILDING OF THE TASK}, but we're out of permits. Demolish "
     "something old to get one back.",
     "Auf deiner Liste stehen noch mehrere Gebäude, etwa {BUILDING OF THE TASK}, aber uns fehlen Genehmigungen. Reiß "
     "etwas Altes ab, dann bekommst du eine zurück."},
    {"ManyOpenedBuildTodos", "NoFreeSpace",
     "We still need {BUILDING OF THE TASK}, but there's no free spot by a street. Clear some space first!",
     "Wir brauchen noch {BUILDING OF THE TASK}, aber an keiner Straße ist Platz frei. Schaff erst etwas Raum!"},

    {"OneOpenedBuildTodoWithoutConditions", "NotZeroBuildingPermits",
     "Only {BUILDING OF THE TASK} is missing! Open the build menu and put it next to a street.",
     "Nur noch {BUILDING OF THE TASK} fehlt! Öffne das Baumenü und stell es an eine Straße."},
    {"OneOpenedBuildTodoWithoutConditions", "ZeroBuildingPermits",
     "Only {BUILDING OF THE TASK} is missing, but we have no permits left. Demolish an old building to free one.",
     "Nur noch {BUILDING OF THE TASK} fehlt, aber wir haben keine Genehmigung mehr. Reiß ein altes Gebäude ab, um eine "
     "frei zu machen."},
    {"OneOpenedBuildTodoWithoutConditions", "NoFreeSpace",
     "{BUILDING OF THE TASK} won't fit anywhere by a street. Let's make some room first.",
     "{BUILDING OF THE TASK} passt an keine Straße mehr. Lass uns erst Platz schaffen."},

    {"OpenedUpgradeTodo", "OneCandidate",
     "Look, this building can become {BUILDING OF THE TASK}. Click it and choose the upgrade!",
     "Schau, dieses Gebäude kann zu {BUILDING OF THE TASK} werden. Klick es an und wähle den Ausbau!"},
    {"OpenedUpgradeTodo", "ManyCandidates",
     "Several buildings can be upgraded for {BUILDING OF THE TASK}. Start with the one I'm showing you!",
     "Mehrere Gebäude lassen sich für {BUILDING OF THE TASK} ausbauen. Fang mit dem an, das ich dir zeige!"},

    {"OpenedPaintTodo", "OneCandidate",
     "This building is waiting for fresh paint: {BUILDING OF THE TASK}. Click it and pick a colour!",
     "Dieses Gebäude wartet auf frische Farbe: {BUILDING OF THE TASK}. Klick es an und such eine Farbe aus!"},
    {"OpenedPaintTodo", "ManyCandidates",
     "Several buildings could use paint for {BUILDING OF THE TASK}. Let's begin with this one!",
     "Mehrere Gebäude könnten Farbe für {BUILDING OF THE TASK} brauchen. Fangen wir mit diesem an!"},

    {"OneOpenedBuildTodoWithNearby", "NearbyBuildNotZeroBuildingPermits",
     "Build {BUILDING OF THE TASK} right here, close to this {NEARBY CONDITION BUILDING} - there's room!",
     "Bau {BUILDING OF THE TASK} genau hier, nah an diesem {NEARBY CONDITION BUILDING} - da ist Platz!"},
    {"OneOpenedBuildTodoWithNearby", "NearbyBuildZeroBuildingPermits",
     "There's room for {BUILDING OF THE TASK} beside this {NEARBY CONDITION BUILDING}, but we need a permit first. "
     "Demolish something old!",
     "Neben diesem {NEARBY CONDITION BUILDING} ist Platz für {BUILDING OF THE TASK}, aber erst brauchen wir eine "
     "Genehmigung. Reiß etwas Altes ab!"},
    {"OneOpenedBuildTodoWithNearby", "NearbyBuildNoFreeSpace",
     "{BUILDING OF THE TASK} must stand near {NEARBY CONDITION BUILDING}, but it's crowded here. Make some room around "
     "it!",
     "{BUILDING OF THE TASK} muss nah an {NEARBY CONDITION BUILDING} stehen, aber hier ist es eng. Schaff etwas Platz "
     "drumherum!"},
    {"OneOpenedBuildTodoWithNearby", "NearbyNotBuildBuildingPermits2",
     "{BUILDING OF THE TASK} wants a {NEARBY CONDITION BUILDING} nearby. Build that first, then put {BUILDING OF THE "
     "TASK} beside it!",
     "{BUILDING OF THE TASK} möchte ein {NEARBY CONDITION BUILDING} in der Nähe. Bau das zuerst und dann {BUILDING OF "
     "THE TASK} daneben!"},
    {"OneOpenedBuildTodoWithNearby", "NearbyNotBuildBuildingPermits2NoFreeSpace",
     "{BUILDING OF THE TASK} needs a {NEARBY CONDITION BUILDING} nearby, but there's no room for one. Clear some land "
     "first!",
     "{BUILDING OF THE TASK} braucht ein {NEARBY CONDITION BUILDING} in der Nähe, aber dafür ist kein Platz. Mach erst "
     "etwas Land frei!"},
    {"OneOpenedBuildTodoWithNearby", "NearbyNotBuildBuildingPermits01",
     "{BUILDING OF THE TASK} needs a {NEARBY CONDITION BUILDING} nearby, and that takes two permits. Demolish "
     "something to get more!",
     "{BUILDING OF THE TASK} braucht ein {NEARBY CONDITION BUILDING} in der Nähe, und dafür brauchst du zwei "
     "Genehmigungen. Reiß etwas ab, um mehr zu bekommen!"},

    {"OneOpenedBuildTodoWithFaraway", "NotZeroBuildingPermits",
     "Build {BUILDING OF THE TASK} now, while there's no {FARAWAY CONDITION BUILDING} around to disturb it!",
     "Bau {BUILDING OF THE TASK} jetzt, solange kein {FARAWAY CONDITION BUILDING} in der Nähe stört!"},
    {"OneOpenedBuildTodoWithFaraway", "NotZeroBuildingPermitsNoFreeSpace",
     "{BUILDING OF THE TASK} must stay away from {FARAWAY CONDITION BUILDING}, and right now there's no free spot. "
     "Make some room!",
     "{BUILDING OF THE TASK} muss weit weg von {FARAWAY CONDITION BUILDING} stehen, und gerade ist kein Platz frei. "
     "Schaff etwas Raum!"},
    {"OneOpenedBuildTodoWithFaraway", "ZeroBuildingPermits",
     "{BUILDING OF THE TASK} should stand far from {FARAWAY CONDITION BUILDING}, but we're out of permits. Demolish "
     "something old first.",
     "{BUILDING OF THE TASK} soll weit weg von {FARAWAY CONDITION BUILDING} stehen, aber uns fehlen Genehmigungen. "
     "Reiß erst etwas Altes ab."},

    {"OneOpenedBuildTodoWithNearbyFaraway", "NearbyBuildNotZeroBuildingPermits",
     "Put {BUILDING OF THE TASK} here: close to {NEARBY CONDITION BUILDING} and far from {FARAWAY CONDITION BUILDING}!",
     "Stell {BUILDING OF THE TASK} hierhin: nah an {NEARBY CONDITION BUILDING} und weit weg von {FARAWAY CONDITION "
     "BUILDING}!"},
    {"OneOpenedBuildTodoWithNearbyFaraway", "NearbyBuildZeroBuildingPermits",
     "This spot near {NEARBY CONDITION BUILDING} suits {BUILDING OF THE TASK}, but we need a permit. Demolish "
     "something old!",
     "Dieser Platz bei {NEARBY CONDITION BUILDING} passt für {BUILDING OF THE TASK}, aber wir brauchen eine "
     "Genehmigung. Reiß etwas Altes ab!"},
    {"OneOpenedBuildTodoWithNearbyFaraway", "NearbyBuildNoFreeSpace",
     "{BUILDING OF THE TASK} belongs near {NEARBY CONDITION BUILDING} and away from {FARAWAY CONDITION BUILDING} - "
     "make some room here!",
     "{BUILDING OF THE TASK} gehört nah an {NEARBY CONDITION BUILDING} und weg von {FARAWAY CONDITION BUILDING} - "
     "schaff hier etwas Platz!"},
    {"OneOpenedBuildTodoWithNearbyFaraway", "NearbyNotBuildBuildingPermits2",
     "First build a {NEARBY CONDITION BUILDING} away from any {FARAWAY CONDITION BUILDING}, then put {BUILDING OF THE "
     "TASK} next to it!",
     "Bau zuerst ein {NEARBY CONDITION BUILDING} weit weg von jedem {FARAWAY CONDITION BUILDING}, dann {BUILDING OF "
     "THE TASK} daneben!"},
    {"OneOpenedBuildTodoWithNearbyFaraway", "NearbyNotBuildBuildingPermits2NoFreeSpace",
     "{BUILDING OF THE TASK} needs a {NEARBY CONDITION BUILDING} nearby, but there's no room for one. Clear some land "
     "first!",
     "{BUILDING OF THE TASK} braucht ein {NEARBY CONDITION BUILDING} in der Nähe, aber dafür ist kein Platz. Mach erst "
     "etwas Land frei!"},
    {"OneOpenedBuildTodoWithNearbyFaraway", "NearbyNotBuildBuildingPermits01",
     "{BUILDING OF THE TASK} needs a {NEARBY CONDITION BUILDING} nearby, and that takes two permits. Demolish "
     "something to get more!",
     "{BUILDING OF THE TASK} braucht ein {NEARBY CONDITION BUILDING} in der Nähe, und dafür brauchst du zwei "
     "Genehmigungen. Reiß etwas ab, um mehr zu bekommen!"},

    {"OpenedIncomeTodo", "FullOccupancy", "Every bed is taken! Build more lodgings so more guests can pay.",
     "Alle Betten sind belegt! Bau mehr Unterkünfte, damit mehr Gäste zahlen können."},
    {"OpenedIncomeTodo", "NoFullOccupancy",
     "There are free beds. Make the town nicer so more guests come - then the daily income grows.",
     "Es gibt noch freie Betten. Mach den Ort schöner, damit mehr Gäste kommen - dann wächst das Tageseinkommen."},
    {"OpenedIncomeTodo", "FullOccupancyNoFreeSpace",
     "Every bed is taken, but there's no room to build. Upgrade your lodgings to fit more guests!",
     "Alle Betten sind belegt, aber es ist kein Platz zum Bauen. Bau deine Unterkünfte aus, damit mehr Gäste "
     "hineinpassen!"},
    {"OpenedIncomeTodo", "NoFullOccupancyNoFreeSpace",
     "There are free beds and no room to build. Upgrade or paint buildings to draw more guests.",
     "Es gibt freie Betten und keinen Platz zum Bauen. Bau Gebäude aus oder streich sie, um mehr Gäste anzulocken."},

    {"OpenedDecadeBuildingTodo", "EnoughMoney",
     "We can afford the next part of the landmark! Click it and let's build.",
     "Wir können uns den nächsten Teil des Wahrzeichens leisten! Klick es an und lass uns bauen."},
    {"OpenedDecadeBuildingTodo", "NotEnoughMoney",
     "The landmark's next part costs a bit more than we have. A few days of profit and we're there!",
     "Der nächste Teil des Wahrzeichens kostet etwas mehr, als wir haben. Ein paar Tage Gewinn, dann reicht es!"},
    {"OpenedDecadeBuildingTodo", "NotEnoughMoneyBig",
     "The landmark is still far too expensive. Let's raise the daily profit first!",
     "Das Wahrzeichen ist noch viel zu teuer. Steigern wir erst den Tagesgewinn!"},

    {"LeisureClosed", "FullOccupancyNotZeroBuildingPermits",
     "A leisure spot has closed for lack of guests, and every bed is taken. Build more lodgings!",
     "Ein Freizeitort hat mangels Gästen geschlossen, und alle Betten sind belegt. Bau mehr Unterkünfte!"},
    {"LeisureClosed", "NotFullOccupancyNotZeroBuildingPermits",
     "A leisure spot has closed for lack of guests. Make the town more attractive to fill the beds!",
     "Ein Freizeitort hat mangels Gästen geschlossen. Mach den Ort attraktiver, damit sich die Betten füllen!"},
    {"LeisureClosed", "FullOccupancyNotZeroBuildingPermitsNoFreeSpace",
     "A leisure spot has closed and every bed is taken, but there's no room left. Upgrade your lodgings!",
     "Ein Freizeitort hat geschlossen, alle Betten sind belegt, aber es ist kein Platz mehr. Bau deine Unterkünfte "
     "aus!"},
    {"LeisureClosed", "NotFullOccupancyNotZeroBuildingPermitsNoFreeSpace",
     "A leisure spot has closed and there's no room to build. Make the town prettier to bring in guests!",
     "Ein Freizeitort hat geschlossen und es ist kein Platz zum Bauen. Mach den Ort hübscher, um Gäste anzulocken!"},
    {"LeisureClosed", "FullOccupancyZeroBuildingPermits",
     "A leisure spot has closed and every bed is taken. Demolish something small to make way for more beds.",
     "Ein Freizeitort hat geschlossen und alle Betten sind belegt. Reiß etwas Kleines ab, um Platz für mehr Betten zu "
     "machen."},
    {"LeisureClosed", "NotFullOccupancyZeroBuildingPermits",
     "A leisure spot has closed. Maybe demolish it - guests like a tidy town!",
     "Ein Freizeitort hat geschlossen. Vielleicht reißt du ihn ab - Gäste mögen einen ordentlichen Ort!"},

    {"GuestsGoalNotDone", "NoFreeSpace", "We need more guests, but there's no room to build. Upgrade your lodgings!",
     "Wir brauchen mehr Gäste, aber es ist kein Platz zum Bauen. Bau deine Unterkünfte aus!"},
    {"GuestsGoalNotDone", "RxCapasityGreaterThenLdCapasity",
     "We need more guests, and there's plenty to do here. Build more beds!",
     "Wir brauchen mehr Gäste, und zu tun gibt es genug. Bau mehr Betten!"},
    {"GuestsGoalNotDone", "RxCapasityEqualToLdCapacity",
     "We need more guests. Build lodgings and something fun for them, side by side!",
     "Wir brauchen mehr Gäste. Bau Unterkünfte und etwas Schönes für sie, Seite an Seite!"},
    {"GuestsGoalNotDone", "RxCapasityLessThanLdCapasity",
     "We need more guests, but they'd be bored. Build parks and other places to relax!",
     "Wir brauchen mehr Gäste, aber sie würden sich langweilen. Bau Parks und andere Orte zum Erholen!"},

    {"AttractivityGoalNotDone", "FreeSpaceFound",
     "The town needs more stars. Stars count how many of our beds the places to relax can fill: every new lodging "
     "without new beach chairs or playgrounds costs stars. Build places to relax!",
     "Der Ort braucht mehr Sterne. Sterne zählen, wie viele unserer Betten die Orte zum Erholen füllen: Jede neue "
     "Unterkunft ohne neue Strandkörbe oder Spielplätze kostet Sterne. Bau Orte zum Erholen!"},
    {"AttractivityGoalNotDone", "NoFreeSpace",
     "The town needs more stars: there are more beds than places to relax, and no room to build. Upgrade the "
     "recreation we have!",
     "Der Ort braucht mehr Sterne: Es gibt mehr Betten als Orte zum Erholen, und kein Platz zum Bauen. Bau die "
     "Erholungsorte aus, die wir haben!"},

    // Said unasked when the stars fell while the year's stars goal still holds: why they fell.
    {"StarsFell", "ServiceUnderway",
     "We lost stars: this place to relax is closed until its service is done. I'm on it - the stars come back as soon "
     "as it opens again.",
     "Wir haben Sterne verloren: Dieser Erholungsort ist zu, bis sein Service erledigt ist. Ich bin dran - die Sterne "
     "kommen zurück, sobald er wieder öffnet."},
    {"StarsFell", "Rebuilding",
     "We lost stars: this place to relax is closed while it is rebuilt. The stars come back once it opens again.",
     "Wir haben Sterne verloren: Dieser Erholungsort ist zu, solange er umgebaut wird. Die Sterne kommen zurück, "
     "sobald er wieder öffnet."},
    {"StarsFell", "Demolished",
     "We lost stars: this place to relax is being demolished. New beach chairs or playgrounds win the stars back.",
     "Wir haben Sterne verloren: Dieser Erholungsort wird abgerissen. Neue Strandkörbe oder Spielplätze holen die "
     "Sterne zurück."},
    {"StarsFell", "WornOut",
     "We lost stars: this place to relax is worn out and closed for good. Demolish it and build a new one to win the "
     "stars back.",
     "Wir haben Sterne verloren: Dieser Erholungsort ist abgenutzt und für immer zu. Reiß ihn ab und bau einen neuen, "
     "um die Sterne zurückzuholen."},
    {"StarsFell", "FewerPlacesToRelax",
     "We lost stars: the town now has fewer places to relax than its beds need. This year's stars goal still holds, "
     "but new beach chairs or playgrounds win the stars back.",
     "Wir haben Sterne verloren: Der Ort hat jetzt weniger Orte zum Erholen, als seine Betten brauchen. Das Sterneziel "
     "dieses Jahres hält noch, aber neue Strandkörbe oder Spielplätze holen die Sterne zurück."},

    {"BankGoalNotDone", "CanBuild", "We need more money in the bank. Build lodgings - every guest pays!",
     "Wir brauchen mehr Geld auf der Bank. Bau Unterkünfte - jeder Gast zahlt!"},
    {"BankGoalNotDone", "CanNotBuild",
     "We need more money in the bank. Keep the buildings in shape and let the days pay off.",
     "Wir brauchen mehr Geld auf der Bank. Halte die Gebäude in Schuss und lass die Tage für dich arbeiten."},

    {"ZeroDailyProfit", "ZeroGuestsZeroStarsNotZeroBuildingPermits",
     "Nobody comes yet! Build a lodging and something nice to look at.",
     "Noch kommt niemand! Bau eine Unterkunft und etwas Hübsches zum Ansehen."},
    {"ZeroDailyProfit", "ZeroGuestsNotZeroStarsNotZeroBuildingPermits",
     "Guests would love it here, but there's nowhere to sleep. Build a lodging!",
     "Gästen würde es hier gefallen, aber es gibt kein Bett. Bau eine Unterkunft!"},
    {"ZeroDailyProfit", "NotZeroGuestsFiveStarsNotZeroBuildingPermits",
     "Five stars, yet no profit! Build more lodgings - the guests are queuing.",
     "Fünf Sterne und trotzdem kein Gewinn! Bau mehr Unterkünfte - die Gäste stehen Schlange."},
    {"ZeroDailyProfit", "NotZeroGuestsFiveStarsNotZeroBuildingPermitsNoFreeSpace",
     "Five stars, yet no profit, and no room to build. Upgrade the lodgings for more beds!",
     "Fünf Sterne, kein Gewinn und kein Platz zum Bauen. Bau die Unterkünfte aus, für mehr Betten!"},
    {"ZeroDailyProfit", "NotZeroGuestsFiveStarsZeroBuildingPermits",
     "Five stars, yet no profit, and no permits. Upgrade the lodgings to earn more!",
     "Fünf Sterne, kein Gewinn und keine Genehmigung. Bau die Unterkünfte aus, um mehr zu verdienen!"},
};

} // namespace

void WriteHints(XmlOut& x) {
    x.Open("Hints");
    x.Open("Header");
    x.Value("EN", "Nora's tip");
    x.Value("DE", "Noras Tipp");
    x.Close();
    // Group the cases under their key, keys in first-seen order.
    std::vector<std::string> keys;
    std::map<std::string, std::vector<const Hint*>> cases;
    for (const Hint& h : kHints) {
        if (cases.find(h.key) == cases.end()) keys.push_back(h.key);
        cases[h.key].push_back(&h);
    }
    for (const std::string& key : keys) {
        x.Open(key);
        for (const Hint* h : cases[key]) {
            x.Open(h->kase);
            x.Value("EN", h->en);
            x.Value("DE", h->de);
            x.Close();
        }
        x.Close();
    }
    x.Close();
}

} // namespace contentgen
