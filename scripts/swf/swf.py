"""A small writer of SWF movies (uncompressed, ActionScript 1/2).

Enough to make the movies that Orvane's own tests and data need: solid
shapes, shapes placed and moved frame by frame, dynamic text fields bound to
a variable, and frame actions. Positions are in pixels unless a name says
twips (1/20 pixel).

    movie = Movie(width=256, height=64, rate=12, background=(0, 0, 0))
    square = movie.rect_shape(20, 20, (255, 0, 0))
    for x in range(0, 200, 10):
        movie.place(square, depth=1, x=x, y=20)
        movie.show_frame()
    open("moving.swf", "wb").write(movie.to_bytes())

Actions are written with the Actions builder (push, set_variable, call_method,
define_function, get_url...), which knows the stack order of each action.
"""

import struct

TWIPS = 20


class BitWriter:
    """Bits written most significant first, as the SWF records want them."""

    def __init__(self):
        self.bits = []

    def ub(self, value, nbits):
        for i in range(nbits - 1, -1, -1):
            self.bits.append((value >> i) & 1)

    def sb(self, value, nbits):
        self.ub(value & ((1 << nbits) - 1), nbits)

    def to_bytes(self):
        bits = self.bits + [0] * (-len(self.bits) % 8)
        out = bytearray()
        for i in range(0, len(bits), 8):
            byte = 0
            for b in bits[i:i + 8]:
                byte = (byte << 1) | b
            out.append(byte)
        return bytes(out)


def signed_bits(*values):
    """The bits a signed field needs to hold every value."""
    n = 1
    for v in values:
        while not (-(1 << (n - 1)) <= v < (1 << (n - 1))):
            n += 1
    return n


def rect(xmin, xmax, ymin, ymax):
    """A RECT record, in twips."""
    n = signed_bits(xmin, xmax, ymin, ymax)
    w = BitWriter()
    w.ub(n, 5)
    for v in (xmin, xmax, ymin, ymax):
        w.sb(v, n)
    return w.to_bytes()


def matrix(tx=0, ty=0, scale=None):
    """A MATRIX record: a translation in twips, optionally a scale (x, y)."""
    w = BitWriter()
    if scale is None:
        w.ub(0, 1)
    else:
        sx, sy = (int(round(s * 65536)) for s in scale)
        n = signed_bits(sx, sy)
        w.ub(1, 1)
        w.ub(n, 5)
        w.sb(sx, n)
        w.sb(sy, n)
    w.ub(0, 1)  # no rotation
    n = signed_bits(tx, ty) if (tx or ty) else 0
    w.ub(n, 5)
    if n:
        w.sb(tx, n)
        w.sb(ty, n)
    return w.to_bytes()


def rgb(colour):
    return bytes(colour[:3])


def string(text):
    return text.encode("utf-8") + b"\0"


def tag(code, body):
    if len(body) < 0x3F and code not in (TAG_DEFINE_BITS_LOSSLESS,):
        return struct.pack("<H", (code << 6) | len(body)) + body
    return struct.pack("<HI", (code << 6) | 0x3F, len(body)) + body


TAG_END = 0
TAG_SHOW_FRAME = 1
TAG_DEFINE_SHAPE = 2
TAG_SET_BACKGROUND_COLOR = 9
TAG_DO_ACTION = 12
TAG_DEFINE_BITS_LOSSLESS = 20
TAG_PLACE_OBJECT2 = 26
TAG_REMOVE_OBJECT2 = 28
TAG_DEFINE_EDIT_TEXT = 37
TAG_DEFINE_FONT2 = 48
TAG_FILE_ATTRIBUTES = 69


class Actions:
    """A list of AVM1 actions. Each method appends one action (or a few) and
    returns self, so that calls chain."""

    def __init__(self):
        self.code = bytearray()

    def _op(self, code, payload=None):
        self.code.append(code)
        if code >= 0x80:
            payload = payload or b""
            self.code += struct.pack("<H", len(payload)) + payload
        return self

    def push(self, *values):
        """Strings, ints, floats, True/False, None (null) in push order."""
        out = bytearray()
        for v in values:
            if v is None:
                out.append(2)
            elif v is True or v is False:
                out += bytes([5, 1 if v else 0])
            elif isinstance(v, int):
                out.append(7)
                out += struct.pack("<i", v)
            elif isinstance(v, float):
                out.append(6)
                d = struct.pack("<d", v)
                out += d[4:] + d[:4]  # the SWF's word-swapped double
            else:
                out.append(0)
                out += string(v)
        return self._op(0x96, bytes(out))

    def push_undefined(self):
        return self._op(0x96, bytes([3]))

    def pop(self):
        return self._op(0x17)

    def stop(self):
        return self._op(0x07)

    def play(self):
        return self._op(0x06)

    def get_variable(self, name=None):
        if name is not None:
            self.push(name)
        return self._op(0x1C)

    def set_variable(self):
        """Stack: name, value (pushed in that order)."""
        return self._op(0x1D)

    def get_member(self):
        return self._op(0x4E)

    def set_member(self):
        return self._op(0x4F)

    def add(self):
        return self._op(0x47)

    def increment(self):
        return self._op(0x50)

    def new_object(self):
        """Stack: args (last first), count, class name."""
        return self._op(0x40)

    def call_function(self):
        """Stack: args (last first), count, function name."""
        return self._op(0x3D)

    def call_method(self):
        """Stack: args (last first), count, object, method name."""
        return self._op(0x52)

    def path(self, dotted):
        """Pushes the object that a dotted path names, e.g.
        "flash.external.ExternalInterface"."""
        parts = dotted.split(".")
        self.get_variable(parts[0])
        for p in parts[1:]:
            self.push(p).get_member()
        return self

    def call(self, dotted_object, method, *args, keep=False):
        """object.method(args...) where args are literal values or Actions
        callables (a function taking this builder and pushing one value)."""
        for a in reversed(args):
            if callable(a):
                a(self)
            else:
                self.push(a)
        self.push(len(args))
        self.path(dotted_object)
        self.push(method)
        self.call_method()
        if not keep:
            self.pop()
        return self

    def define_function(self, params, body, name=""):
        """An anonymous function (pushed) or a named one. body: Actions."""
        out = bytearray(string(name))
        out += struct.pack("<H", len(params))
        for p in params:
            out += string(p)
        out += struct.pack("<H", len(body.code))
        self._op(0x9B, bytes(out))
        self.code += body.code
        return self

    def get_url(self, url, target=""):
        """getURL with literal strings (the action of SWF 3)."""
        return self._op(0x83, string(url) + string(target))

    def get_url2(self, method=0, load_target=False, load_variables=False):
        """Stack: url, target. method 0 none, 1 GET, 2 POST."""
        flags = (method & 3) | (0x40 if load_target else 0) | (0x80 if load_variables else 0)
        return self._op(0x9A, bytes([flags]))

    def to_bytes(self):
        return bytes(self.code) + b"\0"


class Movie:
    def __init__(self, width, height, rate=12, background=(0, 0, 0), version=8):
        self.width = width
        self.height = height
        self.rate = rate
        self.version = version
        self.tags = []
        self.next_id = 1
        self.frames = 0
        # Network access of a local movie (SWF 8 and later).
        self.tags.append(tag(TAG_FILE_ATTRIBUTES, struct.pack("<I", 0x01)))
        self.tags.append(tag(TAG_SET_BACKGROUND_COLOR, rgb(background)))

    def _id(self):
        i = self.next_id
        self.next_id += 1
        return i

    def rect_shape(self, w, h, colour):
        """A solid rectangle w x h pixels with its top-left corner at (0, 0)."""
        sid = self._id()
        tw, th = w * TWIPS, h * TWIPS
        body = bytearray(struct.pack("<H", sid))
        body += rect(0, tw, 0, th)
        body += bytes([1, 0x00]) + rgb(colour)  # one solid fill style
        body += bytes([0])  # no line styles
        bits = BitWriter()
        bits.ub(1, 4)  # fill bits
        bits.ub(0, 4)  # line bits
        # Style change: move to (0, 0), fill style 0 = the first style.
        bits.ub(0, 1)
        bits.ub(0b00011, 5)  # StateFillStyle1 | StateMoveTo
        n = 1
        bits.ub(n, 5)
        bits.sb(0, n)
        bits.sb(0, n)
        bits.ub(1, 1)  # style index 1
        for dx, dy in ((tw, 0), (0, th), (-tw, 0), (0, -th)):
            nb = max(signed_bits(dx, dy), 2)
            bits.ub(1, 1)  # edge
            bits.ub(1, 1)  # straight
            bits.ub(nb - 2, 4)
            if dx and dy:
                bits.ub(1, 1)
                bits.sb(dx, nb)
                bits.sb(dy, nb)
            else:
                bits.ub(0, 1)
                bits.ub(1 if dy else 0, 1)  # vertical line
                bits.sb(dy if dy else dx, nb)
        bits.ub(0, 6)  # end of shape
        body += bits.to_bytes()
        self.tags.append(tag(TAG_DEFINE_SHAPE, bytes(body)))
        return sid

    def device_font(self, name="_sans"):
        """A font without glyphs: the player draws it with a font of its own."""
        fid = self._id()
        body = struct.pack("<HBB", fid, 0x04, 1) + bytes([len(name)]) + name.encode("ascii")
        body += struct.pack("<H", 0)  # no glyphs
        self.tags.append(tag(TAG_DEFINE_FONT2, body))
        return fid

    def edit_text(self, w, h, variable, font, colour=(255, 255, 255), size=24, text=""):
        """A dynamic text field bound to a variable, in a device font."""
        cid = self._id()
        body = bytearray(struct.pack("<H", cid))
        body += rect(0, w * TWIPS, 0, h * TWIPS)
        # HasText, WordWrap 0, Multiline 0, Password 0, ReadOnly, HasTextColor,
        # HasMaxLength 0, HasFont; HasFontClass 0, AutoSize 0, HasLayout 0,
        # NoSelect, Border 0, WasStatic 0, HTML 0, UseOutlines 0.
        flags1 = (0x80 if text else 0) | 0x08 | 0x04 | 0x01
        flags2 = 0x10
        body += bytes([flags1, flags2])
        body += struct.pack("<HH", font, size * TWIPS)
        body += rgb(colour) + b"\xff"
        body += string(variable)
        if text:
            body += string(text)
        self.tags.append(tag(TAG_DEFINE_EDIT_TEXT, bytes(body)))
        return cid

    def place(self, character, depth, x=0, y=0, move=False, scale=None):
        """Places character (or moves what is at depth when move)."""
        flags = 0x04  # HasMatrix
        body = bytearray()
        if move:
            flags |= 0x01
        else:
            flags |= 0x02  # HasCharacter
        body.append(flags)
        body += struct.pack("<H", depth)
        if not move:
            body += struct.pack("<H", character)
        body += matrix(x * TWIPS, y * TWIPS, scale)
        self.tags.append(tag(TAG_PLACE_OBJECT2, bytes(body)))

    def move(self, depth, x, y, scale=None):
        self.place(0, depth, x, y, move=True, scale=scale)

    def remove(self, depth):
        self.tags.append(tag(TAG_REMOVE_OBJECT2, struct.pack("<H", depth)))

    def actions(self, actions):
        self.tags.append(tag(TAG_DO_ACTION, actions.to_bytes()))

    def show_frame(self):
        self.tags.append(tag(TAG_SHOW_FRAME, b""))
        self.frames += 1

    def to_bytes(self):
        if self.frames == 0:
            self.show_frame()
        body = rect(0, self.width * TWIPS, 0, self.height * TWIPS)
        body += struct.pack("<HH", int(self.rate * 256), self.frames)
        body += b"".join(self.tags) + tag(TAG_END, b"")
        return b"FWS" + bytes([self.version]) + struct.pack("<I", 8 + len(body)) + body
