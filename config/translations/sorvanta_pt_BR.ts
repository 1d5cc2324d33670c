<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR">
<context>
    <name>TForm2</name>
    <message>
        <source>NOTES:  While screensaver is running, you can press:                                 - F2 - for obtaining the detailed information of news                        - F3 - for obtaining the detailed information of weather</source>
        <translation>NOTAS: Com a proteção de tela ativa, você pode pressionar:
- F2 - para ver as notícias em detalhe
- F3 - para ver o clima em detalhe</translation>
    </message>
    <message>
        <source>Screensaver Configuration</source>
        <translation>Configuração da proteção de tela</translation>
    </message>
    <message>
        <source>Sorvanta</source>
        <translation>Sorvanta</translation>
    </message>
    <message>
        <source>More screensavers</source>
        <translation>Mais proteções de tela</translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation>Configuração</translation>
    </message>
    <message>
        <source>Weather</source>
        <translation>Clima</translation>
    </message>
    <message>
        <source>RSS News</source>
        <translation>Notícias RSS</translation>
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
        <translation>OK</translation>
    </message>
    <message>
        <source>Sorvanta, a free screen saver for Linux desktops</source>
        <translation>Sorvanta, proteção de tela livre para Linux</translation>
    </message>
    <message>
        <source>Video Brightness:</source>
        <translation>Brilho:</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>Máx</translation>
    </message>
    <message>
        <source>Sound Volume:</source>
        <translation>Volume:</translation>
    </message>
    <message>
        <source> Gadgets </source>
        <translation> Itens </translation>
    </message>
    <message>
        <source>Transparency of background</source>
        <translation>Fundo transparente</translation>
    </message>
    <message>
        <source>Show Time</source>
        <translation>Hora</translation>
    </message>
    <message>
        <source>Show Weather Information</source>
        <translation>Clima</translation>
    </message>
    <message>
        <source>Show News Channel</source>
        <translation>Notícias</translation>
    </message>
    <message>
        <source>Use HTTP Proxy</source>
        <translation>Usar proxy HTTP</translation>
    </message>
    <message>
        <source>Setup HTTP Proxy:</source>
        <translation>Configurar o proxy HTTP:</translation>
    </message>
    <message>
        <source>Proxy Server:</source>
        <translation>Servidor:</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>Porta</translation>
    </message>
    <message>
        <source>Please wait...</source>
        <translation>Aguarde...</translation>
    </message>
    <message>
        <source>Not Available</source>
        <translation>Indisponível</translation>
    </message>
    <message>
        <source>User Defined</source>
        <translation>Definido pelo usuário</translation>
    </message>
    <message>
        <source>NOTE: If you already have the URL of a RSS feed, you can  type it in the &quot;URL News&quot; field. Or you can choose  any Title News from Category. Direct Internet access is required.</source>
        <translation>NOTA: Se você já tem o endereço de um feed RSS, digite-o no campo &quot;URL do feed&quot;. Ou escolha um título de uma categoria. É preciso acesso direto à Internet.</translation>
    </message>
    <message>
        <source>(no channels)</source>
        <translation>(nenhum canal)</translation>
    </message>
    <message>
        <source>Setup RSS news channel:</source>
        <translation>Configurar o canal de notícias RSS:</translation>
    </message>
    <message>
        <source>Current Title of News:</source>
        <translation>Título atual:</translation>
    </message>
    <message>
        <source>Not Available  </source>
        <translation>Indisponível  </translation>
    </message>
    <message>
        <source>URL News:</source>
        <translation>URL do feed:</translation>
    </message>
    <message>
        <source>Category:</source>
        <translation>Categoria:</translation>
    </message>
    <message>
        <source>Title News:</source>
        <translation>Título:</translation>
    </message>
    <message>
        <source>NOTE: For viewing Weather Information  you must have direct Internet  access. If you have firewall in your computer, you must allow access to Internet for this screensaver. Don&apos;t be alarmed: this screensaver does not contain any adware or spyware.</source>
        <translation>NOTA: O clima precisa de acesso direto à Internet; libere-o para esta proteção de tela no seu firewall. Fique tranquilo: ela não contém adware nem spyware.</translation>
    </message>
    <message>
        <source>Setup weather information:</source>
        <translation>Configurar as informações do clima:</translation>
    </message>
    <message>
        <source>Select a Country:</source>
        <translation>Escolha um país:</translation>
    </message>
    <message>
        <source>Select a City:</source>
        <translation>Escolha uma cidade:</translation>
    </message>
    <message>
        <source>Units:</source>
        <translation>Unidades:</translation>
    </message>
    <message>
        <source>Fahrenheit degrees</source>
        <translation>Graus Fahrenheit</translation>
    </message>
    <message>
        <source>Celsius degrees</source>
        <translation>Graus Celsius</translation>
    </message>
    <message>
        <source>Weather data: Open-Meteo.com</source>
        <translation>Dados do clima: Open-Meteo.com</translation>
    </message>
    <message>
        <source>Sorvanta banner</source>
        <translation>Banner do Sorvanta</translation>
    </message>
    <message>
        <source>A laptop showing the burning hearth</source>
        <translation>Um notebook que mostra a lareira acesa</translation>
    </message>
    <message>
        <source>Opens the page of further screen savers in the web browser</source>
        <translation>Abre no navegador a página de mais proteções de tela</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Configurações</translation>
    </message>
    <message>
        <source>Saves the settings and closes the window (Alt+O)</source>
        <translation>Salva as configurações e fecha a janela (Alt+O)</translation>
    </message>
    <message>
        <source>Closes the window without saving (Alt+C)</source>
        <translation>Fecha a janela sem salvar (Alt+C)</translation>
    </message>
    <message>
        <source>Screen brightness while the screen saver runs, up to Max; the arrow keys move it</source>
        <translation>Brilho da tela com a proteção de tela ativa, até Máx; as setas o movem</translation>
    </message>
    <message>
        <source>Volume of the crackling fire while the screen saver runs, up to Max; the arrow keys move it</source>
        <translation>Volume do fogo crepitante com a proteção de tela ativa, até Máx; as setas o movem</translation>
    </message>
    <message>
        <source>The gadget bar is drawn without its dark background</source>
        <translation>A barra de itens é desenhada sem o seu fundo escuro</translation>
    </message>
    <message>
        <source>Weather and news are fetched through the proxy set on the Proxy page</source>
        <translation>Clima e notícias são obtidos pelo proxy definido na página Proxy</translation>
    </message>
    <message>
        <source>Address of the RSS feed that the news ticker shows</source>
        <translation>Endereço do feed RSS mostrado pela faixa de notícias</translation>
    </message>
    <message>
        <source>Host name or address of the HTTP proxy</source>
        <translation>Nome ou endereço do proxy HTTP</translation>
    </message>
    <message>
        <source>Port number of the HTTP proxy</source>
        <translation>Número da porta do proxy HTTP</translation>
    </message>
</context>
</TS>
