// The city screen's hints, the lesson texts and text_project.xml with building and landmark names in every language
// language
#include "Texts.h"

#include <map>
#include <string>
#include <vector>

#include "Catalogue.h"
#include "XmlOut.h"

namespace contentgen {

namespace {

// One case of a city-screen hint as written to the "Hints" section of text_project.xml. Several
// entries share a key and differ by case. TextProjectXml gathers every entry with the same key
// into one element, whatever their distance in the table. The case becomes a child element holding
// the two language values. Two entries with the same key and the same case would produce two
// sibling elements of that name, because nothing here merges or rejects them.
struct Hint {
    // Name of the element directly below "Hints". The first appearance of a key in kHints fixes
    // where its element is placed among the others. Later entries with that key are appended to
    // it, even when other keys come in between.
    const char* key;
    const char* kase;
    // English text, written as the "EN" value. Brace placeholders such as "{BUILDING OF THE TASK}"
    // are passed through unchanged, because this generator does no substitution.
    const char* en;
    // German text, written as the "DE" value next to "EN". Nothing here compares the placeholders
    // of the two languages, so each entry has to carry the same ones by hand.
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

namespace {

// A named text with its English and German wording. It is used for every screen and popup layout
// group and for the tutorial lessons. Each one becomes an element named after it, holding an "EN"
// and a "DE" value.
struct ScreenText {
    // Element name of the text. It sits under the deepest path step of its group, or directly
    // under "Tutorial". The same name may be used in different groups: "Close" appears under
    // several popups and "DemolishMode" under MainMenu, and each ends up under its own parent.
    const char* name;
    // English wording. Brace placeholders like "{PlayerName}", "{money}" or "{value} of {goal}"
    // pass through unchanged for the program to fill.
    const char* en;
    // German wording, written as the "DE" value after "EN".
    const char* de;
};

// The texts of one layout, below "Screens" or "Popups".
struct ScreenTextGroup {
    // Top-level element the group belongs to. It is matched by string content against the folder
    // passed to WriteScreenTexts. TextProjectXml passes only "Screens" and "Popups", so a group
    // with any other folder would never be written.
    const char* folder;
    const char* screen;
    // The texts written, in this order, inside the element of the path's last step.
    std::vector<ScreenText> texts;
};

// The order of this table decides the shape of the output. WriteScreenTexts reuses an element only
// while consecutive groups of one folder share the beginning of their paths. For example,
// "Interface" followed by "Interface/BuildingChoice" keeps one Interface element, and the two
// Statistics groups share Interface > Screens > Statistics. A group "Interface/..." placed after
// "StoryIntro" would open a second Interface element instead of joining the first.
const std::vector<ScreenTextGroup> kScreenTexts = {
    {"Screens",
     "MainMenu",
     {
         {"Welcome1", "Welcome, {PlayerName}!", "Willkommen, {PlayerName}!"},
         {"Play", "Play", "Spielen"},
         {"DemolishMode", "Demolish mode", "Abrissmodus"},
         {"HighScores", "High scores", "Bestenliste"},
         {"Settings", "Settings", "Einstellungen"},
         {"Instructions", "Instructions", "Anleitung"},
         {"Credits", "Credits", "Mitwirkende"},
         {"ChangePlayer", "Change player", "Spieler wechseln"},
         {"Exit", "Exit", "Beenden"},
     }},
    {"Screens",
     "ShortLoading",
     {
         {"Title", "Loading the bay …", "Die Bucht wird geladen …"},
     }},
    {"Screens",
     "Interface",
     {
         {"Menu", "Menu", "Menü"},
         {"SkipTutor", "Skip tutorial", "Tutorial überspringen"},
         {"Hint", "Hint", "Tipp"},
     }},
    {"Screens",
     "Interface/BuildingChoice",
     {
         {"Lodging", "Lodging", "Unterkünfte"},
         {"Recreation", "Recreation", "Erholung"},
         {"Leisure", "Leisure", "Freizeit"},
     }},
    {"Screens",
     "Interface/Screens/Statistics/TText",
     {
         {"CurrentMonth1", "January", "Januar"},
         {"CurrentMonth2", "February", "Februar"},
         {"CurrentMonth3", "March", "März"},
         {"CurrentMonth4", "April", "April"},
         {"CurrentMonth5", "May", "Mai"},
         {"CurrentMonth6", "June", "Juni"},
         {"CurrentMonth7", "July", "Juli"},
         {"CurrentMonth8", "August", "August"},
         {"CurrentMonth9", "September", "September"},
         {"CurrentMonth10", "October", "Oktober"},
         {"CurrentMonth11", "November", "November"},
         {"CurrentMonth12", "December", "Dezember"},
     }},
    {"Screens",
     "Interface/Screens/Statistics/Captions",
     {
         {"Bank", "Bank", "Bank"},
         {"Income", "Next income", "Nächste Einnahme"},
         {"Guests", "Guests", "Gäste"},
         {"Attractivity", "Attractivity", "Attraktivität"},
         {"Permits", "Building permits", "Baugenehmigungen"},
     }},
    {"Screens",
     "Interface/Screens/Todo",
     {
         {"Title", "To do", "Zu erledigen"},
         {"DailyProfitTodo", "Earn {money} a day", "Verdiene {money} am Tag"},
     }},
    {"Screens",
     "Interface/Screens/PlannedTasks/Tooltip",
     {
         {"ClickManagementCost", "Service: {money}", "Dienst: {money}"},
     }},
    {"Screens",
     "StoryIntro",
     {
         {"Skip", "Skip", "Überspringen"},
         {"Forward", "Next", "Weiter"},
     }},
    {"Screens",
     "StoryIntro/Subtitles",
     {
         {"Steamer", "Spring 1920. A little steamer crosses the quiet bay.",
          "Frühling 1920. Ein kleiner Dampfer fährt über die stille Bucht."},
         {"Nora", "On board is Nora, a young builder with a suitcase full of plans.",
          "An Bord ist Nora, eine junge Baumeisterin mit einem Koffer voller Pläne."},
         {"Rebuild", "The old houses on the beach stand empty. Nora has come to build the town anew.",
          "Die alten Häuser am Strand stehen leer. Nora ist gekommen, um die Stadt neu aufzubauen."},
     }},
    {"Screens",
     "StoryOutro",
     {
         {"Skip", "Skip", "Überspringen"},
         {"Forward", "Next", "Weiter"},
     }},
    {"Screens",
     "StoryOutro/Subtitles",
     {
         {"Decades", "Decades have passed, and the bay is full of life.",
          "Jahrzehnte sind vergangen, und die Bucht ist voller Leben."},
         {"Guests", "Guests fill the houses, the cafés and the beach.",
          "Gäste füllen die Häuser, die Cafés und den Strand."},
         {"Finished", "Nora's town is finished. Thank you for building it with her!",
          "Noras Stadt ist fertig. Danke, dass du sie mit ihr gebaut hast!"},
     }},
    {"Screens",
     "Tutor",
     {
         {"Next", "Next", "Weiter"},
         {"OK", "OK", "OK"},
     }},
    {"Screens",
     "DemolishMode",
     {
         {"DecadeErrorHeader", "Demolish mode", "Abrissmodus"},
         {"TutorHeader", "Demolish mode", "Abrissmodus"},
         {"DecadeError", "The demolish mode opens in the second decade of your game. Play on until the 1930s!",
          "Der Abrissmodus öffnet sich im zweiten Jahrzehnt deines Spiels. Spiel weiter bis in die 1930er!"},
         {"TutorMessage",
          "Here is a copy of your town - tear it all down, as fast as you can! Click a building to demolish it. "
          "Every click beside a building costs you extra seconds.",
          "Hier ist eine Kopie deiner Stadt - reiß alles ab, so schnell du kannst! Klicke ein Gebäude an, um es "
          "abzureißen. Jeder Klick daneben kostet dich zusätzliche Sekunden."},
     }},
    {"Screens",
     "DemolishMode/StopWatch",
     {
         {"ItemsRemainingLabel", "Buildings left", "Gebäude übrig"},
         {"SpentTimeLabel", "Time", "Zeit"},
         {"Menu", "Menu", "Menü"},
     }},
    {"Screens",
     "Autohints",
     {
         {"Header", "A hint from Nora", "Ein Tipp von Nora"},
         {"ToDoDoneNoMainGoals",
          "Every task of the year is done, but its goals are not reached yet. Look at the goals and keep going.",
          "Alle Aufgaben des Jahres sind erledigt, aber seine Ziele noch nicht erreicht. Schau dir die Ziele an und "
          "mach weiter."},
         {"NegativeProfit",
          "The town spends more each day than it earns. Build lodgings, or pull down what costs too much.",
          "Die Stadt gibt jeden Tag mehr aus, als sie einnimmt. Baue Unterkünfte oder reiße ab, was zu viel kostet."},
         {"MissingBuildLicense",
          "All building permits are used up. The tasks of the year still need one more building.",
          "Alle Baugenehmigungen sind verbraucht. Die Aufgaben des Jahres brauchen noch ein Gebäude."},
         {"AfterTornado", "The storm has passed. Clear away the ruins and build again what was lost.",
          "Der Sturm ist vorbei. Räume die Trümmer weg und baue wieder auf, was verloren ging."},
         {"Build",
          "Red means no: a plot needs a street along its front, free cells and the right ground - lodgings on "
          "grass, beach chairs on sand. Move on until it turns green.",
          "Rot heißt nein: Ein Grundstück braucht eine Straße an der Vorderseite, freie Felder und den richtigen "
          "Boden - Unterkünfte auf Gras, Strandkörbe auf Sand. Schieb weiter, bis es grün wird."},
         {"ServiceCall",
          "A building needs a service: click the round mark over it to pay, and Nora will see to it. Left waiting "
          "too long, it closes, and its guests pay nothing until the service is done.",
          "Ein Gebäude braucht einen Dienst: Klicke die runde Marke darüber an, um zu bezahlen, dann kümmert sich "
          "Nora darum. Wartet es zu lange, schließt es, und seine Gäste zahlen nichts, bis der Dienst erledigt ist."},
         {"ServiceBlocksQueue",
          "Nora waits: the first job of her list is a service nobody has paid for yet. Click the round mark over its "
          "building to pay, and she gets on with it and the jobs behind it.",
          "Nora wartet: Die erste Arbeit ihrer Liste ist ein Dienst, den noch niemand bezahlt hat. Klicke die runde "
          "Marke über seinem Gebäude an, um zu bezahlen, dann erledigt sie ihn und die Arbeiten dahinter."},
         {"AttractivityDropped",
          "The town lost stars: it now has more beds than places to relax. Stars count how many beds the beach "
          "chairs and playgrounds can fill - build recreation to win them back.",
          "Der Ort hat Sterne verloren: Er hat jetzt mehr Betten als Orte zum Erholen. Sterne zählen, wie viele Betten "
          "Strandkörbe und Spielplätze füllen können - bau Erholung, um sie zurückzuholen."},
         {"ThirdLevelRestart",
          "This year is hard. Look at its goals and tasks first, and build lodgings early: they bring the money.",
          "Dieses Jahr ist schwer. Schau dir zuerst die Ziele und Aufgaben an und baue früh Unterkünfte: Sie bringen "
          "das Geld."},
         {"LastLodging", "This is the last lodging of the town. Without it no guest could stay.",
          "Das ist die letzte Unterkunft der Stadt. Ohne sie könnte kein Gast bleiben."},
         {"DestroyNewBuilding",
          "A task of this year counts this building. Click once more if you really want to change it.",
          "Eine Aufgabe dieses Jahres zählt dieses Gebäude. Klicke noch einmal, wenn du es wirklich ändern willst."},
         {"TooManyTasks", "Nora's list is full. Wait until she has finished a job, or cancel one with a right click.",
          "Noras Liste ist voll. Warte, bis sie eine Arbeit beendet hat, oder streiche eine mit der rechten "
          "Maustaste."},
         {"SelectColor", "A new building is waiting for its colour. Click it and choose one.",
          "Ein neues Gebäude wartet auf seine Farbe. Klicke es an und wähle eine."},
         {"TodoUndoneRepaint", "That new colour undid a task of your list.",
          "Die neue Farbe hat eine Aufgabe deiner Liste wieder geöffnet."},
         {"TodoUndoneDemolish", "Pulling that building down undid a task of your list.",
          "Der Abriss hat eine Aufgabe deiner Liste wieder geöffnet."},
         {"TodoUndoneViolateFaraway", "That building stands too close: a task of your list is open again.",
          "Das Gebäude steht zu nah: eine Aufgabe deiner Liste ist wieder offen."},
         {"TodoUndoneViolateNearby", "A needed neighbour is gone: a task of your list is open again.",
          "Ein nötiger Nachbar fehlt: eine Aufgabe deiner Liste ist wieder offen."},
     }},
    {"Popups",
     "SelectGamePopup",
     {
         {"Title", "Which game?", "Welches Spiel?"},
         {"Continue", "Continue", "Weiterspielen"},
         {"New", "New game", "Neues Spiel"},
         {"Decade", "Start a decade", "Jahrzehnt wählen"},
         {"Back", "Back", "Zurück"},
         {"ConfirmRestartHeader", "New game", "Neues Spiel"},
         {"ConfirmRestartQuestion",
          "Start a new game from the very beginning? Your saved town and its decades are lost.",
          "Ein neues Spiel ganz von vorn beginnen? Deine gespeicherte Stadt und ihre Jahrzehnte gehen verloren."},
         {"ConfirmDecadeHeader", "Start a decade", "Jahrzehnt beginnen"},
         {"ConfirmDecadeQuestion", "Go back to the beginning of a decade? What you built after it is lost.",
          "Zum Anfang eines Jahrzehnts zurückkehren? Was du danach gebaut hast, geht verloren."},
     }},
    {"Popups",
     "Snapshot",
     {
         {"Title", "Snapshot saved", "Bild gespeichert"},
         {"Message", "Your city was saved as {Filename} in your pictures folder.",
          "Deine Stadt wurde als {Filename} in deinem Bilderordner gespeichert."},
         {"Open", "Open", "Öffnen"},
         {"Browse", "Show folder", "Ordner zeigen"},
         {"SendMail", "Send by e-mail", "Per E-Mail senden"},
         {"Close", "Close", "Schließen"},
         {"Failed", "Sorry", "Leider nicht"},
         {"FailOpen", "The picture could not be opened.", "Das Bild konnte nicht geöffnet werden."},
         {"FailBrowse", "The folder could not be shown.", "Der Ordner konnte nicht gezeigt werden."},
         {"FailEMail", "The mail program could not be started.", "Das E-Mail-Programm konnte nicht gestartet werden."},
         {"MailSubject", "My seaside town in {AppName}", "Mein Küstenort in {AppName}"},
         {"MailText", "Hello,<br/><br/>this is the town I built in {AppName} ({Date}).<br/><br/>Greetings",
          "Hallo,<br/><br/>diesen Ort habe ich in {AppName} gebaut ({Date}).<br/><br/>Viele Grüße"},
     }},
    {"Popups",
     "ExpertStatistics",
     {
         {"Title", "Expert statistics", "Expertenstatistik"},
         {"Close", "Close", "Schließen"},
         {"LodgingCapacity", "Beds", "Betten"},
         {"RecreationCapacity", "Recreation places", "Erholungsplätze"},
         {"NeedGuests", "Guests wanted by leisure", "Gästebedarf der Freizeit"},
         {"Guests", "Guests", "Gäste"},
         {"Occupancy", "Occupancy", "Auslastung"},
         {"LodgingIncome", "Lodging income a day", "Übernachtungen am Tag"},
         {"LeisureIncome", "Leisure income a day", "Freizeit am Tag"},
         {"Costs", "Recreation costs a day", "Erholungskosten am Tag"},
         {"BankAccount", "Bank account", "Kontostand"},
         {"Attractiviness", "Attractiveness", "Attraktivität"},
     }},
    {"Popups",
     "LoadDecadePopup",
     {
         {"Title", "Which decade?", "Welches Jahrzehnt?"},
         {"Close", "Back", "Zurück"},
     }},
    {"Popups",
     "ChangeBuilding",
     {
         {"DemolishLabel", "Demolish:", "Abreißen:"},
         {"Demolish", "Demolish", "Abreißen"},
         {"CapacityLabel", "Beds:", "Betten:"},
         {"IncomeLabel", "Income per guest:", "Einnahmen je Gast:"},
         {"GuestsLabel", "Guests:", "Gäste:"},
         {"NeedGuestsLabel", "Guests needed:", "Benötigte Gäste:"},
         {"RentLabel", "Rent per day:", "Miete pro Tag:"},
         {"RelaxLabel", "Relaxing guests:", "Erholungsplätze:"},
         {"DailyCostsLabel", "Costs per day:", "Kosten pro Tag:"},
         {"UpgradeTitle", "Upgrade", "Ausbauen"},
         {"UpgradeCostLabel", "Price:", "Preis:"},
         {"UpgradeCapacityLabel", "Capacity:", "Kapazität:"},
         {"UpgradeIncomeLabel", "Income:", "Einnahmen:"},
         {"Upgrade", "Upgrade", "Ausbauen"},
         {"PaintTitle", "Paint", "Streichen"},
         {"PaintCostLabel", "Price:", "Preis:"},
         {"Paint", "Paint", "Streichen"},
     }},
    {"Popups",
     "LevelStartPopup",
     {
         {"Caption", "A new year begins", "Ein neues Jahr beginnt"},
     }},
    {"Popups",
     "PauseMenu",
     {
         {"Title", "Pause", "Pause"},
         {"Close", "Go on", "Weiterspielen"},
         {"Settings", "Settings", "Einstellungen"},
         {"Instructions", "Instructions", "Anleitung"},
         {"RestartLevel", "Restart the year", "Jahr neu beginnen"},
         {"Exit", "Leave", "Verlassen"},
         {"RestartHeader", "Restart", "Neu beginnen"},
         {"RestartQuestion", "Start this year again from its beginning? Its progress is lost.",
          "Dieses Jahr noch einmal von vorn beginnen? Sein Fortschritt geht verloren."},
     }},
    {"Popups",
     "GameExit",
     {
         {"Title", "Leave the town?", "Die Stadt verlassen?"},
         {"Question", "Your town is saved. Where do you want to go?",
          "Deine Stadt ist gespeichert. Wohin möchtest du?"},
         {"QuestionUnsaved", "Your town could not be saved just now. Where do you want to go?",
          "Deine Stadt konnte gerade nicht gespeichert werden. Wohin möchtest du?"},
         {"Menu", "Main menu", "Hauptmenü"},
         {"CloseProgram", "Quit", "Beenden"},
         {"Close", "Back", "Zurück"},
     }},
    {"Popups",
     "CheatPopup",
     {
         {"Title", "Command", "Befehl"},
         {"OK", "OK", "OK"},
         {"Cancel", "Cancel", "Abbrechen"},
     }},
    {"Popups",
     "LevelSolved",
     {
         {"Title", "Year solved!", "Jahr geschafft!"},
         {"Guests", "Guests", "Gäste"},
         {"DailyIncome", "Daily income", "Tägliche Einnahmen"},
         {"BankAccount", "Bank account", "Kontostand"},
         {"Bonus", "Bonus", "Bonus"},
         {"Tax", "Tax", "Steuer"},
         {"AccountTotal", "Total", "Gesamt"},
         {"Attractivity", "Attractivity", "Attraktivität"},
         {"Next", "Continue", "Weiter"},
         {"RestartLevel", "Play again", "Noch einmal"},
         {"Menu", "Main menu", "Hauptmenü"},
     }},
    {"Popups",
     "LevelLost",
     {
         {"Title", "The year is over", "Das Jahr ist vorbei"},
         {"Message", "These goals of the year were not reached:", "Diese Ziele des Jahres wurden nicht erreicht:"},
         {"MissedGuests", "Guests: {value} of {goal}", "Gäste: {value} von {goal}"},
         {"MissedBank", "Bank: {value} of {goal}", "Bank: {value} von {goal}"},
         {"MissedAttractivity", "Attractivity: {value} of {goal} stars", "Attraktivität: {value} von {goal} Sternen"},
         {"MissedDailyIncome", "Daily income: {value} of {goal}", "Tägliche Einnahmen: {value} von {goal}"},
         {"MissedTodos", "Tasks of the list: {value} of {goal} done",
          "Aufgaben der Liste: {value} von {goal} erledigt"},
         {"RestartLevel", "Try again", "Noch einmal"},
         {"Menu", "Main menu", "Hauptmenü"},
     }},
    {"Popups",
     "DemolishSolved",
     {
         {"Title", "All torn down!", "Alles abgerissen!"},
         {"DemolishedBuildingsLabel", "Buildings demolished", "Abgerissene Gebäude"},
         {"StayClicksLabel", "Missed clicks", "Daneben geklickt"},
         {"TotalTimeLabel", "Total time", "Gesamtzeit"},
         {"OK", "OK", "OK"},
     }},
};

// The tutorial's lesson texts ("Tutorial/" + lesson id), spoken by Nora; "{playername}" becomes the player's name.
const std::vector<ScreenText> kTutorialTexts = {
    {"welcome", "Hello {playername}, welcome to the bay! Together we will turn this quiet beach into a seaside resort.",
     "Hallo {playername}, willkommen in der Bucht! Zusammen machen wir aus diesem stillen Strand ein Seebad."},
    {"nora", "That's me, Nora! I build, paint and fix everything around here. You tell me what to do.",
     "Das bin ich, Nora! Ich baue, streiche und repariere hier alles. Du sagst mir, was zu tun ist."},
    {"todos", "This year our guests need a place to sleep. Open the lodging menu up here.",
     "Dieses Jahr brauchen unsere Gäste einen Schlafplatz. Öffne hier oben das Menü der Unterkünfte."},
    {"bungalow2", "A beach cabin is just right for a start. Point at it to see what it costs, then click it.",
     "Eine Strandhütte ist für den Anfang genau richtig. Zeig darauf, um den Preis zu sehen, und klicke sie an."},
    {"bungalow3",
     "Now click where the arrow points: the plot there turns green. A plot stays red without a street in front, where "
     "I stand to work.",
     "Klicke jetzt dorthin, wo der Pfeil zeigt: Dort wird das Grundstück grün. Ohne Straße davor, wo ich beim Arbeiten "
     "stehe, bleibt ein Grundstück rot."},
    {"bungalow4",
     "Now choose the cabin's colour with one of the colour buttons beside it. Time waits until you do; then I build "
     "and paint it.",
     "Wähle jetzt mit einem der Farbknöpfe daneben die Farbe der Hütte. Die Zeit wartet, bis du das tust; dann baue "
     "und streiche ich sie."},
    {"lifeguard1", "Guests want something to do, too. Open the recreation menu and point at the beach chairs.",
     "Gäste wollen auch etwas erleben. Öffne das Erholungsmenü und zeig auf die Strandkörbe."},
    {"lifeguard2",
     "The note shows how many guests can relax there and what it costs a day. Click the beach chairs to take them.",
     "Der Zettel zeigt, wie viele Gäste sich dort erholen und was es am Tag kostet. Klicke die Strandkörbe an, um sie "
     "zu nehmen."},
    {"lifeguard3", "Beach chairs stand in the sand. Put them where the arrow points, by the promenade.",
     "Strandkörbe stehen im Sand. Stell sie dorthin, wo der Pfeil zeigt, an die Promenade."},
    {"goals1", "Well done! Now the guests arrive. Reach this year's goals before it ends - I'll make time run faster.",
     "Gut gemacht! Jetzt kommen die Gäste. Erreiche die Ziele des Jahres, bevor es endet - ich lasse die Zeit "
     "schneller laufen."},
    {"solved1", "Hooray, what a year! Click where the arrow points to start the next one.",
     "Hurra, was für ein Jahr! Klicke dorthin, wo der Pfeil zeigt, um das nächste zu beginnen."},
    {"diner1", "A new year! Guests love ice cream. Open the leisure menu and point at the ice cream stand.",
     "Ein neues Jahr! Gäste lieben Eis. Öffne das Freizeitmenü und zeig auf den Eisstand."},
    {"diner2", "Take the ice cream stand and put it where the arrow points, next to the cabin.",
     "Nimm den Eisstand und setze ihn dorthin, wo der Pfeil zeigt, neben die Hütte."},
    {"lection5", "The ice cream stand pays rent, but only while enough guests stay in town. Keep building beds!",
     "Der Eisstand zahlt Miete, aber nur, solange genug Gäste im Ort wohnen. Bau weiter Betten!"},
    {"bungalow5", "More guests need more beds. Build another beach cabin where the arrow points, and pick its colour.",
     "Mehr Gäste brauchen mehr Betten. Bau eine weitere Strandhütte dort, wo der Pfeil zeigt, und wähle ihre Farbe."},
    {"diner3",
     "Your list asks for two new lodgings this year. One more cabin where the arrow points, and its colour, please!",
     "Deine Liste verlangt dieses Jahr zwei neue Unterkünfte. Bitte noch eine Hütte dort, wo der Pfeil zeigt, und "
     "ihre Farbe!"},
    {"recreation1", "So many guests, so little fun! Build a playground where the arrow points - that plot is free.",
     "So viele Gäste und so wenig Spaß! Bau einen Spielplatz dort, wo der Pfeil zeigt - das Grundstück ist frei."},
    {"goals2", "Everything is ready. Reach this year's goals; I'll speed time up again.",
     "Alles bereit. Erreiche die Ziele dieses Jahres; ich lasse die Zeit wieder schneller laufen."},
    {"solved2", "Another great year! Click where the arrow points to go on.",
     "Wieder ein tolles Jahr! Klicke dorthin, wo der Pfeil zeigt, um weiterzumachen."},
    {"hint", "From now on the bay is yours, {playername}. If you get stuck, ask me with the hint button. Good luck!",
     "Ab jetzt gehört die Bucht dir, {playername}. Wenn du nicht weiterweißt, frag mich mit dem Tipp-Knopf. Viel "
     "Glück!"},
    // Said instead of a building lesson's text while the bank cannot pay for the building yet.
    {"WaitForMoney",
     "{building}: the bank can't pay for it yet - that's why its price is red. Time runs on and the guests pay every "
     "day: wait a little, and build it as soon as the price is no longer red.",
     "{building}: Die Bank kann das noch nicht bezahlen - deshalb ist der Preis rot. Die Zeit läuft weiter und die "
     "Gäste zahlen jeden Tag: Warte ein wenig und bau, sobald der Preis nicht mehr rot ist."},
    // Said instead of a year's congratulation when the year was lost.
    {"YearLost",
     "Not this time, {playername}: this year's goals were missed. Press Try again and we play the year once more.",
     "Diesmal nicht, {playername}: Die Ziele des Jahres wurden verfehlt. Drück auf Noch einmal, dann spielen wir das "
     "Jahr noch einmal."},
};

std::vector<std::string> SplitPath(const std::string& path) {
    // The steps in path order, outermost first.
    std::vector<std::string> parts;
    // Index of the first character of the step currently being read.
    std::size_t start = 0;
    // Each search begins at start, just past the previous slash, so every slash is found exactly
    // once. The loop ends when no slash is left.
    for (std::size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', start)) {
        // The length slash - start leaves the slash itself out. Two adjacent slashes therefore
        // give a length of zero and an empty step.
        parts.push_back(path.substr(start, slash - start));
        // The next step begins after the slash.
        start = slash + 1;
    }
    // Adds the text after the last slash, or the whole path when there is no slash. The result
    // therefore always has at least one step, which WriteScreenTexts relies on to have an element
    // for the texts.
    parts.push_back(path.substr(start));
    // Returns the steps; the caller compares them one by one with the elements it still has open.
    return parts;
}

// Groups of one folder whose paths share a beginning ("Interface", "Interface/BuildingChoice") are written into one
// element each, as long as they follow one another in the table.
void WriteScreenTexts(XmlOut& x, const char* folder) {
    // Wraps the whole folder in one element. It stays open while every group of the folder is
    // written and is closed last, after all path elements inside it.
    x.Open(folder);
    // Stack of the path steps currently open below the folder element, outermost first. At the
    // start of each group, x has exactly open.size() elements open inside the folder element. The
    // close and open loops below keep this in step with every call to Open or Close.
    std::vector<std::string> open;
    for (const ScreenTextGroup& group : kScreenTexts) {
        // Converting to std::string compares the folder names by their characters rather than by
        // their pointers. A skipped group leaves open untouched, so groups of the other folder
        // lying between two groups of this folder do not break the sharing of their path elements.
        if (std::string(group.folder) != folder) continue;
        // The steps this group needs open, outermost first.
        const std::vector<std::string> path = SplitPath(group.screen);
        // Counts the leading steps that the open stack and the new path have in common. For
        // example, with Interface/Screens/Statistics/TText open and the path
        // Interface/Screens/Statistics/Captions, shared reaches 3. With "StoryIntro/Subtitles"
        // open and the path "Tutor", shared stays 0.
        std::size_t shared = 0;
        while (shared < open.size() && shared < path.size() && open[shared] == path[shared]) ++shared;
        // Closes the steps the new group does not share, deepest first, since each Close ends the
        // innermost open element. In the Statistics example only TText is closed. When the path
        // repeats the open steps exactly, nothing is closed and the texts are added to the same
        // element.
        for (std::size_t i = open.size(); i > shared; --i) x.Close();
        // Drops the closed steps so that open matches the elements still open in x.
        open.resize(shared);
        // Opens the steps of the new path beyond the shared part, outermost first. In the
        // Statistics example this opens Captions. For a path that is a prefix of the open one,
        // such as "Interface" after "Interface/BuildingChoice", nothing is opened and the texts
        // follow the child element.
        for (std::size_t i = shared; i < path.size(); ++i) {
            // Each step is opened before being pushed, so open mirrors x.
            x.Open(path[i]);
            open.push_back(path[i]);
        }
        // Writes the group's texts inside the deepest path element, with English before German.
        for (const ScreenText& text : group.texts) {
            // Text element named after the text. It is closed again before the next one, so the
            // texts are siblings.
            x.Open(text.name);
            x.Value("EN", text.en);
            x.Value("DE", text.de);
            x.Close();
        }
    }
    // Closes the path elements still open after the last matching group, one Close per entry of
    // open. Closing them deepest first is not needed here, since each Close ends whichever element
    // is innermost.
    for (std::size_t i = 0; i < open.size(); ++i) x.Close();
    // Closes the folder element opened at the start, leaving x at the nesting it had before the
    // call.
    x.Close();
}

} // namespace

// Builds the whole text_project.xml as a string under a "project" root. The sections come in this
// order: building names, building descriptions, build-menu properties, landmark names, landmark
// messages, screens, popups, tutorial lessons and hints. Building and landmark data come from the
// catalogue's Buildings() and DecadeSites(); everything else comes from the tables in this file.
// Every Open below is paired with a Close before Finish, so each section ends at root level.
std::string TextProjectXml() {
    // The root element is "project", so every section below is a direct child of it.
    XmlOut x("project");
    // A note inside the output pointing editors to the generator's sources.
    x.Comment("Generated by tools/contentgen from Catalogue.cpp and Texts.cpp; edit there.");

    // One element per building type holding its display name in both languages.
    x.Open("Buildings");
    // Walks the building types in the order Buildings() returns them.
    for (const BuildingType& t : Buildings()) {
        // The element name is the type's name without its first two characters; for example, a
        // name "abBeachCabin" gives "BeachCabin". Names need at least two characters:
        // std::string::substr throws std::out_of_range on a shorter one, and exactly two
        // characters give an empty name.
        x.Open(t.name.substr(2));
        // English display name of the building.
        x.Value("EN", t.nameEn);
        // German display name of the building.
        x.Value("DE", t.nameDe);
        // Closes this building's element before the next type.
        x.Close();
    }
    // Ends the building names section.
    x.Close();

    // Descriptions are keyed the same way as the names, so a type's name and description share one
    // element name across the two sections.
    x.Open("BuildingDescriptions");
    // Walks Buildings() a second time for the descriptions.
    for (const BuildingType& t : Buildings()) {
        // Same trimming as the names above, with the same two-character precondition.
        x.Open(t.name.substr(2));
        // English description of the building.
        x.Value("EN", t.descriptionEn);
        // German description of the building.
        x.Value("DE", t.descriptionDe);
        // Closes this building's description element.
        x.Close();
    }
    // Ends the descriptions section.
    x.Close();

    // The build menu's captions and tooltips.
    x.Open("BuildingProperties");
    // Local table of the build menu's captions and tooltips. Each row becomes an element with EN
    // and DE values, in table order.
    const struct {
        // Element name of the caption.
        const char* name;
        // English caption.
        const char* en;
        // German caption.
        const char* de;
    } properties[] = {
        {"ComingSoon", "Coming soon", "Demnächst"},
        {"LodgingCapacity", "Guests", "Gäste"},
        {"LodgingIncome", "Income per guest", "Einnahmen pro Gast"},
        {"LeisureCapacity", "Needs guests", "Braucht Gäste"},
        {"LeisureRent", "Rent", "Miete"},
        {"RelaxCapacity", "Relaxing guests", "Erholt Gäste"},
        {"DailyCosts", "Daily costs", "Tägliche Kosten"},
    };
    // Writes the captions in table order under "BuildingProperties".
    for (const auto& property : properties) {
        // Element named after the property.
        x.Open(property.name);
        // English caption of the property.
        x.Value("EN", property.en);
        // German caption of the property.
        x.Value("DE", property.de);
        // Closes this property's element.
        x.Close();
    }
    // Ends the build-menu section.
    x.Close();

    // One element per landmark site with its name in both languages.
    x.Open("DecadeBuildings");
    // Walks the sites in the order DecadeSites() returns them.
    for (const DecadeSite& s : DecadeSites()) {
        // Unlike building names, the site name is used as it stands, with nothing cut off.
        x.Open(s.name);
        // English name of the landmark.
        x.Value("EN", s.nameEn);
        // German name of the landmark.
        x.Value("DE", s.nameDe);
        // Closes this landmark's name element.
        x.Close();
    }
    // Ends the landmark names section.
    x.Close();

    // What a click on a landmark says: the header, then per landmark while it
    // grows and once it stands.
    x.Open("DecadeBuildingMessage");
    // A single shared header for every landmark message, written before the per-site elements.
    x.Open("MessageHeader");
    // English header text.
    x.Value("EN", "The landmark");
    // German header text.
    x.Value("DE", "Das Wahrzeichen");
    // Closes the header element.
    x.Close();
    // Two elements per site, one for a landmark still growing and one for a finished one. For
    // example, a site named "Pier" gives "Pier_Part" and "Pier_Built".
    for (const DecadeSite& s : DecadeSites()) {
        // The growing-landmark message.
        x.Open(s.name + "_Part");
        // The site's English name is joined into a fixed sentence at generation time, so the
        // output holds the finished text with no placeholder.
        x.Value("EN",
                "Landmark: " + s.nameEn + ". It grows part by part; build the next part when the tasks ask for it.");
        // German counterpart, built the same way from the site's German name.
        x.Value("DE", "Wahrzeichen: " + s.nameDe +
                          ". Es wächst Teil für Teil; baue den nächsten Teil, wenn die Aufgaben danach fragen.");
        // Closes the "_Part" element before the "_Built" one opens, so the two are siblings.
        x.Close();
        // The finished-landmark message.
        x.Open(s.name + "_Built");
        // English sentence for a finished landmark, joined with the site's English name.
        x.Value("EN", "Landmark: " + s.nameEn + ". It stands complete, the pride of the bay.");
        // German sentence for a finished landmark, joined with the site's German name.
        x.Value("DE", "Wahrzeichen: " + s.nameDe + ". Es ist fertig, der Stolz der Bucht.");
        // Closes the "_Built" element.
        x.Close();
    }
    // Ends the landmark message section.
    x.Close();

    // The screens' own texts, by layout path below "project/".
    WriteScreenTexts(x, "Screens");
    // A second full pass over kScreenTexts, now taking only the popup groups. Each pass closes all
    // its elements, so Popups becomes a sibling of Screens under "project".
    WriteScreenTexts(x, "Popups");

    // The lessons keep their table order; each is named by its lesson id under "Tutorial".
    x.Open("Tutorial");
    // Walks every tutorial lesson in kTutorialTexts.
    for (const ScreenText& text : kTutorialTexts) {
        // Lesson element named by its id.
        x.Open(text.name);
        // English lesson text.
        x.Value("EN", text.en);
        // German lesson text.
        x.Value("DE", text.de);
        // Closes this lesson's element.
        x.Close();
    }
    // Ends the tutorial section.
    x.Close();

    // The hints section starts with its header, followed by one element per hint key.
    x.Open("Hints");
    // Header shown above a hint.
    x.Open("Header");
    // English header text.
    x.Value("EN", "Nora's tip");
    // German header text.
    x.Value("DE", "Noras Tipp");
    // Closes the header element before the keys are written.
    x.Close();
    // Group the cases under their key, keys in first-seen order.
    std::vector<std::string> keys;
    // Maps each key to pointers to its entries in kHints, in table order. The map's own order is
    // alphabetical and is not used for output; keys supplies the order. The pointers refer into
    // the static kHints array and stay valid for the whole call.
    std::map<std::string, std::vector<const Hint*>> cases;
    for (const Hint& h : kHints) {
        // The key is checked before operator[] below inserts it. Done in the other order, the key
        // would already be present and would never be added to keys, so nothing would be written.
        if (cases.find(h.key) == cases.end()) keys.push_back(h.key);
        // Inserts an empty list on the key's first sighting, then appends this entry.
        cases[h.key].push_back(&h);
    }
    // For example, "ManyOpenedBuildTodos" appears in three entries. It gets one element with the
    // children NotZeroBuildingPermits, ZeroBuildingPermits and NoFreeSpace, in that order.
    for (const std::string& key : keys) {
        // Element named after the hint key.
        x.Open(key);
        // Every key in keys was inserted into cases above, so this lookup always finds its list.
        for (const Hint* h : cases[key]) {
            // Case element inside the key's element.
            x.Open(h->kase);
            // English hint text.
            x.Value("EN", h->en);
            // German hint text.
            x.Value("DE", h->de);
            // Closes the case element.
            x.Close();
        }
        // Closes the key's element once all its cases are written.
        x.Close();
    }
    // Ends the hints section, leaving only the root open for Finish.
    x.Close();
    // Returns the XmlOut's finished text after every section has been closed.
    return x.Finish();
}

} // namespace contentgen
