// The screens' and popups' own texts by layout path, and the tutorial's lesson texts, in every language
#include "ScreenTexts.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "Catalogue.h"
#include "Progression.h"

namespace contentgen {

namespace {

// One named text with its English and German wording. Both the layout table and the tutorial table
// use it: the name becomes an XML element of its own, and the two wordings become its EN and DE
// values.
struct ScreenText {
    // Used as it stands as the element name passed to XmlOut::Open, so it has to be a valid
    // element name. In the tutorial table it is the lesson id.
    const char* name;
    // Placeholders in braces such as {money} or {PlayerName} are written through unchanged. Only
    // the tutorial texts pass through the %…% substitution in WriteTutorialTexts.
    const char* en;
    const char* de;
};

// The texts of one layout, below "Screens" or "Popups".
struct ScreenTextGroup {
    // Matched by content against the folder argument of WriteScreenTexts. A group is written only
    // when that function is called with the same folder name; every group in the table uses
    // "Screens" or "Popups".
    const char* folder;
    const char* screen;
    // Written in this order as sibling elements inside the innermost element of the screen path.
    std::vector<ScreenText> texts;
};

// The order of the groups is part of the output. WriteScreenTexts keeps the path of the previous
// group of the same folder open and reuses its common beginning. Groups of the other folder are
// skipped in between, so they do not break this sharing. A path that comes back later, after a
// different branch has been opened, is opened again as a new element rather than joining the
// earlier one.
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
         {"Bank", "Bank account", "Kontostand"},
         {"Income", "Income per payday", "Einnahmen pro Zahltag"},
         {"Guests", "Guests", "Gäste"},
         {"Attractivity", "Attractiveness", "Attraktivität"},
         {"Permits", "Building permits", "Baugenehmigungen"},
     }},
    {"Screens",
     "Interface/Screens/Todo",
     {
         {"Title", "To do", "Zu erledigen"},
         {"DailyProfitTodo", "Earn {money} per payday", "Verdiene {money} pro Zahltag"},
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
         {"Rebuild", "The old houses by the beach stand empty. Nora has come to build the town anew.",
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
          "The town costs more than it earns, so paydays bring in nothing. Build lodgings, or pull down what costs too "
          "much.",
          "Die Stadt kostet mehr, als sie verdient, darum bringen die Zahltage nichts ein. Baue Unterkünfte oder reiße "
          "ab, was zu viel kostet."},
         {"MissingBuildLicense",
          "All building permits are used up. If a task of the year still asks for a new building, demolishing one "
          "gives a permit back; the landmark's parts need none.",
          "Alle Baugenehmigungen sind verbraucht. Verlangt eine Aufgabe des Jahres noch ein neues Gebäude, gibt ein "
          "Abriss eine Genehmigung zurück; die Teile des Wahrzeichens brauchen keine."},
         {"AfterTornado", "The storm has passed. Build again what it tore down - the ruins vanish by themselves.",
          "Der Sturm ist vorbei. Baue wieder auf, was er zerstört hat - die Trümmer verschwinden von selbst."},
         {"Build",
          "Red means no: a plot needs a street along its front, free cells and the right ground - lodgings on "
          "grass, beach chairs on sand. Move on until it turns green.",
          "Rot heißt nein: Ein Grundstück braucht eine Straße an der Vorderseite, freie Felder und den richtigen "
          "Boden - Unterkünfte auf Gras, Strandkörbe auf Sand. Schieb weiter, bis es grün wird."},
         {"ServiceCall",
          "A building needs a service: click the round mark over it to pay, and Nora will see to it. Left waiting "
          "too long, it closes until the service is done, and the service costs twice as much.",
          "Ein Gebäude braucht einen Dienst: Klicke die runde Marke darüber an, um zu bezahlen, dann kümmert sich "
          "Nora darum. Wartet es zu lange, schließt es, bis der Dienst erledigt ist, und der Dienst kostet das "
          "Doppelte."},
         {"ServiceBlocksQueue",
          "Nora waits: the first job of her list is a service nobody has paid for yet. Click the round mark over its "
          "building to pay, and she gets on with it and the jobs behind it.",
          "Nora wartet: Die erste Arbeit ihrer Liste ist ein Dienst, den noch niemand bezahlt hat. Klicke die runde "
          "Marke über seinem Gebäude an, um zu bezahlen, dann erledigt sie ihn und die Arbeiten dahinter."},
         {"AttractivityDropped",
          "The town lost stars: it now has more beds than places to relax. Stars count how many beds the places "
          "to relax can fill - build recreation to win them back.",
          "Der Ort hat Sterne verloren: Er hat jetzt mehr Betten als Erholungsplätze. Sterne zählen, wie viele Betten "
          "die Erholungsplätze füllen können - bau Erholung, um sie zurückzuholen."},
         {"ThirdLevelRestart",
          "This year is hard. Look at its goals and tasks first, and build lodgings early: they bring the money.",
          "Dieses Jahr ist schwer. Schau dir zuerst die Ziele und Aufgaben an und baue früh Unterkünfte: Sie bringen "
          "das Geld."},
         {"LastLodging",
          "This is the last lodging of the town, so it cannot be pulled down: without it no guest could stay.",
          "Das ist die letzte Unterkunft der Stadt, darum kann sie nicht abgerissen werden: Ohne sie könnte kein Gast "
          "bleiben."},
         {"DestroyNewBuilding",
          "A task of this year counts this building. Click once more if you really want to change it.",
          "Eine Aufgabe dieses Jahres zählt dieses Gebäude. Klicke noch einmal, wenn du es wirklich ändern willst."},
         {"TooManyTasks", "Nora's list is full. Wait until she has finished a job, or cancel one with a right click.",
          "Noras Liste ist voll. Warte, bis sie eine Arbeit beendet hat, oder streiche eine mit der rechten "
          "Maustaste."},
         {"SelectColor", "A new building is waiting for its colour. Choose one with the colour buttons above it.",
          "Ein neues Gebäude wartet auf seine Farbe. Wähle eine mit den Farbknöpfen darüber."},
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
         {"Decade", "Start a decade", "Jahrzehnt beginnen"},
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
         {"Message", "Your town was saved as {Filename} in the game's folder inside your pictures folder.",
          "Deine Stadt wurde als {Filename} im Ordner des Spiels in deinem Bilderordner gespeichert."},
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
         {"RecreationCapacity", "Guest demand", "Gästenachfrage"},
         {"NeedGuests", "Leisure: guests needed", "Freizeit: benötigte Gäste"},
         {"Guests", "Guests", "Gäste"},
         {"Occupancy", "Occupancy", "Auslastung"},
         {"LodgingIncome", "Lodging income per payday", "Erlös Unterkünfte pro Zahltag"},
         {"LeisureIncome", "Leisure income per payday", "Erlös Freizeit pro Zahltag"},
         {"Costs", "Recreation costs per payday", "Erholungskosten pro Zahltag"},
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
         {"IncomeLabel", "Income per guest:", "Einnahmen pro Gast:"},
         {"GuestsLabel", "Guests:", "Gäste:"},
         {"NeedGuestsLabel", "Guests needed:", "Benötigte Gäste:"},
         {"RentLabel", "Rent per payday:", "Miete pro Zahltag:"},
         {"RelaxLabel", "Places to relax:", "Erholungsplätze:"},
         {"DailyCostsLabel", "Costs per payday:", "Kosten pro Zahltag:"},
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
         {"DailyIncome", "Income per payday", "Einnahmen pro Zahltag"},
         {"BankAccount", "Bank account", "Kontostand"},
         {"Bonus", "Bonus", "Bonus"},
         {"Tax", "Tax", "Steuer"},
         {"AccountTotal", "Total", "Gesamt"},
         {"Attractivity", "Attractiveness", "Attraktivität"},
         {"Next", "Continue", "Weiter"},
         {"RestartLevel", "Play again", "Noch einmal"},
         {"Menu", "Main menu", "Hauptmenü"},
     }},
    {"Popups",
     "LevelLost",
     {
         {"Title", "The year is over", "Das Jahr ist vorbei"},
         {"Message", "Not reached by the end of the year:", "Bis zum Ende des Jahres nicht erreicht:"},
         {"MissedGuests", "Guests: {value} of {goal}", "Gäste: {value} von {goal}"},
         {"MissedBank", "Bank account: {value} of {goal}", "Kontostand: {value} von {goal}"},
         {"MissedAttractivity", "Attractiveness (stars): {value} of {goal}",
          "Attraktivität (Sterne): {value} von {goal}"},
         {"MissedDailyIncome", "Income per payday: {value} of {goal}", "Einnahmen pro Zahltag: {value} von {goal}"},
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
    {"bungalow2",
     "A beach cabin is just right for a start. Point at it to see how many guests it takes and what each pays, then "
     "click it.",
     "Eine Strandhütte ist für den Anfang genau richtig. Zeig darauf, um zu sehen, wie viele Gäste sie aufnimmt und "
     "was jeder zahlt, und klicke sie an."},
    {"bungalow3",
     "Now click where the arrow points: the plot there turns green. A plot stays red without a street in front, where "
     "I stand to work.",
     "Klicke jetzt dorthin, wo der Pfeil zeigt: Dort wird das Grundstück grün. Ohne Straße davor, wo ich beim Arbeiten "
     "stehe, bleibt ein Grundstück rot."},
    {"bungalow4",
     "Now choose the cabin's colour with one of the colour buttons above it. Time waits until you do; then I build "
     "and paint it.",
     "Wähle jetzt mit einem der Farbknöpfe darüber die Farbe der Hütte. Die Zeit wartet, bis du das tust; dann baue "
     "und streiche ich sie."},
    {"lifeguard1", "Guests want something to do, too. Open the recreation menu and point at the beach chairs.",
     "Gäste wollen auch etwas erleben. Öffne das Erholungsmenü und zeig auf die Strandkörbe."},
    {"lifeguard2",
     "The note shows how many guests can relax there and what it costs each payday. Click the beach chairs to take "
     "them.",
     "Der Zettel zeigt, wie viele Gäste sich dort erholen und was es pro Zahltag kostet. Klicke die Strandkörbe an, um "
     "sie "
     "zu nehmen."},
    {"lifeguard3", "Beach chairs stand in the sand. Put them where the arrow points, by the promenade.",
     "Strandkörbe stehen im Sand. Stell sie dorthin, wo der Pfeil zeigt, an die Promenade."},
    // The first year's guests goal is more than the beach chairs let relax: the lesson says what else it takes.
    {"goals1",
     "Well done! Now the guests arrive, but the beach chairs let only %CHAIRS% relax and the year wants %GUESTS% "
     "guests: add a playground when the money is there. Reach the goals before the year ends - I'll make time run "
     "faster.",
     "Gut gemacht! Jetzt kommen die Gäste, aber in den Strandkörben erholen sich nur %CHAIRS%, und das Jahr will "
     "%GUESTS% Gäste: Bau noch einen Spielplatz, sobald das Geld reicht. Erreiche die Ziele, bevor das Jahr endet - "
     "ich lasse die Zeit schneller laufen."},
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
     "{building}: the bank can't pay for it yet - that's why its price is red. Time runs on and the guests keep "
     "paying: wait a little, and build it as soon as the price is no longer red.",
     "{building}: Die Bank kann das noch nicht bezahlen - deshalb ist der Preis rot. Die Zeit läuft weiter und die "
     "Gäste zahlen immer wieder: Warte ein wenig und bau, sobald der Preis nicht mehr rot ist."},
    // Said instead of a year's congratulation when the year was lost.
    {"YearLost",
     "Not this time, {playername}: this year's goals were missed. Press Try again and we play the year once more.",
     "Diesmal nicht, {playername}: Die Ziele des Jahres wurden verfehlt. Drück auf Noch einmal, dann spielen wir das "
     "Jahr noch einmal."},
};

// Splits a path at each '/' and keeps empty pieces. "Interface/BuildingChoice" gives {"Interface",
// "BuildingChoice"} and "StoryIntro" gives {"StoryIntro"}. The result always holds at least one
// part: an empty path gives {""}, and a leading or trailing slash gives an empty first or last
// part.
std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Each search starts just past the previous slash, so every piece lies between two slashes, or
    // between the start and the first slash.
    for (std::size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', start)) {
        parts.push_back(path.substr(start, slash - start));
        // Moves past the slash so that the next substr does not include it.
        start = slash + 1;
    }
    // The rest after the last slash, or the whole path when there is no slash. This is why the
    // result is never empty.
    parts.push_back(path.substr(start));
    return parts;
}

} // namespace

// Groups of one folder whose paths share a beginning ("Interface", "Interface/BuildingChoice") are written into one
// element each, as long as they follow one another in the table.
void WriteScreenTexts(XmlOut& x, const char* folder) {
    // Everything below is written inside one element named after the folder. If no group belongs
    // to the folder, that element is closed again with nothing inside it.
    x.Open(folder);
    // The element names currently open below the folder element, outermost first. The stack always
    // equals the path of the group written last, which keeps the number of Close calls in step
    // with the nesting.
    std::vector<std::string> open;
    for (const ScreenTextGroup& group : kScreenTexts) {
        // The comparison builds a std::string so that the characters are compared. Comparing the
        // two const char* values directly would compare only addresses.
        if (std::string(group.folder) != folder) continue;
        const std::vector<std::string> path = SplitPath(group.screen);
        // Counts how many leading parts of the new path match what is already open. With open
        // {"Interface", "BuildingChoice"} and the path {"Interface", "Screens", "Statistics",
        // "TText"}, the count stops at 1 because "BuildingChoice" differs from "Screens".
        std::size_t shared = 0;
        while (shared < open.size() && shared < path.size() && open[shared] == path[shared]) ++shared;
        // Closes the elements that are not shared, deepest first, as the nesting requires. In the
        // example above, only BuildingChoice is closed and Interface stays open.
        for (std::size_t i = open.size(); i > shared; --i) x.Close();
        // Drops the closed names from the stack so that it again matches the open elements before
        // new ones are pushed.
        open.resize(shared);
        // Opens the remaining parts of the path. In the example these are Screens, Statistics and
        // TText. When the new path equals the open one, or is a prefix of it, nothing is opened
        // here and the texts go into the element that is already open.
        for (std::size_t i = shared; i < path.size(); ++i) {
            x.Open(path[i]);
            open.push_back(path[i]);
        }
        // Each text becomes a child element holding its two wordings. The texts are written after
        // the path is complete, so they always land in the innermost element of their group.
        for (const ScreenText& text : group.texts) {
            x.Open(text.name);
            x.Value("EN", text.en);
            x.Value("DE", text.de);
            x.Close();
        }
    }
    // After the last group, whatever its path left open is closed here, before the folder element
    // itself is closed.
    for (std::size_t i = 0; i < open.size(); ++i) x.Close();
    x.Close();
}

// Writes the Tutorial element with one child per lesson in table order. It first checks that the
// claim of lesson "goals1" still holds for the building and level data, and fills that lesson's
// numbers from the same data. The check runs before anything is opened, so a failed check throws
// without writing a partial Tutorial element.
void WriteTutorialTexts(XmlOut& x) {
    // The figures of the first year's lessons, from the data they speak of.
    const BuildingType* chairs = FindBuilding("R_Beachchairs");
    // FindBuilding can return nullptr. Both lookups are checked before either pointer is used.
    const BuildingType* playground = FindBuilding("R_Playground");
    // The guests goal of the first level, truncated to a whole number for the comparison and for
    // the text. A goal of 12.9 would be compared and shown as 12.
    const int guestsGoal = static_cast<int>(Levels().front().guestsGoal);
    // The lesson says the beach chairs alone fall short of the goal and that a playground closes
    // the gap. So chairs must stay below the goal, and chairs plus playground must reach it. With
    // amounts of 8 and 6 and a goal of 12, the check passes (8 < 12 and 14 >= 12). A goal of 8, or
    // of 15, throws std::logic_error instead of writing a lesson that no longer matches.
    if (chairs == nullptr || playground == nullptr || chairs->amount >= guestsGoal ||
        chairs->amount + playground->amount < guestsGoal)
        throw std::logic_error("the first year's lesson \"goals1\" no longer fits the data: rewrite it");
    // Pairs each placeholder of the lesson texts with its number as decimal text. The chairs'
    // amount stands in for %CHAIRS% and the truncated goal for %GUESTS%.
    const std::string figures[][2] = {{"%CHAIRS%", std::to_string(chairs->amount)},
                                      {"%GUESTS%", std::to_string(guestsGoal)}};
    // Takes the text by value and returns the filled copy, so the table's strings stay untouched.
    // Texts without these placeholders, including everything in braces, come back unchanged.
    const auto fill = [&](std::string text) {
        // Replaces every occurrence of each placeholder, not just the first one. Each search
        // restarts at the place of the last replacement. This ends because the replacement digits
        // can never contain the placeholder again.
        for (const auto& figure : figures)
            for (std::size_t at = text.find(figure[0]); at != std::string::npos; at = text.find(figure[0], at))
                text.replace(at, figure[0].size(), figure[1]);
        return text;
    };

    // Opened after all checks have passed. Inside it, each lesson id becomes a child element with
    // its EN and DE values, in table order.
    x.Open("Tutorial");
    for (const ScreenText& text : kTutorialTexts) {
        x.Open(text.name);
        // Both languages go through the same substitution, so the English and German lessons show
        // the same numbers.
        x.Value("EN", fill(text.en));
        x.Value("DE", fill(text.de));
        x.Close();
    }
    x.Close();
}

} // namespace contentgen
