<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>TForm2</name>
    <message>
        <source>NOTES:  While screensaver is running, you can press:                                 - F2 - for obtaining the detailed information of news                        - F3 - for obtaining the detailed information of weather</source>
        <translation>HINWEISE: Während der Schoner läuft, drücken Sie:
- F2 - für ausführliche Nachrichten
- F3 - für das ausführliche Wetter</translation>
    </message>
    <message>
        <source>Screensaver Configuration</source>
        <translation>Bildschirmschoner-Einstellungen</translation>
    </message>
    <message>
        <source>Sorvanta</source>
        <translation>Sorvanta</translation>
    </message>
    <message>
        <source>More screensavers</source>
        <translation>Weitere Bildschirmschoner</translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Weather</source>
        <translation>Wetter</translation>
    </message>
    <message>
        <source>RSS News</source>
        <translation>RSS-News</translation>
    </message>
    <message>
        <source>Proxy</source>
        <translation>Proxy</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbruch</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Sorvanta, a free screen saver for Linux desktops</source>
        <translation>Sorvanta, freier Bildschirmschoner für Linux</translation>
    </message>
    <message>
        <source>Video Brightness:</source>
        <translation>Helligkeit:</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>Max</translation>
    </message>
    <message>
        <source>Sound Volume:</source>
        <translation>Lautstärke:</translation>
    </message>
    <message>
        <source> Gadgets </source>
        <translation> Anzeigen </translation>
    </message>
    <message>
        <source>Transparency of background</source>
        <translation>Hintergrund transparent</translation>
    </message>
    <message>
        <source>Show Time</source>
        <translation>Uhrzeit</translation>
    </message>
    <message>
        <source>Show Weather Information</source>
        <translation>Wetter</translation>
    </message>
    <message>
        <source>Show News Channel</source>
        <translation>Nachrichten</translation>
    </message>
    <message>
        <source>Use HTTP Proxy</source>
        <translation>HTTP-Proxy nutzen</translation>
    </message>
    <message>
        <source>Setup HTTP Proxy:</source>
        <translation>HTTP-Proxy einrichten:</translation>
    </message>
    <message>
        <source>Proxy Server:</source>
        <translation>Server:</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>Please wait...</source>
        <translation>Bitte warten...</translation>
    </message>
    <message>
        <source>Not Available</source>
        <translation>Nicht verfügbar</translation>
    </message>
    <message>
        <source>User Defined</source>
        <translation>Eigene Adresse</translation>
    </message>
    <message>
        <source>NOTE: If you already have the URL of a RSS feed, you can  type it in the &quot;URL News&quot; field. Or you can choose  any Title News from Category. Direct Internet access is required.</source>
        <translation>HINWEIS: Kennen Sie die Adresse eines RSS-Feeds, tragen Sie sie unter „Feed-URL“ ein. Oder wählen Sie einen Titel aus einer Kategorie. Direkter Internetzugang ist nötig.</translation>
    </message>
    <message>
        <source>(no channels)</source>
        <translation>(keine Kanäle)</translation>
    </message>
    <message>
        <source>Setup RSS news channel:</source>
        <translation>RSS-Nachrichtenkanal einrichten:</translation>
    </message>
    <message>
        <source>Current Title of News:</source>
        <translation>Aktueller Titel:</translation>
    </message>
    <message>
        <source>Not Available  </source>
        <translation>Nicht verfügbar  </translation>
    </message>
    <message>
        <source>URL News:</source>
        <translation>Feed-URL:</translation>
    </message>
    <message>
        <source>Category:</source>
        <translation>Kategorie:</translation>
    </message>
    <message>
        <source>Title News:</source>
        <translation>Titel:</translation>
    </message>
    <message>
        <source>NOTE: For viewing Weather Information  you must have direct Internet  access. If you have firewall in your computer, you must allow access to Internet for this screensaver. Don&apos;t be alarmed: this screensaver does not contain any adware or spyware.</source>
        <translation>HINWEIS: Wetterdaten brauchen direkten Internetzugang; erlauben Sie ihn diesem Bildschirmschoner in Ihrer Firewall. Keine Sorge: Er enthält weder Adware noch Spyware.</translation>
    </message>
    <message>
        <source>Setup weather information:</source>
        <translation>Wetterinformationen einrichten:</translation>
    </message>
    <message>
        <source>Select a Country:</source>
        <translation>Land auswählen:</translation>
    </message>
    <message>
        <source>Select a City:</source>
        <translation>Stadt auswählen:</translation>
    </message>
    <message>
        <source>Units:</source>
        <translation>Einheit:</translation>
    </message>
    <message>
        <source>Fahrenheit degrees</source>
        <translation>Grad Fahrenheit</translation>
    </message>
    <message>
        <source>Celsius degrees</source>
        <translation>Grad Celsius</translation>
    </message>
    <message>
        <source>Weather data: Open-Meteo.com</source>
        <translation>Wetterdaten: Open-Meteo.com</translation>
    </message>
    <message>
        <source>Sorvanta banner</source>
        <translation>Sorvanta-Banner</translation>
    </message>
    <message>
        <source>A laptop showing the burning hearth</source>
        <translation>Ein Laptop, der das brennende Kaminfeuer zeigt</translation>
    </message>
    <message>
        <source>Opens the page of further screen savers in the web browser</source>
        <translation>Öffnet die Seite mit weiteren Bildschirmschonern im Webbrowser</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Saves the settings and closes the window (Alt+O)</source>
        <translation>Speichert die Einstellungen und schließt das Fenster (Alt+O)</translation>
    </message>
    <message>
        <source>Closes the window without saving (Alt+C)</source>
        <translation>Schließt das Fenster, ohne zu speichern (Alt+C)</translation>
    </message>
    <message>
        <source>Screen brightness while the screen saver runs, up to Max; the arrow keys move it</source>
        <translation>Bildschirmhelligkeit während der Bildschirmschoner läuft, bis Max; die Pfeiltasten verschieben sie</translation>
    </message>
    <message>
        <source>Volume of the crackling fire while the screen saver runs, up to Max; the arrow keys move it</source>
        <translation>Lautstärke des knisternden Feuers während der Bildschirmschoner läuft, bis Max; die Pfeiltasten verschieben sie</translation>
    </message>
    <message>
        <source>The gadget bar is drawn without its dark background</source>
        <translation>Die Leiste der Anzeigen wird ohne ihren dunklen Hintergrund gezeichnet</translation>
    </message>
    <message>
        <source>Weather and news are fetched through the proxy set on the Proxy page</source>
        <translation>Wetter und Nachrichten werden über den auf der Seite Proxy eingestellten Proxy geholt</translation>
    </message>
    <message>
        <source>Address of the RSS feed that the news ticker shows</source>
        <translation>Adresse des RSS-Feeds, den der Nachrichtenticker zeigt</translation>
    </message>
    <message>
        <source>Host name or address of the HTTP proxy</source>
        <translation>Hostname oder Adresse des HTTP-Proxys</translation>
    </message>
    <message>
        <source>Port number of the HTTP proxy</source>
        <translation>Portnummer des HTTP-Proxys</translation>
    </message>
</context>
</TS>
