<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pl">
<context>
    <name>TForm2</name>
    <message>
        <source>NOTES:  While screensaver is running, you can press:                                 - F2 - for obtaining the detailed information of news                        - F3 - for obtaining the detailed information of weather</source>
        <translation>UWAGI: Gdy wygaszacz ekranu działa, można nacisnąć:
- F2 - aby zobaczyć szczegóły wiadomości
- F3 - aby zobaczyć szczegóły pogody</translation>
    </message>
    <message>
        <source>Screensaver Configuration</source>
        <translation>Konfiguracja wygaszacza ekranu</translation>
    </message>
    <message>
        <source>Sorvanta</source>
        <translation>Sorvanta</translation>
    </message>
    <message>
        <source>More screensavers</source>
        <translation>Więcej wygaszaczy</translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation>Konfiguracja</translation>
    </message>
    <message>
        <source>Weather</source>
        <translation>Pogoda</translation>
    </message>
    <message>
        <source>RSS News</source>
        <translation>Wiadomości RSS</translation>
    </message>
    <message>
        <source>Proxy</source>
        <translation>Proxy</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Anuluj</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Sorvanta, a free screen saver for Linux desktops</source>
        <translation>Sorvanta, wolny wygaszacz dla Linuksa</translation>
    </message>
    <message>
        <source>Video Brightness:</source>
        <translation>Jasność:</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>Maks</translation>
    </message>
    <message>
        <source>Sound Volume:</source>
        <translation>Głośność:</translation>
    </message>
    <message>
        <source> Gadgets </source>
        <translation> Gadżety </translation>
    </message>
    <message>
        <source>Transparency of background</source>
        <translation>Przezroczyste tło</translation>
    </message>
    <message>
        <source>Show Time</source>
        <translation>Zegar</translation>
    </message>
    <message>
        <source>Show Weather Information</source>
        <translation>Pogoda</translation>
    </message>
    <message>
        <source>Show News Channel</source>
        <translation>Wiadomości</translation>
    </message>
    <message>
        <source>Use HTTP Proxy</source>
        <translation>Użyj proxy HTTP</translation>
    </message>
    <message>
        <source>Setup HTTP Proxy:</source>
        <translation>Ustawienia proxy HTTP:</translation>
    </message>
    <message>
        <source>Proxy Server:</source>
        <translation>Serwer:</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>Please wait...</source>
        <translation>Proszę czekać...</translation>
    </message>
    <message>
        <source>Not Available</source>
        <translation>Niedostępne</translation>
    </message>
    <message>
        <source>User Defined</source>
        <translation>Własny adres</translation>
    </message>
    <message>
        <source>NOTE: If you already have the URL of a RSS feed, you can  type it in the &quot;URL News&quot; field. Or you can choose  any Title News from Category. Direct Internet access is required.</source>
        <translation>UWAGA: Jeśli znasz adres kanału RSS, wpisz go w polu „Adres kanału”. Możesz też wybrać tytuł z kategorii. Wymagany jest bezpośredni dostęp do Internetu.</translation>
    </message>
    <message>
        <source>(no channels)</source>
        <translation>(brak kanałów)</translation>
    </message>
    <message>
        <source>Setup RSS news channel:</source>
        <translation>Ustawienia kanału wiadomości RSS:</translation>
    </message>
    <message>
        <source>Current Title of News:</source>
        <translation>Bieżący tytuł:</translation>
    </message>
    <message>
        <source>Not Available  </source>
        <translation>Niedostępne  </translation>
    </message>
    <message>
        <source>URL News:</source>
        <translation>Adres kanału:</translation>
    </message>
    <message>
        <source>Category:</source>
        <translation>Kategoria:</translation>
    </message>
    <message>
        <source>Title News:</source>
        <translation>Tytuł:</translation>
    </message>
    <message>
        <source>NOTE: For viewing Weather Information  you must have direct Internet  access. If you have firewall in your computer, you must allow access to Internet for this screensaver. Don&apos;t be alarmed: this screensaver does not contain any adware or spyware.</source>
        <translation>UWAGA: Pogoda wymaga bezpośredniego dostępu do Internetu; zezwól na niego temu wygaszaczowi w zaporze. Spokojnie: nie zawiera on reklam ani oprogramowania szpiegującego.</translation>
    </message>
    <message>
        <source>Setup weather information:</source>
        <translation>Ustawienia informacji o pogodzie:</translation>
    </message>
    <message>
        <source>Select a Country:</source>
        <translation>Wybierz kraj:</translation>
    </message>
    <message>
        <source>Select a City:</source>
        <translation>Wybierz miasto:</translation>
    </message>
    <message>
        <source>Units:</source>
        <translation>Jednostki:</translation>
    </message>
    <message>
        <source>Fahrenheit degrees</source>
        <translation>Stopnie Fahrenheita</translation>
    </message>
    <message>
        <source>Celsius degrees</source>
        <translation>Stopnie Celsjusza</translation>
    </message>
    <message>
        <source>Weather data: Open-Meteo.com</source>
        <translation>Dane pogodowe: Open-Meteo.com</translation>
    </message>
    <message>
        <source>Sorvanta banner</source>
        <translation>Baner Sorvanta</translation>
    </message>
    <message>
        <source>A laptop showing the burning hearth</source>
        <translation>Laptop, na którym płonie kominek</translation>
    </message>
    <message>
        <source>Opens the page of further screen savers in the web browser</source>
        <translation>Otwiera w przeglądarce stronę z innymi wygaszaczami</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Ustawienia</translation>
    </message>
    <message>
        <source>Saves the settings and closes the window (Alt+O)</source>
        <translation>Zapisuje ustawienia i zamyka okno (Alt+O)</translation>
    </message>
    <message>
        <source>Closes the window without saving (Alt+C)</source>
        <translation>Zamyka okno bez zapisywania (Alt+C)</translation>
    </message>
    <message>
        <source>Screen brightness while the screen saver runs, up to Max; the arrow keys move it</source>
        <translation>Jasność ekranu podczas działania wygaszacza, do Maks; strzałki ją zmieniają</translation>
    </message>
    <message>
        <source>Volume of the crackling fire while the screen saver runs, up to Max; the arrow keys move it</source>
        <translation>Głośność trzaskającego ognia podczas działania wygaszacza, do Maks; strzałki ją zmieniają</translation>
    </message>
    <message>
        <source>The gadget bar is drawn without its dark background</source>
        <translation>Pasek gadżetów jest rysowany bez ciemnego tła</translation>
    </message>
    <message>
        <source>Weather and news are fetched through the proxy set on the Proxy page</source>
        <translation>Pogoda i wiadomości są pobierane przez proxy ustawione na stronie Proxy</translation>
    </message>
    <message>
        <source>Address of the RSS feed that the news ticker shows</source>
        <translation>Adres kanału RSS wyświetlanego na pasku wiadomości</translation>
    </message>
    <message>
        <source>Host name or address of the HTTP proxy</source>
        <translation>Nazwa lub adres serwera proxy HTTP</translation>
    </message>
    <message>
        <source>Port number of the HTTP proxy</source>
        <translation>Numer portu serwera proxy HTTP</translation>
    </message>
</context>
</TS>
