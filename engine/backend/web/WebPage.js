// The browser's side of the web backend (declared in WebPage.h): the page's
// canvas, Web Audio and the browser's storage. Emscripten links these
// functions into the page's script; they run on the page's main thread.

var ZoppelWebPage = {
  $ZoppelCanvas: {
    context: null,
    image: null,
    firstFrameAt: 0,
  },

  zoppel_page_present__deps: ['$ZoppelCanvas'],
  zoppel_page_present: function(pixels, width, height) {
    var c = ZoppelCanvas;
    var canvas = Module['canvas'];
    if (!canvas) return 0;
    if (!c.context || c.image.width !== width || c.image.height !== height) {
      canvas.width = width;
      canvas.height = height;
      c.context = canvas.getContext('2d', {alpha: false});
      c.image = c.context.createImageData(width, height);
    }
    // The program's memory is shared with the clock thread's worker, and a
    // canvas takes no shared memory: the frame is copied into the image once.
    c.image.data.set(HEAPU8.subarray(pixels, pixels + width * height * 4));
    c.context.putImageData(c.image, 0, 0);
    if (!c.firstFrameAt) {
      c.firstFrameAt = performance.now();
      if (Module['onFirstFrame']) Module['onFirstFrame'](c.firstFrameAt);
    }
    return 1;
  },

  zoppel_page_canvas_rect: function(rect) {
    var canvas = Module['canvas'];
    if (!canvas) return 0;
    var r = canvas.getBoundingClientRect();
    HEAPF64[rect >> 3] = r.left;
    HEAPF64[(rect >> 3) + 1] = r.top;
    HEAPF64[(rect >> 3) + 2] = r.width;
    HEAPF64[(rect >> 3) + 3] = r.height;
    return 1;
  },

  zoppel_page_ended: function() {
    if (Module['onGameEnded']) Module['onGameEnded']();
  },

  // ---- Web Audio ----
  // sounds: path -> {buffer, failed, waiting: [functions to run once decoded]}
  // voices: id -> {source, path}; the music: one source with its own gain.
  $ZoppelAudio__deps: ['$FS'],
  // What the sound did, for the page and its test: Module.audioReport().
  $ZoppelAudio__postset: 'Module["audioReport"] = function() { var a = ZoppelAudio; return {' +
      'context: a.context ? a.context.state : (a.unavailable ? "unavailable" : "none"), ' +
      'music: a.music.path, musicPlaying: a.music.source !== null, musicStarts: a.musicStarts, ' +
      'effectsStarted: a.effectsStarted, decoded: Object.keys(a.sounds).filter(function(p) { ' +
      'return a.sounds[p].buffer !== null; }).length}; };',
  $ZoppelAudio: {
    context: null,
    unavailable: false,
    sounds: {},
    voices: {},
    nextId: 1,
    music: {path: '', loop: false, source: null, gain: null, volume: 1, paused: false, startedAt: 0,
            offset: 0, wanted: false},
    effectsStarted: 0,
    musicStarts: 0,

    audioContext: function() {
      var a = ZoppelAudio;
      if (a.context || a.unavailable) return a.context;
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) {
        a.unavailable = true;
        err('audio: this browser has no Web Audio; playing silent');
        return null;
      }
      a.context = new Context();
      a.music.gain = a.context.createGain();
      a.music.gain.gain.value = a.music.volume;
      a.music.gain.connect(a.context.destination);
      // Browsers let a page make sound only after the player's first tap or key.
      var resume = function() {
        if (a.context.state !== 'running') a.context.resume();
      };
      ['pointerdown', 'touchstart', 'keydown'].forEach(function(type) {
        document.addEventListener(type, resume, true);
      });
      a.context.onstatechange = function() {
        if (a.context.state === 'running') a.startWantedMusic();
      };
      return a.context;
    },

    running: function() {
      var context = ZoppelAudio.audioContext();
      return context !== null && context.state === 'running';
    },

    // Runs `then(buffer)` once the file is decoded (at once when it is); a
    // file that cannot be read or decoded is logged once.
    withSound: function(path, then) {
      var a = ZoppelAudio;
      var context = a.audioContext();
      if (!context) return;
      var sound = a.sounds[path];
      if (sound) {
        if (sound.buffer) then(sound.buffer);
        else if (!sound.failed) sound.waiting.push(then);
        return;
      }
      sound = a.sounds[path] = {buffer: null, failed: false, waiting: [then]};
      var bytes;
      try {
        bytes = FS.readFile(path);
      } catch (e) {
        sound.failed = true;
        err('audio: "' + path + '" cannot be read');
        return;
      }
      // decodeAudioData takes the bytes' buffer over: a copy of its own.
      context.decodeAudioData(bytes.slice().buffer).then(function(buffer) {
        if (a.sounds[path] !== sound) return;  // unloaded meanwhile
        sound.buffer = buffer;
        var waiting = sound.waiting;
        sound.waiting = [];
        waiting.forEach(function(f) { f(buffer); });
      }, function(e) {
        sound.failed = true;
        sound.waiting = [];
        err('audio: "' + path + '" cannot be decoded (' + e + ')');
      });
    },

    stopVoice: function(id) {
      var voice = ZoppelAudio.voices[id];
      if (!voice) return;
      delete ZoppelAudio.voices[id];
      if (voice.source) {
        voice.source.onended = null;
        try { voice.source.stop(); } catch (e) {}
      }
      voice.stopped = true;
    },

    stopMusicSource: function() {
      var m = ZoppelAudio.music;
      if (!m.source) return;
      m.source.onended = null;
      try { m.source.stop(); } catch (e) {}
      m.source = null;
    },

    startMusicAt: function(offset) {
      var a = ZoppelAudio, m = a.music;
      var path = m.path;
      a.withSound(path, function(buffer) {
        if (m.path !== path || !m.wanted || m.paused || m.source || !a.running()) return;
        var source = a.context.createBufferSource();
        source.buffer = buffer;
        source.loop = m.loop;
        source.connect(m.gain);
        source.onended = function() {
          if (m.source === source) { m.source = null; m.wanted = false; m.path = m.loop ? m.path : ''; }
        };
        var at = m.loop ? offset % buffer.duration : Math.min(offset, buffer.duration);
        source.start(0, at);
        m.source = source;
        m.startedAt = a.context.currentTime - at;
        a.musicStarts++;
      });
    },

    startWantedMusic: function() {
      var m = ZoppelAudio.music;
      if (m.wanted && !m.paused && !m.source) ZoppelAudio.startMusicAt(m.offset);
    },
  },

  zoppel_audio_load__deps: ['$ZoppelAudio'],
  zoppel_audio_load: function(path) {
    ZoppelAudio.withSound(UTF8ToString(path), function() {});
  },

  zoppel_audio_unload__deps: ['$ZoppelAudio'],
  zoppel_audio_unload: function(path) {
    var a = ZoppelAudio, p = UTF8ToString(path);
    Object.keys(a.voices).forEach(function(id) {
      if (a.voices[id].path === p) a.stopVoice(id);
    });
    if (a.music.path !== p) delete a.sounds[p];
  },

  zoppel_audio_music_play__deps: ['$ZoppelAudio'],
  zoppel_audio_music_play: function(path, loop, volume) {
    var a = ZoppelAudio, m = a.music;
    a.stopMusicSource();
    m.path = UTF8ToString(path);
    m.loop = loop !== 0;
    m.wanted = true;
    m.paused = false;
    m.offset = 0;
    if (!a.audioContext()) return;
    m.volume = volume;
    m.gain.gain.value = volume;
    // Before the first tap the music waits for the context to run.
    a.startMusicAt(0);
  },

  zoppel_audio_music_stop__deps: ['$ZoppelAudio'],
  zoppel_audio_music_stop: function(release) {
    var a = ZoppelAudio, m = a.music;
    a.stopMusicSource();
    if (release && m.path) delete a.sounds[m.path];
    m.wanted = false;
    m.paused = false;
    m.offset = 0;
    if (release) m.path = '';
  },

  zoppel_audio_music_pause__deps: ['$ZoppelAudio'],
  zoppel_audio_music_pause: function(paused) {
    var a = ZoppelAudio, m = a.music;
    if (!m.wanted) return;
    if (paused && !m.paused) {
      m.paused = true;
      if (m.source) {
        m.offset = a.context.currentTime - m.startedAt;
        a.stopMusicSource();
      }
    } else if (!paused && m.paused) {
      m.paused = false;
      a.startWantedMusic();
    }
  },

  zoppel_audio_music_playing__deps: ['$ZoppelAudio'],
  zoppel_audio_music_playing: function() {
    return ZoppelAudio.music.wanted ? 1 : 0;
  },

  zoppel_audio_music_volume__deps: ['$ZoppelAudio'],
  zoppel_audio_music_volume: function(volume) {
    var m = ZoppelAudio.music;
    m.volume = volume;
    if (m.gain) m.gain.gain.value = volume;
  },

  zoppel_audio_effect_play__deps: ['$ZoppelAudio'],
  zoppel_audio_effect_play: function(path, loop, rate, pan, gain) {
    var a = ZoppelAudio;
    // Sounds asked for before the first tap would all burst out at once then.
    if (!a.running()) return -1;
    var p = UTF8ToString(path);
    var sound = a.sounds[p];
    if (sound && sound.failed) return -1;
    var id = a.nextId++;
    var voice = a.voices[id] = {source: null, path: p, stopped: false};
    var asked = a.context.currentTime;
    a.withSound(p, function(buffer) {
      // Half a second late, an effect no longer belongs to what it went with.
      if (voice.stopped || a.context.currentTime - asked > 0.5) {
        delete a.voices[id];
        return;
      }
      var source = a.context.createBufferSource();
      source.buffer = buffer;
      source.loop = loop !== 0;
      source.playbackRate.value = rate;
      var level = a.context.createGain();
      level.gain.value = gain;
      var node = source.connect(level);
      if (a.context.createStereoPanner) {
        var panner = a.context.createStereoPanner();
        panner.pan.value = pan;
        node = node.connect(panner);
      }
      node.connect(a.context.destination);
      source.onended = function() { delete a.voices[id]; };
      source.start();
      voice.source = source;
      a.effectsStarted++;
    });
    return id;
  },

  zoppel_audio_effect_stop__deps: ['$ZoppelAudio'],
  zoppel_audio_effect_stop: function(id) {
    var a = ZoppelAudio;
    if (id > 0) {
      a.stopVoice(id);
    } else {
      Object.keys(a.voices).forEach(function(v) { a.stopVoice(v); });
    }
  },

  zoppel_audio_end__deps: ['$ZoppelAudio'],
  zoppel_audio_end: function() {
    var a = ZoppelAudio, m = a.music;
    Object.keys(a.voices).forEach(function(v) { a.stopVoice(v); });
    a.stopMusicSource();
    a.sounds = {};
    m.path = '';
    m.wanted = false;
    m.paused = false;
    m.offset = 0;
    m.volume = 1;
    if (m.gain) m.gain.gain.value = 1;
  },

  // ---- the browser's storage ----
  $ZoppelStorage__deps: ['$FS'],
  $ZoppelStorage: {
    running: false,
    again: false,
    done: 0,
    failed: 0,

    write: function() {
      var s = ZoppelStorage;
      s.running = true;
      s.again = false;
      FS.syncfs(false, function(error) {
        s.running = false;
        if (error) {
          s.failed++;
          err('saves: the browser\'s storage refused the save folder (' + error + '); progress lasts ' +
              'until the page closes');
        } else {
          s.done++;
        }
        if (s.again) s.write();
      });
    },
  },

  zoppel_storage_persist__deps: ['$ZoppelStorage'],
  zoppel_storage_persist: function() {
    var s = ZoppelStorage;
    if (!Module['zoppelStorage']) return;  // the page keeps no storage: nothing to write to
    if (s.running) s.again = true;
    else s.write();
  },

  zoppel_storage_counts__deps: ['$ZoppelStorage'],
  zoppel_storage_counts: function(done, failed, busy) {
    var s = ZoppelStorage;
    HEAP32[done >> 2] = s.done;
    HEAP32[failed >> 2] = s.failed;
    HEAP32[busy >> 2] = s.running || s.again ? 1 : 0;
  },
};

mergeInto(LibraryManager.library, ZoppelWebPage);
