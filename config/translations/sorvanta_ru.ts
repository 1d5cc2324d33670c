<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru">
<context>
    <name>TForm2</name>
    <message>
        <source>NOTES:  While screensaver is running, you can press:                                 - F2 - for obtaining the detailed information of news                        - F3 - for obtaining the detailed information of weather</source>
        <translation>ПРИМЕЧАНИЯ: во время работы заставки можно нажать:
- F2 - подробности новостей
- F3 - подробный прогноз погоды</translation>
    </message>
    <message>
        <source>Screensaver Configuration</source>
        <translation>Настройка заставки</translation>
    </message>
    <message>
        <source>Sorvanta</source>
        <translation>Sorvanta</translation>
    </message>
    <message>
        <source>More screensavers</source>
        <translation>Другие заставки</translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation>Настройка</translation>
    </message>
    <message>
        <source>Weather</source>
        <translation>Погода</translation>
    </message>
    <message>
        <source>RSS News</source>
        <translation>Новости RSS</translation>
    </message>
    <message>
        <source>Proxy</source>
        <translation>Прокси</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Sorvanta, a free screen saver for Linux desktops</source>
        <translation>Sorvanta, свободная заставка для Linux</translation>
    </message>
    <message>
        <source>Video Brightness:</source>
        <translation>Яркость:</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>Макс</translation>
    </message>
    <message>
        <source>Sound Volume:</source>
        <translation>Громкость:</translation>
    </message>
    <message>
        <source> Gadgets </source>
        <translation> Виджеты </translation>
    </message>
    <message>
        <source>Transparency of background</source>
        <translation>Прозрачный фон</translation>
    </message>
    <message>
        <source>Show Time</source>
        <translation>Время</translation>
    </message>
    <message>
        <source>Show Weather Information</source>
        <translation>Погода</translation>
    </message>
    <message>
        <source>Show News Channel</source>
        <translation>Новости</translation>
    </message>
    <message>
        <source>Use HTTP Proxy</source>
        <translation>HTTP-прокси</translation>
    </message>
    <message>
        <source>Setup HTTP Proxy:</source>
        <translation>Настройка HTTP-прокси:</translation>
    </message>
    <message>
        <source>Proxy Server:</source>
        <translation>Сервер:</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>Порт</translation>
    </message>
    <message>
        <source>Please wait...</source>
        <translation>Подождите...</translation>
    </message>
    <message>
        <source>Not Available</source>
        <translation>Недоступно</translation>
    </message>
    <message>
        <source>User Defined</source>
        <translation>Свой адрес</translation>
    </message>
    <message>
        <source>NOTE: If you already have the URL of a RSS feed, you can  type it in the &quot;URL News&quot; field. Or you can choose  any Title News from Category. Direct Internet access is required.</source>
        <translation>ПРИМЕЧАНИЕ: если вы знаете адрес RSS-ленты, введите его в поле «Адрес ленты». Или выберите название из категории. Нужен прямой доступ в Интернет.</translation>
    </message>
    <message>
        <source>(no channels)</source>
        <translation>(нет каналов)</translation>
    </message>
    <message>
        <source>Setup RSS news channel:</source>
        <translation>Настройка канала новостей RSS:</translation>
    </message>
    <message>
        <source>Current Title of News:</source>
        <translation>Текущее название:</translation>
    </message>
    <message>
        <source>Not Available  </source>
        <translation>Недоступно  </translation>
    </message>
    <message>
        <source>URL News:</source>
        <translation>Адрес ленты:</translation>
    </message>
    <message>
        <source>Category:</source>
        <translation>Категория:</translation>
    </message>
    <message>
        <source>Title News:</source>
        <translation>Название:</translation>
    </message>
    <message>
        <source>NOTE: For viewing Weather Information  you must have direct Internet  access. If you have firewall in your computer, you must allow access to Internet for this screensaver. Don&apos;t be alarmed: this screensaver does not contain any adware or spyware.</source>
        <translation>ПРИМЕЧАНИЕ: для погоды нужен прямой доступ в Интернет; разрешите его этой заставке в брандмауэре. Не волнуйтесь: в ней нет рекламы и шпионских программ.</translation>
    </message>
    <message>
        <source>Setup weather information:</source>
        <translation>Настройка сведений о погоде:</translation>
    </message>
    <message>
        <source>Select a Country:</source>
        <translation>Выберите страну:</translation>
    </message>
    <message>
        <source>Select a City:</source>
        <translation>Выберите город:</translation>
    </message>
    <message>
        <source>Units:</source>
        <translation>Единицы:</translation>
    </message>
    <message>
        <source>Fahrenheit degrees</source>
        <translation>Градусы Фаренгейта</translation>
    </message>
    <message>
        <source>Celsius degrees</source>
        <translation>Градусы Цельсия</translation>
    </message>
    <message>
        <source>Weather data: Open-Meteo.com</source>
        <translation>Данные о погоде: Open-Meteo.com</translation>
    </message>
    <message>
        <source>Sorvanta banner</source>
        <translation>Баннер Sorvanta</translation>
    </message>
    <message>
        <source>A laptop showing the burning hearth</source>
        <translation>Ноутбук, на котором горит камин</translation>
    </message>
    <message>
        <source>Opens the page of further screen savers in the web browser</source>
        <translation>Открывает в браузере страницу других заставок</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Настройки</translation>
    </message>
    <message>
        <source>Saves the settings and closes the window (Alt+O)</source>
        <translation>Сохраняет настройки и закрывает окно (Alt+O)</translation>
    </message>
    <message>
        <source>Closes the window without saving (Alt+C)</source>
        <translation>Закрывает окно без сохранения (Alt+C)</translation>
    </message>
    <message>
        <source>Screen brightness while the screen saver runs, up to Max; the arrow keys move it</source>
        <translation>Яркость экрана во время заставки, до «Макс»; стрелки передвигают её</translation>
    </message>
    <message>
        <source>Volume of the crackling fire while the screen saver runs, up to Max; the arrow keys move it</source>
        <translation>Громкость треска огня во время заставки, до «Макс»; стрелки передвигают её</translation>
    </message>
    <message>
        <source>The gadget bar is drawn without its dark background</source>
        <translation>Панель виджетов рисуется без тёмного фона</translation>
    </message>
    <message>
        <source>Weather and news are fetched through the proxy set on the Proxy page</source>
        <translation>Погода и новости загружаются через прокси со страницы «Прокси»</translation>
    </message>
    <message>
        <source>Address of the RSS feed that the news ticker shows</source>
        <translation>Адрес RSS-ленты для бегущей строки новостей</translation>
    </message>
    <message>
        <source>Host name or address of the HTTP proxy</source>
        <translation>Имя или адрес HTTP-прокси</translation>
    </message>
    <message>
        <source>Port number of the HTTP proxy</source>
        <translation>Номер порта HTTP-прокси</translation>
    </message>
</context>
</TS>
