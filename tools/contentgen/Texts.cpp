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
     "A building has waited too long for you. Click it before the price goes up further!",
     "Ein Gebäude wartet schon zu lange. Klicke es an, bevor es noch teurer wird!"},
    {"ClickManagmentActive", "Main", "A building needs you. Click it to send the girl.",
     "Ein Gebäude braucht dich. Klicke es an, um das Mädchen hinzuschicken."},

    {"ManyOpenedBuildTodos", "NotZeroBuildingPermits", "Your to-do list asks for new buildings. Open the build menu.",
     "Deine Aufgabenliste verlangt neue Gebäude. Öffne das Baumenü."},
    {"ManyOpenedBuildTodos", "ZeroBuildingPermits",
     "You have no building permits left. Demolish an old building to get one back.",
     "Du hast keine Baugenehmigungen mehr. Reiße ein altes Gebäude ab, um eine zurückzubekommen."},
    {"ManyOpenedBuildTodos", "NoFreeSpace", "There is no free space left. Demolish or upgrade old buildings.",
     "Es ist kein Platz mehr frei. Reiße alte Gebäude ab oder baue sie aus."},
    {"OneOpenedBuildTodoWithoutConditions", "NotZeroBuildingPermits",
     "Build a {BUILDING OF THE TASK} to finish your list.",
     "Baue ein Gebäude „{BUILDING OF THE TASK}“, um deine Liste zu erfüllen."},
    {"OneOpenedBuildTodoWithoutConditions", "ZeroBuildingPermits",
     "You need a permit for the {BUILDING OF THE TASK}. Demolish an old building first.",
     "Für „{BUILDING OF THE TASK}“ brauchst du eine Genehmigung. Reiße zuerst ein altes Gebäude ab."},
    {"OneOpenedBuildTodoWithoutConditions", "NoFreeSpace",
     "Make room for the {BUILDING OF THE TASK}: demolish an old building.",
     "Schaffe Platz für „{BUILDING OF THE TASK}“: Reiße ein altes Gebäude ab."},

    {"OpenedUpgradeTodo", "OneCandidate", "One building can be upgraded. Click it and choose Upgrade.",
     "Ein Gebäude kann ausgebaut werden. Klicke es an und wähle Ausbauen."},
    {"OpenedUpgradeTodo", "ManyCandidates", "Several buildings can be upgraded. Click one and choose Upgrade.",
     "Mehrere Gebäude können ausgebaut werden. Klicke eines an und wähle Ausbauen."},
    {"OpenedPaintTodo", "OneCandidate", "One building is waiting for a new coat of paint. Click it and pick a colour.",
     "Ein Gebäude wartet auf einen neuen Anstrich. Klicke es an und wähle eine Farbe."},
    {"OpenedPaintTodo", "ManyCandidates", "Several buildings can be painted. Click one and pick a colour.",
     "Mehrere Gebäude können gestrichen werden. Klicke eines an und wähle eine Farbe."},

    {"OneOpenedBuildTodoWithNearby", "NearbyBuildNotZeroBuildingPermits",
     "Build the {BUILDING OF THE TASK} close to a {NEARBY CONDITION BUILDING}.",
     "Baue „{BUILDING OF THE TASK}“ dicht neben „{NEARBY CONDITION BUILDING}“."},
    {"OneOpenedBuildTodoWithNearby", "NearbyBuildZeroBuildingPermits",
     "No permits left for the {BUILDING OF THE TASK}. Demolish an old building first.",
     "Keine Genehmigung mehr für „{BUILDING OF THE TASK}“. Reiße zuerst ein altes Gebäude ab."},
    {"OneOpenedBuildTodoWithNearby", "NearbyBuildNoFreeSpace",
     "There is no room next to a {NEARBY CONDITION BUILDING}. Demolish something beside it.",
     "Neben „{NEARBY CONDITION BUILDING}“ ist kein Platz. Reiße daneben etwas ab."},
    {"OneOpenedBuildTodoWithNearby", "NearbyNotBuildBuildingPermits2",
     "First build a {NEARBY CONDITION BUILDING}, then the {BUILDING OF THE TASK} beside it.",
     "Baue zuerst „{NEARBY CONDITION BUILDING}“ und daneben „{BUILDING OF THE TASK}“."},
    {"OneOpenedBuildTodoWithNearby", "NearbyNotBuildBuildingPermits2NoFreeSpace",
     "You need room for a {NEARBY CONDITION BUILDING} and a {BUILDING OF THE TASK} side by side.",
     "Du brauchst Platz für „{NEARBY CONDITION BUILDING}“ und „{BUILDING OF THE TASK}“ nebeneinander."},
    {"OneOpenedBuildTodoWithNearby", "NearbyNotBuildBuildingPermits01",
     "You need two permits: one for a {NEARBY CONDITION BUILDING} and one for the {BUILDING OF THE TASK}.",
     "Du brauchst zwei Genehmigungen: für „{NEARBY CONDITION BUILDING}“ und für „{BUILDING OF THE TASK}“."},
    {"OneOpenedBuildTodoWithNearbyFaraway", "NearbyBuildNotZeroBuildingPermits",
     "Build the {BUILDING OF THE TASK} next to a {NEARBY CONDITION BUILDING} and away from any {FARAWAY CONDITION "
     "BUILDING}.",
     "Baue „{BUILDING OF THE TASK}“ neben „{NEARBY CONDITION BUILDING}“ und fern von „{FARAWAY CONDITION BUILDING}“."},
    {"OneOpenedBuildTodoWithNearbyFaraway", "NearbyBuildZeroBuildingPermits",
     "No permits left for the {BUILDING OF THE TASK}. Demolish an old building first.",
     "Keine Genehmigung mehr für „{BUILDING OF THE TASK}“. Reiße zuerst ein altes Gebäude ab."},
    {"OneOpenedBuildTodoWithNearbyFaraway", "NearbyBuildNoFreeSpace",
     "No free plot is near a {NEARBY CONDITION BUILDING} and far from a {FARAWAY CONDITION BUILDING}.",
     "Kein freier Platz liegt nahe „{NEARBY CONDITION BUILDING}“ und fern von „{FARAWAY CONDITION BUILDING}“."},
    {"OneOpenedBuildTodoWithNearbyFaraway", "NearbyNotBuildBuildingPermits2",
     "First build a {NEARBY CONDITION BUILDING} far from any {FARAWAY CONDITION BUILDING}, then the {BUILDING OF THE "
     "TASK} beside it.",
     "Baue zuerst „{NEARBY CONDITION BUILDING}“ fern von „{FARAWAY CONDITION BUILDING}“, dann daneben „{BUILDING OF "
     "THE TASK}“."},
    {"OneOpenedBuildTodoWithNearbyFaraway", "NearbyNotBuildBuildingPermits2NoFreeSpace",
     "You need room for two buildings far from any {FARAWAY CONDITION BUILDING}.",
     "Du brauchst Platz für zwei Gebäude fern von „{FARAWAY CONDITION BUILDING}“."},
    {"OneOpenedBuildTodoWithNearbyFaraway", "NearbyNotBuildBuildingPermits01",
     "You need two permits: one for a {NEARBY CONDITION BUILDING} and one for the {BUILDING OF THE TASK}.",
     "Du brauchst zwei Genehmigungen: für „{NEARBY CONDITION BUILDING}“ und für „{BUILDING OF THE TASK}“."},
    {"OneOpenedBuildTodoWithFaraway", "NotZeroBuildingPermits",
     "Build the {BUILDING OF THE TASK} well away from any {FARAWAY CONDITION BUILDING}.",
     "Baue „{BUILDING OF THE TASK}“ weit weg von „{FARAWAY CONDITION BUILDING}“."},
    {"OneOpenedBuildTodoWithFaraway", "NotZeroBuildingPermitsNoFreeSpace",
     "Every free plot is too close to a {FARAWAY CONDITION BUILDING}. Demolish something far from it.",
     "Jeder freie Platz liegt zu nah an „{FARAWAY CONDITION BUILDING}“. Reiße etwas weit davon entfernt ab."},
    {"OneOpenedBuildTodoWithFaraway", "ZeroBuildingPermits",
     "No permits left for the {BUILDING OF THE TASK}. Demolish an old building first.",
     "Keine Genehmigung mehr für „{BUILDING OF THE TASK}“. Reiße zuerst ein altes Gebäude ab."},

    {"OpenedIncomeTodo", "FullOccupancy", "Every bed is taken. Build more lodging to earn more each day.",
     "Alle Betten sind belegt. Baue mehr Unterkünfte, um täglich mehr zu verdienen."},
    {"OpenedIncomeTodo", "NoFullOccupancy", "Empty beds earn nothing. Build recreation to bring more guests.",
     "Leere Betten bringen nichts ein. Baue Erholungsstätten für mehr Gäste."},
    {"OpenedIncomeTodo", "FullOccupancyNoFreeSpace",
     "Every bed is taken and the town is full. Upgrade lodging buildings.",
     "Alle Betten sind belegt und die Stadt ist voll. Baue Unterkünfte aus."},
    {"OpenedIncomeTodo", "NoFullOccupancyNoFreeSpace",
     "Beds are empty and the town is full. Replace an old building with recreation.",
     "Betten stehen leer und die Stadt ist voll. Ersetze ein altes Gebäude durch eine Erholungsstätte."},

    {"OpenedDecadeBuildingTodo", "NotEnoughMoneyBig", "The next part of the landmark is far too dear yet. Save up.",
     "Der nächste Abschnitt des Wahrzeichens ist noch viel zu teuer. Spare dafür."},
    {"OpenedDecadeBuildingTodo", "NotEnoughMoney", "You almost have enough for the next part of the landmark.",
     "Bald reicht das Geld für den nächsten Abschnitt des Wahrzeichens."},
    {"OpenedDecadeBuildingTodo", "EnoughMoney", "You can afford the next part of the landmark. Click its sign.",
     "Du kannst den nächsten Abschnitt des Wahrzeichens bezahlen. Klicke sein Schild an."},

    {"LeisureClosed", "FullOccupancyNotZeroBuildingPermits",
     "A leisure building closed for lack of guests. Build more lodging.",
     "Ein Freizeitbetrieb hat mangels Gästen geschlossen. Baue mehr Unterkünfte."},
    {"LeisureClosed", "NotFullOccupancyNotZeroBuildingPermits",
     "A leisure building closed for lack of guests. Build recreation to fill the empty beds.",
     "Ein Freizeitbetrieb hat mangels Gästen geschlossen. Baue Erholungsstätten, um die leeren Betten zu füllen."},
    {"LeisureClosed", "FullOccupancyNotZeroBuildingPermitsNoFreeSpace",
     "A leisure building closed. The town is full: upgrade lodging for more beds.",
     "Ein Freizeitbetrieb hat geschlossen. Die Stadt ist voll: Baue Unterkünfte für mehr Betten aus."},
    {"LeisureClosed", "NotFullOccupancyNotZeroBuildingPermitsNoFreeSpace",
     "A leisure building closed. Replace an old building with recreation to bring guests.",
     "Ein Freizeitbetrieb hat geschlossen. Ersetze ein altes Gebäude durch eine Erholungsstätte."},
    {"LeisureClosed", "FullOccupancyZeroBuildingPermits",
     "A leisure building closed and you have no permits. Upgrade lodging for more beds.",
     "Ein Freizeitbetrieb hat geschlossen und du hast keine Genehmigungen. Baue Unterkünfte aus."},
    {"LeisureClosed", "NotFullOccupancyZeroBuildingPermits",
     "A leisure building closed and you have no permits. Demolish it to get one back.",
     "Ein Freizeitbetrieb hat geschlossen und du hast keine Genehmigungen. Reiße ihn ab, um eine zurückzubekommen."},

    {"GuestsGoalNotDone", "NoFreeSpace", "You need more guests but the town is full. Upgrade buildings.",
     "Du brauchst mehr Gäste, aber die Stadt ist voll. Baue Gebäude aus."},
    {"GuestsGoalNotDone", "RxCapasityGreaterThenLdCapasity",
     "Guests want to come but the beds are full. Build lodging.",
     "Gäste möchten kommen, aber die Betten sind voll. Baue Unterkünfte."},
    {"GuestsGoalNotDone", "RxCapasityEqualToLdCapacity", "Build lodging and recreation together to bring more guests.",
     "Baue Unterkünfte und Erholungsstätten zusammen, um mehr Gäste zu bekommen."},
    {"GuestsGoalNotDone", "RxCapasityLessThanLdCapasity", "Beds are empty. Build recreation to attract guests.",
     "Betten stehen leer. Baue Erholungsstätten, um Gäste anzulocken."},

    {"AttractivityGoalNotDone", "FreeSpaceFound", "The town needs more stars. Build recreation.",
     "Die Stadt braucht mehr Sterne. Baue Erholungsstätten."},
    {"AttractivityGoalNotDone", "NoFreeSpace",
     "The town needs more stars but is full. Replace lodging with recreation.",
     "Die Stadt braucht mehr Sterne, ist aber voll. Ersetze Unterkünfte durch Erholungsstätten."},

    {"BankGoalNotDone", "CanBuild", "Your account is short of the goal. Build lodging to earn more each day.",
     "Deinem Konto fehlt noch Geld. Baue Unterkünfte, um täglich mehr zu verdienen."},
    {"BankGoalNotDone", "CanNotBuild", "Your account is short of the goal. Wait and let the guests pay.",
     "Deinem Konto fehlt noch Geld. Warte und lass die Gäste zahlen."},

    {"ZeroDailyProfit", "ZeroGuestsZeroStarsNotZeroBuildingPermits",
     "No guests, no income. Build a lodging and a recreation building.",
     "Keine Gäste, kein Geld. Baue eine Unterkunft und eine Erholungsstätte."},
    {"ZeroDailyProfit", "ZeroGuestsNotZeroStarsNotZeroBuildingPermits",
     "Guests want to come but have no beds. Build lodging.",
     "Gäste wollen kommen, finden aber kein Bett. Baue Unterkünfte."},
    {"ZeroDailyProfit", "NotZeroGuestsFiveStarsNotZeroBuildingPermits",
     "Upkeep eats your income. Build more lodging for the guests you attract.",
     "Der Unterhalt frisst deine Einnahmen. Baue mehr Unterkünfte für deine Gäste."},
    {"ZeroDailyProfit", "NotZeroGuestsFiveStarsNotZeroBuildingPermitsNoFreeSpace",
     "Upkeep eats your income and the town is full. Upgrade lodging buildings.",
     "Der Unterhalt frisst deine Einnahmen und die Stadt ist voll. Baue Unterkünfte aus."},
    {"ZeroDailyProfit", "NotZeroGuestsFiveStarsZeroBuildingPermits",
     "Upkeep eats your income. Demolish a recreation building you do not need.",
     "Der Unterhalt frisst deine Einnahmen. Reiße eine überflüssige Erholungsstätte ab."},
};

} // namespace

namespace {

struct ScreenText {
    const char* name;
    const char* en;
    const char* de;
};

// The texts of one layout, below "Screens" or "Popups".
struct ScreenTextGroup {
    const char* folder;
    const char* screen;
    std::vector<ScreenText> texts;
};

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
     }},
    {"Screens",
     "Interface/BuildingChoice",
     {
         {"Lodging", "Lodging", "Unterkünfte"},
         {"Recreation", "Recreation", "Erholung"},
         {"Leisure", "Leisure", "Freizeit"},
     }},
    {"Screens",
     "StoryIntro",
     {
         {"Title", "Once upon a time, by the sea …", "Es war einmal, am Meer …"},
         {"Keys", "Press Enter to begin.", "Enter beginnt das Spiel."},
     }},
    {"Screens",
     "StoryOutro",
     {
         {"Title", "The bay has become a town.", "Aus der Bucht ist eine Stadt geworden."},
         {"Keys", "Press Enter.", "Enter drücken."},
     }},
    {"Screens",
     "Tutor",
     {
         {"Next", "Next", "Weiter"},
         {"OK", "OK", "OK"},
     }},
    {"Screens",
     "Autohints",
     {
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
         {"Build", "Pick a building in the build menu and put it on free land.",
          "Wähle ein Gebäude im Baumenü und stelle es auf freies Land."},
         {"ThirdLevelRestart",
          "This year is hard. Look at its goals and tasks first, and build lodgings early: they bring the money.",
          "Dieses Jahr ist schwer. Schau dir zuerst die Ziele und Aufgaben an und baue früh Unterkünfte: Sie bringen "
          "das Geld."},
         {"LastLodging", "This is the last lodging of the town. Without it no guest could stay.",
          "Das ist die letzte Unterkunft der Stadt. Ohne sie könnte kein Gast bleiben."},
         {"DestroyNewBuilding",
          "A task of this year counts this building. Click once more if you really want to change it.",
          "Eine Aufgabe dieses Jahres zählt dieses Gebäude. Klicke noch einmal, wenn du es wirklich ändern willst."},
     }},
    {"Popups",
     "SelectGamePopup",
     {
         {"Title", "Which game?", "Welches Spiel?"},
         {"Keys", "C Continue – N New game – 1 to 8 Start a decade",
          "C Weiterspielen – N Neues Spiel – 1 bis 8 Ein Jahrzehnt beginnen"},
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
         {"Message", "The goals of the year were not reached.", "Die Ziele des Jahres wurden nicht erreicht."},
         {"RestartLevel", "Try again", "Noch einmal"},
         {"Menu", "Main menu", "Hauptmenü"},
     }},
    {"Popups",
     "Newspaper",
     {
         {"Title", "The Bayvane Gazette", "Der Bayvaner Bote"},
         {"Keys", "Press Enter to read on.", "Enter zum Weiterlesen."},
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
    {"bungalow3", "Now click the marked plot. Every building needs a street in front, where I stand to work.",
     "Klicke jetzt auf das markierte Grundstück. Vor jedem Gebäude liegt eine Straße, dort stehe ich beim Arbeiten."},
    {"bungalow4", "I'm on my way! When the cabin is finished, choose its colour with one of the colour buttons.",
     "Ich bin unterwegs! Wenn die Hütte fertig ist, wähle mit einem der Farbknöpfe ihre Farbe."},
    {"lifeguard1", "Guests want something to do, too. Open the recreation menu and point at the beach chairs.",
     "Gäste wollen auch etwas erleben. Öffne das Erholungsmenü und zeig auf die Strandkörbe."},
    {"lifeguard2", "The note shows the price and how many guests can relax there. Click the beach chairs to take them.",
     "Der Zettel zeigt den Preis und wie viele Gäste sich dort erholen. Klicke die Strandkörbe an, um sie zu nehmen."},
    {"lifeguard3", "Beach chairs stand in the sand. Put them on the marked spot by the promenade.",
     "Strandkörbe stehen im Sand. Stell sie auf den markierten Platz an der Promenade."},
    {"goals1", "Well done! Now the guests arrive. Reach this year's goals before it ends - I'll make time run faster.",
     "Gut gemacht! Jetzt kommen die Gäste. Erreiche die Ziele des Jahres, bevor es endet - ich lasse die Zeit "
     "schneller laufen."},
    {"solved1", "Hooray, what a year! Click where the arrow points to start the next one.",
     "Hurra, was für ein Jahr! Klicke dorthin, wo der Pfeil zeigt, um das nächste zu beginnen."},
    {"diner1", "A new year! Guests love ice cream. Open the leisure menu and point at the ice cream stand.",
     "Ein neues Jahr! Gäste lieben Eis. Öffne das Freizeitmenü und zeig auf den Eisstand."},
    {"diner2", "Take the ice cream stand and put it on the marked plot next to the cabin.",
     "Nimm den Eisstand und setze ihn auf das markierte Grundstück neben der Hütte."},
    {"lection5", "The ice cream stand pays rent, but only while enough guests stay in town. Keep building beds!",
     "Der Eisstand zahlt Miete, aber nur, solange genug Gäste im Ort wohnen. Bau weiter Betten!"},
    {"bungalow5", "More guests need more beds. Build another beach cabin on your own.",
     "Mehr Gäste brauchen mehr Betten. Bau selbst eine weitere Strandhütte."},
    {"diner3", "Your list asks for two new lodgings this year. One more cabin, please!",
     "Deine Liste verlangt dieses Jahr zwei neue Unterkünfte. Bitte noch eine Hütte!"},
    {"recreation1", "So many guests, so little fun! Build a playground - the marked plot is free.",
     "So viele Gäste und so wenig Spaß! Bau einen Spielplatz - das markierte Grundstück ist frei."},
    {"goals2", "Everything is ready. Reach this year's goals; I'll speed time up again.",
     "Alles bereit. Erreiche die Ziele dieses Jahres; ich lasse die Zeit wieder schneller laufen."},
    {"solved2", "Another great year! Click where the arrow points to go on.",
     "Wieder ein tolles Jahr! Klicke dorthin, wo der Pfeil zeigt, um weiterzumachen."},
    {"hint", "From now on the bay is yours, {playername}. If you get stuck, ask me with the hint button. Good luck!",
     "Ab jetzt gehört die Bucht dir, {playername}. Wenn du nicht weiterweißt, frag mich mit dem Tipp-Knopf. Viel "
     "Glück!"},
};

std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', start)) {
        parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    parts.push_back(path.substr(start));
    return parts;
}

// Groups of one folder whose paths share a beginning ("Interface", "Interface/BuildingChoice") are written into one
// element each, as long as they follow one another in the table.
void WriteScreenTexts(XmlOut& x, const char* folder) {
    x.Open(folder);
    std::vector<std::string> open;
    for (const ScreenTextGroup& group : kScreenTexts) {
        if (std::string(group.folder) != folder) continue;
        const std::vector<std::string> path = SplitPath(group.screen);
        std::size_t shared = 0;
        while (shared < open.size() && shared < path.size() && open[shared] == path[shared]) ++shared;
        for (std::size_t i = open.size(); i > shared; --i) x.Close();
        open.resize(shared);
        for (std::size_t i = shared; i < path.size(); ++i) {
            x.Open(path[i]);
            open.push_back(path[i]);
        }
        for (const ScreenText& text : group.texts) {
            x.Open(text.name);
            x.Value("EN", text.en);
            x.Value("DE", text.de);
            x.Close();
        }
    }
    for (std::size_t i = 0; i < open.size(); ++i) x.Close();
    x.Close();
}

} // namespace

std::string TextProjectXml() {
    XmlOut x("project");
    x.Comment("Generated by tools/contentgen from Catalogue.cpp and Texts.cpp; edit there.");

    x.Open("Buildings");
    for (const BuildingType& t : Buildings()) {
        x.Open(t.name.substr(2));
        x.Value("EN", t.nameEn);
        x.Value("DE", t.nameDe);
        x.Close();
    }
    x.Close();

    x.Open("BuildingDescriptions");
    for (const BuildingType& t : Buildings()) {
        x.Open(t.name.substr(2));
        x.Value("EN", t.descriptionEn);
        x.Value("DE", t.descriptionDe);
        x.Close();
    }
    x.Close();

    // The build menu's captions and tooltips.
    x.Open("BuildingProperties");
    const struct {
        const char* name;
        const char* en;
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
    for (const auto& property : properties) {
        x.Open(property.name);
        x.Value("EN", property.en);
        x.Value("DE", property.de);
        x.Close();
    }
    x.Close();

    x.Open("DecadeBuildings");
    for (const DecadeSite& s : DecadeSites()) {
        x.Open(s.name);
        x.Value("EN", s.nameEn);
        x.Value("DE", s.nameDe);
        x.Close();
    }
    x.Close();

    // What a click on a landmark says: the header, then per landmark while it
    // grows and once it stands.
    x.Open("DecadeBuildingMessage");
    x.Open("MessageHeader");
    x.Value("EN", "The landmark");
    x.Value("DE", "Das Wahrzeichen");
    x.Close();
    for (const DecadeSite& s : DecadeSites()) {
        x.Open(s.name + "_Part");
        x.Value("EN",
                "Landmark: " + s.nameEn + ". It grows part by part; build the next part when the tasks ask for it.");
        x.Value("DE", "Wahrzeichen: " + s.nameDe +
                          ". Es wächst Teil für Teil; baue den nächsten Teil, wenn die Aufgaben danach fragen.");
        x.Close();
        x.Open(s.name + "_Built");
        x.Value("EN", "Landmark: " + s.nameEn + ". It stands complete, the pride of the bay.");
        x.Value("DE", "Wahrzeichen: " + s.nameDe + ". Es ist fertig, der Stolz der Bucht.");
        x.Close();
    }
    x.Close();

    // The screens' own texts, by layout path below "project/".
    WriteScreenTexts(x, "Screens");
    WriteScreenTexts(x, "Popups");

    x.Open("Tutorial");
    for (const ScreenText& text : kTutorialTexts) {
        x.Open(text.name);
        x.Value("EN", text.en);
        x.Value("DE", text.de);
        x.Close();
    }
    x.Close();

    x.Open("Hints");
    x.Open("Header");
    x.Value("EN", "Hint");
    x.Value("DE", "Tipp");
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
    return x.Finish();
}

} // namespace contentgen
