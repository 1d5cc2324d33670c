<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>TForm2</name>
    <message>
        <source>NOTES:  While screensaver is running, you can press:                                 - F2 - for obtaining the detailed information of news                        - F3 - for obtaining the detailed information of weather</source>
        <translation>NOTAS: Con el salvapantallas en marcha, puede pulsar:
- F2 - para ver las noticias en detalle
- F3 - para ver el tiempo en detalle</translation>
    </message>
    <message>
        <source>Screensaver Configuration</source>
        <translation>Configuración del salvapantallas</translation>
    </message>
    <message>
        <source>Sorvanta</source>
        <translation>Sorvanta</translation>
    </message>
    <message>
        <source>More screensavers</source>
        <translation>Más salvapantallas</translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation>Configuración</translation>
    </message>
    <message>
        <source>Weather</source>
        <translation>Tiempo</translation>
    </message>
    <message>
        <source>RSS News</source>
        <translation>Noticias RSS</translation>
    </message>
    <message>
        <source>Proxy</source>
        <translation>Proxy</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
    <message>
        <source>Sorvanta, a free screen saver for Linux desktops</source>
        <translation>Sorvanta, salvapantallas libre para Linux</translation>
    </message>
    <message>
        <source>Video Brightness:</source>
        <translation>Brillo:</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>Máx</translation>
    </message>
    <message>
        <source>Sound Volume:</source>
        <translation>Volumen:</translation>
    </message>
    <message>
        <source> Gadgets </source>
        <translation> Elementos </translation>
    </message>
    <message>
        <source>Transparency of background</source>
        <translation>Fondo transparente</translation>
    </message>
    <message>
        <source>Show Time</source>
        <translation>Hora</translation>
    </message>
    <message>
        <source>Show Weather Information</source>
        <translation>Tiempo</translation>
    </message>
    <message>
        <source>Show News Channel</source>
        <translation>Noticias</translation>
    </message>
    <message>
        <source>Use HTTP Proxy</source>
        <translation>Usar proxy HTTP</translation>
    </message>
    <message>
        <source>Setup HTTP Proxy:</source>
        <translation>Configurar el proxy HTTP:</translation>
    </message>
    <message>
        <source>Proxy Server:</source>
        <translation>Servidor:</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>Pto.:</translation>
    </message>
    <message>
        <source>Please wait...</source>
        <translation>Espere, por favor...</translation>
    </message>
    <message>
        <source>Not Available</source>
        <translation>No disponible</translation>
    </message>
    <message>
        <source>User Defined</source>
        <translation>Definido por el usuario</translation>
    </message>
    <message>
        <source>NOTE: If you already have the URL of a RSS feed, you can  type it in the &quot;URL News&quot; field. Or you can choose  any Title News from Category. Direct Internet access is required.</source>
        <translation>NOTA: Si ya conoce la dirección de un canal RSS, escríbala en el campo «URL del canal». O elija un título de una categoría. Se necesita acceso directo a Internet.</translation>
    </message>
    <message>
        <source>(no channels)</source>
        <translation>(sin canales)</translation>
    </message>
    <message>
        <source>Setup RSS news channel:</source>
        <translation>Configurar el canal de noticias RSS:</translation>
    </message>
    <message>
        <source>Current Title of News:</source>
        <translation>Título actual:</translation>
    </message>
    <message>
        <source>Not Available  </source>
        <translation>No disponible  </translation>
    </message>
    <message>
        <source>URL News:</source>
        <translation>URL del canal:</translation>
    </message>
    <message>
        <source>Category:</source>
        <translation>Categoría:</translation>
    </message>
    <message>
        <source>Title News:</source>
        <translation>Título:</translation>
    </message>
    <message>
        <source>NOTE: For viewing Weather Information  you must have direct Internet  access. If you have firewall in your computer, you must allow access to Internet for this screensaver. Don&apos;t be alarmed: this screensaver does not contain any adware or spyware.</source>
        <translation>NOTA: El tiempo necesita acceso directo a Internet; permítalo a este salvapantallas en su cortafuegos. Tranquilo: no contiene publicidad ni programas espía.</translation>
    </message>
    <message>
        <source>Setup weather information:</source>
        <translation>Configurar la información del tiempo:</translation>
    </message>
    <message>
        <source>Select a Country:</source>
        <translation>Elija un país:</translation>
    </message>
    <message>
        <source>Select a City:</source>
        <translation>Elija una ciudad:</translation>
    </message>
    <message>
        <source>Units:</source>
        <translation>Unidades:</translation>
    </message>
    <message>
        <source>Fahrenheit degrees</source>
        <translation>Grados Fahrenheit</translation>
    </message>
    <message>
        <source>Celsius degrees</source>
        <translation>Grados Celsius</translation>
    </message>
    <message>
        <source>Weather data: Open-Meteo.com</source>
        <translation>Datos del tiempo: Open-Meteo.com</translation>
    </message>
    <message>
        <source>Sorvanta banner</source>
        <translation>Cartel de Sorvanta</translation>
    </message>
    <message>
        <source>A laptop showing the burning hearth</source>
        <translation>Un portátil que muestra la chimenea encendida</translation>
    </message>
    <message>
        <source>Opens the page of further screen savers in the web browser</source>
        <translation>Abre la página de más salvapantallas en el navegador</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Ajustes</translation>
    </message>
    <message>
        <source>Saves the settings and closes the window (Alt+O)</source>
        <translation>Guarda los ajustes y cierra la ventana (Alt+O)</translation>
    </message>
    <message>
        <source>Closes the window without saving (Alt+C)</source>
        <translation>Cierra la ventana sin guardar (Alt+C)</translation>
    </message>
    <message>
        <source>Screen brightness while the screen saver runs, up to Max; the arrow keys move it</source>
        <translation>Brillo de la pantalla con el salvapantallas en marcha, hasta Máx; las flechas lo mueven</translation>
    </message>
    <message>
        <source>Volume of the crackling fire while the screen saver runs, up to Max; the arrow keys move it</source>
        <translation>Volumen del fuego crepitante con el salvapantallas en marcha, hasta Máx; las flechas lo mueven</translation>
    </message>
    <message>
        <source>The gadget bar is drawn without its dark background</source>
        <translation>La barra de elementos se dibuja sin su fondo oscuro</translation>
    </message>
    <message>
        <source>Weather and news are fetched through the proxy set on the Proxy page</source>
        <translation>El tiempo y las noticias se obtienen a través del proxy de la página Proxy</translation>
    </message>
    <message>
        <source>Address of the RSS feed that the news ticker shows</source>
        <translation>Dirección del canal RSS que muestra la cinta de noticias</translation>
    </message>
    <message>
        <source>Host name or address of the HTTP proxy</source>
        <translation>Nombre o dirección del proxy HTTP</translation>
    </message>
    <message>
        <source>Port number of the HTTP proxy</source>
        <translation>Número de puerto del proxy HTTP</translation>
    </message>
</context>
</TS>
