// The city screen's hints, in every language: the cases of each key and what Nora says in each
#include "Hints.h"

#include <map>
#include <string>
#include <vector>

namespace contentgen {

namespace {

// Holds one row of the hint table: which situation it answers and what is said in it, in English
// and German. The fields are raw pointers to the string literals written in kHints, so they live
// for the whole program. That is why WriteHints can keep pointers to rows in its map without
// copying any text.
struct Hint {
    // Names the situation. Many rows share one key and each is a different case of it. The writer
    // compares keys by their text, after turning them into std::string, and not by pointer, so two
    // equal literals always fall into the same group. The text is written as-is as an element
    // name, so spellings such as "Managment" and "Capasity" must stay exactly as they are.
    const char* key;
    // Names the case within its key, and it is also written as-is as an element name, nested under
    // the key's element. Cases of one key are written in the order their rows stand in the table.
    // Nothing checks for a repeated key and `kase` pair: such a pair would simply produce two
    // sibling elements with the same name.
    const char* kase;
    // English sentence spoken in this case. Placeholders in braces, such as "{NEARBY CONDITION
    // BUILDING}", are passed through untouched here. Filling them is left to the reader of the
    // output, as the note above the table says, so their text has to match across rows and
    // languages.
    const char* en;
    // German sentence for the same case. Its umlauts, ß and „“ quotation marks go out as the bytes
    // the compiler gives these literals. Every row in the table supplies all four strings, and
    // WriteHints reads `de` unconditionally for each row.
    const char* de;
};

// "{BUILDING OF THE TASK}", "{NEARBY CONDITION BUILDING}" and "{FARAWAY CONDITION BUILDING}" are filled in by the
// city screen. The first holds the first type of a task's category, or for an upgrade the type it starts from: no
// sentence can be true of it for every task, so the hints send the player to the to-do list instead. The other two
// hold the one type a location condition names; they stand in quotation marks after a noun of their own, which reads
// right for every name in both languages. "No free plot" is only ever what the search found: a street-side plot for
// the largest building in question, so smaller ones may still fit.
const Hint kHints[] = {
    {"ClickManagmentOverdue", "Main",
     "This building has waited far too long and is closed! Click the round mark over it to pay for the service - "
     "until then I can't start any job behind it in my list.",
     "Dieses Gebäude wartet schon viel zu lange und ist geschlossen! Klick die runde Marke darüber an, um den Dienst "
     "zu bezahlen - bis dahin kann ich keine Arbeit dahinter auf meiner Liste anfangen."},

    {"ClickManagmentActive", "Main",
     "This building needs a service. Click the round mark over it to pay before it closes, and I'll see to it - the "
     "jobs behind it in my list wait until then.",
     "Dieses Gebäude braucht einen Dienst. Klick die runde Marke darüber an, um zu bezahlen, bevor es schließt, dann "
     "kümmere ich mich darum - die Arbeiten dahinter auf meiner Liste warten so lange."},

    {"ManyOpenedBuildTodos", "NotZeroBuildingPermits",
     "Your to-do list still has several building tasks open - it says which buildings count. Open the build menu and "
     "start with the first of them: there's a free plot by a street.",
     "Auf deiner Liste sind noch mehrere Bauaufgaben offen - dort steht, welche Gebäude zählen. Öffne das Baumenü und "
     "fang mit der ersten an: An einer Straße ist noch ein Grundstück frei."},
    {"ManyOpenedBuildTodos", "ZeroBuildingPermits",
     "Your to-do list still has several building tasks open, but we have no building permits left. Demolish an old "
     "building to get one back.",
     "Auf deiner Liste sind noch mehrere Bauaufgaben offen, aber wir haben keine Baugenehmigung mehr. Reiß ein altes "
     "Gebäude ab, dann bekommst du eine zurück."},
    {"ManyOpenedBuildTodos", "NoFreeSpace",
     "Your to-do list still has several building tasks open, but I find no free plot by a street for our largest "
     "buildings. Demolish something to make room - smaller ones may still fit.",
     "Auf deiner Liste sind noch mehrere Bauaufgaben offen, aber ich finde an keiner Straße Platz für unsere größten "
     "Gebäude. Reiß etwas ab, um Platz zu schaffen - kleinere passen vielleicht noch."},

    {"OneOpenedBuildTodoWithoutConditions", "NotZeroBuildingPermits",
     "A building task is still open on your to-do list - it says which buildings count. Open the build menu and put "
     "one next to a street: there's room for it.",
     "Auf deiner Liste ist noch eine Bauaufgabe offen - dort steht, welche Gebäude zählen. Öffne das Baumenü und stell "
     "eines an eine Straße: Platz dafür ist da."},
    {"OneOpenedBuildTodoWithoutConditions", "ZeroBuildingPermits",
     "A building task is still open on your to-do list, but we have no building permits left. Demolish an old "
     "building to get one back.",
     "Auf deiner Liste ist noch eine Bauaufgabe offen, aber wir haben keine Baugenehmigung mehr. Reiß ein altes "
     "Gebäude ab, dann bekommst du eine zurück."},
    {"OneOpenedBuildTodoWithoutConditions", "NoFreeSpace",
     "A building task is still open on your to-do list, but I find no free plot by a street big enough for every "
     "building it takes. Demolish something to make room.",
     "Auf deiner Liste ist noch eine Bauaufgabe offen, aber ich finde an keiner Straße ein freies Grundstück, das für "
     "jedes passende Gebäude groß genug ist. Reiß etwas ab, um Platz zu schaffen."},

    // The building pointed at is one of the kind the task names, which need not be one it can change.
    {"OpenedUpgradeTodo", "OneCandidate",
     "An upgrade task is still open on your to-do list, and this building is of the kind it names. Click it: if it "
     "can be upgraded, choose the upgrade!",
     "Auf deiner Liste ist noch eine Aufgabe zum Ausbauen offen, und dieses Gebäude gehört zu der Art, die sie nennt. "
     "Klick es an: Wenn es sich ausbauen lässt, wähle „Ausbauen“!"},
    {"OpenedUpgradeTodo", "ManyCandidates",
     "An upgrade task is still open on your to-do list, and more than one building is of the kind it names. Start "
     "with this one - click it: if it can be upgraded, choose the upgrade!",
     "Auf deiner Liste ist noch eine Aufgabe zum Ausbauen offen, und mehr als ein Gebäude gehört zu der Art, die sie "
     "nennt. Fang mit diesem an - klick es an: Wenn es sich ausbauen lässt, wähle „Ausbauen“!"},

    {"OpenedPaintTodo", "OneCandidate",
     "A paint task is still open on your to-do list, and this building is of the kind it names. Click it: if it can "
     "be painted, pick a colour your list accepts!",
     "Auf deiner Liste ist noch eine Aufgabe zum Streichen offen, und dieses Gebäude gehört zu der Art, die sie nennt. "
     "Klick es an: Wenn es sich streichen lässt, such eine Farbe aus, die auf deiner Liste zählt!"},
    {"OpenedPaintTodo", "ManyCandidates",
     "A paint task is still open on your to-do list, and more than one building is of the kind it names. Start with "
     "this one - click it: if it can be painted, pick a colour your list accepts!",
     "Auf deiner Liste ist noch eine Aufgabe zum Streichen offen, und mehr als ein Gebäude gehört zu der Art, die sie "
     "nennt. Fang mit diesem an - klick es an: Wenn es sich streichen lässt, such eine Farbe aus, die auf deiner Liste "
     "zählt!"},

    // The building pointed at in the Nearby-Build cases is of the NEARBY type.
    {"OneOpenedBuildTodoWithNearby", "NearbyBuildNotZeroBuildingPermits",
     "A task on your list counts only buildings near one of the type “{NEARBY CONDITION BUILDING}”, like this one. "
     "There's a free plot close to it: open the build menu and build there!",
     "Eine Aufgabe deiner Liste zählt nur Gebäude nah an einem vom Typ „{NEARBY CONDITION BUILDING}“, wie diesem hier. "
     "In seiner Nähe ist ein Grundstück frei: Öffne das Baumenü und bau dort!"},
    {"OneOpenedBuildTodoWithNearby", "NearbyBuildZeroBuildingPermits",
     "A task on your list counts only buildings near one of the type “{NEARBY CONDITION BUILDING}”, like this one. "
     "There's a free plot close to it, but we have no permit left - demolishing gives one back!",
     "Eine Aufgabe deiner Liste zählt nur Gebäude nah an einem vom Typ „{NEARBY CONDITION BUILDING}“, wie diesem hier. "
     "In seiner Nähe ist ein Grundstück frei, aber uns fehlt eine Genehmigung - ein Abriss gibt eine zurück!"},
    {"OneOpenedBuildTodoWithNearby", "NearbyBuildNoFreeSpace",
     "A task on your list counts only buildings near one of the type “{NEARBY CONDITION BUILDING}”, like this one, but "
     "near none of them do I find a free plot big enough. Demolish something near one to make room!",
     "Eine Aufgabe deiner Liste zählt nur Gebäude nah an einem vom Typ „{NEARBY CONDITION BUILDING}“, wie diesem hier, "
     "aber bei keinem davon finde ich ein freies Grundstück, das groß genug ist. Reiß bei einem etwas ab!"},
    {"OneOpenedBuildTodoWithNearby", "NearbyNotBuildBuildingPermits2",
     "A task on your list counts only buildings near one of the type “{NEARBY CONDITION BUILDING}”, and the town has "
     "none yet. Build one first - there's a free plot by a street for it - then the new building near it. We have the "
     "two permits.",
     "Eine Aufgabe deiner Liste zählt nur Gebäude nah an einem vom Typ „{NEARBY CONDITION BUILDING}“, und davon hat "
     "der Ort noch keines. Bau erst eines - ein Grundstück dafür ist frei - und dann das neue in seiner Nähe. Die "
     "Genehmigungen reichen."},
    {"OneOpenedBuildTodoWithNearby", "NearbyNotBuildBuildingPermits2NoFreeSpace",
     "A task on your list counts only buildings near one of the type “{NEARBY CONDITION BUILDING}”, and the town has "
     "none yet. To build one first we need room: I find no free plot by a street for it. Demolish something!",
     "Eine Aufgabe deiner Liste zählt nur Gebäude nah an einem vom Typ „{NEARBY CONDITION BUILDING}“, und davon hat "
     "der Ort noch keines. Um erst eines zu bauen, fehlt Platz: Ich finde an keiner Straße ein Grundstück dafür. Reiß "
     "etwas ab!"},
    {"OneOpenedBuildTodoWithNearby", "NearbyNotBuildBuildingPermits01",
     "A task on your list counts only buildings near one of the type “{NEARBY CONDITION BUILDING}”, and the town has "
     "none yet. We have too few permits to build one and then the new one: demolish old buildings to get permits back!",
     "Eine Aufgabe deiner Liste zählt nur Gebäude nah an einem vom Typ „{NEARBY CONDITION BUILDING}“, und davon hat "
     "der Ort noch keines. Für eines und dann das neue fehlen uns Genehmigungen: Reiß Altes ab, das gibt welche "
     "zurück!"},

    {"OneOpenedBuildTodoWithFaraway", "NotZeroBuildingPermits",
     "A task on your list counts only buildings far from any of the type “{FARAWAY CONDITION BUILDING}”, and the town "
     "has none yet. Build now - there's room by a street - and keep such buildings away later!",
     "Eine Aufgabe deiner Liste zählt nur Gebäude weit weg von jedem vom Typ „{FARAWAY CONDITION BUILDING}“, und davon "
     "hat der Ort noch keines. Bau jetzt - an einer Straße ist Platz - und halte solche Gebäude später fern!"},
    {"OneOpenedBuildTodoWithFaraway", "NotZeroBuildingPermitsNoFreeSpace",
     "A task on your list counts only buildings far from any of the type “{FARAWAY CONDITION BUILDING}”, and the town "
     "has none yet. But I find no free plot by a street big enough for every building it takes: demolish something to "
     "make room!",
     "Eine Aufgabe deiner Liste zählt nur Gebäude weit weg von jedem vom Typ „{FARAWAY CONDITION BUILDING}“, und davon "
     "hat der Ort noch keines. Aber ich finde an keiner Straße Platz für jedes passende Gebäude: Reiß etwas ab!"},
    {"OneOpenedBuildTodoWithFaraway", "ZeroBuildingPermits",
     "A task on your list counts only buildings far from any of the type “{FARAWAY CONDITION BUILDING}”, and the town "
     "has none yet. But we have no permit left: demolish an old building to get one back!",
     "Eine Aufgabe deiner Liste zählt nur Gebäude weit weg von jedem vom Typ „{FARAWAY CONDITION BUILDING}“, und davon "
     "hat der Ort noch keines. Aber wir haben keine Genehmigung mehr: Reiß ein altes Gebäude ab, dann bekommst du eine "
     "zurück!"},

    {"OneOpenedBuildTodoWithNearbyFaraway", "NearbyBuildNotZeroBuildingPermits",
     "A task on your list counts only buildings near one of the type “{NEARBY CONDITION BUILDING}” and far from all of "
     "the type “{FARAWAY CONDITION BUILDING}”. Near this one there's a free plot far enough from those: build there!",
     "Eine Aufgabe deiner Liste zählt nur Gebäude nah an einem vom Typ „{NEARBY CONDITION BUILDING}“ und fern von "
     "allen vom Typ „{FARAWAY CONDITION BUILDING}“. Nah an diesem hier ist ein Grundstück frei, das weit genug von "
     "jenen weg ist: Bau dort!"},
    {"OneOpenedBuildTodoWithNearbyFaraway", "NearbyBuildZeroBuildingPermits",
     "A task on your list counts only buildings near one of the type “{NEARBY CONDITION BUILDING}” and far from all of "
     "the type “{FARAWAY CONDITION BUILDING}”. Near this one there's such a plot, but we have no permit left - "
     "demolishing gives one back!",
     "Eine Aufgabe deiner Liste zählt nur Gebäude nah an einem vom Typ „{NEARBY CONDITION BUILDING}“ und fern von "
     "allen vom Typ „{FARAWAY CONDITION BUILDING}“. Nah an diesem hier ist so ein Grundstück frei, aber uns fehlt eine "
     "Genehmigung: Reiß Altes ab!"},
    {"OneOpenedBuildTodoWithNearbyFaraway", "NearbyBuildNoFreeSpace",
     "A task on your list counts only buildings near one of the type “{NEARBY CONDITION BUILDING}” and far from all of "
     "the type “{FARAWAY CONDITION BUILDING}”. Near this one and the others of its type I find no such plot: demolish "
     "something to make room!",
     "Eine Aufgabe deiner Liste zählt nur Gebäude nah an einem vom Typ „{NEARBY CONDITION BUILDING}“ und fern von "
     "allen vom Typ „{FARAWAY CONDITION BUILDING}“. Nah an diesem hier und den anderen seines Typs finde ich kein "
     "solches Grundstück: Reiß etwas ab!"},
    {"OneOpenedBuildTodoWithNearbyFaraway", "NearbyNotBuildBuildingPermits2",
     "A task on your list counts only buildings near one of the type “{NEARBY CONDITION BUILDING}” and far from all of "
     "the type “{FARAWAY CONDITION BUILDING}”. The town has none of the first type yet: build one, then the new one "
     "near it - there's room.",
     "Eine Aufgabe deiner Liste zählt nur Gebäude nah an einem vom Typ „{NEARBY CONDITION BUILDING}“ und fern von "
     "allen vom Typ „{FARAWAY CONDITION BUILDING}“. Vom ersten Typ hat der Ort noch keines: Bau erst eines, dann das "
     "neue in seiner Nähe - Platz ist da."},
    {"OneOpenedBuildTodoWithNearbyFaraway", "NearbyNotBuildBuildingPermits2NoFreeSpace",
     "A task on your list counts only buildings near one of the type “{NEARBY CONDITION BUILDING}” and far from all of "
     "the type “{FARAWAY CONDITION BUILDING}”. The town has none of the first type yet, and I find no free plot by a "
     "street for one: demolish something!",
     "Eine Aufgabe deiner Liste zählt nur Gebäude nah an einem vom Typ „{NEARBY CONDITION BUILDING}“ und fern von "
     "allen vom Typ „{FARAWAY CONDITION BUILDING}“. Vom ersten Typ hat der Ort noch keines, und ich finde keinen Platz "
     "dafür: Reiß etwas ab!"},
    {"OneOpenedBuildTodoWithNearbyFaraway", "NearbyNotBuildBuildingPermits01",
     "A task on your list counts only buildings near one of the type “{NEARBY CONDITION BUILDING}” and far from all of "
     "the type “{FARAWAY CONDITION BUILDING}”. None of the first type stands yet, and we lack the permits for one plus "
     "the new one. Demolish something!",
     "Eine Aufgabe deiner Liste zählt nur Gebäude nah an einem vom Typ „{NEARBY CONDITION BUILDING}“ und fern von "
     "allen vom Typ „{FARAWAY CONDITION BUILDING}“. Vom ersten Typ steht noch keines, und für eines plus das neue "
     "fehlen Genehmigungen. Reiß Altes ab!"},

    {"OpenedIncomeTodo", "FullOccupancy",
     "We still earn less per payday than this year asks for, and every bed is taken. Build more lodgings so more "
     "guests "
     "can stay and pay!",
     "Wir verdienen pro Zahltag noch weniger, als dieses Jahr verlangt, und alle Betten sind belegt. Bau mehr "
     "Unterkünfte, "
     "damit mehr Gäste bleiben und zahlen!"},
    {"OpenedIncomeTodo", "NoFullOccupancy",
     "We still earn less per payday than this year asks for. Build places to relax: they bring guests to free beds, "
     "and "
     "guests pay.",
     "Wir verdienen pro Zahltag noch weniger, als dieses Jahr verlangt. Bau Erholungsplätze: Sie bringen Gäste in "
     "freie "
     "Betten, und Gäste zahlen."},
    {"OpenedIncomeTodo", "FullOccupancyNoFreeSpace",
     "We still earn less per payday than this year asks for, every bed is taken, and I find no free plot by a street "
     "for "
     "our largest buildings. Upgrade lodgings where you can - upgraded ones have more beds.",
     "Wir verdienen pro Zahltag noch weniger, als dieses Jahr verlangt, alle Betten sind belegt, und ich finde an "
     "keiner "
     "Straße Platz für unsere größten Gebäude. Bau Unterkünfte aus, wo es geht - ausgebaute haben mehr Betten."},
    {"OpenedIncomeTodo", "NoFullOccupancyNoFreeSpace",
     "We still earn less per payday than this year asks for, and I find no free plot by a street for our largest "
     "buildings. "
     "Upgrade places to relax where you can, or demolish to make room for new ones: they bring guests to free beds.",
     "Wir verdienen pro Zahltag noch weniger, als dieses Jahr verlangt, und ich finde an keiner Straße Platz für "
     "unsere "
     "größten Gebäude. Bau Erholungsplätze aus, wo es geht, oder reiß für neue etwas ab: Sie bringen Gäste in freie "
     "Betten."},

    // The map glides to the landmark; its round button orders the next part while no part is on the heroine's list.
    {"OpenedDecadeBuildingTodo", "EnoughMoney",
     "We can afford the landmark's next part! If it isn't on my list yet, click the round button on the landmark to "
     "order it.",
     "Wir können uns den nächsten Teil des Wahrzeichens leisten! Wenn er noch nicht auf meiner Liste steht, klick die "
     "runde Schaltfläche am Wahrzeichen an, um ihn in Auftrag zu geben."},
    {"OpenedDecadeBuildingTodo", "NotEnoughMoney",
     "The landmark's next part costs a bit more than we have. A few paydays and we're there!",
     "Der nächste Teil des Wahrzeichens kostet etwas mehr, als wir haben. Ein paar Zahltage, dann reicht es!"},
    {"OpenedDecadeBuildingTodo", "NotEnoughMoneyBig",
     "The landmark is still far too expensive. Let's raise the profit per payday first!",
     "Das Wahrzeichen ist noch viel zu teuer. Steigern wir erst den Gewinn pro Zahltag!"},

    {"LeisureClosed", "FullOccupancyNotZeroBuildingPermits",
     "A leisure spot has closed for lack of guests, and every bed is taken. Build more lodgings!",
     "Ein Freizeitort hat mangels Gästen geschlossen, und alle Betten sind belegt. Bau mehr Unterkünfte!"},
    {"LeisureClosed", "NotFullOccupancyNotZeroBuildingPermits",
     "A leisure spot has closed for lack of guests. Build places to relax: they bring guests to free beds, and enough "
     "guests reopen closed spots.",
     "Ein Freizeitort hat mangels Gästen geschlossen. Bau Erholungsplätze: Sie bringen Gäste in freie Betten, und mit "
     "genug Gästen öffnen geschlossene Orte wieder."},
    {"LeisureClosed", "FullOccupancyNotZeroBuildingPermitsNoFreeSpace",
     "A leisure spot has closed for lack of guests, every bed is taken, and I find no free plot by a street for our "
     "largest buildings. Upgrade lodgings where you can - upgraded ones have more beds.",
     "Ein Freizeitort hat mangels Gästen geschlossen, alle Betten sind belegt, und ich finde an keiner Straße Platz "
     "für unsere größten Gebäude. Bau Unterkünfte aus, wo es geht - ausgebaute haben mehr Betten."},
    {"LeisureClosed", "NotFullOccupancyNotZeroBuildingPermitsNoFreeSpace",
     "A leisure spot has closed for lack of guests, and I find no free plot by a street for our largest buildings. "
     "Upgrade places to relax where you can, or demolish to make room for new ones: they bring guests to free beds.",
     "Ein Freizeitort hat mangels Gästen geschlossen, und ich finde an keiner Straße Platz für unsere größten Gebäude. "
     "Bau Erholungsplätze aus, wo es geht, oder reiß für neue etwas ab: Sie bringen Gäste in freie Betten."},
    {"LeisureClosed", "FullOccupancyZeroBuildingPermits",
     "A leisure spot has closed for lack of guests, every bed is taken, and we have no permit left. Demolish something "
     "- perhaps the closed spot, which earns nothing now - and build a lodging with the permit you get back.",
     "Ein Freizeitort hat mangels Gästen geschlossen, alle Betten sind belegt, und wir haben keine Genehmigung mehr. "
     "Reiß etwas ab - vielleicht den geschlossenen Ort, der nichts einbringt - und bau mit der Genehmigung eine "
     "Unterkunft."},
    {"LeisureClosed", "NotFullOccupancyZeroBuildingPermits",
     "A leisure spot has closed for lack of guests, and we have no permit left. Demolish something - perhaps the "
     "closed spot, which earns nothing now - and build a place to relax with the permit you get back.",
     "Ein Freizeitort hat mangels Gästen geschlossen, und wir haben keine Genehmigung mehr. Reiß etwas ab - vielleicht "
     "den geschlossenen Ort, der nichts einbringt - und bau mit der Genehmigung einen Erholungsplatz."},

    {"GuestsGoalNotDone", "NoFreeSpace",
     "We need more guests, but I find no free plot by a street for our largest buildings. Upgrade lodgings and places "
     "to relax where you can, or demolish something to make room.",
     "Wir brauchen mehr Gäste, aber ich finde an keiner Straße Platz für unsere größten Gebäude. Bau Unterkünfte und "
     "Erholungsplätze aus, wo es geht, oder reiß etwas ab, um Platz zu schaffen."},
    {"GuestsGoalNotDone", "RxCapasityGreaterThenLdCapasity",
     "We need more guests, and there's plenty to do here. Build more beds!",
     "Wir brauchen mehr Gäste, und zu tun gibt es genug. Bau mehr Betten!"},
    {"GuestsGoalNotDone", "RxCapasityEqualToLdCapacity",
     "We need more guests, and our beds and places to relax are even. Build more of both!",
     "Wir brauchen mehr Gäste, und unsere Betten und Erholungsplätze halten sich die Waage. Bau mehr von beidem!"},
    {"GuestsGoalNotDone", "RxCapasityLessThanLdCapasity",
     "We need more guests, but we have more beds than places to relax. Build places to relax!",
     "Wir brauchen mehr Gäste, aber wir haben mehr Betten als Erholungsplätze. Bau Erholungsplätze!"},

    {"AttractivityGoalNotDone", "FreeSpaceFound",
     "The town needs more stars. Stars count how many of our beds the places to relax can fill: every new lodging "
     "without new places to relax can cost stars. Build places to relax!",
     "Der Ort braucht mehr Sterne. Sterne zählen, wie viele unserer Betten die Erholungsplätze füllen: Jede neue "
     "Unterkunft ohne neue Erholungsplätze kann Sterne kosten. Bau Erholungsplätze!"},
    {"AttractivityGoalNotDone", "NoFreeSpace",
     "The town needs more stars: there are more beds than places to relax, and I find no free plot by a street for our "
     "largest buildings. Upgrade places to relax where you can, or demolish to make room for new ones!",
     "Der Ort braucht mehr Sterne: Es gibt mehr Betten als Erholungsplätze, und ich finde an keiner Straße Platz für "
     "unsere größten Gebäude. Bau Erholungsplätze aus, wo es geht, oder reiß für neue etwas ab!"},

    // Said unasked when the stars fell while the year's stars goal still holds: why they fell.
    {"StarsFell", "ServiceUnderway",
     "We lost stars: this place to relax is closed until its service is done. I'm on it - the stars come back as soon "
     "as it opens again.",
     "Wir haben Sterne verloren: Dieser Erholungsplatz ist zu, bis sein Dienst erledigt ist. Ich bin dran - die Sterne "
     "kommen zurück, sobald er wieder öffnet."},
    {"StarsFell", "Rebuilding",
     "We lost stars: this place to relax is closed while it is rebuilt. The stars come back once it opens again.",
     "Wir haben Sterne verloren: Dieser Erholungsplatz ist zu, solange er umgebaut wird. Die Sterne kommen zurück, "
     "sobald er wieder öffnet."},
    {"StarsFell", "Demolished",
     "We lost stars: this place to relax is being demolished. New places to relax win the stars back.",
     "Wir haben Sterne verloren: Dieser Erholungsplatz wird abgerissen. Neue Erholungsplätze holen die Sterne zurück."},
    {"StarsFell", "WornOut",
     "We lost stars: this place to relax is worn out and closed for good. Demolish it and build a new one to win the "
     "stars back.",
     "Wir haben Sterne verloren: Dieser Erholungsplatz ist abgenutzt und für immer zu. Reiß ihn ab und bau einen "
     "neuen, "
     "um die Sterne zurückzuholen."},
    {"StarsFell", "FewerPlacesToRelax",
     "We lost stars: the town now has fewer places to relax than its beds need. This year's stars goal still holds, "
     "but new places to relax win the stars back.",
     "Wir haben Sterne verloren: Der Ort hat jetzt weniger Erholungsplätze, als seine Betten brauchen. Das Sterneziel "
     "dieses Jahres hält noch, aber neue Erholungsplätze holen die Sterne zurück."},

    {"BankGoalNotDone", "CanBuild", "We need more money in the bank. Build lodgings - every guest pays!",
     "Wir brauchen mehr Geld auf der Bank. Bau Unterkünfte - jeder Gast zahlt!"},
    {"BankGoalNotDone", "CanNotBuild",
     "We need more money in the bank. Keep the buildings in shape and let the paydays fill the bank.",
     "Wir brauchen mehr Geld auf der Bank. Halte die Gebäude in Schuss und lass die Zahltage die Kasse füllen."},

    {"ZeroDailyProfit", "ZeroGuestsZeroStarsNotZeroBuildingPermits",
     "Nobody comes yet! Build a lodging and a place to relax.",
     "Noch kommt niemand! Bau eine Unterkunft und einen Erholungsplatz."},
    {"ZeroDailyProfit", "ZeroGuestsNotZeroStarsNotZeroBuildingPermits",
     "Guests would love it here, but there's nowhere to sleep. Build a lodging!",
     "Gästen würde es hier gefallen, aber es gibt kein Bett. Bau eine Unterkunft!"},
    {"ZeroDailyProfit", "NotZeroGuestsFiveStarsNotZeroBuildingPermits",
     "Five stars, yet no profit! Build more lodgings - the guests are queuing.",
     "Fünf Sterne und trotzdem kein Gewinn! Bau mehr Unterkünfte - die Gäste stehen Schlange."},
    {"ZeroDailyProfit", "NotZeroGuestsFiveStarsNotZeroBuildingPermitsNoFreeSpace",
     "Five stars, yet no profit, and I find no free plot by a street for our largest buildings. Upgrade lodgings where "
     "you can - upgraded ones have more beds!",
     "Fünf Sterne, kein Gewinn, und ich finde an keiner Straße Platz für unsere größten Gebäude. Bau Unterkünfte aus, "
     "wo es geht - ausgebaute haben mehr Betten!"},
    {"ZeroDailyProfit", "NotZeroGuestsFiveStarsZeroBuildingPermits",
     "Five stars, yet no profit, and no building permits left. Upgrade lodgings where you can - that takes no permit, "
     "and upgraded ones earn more!",
     "Fünf Sterne, kein Gewinn und keine Baugenehmigung mehr. Bau Unterkünfte aus, wo es geht - dafür braucht es keine "
     "Genehmigung, und ausgebaute verdienen mehr!"},
};

} // namespace

// Writes the whole hint table through x as one nested tree: Hints, then Header, then one element
// per key, one per case, and EN and DE values at the bottom. It reads only the static table and
// keeps no state of its own, so each call writes the full tree again. Every Open here is matched
// by a Close in reverse order, so x is left at the same nesting depth it had on entry.
void WriteHints(XmlOut& x) {
    // Outermost element, closed on the function's last line. Everything else this function writes
    // is nested inside it.
    x.Open("Hints");
    // The heading is written before any key, so it is always the first child of Hints, and the key
    // elements follow it as siblings.
    x.Open("Header");
    // English first, then German: the same order every case uses below.
    x.Value("EN", "Nora's tip");
    x.Value("DE", "Noras Tipp");
    // Closing here, before the keys are written, keeps the key elements out of Header. Without
    // this Close they would nest inside it and leave the tree one level deeper.
    x.Close();
    // Group the cases under their key, keys in first-seen order.
    std::vector<std::string> keys;
    // A std::map on its own iterates in sorted key order. That would write "ClickManagmentActive"
    // before "ClickManagmentOverdue", although the table lists Overdue first. So the map only
    // collects each key's rows, and the vector above records the order in which keys appear.
    // Keying by std::string makes the grouping depend on text, not on which literal a pointer
    // points to.
    std::map<std::string, std::vector<const Hint*>> cases;
    // Walks the table in row order. Because h is a reference into the static array, &h stays valid
    // after the loop, and each key's cases are appended in the order their rows stand.
    for (const Hint& h : kHints) {
        // The lookup has to come before `cases[h.key]`, because operator[] inserts the key. If the
        // two lines were swapped, every key would already be present when checked, `keys` would
        // stay empty, and the output would hold only the Header.
        if (cases.find(h.key) == cases.end()) keys.push_back(h.key);
        // On a key's first row, operator[] creates its empty vector before the push. A later row
        // with an already-seen key joins that earlier group wherever it stands in the table, so
        // its case is written next to the others and not at the end.
        cases[h.key].push_back(&h);
    }
    // Goes through the keys in first-seen order. In the table as written, each key's rows stand
    // together, so this is plain table order: 17 keys, from ClickManagmentOverdue to
    // ZeroDailyProfit.
    for (const std::string& key : keys) {
        // One element per key, named by its text exactly as it appears in the table.
        x.Open(key);
        // Every key in `keys` was inserted into `cases` together with at least one row. So this
        // operator[] never inserts anything, and the list it returns is never empty. For example,
        // OneOpenedBuildTodoWithNearby yields its six cases here.
        for (const Hint* h : cases[key]) {
            // One element per case, nested under its key and named by the row's `kase` text.
            x.Open(h->kase);
            // Same English-then-German order as the Header, so the two languages stand in the same
            // order everywhere in the output.
            x.Value("EN", h->en);
            x.Value("DE", h->de);
            // Closes the case before the next one opens, so cases are siblings under their key and
            // never nest inside one another.
            x.Close();
        }
        // Closes the key only after its last case, which keeps every case of a key inside that
        // key's element.
        x.Close();
    }
    // Closes Hints. With the table as written, the output holds the Header, 17 key elements, 58
    // case elements and 118 EN or DE values: 77 Opens, each matched by a Close.
    x.Close();
}

} // namespace contentgen
