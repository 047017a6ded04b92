// The page side of orvane_flashhost. Runs before the runtime: it replaces
// the page's clock (the runtime advances only when the host steps it),
// keeps the page visible, forbids workers and WebGL, and turns every call
// of the movie to its container into a recorded call that the host hands
// to the program; nothing the movie names is run as script.
"use strict";
(() => {
  // ---- The clock: animation frames, performance.now and Date move only in
  // step(). A fixed epoch, so that the movie's dates are the same each run.
  const epoch = 1577836800000;
  let now = 0;
  let frames = [];
  let nextFrameId = 1;
  window.requestAnimationFrame = (callback) => {
    const id = nextFrameId++;
    frames.push([id, callback]);
    return id;
  };
  window.cancelAnimationFrame = (id) => {
    frames = frames.filter((f) => f[0] !== id);
  };
  const realNow = performance.now.bind(performance);
  Object.defineProperty(performance, "now", { value: () => now });
  const RealDate = Date;
  function HostDate(...args) {
    if (!new.target) return new RealDate(epoch + now).toString();
    return args.length ? new RealDate(...args) : new RealDate(epoch + now);
  }
  HostDate.prototype = RealDate.prototype;
  HostDate.now = () => epoch + Math.floor(now);
  HostDate.UTC = RealDate.UTC;
  HostDate.parse = RealDate.parse;
  window.Date = HostDate;
  // Random numbers from a fixed seed, for the same reason.
  let seed = 0x2545f491;
  const nextRandom = () => {
    seed ^= seed << 13;
    seed ^= seed >>> 17;
    seed ^= seed << 5;
    return (seed >>> 0) / 4294967296;
  };
  Math.random = nextRandom;
  Object.defineProperty(Crypto.prototype, "getRandomValues", {
    value: (array) => {
      const bytes = new Uint8Array(array.buffer, array.byteOffset, array.byteLength);
      for (let i = 0; i < bytes.length; i++) bytes[i] = Math.floor(nextRandom() * 256);
      return array;
    },
  });

  // ---- Always visible: a page without a view reports itself hidden, and the
  // runtime would pause.
  Object.defineProperty(Document.prototype, "hidden", { get: () => false });
  Object.defineProperty(Document.prototype, "visibilityState", { get: () => "visible" });
  for (const target of [window, document])
    target.addEventListener("visibilitychange", (e) => e.stopImmediatePropagation(), true);

  // ---- The movie's loads (the movie itself, the files beside it). The
  // movie's clock waits while one is under way, so that a file arrives at
  // the same movie time however long it takes: every load is read whole
  // before the runtime gets it. A load that takes longer than loadWaitMs
  // no longer holds the clock.
  const loadWaitMs = 1000;
  let pendingLoads = 0;
  let waitingSince = -1;
  const realFetch = window.fetch.bind(window);
  window.fetch = async (...args) => {
    pendingLoads++;
    try {
      const response = await realFetch(...args);
      const body = await response.arrayBuffer();
      const copy = new Response(body, { status: response.status, statusText: response.statusText, headers: response.headers });
      Object.defineProperty(copy, "url", { value: response.url });
      Object.defineProperty(copy, "redirected", { value: response.redirected });
      return copy;
    } finally {
      pendingLoads--;
    }
  };
  const loadsPending = () => {
    if (pendingLoads === 0) {
      waitingSince = -1;
      return false;
    }
    if (waitingSince < 0) waitingSince = realNow();
    return realNow() - waitingSince < loadWaitMs;
  };

  // ---- No workers, no WebGL (its pictures cannot be read back here).
  for (const name of ["Worker", "SharedWorker"]) delete window[name];
  if (navigator.serviceWorker) Object.defineProperty(Navigator.prototype, "serviceWorker", { get: () => undefined });
  const realGetContext = HTMLCanvasElement.prototype.getContext;
  let canvas = null;
  HTMLCanvasElement.prototype.getContext = function (type, options) {
    if (type !== "2d") return null;
    // The runtime's own canvas is the first; later ones (the text renderer
    // draws its glyphs on one of its own) are not the stage.
    if (!canvas) canvas = this;
    return realGetContext.call(this, type, options);
  };

  // ---- The movie's calls. The runtime makes ExternalInterface.call(name,
  // args) a function from the text "return (<name>)(...arguments);"; the
  // guard makes it record the call instead. Nothing else may make
  // functions from text (the page's policy forbids it as well).
  const calls = [];
  const escapeXml = (s) =>
    String(s).replace(/[&<>"']/g, (c) => ({ "&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;", "'": "&apos;" })[c]);
  const toXml = (v, depth = 0) => {
    if (depth > 16) return "<null/>";
    if (v === undefined) return "<undefined/>";
    if (v === null) return "<null/>";
    if (v === true) return "<true/>";
    if (v === false) return "<false/>";
    if (typeof v === "number") return "<number>" + String(v) + "</number>";
    if (typeof v === "string") return "<string>" + escapeXml(v) + "</string>";
    if (Array.isArray(v))
      return "<array>" + v.map((x, i) => '<property id="' + i + '">' + toXml(x, depth + 1) + "</property>").join("") + "</array>";
    if (typeof v === "object")
      return (
        "<object>" +
        Object.keys(v)
          .map((k) => '<property id="' + escapeXml(k) + '">' + toXml(v[k], depth + 1) + "</property>")
          .join("") +
        "</object>"
      );
    return "<null/>";
  };
  const record = (name, args) => {
    if (calls.length >= 256) return;
    calls.push(
      '<invoke name="' + escapeXml(name) + '" returntype="xml"><arguments>' + args.map((a) => toXml(a)).join("") +
        "</arguments></invoke>"
    );
  };
  const RealFunction = Function;
  function GuardFunction(...args) {
    const body = args.length ? String(args[args.length - 1]) : "";
    if (args.length <= 1 && body === "return this") return () => window;
    const m = /^return \(([\s\S]*)\)\(\.\.\.arguments\);$/.exec(body);
    if (args.length === 1 && m) {
      const name = m[1];
      return (...callArgs) => {
        record(name, callArgs);
        return undefined;
      };
    }
    throw new EvalError("functions from text are not allowed here");
  }
  GuardFunction.prototype = RealFunction.prototype;
  Object.defineProperty(window, "Function", { value: GuardFunction, writable: false, configurable: false });
  window.eval = () => {
    throw new EvalError("eval is not allowed here");
  };

  // ---- Invocation texts from the program.
  const fromXml = (node, depth = 0) => {
    if (!node || depth > 16) return undefined;
    switch (node.nodeName) {
      case "string": return node.textContent;
      case "number": return Number(node.textContent);
      case "true": return true;
      case "false": return false;
      case "null": return null;
      case "array": {
        const out = [];
        for (const p of node.children) if (p.nodeName === "property") out[Number(p.getAttribute("id"))] = fromXml(p.firstElementChild, depth + 1);
        return out;
      }
      case "object": {
        const out = {};
        for (const p of node.children) if (p.nodeName === "property") out[p.getAttribute("id")] = fromXml(p.firstElementChild, depth + 1);
        return out;
      }
      default: return undefined;
    }
  };

  let player = null;
  let state = "idle";
  let error = "";
  let frameRate = 12;
  let loadedFrames = 0;

  const runFrames = () => {
    const due = frames;
    frames = [];
    for (const [, callback] of due) {
      try {
        callback(now);
      } catch (e) {
        error = String(e);
      }
    }
  };

  const host = {
    open(config) {
      const ruffle = window.RufflePlayer.newest();
      player = ruffle.createPlayer();
      player.style.width = config.width + "px";
      player.style.height = config.height + "px";
      document.getElementById("stage").appendChild(player);
      player.onFSCommand = (command, args) => {
        record("fscommand", [String(command), String(args)]);
        return true;
      };
      const options = {
        url: config.url,
        autoplay: "on",
        unmuteOverlay: "hidden",
        splashScreen: false,
        contextMenu: config.menu ? "on" : "off",
        letterbox: "off",
        scale: config.scale === 2 ? "exactFit" : "showAll",
        preferredRenderer: "canvas",
        // Text in the system's fonts, so that Chinese and other scripts
        // that the runtime's own font lacks show.
        deviceFontRenderer: "canvas",
        allowScriptAccess: true,
        allowNetworking: "all",
        openUrlMode: "deny",
        upgradeToHttps: false,
        warnOnUnsupportedContent: false,
        showSwfDownload: false,
        polyfills: false,
        logLevel: "error",
        publicPath: config.publicPath,
        volume: 0,
      };
      if (config.background !== null) options.backgroundColor = config.background;
      state = "loading";
      player.ruffle().load(options).catch((e) => {
        state = "failed";
        error = String(e);
      });
      player.addEventListener("loadedmetadata", () => {
        if (state !== "loading") return;
        const metadata = player.ruffle().metadata;
        frameRate = metadata && metadata.frameRate > 0 ? metadata.frameRate : 12;
        state = "loaded";
      });
      player.addEventListener("loadeddata", () => {});
      return true;
    },
    // "loading", "loaded" (the first frame has run), "failed: ..."
    state() {
      if (state === "loaded" && !loadsPending()) {
        // The runtime makes its canvas and runs the movie's first frame; an
        // ActionScript 3 movie's callbacks reach the page a frame later.
        this.advance(1000 / frameRate);
        if (canvas && ++loadedFrames >= 2) state = "ready";
      }
      return state === "failed" ? "failed: " + error : state;
    },
    frameRate() {
      return frameRate;
    },
    play() {
      if (player) player.ruffle().resume();
    },
    stop() {
      if (player) player.ruffle().suspend();
    },
    // Runs the movie's time forward by ms, at most one movie frame at a time.
    advance(ms) {
      const step = Math.max(4, 1000 / frameRate);
      let left = ms;
      while (left > 0) {
        const d = Math.min(left, step);
        now += d;
        left -= d;
        runFrames();
      }
    },
    // Runs the movie on and reads back the top-left part of the stage, at
    // most width x height of it.
    // "busy" (nothing run) while the movie's loads hold its clock.
    step(ms, width, height) {
      if (loadsPending()) return "busy";
      this.advance(ms);
      if (!canvas) return null;
      const w = Math.min(canvas.width, width);
      const h = Math.min(canvas.height, height);
      if (w < 1 || h < 1) return null;
      const pixels = canvas.getContext("2d").getImageData(0, 0, w, h).data;
      const taken = calls.splice(0, calls.length);
      return { w, h, pixels: pixels.buffer, calls: taken };
    },
    call(request) {
      const doc = new DOMParser().parseFromString(request, "text/xml");
      const invoke = doc.documentElement;
      if (!invoke || invoke.nodeName !== "invoke") return { ok: false, text: "not an invocation" };
      const name = invoke.getAttribute("name") || "";
      // The runtime puts each of the movie's callbacks on its element once
      // it reaches the page: a call before that would be lost.
      if (!player || typeof player[name] !== "function") return { ok: false, text: "the movie has no " + name + " yet" };
      const args = [];
      const list = invoke.getElementsByTagName("arguments")[0];
      if (list) for (const a of list.children) args.push(fromXml(a));
      try {
        const answer = player.ruffle().callExternalInterface(name, ...args);
        return { ok: true, text: toXml(answer) };
      } catch (e) {
        return { ok: false, text: String(e) };
      }
    },
  };
  Object.defineProperty(window, "orvaneHost", { value: Object.freeze(host), writable: false, configurable: false });
})();
