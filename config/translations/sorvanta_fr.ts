<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>TForm2</name>
    <message>
        <source>NOTES:  While screensaver is running, you can press:                                 - F2 - for obtaining the detailed information of news                        - F3 - for obtaining the detailed information of weather</source>
        <translation>REMARQUES : pendant l&apos;économiseur d&apos;écran, appuyez sur :
- F2 - pour le détail des actualités
- F3 - pour le détail de la météo</translation>
    </message>
    <message>
        <source>Screensaver Configuration</source>
        <translation>Configuration de l&apos;économiseur d&apos;écran</translation>
    </message>
    <message>
        <source>Sorvanta</source>
        <translation>Sorvanta</translation>
    </message>
    <message>
        <source>More screensavers</source>
        <translation>Autres économiseurs</translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation>Configuration</translation>
    </message>
    <message>
        <source>Weather</source>
        <translation>Météo</translation>
    </message>
    <message>
        <source>RSS News</source>
        <translation>Actualités RSS</translation>
    </message>
    <message>
        <source>Proxy</source>
        <translation>Proxy</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Sorvanta, a free screen saver for Linux desktops</source>
        <translation>Sorvanta, économiseur libre pour Linux</translation>
    </message>
    <message>
        <source>Video Brightness:</source>
        <translation>Luminosité :</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>Max</translation>
    </message>
    <message>
        <source>Sound Volume:</source>
        <translation>Volume :</translation>
    </message>
    <message>
        <source> Gadgets </source>
        <translation> Gadgets </translation>
    </message>
    <message>
        <source>Transparency of background</source>
        <translation>Fond transparent</translation>
    </message>
    <message>
        <source>Show Time</source>
        <translation>Heure</translation>
    </message>
    <message>
        <source>Show Weather Information</source>
        <translation>Météo</translation>
    </message>
    <message>
        <source>Show News Channel</source>
        <translation>Actualités</translation>
    </message>
    <message>
        <source>Use HTTP Proxy</source>
        <translation>Proxy HTTP</translation>
    </message>
    <message>
        <source>Setup HTTP Proxy:</source>
        <translation>Configurer le proxy HTTP :</translation>
    </message>
    <message>
        <source>Proxy Server:</source>
        <translation>Serveur :</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>Port :</translation>
    </message>
    <message>
        <source>Please wait...</source>
        <translation>Veuillez patienter...</translation>
    </message>
    <message>
        <source>Not Available</source>
        <translation>Non disponible</translation>
    </message>
    <message>
        <source>User Defined</source>
        <translation>Défini par l&apos;utilisateur</translation>
    </message>
    <message>
        <source>NOTE: If you already have the URL of a RSS feed, you can  type it in the &quot;URL News&quot; field. Or you can choose  any Title News from Category. Direct Internet access is required.</source>
        <translation>REMARQUE : si vous connaissez l&apos;adresse d&apos;un flux RSS, saisissez-la dans le champ « URL du flux ». Sinon, choisissez un titre dans une catégorie. Un accès direct à Internet est requis.</translation>
    </message>
    <message>
        <source>(no channels)</source>
        <translation>(aucune chaîne)</translation>
    </message>
    <message>
        <source>Setup RSS news channel:</source>
        <translation>Configurer la chaîne d&apos;actualités RSS :</translation>
    </message>
    <message>
        <source>Current Title of News:</source>
        <translation>Titre actuel :</translation>
    </message>
    <message>
        <source>Not Available  </source>
        <translation>Non disponible  </translation>
    </message>
    <message>
        <source>URL News:</source>
        <translation>URL du flux :</translation>
    </message>
    <message>
        <source>Category:</source>
        <translation>Catégorie :</translation>
    </message>
    <message>
        <source>Title News:</source>
        <translation>Titre :</translation>
    </message>
    <message>
        <source>NOTE: For viewing Weather Information  you must have direct Internet  access. If you have firewall in your computer, you must allow access to Internet for this screensaver. Don&apos;t be alarmed: this screensaver does not contain any adware or spyware.</source>
        <translation>REMARQUE : la météo demande un accès direct à Internet ; autorisez-le pour cet économiseur dans votre pare-feu. Rassurez-vous : il ne contient ni publiciel ni logiciel espion.</translation>
    </message>
    <message>
        <source>Setup weather information:</source>
        <translation>Configurer la météo :</translation>
    </message>
    <message>
        <source>Select a Country:</source>
        <translation>Choisissez un pays :</translation>
    </message>
    <message>
        <source>Select a City:</source>
        <translation>Choisissez une ville :</translation>
    </message>
    <message>
        <source>Units:</source>
        <translation>Unités :</translation>
    </message>
    <message>
        <source>Fahrenheit degrees</source>
        <translation>Degrés Fahrenheit</translation>
    </message>
    <message>
        <source>Celsius degrees</source>
        <translation>Degrés Celsius</translation>
    </message>
    <message>
        <source>Weather data: Open-Meteo.com</source>
        <translation>Données météo : Open-Meteo.com</translation>
    </message>
    <message>
        <source>Sorvanta banner</source>
        <translation>Bannière Sorvanta</translation>
    </message>
    <message>
        <source>A laptop showing the burning hearth</source>
        <translation>Un ordinateur portable qui montre le feu de cheminée</translation>
    </message>
    <message>
        <source>Opens the page of further screen savers in the web browser</source>
        <translation>Ouvre la page d&apos;autres économiseurs d&apos;écran dans le navigateur</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Réglages</translation>
    </message>
    <message>
        <source>Saves the settings and closes the window (Alt+O)</source>
        <translation>Enregistre les réglages et ferme la fenêtre (Alt+O)</translation>
    </message>
    <message>
        <source>Closes the window without saving (Alt+C)</source>
        <translation>Ferme la fenêtre sans enregistrer (Alt+C)</translation>
    </message>
    <message>
        <source>Screen brightness while the screen saver runs, up to Max; the arrow keys move it</source>
        <translation>Luminosité de l&apos;écran pendant l&apos;économiseur, jusqu&apos;à Max ; les flèches la déplacent</translation>
    </message>
    <message>
        <source>Volume of the crackling fire while the screen saver runs, up to Max; the arrow keys move it</source>
        <translation>Volume du feu qui crépite pendant l&apos;économiseur, jusqu&apos;à Max ; les flèches le déplacent</translation>
    </message>
    <message>
        <source>The gadget bar is drawn without its dark background</source>
        <translation>La barre des gadgets est dessinée sans son fond sombre</translation>
    </message>
    <message>
        <source>Weather and news are fetched through the proxy set on the Proxy page</source>
        <translation>La météo et les actualités passent par le proxy réglé sur la page Proxy</translation>
    </message>
    <message>
        <source>Address of the RSS feed that the news ticker shows</source>
        <translation>Adresse du flux RSS affiché par le bandeau d&apos;actualités</translation>
    </message>
    <message>
        <source>Host name or address of the HTTP proxy</source>
        <translation>Nom d&apos;hôte ou adresse du proxy HTTP</translation>
    </message>
    <message>
        <source>Port number of the HTTP proxy</source>
        <translation>Numéro de port du proxy HTTP</translation>
    </message>
</context>
</TS>
