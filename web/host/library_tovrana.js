// The browser side of the web host: the data folder in IndexedDB, the page's
// notes, opening pages and the sound through Web Audio. Each function is
// called from C++ (declared in the host's headers as extern "C").
mergeInto(LibraryManager.library, {
  // ---- the data folder in IndexedDB -----------------------------------------
  // The folder is an IDBFS mount; loading it at start is IDBFS's own populate.
  // Saving takes a snapshot of every file at the moment it is asked for (a
  // frame end) and writes it in one IndexedDB transaction (puts and deletes
  // together), in IDBFS's own entry format, so that the database always holds
  // some frame end's state: IDBFS's own save reads the files only after an
  // asynchronous look at the database, when later frames may have changed them.
  $tovranaStore: {
    dir: '',
    memoryOnly: false,
    busy: false,
    again: false,
    saves: 0,
    failures: 0,
    snapshot: function() {
      var entries = {};
      var mount = FS.lookupPath(tovranaStore.dir).node.mount;
      IDBFS.getLocalSet(mount, function(err, local) {
        if (err) throw err;
        Object.keys(local.entries).forEach(function(path) {
          IDBFS.loadLocalEntry(path, function(err, entry) {
            if (err) throw err;
            if (entry.contents) entry.contents = entry.contents.slice();
            entries[path] = entry;
          });
        });
      });
      return entries;
    },
    write: function(entries, done) {
      IDBFS.getDB(tovranaStore.dir, function(err, db) {
        if (err) return done(err);
        var tx;
        try {
          tx = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
        } catch (e) {
          return done(e);
        }
        var store = tx.objectStore(IDBFS.DB_STORE_NAME);
        tx.oncomplete = function() { done(null); };
        tx.onabort = tx.onerror = function(e) {
          if (e && e.preventDefault) e.preventDefault();
          done(tx.error || 'the IndexedDB transaction failed');
        };
        Object.keys(entries).forEach(function(path) { store.put(entries[path], path); });
        store.getAllKeys().onsuccess = function(e) {
          e.target.result.forEach(function(key) {
            if (!(key in entries)) store.delete(key);
          });
        };
      });
    },
    save: function() {
      if (tovranaStore.memoryOnly) return;
      if (tovranaStore.busy) {
        tovranaStore.again = true;
        return;
      }
      var entries;
      try {
        entries = tovranaStore.snapshot();
      } catch (e) {
        console.error('tovrana: the data folder could not be read for saving: ' + e);
        return;
      }
      tovranaStore.busy = true;
      tovranaStore.write(entries, function(err) {
        tovranaStore.busy = false;
        if (err) {
          tovranaStore.failures++;
          console.error('tovrana: saving the data folder to IndexedDB failed: ' + err);
        } else {
          tovranaStore.saves++;
        }
        if (tovranaStore.again) {
          tovranaStore.again = false;
          tovranaStore.save();
        }
      });
    },
  },

  tovrana_storage_open__deps: ['$FS', '$IDBFS', '$tovranaStore'],
  tovrana_storage_open: function(dirPtr) {
    var dir = UTF8ToString(dirPtr);
    tovranaStore.dir = dir;
    FS.mkdirTree(dir);
    FS.mount(IDBFS, {}, dir);
    Module.tovranaStore = tovranaStore;
    var finish = function(ok) {
      // Frames start from the browser's event loop, not from inside this call.
      setTimeout(function() { _tovrana_web_storage_ready(ok ? 1 : 0); }, 0);
    };
    try {
      FS.syncfs(true, function(err) {
        if (err) {
          tovranaStore.memoryOnly = true;
          console.warn('tovrana: IndexedDB is not available (' + err + '); the game plays on in memory and nothing is kept');
          finish(false);
        } else {
          finish(true);
        }
      });
    } catch (e) {
      tovranaStore.memoryOnly = true;
      console.warn('tovrana: IndexedDB is not available (' + e + '); the game plays on in memory and nothing is kept');
      finish(false);
    }
  },

  tovrana_storage_save__deps: ['$tovranaStore'],
  tovrana_storage_save: function() {
    tovranaStore.save();
  },

  // ---- the page ---------------------------------------------------------------
  tovrana_page_note: function(textPtr) {
    var text = UTF8ToString(textPtr);
    if (Module.showNote) Module.showNote(text);
  },

  tovrana_page_first_frame: function() {
    if (Module.firstFrame) Module.firstFrame();
  },

  tovrana_page_query: function(namePtr, out, size) {
    var value = new URLSearchParams(window.location.search).get(UTF8ToString(namePtr));
    if (value === null) return 0;
    stringToUTF8(value, out, size);
    return 1;
  },

  tovrana_page_language: function(out, size) {
    stringToUTF8(navigator.language || 'en-US', out, size);
  },

  tovrana_page_user_agent: function(out, size) {
    stringToUTF8(navigator.userAgent || 'a browser', out, size);
  },

  tovrana_page_open_url: function(urlPtr) {
    var url = UTF8ToString(urlPtr);
    if (!/^https?:\/\//i.test(url)) {
      console.log('tovrana: not opening "' + url + '" (only http and https pages open)');
      return 0;
    }
    window.open(url, '_blank', 'noopener');
    return 1;
  },

  tovrana_canvas_rect: function(out) {
    var r = Module.canvas.getBoundingClientRect();
    HEAPF64[out >> 3] = r.left;
    HEAPF64[(out >> 3) + 1] = r.top;
    HEAPF64[(out >> 3) + 2] = r.width;
    HEAPF64[(out >> 3) + 3] = r.height;
    HEAPF64[(out >> 3) + 4] = window.devicePixelRatio || 1;
  },

  // ---- sound through Web Audio --------------------------------------------------
  // One context; music and effects each through their own gain. Nothing
  // sounds until the page's first touch, click or key (browsers require it
  // for a context to run; the page keeps to it even where the browser would
  // not): music asked for before then starts at that moment, effects asked
  // for before then are skipped rather than all played at once.
  $tovranaAudio: {
    ctx: null,
    musicGain: null,
    effectsGain: null,
    buffers: {},   // file -> AudioBuffer
    decoding: {},  // file -> [callbacks]
    failed: {},
    music: null,   // {file, loop, source, paused, offset, started, ended}
    effects: {},   // id -> {source, file}
    effectsVolume: 1,
    effectsPaused: false,
    unlocked: false,
    init: function() {
      if (tovranaAudio.ctx) return tovranaAudio.ctx;
      var AC = window.AudioContext || window.webkitAudioContext;
      if (!AC) return null;
      var ctx = tovranaAudio.ctx = new AC();
      tovranaAudio.musicGain = ctx.createGain();
      tovranaAudio.musicGain.connect(ctx.destination);
      tovranaAudio.effectsGain = ctx.createGain();
      tovranaAudio.effectsGain.connect(ctx.destination);
      var unlock = function() {
        if (ctx.state !== 'running') ctx.resume();
        if (tovranaAudio.unlocked) return;
        tovranaAudio.unlocked = true;
        var m = tovranaAudio.music;
        if (m && !m.paused && !m.source && tovranaAudio.buffers[m.file]) tovranaAudio.startMusic(m.offset || 0);
      };
      ['pointerdown', 'touchend', 'mousedown', 'keydown'].forEach(function(type) {
        window.addEventListener(type, unlock, true);
      });
      Module.tovranaAudio = tovranaAudio;
      return ctx;
    },
    load: function(file, then) {
      var a = tovranaAudio;
      if (!a.init()) return;
      if (a.buffers[file]) { if (then) then(a.buffers[file]); return; }
      if (a.failed[file]) return;
      if (a.decoding[file]) { if (then) a.decoding[file].push(then); return; }
      var bytes;
      try {
        bytes = FS.readFile(file);
      } catch (e) {
        a.failed[file] = true;
        console.log('tovrana: no sound file ' + file);
        return;
      }
      a.decoding[file] = then ? [then] : [];
      var copy = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
      a.ctx.decodeAudioData(copy, function(buffer) {
        a.buffers[file] = buffer;
        var waiting = a.decoding[file];
        delete a.decoding[file];
        waiting.forEach(function(f) { f(buffer); });
      }, function() {
        a.failed[file] = true;
        delete a.decoding[file];
        console.log('tovrana: cannot decode the sound file ' + file);
      });
    },
    startMusic: function(offset) {
      var a = tovranaAudio, m = a.music;
      var buffer = a.buffers[m.file];
      if (!buffer || !a.unlocked) return;
      var source = a.ctx.createBufferSource();
      source.buffer = buffer;
      source.loop = m.loop;
      source.connect(a.musicGain);
      source.onended = function() { if (m.source === source && !m.loop) m.ended = true; };
      source.start(0, offset % buffer.duration);
      m.source = source;
      m.started = a.ctx.currentTime - offset;
      m.ended = false;
    },
    stopMusicSource: function() {
      var m = tovranaAudio.music;
      if (m && m.source) {
        var s = m.source;
        m.source = null;
        try { s.stop(); } catch (e) {}
        s.disconnect();
      }
    },
  },

  tovrana_audio_preload__deps: ['$FS', '$tovranaAudio'],
  tovrana_audio_preload: function(filePtr) {
    tovranaAudio.load(UTF8ToString(filePtr));
  },

  tovrana_audio_unload__deps: ['$tovranaAudio'],
  tovrana_audio_unload: function(filePtr) {
    delete tovranaAudio.buffers[UTF8ToString(filePtr)];
  },

  tovrana_audio_play_music__deps: ['$tovranaAudio'],
  tovrana_audio_play_music: function(filePtr, loop) {
    var a = tovranaAudio;
    if (!a.init()) return;
    a.stopMusicSource();
    var m = a.music = {file: UTF8ToString(filePtr), loop: !!loop, source: null, paused: false, ended: false};
    a.load(m.file, function() {
      if (a.music === m && !m.paused && !m.source) a.startMusic(0);
    });
  },

  tovrana_audio_stop_music__deps: ['$tovranaAudio'],
  tovrana_audio_stop_music: function(release) {
    var a = tovranaAudio;
    a.stopMusicSource();
    if (release && a.music) delete a.buffers[a.music.file];
    a.music = null;
  },

  tovrana_audio_pause_music__deps: ['$tovranaAudio'],
  tovrana_audio_pause_music: function() {
    var a = tovranaAudio, m = a.music;
    if (!m || m.paused) return;
    m.paused = true;
    m.offset = m.source ? a.ctx.currentTime - m.started : 0;
    a.stopMusicSource();
  },

  tovrana_audio_resume_music__deps: ['$tovranaAudio'],
  tovrana_audio_resume_music: function() {
    var a = tovranaAudio, m = a.music;
    if (!m || !m.paused) return;
    m.paused = false;
    if (a.buffers[m.file]) a.startMusic(m.offset || 0);
  },

  tovrana_audio_music_playing__deps: ['$tovranaAudio'],
  tovrana_audio_music_playing: function() {
    var m = tovranaAudio.music;
    return m && !m.paused && !m.ended ? 1 : 0;
  },

  tovrana_audio_volumes__deps: ['$tovranaAudio'],
  tovrana_audio_volumes: function(music, effects) {
    var a = tovranaAudio;
    if (!a.init()) return;
    a.musicGain.gain.value = music;
    a.effectsVolume = effects;
    a.effectsGain.gain.value = a.effectsPaused ? 0 : effects;
  },

  tovrana_audio_play_effect__deps: ['$tovranaAudio'],
  tovrana_audio_play_effect: function(id, filePtr, loop, pitch, pan, gain) {
    var a = tovranaAudio;
    if (!a.init()) return 0;
    var file = UTF8ToString(filePtr);
    if (a.failed[file]) return 0;
    var buffer = a.buffers[file];
    if (!buffer) {
      a.load(file);
      return 1;
    }
    if (!a.unlocked || a.ctx.state !== 'running') return 1;
    var source = a.ctx.createBufferSource();
    source.buffer = buffer;
    source.loop = !!loop;
    source.playbackRate.value = pitch;
    var g = a.ctx.createGain();
    g.gain.value = gain;
    var last = g;
    if (pan !== 0 && a.ctx.createStereoPanner) {
      var p = a.ctx.createStereoPanner();
      p.pan.value = pan;
      g.connect(p);
      last = p;
    }
    source.connect(g);
    last.connect(a.effectsGain);
    a.effects[id] = {source: source, paused: false};
    source.onended = function() {
      if (a.effects[id] && a.effects[id].source === source) delete a.effects[id];
    };
    source.start(0);
    return 1;
  },

  tovrana_audio_stop_effect__deps: ['$tovranaAudio'],
  tovrana_audio_stop_effect: function(id) {
    var e = tovranaAudio.effects[id];
    if (!e) return;
    delete tovranaAudio.effects[id];
    try { e.source.stop(); } catch (x) {}
  },

  tovrana_audio_stop_all_effects__deps: ['$tovranaAudio'],
  tovrana_audio_stop_all_effects: function() {
    var all = tovranaAudio.effects;
    tovranaAudio.effects = {};
    Object.keys(all).forEach(function(id) { try { all[id].source.stop(); } catch (x) {} });
  },

  // Pausing effects pauses their common gain's output: Web Audio sources
  // cannot pause one by one, and a paused effect is silent either way.
  tovrana_audio_pause_effects__deps: ['$tovranaAudio'],
  tovrana_audio_pause_effects: function(paused) {
    var a = tovranaAudio;
    if (!a.init()) return;
    a.effectsPaused = !!paused;
    a.effectsGain.gain.value = paused ? 0 : a.effectsVolume;
  },
});
