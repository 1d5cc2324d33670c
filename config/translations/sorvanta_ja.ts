<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
<context>
    <name>TForm2</name>
    <message>
        <source>NOTES:  While screensaver is running, you can press:                                 - F2 - for obtaining the detailed information of news                        - F3 - for obtaining the detailed information of weather</source>
        <translation>注意: スクリーンセーバーの実行中に次のキーを押せます:
- F2 - ニュースの詳細を表示
- F3 - 天気の詳細を表示</translation>
    </message>
    <message>
        <source>Screensaver Configuration</source>
        <translation>スクリーンセーバーの設定</translation>
    </message>
    <message>
        <source>Sorvanta</source>
        <translation>Sorvanta</translation>
    </message>
    <message>
        <source>More screensavers</source>
        <translation>他のスクリーンセーバー</translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Weather</source>
        <translation>天気</translation>
    </message>
    <message>
        <source>RSS News</source>
        <translation>RSS ニュース</translation>
    </message>
    <message>
        <source>Proxy</source>
        <translation>プロキシ</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Sorvanta, a free screen saver for Linux desktops</source>
        <translation>Sorvanta: Linux 用スクリーンセーバー</translation>
    </message>
    <message>
        <source>Video Brightness:</source>
        <translation>明るさ:</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>最大</translation>
    </message>
    <message>
        <source>Sound Volume:</source>
        <translation>音量:</translation>
    </message>
    <message>
        <source> Gadgets </source>
        <translation> ガジェット </translation>
    </message>
    <message>
        <source>Transparency of background</source>
        <translation>背景を透明にする</translation>
    </message>
    <message>
        <source>Show Time</source>
        <translation>時刻</translation>
    </message>
    <message>
        <source>Show Weather Information</source>
        <translation>天気</translation>
    </message>
    <message>
        <source>Show News Channel</source>
        <translation>ニュース</translation>
    </message>
    <message>
        <source>Use HTTP Proxy</source>
        <translation>HTTP プロキシを使う</translation>
    </message>
    <message>
        <source>Setup HTTP Proxy:</source>
        <translation>HTTP プロキシの設定:</translation>
    </message>
    <message>
        <source>Proxy Server:</source>
        <translation>サーバー:</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>Please wait...</source>
        <translation>お待ちください...</translation>
    </message>
    <message>
        <source>Not Available</source>
        <translation>利用できません</translation>
    </message>
    <message>
        <source>User Defined</source>
        <translation>ユーザー定義</translation>
    </message>
    <message>
        <source>NOTE: If you already have the URL of a RSS feed, you can  type it in the &quot;URL News&quot; field. Or you can choose  any Title News from Category. Direct Internet access is required.</source>
        <translation>注意: RSS フィードの URL がわかっている場合は「フィード URL」に入力してください。またはカテゴリからタイトルを選べます。インターネットへの直接接続が必要です。</translation>
    </message>
    <message>
        <source>(no channels)</source>
        <translation>(チャンネルなし)</translation>
    </message>
    <message>
        <source>Setup RSS news channel:</source>
        <translation>RSS ニュースチャンネルの設定:</translation>
    </message>
    <message>
        <source>Current Title of News:</source>
        <translation>現在のタイトル:</translation>
    </message>
    <message>
        <source>Not Available  </source>
        <translation>利用できません  </translation>
    </message>
    <message>
        <source>URL News:</source>
        <translation>フィード URL:</translation>
    </message>
    <message>
        <source>Category:</source>
        <translation>カテゴリ:</translation>
    </message>
    <message>
        <source>Title News:</source>
        <translation>タイトル:</translation>
    </message>
    <message>
        <source>NOTE: For viewing Weather Information  you must have direct Internet  access. If you have firewall in your computer, you must allow access to Internet for this screensaver. Don&apos;t be alarmed: this screensaver does not contain any adware or spyware.</source>
        <translation>注意: 天気情報にはインターネットへの直接接続が必要です。ファイアウォールでこのスクリーンセーバーの通信を許可してください。アドウェアやスパイウェアは含まれていません。</translation>
    </message>
    <message>
        <source>Setup weather information:</source>
        <translation>天気情報の設定:</translation>
    </message>
    <message>
        <source>Select a Country:</source>
        <translation>国を選択:</translation>
    </message>
    <message>
        <source>Select a City:</source>
        <translation>都市を選択:</translation>
    </message>
    <message>
        <source>Units:</source>
        <translation>単位:</translation>
    </message>
    <message>
        <source>Fahrenheit degrees</source>
        <translation>華氏</translation>
    </message>
    <message>
        <source>Celsius degrees</source>
        <translation>摂氏</translation>
    </message>
    <message>
        <source>Weather data: Open-Meteo.com</source>
        <translation>天気データ: Open-Meteo.com</translation>
    </message>
    <message>
        <source>Sorvanta banner</source>
        <translation>Sorvanta のバナー</translation>
    </message>
    <message>
        <source>A laptop showing the burning hearth</source>
        <translation>燃える暖炉を映したノートパソコン</translation>
    </message>
    <message>
        <source>Opens the page of further screen savers in the web browser</source>
        <translation>他のスクリーンセーバーのページをウェブブラウザーで開きます</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Saves the settings and closes the window (Alt+O)</source>
        <translation>設定を保存してウィンドウを閉じます (Alt+O)</translation>
    </message>
    <message>
        <source>Closes the window without saving (Alt+C)</source>
        <translation>保存せずにウィンドウを閉じます (Alt+C)</translation>
    </message>
    <message>
        <source>Screen brightness while the screen saver runs, up to Max; the arrow keys move it</source>
        <translation>スクリーンセーバー実行中の画面の明るさ (最大まで)。矢印キーで動かせます</translation>
    </message>
    <message>
        <source>Volume of the crackling fire while the screen saver runs, up to Max; the arrow keys move it</source>
        <translation>スクリーンセーバー実行中の暖炉の音量 (最大まで)。矢印キーで動かせます</translation>
    </message>
    <message>
        <source>The gadget bar is drawn without its dark background</source>
        <translation>ガジェットバーを暗い背景なしで描きます</translation>
    </message>
    <message>
        <source>Weather and news are fetched through the proxy set on the Proxy page</source>
        <translation>天気とニュースを「プロキシ」ページで設定したプロキシ経由で取得します</translation>
    </message>
    <message>
        <source>Address of the RSS feed that the news ticker shows</source>
        <translation>ニュースティッカーに表示する RSS フィードのアドレス</translation>
    </message>
    <message>
        <source>Host name or address of the HTTP proxy</source>
        <translation>HTTP プロキシのホスト名またはアドレス</translation>
    </message>
    <message>
        <source>Port number of the HTTP proxy</source>
        <translation>HTTP プロキシのポート番号</translation>
    </message>
</context>
</TS>
