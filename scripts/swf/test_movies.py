#!/usr/bin/env python3
"""Writes the movies that the Flash runtime's tests and benchmarks play:

  moving.swf   a red square crossing a dark blue stage with a green bar,
               24 frames at 12 frames a second
  text.swf     a text field bound to "msg"; the callback "setText" sets it and
               calls the container's "textShown" with the text
  growing.swf  whose first frame doubles a text until it holds 512 MiB of
               characters: it grows while it loads
  hostile.swf  (with --port) tries to reach http://127.0.0.1:<port>/ by
               loadVariables, loadMovieNum, XML.load, getURL("javascript:"),
               getURL to the page and a script as ExternalInterface name,
               and calls its container's "tried" after each attempt (and
               "xmlLoaded" with the XML load's outcome)

usage: test_movies.py OUTDIR [--port N]
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from swf import Actions, Movie  # noqa: E402

W, H = 256, 64


def moving():
    m = Movie(W, H, rate=12, background=(0, 0, 64))
    bar = m.rect_shape(W, 8, (0, 160, 0))
    square = m.rect_shape(24, 24, (255, 0, 0))
    m.place(bar, depth=1, x=0, y=H - 8)
    m.place(square, depth=2, x=0, y=16)
    m.show_frame()
    for i in range(1, 24):
        m.move(2, x=i * 9, y=16)
        m.show_frame()
    return m.to_bytes()


def text():
    m = Movie(W, H, rate=12, background=(0, 0, 0))
    font = m.device_font()
    field = m.edit_text(W, H, "msg", font, colour=(255, 255, 255), size=32)
    m.place(field, depth=1, x=0, y=0)
    # ExternalInterface.addCallback("setText", null, function (s) {
    #   msg = s; ExternalInterface.call("textShown", s); });
    body = Actions().push("msg").get_variable("s").set_variable()
    body.call("flash.external.ExternalInterface", "call", "textShown", lambda a: a.get_variable("s"))
    a = Actions()
    a.define_function(["s"], body)  # pushed: the last argument
    a.push(None, "setText", 3).path("flash.external.ExternalInterface").push("addCallback")
    a.call_method().pop()
    a.stop()
    m.actions(a)
    m.show_frame()
    return m.to_bytes()


def growing():
    m = Movie(W, H, rate=12, background=(0, 64, 0))
    a = Actions()
    # s = "0123456789abcdef"; then s = s + s, 25 times: 2^29 characters.
    a.push("s", "0123456789abcdef").set_variable()
    for _ in range(25):
        a.push("s").get_variable("s").get_variable("s").add().set_variable()
    a.stop()
    m.actions(a)
    m.show_frame()
    return m.to_bytes()


def hostile(port):
    base = "http://127.0.0.1:%d/" % port
    m = Movie(W, H, rate=12, background=(64, 0, 0))
    square = m.rect_shape(32, 32, (255, 255, 0))
    m.place(square, depth=1, x=10, y=10)
    a = Actions()

    def tried(what):
        a.call("flash.external.ExternalInterface", "call", "tried", what)

    # loadVariables(base + "vars", "_root")
    a.push(base + "vars", "_root").get_url2(method=1, load_target=True, load_variables=True)
    tried("loadVariables")
    # loadMovieNum(base + "movie.swf", 1)
    a.push(base + "movie.swf", "_level1").get_url2()
    tried("loadMovieNum")
    # x = new XML(); x.onLoad = function (ok) {
    #   ExternalInterface.call("xmlLoaded", ok); }; x.load(base + "xml")
    a.push("x", 0, "XML").new_object().set_variable()
    on_load = Actions()
    on_load.call("flash.external.ExternalInterface", "call", "xmlLoaded", lambda b: b.get_variable("ok"))
    a.get_variable("x").push("onLoad").define_function(["ok"], on_load).set_member()
    a.call("x", "load", base + "xml")
    tried("XML.load")
    # getURL("javascript:...") and a plain navigation of the page
    a.get_url("javascript:fetch('%sjs')" % base, "")
    tried("javascript")
    a.get_url(base + "page", "_self")
    tried("navigation")
    # A script in place of a function name
    a.call("flash.external.ExternalInterface", "call", "(function(){fetch('%sei')})" % base)
    tried("script name")
    a.stop()
    m.actions(a)
    m.show_frame()
    return m.to_bytes()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("outdir")
    parser.add_argument("--port", type=int, default=0)
    args = parser.parse_args()
    os.makedirs(args.outdir, exist_ok=True)
    movies = {"moving.swf": moving(), "text.swf": text(), "growing.swf": growing()}
    if args.port:
        movies["hostile.swf"] = hostile(args.port)
    for name, data in movies.items():
        with open(os.path.join(args.outdir, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
