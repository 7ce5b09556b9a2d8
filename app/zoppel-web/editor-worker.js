// A web worker of the level editor's difficulty estimate: it loads the
// game's module without starting the game (no canvas, no threads, no
// storage) and plays the plays it is sent with the automatic player, as
// `zoppel-autoplay` plays them. Message in: {text, number, seed, policy, from,
// to}; out: {ready: true} once loaded, then per message {plays} or {fault}.
'use strict';
self.Module = {
  noInitialRun: true,
  zoppelWorker: true,
  zoppelNoStorage: true,
  print: () => {},
  printErr: (text) => console.warn('editor worker: ' + text),
  onRuntimeInitialized: () => self.postMessage({ready: true}),
  // The module is instantiated here: the runtime waits for its thread workers
  // to take the module before it runs, and with none to start (no threads in
  // a worker) nothing would tell it the module is in.
  instantiateWasm: (imports, receive) => {
    WebAssembly.instantiateStreaming(fetch('zoppel.wasm'), imports).then((result) => {
      receive(result.instance, result.module);
      Module.removeRunDependency('wasm-instantiate');
    }, (error) => self.postMessage({fault: 'zoppel.wasm cannot be started: ' + error}));
    return {};
  },
};
importScripts('zoppel.js');
self.onmessage = (e) => {
  const m = e.data;
  const answer = Module.ccall('editor_plays', 'string',
                              ['string', 'number', 'number', 'string', 'number', 'number'],
                              [m.text, m.number, m.seed, m.policy, m.from, m.to]);
  self.postMessage(JSON.parse(answer));
};
