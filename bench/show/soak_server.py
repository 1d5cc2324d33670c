#!/usr/bin/env python3
"""The feeds for a soak run of the show: a weather document (the forecast RSS and an Open-Meteo
style reply) and a news channel that change at every request, and a server that misbehaves now
and then: a server error, an HTML page, a cut-off body, bytes that are no document, a reply slower
than the client's time-out, a very large body, a connection closed without a reply.

Usage: soak_server.py PORTFILE  (binds 127.0.0.1 on a free port and writes the port into PORTFILE;
the number of requests served so far goes into PORTFILE.count)."""
import http.server
import random
import socketserver
import sys
import threading
import time

port_file = sys.argv[1]
lock = threading.Lock()
served = 0
rng = random.Random(1234)


def weather_rss(n):
    codes = [n % 48, (n * 7) % 48, (n * 11) % 48]
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<rss version="2.0" xmlns:yweather="http://xml.weather.yahoo.com/ns/rss/1.0"><channel>
<title>Weather {n}</title>
<item><yweather:condition text="x" code="{codes[0]}" temp="{n % 100 - 30}" date="now"/>
<yweather:forecast day="Mon" low="{n % 40 - 20}" high="{n % 40}" code="{codes[1]}"/>
<yweather:forecast day="Tue" low="{n % 30 - 10}" high="{n % 30 + 5}" code="{codes[2]}"/>
</item></channel></rss>"""


def weather_json(n):
    return (f'{{"current":{{"time":"2026-01-01T00:00","temperature_2m":{n % 60 - 20}.4,"weather_code":{(n * 3) % 100}}},'
            f'"daily":{{"time":["2026-01-01","2026-01-02"],"weather_code":[{n % 100},{(n * 5) % 100}],'
            f'"temperature_2m_max":[{n % 30}.1,{n % 30 + 2}.9],"temperature_2m_min":[{n % 10 - 9}.5,{n % 10 - 3}.2]}}}}')


def news(n):
    items = "".join(f"<item><title>Story {n}.{i} &amp; more {'é' * (i % 3)} {'x' * rng.randrange(0, 80)}</title>"
                    f"<link>http://127.0.0.1/{n}/{i}</link></item>" for i in range(rng.randrange(1, 40)))
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<rss version="2.0"><channel><title>Soak news {n}</title><link>http://127.0.0.1/news/{n}</link>
{items}</channel></rss>"""


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def reply(self, status, body, kind="application/xml; charset=utf-8"):
        data = body.encode() if isinstance(body, str) else body
        self.send_response(status)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        global served
        with lock:
            served += 1
            n = served
            with open(port_file + ".count", "w") as f:
                f.write(str(n))
        trouble = n % 5 == 0 and ["500", "html", "cut", "junk", "slow", "huge", "close"][(n // 5) % 7]
        if trouble == "500":
            return self.reply(500, "<html>server error</html>", "text/html")
        if trouble == "html":
            return self.reply(200, "<html><body>Maintenance</body></html>", "text/html")
        if trouble == "cut":
            self.send_response(200)
            self.send_header("Content-Length", "5000")
            self.end_headers()
            self.wfile.write(news(n)[:300].encode())
            self.close_connection = True
            return
        if trouble == "junk":
            return self.reply(200, bytes(rng.randrange(256) for _ in range(4096)))
        if trouble == "slow":
            time.sleep(8)  # longer than the client's 5 s time-out
        if trouble == "huge":
            return self.reply(200, "<?xml version=\"1.0\"?><rss>" + "<item><title>big</title></item>" * 200000)
        if trouble == "close":
            self.close_connection = True
            return
        if self.path.startswith("/forecastrss"):
            return self.reply(200, weather_rss(n))
        if self.path.startswith("/v1/forecast"):
            return self.reply(200, weather_json(n), "application/json")
        return self.reply(200, news(n))


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        pass  # a client that gave up (its time-out) is part of the plan, not news


server = Server(("127.0.0.1", 0), Handler)
with open(port_file + ".tmp", "w") as f:
    f.write(str(server.server_address[1]))
import os
os.rename(port_file + ".tmp", port_file)
server.serve_forever()
