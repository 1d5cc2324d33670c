<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it">
<context>
    <name>TForm2</name>
    <message>
        <source>NOTES:  While screensaver is running, you can press:                                 - F2 - for obtaining the detailed information of news                        - F3 - for obtaining the detailed information of weather</source>
        <translation>NOTE: Mentre lo screensaver è attivo, si può premere:
- F2 - per i dettagli delle notizie
- F3 - per i dettagli del meteo</translation>
    </message>
    <message>
        <source>Screensaver Configuration</source>
        <translation>Configurazione dello screensaver</translation>
    </message>
    <message>
        <source>Sorvanta</source>
        <translation>Sorvanta</translation>
    </message>
    <message>
        <source>More screensavers</source>
        <translation>Altri screensaver</translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation>Configurazione</translation>
    </message>
    <message>
        <source>Weather</source>
        <translation>Meteo</translation>
    </message>
    <message>
        <source>RSS News</source>
        <translation>Notizie RSS</translation>
    </message>
    <message>
        <source>Proxy</source>
        <translation>Proxy</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Sorvanta, a free screen saver for Linux desktops</source>
        <translation>Sorvanta, screensaver libero per Linux</translation>
    </message>
    <message>
        <source>Video Brightness:</source>
        <translation>Luminosità:</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>Max</translation>
    </message>
    <message>
        <source>Sound Volume:</source>
        <translation>Volume:</translation>
    </message>
    <message>
        <source> Gadgets </source>
        <translation> Elementi </translation>
    </message>
    <message>
        <source>Transparency of background</source>
        <translation>Sfondo trasparente</translation>
    </message>
    <message>
        <source>Show Time</source>
        <translation>Ora</translation>
    </message>
    <message>
        <source>Show Weather Information</source>
        <translation>Meteo</translation>
    </message>
    <message>
        <source>Show News Channel</source>
        <translation>Notizie</translation>
    </message>
    <message>
        <source>Use HTTP Proxy</source>
        <translation>Usa proxy HTTP</translation>
    </message>
    <message>
        <source>Setup HTTP Proxy:</source>
        <translation>Imposta il proxy HTTP:</translation>
    </message>
    <message>
        <source>Proxy Server:</source>
        <translation>Server:</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>Porta</translation>
    </message>
    <message>
        <source>Please wait...</source>
        <translation>Attendere...</translation>
    </message>
    <message>
        <source>Not Available</source>
        <translation>Non disponibile</translation>
    </message>
    <message>
        <source>User Defined</source>
        <translation>Definito dall&apos;utente</translation>
    </message>
    <message>
        <source>NOTE: If you already have the URL of a RSS feed, you can  type it in the &quot;URL News&quot; field. Or you can choose  any Title News from Category. Direct Internet access is required.</source>
        <translation>NOTA: Se conosci già l&apos;indirizzo di un feed RSS, scrivilo nel campo &quot;URL del feed&quot;. Oppure scegli un titolo da una categoria. Serve l&apos;accesso diretto a Internet.</translation>
    </message>
    <message>
        <source>(no channels)</source>
        <translation>(nessun canale)</translation>
    </message>
    <message>
        <source>Setup RSS news channel:</source>
        <translation>Imposta il canale di notizie RSS:</translation>
    </message>
    <message>
        <source>Current Title of News:</source>
        <translation>Titolo attuale:</translation>
    </message>
    <message>
        <source>Not Available  </source>
        <translation>Non disponibile  </translation>
    </message>
    <message>
        <source>URL News:</source>
        <translation>URL del feed:</translation>
    </message>
    <message>
        <source>Category:</source>
        <translation>Categoria:</translation>
    </message>
    <message>
        <source>Title News:</source>
        <translation>Titolo:</translation>
    </message>
    <message>
        <source>NOTE: For viewing Weather Information  you must have direct Internet  access. If you have firewall in your computer, you must allow access to Internet for this screensaver. Don&apos;t be alarmed: this screensaver does not contain any adware or spyware.</source>
        <translation>NOTA: Il meteo richiede l&apos;accesso diretto a Internet; consentilo a questo screensaver nel firewall. Tranquillo: non contiene adware né spyware.</translation>
    </message>
    <message>
        <source>Setup weather information:</source>
        <translation>Imposta le informazioni meteo:</translation>
    </message>
    <message>
        <source>Select a Country:</source>
        <translation>Scegli un paese:</translation>
    </message>
    <message>
        <source>Select a City:</source>
        <translation>Scegli una città:</translation>
    </message>
    <message>
        <source>Units:</source>
        <translation>Unità:</translation>
    </message>
    <message>
        <source>Fahrenheit degrees</source>
        <translation>Gradi Fahrenheit</translation>
    </message>
    <message>
        <source>Celsius degrees</source>
        <translation>Gradi Celsius</translation>
    </message>
    <message>
        <source>Weather data: Open-Meteo.com</source>
        <translation>Dati meteo: Open-Meteo.com</translation>
    </message>
    <message>
        <source>Sorvanta banner</source>
        <translation>Banner di Sorvanta</translation>
    </message>
    <message>
        <source>A laptop showing the burning hearth</source>
        <translation>Un portatile che mostra il caminetto acceso</translation>
    </message>
    <message>
        <source>Opens the page of further screen savers in the web browser</source>
        <translation>Apre nel browser la pagina di altri screensaver</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Impostazioni</translation>
    </message>
    <message>
        <source>Saves the settings and closes the window (Alt+O)</source>
        <translation>Salva le impostazioni e chiude la finestra (Alt+O)</translation>
    </message>
    <message>
        <source>Closes the window without saving (Alt+C)</source>
        <translation>Chiude la finestra senza salvare (Alt+C)</translation>
    </message>
    <message>
        <source>Screen brightness while the screen saver runs, up to Max; the arrow keys move it</source>
        <translation>Luminosità dello schermo con lo screensaver attivo, fino a Max; le frecce la spostano</translation>
    </message>
    <message>
        <source>Volume of the crackling fire while the screen saver runs, up to Max; the arrow keys move it</source>
        <translation>Volume del fuoco scoppiettante con lo screensaver attivo, fino a Max; le frecce lo spostano</translation>
    </message>
    <message>
        <source>The gadget bar is drawn without its dark background</source>
        <translation>La barra degli elementi è disegnata senza il suo sfondo scuro</translation>
    </message>
    <message>
        <source>Weather and news are fetched through the proxy set on the Proxy page</source>
        <translation>Meteo e notizie passano per il proxy impostato nella pagina Proxy</translation>
    </message>
    <message>
        <source>Address of the RSS feed that the news ticker shows</source>
        <translation>Indirizzo del feed RSS mostrato dalla barra delle notizie</translation>
    </message>
    <message>
        <source>Host name or address of the HTTP proxy</source>
        <translation>Nome o indirizzo del proxy HTTP</translation>
    </message>
    <message>
        <source>Port number of the HTTP proxy</source>
        <translation>Numero di porta del proxy HTTP</translation>
    </message>
</context>
</TS>
