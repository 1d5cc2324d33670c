<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>TForm2</name>
    <message>
        <source>NOTES:  While screensaver is running, you can press:                                 - F2 - for obtaining the detailed information of news                        - F3 - for obtaining the detailed information of weather</source>
        <translation>注意：屏幕保护程序运行时，可以按：
- F2 - 查看新闻详情
- F3 - 查看天气详情</translation>
    </message>
    <message>
        <source>Screensaver Configuration</source>
        <translation>屏幕保护程序设置</translation>
    </message>
    <message>
        <source>Sorvanta</source>
        <translation>Sorvanta</translation>
    </message>
    <message>
        <source>More screensavers</source>
        <translation>更多屏幕保护程序</translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Weather</source>
        <translation>天气</translation>
    </message>
    <message>
        <source>RSS News</source>
        <translation>RSS 新闻</translation>
    </message>
    <message>
        <source>Proxy</source>
        <translation>代理</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Sorvanta, a free screen saver for Linux desktops</source>
        <translation>Sorvanta，适用于 Linux 的自由屏幕保护程序</translation>
    </message>
    <message>
        <source>Video Brightness:</source>
        <translation>亮度：</translation>
    </message>
    <message>
        <source>Max</source>
        <translation>最大</translation>
    </message>
    <message>
        <source>Sound Volume:</source>
        <translation>音量：</translation>
    </message>
    <message>
        <source> Gadgets </source>
        <translation> 小部件 </translation>
    </message>
    <message>
        <source>Transparency of background</source>
        <translation>背景透明</translation>
    </message>
    <message>
        <source>Show Time</source>
        <translation>时间</translation>
    </message>
    <message>
        <source>Show Weather Information</source>
        <translation>天气</translation>
    </message>
    <message>
        <source>Show News Channel</source>
        <translation>新闻</translation>
    </message>
    <message>
        <source>Use HTTP Proxy</source>
        <translation>使用 HTTP 代理</translation>
    </message>
    <message>
        <source>Setup HTTP Proxy:</source>
        <translation>设置 HTTP 代理：</translation>
    </message>
    <message>
        <source>Proxy Server:</source>
        <translation>服务器：</translation>
    </message>
    <message>
        <source>Port:</source>
        <translation>端口:</translation>
    </message>
    <message>
        <source>Please wait...</source>
        <translation>请稍候...</translation>
    </message>
    <message>
        <source>Not Available</source>
        <translation>不可用</translation>
    </message>
    <message>
        <source>User Defined</source>
        <translation>自定义</translation>
    </message>
    <message>
        <source>NOTE: If you already have the URL of a RSS feed, you can  type it in the &quot;URL News&quot; field. Or you can choose  any Title News from Category. Direct Internet access is required.</source>
        <translation>注意：如果您已有 RSS 源的地址，可以在“源地址”中输入。也可以从分类中选择一个标题。需要直接访问互联网。</translation>
    </message>
    <message>
        <source>(no channels)</source>
        <translation>（无频道）</translation>
    </message>
    <message>
        <source>Setup RSS news channel:</source>
        <translation>设置 RSS 新闻频道：</translation>
    </message>
    <message>
        <source>Current Title of News:</source>
        <translation>当前标题：</translation>
    </message>
    <message>
        <source>Not Available  </source>
        <translation>不可用  </translation>
    </message>
    <message>
        <source>URL News:</source>
        <translation>源地址：</translation>
    </message>
    <message>
        <source>Category:</source>
        <translation>分类：</translation>
    </message>
    <message>
        <source>Title News:</source>
        <translation>标题：</translation>
    </message>
    <message>
        <source>NOTE: For viewing Weather Information  you must have direct Internet  access. If you have firewall in your computer, you must allow access to Internet for this screensaver. Don&apos;t be alarmed: this screensaver does not contain any adware or spyware.</source>
        <translation>注意：天气信息需要直接访问互联网；请在防火墙中允许本屏幕保护程序访问。请放心：本程序不含任何广告软件或间谍软件。</translation>
    </message>
    <message>
        <source>Setup weather information:</source>
        <translation>设置天气信息：</translation>
    </message>
    <message>
        <source>Select a Country:</source>
        <translation>选择国家：</translation>
    </message>
    <message>
        <source>Select a City:</source>
        <translation>选择城市：</translation>
    </message>
    <message>
        <source>Units:</source>
        <translation>单位：</translation>
    </message>
    <message>
        <source>Fahrenheit degrees</source>
        <translation>华氏度</translation>
    </message>
    <message>
        <source>Celsius degrees</source>
        <translation>摄氏度</translation>
    </message>
    <message>
        <source>Weather data: Open-Meteo.com</source>
        <translation>天气数据：Open-Meteo.com</translation>
    </message>
    <message>
        <source>Sorvanta banner</source>
        <translation>Sorvanta 横幅</translation>
    </message>
    <message>
        <source>A laptop showing the burning hearth</source>
        <translation>一台显示着燃烧壁炉的笔记本电脑</translation>
    </message>
    <message>
        <source>Opens the page of further screen savers in the web browser</source>
        <translation>在网页浏览器中打开更多屏幕保护程序的页面</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>设置</translation>
    </message>
    <message>
        <source>Saves the settings and closes the window (Alt+O)</source>
        <translation>保存设置并关闭窗口 (Alt+O)</translation>
    </message>
    <message>
        <source>Closes the window without saving (Alt+C)</source>
        <translation>不保存并关闭窗口 (Alt+C)</translation>
    </message>
    <message>
        <source>Screen brightness while the screen saver runs, up to Max; the arrow keys move it</source>
        <translation>屏幕保护程序运行时的屏幕亮度，最大至“最大”；可用方向键调节</translation>
    </message>
    <message>
        <source>Volume of the crackling fire while the screen saver runs, up to Max; the arrow keys move it</source>
        <translation>屏幕保护程序运行时炉火噼啪声的音量，最大至“最大”；可用方向键调节</translation>
    </message>
    <message>
        <source>The gadget bar is drawn without its dark background</source>
        <translation>小部件栏不带深色背景</translation>
    </message>
    <message>
        <source>Weather and news are fetched through the proxy set on the Proxy page</source>
        <translation>天气和新闻通过“代理”页中设置的代理获取</translation>
    </message>
    <message>
        <source>Address of the RSS feed that the news ticker shows</source>
        <translation>新闻滚动条所显示的 RSS 源的地址</translation>
    </message>
    <message>
        <source>Host name or address of the HTTP proxy</source>
        <translation>HTTP 代理的主机名或地址</translation>
    </message>
    <message>
        <source>Port number of the HTTP proxy</source>
        <translation>HTTP 代理的端口号</translation>
    </message>
</context>
</TS>
