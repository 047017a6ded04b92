// The word-art template movie: one engine for the 74 effects of the word-art
// editor. make_movies.py compiles it once and writes one movie per effect,
// each with its effect number put into PARAM.
//
// The program hands the movie one addText call: 26 fields separated by
// backticks (the text with "^" between its lines, the area's width and
// height, the font, the pixel width of a full-width character, the spacing,
// the colour, bold, italic and underline, the dwell time in milliseconds).
// The movie then shows the lines one after another in the top-left
// width x height of its stage: each line comes in as its effect says, stays
// and goes within the dwell time; when a line has gone the movie calls its
// container ("lineShown" with the line's number), once per line. After the
// last line it starts again with the first.
//
// Everything moves by the clock of the player (getTimer), and the only
// random numbers come from a generator seeded by the line, so that the same
// request shows the same frames every time.
//
// Text is drawn with the system's fonts (device text). Device text is drawn
// only upright and unmirrored, so the effects move, scale, fade, mask and
// colour the letters and draw their decorations as shapes.
import flash.display.MovieClip;
import flash.display.Shape;
import flash.display.Sprite;
import flash.events.Event;
import flash.external.ExternalInterface;
import flash.text.TextField;
import flash.text.TextFieldAutoSize;
import flash.text.TextFormat;

class Glyph {
  public var box:Sprite;      // placed at the letter's centre
  public var text:TextField;  // the letter, centred in box
  public var shadow:TextField;  // a darker copy behind, for the 3D look
  public var mirror:TextField;  // a faint copy below, for the mirror
  public var homeX:Float;     // centre of the letter at rest
  public var homeY:Float;
  public var w:Float;
  public var h:Float;

  public function new() {}
}

class WordArt {
  // Replaced in every movie by make_movies.py: "effect=NNN", padded up to "|".
  static var PARAM:String = "ORVANE-WORDART-PARAMETERS:effect=000;..............................|";

  // How long a line takes to come in and to go, in milliseconds, at most:
  // coming, staying and going fit into the dwell time, as the program
  // waits for a line about that long.
  static inline var MAX_ENTER_MS:Float = 1000;
  static inline var MAX_LEAVE_MS:Float = 600;
  // A hostile request cannot make the movie lay out more than this.
  static inline var MAX_LETTERS:Int = 400;
  static inline var MAX_LINES:Int = 2000;

  static var root:MovieClip;
  static var back:Shape;     // decorations behind the letters
  static var letters:Sprite;
  static var front:Shape;    // decorations over the letters
  static var maskShape:Shape;

  static var effect:Int = 0;
  static var lines:Array<String> = null;
  static var areaW:Float = 1000;
  static var areaH:Float = 500;
  static var fontName:String = "_sans";
  static var fontPx:Float = 16;
  static var spacing:Float = 0;
  static var colour:Int = 0xff0000;
  static var bold:Bool = false;
  static var italic:Bool = false;
  static var underline:Bool = false;
  static var dwell:Float = 2000;
  static var enterMs:Float = 700;
  static var leaveMs:Float = 400;

  static var lineIndex:Int = 0;
  static var lineEffect:Int = 0;
  static var lineStart:Float = 0;
  static var glyphs:Array<Glyph> = [];
  static var lineLeft:Float = 0;
  static var lineRight:Float = 0;
  static var lineTop:Float = 0;
  static var lineBottom:Float = 0;

  static function main() {
    root = flash.Lib.current;
    var p = PARAM.indexOf("effect=");
    var parsed:Null<Int> = p >= 0 ? Std.parseInt(PARAM.substr(p + 7, 3)) : 0;
    effect = (parsed == null || parsed < 0 || parsed > 73) ? 0 : parsed;
    back = new Shape();
    letters = new Sprite();
    front = new Shape();
    maskShape = new Shape();
    root.addChild(back);
    root.addChild(letters);
    root.addChild(front);
    root.addChild(maskShape);
    if (ExternalInterface.available) ExternalInterface.addCallback("addText", addText);
    root.addEventListener(Event.ENTER_FRAME, onFrame);
  }

  // ---- The request

  static function number(s:String, fallback:Float):Float {
    if (s == null) return fallback;
    var v = Std.parseFloat(s);
    return Math.isNaN(v) ? fallback : v;
  }

  static function colourOf(s:String, fallback:Int):Int {
    if (s == null || s.length < 3) return fallback;
    var t = s.toLowerCase();
    if (t.substr(0, 2) == "0x") t = t.substr(2); else if (t.charAt(0) == "#") t = t.substr(1);
    var v:Null<Int> = Std.parseInt("0x" + t);
    return v == null ? fallback : (v & 0xffffff);
  }

  static function addText(request:String):String {
    if (request == null) request = "";
    var f = request.split("`");
    var text = f.length > 0 ? f[0] : "";
    lines = text.split("^");
    if (lines.length > MAX_LINES) lines = lines.slice(0, MAX_LINES);
    areaW = Math.min(Math.max(number(f[1], 1000), 1), 4096);
    areaH = Math.min(Math.max(number(f[2], 500), 1), 4096);
    fontName = (f.length > 3 && f[3] != "") ? f[3] : "_sans";
    fontPx = number(f[4], 0);
    if (fontPx < 4) fontPx = Math.max(8, Math.min(areaH * 0.7, 64));
    fontPx = Math.min(fontPx, 400);
    spacing = Math.min(Math.max(number(f[6], 0), -100), 100);
    colour = colourOf(f[9], 0xff0000);
    bold = f.length > 13 && f[13] == "true";
    italic = f.length > 14 && f[14] == "true";
    underline = f.length > 15 && f[15] == "true";
    dwell = Math.min(Math.max(number(f[22], 2000), 100), 60000);
    enterMs = Math.min(MAX_ENTER_MS, dwell * 0.35);
    leaveMs = Math.min(MAX_LEAVE_MS, dwell * 0.2);
    lineIndex = 0;
    startLine();
    return "true";
  }

  // ---- One line

  static function clearLine() {
    while (letters.numChildren > 0) letters.removeChildAt(0);
    glyphs = [];
    back.graphics.clear();
    front.graphics.clear();
    maskShape.graphics.clear();
    letters.mask = null;
  }

  static function makeField(s:String, c:Int):TextField {
    var tf = new TextField();
    tf.selectable = false;
    tf.autoSize = TextFieldAutoSize.LEFT;
    tf.defaultTextFormat = new TextFormat(fontName, Std.int(fontPx), c, bold, italic, underline);
    tf.text = s;
    return tf;
  }

  static function startLine() {
    clearLine();
    lineStart = flash.Lib.getTimer();
    lineEffect = effect;
    if (effect == 73) lineEffect = Std.int(hash(lineIndex * 7919 + 13) % 73);
    var s = lines[lineIndex];
    if (s.length > MAX_LETTERS) s = s.substr(0, MAX_LETTERS);
    var x = 0.0;
    var maxH = fontPx;
    var shadowed = lineEffect == 0;
    var mirrored = lineEffect == 61;
    for (i in 0...s.length) {
      var ch = s.charAt(i);
      var g = new Glyph();
      g.box = new Sprite();
      g.text = makeField(ch, colour);
      var w = g.text.textWidth;
      if (w < 1) w = fontPx * 0.3;
      g.w = w;
      g.h = Math.max(g.text.textHeight, fontPx);
      if (g.h > maxH) maxH = g.h;
      if (shadowed) {
        g.shadow = makeField(ch, darker(colour));
        g.box.addChild(g.shadow);
      }
      if (mirrored) {
        g.mirror = makeField(ch, colour);
        g.mirror.alpha = 0.3;
        g.box.addChild(g.mirror);
      }
      g.box.addChild(g.text);
      g.homeX = x + w / 2;
      x += Math.max(w + spacing, 0);
      glyphs.push(g);
      letters.addChild(g.box);
    }
    var total = glyphs.length > 0 ? glyphs[glyphs.length - 1].homeX + glyphs[glyphs.length - 1].w / 2 : 0;
    var left = (areaW - total) / 2;
    var mid = areaH / 2;
    for (g in glyphs) {
      g.homeX += left;
      g.homeY = mid;
      var tx = -g.text.width / 2;
      var ty = -g.text.height / 2;
      g.text.x = tx;
      g.text.y = ty;
      if (g.shadow != null) {
        g.shadow.x = tx + Math.max(2, fontPx / 12);
        g.shadow.y = ty + Math.max(2, fontPx / 12);
      }
      if (g.mirror != null) {
        g.mirror.x = tx;
        g.mirror.y = ty + g.h * 0.9;
      }
    }
    lineLeft = left;
    lineRight = left + total;
    lineTop = mid - maxH / 2;
    lineBottom = mid + maxH / 2;
    draw(0);
  }

  static function onFrame(_:Event) {
    if (lines == null) return;
    var t = flash.Lib.getTimer() - lineStart;
    if (t >= dwell) {
      // The line has been shown: tell the container, go on with the next.
      var done = lineIndex;
      lineIndex = (lineIndex + 1) % lines.length;
      if (ExternalInterface.available) ExternalInterface.call("lineShown", done);
      startLine();
      t = 0;
    }
    draw(t);
  }

  // ---- Numbers

  static function hash(n:Int):Int {
    var v = n * 73856093 ^ 0x5bd1e995;
    v = (v ^ (v >>> 13)) * 1274126177;
    return (v ^ (v >>> 16)) & 0x7fffffff;
  }

  // 0..1 from a letter and a salt, the same every time.
  static function rnd(i:Int, salt:Int):Float {
    return (hash(i * 31 + salt * 1009 + lineIndex * 65537) % 10000) / 10000.0;
  }

  static function clamp01(v:Float):Float return v < 0 ? 0 : (v > 1 ? 1 : v);

  static function easeOut(p:Float):Float return 1 - (1 - p) * (1 - p) * (1 - p);

  static function easeIn(p:Float):Float return p * p * p;

  static function bounce(p:Float):Float {
    // 0 at the top, 1 at rest after two rebounds.
    if (p < 0.5) return (p / 0.5) * (p / 0.5);
    if (p < 0.8) { var q = (p - 0.65) / 0.15; return 1 - 0.25 * (1 - q * q); }
    var r = (p - 0.9) / 0.1;
    return 1 - 0.06 * (1 - r * r);
  }

  static function darker(c:Int):Int {
    return (((c >> 16) & 0xff) >> 2) << 16 | (((c >> 8) & 0xff) >> 2) << 8 | ((c & 0xff) >> 2);
  }

  static function lighter(c:Int):Int {
    var r = (c >> 16) & 0xff, g = (c >> 8) & 0xff, b = c & 0xff;
    return ((r + 255) >> 1) << 16 | ((g + 255) >> 1) << 8 | ((b + 255) >> 1);
  }

  static function hue(h:Float):Int {
    h = (h - Math.floor(h)) * 6;
    var i = Std.int(h);
    var f = h - i;
    var up = Std.int(255 * f), down = Std.int(255 * (1 - f));
    return switch (i) {
      case 0: 0xff0000 | up << 8;
      case 1: down << 16 | 0x00ff00;
      case 2: 0x00ff00 | up;
      case 3: down << 8 | 0x0000ff;
      case 4: up << 16 | 0x0000ff;
      default: 0xff0000 | down;
    };
  }

  // Progress of letter i of n within an effect whose letters start one
  // after another over the share s of its time.
  static function staggered(p:Float, i:Int, n:Int, s:Float):Float {
    if (n <= 1) return p;
    return clamp01((p - s * i / (n - 1)) / (1 - s));
  }

  // ---- Drawing

  // The pose of one letter: offset, scale, opacity, colour (-1: its own).
  static var dx:Float;
  static var dy:Float;
  static var sx:Float;
  static var sy:Float;
  static var al:Float;
  static var col:Int;

  static function draw(t:Float) {
    var n = glyphs.length;
    var phase:Int;  // 0 coming in, 1 staying, 2 going
    var p:Float;
    var stay = dwell - enterMs - leaveMs;
    if (t < enterMs) { phase = 0; p = t / enterMs; }
    else if (t < enterMs + stay) { phase = 1; p = (t - enterMs) / stay; }
    else { phase = 2; p = clamp01((t - enterMs - stay) / leaveMs); }
    var secs = t / 1000;
    back.graphics.clear();
    front.graphics.clear();
    maskShape.graphics.clear();
    letters.mask = null;
    letters.alpha = 1;
    for (i in 0...n) {
      var g = glyphs[i];
      dx = 0; dy = 0; sx = 1; sy = 1; al = 1; col = -1;
      pose(lineEffect, phase, p, secs, i, n, g);
      if (scalesLine(lineEffect)) {
        // The whole line grows about its middle, not each letter alone.
        dx += (g.homeX - (lineLeft + lineRight) / 2) * (sx - 1);
        dy += (g.homeY - (lineTop + lineBottom) / 2) * (sy - 1);
      }
      g.box.x = g.homeX + dx;
      g.box.y = g.homeY + dy;
      g.box.scaleX = sx < 0.001 ? 0.001 : sx;
      g.box.scaleY = sy < 0.001 ? 0.001 : sy;
      g.box.alpha = clamp01(al);
      g.box.visible = al > 0.001 && sx > 0.001 && sy > 0.001;
      var c = col < 0 ? colour : col;
      if (Std.int(g.text.textColor) != c) g.text.textColor = c;
    }
    decorate(lineEffect, phase, p, secs, n);
  }

  static function scalesLine(e:Int):Bool {
    return switch (e) {
      case 0, 3, 10, 15, 28, 29, 33, 40, 66: true;
      default: false;
    };
  }

  // Letters move this far to come in from outside the area.
  static function awayX():Float return areaW * 0.6 + 40;
  static function awayY():Float return areaH * 0.6 + fontPx;

  static function pose(e:Int, phase:Int, p:Float, secs:Float, i:Int, n:Int, g:Glyph) {
    // Most effects come in by their own motion and leave by fading; the ones
    // named after a leaving motion turn that round.
    var inP = phase == 0 ? p : 1.0;
    var outP = phase == 2 ? p : 0.0;
    var mid = n > 1 ? (i - (n - 1) / 2) / ((n - 1) / 2) : 0.0;  // -1 left .. 1 right
    switch (e) {
      case 0: // 3D: grows out of the depth
        var q = easeOut(inP);
        sx = sy = 0.2 + 0.8 * q; al = q * (1 - outP);
      case 1: // DNA: two strands winding
        var a = secs * 4 + i * 0.6;
        dy = Math.sin(a) * Math.min(areaH, fontPx * 2) * 0.25;
        sx = 0.55 + 0.45 * Math.abs(Math.cos(a));
        al = clamp01(inP * 2) * (1 - outP);
      case 2: // nimbus: fades in inside a pulsing cloud
        al = easeOut(inP) * (1 - outP);
      case 3: // radiation: zooms out of the rays
        var q = easeOut(inP);
        sx = sy = 3 - 2 * q; al = q * (1 - outP);
      case 4: // rebound: drops from the top and rebounds
        var q = bounce(staggered(inP, i, n, 0.3));
        dy = -(1 - q) * awayY(); al = 1 - outP;
      case 5: // tilt down in: unfolds downwards from its top
        var q = easeOut(staggered(inP, i, n, 0.5));
        sy = q; dy = -(1 - q) * g.h / 2; al = 1 - outP;
      case 6: // fall: the line falls into place, then falls on out
        dy = -(1 - easeOut(inP)) * awayY() + easeIn(outP) * awayY();
      case 7: // falling stars: stars fall while the letters light up
        al = clamp01(staggered(inP, i, n, 0.6) * 1.5) * (1 - outP);
      case 8: // snow: the letters settle like snow
        var q = easeOut(staggered(inP, i, n, 0.6));
        dy = -(1 - q) * awayY(); dx = Math.sin(i + q * 6) * (1 - q) * fontPx; al = q * (1 - outP);
      case 9: // stretch: spreads out sideways from the middle
        var q = easeOut(inP);
        sx = q; dx = -mid * (1 - q) * (lineRight - lineLeft) / 2; al = 1 - outP;
      case 10: // extend: grows up and down
        sy = easeOut(inP) * (1 - outP);
      case 11: // optical scan: a beam reveals the line from the left
        al = 1 - outP;
      case 12: // notice: runs in from the right and stops
        dx = (1 - easeOut(inP)) * (areaW + 40); dx -= easeIn(outP) * (lineRight + 40);
      case 13: // separate: the halves come together, then part
        var q = 1 - easeOut(inP) + easeIn(outP);
        dx = (mid < 0 ? -1 : 1) * q * awayX();
      case 14: // half turn in, fade out
        sx = easeOut(inP); al = 1 - outP;
      case 15: // overlay burst: bursts in from large copies
        var q = easeOut(inP);
        sx = sy = 1 + 2 * (1 - q); al = q * (1 - outP);
      case 16: // move right
        dx = -(1 - easeOut(inP)) * (lineRight + 40) + easeIn(outP) * (areaW - lineLeft + 40);
      case 17: // blow up: letters rise from below one after another
        var q = easeOut(staggered(inP, i, n, 0.6));
        dy = (1 - q) * awayY(); dy -= easeIn(staggered(outP, i, n, 0.6)) * awayY();
      case 18: // blow down: letters come down from above
        var q = easeOut(staggered(inP, i, n, 0.6));
        dy = -(1 - q) * awayY(); dy += easeIn(staggered(outP, i, n, 0.6)) * awayY();
      case 19: // scan down: uncovered from the top
        al = 1 - outP;
      case 20: // drag left: dragged in from the right, stretched
        var q = easeOut(inP);
        dx = (1 - q) * awayX(); sx = 1 + (1 - q) * 2; al = 1 - outP;
      case 21: // merge vertically: every other letter from above and below
        var q = 1 - easeOut(inP);
        dy = (i % 2 == 0 ? -1 : 1) * q * awayY(); al = 1 - outP;
      case 22: // unfold vertically: uncovered from the middle up and down
        al = 1 - outP;
      case 23: // move left
        dx = (1 - easeOut(inP)) * (areaW - lineLeft + 40) - easeIn(outP) * (lineRight + 40);
      case 24: // bounce: the line keeps bouncing
        dy = -Math.abs(Math.sin(secs * 5)) * Math.min(areaH * 0.25, fontPx); al = clamp01(inP * 3) * (1 - outP);
      case 25: // rainbow: colours run through the letters
        col = hue(secs * 0.5 + i / 12); al = clamp01(inP * 2) * (1 - outP);
      case 26: // shake
        var k = Std.int(secs * 20);
        dx = (rnd(i, k) - 0.5) * fontPx * 0.2; dy = (rnd(i, k + 7) - 0.5) * fontPx * 0.2;
        al = clamp01(inP * 3) * (1 - outP);
      case 27: // pull: pulled out from the left edge
        var q = easeOut(inP);
        sx = q; dx = -(g.homeX - lineLeft) * (1 - q); al = 1 - outP;
      case 28: // zoom in
        sx = sy = easeOut(inP) * (1 - outP);
      case 29: // zoom out
        var q = easeOut(inP);
        sx = sy = 1 + 3 * (1 - q) + 3 * easeIn(outP); al = q * (1 - outP);
      case 30: // spin: letters keep turning
        sx = Math.abs(Math.cos(secs * 3 + i * 0.4)); al = clamp01(inP * 3) * (1 - outP);
      case 31: // spin in: turns faster and faster into place
        var q = easeOut(inP);
        sx = phase == 0 ? Math.abs(Math.cos((1 - q) * 12)) * q : 1; sy = phase == 0 ? q : 1; al = 1 - outP;
      case 32: // starlight: letters glint among the stars
        al = clamp01(inP * 2) * (1 - outP) * (0.75 + 0.25 * Math.sin(secs * 6 + i));
      case 33: // blur in: drifts into focus
        var q = easeOut(inP);
        sx = 1 + (1 - q) * 0.6; sy = 1 + (1 - q) * 0.2; al = q * (1 - outP);
      case 34: // merge horizontally: the halves come in from both sides
        var q = 1 - easeOut(inP);
        dx = (mid < 0 ? -1 : 1) * q * awayX(); al = 1 - outP;
      case 35: // unfold horizontally: uncovered from the middle out
        al = 1 - outP;
      case 36: // wave
        dy = Math.sin(secs * 5 - i * 0.7) * Math.min(areaH * 0.2, fontPx * 0.5);
        al = clamp01(inP * 3) * (1 - outP);
      case 37: // fade in and out
        al = inP * (1 - outP);
      case 38: // appear: one letter after another, at once
        al = staggered(inP, i, n, 0.95) > 0 ? 1 : 0; if (phase == 2) al = outP < 0.5 ? 1 : 0;
      case 39: // flame: letters flicker in the fire
        al = clamp01(inP * 2) * (1 - outP);
        col = (Std.int(secs * 12 + i) % 3 == 0) ? 0xffcc00 : colour;
        dy = -Math.abs(Math.sin(secs * 9 + i)) * fontPx * 0.05;
      case 40: // fireworks: the letters appear when the rockets burst
        al = clamp01((inP - 0.5) * 2) * (1 - outP);
        sx = sy = 0.6 + 0.4 * easeOut(clamp01((inP - 0.5) * 2));
      case 41: // explode: letters gather, then fly apart
        var q = (1 - easeOut(inP)) + easeIn(outP);
        var a = rnd(i, 1) * Math.PI * 2;
        dx = Math.cos(a) * q * awayX(); dy = Math.sin(a) * q * awayY(); sx = sy = 1 + q;
      case 42: // typewriter
        var shown = Std.int(inP * n + 0.0001);
        al = (phase > 0 || i < shown) ? 1 : 0; if (phase == 2) al = 1 - outP;
      case 43: // blinds: uncovered slat by slat
        al = 1 - outP;
      case 44: // collide: two halves meet in the middle and shake
        var q = 1 - easeIn(inP);
        dx = (mid < 0 ? -1 : 1) * q * awayX();
        if (phase == 1 && p < 0.1) dx += Math.sin(p * 200) * fontPx * 0.1;
        al = 1 - outP;
      case 45: // move up
        dy = (1 - easeOut(inP)) * awayY() - easeIn(outP) * awayY();
      case 46: // move down
        dy = -(1 - easeOut(inP)) * awayY() + easeIn(outP) * awayY();
      case 47: // flip: turns over top to bottom
        sy = Math.abs(Math.cos((1 - easeOut(inP)) * Math.PI * 1.5)); if (phase == 2) sy = 1 - easeIn(outP);
      case 48: // page turn: letters turn like pages from the left
        var q = staggered(inP, i, n, 0.7);
        sx = easeOut(q); dx = -(1 - easeOut(q)) * g.w / 2; al = (q > 0 ? 1 : 0) * (1 - outP);
      case 49: // gather: letters come together from everywhere
        var q = 1 - easeOut(inP);
        dx = (rnd(i, 2) - 0.5) * 2 * awayX() * q; dy = (rnd(i, 3) - 0.5) * 2 * awayY() * q; al = 1 - outP;
      case 50: // scatter: the letters scatter when they go
        var q = easeIn(outP);
        dx = (rnd(i, 4) - 0.5) * 2 * awayX() * q; dy = (rnd(i, 5) - 0.5) * 2 * awayY() * q; al = inP;
      case 51: // spiral: letters spiral in
        var q = 1 - easeOut(staggered(inP, i, n, 0.4));
        var a = q * Math.PI * 4 + i;
        dx = Math.cos(a) * q * awayX(); dy = Math.sin(a) * q * awayY(); sx = sy = 1 - 0.7 * q; al = 1 - outP;
      case 52: // hop: letters hop one after another
        var h = (secs * 2 - i * 0.15) % 1.5;
        if (h < 0) h += 1.5;
        dy = h < 0.5 ? -Math.sin(h * 2 * Math.PI / 2 * 2) * fontPx * 0.4 : 0;
        dy = h < 0.5 ? -Math.sin(h / 0.5 * Math.PI) * Math.min(fontPx * 0.5, areaH * 0.2) : 0;
        al = clamp01(inP * 3) * (1 - outP);
      case 53: // blink
        al = (Std.int(secs * 3) % 2 == 0 || phase == 0 && inP < 0.2) ? 1 : 0.15; if (phase == 2) al = 1 - outP;
      case 54: // flash: lights up white now and then
        col = (Std.int(secs * 8) % 4 == 0) ? 0xffffff : colour; al = clamp01(inP * 3) * (1 - outP);
      case 55: // neon: lights up with a flicker
        var on = phase == 0 ? (rnd(i, Std.int(secs * 15)) < inP) : true;
        al = (on ? 1 : 0.2) * (1 - outP);
      case 56: // drift down: sinks slowly, swaying
        dy = (easeIn(outP) - (1 - easeOut(inP))) * awayY() * 0.6; dx = Math.sin(secs * 2 + i * 0.5) * fontPx * 0.15;
        al = inP * (1 - outP);
      case 57: // fly in: letters fly in from the right, one after another
        var q = easeOut(staggered(inP, i, n, 0.6));
        dx = (1 - q) * (areaW - g.homeX + 20 + fontPx); al = 1 - outP;
      case 58: // fly out: letters fly off to the left, one after another
        var q = easeIn(staggered(outP, i, n, 0.6));
        dx = -q * (g.homeX + 20 + fontPx); al = inP;
      case 59: // sway
        dx = Math.sin(secs * 3) * Math.min(fontPx, areaW * 0.1); al = clamp01(inP * 3) * (1 - outP);
      case 60: // roll: letters roll in from the left
        var q = easeOut(inP);
        dx = -(1 - q) * (lineRight + 40); sx = phase == 0 ? Math.abs(Math.cos((1 - q) * 10 + i)) : 1;
        al = 1 - outP;
      case 61: // mirror: with a reflection below
        al = easeOut(inP) * (1 - outP);
      case 62: // halo: inside a pulsing ring
        al = easeOut(inP) * (1 - outP);
      case 63: // laser: a beam writes the letters one after another
        var q = staggered(inP, i, n, 0.9);
        al = (q > 0 ? 1 : 0) * (1 - outP); sy = q > 0 ? 0.3 + 0.7 * easeOut(q) : 0;
      case 64: // raindrops: letters drop in among the rain
        var q = easeIn(staggered(inP, i, n, 0.6));
        dy = -(1 - q) * awayY(); al = (q > 0 ? 1 : 0) * (1 - outP);
      case 65: // bubbles: letters rise with the bubbles
        var q = easeOut(staggered(inP, i, n, 0.6));
        dy = (1 - q) * awayY() + Math.sin(secs * 4 + i) * fontPx * 0.05;
        dy -= easeIn(outP) * awayY(); sx = sy = 0.8 + 0.2 * q;
      case 66: // heartbeat: beats twice, then rests
        var b = secs % 1.2;
        var k = b < 0.15 ? Math.sin(b / 0.15 * Math.PI) : (b > 0.3 && b < 0.45 ? Math.sin((b - 0.3) / 0.15 * Math.PI) * 0.6 : 0);
        sx = sy = (1 + 0.25 * k) * (phase == 0 ? easeOut(inP) : 1); al = 1 - outP;
      case 67: // quake: the line arrives shaking, then calms
        var k = Std.int(secs * 25);
        var s = phase == 0 ? 1.0 : (phase == 1 ? clamp01(1 - p * 3) : 1.0);
        dx = (rnd(0, k) - 0.5) * fontPx * 0.6 * s; dy = (rnd(0, k + 3) - 0.5) * fontPx * 0.6 * s;
        al = clamp01(inP * 4) * (1 - outP);
      case 68: // letter by letter: each letter fades in after the one before
        al = staggered(inP, i, n, 0.8) * (1 - outP);
      case 69: // letters fly in from the top left
        var q = 1 - easeOut(staggered(inP, i, n, 0.6));
        dx = -q * (g.homeX + fontPx); dy = -q * awayY(); al = 1 - outP;
      case 70: // letters spin in one after another
        var q = staggered(inP, i, n, 0.6);
        sx = phase == 0 ? Math.abs(Math.cos((1 - q) * Math.PI * 3)) * (q > 0 ? 1 : 0) : 1;
        al = (q > 0 ? 1 : 0) * (1 - outP);
      case 71: // letters grow one after another
        sx = sy = easeOut(staggered(inP, i, n, 0.6)) * (1 - easeIn(staggered(outP, i, n, 0.6)));
      case 72: // letters bounce in one after another
        var q = bounce(staggered(inP, i, n, 0.6));
        dy = -(1 - q) * awayY(); al = (1 - outP);
      default:
        al = inP * (1 - outP);
    }
  }

  static function star(gr:flash.display.Graphics, x:Float, y:Float, r:Float, c:Int, a:Float) {
    gr.beginFill(c, a);
    gr.moveTo(x, y - r);
    gr.lineTo(x + r * 0.25, y - r * 0.25);
    gr.lineTo(x + r, y);
    gr.lineTo(x + r * 0.25, y + r * 0.25);
    gr.lineTo(x, y + r);
    gr.lineTo(x - r * 0.25, y + r * 0.25);
    gr.lineTo(x - r, y);
    gr.lineTo(x - r * 0.25, y - r * 0.25);
    gr.endFill();
  }

  static function decorate(e:Int, phase:Int, p:Float, secs:Float, n:Int) {
    var bg = back.graphics;
    var fg = front.graphics;
    var mg = maskShape.graphics;
    var cx = (lineLeft + lineRight) / 2;
    var cy = (lineTop + lineBottom) / 2;
    var lw = Math.max(lineRight - lineLeft, fontPx);
    var lh = Math.max(lineBottom - lineTop, fontPx);
    var inP = phase == 0 ? p : 1.0;
    var outP = phase == 2 ? p : 0.0;
    var fade = 1 - outP;
    switch (e) {
      case 0: // the 3D shadow is part of each letter
      case 2: // nimbus: a cloud of light pulsing behind the line
        var k = 0.5 + 0.5 * Math.sin(secs * 3);
        for (j in 0...4) {
          bg.beginFill(lighter(colour), (0.10 + 0.05 * k) * fade * inP);
          bg.drawEllipse(cx - lw * (0.55 + 0.08 * j), cy - lh * (0.7 + 0.1 * j), lw * (1.1 + 0.16 * j), lh * (1.4 + 0.2 * j));
          bg.endFill();
        }
      case 3: // radiation: rays turning behind the line
        var r = Math.max(areaW, areaH);
        for (j in 0...12) {
          var a = secs * 0.8 + j * Math.PI / 6;
          bg.beginFill(colour, 0.25 * fade);
          bg.moveTo(cx, cy);
          bg.lineTo(cx + Math.cos(a) * r, cy + Math.sin(a) * r);
          bg.lineTo(cx + Math.cos(a + 0.18) * r, cy + Math.sin(a + 0.18) * r);
          bg.endFill();
        }
      case 7, 32: // falling stars; starlight
        for (j in 0...14) {
          var x = rnd(j, 11) * areaW;
          var y = e == 7 ? ((rnd(j, 12) * areaH + secs * areaH * 0.5) % areaH) : rnd(j, 13) * areaH;
          var tw = 0.5 + 0.5 * Math.sin(secs * 5 + j * 1.7);
          star(fg, x, y, Math.max(2, fontPx * 0.15) * (0.6 + 0.6 * tw), 0xffff80, tw * fade);
        }
      case 8: // snow
        for (j in 0...30) {
          var x = (rnd(j, 21) * areaW + Math.sin(secs + j) * 6);
          var y = (rnd(j, 22) * areaH + secs * (20 + rnd(j, 23) * 30)) % areaH;
          fg.beginFill(0xffffff, 0.85 * fade);
          fg.drawCircle(x, y, 1 + rnd(j, 24) * 2);
          fg.endFill();
        }
      case 11: // optical scan: a beam sweeps, uncovering the line
        var x = lineLeft - 10 + (lw + 20) * easeOut(inP);
        mg.beginFill(0);
        mg.drawRect(0, 0, Math.max(x, 0.001), areaH);
        mg.endFill();
        letters.mask = maskShape;
        if (phase == 0) {
          fg.lineStyle(2, 0xffffff, 0.9);
          fg.moveTo(x, lineTop - 4);
          fg.lineTo(x, lineBottom + 4);
          fg.lineStyle();
        }
      case 19: // scan down
        var y = lineTop + lh * easeOut(inP);
        mg.beginFill(0);
        mg.drawRect(0, 0, areaW, Math.max(y, 0.001));
        mg.endFill();
        letters.mask = maskShape;
        if (phase == 0) {
          fg.lineStyle(2, lighter(colour), 0.9);
          fg.moveTo(lineLeft - 4, y);
          fg.lineTo(lineRight + 4, y);
          fg.lineStyle();
        }
      case 22: // unfold vertically
        var h = lh * easeOut(inP) / 2 + 0.5;
        mg.beginFill(0);
        mg.drawRect(0, cy - h, areaW, 2 * h);
        mg.endFill();
        letters.mask = maskShape;
      case 35: // unfold horizontally
        var w = (lw / 2 + 4) * easeOut(inP) + 0.5;
        mg.beginFill(0);
        mg.drawRect(cx - w, 0, 2 * w, areaH);
        mg.endFill();
        letters.mask = maskShape;
      case 43: // blinds
        var slats = 6;
        var sh = lh / slats;
        mg.beginFill(0);
        for (j in 0...slats) mg.drawRect(0, lineTop + j * sh, areaW, Math.max(sh * easeOut(inP), 0.001));
        mg.endFill();
        letters.mask = maskShape;
      case 15: // overlay burst: faint rings around the line
        if (phase == 0) {
          fg.lineStyle(2, colour, 1 - inP);
          fg.drawEllipse(cx - lw * (0.5 + inP), cy - lh * (0.5 + inP), lw * (1 + 2 * inP), lh * (1 + 2 * inP));
          fg.lineStyle();
        }
      case 39: // flame: tongues of fire rising along the line
        for (j in 0...20) {
          var x = lineLeft + rnd(j, 31) * lw;
          var life = (secs * 1.5 + rnd(j, 32)) % 1;
          var y = lineBottom - life * lh * 1.2;
          var c = life < 0.3 ? 0xffff00 : (life < 0.6 ? 0xff8000 : 0xff2000);
          bg.beginFill(c, (1 - life) * 0.7 * fade);
          bg.drawEllipse(x - fontPx * 0.12, y - fontPx * 0.2, fontPx * 0.24, fontPx * 0.4);
          bg.endFill();
        }
      case 40: // fireworks: bursts around the line
        for (b in 0...3) {
          var life = (secs * 0.8 + b / 3) % 1;
          var bx = rnd(b, Std.int(secs * 0.8 + b / 3) + 41) * areaW;
          var by = rnd(b, Std.int(secs * 0.8 + b / 3) + 42) * areaH;
          var c = hue(rnd(b, 43) + b / 3);
          for (j in 0...12) {
            var a = j * Math.PI / 6;
            var r = life * Math.min(areaW, areaH) * 0.35;
            fg.beginFill(c, (1 - life) * fade);
            fg.drawCircle(bx + Math.cos(a) * r, by + Math.sin(a) * r, Math.max(1.5, fontPx * 0.05));
            fg.endFill();
          }
        }
      case 42: // typewriter: the cursor
        if (phase == 0 && n > 0) {
          var shown = Std.int(inP * n + 0.0001);
          var x = shown < n ? glyphs[shown].homeX - glyphs[shown].w / 2 : lineRight;
          if (Std.int(secs * 4) % 2 == 0) {
            fg.beginFill(colour, 1);
            fg.drawRect(x, lineTop, Math.max(2, fontPx / 10), lh);
            fg.endFill();
          }
        }
      case 55: // neon: a glowing frame
        var on = phase == 0 ? (rnd(0, Std.int(secs * 15)) < inP) : true;
        if (on) {
          fg.lineStyle(Math.max(2, fontPx / 10), lighter(colour), 0.6 * fade);
          fg.drawRoundRect(lineLeft - fontPx * 0.3, lineTop - fontPx * 0.2, lw + fontPx * 0.6, lh + fontPx * 0.4, fontPx * 0.5);
          fg.lineStyle();
          bg.beginFill(colour, 0.15 * fade);
          bg.drawRoundRect(lineLeft - fontPx * 0.3, lineTop - fontPx * 0.2, lw + fontPx * 0.6, lh + fontPx * 0.4, fontPx * 0.5);
          bg.endFill();
        }
      case 62: // halo: a pulsing ring
        var k = 1 + 0.08 * Math.sin(secs * 4);
        bg.lineStyle(Math.max(2, fontPx / 8), 0xffff80, 0.7 * fade * inP);
        bg.drawEllipse(cx - lw * 0.65 * k, cy - lh * 0.9 * k, lw * 1.3 * k, lh * 1.8 * k);
        bg.lineStyle();
      case 63: // laser: the beam from the top corner to the letter being written
        if (phase == 0 && n > 0) {
          var k = Std.int(Math.min(n - 1, inP * n));
          fg.lineStyle(Math.max(1, fontPx / 20), 0x00ff00, 0.9);
          fg.moveTo(0, 0);
          fg.lineTo(glyphs[k].homeX, glyphs[k].homeY);
          fg.lineStyle();
        }
      case 64: // raindrops
        fg.lineStyle(1, 0x80c0ff, 0.8 * fade);
        for (j in 0...24) {
          var x = rnd(j, 51) * areaW;
          var y = (rnd(j, 52) * areaH + secs * areaH * 1.2) % areaH;
          fg.moveTo(x, y);
          fg.lineTo(x - 1, y + Math.max(4, fontPx * 0.3));
        }
        fg.lineStyle();
      case 65: // bubbles
        for (j in 0...16) {
          var x = rnd(j, 61) * areaW + Math.sin(secs * 2 + j) * 4;
          var y = areaH - ((rnd(j, 62) * areaH + secs * areaH * 0.3) % areaH);
          fg.lineStyle(1, 0xa0e0ff, 0.8 * fade);
          fg.drawCircle(x, y, 2 + rnd(j, 63) * Math.max(3, fontPx * 0.2));
        }
        fg.lineStyle();
      case 41, 50: // explode, scatter: sparks while the letters fly
        var q = e == 41 ? (1 - inP) + outP : outP;
        if (q > 0 && q < 1) {
          for (j in 0...16) {
            var a = j * Math.PI / 8;
            var r = q * Math.min(areaW, areaH) * 0.5;
            fg.beginFill(0xffff00, 1 - q);
            fg.drawCircle(cx + Math.cos(a) * r, cy + Math.sin(a) * r, 2);
            fg.endFill();
          }
        }
      default:
    }
  }
}
