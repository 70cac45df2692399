"""Every text the player reads, in every language the game ships: the game's one text table.

The scenes name these keys and the code asks for them (engine/texts.h); `scripts/make-scenes.py`
writes the table to scenes/texts.json with the scenes. Each entry holds the text in the languages
of LANGUAGES, in that order. "{0}", "{1}" ... are places the game fills with values (a number, a
time, another text). Keep a translation about as long as the English: the HUD's boxes are sized
for the longest of them at the largest text size, and the layout test finds one that does not fit.
"""

# (code, the language's name in itself): the code is the first part of a locale name ("pl_PL").
LANGUAGES = [("en", "English"), ("pl", "Polski"), ("uk", "Українська")]

TEXTS = {
    # The game's name and the start-up screen.
    "game.title": ("Furrow", "Furrow", "Furrow"),
    "startup.tagline": ("a farm in your pocket", "farma w kieszeni", "ферма у кишені"),
    "loading": ("Loading...", "Wczytywanie…", "Завантаження…"),
    "loading.farm": ("Loading the farm...", "Wczytywanie farmy…", "Завантаження ферми…"),

    # Words more than one screen uses.
    "common.back": ("Back", "Wstecz", "Назад"),
    "common.mainMenu": ("Main menu", "Menu główne", "Головне меню"),
    "common.ok": ("OK", "OK", "Гаразд"),

    # The main menu.
    "menu.play": ("Play", "Graj", "Грати"),
    "menu.garage": ("Garage", "Garaż", "Гараж"),
    "menu.quickPlay": ("Quick play", "Szybka gra", "Швидка гра"),
    "menu.privacy": ("Privacy", "Prywatność", "Приватність"),
    "menu.follow": ("Follow us", "Obserwuj nas", "Стежте за нами"),
    "menu.rate": ("Rate us", "Oceń nas", "Оцініть нас"),
    "menu.moreGames": ("More games", "Więcej gier", "Більше ігор"),
    "menu.notSaving": ("Progress is not being saved: {0}.", "Postęp nie jest zapisywany: {0}.",
                       "Прогрес не зберігається: {0}."),
    # Why progress is not being saved, in the line above.
    "saving.folder": ("its folder cannot be used", "nie można użyć folderu gry", "теку гри неможливо використати"),
    "saving.unreadable": ("the progress file cannot be read", "nie można odczytać pliku z postępem",
                          "файл прогресу неможливо прочитати"),
    "saving.unwritable": ("the game cannot write to its folder", "gra nie może zapisywać w swoim folderze",
                          "гра не може записувати у свою теку"),
    "saving.otherGame": ("another game is open with the same progress", "gra jest już otwarta z tym samym postępem",
                         "гру вже відкрито з тим самим прогресом"),
    "saving.lock": ("an unknown file sits where the game keeps its lock", "w miejscu blokady gry jest nieznany plik",
                    "на місці блокування гри лежить невідомий файл"),
    "saving.damagedCopy": ("no copy of the damaged progress file could be kept",
                           "nie udało się zachować kopii uszkodzonego pliku postępu",
                           "не вдалося зберегти копію пошкодженого файлу прогресу"),
    # The same for a browser's storage (the page's own reasons, app/web/pre.js).
    "saving.browserRefuses": ("this browser does not let the game store it",
                              "ta przeglądarka nie pozwala grze go zapisywać",
                              "цей браузер не дозволяє грі його зберігати"),
    "saving.browserFull": ("this browser's storage for the game is full",
                           "miejsce na dane gry w tej przeglądarce jest pełne",
                           "сховище гри в цьому браузері заповнене"),
    "saving.browserSilent": ("this browser's storage does not answer", "pamięć przeglądarki nie odpowiada",
                             "сховище браузера не відповідає"),
    "saving.browserLastSave": ("this browser could not store the last save",
                               "przeglądarka nie przechowała ostatniego zapisu",
                               "браузер не зміг зберегти останній запис"),
    "saving.otherTab": ("the game is open in another tab of this browser",
                        "gra jest otwarta w innej karcie tej przeglądarki", "гру відкрито в іншій вкладці цього браузера"),
    "saving.browserUnreadable": ("this browser could not read the saved progress back",
                                 "przeglądarka nie mogła odczytać zapisanego postępu",
                                 "браузер не зміг прочитати збережений прогрес"),

    # Level selection and the garage.
    "levels.title": ("Choose a level", "Wybierz poziom", "Оберіть рівень"),
    "garage.title": ("Garage", "Garaż", "Гараж"),
    "garage.drive": ("Drive", "Jedź", "Їхати"),
    "vehicle.tractor": ("Tractor", "Ciągnik", "Трактор"),
    "vehicle.harvester": ("Harvester", "Kombajn", "Комбайн"),
    # The campaign so far, under the level tiles: stars won of the thirty, and the total earnings.
    "levels.campaign": ("Stars {0}/30   Earnings {1}", "Gwiazdki {0}/30   Zarobek {1}", "Зірки {0}/30   Заробіток {1}"),
    # The garage's paint: what is left to spend, each scheme's name, and what a swatch's press does.
    "garage.wallet": ("To spend: {0}", "Do wydania: {0}", "Можна витратити: {0}"),
    "garage.buy": ("Buy for {0}", "Kup za {0}", "Купити за {0}"),
    # The scheme shown in the garage: its name, then its price, or that it is owned or in use.
    "garage.scheme": ("{0}: {1}", "{0}: {1}", "{0}: {1}"),
    "garage.inUse": ("in use", "w użyciu", "вибрано"),
    "garage.owned": ("owned", "kupiony", "куплено"),
    "garage.bought": ("Bought!", "Kupione!", "Куплено!"),
    "garage.notEnough": ("Not enough: {0} more needed", "Za mało: brakuje {0}", "Замало: бракує {0}"),
    "garage.paint": ("Paint", "Lakier", "Фарба"),
    "paint.red": ("Farm red", "Rolnicza czerwień", "Фермерський червоний"),
    "paint.green": ("Meadow green", "Łąkowa zieleń", "Лучний зелений"),
    "paint.blue": ("Sky blue", "Błękit nieba", "Небесна блакить"),
    "paint.gold": ("Harvest gold", "Złoto żniw", "Золото жнив"),
    "paint.white": ("Frost white", "Mroźna biel", "Морозна білизна"),

    # The objective panel: its heading, each level's title and the line saying what the play asks.
    "objective.heading": ("Objective", "Zadanie", "Завдання"),
    "objective.1": ("Find Our Camel", "Znajdź naszego wielbłąda", "Знайди нашого верблюда"),
    "objective.2": ("Cut Ten Trees in the Woods or Cultivate the Field",
                    "Zetnij dziesięć drzew w lesie albo spulchnij pole",
                    "Зрубай десять дерев у лісі або розпуши поле"),
    "objective.3": ("Take Grass Beds and Drop it To the Grass Bed's Stock",
                    "Weź darń i zawieź ją do składu darni",
                    "Візьми дерн і відвези його на склад дерну"),
    "objective.4": ("Hitch The Seed Drill and Sow the Wheat Field",
                    "Podczep siewnik i obsiej pole pszenicą",
                    "Причепи сівалку й засій поле пшеницею"),
    "objective.5": ("Hitch The Sprayer and Spray the Silage Field",
                    "Podczep opryskiwacz i opryskaj pole na kiszonkę",
                    "Причепи обприскувач і обприскай поле на силос"),
    "objective.6": ("Hitch The Red Cultivator and Plough the Field by the Road",
                    "Podczep czerwony kultywator i zaoraj pole przy drodze",
                    "Причепи червоний культиватор і зори поле біля дороги"),
    "objective.7": ("Pick The Oil Tank and Put on the Camel's Back and drop it to the Destination",
                    "Weź zbiornik oleju, załaduj go na wielbłąda i zawieź do celu",
                    "Візьми бак з оливою, навантаж на верблюда й відвези до цілі"),
    "objective.8": ("Hitch The Water Tank on its Trolley and drop it to the Destination",
                    "Podczep przyczepę ze zbiornikiem wody i zawieź ją do celu",
                    "Причепи візок із баком води й відвези його до цілі"),
    "objective.9": ("Find The Child Boy and win the Rope Pull, or drive to the Arena",
                    "Znajdź chłopca i wygraj przeciąganie liny albo dojedź na arenę",
                    "Знайди хлопчика й перетягни канат або доїдь до арени"),
    "objective.10": ("Congrats! Everything is done. Now Pick the child and Drop him to his home and take Camel "
                     "back to his village Place",
                     "Gratulacje! Wszystko zrobione. Teraz odwieź chłopca do domu, a wielbłąda odprowadź do jego "
                     "wioski",
                     "Вітаю! Усе зроблено. Тепер відвези хлопчика додому, а верблюда — назад у його село"),
    "hint.1": ("Drive the tractor with the pedals to the green ring on the road. Then walk the farmer with the "
               "joystick to the camel.",
               "Dojedź ciągnikiem, używając pedałów, do zielonego kręgu na drodze. Potem poprowadź rolnika "
               "joystickiem do wielbłąda.",
               "Доїдь трактором за допомогою педалей до зеленого кола на дорозі. Потім веди фермера джойстиком "
               "до верблюда."),
    "hint.2": ("Drive into the blue cultivator to hitch it, drive onto the brown field, press the dig button and "
               "work the field until the bar is full. Or hold the saw button against the trees: ten cut trees win.",
               "Najedź na niebieski kultywator, aby go podczepić, wjedź na brązowe pole, naciśnij przycisk kopania "
               "i spulchniaj pole, aż pasek się zapełni. Albo przytrzymaj przycisk piły przy drzewach: dziesięć "
               "ściętych drzew to wygrana.",
               "Наїдь на синій культиватор, щоб причепити його, заїдь на коричневе поле, натисни кнопку копання й "
               "обробляй поле, доки шкала не заповниться. Або тримай кнопку пилки біля дерев: десять зрубаних "
               "дерев — перемога."),
    "hint.3": ("Drive with the pedals to the green ring. Walk the farmer with the joystick, grass bed and all, to "
               "the box by the camel; ride the camel to the green ring, walk the next farmer to his box, then ride "
               "to the grass bed stock at the last ring.",
               "Dojedź pedałami do zielonego kręgu. Zaprowadź rolnika z darnią joystickiem do skrzyni przy "
               "wielbłądzie; pojedź wielbłądem do zielonego kręgu, zaprowadź kolejnego rolnika do jego skrzyni, a "
               "potem jedź do składu darni przy ostatnim kręgu.",
               "Доїдь педалями до зеленого кола. Веди фермера з дерном джойстиком до скрині біля верблюда; їдь "
               "верблюдом до зеленого кола, веди наступного фермера до його скрині, а потім їдь до складу дерну "
               "біля останнього кола."),
    "hint.4": ("Sow the field: drive into the seed drill to hitch it, take it onto the brown field, press the dig "
               "button and drive up and down until the bar is full.",
               "Obsiej pole: najedź na siewnik, aby go podczepić, wjedź z nim na brązowe pole, naciśnij przycisk "
               "kopania i jeździj tam i z powrotem, aż pasek się zapełni.",
               "Засій поле: наїдь на сівалку, щоб причепити її, заїдь із нею на коричневе поле, натисни кнопку "
               "копання й їзди туди-сюди, доки шкала не заповниться."),
    "hint.5": ("Spray the field: drive into the sprayer to hitch it, take it onto the pale green field, press the "
               "shower button and drive up and down until the bar is full.",
               "Opryskaj pole: najedź na opryskiwacz, aby go podczepić, wjedź z nim na jasnozielone pole, naciśnij "
               "przycisk oprysku i jeździj tam i z powrotem, aż pasek się zapełni.",
               "Обприскай поле: наїдь на обприскувач, щоб причепити його, заїдь із ним на світло-зелене поле, "
               "натисни кнопку обприскування й їзди туди-сюди, доки шкала не заповниться."),
    "hint.6": ("Plough the field: drive into the red cultivator to hitch it, take it onto the brown field, press "
               "the dig button and drive up and down until the bar is full. Keep off the road.",
               "Zaoraj pole: najedź na czerwony kultywator, aby go podczepić, wjedź z nim na brązowe pole, naciśnij "
               "przycisk kopania i jeździj tam i z powrotem, aż pasek się zapełni. Nie wjeżdżaj na drogę.",
               "Зори поле: наїдь на червоний культиватор, щоб причепити його, заїдь із ним на коричневе поле, "
               "натисни кнопку копання й їзди туди-сюди, доки шкала не заповниться. Не виїжджай на дорогу."),
    "hint.7": ("Drive the harvester with the pedals along the wheat to pick 241 plants (the count is at the top). "
               "Or drive to the green ring and walk the oil tank to the camel with the joystick.",
               "Prowadź kombajn pedałami wzdłuż pszenicy i zbierz 241 roślin (licznik jest u góry). Albo dojedź do "
               "zielonego kręgu i zanieś zbiornik oleju joystickiem do wielbłąda.",
               "Веди комбайн педалями вздовж пшениці й збери 241 рослину (лічильник угорі). Або доїдь до зеленого "
               "кола й віднеси бак з оливою джойстиком до верблюда."),
    "hint.8": ("Drive with the pedals into the trolley to hitch it with its water tank, then haul it to the green "
               "ring before the fuel gauge runs down.",
               "Najedź pedałami na przyczepę, aby podczepić ją razem ze zbiornikiem wody, a potem dowieź ją do "
               "zielonego kręgu, zanim skończy się paliwo.",
               "Наїдь педалями на візок, щоб причепити його разом із баком води, а потім довези його до зеленого "
               "кола, поки не скінчилося пальне."),
    "hint.9": ("Drive to the green ring, walk to the child with the joystick, then hold the round button to win "
               "the rope pull. Or drive into the arena field.",
               "Dojedź do zielonego kręgu, podejdź joystickiem do chłopca, a potem przytrzymaj okrągły przycisk, by "
               "wygrać przeciąganie liny. Albo wjedź na pole areny.",
               "Доїдь до зеленого кола, підійди джойстиком до хлопчика, а потім утримуй круглу кнопку, щоб "
               "перетягнути канат. Або заїдь на поле арени."),
    "hint.10": ("Walk the farmer with the joystick to the box by the camel, then ride the camel to each green ring: "
                "the child's home first, then the village. Keep away from the parked car and the ditch.",
                "Zaprowadź rolnika joystickiem do skrzyni przy wielbłądzie, potem jedź wielbłądem do kolejnych "
                "zielonych kręgów: najpierw do domu chłopca, potem do wioski. Omijaj zaparkowane auto i rów.",
                "Веди фермера джойстиком до скрині біля верблюда, а потім їдь верблюдом до кожного зеленого кола: "
                "спершу до дому хлопчика, потім до села. Тримайся подалі від припаркованої машини та рову."),

    # The HUD while playing.
    "hud.run": ("Run", "Biegnij", "Біжи"),
    "hud.percent": ("{0} %", "{0}%", "{0}%"),
    "hud.wheelRight": ("{0} R", "{0} P", "{0} П"),
    "hud.wheelLeft": ("{0} L", "{0} L", "{0} Л"),
    "camera.behind": ("Behind", "Z tyłu", "Позаду"),
    "camera.close": ("Close up", "Z bliska", "Зблизька"),
    "camera.right": ("Right side", "Z prawej", "Праворуч"),
    "camera.left": ("Left side", "Z lewej", "Ліворуч"),

    # The pause panel.
    "pause.title": ("Paused", "Pauza", "Пауза"),
    "pause.resume": ("Resume", "Wznów", "Продовжити"),
    "pause.restart": ("Restart", "Od nowa", "Заново"),
    "pause.levels": ("Levels", "Poziomy", "Рівні"),
    "pause.touch": ("Touch: hold the pedals to drive; the arrows or the wheel steer.\n"
                    "The camera button changes the view; the round buttons do the level's work.",
                    "Dotyk: przytrzymaj pedały, by jechać; strzałki albo kierownica skręcają.\n"
                    "Przycisk kamery zmienia widok; okrągłe przyciski wykonują pracę poziomu.",
                    "Дотик: тримайте педалі, щоб їхати; стрілки або кермо повертають.\n"
                    "Кнопка камери змінює вигляд; круглі кнопки виконують роботу рівня."),
    # The pause panel's list of keys (KeyHelp), written from the keys in use: each line is one of
    # these with the keys and their actions in its place. No-break spaces (\u00a0) keep each key on
    # one line with what it does.
    "help.lines": ("{0}\n{1}\n{2}", "{0}\n{1}\n{2}", "{0}\n{1}\n{2}"),
    "help.keys": ("Keys:\u00a0  {0}", "Klawisze:\u00a0  {0}", "Клавіші:\u00a0  {0}"),
    "help.controller": ("Controller:\u00a0  {0}", "Pad:\u00a0  {0}", "Геймпад:\u00a0  {0}"),
    "help.drive": ("drive", "jazda", "їзда"),
    "help.sticks": ("RT\u00a0drive   LT\u00a0reverse", "RT\u00a0gaz   LT\u00a0wstecz", "RT\u00a0газ   LT\u00a0назад"),
    "help.menus": ("In\u00a0menus:\u00a0arrows\u00a0or\u00a0Tab\u00a0move   Enter\u00a0or\u00a0Space\u00a0press   Esc\u00a0back",
                   "W\u00a0menu:\u00a0strzałki\u00a0lub\u00a0Tab\u00a0wybór   Enter\u00a0lub\u00a0Spacja\u00a0naciska   Esc\u00a0wstecz",
                   "У\u00a0меню:\u00a0стрілки\u00a0чи\u00a0Tab\u00a0вибір   Enter\u00a0чи\u00a0Пробіл\u00a0натиск   Esc\u00a0назад"),

    # The settings panel.
    "settings.title": ("Settings", "Ustawienia", "Налаштування"),
    "settings.sound": ("Sound", "Dźwięk", "Звук"),
    "settings.wheel": ("Wheel", "Kierownica", "Кермо"),
    "settings.arrows": ("Arrows", "Strzałki", "Стрілки"),
    "settings.music": ("Music", "Muzyka", "Музика"),
    "settings.effects": ("Effects", "Efekty", "Ефекти"),
    "settings.tiltOff": ("Tilt steering: off", "Sterowanie przechyłem: wył.", "Керування нахилом: вимк."),
    "settings.tiltOn": ("Tilt steering: on", "Sterowanie przechyłem: wł.", "Керування нахилом: увімк."),
    "settings.tiltNone": ("Tilt steering: no sensor", "Sterowanie przechyłem: brak czujnika",
                          "Керування нахилом: немає датчика"),
    "settings.graphicsLow": ("Graphics: low", "Grafika: niska", "Графіка: низька"),
    "settings.graphicsMedium": ("Graphics: medium", "Grafika: średnia", "Графіка: середня"),
    "settings.graphicsHigh": ("Graphics: high", "Grafika: wysoka", "Графіка: висока"),
    "settings.language": ("Language: {0}", "Język: {0}", "Мова: {0}"),
    "settings.textSize": ("Text size: {0} %", "Rozmiar tekstu: {0}%", "Розмір тексту: {0}%"),
    "settings.waypointOn": ("Waypoint arrow: on", "Strzałka do celu: wł.", "Стрілка до цілі: увімк."),
    "settings.waypointOff": ("Waypoint arrow: off", "Strzałka do celu: wył.", "Стрілка до цілі: вимк."),
    "settings.close": ("Back to the farm", "Wróć na farmę", "Назад на ферму"),
    "settings.controls": ("Controls", "Sterowanie", "Керування"),
    "settings.steeringWheel": ("Steering: wheel", "Sterowanie: kierownica", "Керування: кермо"),
    "settings.steeringArrows": ("Steering: arrows", "Sterowanie: strzałki", "Керування: стрілки"),
    "settings.steerSensitivity": ("Steering sensitivity: {0} %", "Czułość skrętu: {0}%", "Чутливість керма: {0}%"),
    "settings.tiltSensitivity": ("Tilt sensitivity: {0} %", "Czułość przechyłu: {0}%", "Чутливість нахилу: {0}%"),
    "settings.heldHold": ("Held buttons: hold down", "Przyciski: przytrzymaj", "Кнопки: утримувати"),
    "settings.heldToggle": ("Held buttons: tap on, tap off", "Przyciski: dotknij, by wł. i wył.",
                            "Кнопки: дотик вмик. і вимик."),
    "settings.fullscreenOff": ("Full screen: off", "Pełny ekran: wył.", "Повний екран: вимк."),
    "settings.fullscreenOn": ("Full screen: on", "Pełny ekran: wł.", "Повний екран: увімк."),
    "settings.keys": ("Keys and buttons", "Klawisze i przyciski", "Клавіші та кнопки"),

    # The controls panel and the keys panel, reached from the settings.
    "controls.title": ("Controls", "Sterowanie", "Керування"),
    "keys.title": ("Keys and buttons", "Klawisze i przyciski", "Клавіші та кнопки"),
    "keys.hint": ("Choose an action, then press its new key or controller button (Esc keeps the old one).",
                  "Wybierz czynność i naciśnij jej nowy klawisz lub przycisk pada (Esc zostawia stary).",
                  "Оберіть дію й натисніть нову клавішу чи кнопку геймпада (Esc лишає стару)."),
    "keys.row": ("{0}: {1}", "{0}: {1}", "{0}: {1}"),
    "keys.listening": ("{0}: press a key or button", "{0}: naciśnij klawisz lub przycisk",
                       "{0}: натисніть клавішу чи кнопку"),
    "keys.none": ("none", "brak", "немає"),
    "keys.reset": ("The game's keys", "Klawisze gry", "Клавіші гри"),

    # The actions a player may give keys, as the keys panel and the pause panel name them.
    "action.Drive": ("Forward", "Naprzód", "Вперед"),
    "action.Reverse": ("Reverse", "Wstecz", "Назад"),
    "action.Left": ("Left", "W lewo", "Ліворуч"),
    "action.Right": ("Right", "W prawo", "Праворуч"),
    "action.Brake": ("Brake", "Hamulec", "Гальмо"),
    "action.Run": ("Run on foot", "Bieg pieszo", "Біг пішки"),
    "action.Punch": ("Punch", "Cios", "Удар"),
    "action.Horn": ("Horn", "Klakson", "Сигнал"),
    "action.Camera": ("Camera", "Kamera", "Камера"),
    "action.Pause": ("Pause", "Pauza", "Пауза"),
    "action.Settings": ("Settings", "Ustawienia", "Налаштування"),
    "action.Work": ("Field work", "Praca w polu", "Робота в полі"),
    "action.Tool": ("Saw, pull", "Piła, ciągnięcie", "Пилка, тягнення"),
    "action.Capture": ("Screenshot", "Zrzut ekranu", "Знімок екрана"),

    # Keys and controller buttons by what a player reads on them ("key.plain" is a key that shows
    # its own name: a letter, a digit, F1).
    "key.plain": ("{0}", "{0}", "{0}"),
    "key.pad": ("Pad {0}", "Pad {0}", "Геймпад {0}"),
    "key.keypad": ("Keypad {0}", "Num {0}", "Num {0}"),
    "key.Return": ("Enter", "Enter", "Enter"),
    "key.Escape": ("Esc", "Esc", "Esc"),
    "key.Space": ("Space", "Spacja", "Пробіл"),
    "key.Tab": ("Tab", "Tab", "Tab"),
    "key.Backspace": ("Backspace", "Backspace", "Backspace"),
    "key.CapsLock": ("Caps Lock", "Caps Lock", "Caps Lock"),
    "key.Insert": ("Insert", "Insert", "Insert"),
    "key.Delete": ("Delete", "Delete", "Delete"),
    "key.Home": ("Home", "Home", "Home"),
    "key.End": ("End", "End", "End"),
    "key.PageUp": ("Page Up", "Page Up", "Page Up"),
    "key.PageDown": ("Page Down", "Page Down", "Page Down"),
    "key.UpArrow": ("Up arrow", "Strzałka w górę", "Стрілка вгору"),
    "key.DownArrow": ("Down arrow", "Strzałka w dół", "Стрілка вниз"),
    "key.LeftArrow": ("Left arrow", "Strzałka w lewo", "Стрілка ліворуч"),
    "key.RightArrow": ("Right arrow", "Strzałka w prawo", "Стрілка праворуч"),
    "key.LeftShift": ("Left Shift", "Lewy Shift", "Лівий Shift"),
    "key.RightShift": ("Right Shift", "Prawy Shift", "Правий Shift"),
    "key.LeftControl": ("Left Ctrl", "Lewy Ctrl", "Лівий Ctrl"),
    "key.RightControl": ("Right Ctrl", "Prawy Ctrl", "Правий Ctrl"),
    "key.LeftAlt": ("Left Alt", "Lewy Alt", "Лівий Alt"),
    "key.RightAlt": ("Right Alt", "Prawy Alt", "Правий Alt"),
    "key.PadUp": ("D-pad up", "Krzyżak w górę", "Хрестовина вгору"),
    "key.PadDown": ("D-pad down", "Krzyżak w dół", "Хрестовина вниз"),
    "key.PadLeft": ("D-pad left", "Krzyżak w lewo", "Хрестовина ліворуч"),
    "key.PadRight": ("D-pad right", "Krzyżak w prawo", "Хрестовина праворуч"),

    # The second chance after a crash.
    "crash.title": ("Ouch!", "Auć!", "Ой!"),
    "crash.text": ("Watch a short video to carry on?", "Obejrzeć krótki film, aby grać dalej?",
                   "Переглянути коротке відео, щоб грати далі?"),
    "crash.watch": ("Watch and carry on", "Obejrzyj i graj dalej", "Переглянути й грати далі"),
    "crash.giveUp": ("Give up", "Poddaj się", "Здатися"),

    # The results screen.
    "results.passed": ("Level complete!", "Poziom ukończony!", "Рівень пройдено!"),
    "results.failed": ("Level failed", "Poziom nieudany", "Рівень не пройдено"),
    "results.next": ("Next", "Dalej", "Далі"),
    "results.replay": ("Replay", "Jeszcze raz", "Ще раз"),
    "results.tryAgain": ("Try again", "Spróbuj ponownie", "Спробувати ще"),
    "results.menu": ("Menu", "Menu", "Меню"),
    "results.earnings": ("Earnings", "Zarobek", "Заробіток"),
    "results.time": ("Time {0}", "Czas {0}", "Час {0}"),
    "results.timeAndTarget": ("Time {0}   target {1}", "Czas {0}   cel {1}", "Час {0}   ціль {1}"),
    "results.newBest": ("New best!", "Nowy rekord!", "Новий рекорд!"),
    "results.best": ("Best {0}", "Rekord {0}", "Рекорд {0}"),
    "results.campaign": ("{0} of 30 stars   {1} earned in all", "{0} z 30 gwiazdek   łączny zarobek {1}",
                         "{0} з 30 зірок   усього зароблено {1}"),
    "results.finaleTitle": ("The farm is yours!", "Farma jest twoja!", "Ферма — ваша!"),
    "results.finaleText": ("Every field is worked and every delivery made. Thank you for playing.",
                           "Każde pole obrobione, każda dostawa dowieziona. Dziękujemy za grę.",
                           "Кожне поле оброблено, кожну доставку виконано. Дякуємо за гру."),
    # Why a level failed, on the results screen.
    "fail.notFinished": ("The level was not finished.", "Poziom nie został ukończony.", "Рівень не завершено."),
    "fail.crashed": ("You crashed the vehicle.", "Pojazd się rozbił.", "Ви розбили машину."),
    "fail.outOfFuel": ("You ran out of fuel.", "Skończyło się paliwo.", "Скінчилося пальне."),
    "fail.hazard": ("You hit a hazard.", "Natrafiono na zagrożenie.", "Ви наткнулися на небезпеку."),
    "fail.water": ("You fell in the water.", "Prosto do wody!", "Ви впали у воду."),
    "fail.traffic": ("You were hit by traffic.", "Potrącił cię samochód.", "Вас збила машина."),

    # The test stand-ins for ads, drawn over the game.
    "ad.label": ("Ad", "Reklama", "Реклама"),
    "ad.interstitial": ("Advertisement", "Reklama", "Реклама"),
    "ad.rewardedVideo": ("Rewarded video", "Film z nagrodą", "Відео з винагородою"),
    "ad.video": ("Video advertisement", "Reklama wideo", "Відеореклама"),
    "ad.placeholder": ("A test placeholder ({0})", "Testowa zaślepka ({0})", "Тестова заглушка ({0})"),
    "ad.closeIn": ("You can close this ad in {0} s", "Reklamę można zamknąć za {0} s",
                   "Рекламу можна закрити через {0} с"),
}
