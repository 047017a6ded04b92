// The animated Flash backgrounds: one engine for the numbered packages and
// for the catalogue's. make_movies.py compiles it once per stage and writes
// one movie per number, each with its number put into PARAM:
//
//  - "package=k": the background package k of the background page (k = the
//    background's number + 1). It reads "back.xml" beside it: "Movie.Width"
//    and "Movie.Height", the part of the stage that the area shows (from the
//    top left), and the elements of its own, a count (an element whose name
//    ends in "Number" or "Count"), colours (elements whose name holds
//    "Color", written "#rrggbb") and the settings of a few packages (speed,
//    direction, line and gap thickness, flicker, centre). Without back.xml,
//    or without an element, it plays with its own values.
//  - "catalogue=k": the catalogue's package k, which reads nothing and fills
//    its whole stage.
//
// Everything is drawn as shapes from the clock of the player (getTimer):
// each thing's place is worked out from its own seeded numbers and the time,
// so the same package shows the same frames every time and loops for ever.
import flash.display.Graphics;
import flash.display.MovieClip;
import flash.display.Shape;
import flash.events.Event;
import flash.net.URLLoader;
import flash.net.URLRequest;

class Background {
  // Replaced in every movie by make_movies.py, up to the "|".
  static var PARAM:String = "ORVANE-BACKGROUND-PARAMETERS:package=000;w=0000;h=0000;......................|";

  // The looks, in the order of the background page's packages 1 to 22; the
  // catalogue adds four more.
  static inline var STARS = 0;
  static inline var PARTICLES = 1;
  static inline var RAIN = 2;
  static inline var SNOW = 3;
  static inline var DROPS = 4;
  static inline var BUBBLES = 5;
  static inline var SPIN = 6;
  static inline var LINES = 7;
  static inline var STARFIELD = 8;
  static inline var METEORS = 9;
  static inline var FIREWORKS = 10;
  static inline var HEARTS = 11;
  static inline var FLASHES = 12;
  static inline var GALAXY = 13;
  static inline var ARROWS = 14;
  static inline var FOUNTAIN = 15;
  static inline var CONFETTI = 16;
  static inline var FLOWERS = 17;
  static inline var LEAVES = 18;
  static inline var STAR_RAIN = 19;
  static inline var LIGHTS = 20;
  static inline var RINGS = 21;
  static inline var WAVES = 22;
  static inline var CHECKS = 23;
  static inline var STRIPES = 24;
  static inline var BLOBS = 25;
  static inline var LOOKS = 26;

  static var canvas:Shape;
  static var look:Int = 0;
  static var seed:Int = 1;
  static var stageW:Float = 1150;
  static var stageH:Float = 525;
  static var areaW:Float = 1150;
  static var areaH:Float = 525;
  static var count:Int = 12;
  // No colour: each thing takes a colour of its own from the rainbow.
  static var colours:Array<Int> = [];
  static var speed:Float = 1;
  static var direction:Int = 0;  // 0 down, 1 up, 2 right, 3 left
  static var lineThick:Float = 2;
  static var gapThick:Float = 10;
  static var centreX:Float = 0.5;
  static var centreY:Float = 0.5;
  static var flicker:Bool = true;

  static var HUES = [0xff0000, 0xff8000, 0xffff00, 0x00ff00, 0x00ffff, 0x0080ff, 0xff00ff];
  // Colourings of the catalogue: moving rainbow colours, then one colour.
  static var CATALOGUE_COLOURS = [-1, 0xff0000, 0x00ff00, 0xffff00, 0x00ffff];
  // The default colours of packages that read none.
  static var PACKAGE_COLOURS = [0xff0000, 0xffff00, 0x00ff00, 0x00ffff, 0xff00ff, 0xffffff];

  static function main() {
    var root:MovieClip = flash.Lib.current;
    canvas = new Shape();
    root.addChild(canvas);
    stageW = value("w", 1150);
    stageH = value("h", 525);
    areaW = stageW;
    areaH = stageH;
    var k = Std.int(value("package", 0));
    if (k > 0) {
      look = (k - 1) % 22;
      seed = k;
      count = defaultCount(look);
      // Packages past the page's 22 play the same looks in other colours.
      if (k > 22) colours = [PACKAGE_COLOURS[Std.int((k - 23) / 22) % PACKAGE_COLOURS.length]];
      readBackXml();
    } else {
      k = Std.int(Math.max(value("catalogue", 1), 1));
      look = (k - 1) % LOOKS;
      seed = 1000 + k;
      count = defaultCount(look);
      var c = CATALOGUE_COLOURS[Std.int((k - 1) / LOOKS) % CATALOGUE_COLOURS.length];
      if (c >= 0) colours = [c];
    }
    root.addEventListener(Event.ENTER_FRAME, onFrame);
  }

  static function value(name:String, fallback:Float):Float {
    var at = PARAM.indexOf(name + "=");
    if (at < 0) return fallback;
    var end = PARAM.indexOf(";", at);
    var v = Std.parseFloat(PARAM.substring(at + name.length + 1, end < 0 ? PARAM.length : end));
    return Math.isNaN(v) ? fallback : v;
  }

  static function defaultCount(l:Int):Int {
    return switch (l) {
      case FIREWORKS: 3;
      case SPIN, LINES, RINGS, WAVES, CHECKS, STRIPES, LIGHTS: 12;
      case GALAXY: 40;
      case FOUNTAIN: 40;
      default: 16;
    };
  }

  // ---- back.xml

  static function readBackXml() {
    var loader = new URLLoader();
    loader.addEventListener(Event.COMPLETE, function(_) {
      try {
        applyBackXml(Std.string(loader.data));
      } catch (e:Dynamic) {
        // A damaged file leaves the package's own values.
      }
    });
    // A missing file leaves the package's own values.
    loader.addEventListener(flash.events.IOErrorEvent.IO_ERROR, function(_) {});
    loader.addEventListener(flash.events.SecurityErrorEvent.SECURITY_ERROR, function(_) {});
    // Beside the movie, wherever the player's page is.
    var url = "back.xml";
    try {
      var own = flash.Lib.current.loaderInfo.url;
      var cut = own == null ? -1 : own.lastIndexOf("/");
      if (cut >= 0) url = own.substr(0, cut + 1) + "back.xml";
    } catch (e:Dynamic) {}
    try {
      loader.load(new URLRequest(url));
    } catch (e:Dynamic) {}
  }

  static function colourOf(s:String):Int {
    s = StringTools.trim(s);
    if (s.charAt(0) == "#") s = s.substr(1);
    if (s.length != 6) return -1;
    var v:Null<Int> = Std.parseInt("0x" + s);
    return v == null ? -1 : v;
  }

  static function applyBackXml(text:String) {
    var doc = Xml.parse(text);
    var data:Xml = null;
    for (e in doc.elements()) if (e.nodeName == "PropertyData") data = e;
    if (data == null) return;
    var found:Array<Int> = [];
    var counted = false;
    for (e in data.elements()) {
      var name = e.nodeName;
      var v = e.firstChild() != null ? StringTools.trim(e.firstChild().nodeValue) : "";
      var n = Std.parseFloat(v);
      if (name == "Movie.Width") { if (!Math.isNaN(n)) areaW = Math.max(1, Math.min(n, stageW)); }
      else if (name == "Movie.Height") { if (!Math.isNaN(n)) areaH = Math.max(1, Math.min(n, stageH)); }
      else if (name.indexOf("Color") >= 0) { var c = colourOf(v); if (c >= 0) found.push(c); }
      else if (!counted && (StringTools.endsWith(name, "Number") || StringTools.endsWith(name, "Count"))) {
        if (!Math.isNaN(n)) { count = Std.int(n); counted = true; }
      }
      else if (StringTools.endsWith(name, "Speed")) { if (!Math.isNaN(n)) speed = Math.max(0.1, Math.min(n, 10)); }
      else if (name == "Background.LineThick") { if (!Math.isNaN(n)) lineThick = Math.max(1, Math.min(n, 100)); }
      else if (name == "Background.IntervalThick") { if (!Math.isNaN(n)) gapThick = Math.max(1, Math.min(n, 200)); }
      else if (name == "Background.MoveDirection") {
        var d = v.toLowerCase();
        direction = d == "bottom to top" ? 1 : (d == "left to right" ? 2 : (d == "right to left" ? 3 : 0));
      }
      else if (name == "Background.Flicker") flicker = v.toLowerCase() != "false";
      else if (StringTools.endsWith(name, "CenterX")) { if (!Math.isNaN(n) && n > 0) centreX = n / areaW; }
      else if (StringTools.endsWith(name, "CenterY")) { if (!Math.isNaN(n) && n > 0) centreY = n / areaH; }
    }
    if (found.length > 0) colours = found;
    // Nothing at all would be no background: one thing at least, and not so
    // many that a frame takes long.
    count = count < 1 ? 1 : (count > 150 ? 150 : count);
  }

  // ---- Numbers

  static function hash(n:Int):Int {
    var v = n * 73856093 ^ seed * 19349663;
    v = (v ^ (v >>> 13)) * 1274126177;
    return (v ^ (v >>> 16)) & 0x7fffffff;
  }

  // 0..1 for thing j, the same every time.
  static function rnd(j:Int, salt:Int):Float return (hash(j * 131 + salt * 7919) % 10000) / 10000.0;

  static function wrap(v:Float, span:Float):Float {
    var r = v % span;
    return r < 0 ? r + span : r;
  }

  static function colourFor(j:Int, secs:Float):Int {
    if (colours.length > 0) return colours[j % colours.length];
    return HUES[Std.int(j + secs * 2) % HUES.length];
  }

  // ---- Shapes

  static function star(g:Graphics, x:Float, y:Float, r:Float, points:Int, turn:Float, c:Int, a:Float) {
    g.beginFill(c, a);
    for (i in 0...points * 2) {
      var rr = i % 2 == 0 ? r : r * 0.45;
      var ang = turn + i * Math.PI / points - Math.PI / 2;
      if (i == 0) g.moveTo(x + Math.cos(ang) * rr, y + Math.sin(ang) * rr);
      else g.lineTo(x + Math.cos(ang) * rr, y + Math.sin(ang) * rr);
    }
    g.endFill();
  }

  static function heart(g:Graphics, x:Float, y:Float, s:Float, c:Int) {
    g.beginFill(c, 1);
    g.moveTo(x, y + s * 0.9);
    g.curveTo(x - s * 1.1, y + s * 0.1, x - s * 0.55, y - s * 0.45);
    g.curveTo(x - s * 0.1, y - s * 0.8, x, y - s * 0.25);
    g.curveTo(x + s * 0.1, y - s * 0.8, x + s * 0.55, y - s * 0.45);
    g.curveTo(x + s * 1.1, y + s * 0.1, x, y + s * 0.9);
    g.endFill();
  }

  static function arrow(g:Graphics, x:Float, y:Float, s:Float, c:Int) {
    g.beginFill(c, 1);
    g.moveTo(x - s, y - s * 0.25);
    g.lineTo(x, y - s * 0.25);
    g.lineTo(x, y - s * 0.6);
    g.lineTo(x + s * 0.8, y);
    g.lineTo(x, y + s * 0.6);
    g.lineTo(x, y + s * 0.25);
    g.lineTo(x - s, y + s * 0.25);
    g.endFill();
  }

  static function flower(g:Graphics, x:Float, y:Float, s:Float, turn:Float, c:Int) {
    for (i in 0...5) {
      var a = turn + i * Math.PI * 2 / 5;
      g.beginFill(c, 1);
      g.drawCircle(x + Math.cos(a) * s * 0.55, y + Math.sin(a) * s * 0.55, s * 0.45);
      g.endFill();
    }
    g.beginFill(0xffff00, 1);
    g.drawCircle(x, y, s * 0.3);
    g.endFill();
  }

  // ---- A frame

  static function onFrame(_:Event) {
    var secs = flash.Lib.getTimer() / 1000 * speed;
    var g = canvas.graphics;
    g.clear();
    var w = areaW, h = areaH;
    var unit = Math.max(4, Math.min(w, h) / 12);
    switch (look) {
      case STARS:
        for (j in 0...count) {
          var tw = 0.5 + 0.5 * Math.sin(secs * (1.5 + rnd(j, 3) * 2) + rnd(j, 4) * 6.28);
          star(g, rnd(j, 1) * w, rnd(j, 2) * h, unit * (0.25 + 0.45 * tw), 5, 0, colourFor(j, secs), 1);
        }
      case PARTICLES:
        for (j in 0...count) {
          var x = wrap(rnd(j, 1) * w + secs * (rnd(j, 3) - 0.5) * unit * 4, w);
          var y = wrap(rnd(j, 2) * h + secs * (rnd(j, 4) - 0.5) * unit * 4, h);
          g.beginFill(colourFor(j, secs), 1);
          g.drawCircle(x, y, unit * (0.1 + 0.2 * rnd(j, 5)));
          g.endFill();
        }
      case RAIN:
        for (j in 0...count * 2) {
          var len = unit * (0.6 + rnd(j, 3));
          var x = rnd(j, 1) * (w + unit) - unit * 0.5;
          var y = wrap(rnd(j, 2) * (h + len) + secs * h * (1 + rnd(j, 4)), h + len) - len;
          g.lineStyle(Math.max(1, unit * 0.08), colours.length > 0 ? colours[0] : 0x80c0ff, 1);
          g.moveTo(x, y);
          g.lineTo(x - len * 0.2, y + len);
        }
        g.lineStyle();
      case SNOW:
        for (j in 0...count) {
          var r = unit * (0.12 + 0.25 * rnd(j, 3));
          var x = wrap(rnd(j, 1) * w + Math.sin(secs * 1.3 + j) * unit * 0.6, w);
          var y = wrap(rnd(j, 2) * (h + 2 * r) + secs * unit * (0.8 + rnd(j, 4)), h + 2 * r) - r;
          var c = colours.length > 0 ? colourFor(j, secs) : 0xffffff;
          g.lineStyle(Math.max(1, r * 0.3), c, 1);
          for (i in 0...3) {
            var a = i * Math.PI / 3 + secs * 0.5;
            g.moveTo(x - Math.cos(a) * r, y - Math.sin(a) * r);
            g.lineTo(x + Math.cos(a) * r, y + Math.sin(a) * r);
          }
          g.lineStyle();
        }
      case DROPS:
        for (j in 0...count) {
          var period = 1.5 + rnd(j, 3) * 1.5;
          var life = wrap(secs + rnd(j, 4) * period, period) / period;
          var round = Std.int((secs + rnd(j, 4) * period) / period);
          var x = rnd(j * 97 + round, 1) * w, y = rnd(j * 97 + round, 2) * h;
          var c = colours.length > 0 ? colours[0] : 0x40c0ff;
          g.lineStyle(Math.max(1, unit * 0.1), c, 1 - life);
          g.drawEllipse(x - unit * 2 * life, y - unit * life, unit * 4 * life, unit * 2 * life);
          g.lineStyle();
          if (life < 0.2) { g.beginFill(c, 1); g.drawCircle(x, y, unit * 0.15); g.endFill(); }
        }
      case BUBBLES:
        for (j in 0...count) {
          var r = unit * (0.2 + 0.5 * rnd(j, 3));
          var x = rnd(j, 1) * w + Math.sin(secs * 2 + j) * unit * 0.3;
          var y = h + r - wrap(rnd(j, 2) * (h + 2 * r) + secs * unit * (1 + rnd(j, 4)), h + 2 * r);
          g.lineStyle(Math.max(1, unit * 0.08), colourFor(j, secs), 1);
          g.drawCircle(x, y, r);
          g.lineStyle();
        }
      case SPIN:
        var cx = w * centreX, cy = h * centreY, r = Math.sqrt(w * w + h * h);
        var rays = 12;
        for (j in 0...rays) {
          var a = secs * 1.2 + j * Math.PI * 2 / rays;
          g.beginFill(colourFor(j, secs), 1);
          g.moveTo(cx, cy);
          g.lineTo(cx + Math.cos(a) * r, cy + Math.sin(a) * r);
          g.lineTo(cx + Math.cos(a + Math.PI / rays) * r, cy + Math.sin(a + Math.PI / rays) * r);
          g.endFill();
        }
      case LINES:
        var step = lineThick + gapThick;
        var span = (direction < 2) ? h : w;
        var shift = wrap(secs * 30, step);
        var i = 0;
        var p = -step + shift;
        while (p < span && i < 2000) {
          var at = direction == 1 || direction == 3 ? span - p - lineThick : p;
          g.beginFill(colourFor(i, 0), 1);
          if (direction < 2) g.drawRect(0, at, w, lineThick); else g.drawRect(at, 0, lineThick, h);
          g.endFill();
          p += step;
          i++;
        }
      case STARFIELD:
        var cx = w / 2, cy = h / 2;
        for (j in 0...count) {
          var life = wrap(secs * 0.5 + rnd(j, 3), 1);
          var a = rnd(j, 1) * Math.PI * 2;
          var d = life * life * Math.max(w, h) * 0.7;
          star(g, cx + Math.cos(a) * d, cy + Math.sin(a) * d, unit * (0.1 + 0.5 * life), 4, 0, colourFor(j, secs), 1);
        }
      case METEORS:
        for (j in 0...count) {
          var period = 1.5 + rnd(j, 3);
          var life = wrap(secs + rnd(j, 4) * period, period) / period;
          var x = rnd(j, 1) * w * 1.5 - life * w * 0.6;
          var y = rnd(j, 2) * h * 0.5 + life * h * 0.8;
          var c = colourFor(j, secs);
          g.lineStyle(Math.max(1, unit * 0.08), c, 0.6);
          g.moveTo(x, y);
          g.lineTo(x + unit * 2, y - unit * 2 * h / w * 1.3);
          g.lineStyle();
          star(g, x, y, unit * 0.35, 4, 0, c, 1);
        }
      case FIREWORKS:
        for (b in 0...count) {
          var period = 2.2 + rnd(b, 3);
          var t = secs + rnd(b, 4) * period;
          var life = wrap(t, period) / period;
          var round = Std.int(t / period);
          var bx = (0.1 + 0.8 * rnd(b * 53 + round, 1)) * w;
          var by = (0.15 + 0.45 * rnd(b * 53 + round, 2)) * h;
          var c = colours.length > 0 ? colourFor(b, 0) : HUES[(b + round) % HUES.length];
          if (life < 0.3) {
            var q = life / 0.3;
            g.beginFill(0xffffcc, 1);
            g.drawCircle(bx, h - (h - by) * q, Math.max(1.5, unit * 0.1));
            g.endFill();
          } else {
            var q = (life - 0.3) / 0.7;
            var r = q * Math.min(w, h) * 0.3;
            for (j in 0...16) {
              var a = j * Math.PI / 8;
              g.beginFill(c, 1 - q * 0.7);
              g.drawCircle(bx + Math.cos(a) * r, by + Math.sin(a) * r + q * q * unit, Math.max(1.5, unit * 0.12 * (1 - q * 0.5)));
              g.endFill();
            }
          }
        }
      case HEARTS:
        for (j in 0...count) {
          var s = unit * (0.4 + 0.5 * rnd(j, 3));
          var x = rnd(j, 1) * w + Math.sin(secs * 1.5 + j) * unit * 0.5;
          var y = h + s - wrap(rnd(j, 2) * (h + 2 * s) + secs * unit * (0.8 + rnd(j, 4)), h + 2 * s);
          var c = colours.length > 1 ? colours[j % 2] : (colours.length > 0 ? (j % 2 == 0 ? colours[0] : 0xffff00) : HUES[j % 7]);
          heart(g, x, y, s * (1 + 0.1 * Math.sin(secs * 6 + j)), c);
        }
      case FLASHES:
        for (j in 0...count) {
          var period = 0.8 + rnd(j, 3) * 1.5;
          var t = secs + rnd(j, 4) * period;
          var life = wrap(t, period) / period;
          var round = Std.int(t / period);
          if (life < 0.35) {
            var q = 1 - life / 0.35;
            var x = rnd(j * 31 + round, 1) * w, y = rnd(j * 31 + round, 2) * h;
            var c = colourFor(j, 0);
            g.beginFill(c, 0.35 * q);
            g.drawCircle(x, y, unit * 1.2);
            g.endFill();
            star(g, x, y, unit * 0.8 * q + 1, 4, 0, c, 1);
          }
        }
      case GALAXY:
        for (j in 0...count) {
          var a = rnd(j, 1) * Math.PI * 2 + secs * 0.2 * (0.5 + rnd(j, 5));
          var d = (0.05 + 0.95 * rnd(j, 2)) * Math.max(w, h) * 0.6;
          var tw = 0.5 + 0.5 * Math.sin(secs * 4 + j);
          g.beginFill(colours.length > 0 ? colours[0] : HUES[j % HUES.length], 1);
          g.drawCircle(w / 2 + Math.cos(a) * d, h / 2 + Math.sin(a) * d * 0.5, Math.max(1, unit * 0.12 * (0.5 + tw)));
          g.endFill();
        }
      case ARROWS:
        var rows = Std.int(Math.max(1, Math.min(count, 10)));
        for (j in 0...count) {
          var row = j % rows;
          var y = (row + 0.5) * h / rows;
          var s = Math.min(unit, h / rows * 0.45);
          var x = wrap(rnd(j, 1) * (w + 2 * s) + secs * unit * (2 + rnd(j, 3) * 2), w + 2 * s) - s;
          arrow(g, x, y, s, colourFor(j, secs));
        }
      case FOUNTAIN:
        for (j in 0...count) {
          var life = wrap(secs * 0.6 + rnd(j, 3), 1);
          var vx = (rnd(j, 1) - 0.5) * w * 0.6;
          var vy = h * (1.4 + rnd(j, 2) * 0.6);
          var x = w / 2 + vx * life;
          var y = h - vy * life + h * 1.8 * life * life;
          g.beginFill(colourFor(j, secs), 1);
          g.drawCircle(x, y, Math.max(1.5, unit * 0.12));
          g.endFill();
        }
      case CONFETTI:
        for (j in 0...count) {
          var s = unit * (0.3 + 0.3 * rnd(j, 3));
          var x = rnd(j, 1) * w + Math.sin(secs * 2 + j) * unit * 0.4;
          var y = wrap(rnd(j, 2) * (h + 2 * s) + secs * unit * (1 + rnd(j, 4)), h + 2 * s) - s;
          var turn = Math.abs(Math.cos(secs * 3 + j));
          g.beginFill(colours.length > 0 ? colours[j % colours.length] : HUES[j % HUES.length], 1);
          g.drawRect(x - s * turn / 2, y - s / 4, Math.max(1, s * turn), s / 2);
          g.endFill();
        }
      case FLOWERS:
        for (j in 0...count) {
          var s = unit * (0.4 + 0.4 * rnd(j, 3));
          var x = rnd(j, 1) * w + Math.sin(secs + j) * unit * 0.5;
          var y = wrap(rnd(j, 2) * (h + 2 * s) + secs * unit * (0.5 + rnd(j, 4) * 0.5), h + 2 * s) - s;
          var c = colours.length > 0 ? colours[j % colours.length] : [0xff0000, 0xff00ff, 0xffff00, 0xff8000][j % 4];
          flower(g, x, y, s, secs * (rnd(j, 5) - 0.5) * 2, c);
        }
      case LEAVES:
        var autumn = [0xff8000, 0xc04000, 0xffc000, 0x80c000];
        for (j in 0...count) {
          var s = unit * (0.3 + 0.3 * rnd(j, 3));
          var x = wrap(rnd(j, 1) * w + Math.sin(secs * 1.2 + j) * unit + secs * unit * 0.3, w);
          var y = wrap(rnd(j, 2) * (h + 2 * s) + secs * unit * (0.6 + rnd(j, 4) * 0.6), h + 2 * s) - s;
          var turn = 0.3 + 0.7 * Math.abs(Math.sin(secs * 2 + j));
          g.beginFill(colours.length > 0 ? colours[j % colours.length] : autumn[j % autumn.length], 1);
          g.drawEllipse(x - s, y - s * 0.45 * turn, 2 * s, Math.max(1, s * 0.9 * turn));
          g.endFill();
        }
      case STAR_RAIN:
        for (j in 0...count) {
          var s = unit * (0.2 + 0.3 * rnd(j, 3));
          var x = rnd(j, 1) * w;
          var y = wrap(rnd(j, 2) * (h + 2 * s) + secs * unit * (1.5 + rnd(j, 4)), h + 2 * s) - s;
          star(g, x, y, s, 5, secs * (rnd(j, 5) - 0.5) * 4, colourFor(j, 0), 1);
        }
      case LIGHTS:
        var cols = Std.int(Math.max(2, Math.round(Math.sqrt(count * w / h))));
        var rows = Std.int(Math.max(1, Math.round(count / cols)));
        var cw = w / cols, ch = h / rows;
        for (r in 0...rows) for (c in 0...cols) {
          var j = r * cols + c;
          var on = !flicker || rnd(j, Std.int(secs * 6)) > 0.35;
          if (!on) continue;
          g.beginFill(colourFor(j, secs), 1);
          g.drawCircle((c + 0.5) * cw, (r + 0.5) * ch, Math.max(1, Math.min(cw, ch) * 0.3));
          g.endFill();
        }
      case RINGS:
        var cx = w * centreX, cy = h * centreY;
        var far = Math.sqrt(w * w + h * h) / 2 + unit;
        var rings = 8;
        for (j in 0...rings) {
          var r = wrap(secs * unit * 2 + j * far / rings, far);
          g.lineStyle(Math.max(1, unit * 0.25), colourFor(j, 0), 1);
          g.drawCircle(cx, cy, r);
        }
        g.lineStyle();
      case WAVES:
        var bands = Std.int(Math.max(1, Math.min(count, 6)));
        for (j in 0...bands) {
          g.lineStyle(Math.max(1, unit * 0.3), colourFor(j, 0), 1);
          var base = (j + 0.5) * h / bands;
          var steps = 48;
          for (i in 0...steps + 1) {
            var x = i * w / steps;
            var y = base + Math.sin(x / w * Math.PI * 4 - secs * 3 + j) * h / bands * 0.35;
            if (i == 0) g.moveTo(x, y); else g.lineTo(x, y);
          }
        }
        g.lineStyle();
      case CHECKS:
        var size = Math.max(4, Math.min(w, h) / 4);
        var swap = Std.int(secs * 2) % 2;
        var cols = Std.int(w / size) + 1, rows = Std.int(h / size) + 1;
        for (r in 0...rows) for (c in 0...cols) {
          if ((r + c + swap) % 2 != 0) continue;
          g.beginFill(colourFor(r + c, 0), 1);
          g.drawRect(c * size, r * size, size, size);
          g.endFill();
        }
      case STRIPES:
        var step = Math.max(6, Math.min(w, h) / 4);
        var shift = wrap(secs * step, step * 2);
        var i = 0;
        var x = -h - step * 2 + shift;
        while (x < w && i < 1000) {
          g.beginFill(colourFor(i, 0), 1);
          g.moveTo(x, h);
          g.lineTo(x + step, h);
          g.lineTo(x + step + h, 0);
          g.lineTo(x + h, 0);
          g.endFill();
          x += step * 2;
          i++;
        }
      case BLOBS:
        for (j in 0...Std.int(Math.min(count, 12))) {
          var x = w * (0.5 + 0.45 * Math.sin(secs * (0.5 + rnd(j, 1)) + j));
          var y = h * (0.5 + 0.45 * Math.cos(secs * (0.4 + rnd(j, 2)) + j * 2));
          var r = Math.min(w, h) * (0.2 + 0.2 * rnd(j, 3));
          var c = colours.length > 0 ? colours[0] : HUES[Std.int(j + secs) % HUES.length];
          g.beginFill(c, 0.5);
          g.drawCircle(x, y, r);
          g.endFill();
          g.beginFill(c, 1);
          g.drawCircle(x, y, r * 0.4);
          g.endFill();
        }
      default:
    }
  }
}
